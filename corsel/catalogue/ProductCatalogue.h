// The product catalogue: the index records of "_INDEX", read once when the
// main window opens its database, the three product families filed from them
// and the branch-joint adapter tables read with them.
#pragma once

#include "ZjtTables.h"
#include "afx.h"
#include "afxtempl.h"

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
  // The product style a unit record of this product carries (CUnit::m_nStyle):
  // 2 for the family "VRF", 0 for "UNIT", 1 for "MULTI" (ignoring case), 2
  // for any other text.
  int StyleCode() const;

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
  int m_nMaxCombinationQuantity = 1000;
  CString m_szDwg;  // the series' default drawing
  CString m_szIduCatalog;
  int m_bEnableConnectThreePipe = 0;
};

using CIndexContentArray = CArray<CIndexContent, const CIndexContent&>;

// A product of the family "VRF": its three keys and its indoor and outdoor
// index records.
class AFX_EXT_CLASS CMultiProduct {
 public:
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  CIndexContentArray m_arrIndoor;
  CIndexContentArray m_arrOutdoor;
};

// A product of the family "MULTI" or "UNIT": its three keys, its indoor index
// records and the product name of its outdoor unit.
class AFX_EXT_CLASS CMultiVariableProduct {
 public:
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;
  CIndexContentArray m_arrIndoor;
  CString m_szOutdoorProductName;
};

class AFX_EXT_CLASS CUnitary : public CMultiVariableProduct {};

// The families "VRF" and "MULTI"; the catalogue owns their products. Adding
// and finding compare the contents ignoring case, refrigerant and series
// exactly; adding keys already present adds nothing.
class AFX_EXT_CLASS CMultiProductCatalogue {
 public:
  CMultiProductCatalogue() = default;
  CMultiProductCatalogue(const CMultiProductCatalogue&) = delete;
  CMultiProductCatalogue& operator=(const CMultiProductCatalogue&) = delete;
  virtual ~CMultiProductCatalogue() { DeleteAllData(); }

  void DeleteAllData();
  void AddMultiProduct(const CString& szContents, const CString& szRefrigerant, const CString& szSeries);
  CMultiProduct* GetMultiProduct(const CString& szContents, const CString& szRefrigerant,
                                 const CString& szSeries) const;
  void AddMultiVariableProduct(const CString& szContents, const CString& szRefrigerant, const CString& szSeries);
  CMultiVariableProduct* GetMultiVariableProduct(const CString& szContents, const CString& szRefrigerant,
                                                 const CString& szSeries) const;

  CArray<CMultiProduct*, CMultiProduct*> m_arrMultiProduct;
  CArray<CMultiVariableProduct*, CMultiVariableProduct*> m_arrMultiVariableProduct;
};

// The family "UNIT"; it owns its products. Its keys compare exactly.
class AFX_EXT_CLASS CUnitaryCatalogue {
 public:
  CUnitaryCatalogue() = default;
  CUnitaryCatalogue(const CUnitaryCatalogue&) = delete;
  CUnitaryCatalogue& operator=(const CUnitaryCatalogue&) = delete;
  virtual ~CUnitaryCatalogue() { DeleteAllData(); }

  void DeleteAllData();
  void AddUnitaryProduct(const CString& szContents, const CString& szRefrigerant, const CString& szSeries);
  CUnitary* GetUnitary(const CString& szContents, const CString& szRefrigerant, const CString& szSeries) const;

  CArray<CUnitary*, CUnitary*> m_arrUnitary;
};

class AFX_EXT_CLASS CProductCatalogue {
 public:
  CProductCatalogue() = default;
  CProductCatalogue(const CProductCatalogue&) = delete;
  CProductCatalogue& operator=(const CProductCatalogue&) = delete;
  // Clears g_pProductCatalogue when it points here: the catalogue dies with
  // its main window, and no lookup may reach it afterwards.
  virtual ~CProductCatalogue();

  // Deletes the products of both catalogues and empties the index list; the
  // adapter tables stay.
  void DeleteAllData();
  // Rebuilds the catalogue from "_INDEX" of the open product database and
  // points g_pProductCatalogue at it; 1 when the index could be read, 0 when
  // its query failed (no message) or a database error broke the reading (a
  // message).
  int ReadFromDatabase();
  void AddIndexContent(const CIndexContent& record) { m_arrIndexContent.Add(record); }
  INT_PTR GetIndexContentCount() const { return m_arrIndexContent.GetSize(); }

  // The first record of the product name, contents, refrigerant and series
  // (an outdoor record also of the prefix); an empty record when none matches.
  CIndexContent GetIndexContent(CString szProductName, CString szContents, CString szRefrigerant, CString szSeries,
                                CString szPrefix) const;
  // The record of the unit's five keys; an empty record for a null unit.
  CIndexContent GetIndexContent(const CUnit* pUnit) const;
  // The same record in place, for lookups made per unit; null when none
  // matches or the unit is null.
  const CIndexContent* FindIndexContent(const CUnit* pUnit) const;
  // The first record of that ID; an empty record when none has it.
  CIndexContent GetIndexContent(int nID) const;

  // The first product of the family whose three keys equal the arguments
  // exactly (case-sensitive); null when none.
  CMultiProduct* GetMultiProduct(const CString& szContents, const CString& szRefrigerant,
                                 const CString& szSeries) const;
  CMultiVariableProduct* GetMultiVariableProduct(const CString& szContents, const CString& szRefrigerant,
                                                 const CString& szSeries) const;
  CUnitary* GetUnitary(const CString& szContents, const CString& szRefrigerant, const CString& szSeries) const;
  // The first unitary product of the contents and refrigerant, whatever its series.
  CUnitary* GetUnitary(const CString& szContents, const CString& szRefrigerant) const;

  CMultiProductCatalogue m_MultiProductCatalogue;
  CUnitaryCatalogue m_UnitaryCatalogue;
  CIndexContentArray m_arrIndexContent;
  CZjtQueryArray m_ZjtQueryAr;
  CNewZJTArray m_NewZjtAr;
};

AFX_EXT_DATA extern CProductCatalogue* g_pProductCatalogue;
