// The product catalogue: the index records of "_INDEX", the unitary products
// and their lookups, and the product-database files of each version.
#pragma once

#include "afx.h"

class CUnit;

// One row of the catalogue index "_INDEX": the series' tables, its catalogue
// keys, whether it is indoor or outdoor, its product family and its flags.
class AFX_EXT_CLASS CIndexContent {
 public:
  CIndexContent() = default;
  virtual ~CIndexContent() = default;

  // 1 when the fifteen texts from the table name to the water-source switch
  // (compared case-sensitively) and the four flags and the ID of the two rows
  // are all equal, else 0.
  int IsSameIndexContent(const CIndexContent& other) const;

  CString m_szTableName;
  CString m_szProductName;
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  CString m_szCode;
  CString m_szCassetteDecoPanel;
  CString m_szDrawingFileName;
  CString m_szProductNamePrefix;
  CString m_szToolTip;
  CString m_szInOrOut;  // "IN" or "OUT"
  CString m_szStyle;    // "VRF", "MULTI" or "UNIT"
  CString m_szBmp;
  CString m_szIsMP4;
  double m_dbMaxRatio = 0;
  CString m_szIsWSeries;
  int m_bFreshAirUnit = 0;
  int m_bDuct = 0;
  int m_bAllowLinkFreshUnit = 0;
  int m_nID = 0;
  int m_bAllowLinkAhu = 0;
  CString m_szModelString;  // the module family in the custom combination rules
  CString m_szDwg;          // the series' default drawing
  CString m_szIduCatalog;
};

// A product of the unitary family "UNIT": its three keys, its indoor index
// records and the product name of its outdoor unit.
class AFX_EXT_CLASS CUnitary {
 public:
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  CArray<CIndexContent, const CIndexContent&> m_arrIndoor;
  CString m_szOutdoorProductName;
};

// The unitary catalogue: it owns its products.
class AFX_EXT_CLASS CUnitaryCatalogue {
 public:
  CUnitaryCatalogue() = default;
  CUnitaryCatalogue(const CUnitaryCatalogue&) = delete;
  CUnitaryCatalogue& operator=(const CUnitaryCatalogue&) = delete;
  virtual ~CUnitaryCatalogue() { DeleteAllData(); }

  void DeleteAllData();

  CArray<CUnitary*, CUnitary*> m_arrUnitary;
};

class AFX_EXT_CLASS CProductCatalogue {
 public:
  CProductCatalogue() = default;
  virtual ~CProductCatalogue() = default;

  // The first record of the product name, contents, refrigerant and series
  // (an outdoor record also of the prefix); an empty record when none matches.
  CIndexContent GetIndexContent(CString szProductName, CString szContents, CString szRefrigerant, CString szSeries,
                                CString szPrefix) const;
  // The record of the unit's five keys; an empty record for a null unit.
  CIndexContent GetIndexContent(const CUnit* pUnit) const;
  // The first unitary product whose contents and refrigerant equal the keys
  // (case-sensitive); null when none.
  CUnitary* GetUnitary(const CString& szContents, const CString& szRefrigerant) const;

  CUnitaryCatalogue m_UnitaryCatalogue;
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
