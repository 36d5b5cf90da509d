// Projects of Brio and other systems made of demo units, for the controller
// tests and the controller benchmark.
#pragma once

#include <initializer_list>
#include <vector>

#include "InUnitMap.h"
#include "OutUnitMap.h"
#include "Project.h"

// The demo series a test system is made of.
enum class SeriesKind {
  Brio,      // HPX outdoor unit with Brio wall units
  Recovery,  // HRX outdoor unit (not Brio) with its units
};

// An indoor unit. In a project its record is held by a room row of its own in
// the system and the project, which owns the row (a file keeps a unit only
// through its row); without one the node keeps the record itself.
inline CInUnitMap* AddIndoor(CUnitSystem& system, const wchar_t* szProduct, const wchar_t* szModel,
                             CProject* pProject = nullptr) {
  auto* pNode = new CInUnitMap;
  if (pProject != nullptr) {
    auto* pRow = new CRowData;
    pRow->m_szSystemName = system.GetSystemName();
    pRow->m_szRoomName.Format(L"R%d", system.GetRowDataCount() + 1);
    system.AddRowData(pRow);
    pProject->m_ListRowData.AddTail(pRow);
    pNode->m_pUnit = &pRow->m_Unit;
  } else {
    pNode->m_pOwnUnit = pNode->m_pUnit = new CUnit;
  }
  CUnit& unit = *pNode->m_pUnit;
  unit.m_szProductName = szProduct;
  unit.m_szModel = szModel;
  unit.m_szContents = system.m_OutUnit.m_szContents;
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = system.m_OutUnit.m_szSeries;
  pNode->m_szModel = szModel;
  system.AddEquipmentMap(pNode);
  return pNode;
}

// A system of the project: an outdoor unit of the given modules and that
// many indoor units of the series (wall units, or the product given).
inline CUnitSystem* AddSystem(CProject& project, const wchar_t* szName, SeriesKind kind,
                              std::initializer_list<const wchar_t*> modules, int nIndoor,
                              const wchar_t* szIndoorProduct = L"Wall mounted unit") {
  const bool bBrio = kind == SeriesKind::Brio;
  auto* pSystem = new CUnitSystem(2);
  pSystem->SetSystemName(szName);
  project.m_ArrayUnitSystem.Add(pSystem);
  COutUnit& out = pSystem->m_OutUnit;
  out.m_szProductName = bBrio ? L"Heat pump outdoor unit" : L"Heat recovery outdoor unit";
  out.m_szContents = bBrio ? L"Heat Pump" : L"Heat Recovery";
  out.m_szRefrigerant = L"R410A";
  out.m_szSeries = bBrio ? L"VRF_2" : L"VRF_3";
  out.m_szPrefix = bBrio ? L"HPX" : L"HRX";
  out.m_nCustomSelectMode = 1;
  for (const wchar_t* szModule : modules) out.m_szUnitModelAr.Add(szModule);
  auto* pOdu = new COutUnitMap;
  pOdu->SetOutUnit(&out);
  pSystem->AddEquipmentMap(pOdu);
  for (int i = 0; i < nIndoor; i++) AddIndoor(*pSystem, szIndoorProduct, L"WAL-28", &project);
  return pSystem;
}

// The indoor-unit nodes of a system in node order.
inline std::vector<CInUnitMap*> Indoors(CUnitSystem& system) {
  std::vector<CInUnitMap*> units;
  for (int i = 0; i < system.GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = system.GetEquipmentMap(i);
    if (pNode != nullptr && pNode->getType() == EQUIPMENT_IN) units.push_back(static_cast<CInUnitMap*>(pNode));
  }
  return units;
}


inline HController Entry(const wchar_t* szModel, int nNum, int nType, bool bCheck = true, int bStandard = 0) {
  HController entry;
  entry.m_szModel = szModel;
  entry.m_nNum = nNum;
  entry.m_nType = nType;
  entry.m_bCheck = bCheck;
  entry.m_bIsStandard = bStandard;
  return entry;
}
