/*
 * Loads the rows of _3To2_INDEX on construction, each pairing a "3" unit with a "2" unit, and then
 * answers lookups from the first to the second by searching the list in order. The object owns its
 * rows and deletes them in the destructor. If loading fails, the list stays empty or keeps the
 * rows read before the error.
 */
#include "ThreeToTwo.h"

#include "Language.h"
#include "DesignMessageBoxes.h"
#include "ProductDb.h"

C3To2Compare::C3To2Compare() { InitCompareAr(); }

C3To2Compare::~C3To2Compare() {
  for (CCompare* pRow : *this) delete pRow;
  RemoveAll();
}

void C3To2Compare::InitCompareAr() {
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr || !pConnection->IsOpen()) return;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _3To2_INDEX")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      auto* pRow = new CCompare;
      pRow->m_3Unit.m_szProductName = FieldText(rs, L"_3ProductName");
      pRow->m_3Unit.m_szContents = FieldText(rs, L"_3Contents");
      pRow->m_3Unit.m_szModel = FieldText(rs, L"_3Model");
      pRow->m_3Unit.m_szInOrOut = FieldText(rs, L"_INOROUT");
      pRow->m_3Unit.m_szSeries = FieldText(rs, L"_3Series");
      pRow->m_2Unit.m_szProductName = FieldText(rs, L"_2ProductName");
      pRow->m_2Unit.m_szContents = FieldText(rs, L"_2Contents");
      pRow->m_2Unit.m_szModel = FieldText(rs, L"_2Model");
      // The table has one in/out column for the pair, so both units share it.
      pRow->m_2Unit.m_szInOrOut = pRow->m_3Unit.m_szInOrOut;
      pRow->m_2Unit.m_szSeries = FieldText(rs, L"_2Series");
      Add(pRow);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database error\""));
  }
}

// The series takes no part, so among rows differing only in it Find2Unit returns the first loaded.
int C3To2Compare::IsEquial(CUnitPara first, CUnitPara second) {
  return first.m_szProductName == second.m_szProductName && first.m_szContents == second.m_szContents &&
                 first.m_szModel == second.m_szModel && first.m_szInOrOut == second.m_szInOrOut
             ? 1
             : 0;
}

// When 0 is returned, unit2 is left unchanged.
int C3To2Compare::Find2Unit(CUnitPara unit3, CUnitPara& unit2) {
  for (CCompare* pRow : *this) {
    if (pRow != nullptr && IsEquial(pRow->m_3Unit, unit3)) {
      unit2 = pRow->m_2Unit;
      return 1;
    }
  }
  return 0;
}
