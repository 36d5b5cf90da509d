// Sample projects for the project-file tests and the damage test: floors and
// rooms, one row per indoor unit, a two-pipe system with every node kind and
// an AHU subsystem, and a three-pipe system with a mode-selection box.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LoadItems.h"
#include "ModelBuilding.h"
#include "Project.h"

namespace samples {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts the node into the holder's outlet (the empty outlet there goes) and
// appends it to the system; the holder becomes its parent when bParent.
template <class TNode>
TNode* Put(CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode, bool bParent = true) {
  CEquipmentMap::DeleteEmptyOutlet(slot);
  slot = pNode;
  if (bParent) pNode->m_pParent = pHolder;
  system.AddEquipmentMap(pNode);
  return pNode;
}

// A room row of the room with its unit record, in the project and the system.
inline CRowData* AddRow(CProject& project, CUnitSystem& system, CRoom* pRoom, const wchar_t* szModel,
                        const wchar_t* szSeries) {
  auto* pRow = new CRowData;
  pRow->m_pRoom = pRoom;
  pRow->m_szFloorName = pRoom->m_pFloor->m_szName;
  pRow->m_szRoomName = pRoom->m_szRoomNo;
  pRow->m_szSystemName = system.GetSystemName();
  pRow->m_szCoolLoad = L"2.5";
  CUnit& unit = pRow->m_Unit;
  unit.m_szModel = szModel;
  unit.m_szProductName = L"Wall mounted unit";
  unit.m_szContents = L"Heat Pump";
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = szSeries;
  unit.m_szCapacityTH = L"2.8";
  unit.m_szCapacityHC = L"3.2";
  unit.m_szCapacitySH = L"2.1";
  unit.m_szModelCapacity = L"2.8";
  unit.m_dbCoolRTC = 2.5;
  unit.m_dbCoolRSC = 1.9;
  unit.m_dbHeatRTC = 2.7;
  unit.m_szMinCurrent = L"0.2";
  unit.SetRoom(pRoom);
  project.m_ListRowData.AddTail(pRow);
  system.AddRowData(pRow);
  return pRow;
}

inline CInUnitMap* AddIndoor(CProject& project, CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pHolder,
                             CRoom* pRoom, bool bParent = true) {
  auto* pNode = new CInUnitMap;
  CRowData* pRow = AddRow(project, system, pRoom, L"WAL-28", system.m_szSeries);
  pNode->m_pUnit = &pRow->m_Unit;
  pNode->m_szModel = L"WAL-28";
  pNode->m_szNo.Format(L"IDU%d", system.GetInUnitCount(0) + 1);
  pNode->RoomName = pRoom->m_szRoomNo;
  pNode->m_nControlZoneNo = system.GetInUnitCount(0) + 1;
  pNode->pipe.m_szGasPipe = L"\u00D89.52";
  pNode->pipe.m_szLiquitPipe = L"\u00D86.35";
  pNode->pipe.m_dbLength = 4.5;
  pNode->pipe.m_nBowCount = 2;
  HController controller;
  controller.m_szModel = L"WRC-1";
  controller.m_nNum = 1;
  pNode->m_ArrayStandardController.Add(controller);
  return Put(system, slot, pHolder, pNode, bParent);
}

// A two-pipe heat-pump system of the VRF_2 series on an outdoor model.
inline CUnitSystem* AddHeatPumpSystem(CProject& project, const wchar_t* szName, const wchar_t* szOutdoorModel) {
  CUnitSystem* pSystem = AddTestSystem(project, szName);
  pSystem->m_szSeries = L"VRF_2";
  pSystem->m_szContents = L"Heat Pump";
  pSystem->m_szRefrigerant = L"R410A";
  pSystem->SetConnectPipeStyle(-1);
  pSystem->m_OutUnit.m_szModel = szOutdoorModel;
  pSystem->m_OutUnit.m_szSeries = L"VRF_2";
  return pSystem;
}

// Floors, rooms and two systems; every node kind appears.
inline void BuildProject(CProject& project) {
  project.m_szProjectName = L"Sample \u00C4rea";
  project.m_szProjectSite = L"Harbour road 1";
  project.m_szCity = L"Lisbon";
  project.m_nSelectByCoolOrHeat = 0;
  project.m_dbCoolRH = 50;
  project.m_Date = CTime(2026, 3, 4, 0, 0, 0);
  CFloor* pFloor = AddTestFloor(project, 1, L"Floor1");
  for (int i = 0; i < 3; i++) pFloor->AddRoom();
  CFloor* pFloor2 = AddTestFloor(project, 2, L"Floor2");
  pFloor2->AddRoom();
  for (int i = 0; i < pFloor->GetRoomCount(); i++) pFloor->GetRoom(i)->m_pFloor = pFloor;
  pFloor2->GetRoom(0)->m_pFloor = pFloor2;
  // One load item of every type in the first room.
  CRoom* pLoaded = pFloor->GetRoom(0);
  for (int nStyle = 1; nStyle <= 12; nStyle++) {
    if (CParameterBase* pItem = NewLoadItem(nStyle)) {
      pItem->m_pRoom = pLoaded;
      pLoaded->m_ArrayItem.Add(pItem);
    }
  }

  // Two-pipe: outdoor unit, branch joint, distributor, AHU kits and an AHU.
  CUnitSystem* pTwo = AddHeatPumpSystem(project, L"Two", L"HPX-280");
  pTwo->m_OutUnit.m_szProductName = L"Heat pump outdoor unit";
  pTwo->m_OutUnit.m_dbRatio = 1.2;
  pTwo->m_OutUnit.m_bCheckRatio = 1;
  auto* pOdu = new COutUnitMap;
  pOdu->SetOutUnit(&pTwo->m_OutUnit);
  pOdu->m_LeftPt = CPoint(10, 20);
  pTwo->AddEquipmentMap(pOdu);
  CMP2Map* pJoint = Put(*pTwo, pOdu->NEXTEQUIPMENT, pOdu, new CMP2Map);
  pJoint->Model = L"BJ-1";
  pJoint->pipe.m_szGasPipe = L"\u00D819.05";
  pJoint->pipe.m_szLiquitPipe = L"\u04249.52";  // the other diameter sign
  AddIndoor(project, *pTwo, pJoint->LEFT_EQUIPMENT, pJoint, pFloor->GetRoom(0));
  auto* pBox = Put(*pTwo, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map);
  pBox->Model = L"MP4-1";
  pBox->Count = 3;
  AddIndoor(project, *pTwo, pBox->NEXTEQUIPMENT1, pBox, pFloor->GetRoom(1));
  auto* pKit1 = Put(*pTwo, pBox->NEXTEQUIPMENT2, pBox, new CAHUBoxMap(nullptr), false);
  pKit1->Model = L"AHK-56";
  pKit1->OutPipe.m_szGasPipe = L"\u00D815.88";
  pKit1->OutPipe.m_bCustomPipeDN = 1;
  auto* pKit2 = Put(*pTwo, pBox->NEXTEQUIPMENT3, pBox, new CAHUBoxMap(nullptr), false);
  pKit2->Model = L"AHK-56";
  pKit2->m_bConnectNextAHUMapIsAssist = 1;
  auto* pAhu = Put(*pTwo, pKit1->NEXTEQUIPMENT, pKit1, new CAHUMap(nullptr));
  CEquipmentMap::DeleteEmptyOutlet(pKit2->NEXTEQUIPMENT);
  pKit2->NEXTEQUIPMENT = pAhu;
  pAhu->LAST_EQUIPMENT1 = pKit1;
  pAhu->LAST_EQUIPMENT2 = pKit2;
  pAhu->SetLoad(11.2);
  pAhu->SetAhuName(L"AHU north");
  pAhu->SetAhuFreshUnit(1);
  pAhu->SetDirection(L"LEFT");
  pAhu->m_szModel = L"AHU-11";
  pTwo->setAhuType(1);

  // Three-pipe: outdoor unit, a mode-selection box with two ports and its
  // main outlet leading to an AHU branch joint chain's neighbour, a joint.
  CUnitSystem* pThree = AddTestSystem(project, L"Three");
  pThree->m_szSeries = L"VRF_3";
  pThree->m_szContents = L"Heat Recovery";
  pThree->m_szRefrigerant = L"R410A";
  pThree->SetConnectPipeStyle(1);
  pThree->m_OutUnit.m_szModel = L"HRX-280";
  auto* pOdu3 = new COutUnitMap;
  pOdu3->SetOutUnit(&pThree->m_OutUnit);
  pThree->AddEquipmentMap(pOdu3);
  auto* pMS = Put(*pThree, pOdu3->NEXTEQUIPMENT, pOdu3, new CMSMap(1));
  pMS->Model = L"MS-2";
  pMS->SetCount(2);
  pMS->MAIN_MS = 1;
  pMS->pipe.m_szGasPipe1 = L"\u00D812.7";
  pMS->pipe.m_szGasPipe = L"\u00D815.88";
  AddIndoor(project, *pThree, pMS->NEXTEQUIPMENT1, pMS, pFloor->GetRoom(2));
  AddIndoor(project, *pThree, pMS->NEXTEQUIPMENT2, pMS, pFloor2->GetRoom(0));
  CMP2Map* pJoint3 = Put(*pThree, pMS->NEXTEQUIPMENT_MAIN, pMS, new CMP2Map);
  AddIndoor(project, *pThree, pJoint3->LEFT_EQUIPMENT, pJoint3, pFloor2->GetRoom(0));
  auto* pAhuJoint = Put(*pThree, pJoint3->RIGHT_EQUIPMENT, pJoint3, new CAHUMP2Map);
  auto* pKit3 = Put(*pThree, pAhuJoint->NEXTEQUIPMENT, pAhuJoint, new CAHUBoxMap(nullptr));
  pAhuJoint->LAST_LEFT_EQUIPMENT = pJoint3;
  auto* pAhu3 = Put(*pThree, pKit3->NEXTEQUIPMENT, pKit3, new CAHUMap(nullptr));
  pAhu3->LAST_EQUIPMENT1 = pKit3;
  pAhu3->SetLoad(5.6);
  project.InitSystemName();

  auto* pGroup = new CCenterControlGroup;
  pGroup->m_szGroupName = L"Group A";
  pGroup->AddUnitSystem(pTwo);
  project.m_CenterControllers.Add(pGroup);
}

// Systems of a chain of branch joints, an indoor unit at each, in rooms of
// floors of ten: a project file of megabytes.
inline void BuildLargeProject(CProject& project, int nSystems, int nUnitsPerSystem) {
  project.m_szProjectName = L"Large";
  project.m_Date = CTime(2026, 3, 4, 0, 0, 0);
  CFloor* pFloor = nullptr;
  for (int s = 0; s < nSystems; s++) {
    CString szName;
    szName.Format(L"S%d", s);
    CUnitSystem* pSystem = AddHeatPumpSystem(project, szName, L"HPX-280");
    auto* pOdu = new COutUnitMap;
    pOdu->SetOutUnit(&pSystem->m_OutUnit);
    pSystem->AddEquipmentMap(pOdu);
    CEquipmentMap* pHolder = pOdu;
    CEquipmentMap** pSlot = &pOdu->NEXTEQUIPMENT;
    for (int u = 0; u < nUnitsPerSystem; u++) {
      const int nUnit = s * nUnitsPerSystem + u;
      if (nUnit % 10 == 0) {
        CString szFloor;
        szFloor.Format(L"Floor%d", nUnit / 10 + 1);
        pFloor = AddTestFloor(project, nUnit / 10 + 1, szFloor);
      }
      CRoom* pRoom = pFloor->AddRoom();
      pRoom->m_pFloor = pFloor;
      CMP2Map* pJoint = Put(*pSystem, *pSlot, pHolder, new CMP2Map);
      pJoint->Model = L"BJ-1";
      AddIndoor(project, *pSystem, pJoint->LEFT_EQUIPMENT, pJoint, pRoom);
      pHolder = pJoint;
      pSlot = &pJoint->RIGHT_EQUIPMENT;
    }
  }
  project.InitSystemName();
}

}  // namespace samples
