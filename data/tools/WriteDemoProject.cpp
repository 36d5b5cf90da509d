// Writes the demo project "Projects/Demo.vrf" of the program folder as a
// calculated design: "Demo office" in Porto Alvo (Solmira), one floor with
// three offices on a two-pipe heat-pump system of the demo catalogue (System1:
// outdoor unit HPX-224, two branch joints, three wall-mounted units), and a
// second floor of five rooms on System2 (HPX-504, four-way cassettes behind
// two branch joints and a distributor box, a wired controller each). The
// tool opens the program folder's product database and reads the catalogue
// as the main window does, fills every unit record from its catalogue row,
// runs the piping calculation without windows and saves the project with the
// sizes, joint models and charge it gives. Any message of the calculation, or
// a calculation that does not finish, fails the tool (and so the build).
//   WriteDemoProject <native path of Demo.vrf>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CenterControl.h"
#include "DesignConditions.h"
#include "Floor.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MProjectDlg.h"
#include "OutUnitMap.h"
#include "PipingCalculation.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

// Every message box the tool meets is a fault of the demo data: it is
// answered, printed and counted, never shown.
class CRecordingResponder : public port::CModalResponder {
 public:
  port::CModalReply Answer(port::CModalRequest& r) override {
    std::fprintf(stderr, "WriteDemoProject: message: %s\n", port::WideToMultiByte(r.strText.str(), CP_UTF8).c_str());
    ++m_nShown;
    return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
  }
  int m_nShown = 0;
};

// Puts the node into the holder's outlet (the empty outlet there goes) and
// appends it to the system.
template <class TNode>
TNode* Put(CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode, double dbLength) {
  CEquipmentMap::DeleteEmptyOutlet(slot);
  slot = pNode;
  pNode->m_pParent = pHolder;
  pNode->pipe.m_dbLength = dbLength;
  system.AddEquipmentMap(pNode);
  return pNode;
}

struct Office {
  const wchar_t* szName;
  const wchar_t* szArea;  // m²
  double dbCool;          // loads, kW
  double dbHeat;
  const wchar_t* szModel;  // a unit of the heat-pump series
};

// The first floor: wall-mounted units on System1.
const Office kOffices[] = {
    {L"Office north", L"40", 4.0, 4.2, L"WAL-45"},
    {L"Office south", L"50", 5.0, 5.3, L"WAL-56"},
    {L"Meeting room", L"52", 5.2, 5.5, L"WAL-56"},
};

// The second floor: four-way cassettes on System2 (34.4 kW on the 50.4 kW
// combination).
const Office kOpenPlan[] = {
    {L"Open office", L"110", 8.6, 9.2, L"CS4-90"},
    {L"Studio east", L"85", 6.8, 7.4, L"CS4-71"},
    {L"Studio west", L"85", 6.8, 7.4, L"CS4-71"},
    {L"Reception", L"60", 5.2, 5.6, L"CS4-56"},
    {L"Lounge", L"62", 5.3, 5.8, L"CS4-56"},
};

// The record of a unit of the heat-pump series, filled from its catalogue row,
// with the product style of its catalogue family, as the piping editor gives
// an outdoor unit and the system's candidates give an indoor unit (the units'
// dialogs offer the products of a family by that style).
void FillUnit(CUnit& unit, const wchar_t* szModel, const wchar_t* szProductName, const wchar_t* szPrefix) {
  unit.m_szModel = szModel;
  unit.m_szProductName = szProductName;
  unit.m_szContents = L"Heat Pump";
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = L"VRF_2";
  unit.m_szPrefix = szPrefix;
  unit.m_nStyle = g_pProductCatalogue->GetIndexContent(&unit).StyleCode();
  unit.ReadModelInfo();
}

bool IsCassette(const Office& office) { return CString(office.szModel).Left(3) == L"CS4"; }

CInUnitMap* AddOffice(CProject& project, CUnitSystem& system, CFloor& floor, const Office& office,
                      CEquipmentMap*& slot, CEquipmentMap* pHolder, int nNo, double dbLength = 5.0) {
  CRoom* pRoom = floor.AddRoom();
  pRoom->m_pFloor = &floor;
  pRoom->m_szRoomName = office.szName;
  pRoom->m_szArea = office.szArea;
  pRoom->m_szEstimateArea = office.szArea;
  pRoom->m_bLoadCalculate = 0;  // the entered loads, W
  pRoom->m_szLoad.Format(L"%.0f", office.dbCool * 1000);
  pRoom->m_szHeatLoad.Format(L"%.0f", office.dbHeat * 1000);

  auto* pRow = new CRowData;
  pRow->m_pRoom = pRoom;
  pRow->m_szFloorName = floor.m_szName;
  pRow->m_szRoomName = pRoom->m_szRoomNo;
  pRow->m_szSystemName = system.GetSystemName();
  pRow->m_szNoofIDU = L"1";
  pRow->m_szCoolLoad.Format(L"%.1f", office.dbCool);
  pRow->m_szHeatLoad.Format(L"%.1f", office.dbHeat);
  CUnit& unit = pRow->m_Unit;
  if (IsCassette(office))
    FillUnit(unit, office.szModel, L"Four-way cassette", L"CS4");
  else
    FillUnit(unit, office.szModel, L"Wall mounted unit", L"WAL");
  unit.m_dbCoolRTC = office.dbCool;  // the room's loads as required capacities
  unit.m_dbHeatRTC = office.dbHeat;
  unit.SetRoom(pRoom);
  project.m_ListRowData.AddTail(pRow);
  system.AddRowData(pRow);

  auto* pNode = new CInUnitMap;
  pNode->m_pUnit = &pRow->m_Unit;
  pNode->m_szModel = office.szModel;
  pNode->m_szNo.Format(L"IDU%d", nNo);
  pNode->RoomName = pRoom->m_szRoomNo;
  pNode->m_nControlZoneNo = nNo;
  // One wired controller per cassette: its zone's controller (each unit is a
  // zone of its own).
  if (IsCassette(office)) pNode->m_szControlModel = L"WRC-10";
  return Put(system, slot, pHolder, pNode, dbLength);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WriteDemoProject <Demo.vrf>\n");
    return 2;
  }
  // The main window's objects are made but never shown.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path target(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);

  CRecordingResponder messages;
  port::SetModalResponder(&messages);
  int nResult = 1;
  {
    CMProjectDlg main;  // the product database's connection and the catalogue
    CProject project;   // the current project from here on
    if (main.OpenDatabase(L"") != 1 || main.ReadProductCatalogue() != 1) {
      std::fprintf(stderr, "WriteDemoProject: the product database of the program folder could not be read\n");
      port::SetModalResponder(nullptr);
      return 1;
    }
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
    // The humidities the project page works out from the design temperatures
    // in wet-bulb mode (indoor 27/19 °C: 47 %, inside the design range), so
    // that no page or dialog that works them out again changes them.
    CDesignConditionTexts conditions;
    const std::pair<CString*, double> temperatures[] = {
        {&conditions.szSummerDry, project.m_dbSummerDry}, {&conditions.szSummerWet, project.m_dbSummeryWet},
        {&conditions.szWinterDry, project.m_dbWinterDry}, {&conditions.szWinterWet, project.m_dbWinterWet},
        {&conditions.szCoolTemp, project.m_dbCoolTemp},   {&conditions.szCoolWet, project.m_dbCoolWet}};
    for (const auto& [pText, dbValue] : temperatures) pText->Format(L"%g", dbValue);
    CompleteAirStates(project, conditions);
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
    COutUnit& out = pSystem->m_OutUnit;
    FillUnit(out, L"HPX-224", L"Heat pump outdoor unit", L"HPX");
    out.m_nStyle = 2;  // a unit of the catalogue's VRF family, as the editor gives a new outdoor unit
    out.GetCombinationModules();
    out.ReadCombinationData();
    project.m_ArrayUnitSystem.Add(pSystem);

    // J1 on a 3 m main pipe, IDU1 on its branch outlet, J2 on its main
    // outlet feeding IDU2 and IDU3; unit pipes 5 m.
    auto* pOdu = new COutUnitMap;
    pOdu->SetOutUnit(&out);
    pOdu->SetNo(1);  // named as the editor names the first outdoor unit
    out.m_szNo = project.m_szOutdoorUnitPrefix + L"1";
    pSystem->AddEquipmentMap(pOdu);
    CMP2Map* pFirst = Put(*pSystem, pOdu->NEXTEQUIPMENT, pOdu, new CMP2Map, 3.0);
    AddOffice(project, *pSystem, *pFloor, kOffices[0], pFirst->LEFT_EQUIPMENT, pFirst, 1);
    CMP2Map* pSecond = Put(*pSystem, pFirst->RIGHT_EQUIPMENT, pFirst, new CMP2Map, 3.0);
    AddOffice(project, *pSystem, *pFloor, kOffices[1], pSecond->LEFT_EQUIPMENT, pSecond, 2);
    AddOffice(project, *pSystem, *pFloor, kOffices[2], pSecond->RIGHT_EQUIPMENT, pSecond, 3);

    // System2 on the second floor: HPX-504 (HPX-224 + HPX-280); J1 on a
    // 10 m main pipe feeds the open office and J2, whose branch outlet feeds a
    // four-way distributor box with the two studios and the reception, and
    // whose main outlet the lounge.
    auto* pFloor2 = new CFloor;
    pFloor2->m_nFloorNo = 2;
    pFloor2->m_szName = L"Floor2";
    project.m_ArrayFloor.Add(pFloor2);
    auto* pSystem2 = new CUnitSystem(2);
    pSystem2->SetSystemName(L"System2");
    pSystem2->m_szSeries = L"VRF_2";
    pSystem2->m_szContents = L"Heat Pump";
    pSystem2->m_szRefrigerant = L"R410A";
    pSystem2->SetConnectPipeStyle(-1);
    COutUnit& out2 = pSystem2->m_OutUnit;
    FillUnit(out2, L"HPX-504", L"Heat pump outdoor unit", L"HPX");
    out2.m_nStyle = 2;
    out2.GetCombinationModules();
    out2.ReadCombinationData();
    project.m_ArrayUnitSystem.Add(pSystem2);
    auto* pOdu2 = new COutUnitMap;
    pOdu2->SetOutUnit(&out2);
    pOdu2->SetNo(2);
    out2.m_szNo = project.m_szOutdoorUnitPrefix + L"2";
    pSystem2->AddEquipmentMap(pOdu2);
    CMP2Map* pJ1 = Put(*pSystem2, pOdu2->NEXTEQUIPMENT, pOdu2, new CMP2Map, 10.0);
    AddOffice(project, *pSystem2, *pFloor2, kOpenPlan[0], pJ1->LEFT_EQUIPMENT, pJ1, 4, 6.0);
    CMP2Map* pJ2 = Put(*pSystem2, pJ1->RIGHT_EQUIPMENT, pJ1, new CMP2Map, 4.0);
    CMP4Map* pBox = Put(*pSystem2, pJ2->LEFT_EQUIPMENT, pJ2, new CMP4Map, 5.0);
    pBox->Count = 3;
    AddOffice(project, *pSystem2, *pFloor2, kOpenPlan[1], *pBox->GetOutletSlot(1), pBox, 5, 4.0);
    AddOffice(project, *pSystem2, *pFloor2, kOpenPlan[2], *pBox->GetOutletSlot(2), pBox, 6, 4.0);
    AddOffice(project, *pSystem2, *pFloor2, kOpenPlan[3], *pBox->GetOutletSlot(3), pBox, 7, 4.0);
    AddOffice(project, *pSystem2, *pFloor2, kOpenPlan[4], pJ2->RIGHT_EQUIPMENT, pJ2, 8, 7.0);
    project.SortRowDataNo();

    // The central controller serves both systems.
    project.m_CenterControlGroup.m_UnitSystemAr.Add(pSystem);
    project.m_CenterControlGroup.m_UnitSystemAr.Add(pSystem2);
    HController central;
    central.m_szModel = L"CCM-64";
    central.m_nNum = 1;
    central.m_nType = 2;
    central.m_bCheck = true;
    project.m_CenterControlGroup.m_ArrayController.Add(central);

    for (CUnitSystem* pCalculated : {pSystem, pSystem2}) {
      CPipingCalculation calc;
      calc.m_pUnitSystem = pCalculated;
      if (calc.Calculate(1) != 1 || messages.m_nShown != 0) {
        std::fprintf(stderr, "WriteDemoProject: the piping calculation of %ls did not finish\n",
                     pCalculated->GetSystemName().GetString());
        nResult = 0;
      }
    }
    if (nResult == 1) {
      const CString szPath(port::WindowsPath(target.string()).c_str());
      if (project.SaveProjectToFile(szPath) != 1 || messages.m_nShown != 0) {
        std::fprintf(stderr, "WriteDemoProject: %s could not be written\n", target.string().c_str());
        nResult = 0;
      }
    }
  }
  port::SetModalResponder(nullptr);
  return nResult == 1 ? 0 : 1;
}
