/*
 * Keeps the AHU's load in step with its unit record and answers capacity questions. The range
 * query goes upstream through the parent link, while the extra links only identify further inputs.
 */
#include "AHUMap.h"

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUSymbols.h"
#include "NodeDrawing.h"
#include "Numbers.h"
#include "ResourceDll.h"

CAHUMap::CAHUMap(CEquipmentMap* pParent) : CEquipmentMap(EQUIPMENT_AHU) { m_pParent = pParent; }

CAHUMap& CAHUMap::operator=(const CAHUMap& other) {
  if (this == &other) return *this;
  CEquipmentMap::operator=(other);
  m_szStyle = other.m_szStyle;
  m_szModel = other.m_szModel;
  AhuName = other.AhuName;
  m_dbLoad = other.m_dbLoad;
  AhuFreshUnit = other.AhuFreshUnit;
  m_szDirection = other.m_szDirection;
  // These links name nodes around the source AHU, so the copy must be linked anew.
  LAST_EQUIPMENT1 = LAST_EQUIPMENT2 = LAST_EQUIPMENT3 = nullptr;
  return *this;
}

CAHUMap::~CAHUMap() {
  m_pUnit = nullptr;
  m_pDrawAHUMap = nullptr;
  m_pElectricAhuEntity = nullptr;
}

double CAHUMap::GetActualCapcity() {
  const double dbActual = m_pUnit != nullptr ? __tstof(m_pUnit->m_szActualCapacityTH) : 0;
  // A missing record counts as 0. Load 28 with a recorded "25.5" gives 25.5.
  return m_dbLoad < dbActual ? m_dbLoad : dbActual;
}

void CAHUMap::DeleteAllEntity() { RemovePipingSymbol(this); }

int CAHUMap::GetExtraLinkIndex(const CEquipmentMap* pNode) const {
  // Unused links are null, so a null node would otherwise match the first free one.
  if (pNode == nullptr) return 0;
  if (LAST_EQUIPMENT1 == pNode) return 1;
  if (LAST_EQUIPMENT2 == pNode) return 2;
  if (LAST_EQUIPMENT3 == pNode) return 3;
  return 0;
}

void CAHUMap::SetLoad(double dbLoad) {
  m_dbLoad = dbLoad;
  if (m_pUnit == nullptr) return;
  // The text keeps six significant digits, while m_dbLoad keeps the full value: 12.3456789 is
  // written as "12.3457".
  CString szLoad = port::PointFormat(L"%g", dbLoad);
  m_pUnit->SetCoolCapacity(szLoad);
}

int CAHUMap::GetAhuBoxCapacityRange(double& dbMin, double& dbMax) {
  if (m_pParent != nullptr && m_pParent->getType() == EQUIPMENT_AHUBOX)
    static_cast<CAHUBoxMap*>(m_pParent)->AddCapacityRange(dbMin, dbMax);
  else if (m_pParent != nullptr && m_pParent->getType() == EQUIPMENT_AHUMP2)
    static_cast<CAHUMP2Map*>(m_pParent)->GetAhuBoxCapacityRange(dbMin, dbMax);
  return 1;
}

