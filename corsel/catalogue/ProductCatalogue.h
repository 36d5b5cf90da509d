// The product catalogue: the index records of "_INDEX" and the lookups the
// design foundation uses. The catalogue's own issue fills and grows it.
#pragma once

#include "afx.h"

class CUnit;

// One row of the catalogue index "_INDEX".
class AFX_EXT_CLASS CIndexContent {
 public:
  CIndexContent() = default;
  virtual ~CIndexContent() = default;

  // 1 when the text and numeric columns equal those of the other row.
  int IsSameIndexContent(const CIndexContent& other) const;

  int m_nID = 0;
  CString m_szTableName;
  CString m_szProductName;
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szCode;
  CString m_szProductNamePrefix;
  CString m_szINOROUT;
  CString m_szSTYLE;
  CString m_szIduCatalog;
  double m_dbMaxRatio = 0;
};

class AFX_EXT_CLASS CProductCatalogue {
 public:
  CProductCatalogue() = default;
  virtual ~CProductCatalogue() = default;

  // The index record of the unit's product name, contents, series and
  // refrigerant; an empty record when none matches.
  CIndexContent GetIndexContent(const CUnit* pUnit) const;

  CArray<CIndexContent, const CIndexContent&> m_arrIndexContent;
};

AFX_EXT_DATA extern CProductCatalogue* g_pProductCatalogue;

// The product-database files of the program folder, one per version.
class AFX_EXT_CLASS CDatabaseVersion {
 public:
  // "%s\Database\Product%s.mdb" of the program folder and the version.
  static CString GetDatabaseFilePath(const CString& szVersion);
  // The first line of "Database\DefaultVersion.txt" that is no switch line.
  static CString GetDefaultVersion();
  // The default version's file, or "\data.mdb" when that file is missing.
  static CString GetDefaultVersionDatabaseFile();
};
