// Small helpers of the piping calculation over a system's node list: the
// nodes in list order, a unit's cooling capacity, the outdoor-unit record,
// texts of the translation object and the system sums the rules read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "DesignMessageBoxes.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "PipingStandIns.h"
#include "ProductCatalogue.h"
#include "ProductRules.h"
#include "Project.h"
#include "Unit.h"
#include "UnitSystem.h"

// The system's nodes from list position nFrom on, in list order, without nulls.
inline std::vector<CEquipmentMap*> SystemNodes(const CUnitSystem* pSystem, int nFrom) {
  std::vector<CEquipmentMap*> nodes;
  if (!pSystem) return nodes;
  for (int i = nFrom; i < pSystem->GetEquipmentMapCount(); i++)
    if (CEquipmentMap* pNode = pSystem->GetEquipmentMap(i)) nodes.push_back(pNode);
  return nodes;
}

// The unit record of an indoor unit or AHU node; null for other kinds.
inline CUnit* UnitRecordOf(CEquipmentMap* pNode) {
  if (!pNode) return nullptr;
  if (pNode->getType() == EQUIPMENT_IN) return static_cast<CInUnitMap*>(pNode)->m_pUnit;
  if (pNode->getType() == EQUIPMENT_AHU) return static_cast<CAHUMap*>(pNode)->m_pUnit;
  return nullptr;
}

// The cooling capacity (kW) of a node's unit record; 0 without one.
inline double CoolCapacityOf(CEquipmentMap* pNode) {
  CUnit* pUnit = UnitRecordOf(pNode);
  return pUnit ? __tstof(pUnit->GetCoolCapacity()) : 0;
}

// The outdoor-unit record of the system's outdoor-unit node, else the system's own.
inline COutUnit* OutUnitRecordOf(CUnitSystem* pSystem) {
  if (!pSystem) return nullptr;
  if (COutUnitMap* pOdu = pSystem->getOutUnitMap())
    if (pOdu->GetOutUnit()) return pOdu->GetOutUnit();
  return &pSystem->m_OutUnit;
}

// The translated text of a key; the key itself without translation object.
inline CString TextOf(const wchar_t* szKey) {
  return g_pLanguage ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey);
}

// System sums that the rules read (kW, fractions).
inline double SystemDrawRatio(CUnitSystem* pSystem) { return piping_standin::GetDrawRatio(pSystem); }
inline int SystemHasFreshUnit(CUnitSystem* pSystem) { return piping_standin::IsHaveFreshUnit(pSystem); }
inline double SystemFreshUnitLoad(CUnitSystem* pSystem) { return piping_standin::GetAllFreshUnitLoad(pSystem); }
inline double SystemInUnitLoad(CUnitSystem* pSystem) { return piping_standin::GetAllInUnitLoad(pSystem); }

// One step larger (nDirection > 0) or smaller of a size over the pipe-size
// table; the size itself without the table or without a neighbour.
inline CString StepPipeSize(const CString& szSize, CUnitSystem* pSystem, int nDirection) {
  if (!g_pLanguage) return szSize;
  const int bSkip = IsSkipSomeDN(pSystem);
  return nDirection > 0 ? g_pLanguage->AmplifyPipeDN(szSize, bSkip) : g_pLanguage->ReducePipeDN(szSize, bSkip);
}

// The summed cooling capacity (kW) of the system's indoor units and AHUs.
inline double SystemCapacityTH(CUnitSystem* pSystem) {
  double dbSum = 0;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0))
    if (pNode->getType() == EQUIPMENT_IN || pNode->getType() == EQUIPMENT_AHU) dbSum += CoolCapacityOf(pNode);
  return dbSum;
}

// Replaces the first "%g" of a translated text by the number and the first
// "%s" after it by the label, without giving the text to a formatter.
inline CString FillNumberAndLabel(CString szText, double dbValue, const CString& szLabel) {
  CString szNumber;
  szNumber.Format(L"%g", dbValue);
  const int nNumber = szText.Find(L"%g");
  if (nNumber >= 0) szText = szText.Left(nNumber) + szNumber + szText.Mid(nNumber + 2);
  const int nLabel = szText.Find(L"%s", nNumber >= 0 ? nNumber : 0);
  if (nLabel >= 0) szText = szText.Left(nLabel) + szLabel + szText.Mid(nLabel + 2);
  return szText;
}

// ---- Least forms of system sums the run reads (kW, fractions) ----

// The outdoor unit's capacity for ratios: cooling, or heating when the project
// selects by heating and the record has one; bModel takes the model capacity
// in place of the cooling capacity.
inline double SystemOutUnitLoad(CUnitSystem* pSystem, bool bModel) {
  CEquipmentMap* pFirst = pSystem && pSystem->GetEquipmentMapCount() > 0 ? pSystem->GetEquipmentMap(0) : nullptr;
  if (!pFirst || pFirst->getType() != EQUIPMENT_OUT) return 0;
  COutUnit* pOut = static_cast<COutUnitMap*>(pFirst)->GetOutUnit();
  if (!pOut) return 0;
  if (bModel) pOut->GetCombinationModules();
  const double dbCool = __tstof(bModel ? pOut->GetModelCapacity() : pOut->GetCoolCapacity());
  if (g_pProject && g_pProject->m_nSelectByCoolOrHeat != 0) {
    const double dbHeat = __tstof(pOut->GetHeatCapacity());
    if (dbHeat > 0) return dbHeat;
  }
  return dbCool;
}

// The combination ratio shown to the user: the indoor model capacities over
// the outdoor model capacity (the indoor loads with AHU equipment); 0 without
// outdoor capacity.
inline double SystemCombinationRatio(CUnitSystem* pSystem) {
  if (SystemOutUnitLoad(pSystem, false) <= 0) return 0;
  const bool bHeat = g_pProject && g_pProject->m_nSelectByCoolOrHeat != 0;
  if (pSystem->IsHaveAhuEquipment()) return SystemInUnitLoad(pSystem) / SystemOutUnitLoad(pSystem, false);
  double dbIndoor = 0;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    if (pNode->getType() == EQUIPMENT_AHU) dbIndoor += pNode->GetLoad();
    CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? UnitRecordOf(pNode) : nullptr;
    if (pUnit) dbIndoor += __tstof(bHeat ? pUnit->GetHeatCapacity() : pUnit->GetModelCapacity());
  }
  const double dbOut = SystemOutUnitLoad(pSystem, true);
  return dbOut > 0 ? dbIndoor / dbOut : 0;
}

// 1 when an indoor unit's catalogue record marks it a fresh-air unit.
inline int SystemHasAirUnit(CUnitSystem* pSystem) {
  if (!g_pProductCatalogue) return 0;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? UnitRecordOf(pNode) : nullptr;
    if (pUnit && g_pProductCatalogue->GetIndexContent(pUnit).m_bFreshAirUnit) return 1;
  }
  return 0;
}

// The fresh-air share and combination-ratio limits of the system; the
// messages are appended, each once; 1 when there is one.
inline int SystemOverMaxRatio(CUnitSystem* pSystem, CStringArray& arMessages) {
  if (!g_pProductCatalogue) return 0;
  double dbFresh = 0;
  bool bAllFresh = true;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? UnitRecordOf(pNode) : nullptr;
    if (!pUnit) continue;
    if (g_pProductCatalogue->GetIndexContent(pUnit).m_bFreshAirUnit)
      dbFresh += __tstof(pUnit->GetCoolCapacity());
    else
      bAllFresh = false;
  }
  const double dbOut = SystemOutUnitLoad(pSystem, false);
  const double dbShare = dbOut > 0 ? dbFresh / dbOut : 0;
  if (dbShare <= 0) return 0;
  const double dbRatio = SystemCombinationRatio(pSystem);
  CString szRatio;
  szRatio.Format(L"%s:%.0f%%,%s 100%%!", TextOf(L"Combination ratio is").GetString(), dbRatio * 100,
                 TextOf(L"and exceed").GetString());
  auto add = [&](const CString& szText) {
    for (INT_PTR i = 0; i < arMessages.GetSize(); i++)
      if (arMessages[i] == szText) return;
    arMessages.Add(szText);
  };
  if (!bAllFresh && dbShare > 0.3) {
    CString szShare;
    szShare.Format(L"%s(%.f%%/%.f%%)", TranslateString(L"\"Fresh unit's capacity exceed max ratio of System.\"").GetString(),
                   dbShare * 100, 30.0);
    add(szShare);
  }
  if (dbRatio > 1.0) add(szRatio);
  return arMessages.GetSize() > 0 ? 1 : 0;
}

// Indoor units that the unit-type rule marks as large-capacity, and AHU kits of 20 kW or more.
// Units of one product and model share one lookup.
inline int SystemLargeUnitCount(CUnitSystem* pSystem) {
  int nCount = 0;
  std::map<std::wstring, bool> looked;
  for (CEquipmentMap* pNode : SystemNodes(pSystem, 0)) {
    CUnit* pUnit = pNode->getType() == EQUIPMENT_IN ? UnitRecordOf(pNode) : nullptr;
    if (pNode->getType() == EQUIPMENT_IN) {
      const std::wstring key = pUnit ? std::wstring((pUnit->m_szProductName + L"|" + pUnit->m_szModel).GetString())
                                     : std::wstring(L"|") + pNode->GetModel().GetString();
      auto it = looked.find(key);
      const bool bLarge =
          it != looked.end() ? it->second : looked[key] = IsLargeCapacityUnit(static_cast<CInUnitMap*>(pNode));
      if (bLarge) nCount++;
    }
    if (pNode->getType() == EQUIPMENT_AHUBOX && static_cast<CAHUBoxMap*>(pNode)->GetCapacity() >= 20) nCount++;
  }
  return nCount;
}
