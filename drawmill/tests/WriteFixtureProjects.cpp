// Writes the drafting program's fixture projects through the design library's
// project writer: every project of the fixture table, and the large project of
// the reading benchmark; or one large project of a given number of systems
// (of the large project's size each), for benchmarks of larger projects.
//   WriteFixtureProjects <native folder>
//   WriteFixtureProjects --large <systems> <native file>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "ControllerLists.h"
#include "FixtureProjects.h"
#include "Floor.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "OutUnitMap.h"
#include "Project.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

// Lookups of the catalogue that the writer makes find no database here; their
// messages are answered and printed, never shown.
class CQuietResponder : public port::CModalResponder {
 public:
  // Prints the message as UTF-8 on stderr and answers at once with the code of the request's first
  // button, or IDOK when the request lists none, so a run never waits for a person.
  port::CModalReply Answer(port::CModalRequest& r) override {
    std::fprintf(stderr, "WriteFixtureProjects: %s\n", port::WideToMultiByte(r.strText.str(), CP_UTF8).c_str());
    return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
  }
};

// The back pointer to the floor has to be set here because NewIndoor reads the floor's name
// through it. The one area of the table fills both area fields.
CRoom* AddRoom(CFloor& floor, const fixture::Room& room) {
  CRoom* pRoom = floor.AddRoom();
  pRoom->m_pFloor = &floor;
  pRoom->m_szRoomName = room.szName;
  pRoom->m_szArea = room.szArea;
  pRoom->m_szEstimateArea = room.szArea;
  pRoom->m_bLoadCalculate = 0;
  pRoom->m_szLoad = room.szLoad;
  pRoom->m_szHeatLoad = room.szHeatLoad;
  return pRoom;
}

// Builds two linked objects: a data row, registered with both the project and the system, and the
// drawing node that is returned. The caller still has to add the node to the system. pRoom must
// not be null and must already have its floor.
CInUnitMap* NewIndoor(CProject& project, CUnitSystem& system, CRoom* pRoom, const wchar_t* szModel,
                      const wchar_t* szNo) {
  auto* pRow = new CRowData;
  pRow->m_pRoom = pRoom;
  pRow->m_szFloorName = pRoom->m_pFloor->m_szName;
  pRow->m_szRoomName = pRoom->m_szRoomNo;
  pRow->m_szSystemName = system.GetSystemName();
  pRow->m_szNoofIDU = L"1";
  CUnit& unit = pRow->m_Unit;
  unit.m_szModel = szModel;
  unit.m_szProductName = L"Wall mounted unit";
  unit.m_szContents = L"Heat Pump";
  unit.m_szRefrigerant = L"R410A";
  unit.m_szSeries = system.m_szSeries;
  unit.SetRoom(pRoom);
  project.m_ListRowData.AddTail(pRow);
  system.AddRowData(pRow);
  auto* pNode = new CInUnitMap;
  // The node points at the unit inside the row instead of holding one of its own, so the row has
  // to live as long as the node does.
  pNode->m_pUnit = &pRow->m_Unit;
  pNode->m_szModel = szModel;
  pNode->m_szNo = szNo;
  pNode->RoomName = pRoom->m_szRoomNo;
  return pNode;
}

void AddControllers(HArrayController& list, const std::vector<fixture::Controller>& controllers) {
  for (const auto& c : controllers) {
    HController controller;
    controller.m_szModel = c.szModel;
    controller.m_nNum = c.nNum;
    controller.m_nType = c.nType;
    controller.m_bCheck = c.bCheck;
    list.Add(controller);
  }
}

// The outlet slot of a holder (see the table's header).
CEquipmentMap** SlotOf(CEquipmentMap* pHolder, int nSlot) {
  // Returns the address of the holder's link, not the link itself, so that Place can replace what
  // it points to. A holder of any other type, such as an indoor unit or an AHU, gives nullptr.
  // Only the boxes and the two-way joint look at nSlot; on the joint, any value but 0 means left.
  if (auto* p = dynamic_cast<COutUnitMap*>(pHolder)) return &p->NEXTEQUIPMENT;
  if (auto* p = dynamic_cast<CMP2Map*>(pHolder)) return nSlot == 0 ? &p->RIGHT_EQUIPMENT : &p->LEFT_EQUIPMENT;
  if (auto* p = dynamic_cast<CMP4Map*>(pHolder)) return p->GetOutletSlot(nSlot);
  if (auto* p = dynamic_cast<CMSMap*>(pHolder)) return p->GetPortSlot(nSlot);
  if (auto* p = dynamic_cast<CAHUBoxMap*>(pHolder)) return &p->NEXTEQUIPMENT;
  if (auto* p = dynamic_cast<CAHUMP2Map*>(pHolder)) return &p->NEXTEQUIPMENT;
  return nullptr;
}

// Puts pNode into an outlet of pHolder, and does nothing when the holder has no outlet. The slot's
// previous content goes through DeleteEmptyOutlet first, since the assignment then overwrites the
// only pointer to it that is at hand. With bParent false the holder links to the node, but the
// node keeps the parent it has.
void Place(CEquipmentMap* pHolder, int nSlot, CEquipmentMap* pNode, bool bParent) {
  CEquipmentMap** slot = SlotOf(pHolder, nSlot);
  if (slot == nullptr) return;
  CEquipmentMap::DeleteEmptyOutlet(*slot);
  *slot = pNode;
  if (bParent) pNode->m_pParent = pHolder;
}

// Works in two passes: the first creates a node for each table entry, the second links them. A
// link may therefore name a later entry, as a kit does with its AHU. The rooms list must not be
// empty when the table has indoor units, because its size is a divisor.
CUnitSystem* AddSystem(CProject& project, const fixture::System& table, std::vector<CRoom*>& rooms) {
  auto* pSystem = new CUnitSystem(2);
  pSystem->SetSystemName(table.szName);
  pSystem->m_szSeries = L"VRF_2";
  pSystem->m_szContents = L"Heat Pump";
  pSystem->m_szRefrigerant = L"R410A";
  pSystem->SetConnectPipeStyle(table.nConnectStyle);
  COutUnit& out = pSystem->m_OutUnit;
  out.m_szModel = table.szOutdoorModel;
  out.m_szProductName = L"Heat pump outdoor unit";
  out.m_szSeries = L"VRF_2";
  pSystem->SetCustomSelectMode(1);  // the modules as given, without a catalogue
  for (const wchar_t* szModule : table.modules) out.m_szUnitModelAr.Add(szModule);
  out.m_szBranchModel = table.szBranchModel;
  project.m_ArrayUnitSystem.Add(pSystem);

  // Holder, next and last numbers of the table index this vector directly, so each table entry has
  // to yield exactly one node, in table order.
  std::vector<CEquipmentMap*> nodes;
  size_t nRoom = 0;
  for (const auto& n : table.nodes) {
    CEquipmentMap* pNode = nullptr;
    switch (n.nType) {
      case fixture::kOutdoor: {
        auto* p = new COutUnitMap;
        p->SetOutUnit(&out);
        pNode = p;
        break;
      }
      case fixture::kIndoor: {
        // Rooms are dealt out in turn, starting again at the first for each system. In system
        // "Two", with three rooms, IDU1 to IDU3 get rooms 0, 1 and 2, and IDU4 gets room 0 again.
        CRoom* pRoom = rooms[nRoom++ % rooms.size()];
        auto* p = NewIndoor(project, *pSystem, pRoom, n.szModel, n.szName);
        AddControllers(p->m_ArrayGroupController, n.group);
        AddControllers(p->m_ArrayStandardController, n.standard);
        p->m_nControlZoneNo = n.nZone;
        p->m_szControlModel = n.szControlModel;
        pNode = p;
        break;
      }
      case fixture::kJoint: {
        auto* p = new CMP2Map;
        p->Model = n.szModel;
        pNode = p;
        break;
      }
      case fixture::kDistributor: {
        auto* p = new CMP4Map;
        p->Model = n.szModel;
        p->Count = n.nCount;
        pNode = p;
        break;
      }
      case fixture::kModeBox: {
        auto* p = new CMSMap(table.nConnectStyle);
        p->Model = n.szModel;
        p->SetCount(n.nCount);
        pNode = p;
        break;
      }
      case fixture::kKit: {
        auto* p = new CAHUBoxMap(nullptr);
        p->Model = n.szModel;
        p->m_bConnectNextAHUMapIsAssist = n.nAssist;
        pNode = p;
        break;
      }
      case fixture::kAhu: {
        auto* p = new CAHUMap(nullptr);
        p->SetAhuName(n.szName);
        p->m_szModel = n.szModel;
        pNode = p;
        break;
      }
      case fixture::kAhuJoint: {
        auto* p = new CAHUMP2Map;
        p->m_bConnectNextAHUMapIsAssist = n.nAssist;
        pNode = p;
        break;
      }
      // The continue belongs to the for loop, so the code below the switch never sees a null
      // pNode.
      default:
        continue;
    }
    pNode->pipe.m_szGasPipe = n.szGas;
    pNode->pipe.m_szLiquitPipe = n.szLiquid;
    pNode->pipe.m_szGasPipe1 = n.szGas1;
    pNode->pipe.m_dbLength = n.dbLength;
    pSystem->AddEquipmentMap(pNode);
    nodes.push_back(pNode);
  }
  for (size_t i = 0; i < table.nodes.size() && i < nodes.size(); ++i) {
    const auto& n = table.nodes[i];
    if (n.nHolder >= 0) Place(nodes[static_cast<size_t>(n.nHolder)], n.nSlot, nodes[i], true);
    // Kits feeding the same unit all link forward to it, but only the one without the assist flag
    // becomes its parent. In system "AHU kits", nodes 2 and 3 both lead to node 4, whose parent is
    // node 2.
    if (n.nType == fixture::kKit && n.nNext >= 0) Place(nodes[i], 0, nodes[static_cast<size_t>(n.nNext)], n.nAssist == 0);
    if (auto* pAhu = dynamic_cast<CAHUMap*>(nodes[i])) {
      // Links back from the AHU to what feeds it, in table order and at most three; {2, 3} fills
      // the first two and leaves the third untouched.
      CEquipmentMap** last[] = {&pAhu->LAST_EQUIPMENT1, &pAhu->LAST_EQUIPMENT2, &pAhu->LAST_EQUIPMENT3};
      for (size_t k = 0; k < n.last.size() && k < 3; ++k) *last[k] = nodes[static_cast<size_t>(n.last[k])];
    }
    if (auto* pJoint = dynamic_cast<CAHUMP2Map*>(nodes[i])) {
      // The order in the table decides the side, not the assist flag: {3, 2} in "AHU pair" puts
      // the assist kit, node 3, on the left.
      if (n.last.size() > 0) pJoint->LAST_LEFT_EQUIPMENT = nodes[static_cast<size_t>(n.last[0])];
      if (n.last.size() > 1) pJoint->LAST_RIGHT_EQUIPMENT = nodes[static_cast<size_t>(n.last[1])];
    }
  }
  return pSystem;
}

// The writer reports success as 1; any other result is printed with the path and returned as
// false.
bool Save(CProject& project, const std::filesystem::path& path) {
  const CString szPath(port::WindowsPath(path.string()).c_str());
  if (project.SaveProjectToFile(szPath) == 1) return true;
  std::fprintf(stderr, "WriteFixtureProjects: %s could not be written\n", path.string().c_str());
  return false;
}

bool WriteTableProject(const fixture::Project& table, const std::filesystem::path& folder) {
  CProject project;
  project.m_szProjectName = table.szName;
  project.m_nUnit_Length = table.nUnitLength;
  std::vector<CRoom*> rooms;
  for (const auto& f : table.floors) {
    auto* pFloor = new CFloor;
    pFloor->m_nFloorNo = f.nNo;
    pFloor->m_szName = f.szName;
    project.m_ArrayFloor.Add(pFloor);
    // Rooms of all floors go into one list, which must be complete before the systems are added,
    // as their indoor units draw from it.
    for (const auto& r : f.rooms) rooms.push_back(AddRoom(*pFloor, r));
  }
  for (const auto& s : table.systems) AddSystem(project, s, rooms);
  project.SortRowDataNo();
  project.InitSystemName();
  return Save(project, folder / table.szFile);
}

// Each system is a chain: every unit but the last brings its own joint, hung on the right outlet
// of the joint before. With 60 units that makes 1 outdoor unit, 59 joints and 60 indoor units, 120
// nodes in all.
bool WriteLargeProject(int nSystems, const std::filesystem::path& file) {
  CProject project;
  project.m_szProjectName = L"Large";
  auto* pFloor = new CFloor;
  pFloor->m_nFloorNo = 1;
  pFloor->m_szName = L"Floor1";
  project.m_ArrayFloor.Add(pFloor);
  std::vector<CRoom*> rooms{AddRoom(*pFloor, {L"Hall", L"500", L"50000", L"50000"})};
  for (int s = 0; s < nSystems; ++s) {
    std::vector<fixture::Node> nodes{{fixture::kOutdoor}};
    int nHolder = 0, nSlot = 0;
    // The nodes keep raw pointers into these strings. The vector is therefore filled completely
    // before the first c_str() is taken, and it outlives the AddSystem call.
    std::vector<std::wstring> numbers;
    numbers.reserve(fixture::kLargeIndoorPerSystem);
    for (int i = 0; i < fixture::kLargeIndoorPerSystem; ++i) numbers.push_back(L"IDU" + std::to_wstring(i + 1));
    for (int i = 0; i < fixture::kLargeIndoorPerSystem; ++i) {
      const bool bLast = i + 1 == fixture::kLargeIndoorPerSystem;
      if (!bLast) {
        nodes.push_back({fixture::kJoint, nHolder, nSlot, L"BJ-1", L"\u00D815.88", L"\u00D89.52", L"", 5.0});
        // Taken right after the joint is pushed, so it is the joint's index: 1, 3, 5 and so on up
        // to 117. The last unit, node 119, goes into the right outlet of node 117.
        nHolder = static_cast<int>(nodes.size()) - 1;
        nodes.push_back({fixture::kIndoor, nHolder, 1, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 4.0, 0, -1, 0,
                         numbers[static_cast<size_t>(i)].c_str()});
        nSlot = 0;
      } else {
        nodes.push_back({fixture::kIndoor, nHolder, nSlot, L"WAL-28", L"\u00D812.7", L"\u00D86.35", L"", 4.0, 0, -1,
                         0, numbers[static_cast<size_t>(i)].c_str()});
      }
    }
    const std::wstring name = L"System " + std::to_wstring(s + 1);
    AddSystem(project, {name.c_str(), -1, L"HPX-280", {L"HPX-280"}, L"", nodes}, rooms);
  }
  project.SortRowDataNo();
  project.InitSystemName();
  return Save(project, file);
}

}  // namespace

int main(int argc, char** argv) {
  const bool bLarge = argc == 4 && std::string(argv[1]) == "--large";
  // atoi gives 0 for text that is not a number, which the check below turns into the usage message
  // and exit code 2.
  const int nSystems = bLarge ? std::atoi(argv[2]) : 0;
  if ((argc != 2 && !bLarge) || (bLarge && nSystems < 1)) {
    std::fprintf(stderr, "usage: WriteFixtureProjects <folder>\n       WriteFixtureProjects --large <systems> <file>\n");
    return 2;
  }
  const std::filesystem::path folder = bLarge ? std::filesystem::path(argv[3]).parent_path() : argv[1];
  std::error_code ec;
  // A bare file name has an empty parent path, and then there is no folder to create. The
  // error_code form reports a file system error without throwing; the exit code depends on the
  // saves alone.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  CQuietResponder quiet;
  port::SetModalResponder(&quiet);
  bool bOk = true;
  if (bLarge) {
    bOk = WriteLargeProject(nSystems, argv[3]);
  } else {
    // The call stands to the left of &&, so a failed project does not keep the later ones from
    // being written, yet still makes the exit code 1.
    for (const auto& project : fixture::Projects()) bOk = WriteTableProject(project, folder) && bOk;
    bOk = WriteLargeProject(fixture::kLargeSystems, folder / fixture::kLargeFile) && bOk;
  }
  // Unregistered before quiet goes out of scope, so that no pointer to a destroyed responder stays
  // behind.
  port::SetModalResponder(nullptr);
  return bOk ? 0 : 1;
}
