// A product catalogue of index records written by a test, installed as the
// program's catalogue while it lives (the catalogue's destructor takes it
// down), and the identity keys by which unit records find their record.
#pragma once

#include "ProductCatalogue.h"

class TestCatalogue : public CProductCatalogue {
 public:
  TestCatalogue() { Install(); }
  TestCatalogue(const TestCatalogue&) = delete;
  TestCatalogue& operator=(const TestCatalogue&) = delete;

  // Makes this the program's catalogue again (opening a main window's
  // catalogue replaces it).
  void Install() { g_pProductCatalogue = this; }

  // Adds an index record with the four keys a unit record is matched by;
  // the reference holds until the next Add.
  CIndexContent& Add(const wchar_t* szProduct, const wchar_t* szContents = L"Heat Pump",
                     const wchar_t* szSeries = L"VRF_2", const wchar_t* szRefrigerant = L"R410A") {
    CIndexContent record;
    record.m_szProductName = szProduct;
    record.m_szContents = szContents;
    record.m_szSeries = szSeries;
    record.m_szRefrigerant = szRefrigerant;
    return m_arrIndexContent[m_arrIndexContent.Add(record)];
  }
};

// Gives a unit record (CUnit, COutUnit) the four keys of an index record.
template <class TUnit>
void MatchRecord(TUnit& unit, const CIndexContent& record) {
  unit.m_szProductName = record.m_szProductName;
  unit.m_szContents = record.m_szContents;
  unit.m_szSeries = record.m_szSeries;
  unit.m_szRefrigerant = record.m_szRefrigerant;
}
