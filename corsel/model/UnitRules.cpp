/*
 * Answers yes-or-no questions about indoor units and systems from product data. The unit-type
 * tests look up the rule table by the unit's product name or model, while the catalogue test
 * compares index records held in memory. A missing node or a failed query counts as "no" in the
 * unit-type tests.
 */
#include "UnitRules.h"

#include "InUnitMap.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "UnitSystem.h"

namespace {

// A unit-type flag of "__rule_unit_type" for the node's product or model.
bool UnitTypeFlag(CInUnitMap* pNode, const wchar_t* szFlag) {
  if (!pNode) return false;
  CString szProductName;
  if (g_pProductCatalogue) szProductName = g_pProductCatalogue->GetIndexContent(pNode->m_pUnit).m_szProductName;
  // The model of the node's unit record.
  const CString szModel = pNode->m_pUnit != nullptr ? pNode->m_pUnit->m_szModel : pNode->GetModel();
  try {
    CString szSQL = L"select * from __rule_unit_type where [product_name] = " + SqlQuoted(szProductName) +
                    L" or [model] = " + SqlQuoted(szModel);
    // Asked per unit: within a run each distinct query is read once.
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return false;
    CAdoRecordSet& rs = query.Rows();
    // One matching row with the flag set is enough, since the query may return a row for the
    // product and another for the model.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      if ((_wtoi(FieldText(rs, szFlag)) & 0xFF) != 0) return true;
  } catch (const _com_error&) {
  }
  return false;
}

}  // namespace

// An empty array gives 1, because no unit contradicts the rule; the first unit of another
// catalogue ends the walk with 0.
int IsAllBrioIdu(CArray<CInUnitMap*, CInUnitMap*>& arrInUnit) {
  for (CInUnitMap* pNode : arrInUnit) {
    CIndexContent record;
    if (g_pProductCatalogue && pNode) record = g_pProductCatalogue->GetIndexContent(pNode->m_pUnit);
    if (record.m_szIduCatalog != L"2nd DC IDU") return 0;
  }
  return 1;
}

int IsSkipSomeDN(CUnitSystem* pSystem) {
  if (!pSystem || pSystem->GetConnectPipeStyle() == 1) return 0;
  return 1;
}

bool IsHighOrMiddleStaticPressUnit(CInUnitMap* pNode) { return UnitTypeFlag(pNode, L"is_high_middle_static_press"); }

bool IsLargeCapacityUnit(CInUnitMap* pNode) { return UnitTypeFlag(pNode, L"is_large_capacity"); }
