// Writes the demo project "Projects/Demo.vrf" of the program folder through
// the model's project writer: "Demo office" in Porto Alvo (Solmira), one floor
// with three offices, and one two-pipe heat-pump system of the demo catalogue
// (outdoor unit HPX-224, two branch joints, three wall-mounted units).
//   WriteDemoProject <native path of Demo.vrf>
#include <cstdio>
#include <filesystem>

#include "Floor.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "Project.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "win/paths.h"

namespace {

// Puts the node into the holder's outlet (the empty outlet there goes) and
// appends it to the system.
template <class TNode>
TNode* Put(CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode) {
  CEquipmentMap::DeleteEmptyOutlet(slot);
  slot = pNode;
  pNode->m_pParent = pHolder;
  system.AddEquipmentMap(pNode);
  return pNode;
}

// The pipe from the holder: its number (the labels and lists of the drawings
// show it) and its sizes.
void SetPipe(PIPE& pipe, int nNo, const wchar_t* szGas, const wchar_t* szLiquid) {
  pipe.m_nNo = nNo;
  pipe.m_szGasPipe = szGas;
  pipe.m_szLiquitPipe = szLiquid;
}

struct Office {
  const wchar_t* szName;
  const wchar_t* szArea;  // m²
  const wchar_t* szLoad;  // cooling load, W
  const wchar_t* szHeat;  // heating load, W
  const wchar_t* szModel;
  const wchar_t* szCooling;  // nominal capacities, kW
  const wchar_t* szHeating;
};

const Office kOffices[] = {
    {L"Office north", L"24", L"2300", L"2500", L"WAL-28", L"2.8", L"3.2"},
    {L"Office south", L"32", L"3300", L"3400", L"WAL-36", L"3.6", L"4.0"},
    {L"Meeting room", L"40", L"4200", L"4300", L"WAL-45", L"4.5", L"5.0"},
};

CInUnitMap* AddOffice(CProject& project, CUnitSystem& system, CFloor& floor, const Office& office,
                      CEquipmentMap*& slot, CEquipmentMap* pHolder, int nNo) {
  CRoom* pRoom = floor.AddRoom();
  pRoom->m_pFloor = &floor;
  pRoom->m_szRoomName = office.szName;
  pRoom->m_szArea = office.szArea;
  pRoom->m_szEstimateArea = office.szArea;
  pRoom->m_bLoadCalculate = 0;  // the entered loads
  pRoom->m_szLoad = office.szLoad;
  pRoom->m_szHeatLoad = office.szHeat;

  auto* pRow = new CRowData;
  pRow->m_pRoom = pRoom;
  pRow->m_szFloorName = floor.m_szName;
  pRow->m_szRoomName = pRoom->m_szRoomNo;
  pRow->m_szSystemName = system.GetSystemName();
  pRow->m_szNoofIDU = L"1";
  pRow->m_szCoolLoad.Format(L"%.1f", _wtof(office.szLoad) / 1000);
  pRow->m_szHeatLoad.Format(L"%.1f", _wtof(office.szHeat) / 1000);
  CUnit& unit = pRow->m_Unit;
  unit.m_szModel = office.szModel;
  unit.m_szProductName = L"Wall mounted unit";
  unit.m_szContents = L"Heat Pump";
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = L"VRF_2";
  unit.m_szCapacityTH = office.szCooling;
  unit.m_szCapacityHC = office.szHeating;
  unit.m_szModelCapacity = office.szCooling;
  unit.SetRoom(pRoom);
  project.m_ListRowData.AddTail(pRow);
  system.AddRowData(pRow);

  auto* pNode = new CInUnitMap;
  pNode->m_pUnit = &pRow->m_Unit;
  pNode->m_szModel = office.szModel;
  pNode->m_szNo.Format(L"IDU%d", nNo);
  pNode->RoomName = pRoom->m_szRoomNo;
  pNode->m_nControlZoneNo = nNo;
  pNode->pipe.m_dbLength = 5.0;
  // Pipes in the order of the tree: 1 to the first joint, 2 to the first
  // office, 3 to the second joint, 4 and 5 to the other offices.
  static const int kPipeOfOffice[] = {0, 2, 4, 5};
  SetPipe(pNode->pipe, kPipeOfOffice[nNo], L"\u00D812.7", L"\u00D86.35");
  return Put(system, slot, pHolder, pNode);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WriteDemoProject <Demo.vrf>\n");
    return 2;
  }
  const std::filesystem::path target(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);

  CProject project;
  project.m_szProjectName = L"Demo office";
  project.m_szProjectSite = L"Rua do Porto 12";
  project.m_szCountry = L"Solmira";
  project.m_szState = L"Solmira";
  project.m_szCity = L"Porto Alvo";
  project.m_szSurName = L"Demo client";
  project.m_szReference = L"DEMO-1";
  project.m_szRevision = L"A";
  project.m_Date = CTime(2026, 1, 15, 0, 0, 0);
  project.m_nSelection = 1;
  project.m_bPipeDraw = 1;  // the piping page is open to the user

  auto* pFloor = new CFloor;
  pFloor->m_nFloorNo = 1;
  pFloor->m_szName = L"Floor1";
  project.m_ArrayFloor.Add(pFloor);

  auto* pSystem = new CUnitSystem(2);
  pSystem->SetSystemName(L"System1");
  pSystem->m_szSeries = L"VRF_2";
  pSystem->m_szContents = L"Heat Pump";
  pSystem->m_szRefrigerant = L"R410A";
  pSystem->SetConnectPipeStyle(-1);  // two-pipe
  pSystem->m_OutUnit.m_szModel = L"HPX-224";
  pSystem->m_OutUnit.m_szProductName = L"Heat pump outdoor unit";
  pSystem->m_OutUnit.m_szSeries = L"VRF_2";
  pSystem->m_OutUnit.m_szContents = L"Heat Pump";
  pSystem->m_OutUnit.m_szRefrigerant = L"R410A";
  project.m_ArrayUnitSystem.Add(pSystem);

  auto* pOdu = new COutUnitMap;
  pOdu->SetOutUnit(&pSystem->m_OutUnit);
  pSystem->AddEquipmentMap(pOdu);
  CMP2Map* pFirst = Put(*pSystem, pOdu->NEXTEQUIPMENT, pOdu, new CMP2Map);
  pFirst->m_nNo = 1;
  SetPipe(pFirst->pipe, 1, L"\u00D819.05", L"\u00D89.52");
  AddOffice(project, *pSystem, *pFloor, kOffices[0], pFirst->LEFT_EQUIPMENT, pFirst, 1);
  CMP2Map* pSecond = Put(*pSystem, pFirst->RIGHT_EQUIPMENT, pFirst, new CMP2Map);
  pSecond->m_nNo = 2;
  SetPipe(pSecond->pipe, 3, L"\u00D815.88", L"\u00D89.52");
  AddOffice(project, *pSystem, *pFloor, kOffices[1], pSecond->LEFT_EQUIPMENT, pSecond, 2);
  AddOffice(project, *pSystem, *pFloor, kOffices[2], pSecond->RIGHT_EQUIPMENT, pSecond, 3);
  project.SortRowDataNo();

  const CString szPath(port::WindowsPath(target.string()).c_str());
  if (project.SaveProjectToFile(szPath) != 1) {
    std::fprintf(stderr, "WriteDemoProject: %s could not be written\n", target.string().c_str());
    return 1;
  }
  return 0;
}
