// The project reader: the fixture projects written by the design library read
// back as their table says, and the reader's rules on trees built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "DecimalText.h"
#include "EquipmentMap.h"
#include "FixtureProjects.h"
#include "IDPEx.h"
#include "Project.h"
#include "TreeLists.h"
#include "UnitSystem.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace {

const CString kD = L"\u00D8";  // the diameter sign

CString FixturePath(const char* szFile) {
  return testsupport::WinPath(std::filesystem::path(DRAWMILL_FIXTURE_DIR) / szFile);
}

// ---------------------------------------------------------------------------
// Round trips of the fixture projects

CEquipmentMap* SlotNode(CEquipmentMap* pHolder, int nSlot) {
  switch (pHolder->m_nStyle) {
    case fixture::kDistributor:
    case fixture::kModeBox: return *pHolder->GetOutletSlot(nSlot - 1);
    default: return *pHolder->GetOutletSlot(nSlot);
  }
}

// The parent the reader gives a node of the table.
int ExpectedParent(const fixture::System& s, int i) {
  const auto& n = s.nodes[static_cast<size_t>(i)];
  int nParent = -1;
  if (n.nHolder >= 0) {
    const int h = s.nodes[static_cast<size_t>(n.nHolder)].nType;
    const bool bBranch = n.nType >= fixture::kIndoor && n.nType <= fixture::kModeBox;
    if ((h == fixture::kOutdoor || h == fixture::kJoint || h == fixture::kModeBox) && bBranch) nParent = n.nHolder;
    if (h == fixture::kDistributor && n.nType == fixture::kIndoor) nParent = n.nHolder;
    if ((h == fixture::kKit || h == fixture::kAhuJoint) && s.nodes[static_cast<size_t>(n.nHolder)].nAssist == 0)
      nParent = n.nHolder;
  }
  for (size_t k = 0; k < s.nodes.size(); ++k)
    if (s.nodes[k].nType == fixture::kKit && s.nodes[k].nNext == i && s.nodes[k].nAssist == 0) nParent = static_cast<int>(k);
  return nParent;
}

// The system's name as the reader gives it: the table's, and for a later
// system of an earlier one's name "<name> (2)" on (no table name ends so).
CString OpenedName(const fixture::Project& table, size_t nSystem) {
  const CString szName(table.systems[nSystem].szName);
  int nBefore = 0;
  for (size_t i = 0; i < nSystem; ++i) nBefore += szName == CString(table.systems[i].szName) ? 1 : 0;
  if (nBefore == 0) return szName;
  CString szOpened;
  szOpened.Format(L"%s (%d)", szName.GetString(), nBefore + 1);
  return szOpened;
}

void ExpectSystem(const fixture::System& s, CUnitSystem* pSystem, const CString& szName) {
  ASSERT_NE(pSystem, nullptr);
  SCOPED_TRACE(testing::Message() << "system " << CStringA(s.szName).GetString());
  EXPECT_EQ(pSystem->GetSystemName(), szName);
  EXPECT_EQ(pSystem->GetConnectPipeStyle(), s.nConnectStyle);
  CString szBranch;
  EXPECT_EQ(pSystem->GetModuleBranchModel(szBranch), static_cast<int>(s.modules.size()));
  EXPECT_EQ(szBranch, CString(s.szBranchModel));
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), static_cast<int>(s.nodes.size()));
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    SCOPED_TRACE(testing::Message() << "node " << i);
    const auto& n = s.nodes[static_cast<size_t>(i)];
    CEquipmentMap* p = pSystem->GetEquipmentMap(i);
    EXPECT_EQ(p->m_nStyle, n.nType);
    EXPECT_EQ(p->GetUnitSystem(), pSystem);
    EXPECT_DOUBLE_EQ(p->pipe.m_dbLength, n.dbLength);
    // Sizes: the diameter sign in front; three-pipe systems exchange the gas sizes.
    const CString szGas = CString(n.szGas).IsEmpty() ? kD : CString(n.szGas);
    const CString szLiquid = CString(n.szLiquid).IsEmpty() ? kD : CString(n.szLiquid);
    const CString szGas1 = CString(n.szGas1).IsEmpty() ? kD : CString(n.szGas1);
    EXPECT_EQ(p->pipe.m_szLiquitPipe, szLiquid);
    if (s.nConnectStyle == 1) {
      EXPECT_EQ(p->pipe.m_szGasPipe, szGas1);
      EXPECT_EQ(p->pipe.m_szGasPipe1, szGas);
    } else {
      EXPECT_EQ(p->pipe.m_szGasPipe, szGas);
      EXPECT_EQ(p->pipe.m_szGasPipe1, CString());
    }
    EXPECT_EQ(p->m_strLabelDN.Find(L"@"), -1);
    EXPECT_EQ(p->m_strLabelDN.Find(kD), -1);
    if (!CString(n.szGas).IsEmpty()) {
      EXPECT_GE(p->m_strLabelDN.Find(L"%%C"), 0) << CStringA(p->m_strLabelDN).GetString();
    }
    // Links and parents.
    if (n.nHolder >= 0) {
      EXPECT_EQ(SlotNode(pSystem->GetEquipmentMap(n.nHolder), n.nSlot), p);
    }
    const int nParent = ExpectedParent(s, i);
    EXPECT_EQ(p->m_pParent, nParent >= 0 ? pSystem->GetEquipmentMap(nParent) : nullptr);
    switch (n.nType) {
      case fixture::kOutdoor:
        EXPECT_EQ(static_cast<COutUnitMap*>(p)->m_pOutUnit, &pSystem->m_OutUnit);
        break;
      case fixture::kIndoor: {
        auto* pIn = dynamic_cast<CInUnitMap*>(p);
        ASSERT_NE(pIn, nullptr);
        EXPECT_EQ(pIn->m_szModel, CString(n.szModel));
        EXPECT_EQ(pIn->m_szNo, CString(n.szName));
        EXPECT_FALSE(pIn->RoomName.IsEmpty());
        EXPECT_EQ(pIn->m_nControlZoneNo, n.nZone);
        EXPECT_EQ(pIn->m_szControlModel, CString(n.szControlModel));
        const std::pair<const HArrayController*, const std::vector<fixture::Controller>*> lists[] = {
            {&pIn->m_ArrayGroupController, &n.group}, {&pIn->m_ArrayStandardController, &n.standard}};
        for (const auto& [pList, pTable] : lists) {
          ASSERT_EQ(pList->GetSize(), static_cast<INT_PTR>(pTable->size()));
          for (size_t k = 0; k < pTable->size(); ++k) {
            const HController& c = pList->GetAt(static_cast<INT_PTR>(k));
            EXPECT_EQ(c.m_szModel, CString((*pTable)[k].szModel));
            EXPECT_EQ(c.m_nNum, (*pTable)[k].nNum);
            EXPECT_EQ(c.m_nType, (*pTable)[k].nType);
            EXPECT_EQ(c.m_bCheck, (*pTable)[k].bCheck);
          }
        }
        break;
      }
      case fixture::kJoint:
        EXPECT_EQ(dynamic_cast<CMP2Map&>(*p).m_szModel, CString(n.szModel));
        break;
      case fixture::kDistributor:
        EXPECT_EQ(dynamic_cast<CMP4Map&>(*p).m_szModel, CString(n.szModel));
        EXPECT_EQ(dynamic_cast<CMP4Map&>(*p).m_nCount, n.nCount);
        break;
      case fixture::kModeBox:
        EXPECT_EQ(dynamic_cast<CMSMap&>(*p).m_szModel, CString(n.szModel));
        EXPECT_EQ(dynamic_cast<CMSMap&>(*p).m_nCount, n.nCount);
        break;
      case fixture::kKit: {
        auto& kit = dynamic_cast<CAHUBoxMap&>(*p);
        EXPECT_EQ(kit.m_szModel, CString(n.szModel));
        EXPECT_EQ(kit.m_bConnectNextAHUMapIsAssist, n.nAssist);
        EXPECT_EQ(kit.m_pNext, pSystem->GetEquipmentMap(n.nNext));
        break;
      }
      case fixture::kAhu: {
        auto& ahu = dynamic_cast<CAHUMap&>(*p);
        EXPECT_EQ(ahu.m_szAhuName, CString(n.szName));
        EXPECT_EQ(ahu.m_szModel, CString(n.szModel));
        for (size_t k = 0; k < 3; ++k)
          EXPECT_EQ(ahu.m_pLast[k], k < n.last.size() ? pSystem->GetEquipmentMap(n.last[k]) : nullptr);
        break;
      }
      case fixture::kAhuJoint: {
        auto& joint = dynamic_cast<CAHUMP2Map&>(*p);
        EXPECT_EQ(joint.m_pLastLeft, pSystem->GetEquipmentMap(n.last.at(0)));
        EXPECT_EQ(joint.m_pLastRight, pSystem->GetEquipmentMap(n.last.at(1)));
        break;
      }
      default:
        break;
    }
  }
  // Outlets the table leaves free keep an empty outlet of their own node.
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* p = pSystem->GetEquipmentMap(i);
    for (int k = 0; k < p->GetOutletSlotCount(); ++k) {
      CEquipmentMap* pOutlet = *p->GetOutletSlot(k);
      ASSERT_NE(pOutlet, nullptr);
      if (pOutlet->m_nStyle == -1) {
        EXPECT_EQ(pOutlet->m_pParent, p);
      }
    }
  }
}

class FixtureRoundTrip : public testsupport::ModalTest, public testing::WithParamInterface<size_t> {};

TEST_P(FixtureRoundTrip, ReadsBackAsTheTableSays) {
  const fixture::Project& table = fixture::Projects()[GetParam()];
  CString szRenamed;
  for (size_t i = 0; i < table.systems.size(); ++i) {
    const CString szName = OpenedName(table, i);
    if (szName == CString(table.systems[i].szName)) continue;
    if (!szRenamed.IsEmpty()) szRenamed += L", ";
    szRenamed += szName;
  }
  port::CScriptedResponder script;
  if (!szRenamed.IsEmpty()) script.OnMessageBox(IDOK);
  auto* pProject = new CProject;
  ASSERT_TRUE(pProject->OpenProjectData(FixturePath(table.szFile)));
  if (!szRenamed.IsEmpty()) {
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText,
              L"Systems named as an earlier system of the file are listed and drawn as: " + szRenamed + L".");
  }
  EXPECT_EQ(g_pProject, pProject);
  EXPECT_EQ(pProject->m_szProjectName, CString(table.szName));
  EXPECT_EQ(pProject->m_nUnit_Length, table.nUnitLength);
  // Keys the design library never writes: texts empty, numbers as they were.
  for (const CString* p : {&pProject->m_szNation, &pProject->m_szLocation, &pProject->m_szSummeryDry,
                           &pProject->m_szSummeryWet, &pProject->m_szWinterDry, &pProject->m_szWinterWet})
    EXPECT_EQ(*p, CString());
  EXPECT_EQ(pProject->m_Data.GetStatus(), COleDateTime().GetStatus());
  EXPECT_EQ(pProject->m_nTempDegree, 0);
  EXPECT_EQ(pProject->m_nUnitIndex, 0);

  ASSERT_EQ(pProject->m_ArrayFloor.GetSize(), static_cast<INT_PTR>(table.floors.size()));
  for (size_t f = 0; f < table.floors.size(); ++f) {
    const CFloor* pFloor = pProject->m_ArrayFloor[static_cast<INT_PTR>(f)];
    EXPECT_EQ(pFloor->m_nFloorNo, table.floors[f].nNo);
    EXPECT_EQ(pFloor->m_szName, CString(table.floors[f].szName));
    ASSERT_EQ(pFloor->m_ArrayRoom.GetSize(), static_cast<INT_PTR>(table.floors[f].rooms.size()));
    for (size_t r = 0; r < table.floors[f].rooms.size(); ++r) {
      const CRoom* pRoom = pFloor->m_ArrayRoom[static_cast<INT_PTR>(r)];
      CString szNo;
      szNo.Format(L"%d", table.floors[f].nNo * 1000 + 1 + static_cast<int>(r));
      EXPECT_EQ(pRoom->m_szRoomNo, szNo);
      EXPECT_EQ(pRoom->m_szRoomName, CString(table.floors[f].rooms[r].szName));
      EXPECT_EQ(pRoom->m_szArea, CString(table.floors[f].rooms[r].szArea));
      EXPECT_EQ(pRoom->m_szLoad, CString(table.floors[f].rooms[r].szLoad));
      EXPECT_EQ(pRoom->m_szHeatLoad, CString(table.floors[f].rooms[r].szHeatLoad));
      EXPECT_EQ(pRoom->m_pFloor, pFloor);
    }
  }
  ASSERT_EQ(pProject->GetUnitSystemCount(), static_cast<int>(table.systems.size()));
  for (size_t i = 0; i < table.systems.size(); ++i) {
    CString szLabel;
    szLabel.Format(L"System%d", static_cast<int>(i));
    EXPECT_EQ(pProject->GetUnitSystemAt(static_cast<int>(i))->GetSystemLabel(), szLabel);
    ExpectSystem(table.systems[i], pProject->GetUnitSystemAt(static_cast<int>(i)), OpenedName(table, i));
  }
  delete pProject;
  EXPECT_EQ(g_pProject, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRoundTrip, testing::Range<size_t>(0, fixture::Projects().size()),
                         [](const auto& info) {
                           std::string name = fixture::Projects()[info.param].szFile;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// ---------------------------------------------------------------------------
// Trees built in the test

// A project tree with one system; entries are added with their keys.
class TreeTest : public testsupport::ModalTest {
 protected:
  void SetUp() override { m_pProject = new CProject; }
  void TearDown() override {
    delete g_pProject;
    testsupport::ModalTest::TearDown();
  }

  CString Entry(int i) const {
    CString sz;
    sz.Format(L"UnitSystem\\System0\\EquipmentAr\\Equipment%d", i);
    return sz;
  }
  // Adds entry i of the given type; the node count follows the largest entry.
  CString Add(int i, int nStyle) {
    T().SetSubValue(Entry(i) + L"\\m_nStyle", nStyle);
    if (nStyle == 1) T().SetSubValue(Entry(i) + L"\\InUnitIndex", i);
    m_nEntries = std::max(m_nEntries, i + 1);
    return Entry(i);
  }
  void Link(int i, const wchar_t* szKey, int nTarget) { T().SetSubValue(Entry(i) + L"\\" + szKey, nTarget); }
  void Style(int nStyle) { T().SetSubValue(L"UnitSystem\\System0\\m_nThreeStyle", nStyle); }
  CUnitSystem* Read() {
    T().SetSubValue(L"UnitSystem", 1);
    T().SetSubValue(L"UnitSystem\\System0\\m_szSystemName", L"S");
    T().SetSubValue(L"UnitSystem\\System0\\EquipmentAr", m_nEntries);
    m_pProject->OpenProjectData(T());
    return m_pProject->GetUnitSystemAt(0);
  }

  void Reset() {
    m_pTree = std::make_unique<CIDPEx>();
    m_nEntries = 0;
  }
  CIDPEx& T() { return *m_pTree; }

  std::unique_ptr<CIDPEx> m_pTree = std::make_unique<CIDPEx>();
  CProject* m_pProject = nullptr;
  int m_nEntries = 0;
};

TEST_F(TreeTest, PipeSizesFollowTheSystemStyle) {
  const struct Case {
    const char* szName;
    bool bStyleKey;
    int nStyle;
    const wchar_t* szStored[3];  // liquid, gas, second gas; nullptr: key missing
    CString szExpected[3];
  } cases[] = {
      {"two_pipe", true, -1, {L"@12.7", L"@19.05", L"@15.88"}, {kD + L"12.7", kD + L"19.05", L""}},
      {"three_pipe", true, 1, {L"@12.7", L"@19.05", L"@15.88"}, {kD + L"12.7", kD + L"15.88", kD + L"19.05"}},
      {"mini", true, 2, {L"@12.7", L"@19.05", L"@15.88"}, {kD + L"12.7", kD + L"19.05", L""}},
      {"no_style_keys", false, 0, {L"@12.7", L"@19.05", L"@15.88"}, {kD + L"12.7", kD + L"15.88", kD + L"19.05"}},
      {"only_the_first_mark", true, -1, {L"@1?2", L"?9.52", L"\u04246.35"}, {kD + L"1?2", kD + L"9.52", L""}},
      {"cyrillic_ef_and_no_mark", true, -1, {L"\u04246.35", L"9.52", nullptr}, {kD + L"6.35", kD + L"9.52", L""}},
      {"sizes_missing", true, -1, {nullptr, nullptr, nullptr}, {kD, kD, L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    Reset();
    if (c.bStyleKey) Style(c.nStyle);
    Add(0, 0);
    const CString szEntry = Add(1, 2);
    const wchar_t* keys[] = {L"m_szLiquitPipe", L"m_szGasPipe", L"m_szGasPipe1"};
    T().SetSubValue(szEntry + L"\\PIPE\\m_dbLength", 7.5);
    for (int k = 0; k < 3; ++k)
      if (c.szStored[k] != nullptr) T().SetSubValue(szEntry + L"\\PIPE\\" + keys[k], c.szStored[k]);
    CUnitSystem* pSystem = Read();
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(pSystem->GetConnectPipeStyle(), c.bStyleKey ? c.nStyle : -1000);
    const PIPE& pipe = pSystem->GetEquipmentMap(1)->pipe;
    EXPECT_EQ(pipe.m_szLiquitPipe, c.szExpected[0]);
    EXPECT_EQ(pipe.m_szGasPipe, c.szExpected[1]);
    EXPECT_EQ(pipe.m_szGasPipe1, c.szExpected[2]);
    EXPECT_DOUBLE_EQ(pipe.m_dbLength, 7.5);
  }
}

TEST_F(TreeTest, LabelsDrawingNamesAndTheKitsOutgoingPipe) {
  Add(0, 0);
  T().SetSubValue(Entry(0) + L"\\m_szDWGFile", L"ODU-Unit A.DWG");
  const CString szIndoor = Add(1, 1);
  T().SetSubValue(szIndoor + L"\\m_szDWGFile", L"Wall Unit-28.dwg");
  T().SetSubValue(szIndoor + L"\\m_strLabelDN", L"@9.52,@15.88");
  T().SetSubValue(szIndoor + L"\\m_dbATH", 2.456);
  T().SetSubValue(szIndoor + L"\\m_dbASH", -0.004);  // rounds to a negative zero, as printf writes it
  const CString szKit = Add(2, 5);
  T().SetSubValue(szKit + L"\\m_strLabelDN", kD + L"9.52," + kD + L"15.88");
  T().SetSubValue(szKit + L"\\OutPipe\\m_szLiquitPipe", L"@9.52");
  T().SetSubValue(szKit + L"\\OutPipe\\m_szGasPipe", L"12.7");
  T().SetSubValue(szKit + L"\\OutPipe\\m_szGasPipe1", L"@15.88");
  T().SetSubValue(szKit + L"\\OutPipe\\m_strLabelDN", kD + L"9.52,@12.7");
  T().SetSubValue(szKit + L"\\OutPipe\\m_strLabelLength", L"(4)3m,0");
  CUnitSystem* pSystem = Read();  // no style keys: the out-pipe drops its second gas size
  ASSERT_NE(pSystem, nullptr);
  EXPECT_EQ(static_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0))->m_szDWGFile, CString(L"odu_unit_a.dwg"));
  auto* pIn = static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(1));
  EXPECT_EQ(pIn->m_szDWGFile, CString(L"wall_unit_28.dwg"));
  EXPECT_EQ(pIn->m_strLabelDN, CString(L"%%C9.52,%%C15.88"));
  EXPECT_EQ(pIn->m_szATH, CString(L"2.46"));
  EXPECT_EQ(pIn->m_szAHC, CString(L"0.00"));
  EXPECT_EQ(pIn->m_szASH, CString(L"-0.00"));
  auto* pKit = static_cast<CAHUBoxMap*>(pSystem->GetEquipmentMap(2));
  EXPECT_EQ(pKit->m_strLabelDN, CString(L"%%C9.52,%%C15.88"));
  EXPECT_EQ(pKit->m_OutPipe.m_szLiquitPipe, kD + L"9.52");
  EXPECT_EQ(pKit->m_OutPipe.m_szGasPipe, CString(L"12.7"));  // no sign put in front
  EXPECT_EQ(pKit->m_OutPipe.m_szGasPipe1, CString());
  EXPECT_EQ(pKit->m_OutPipe.m_strLabelDN, CString(L"%%C9.52,@12.7"));
  EXPECT_EQ(pKit->m_OutPipe.m_strLabelLength, CString(L"(4)3m,0"));
  EXPECT_EQ(pSystem->GetAhuType(), 1);  // "AhuType" missing: 1
}

TEST_F(TreeTest, LinksAndParentsByKind) {
  Add(0, 0);  // no "NEXTEQUIPMENT": node 1 becomes its next node
  Add(1, 3);  // distributor box: outlet 1 a joint, outlet 2 an indoor unit; no "Count"
  Link(1, L"NEXTEQUIPMENT1", 2);
  Link(1, L"NEXTEQUIPMENT2", 3);
  Add(2, 2);  // joint: right a mode-selection box, left a kit
  Link(2, L"RIGHT_EQUIPMENT", 4);
  Link(2, L"LEFT_EQUIPMENT", 6);
  Add(3, 1);
  Add(4, 4);  // mode-selection box without "Count": outlet 3 a joint
  Link(4, L"NEXTEQUIPMENT3", 5);
  Add(5, 2);
  Add(6, 5);  // kit, assist link to the AHU
  T().SetSubValue(Entry(6) + L"\\m_bConnectNextAHUMapIsAssist", 1);
  Link(6, L"NEXTEQUIPMENT", 7);
  Add(7, 6);
  Link(7, L"LAST_EQUIPMENT1", 6);
  CUnitSystem* pSystem = Read();
  ASSERT_NE(pSystem, nullptr);
  auto node = [&](int i) { return pSystem->GetEquipmentMap(i); };
  EXPECT_EQ(static_cast<COutUnitMap*>(node(0))->m_pNext, node(1));
  EXPECT_EQ(node(1)->m_pParent, node(0));
  auto* pBox = static_cast<CMP4Map*>(node(1));
  EXPECT_EQ(pBox->m_nCount, 4);
  EXPECT_EQ(pBox->m_pOutlet[0], node(2));
  EXPECT_EQ(node(2)->m_pParent, nullptr);  // a distributor box is parent of indoor units only
  EXPECT_EQ(node(3)->m_pParent, node(1));
  EXPECT_EQ(pBox->m_pOutlet[2]->m_nStyle, -1);
  EXPECT_EQ(pBox->m_pOutlet[2]->m_pParent, pBox);
  auto* pMs = static_cast<CMSMap*>(node(4));
  EXPECT_EQ(pMs->m_nCount, 6);
  EXPECT_EQ(pMs->m_pOutlet[2], node(5));
  EXPECT_EQ(node(5)->m_pParent, node(4));  // a mode-selection box is
  EXPECT_EQ(node(6)->m_pParent, nullptr);  // a kit is parent of no joint's outlet
  EXPECT_EQ(static_cast<CAHUBoxMap*>(node(6))->m_pNext, node(7));
  EXPECT_EQ(node(7)->m_pParent, nullptr);  // assist link
  EXPECT_EQ(static_cast<CAHUMap*>(node(7))->m_pLast[0], node(6));
  // Outdoor unit, 2 joints, kit, AHU, indoor unit, 2 boxes.
  EXPECT_EQ(pSystem->GetPipeCount(), 1 + 1 + 1 + 2 + 1 + 1);
}

// What the reader makes of a system, node by node: kinds, links by list
// place (an empty outlet by its parent's), pipes, labels and each kind's texts.
std::string Describe(CUnitSystem* pSystem) {
  std::ostringstream out;
  auto place = [pSystem](CEquipmentMap* p) -> std::string {
    if (p == nullptr) return "-";
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i)
      if (pSystem->GetEquipmentMap(i) == p) return std::to_string(i);
    return p->m_nStyle == -1 ? "nil<" + (p->m_pParent ? std::to_string(p->m_pParent->m_nStyle) : std::string("?")) + ">"
                             : "?";
  };
  auto text = [&out](const char* szName, const CString& sz) { out << ' ' << szName << '=' << CStringA(sz).GetString(); };
  auto pipe = [&](const PIPE& p) {
    text("liquid", p.m_szLiquitPipe);
    text("gas", p.m_szGasPipe);
    text("gas1", p.m_szGasPipe1);
    text("dn", p.m_strLabelDN);
    text("length", p.m_strLabelLength);
    out << ' ' << p.m_dbLength << '/' << p.m_nBowCount << '/' << p.m_nValveCount << '/' << p.m_nOilElbowCount;
  };
  text("name", pSystem->m_szSystemName);
  text("eer", pSystem->m_szEER);
  text("out", pSystem->m_OutUnit.m_szModel + L"|" + pSystem->m_OutUnit.m_szCommbinLinkModel + L"|" +
                  pSystem->m_OutUnit.m_szCoolRH);
  out << " style=" << pSystem->GetConnectPipeStyle() << " ahu=" << pSystem->GetAhuType() << '\n';
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* p = pSystem->GetEquipmentMap(i);
    out << i << ": " << p->m_nStyle << " parent=" << place(p->m_pParent) << " outlets=";
    for (int k = 0; k < p->GetOutletSlotCount(); ++k) out << place(*p->GetOutletSlot(k)) << ',';
    out << " at=" << p->m_ptPosition.x << ',' << p->m_ptPosition.y << " coordinate=" << p->m_Coordinate.x << ','
        << p->m_Coordinate.y << ',' << p->m_Coordinate.z
        << " selected=" << p->m_bSelected << p->m_bSelected2;
    pipe(p->pipe);
    text("dn", p->m_strLabelDN);
    text("length", p->m_strLabelLength);
    if (auto* pOut = dynamic_cast<COutUnitMap*>(p)) {
      text("dwg", pOut->m_szDWGFile);
      text("control", pOut->m_szControlDwg);
      text("model", pOut->m_szModel);
    } else if (auto* pIn = dynamic_cast<CInUnitMap*>(p)) {
      text("dwg", pIn->m_szDWGFile);
      text("no", pIn->m_szNo);
      text("model", pIn->m_szModel);
      text("capacities", pIn->m_szATH + L"/" + pIn->m_szAHC + L"/" + pIn->m_szASH);
      for (const HArrayController* pList : {&pIn->m_ArrayGroupController, &pIn->m_ArrayStandardController}) {
        out << " [";
        for (INT_PTR k = 0; k < pList->GetSize(); ++k)
          out << CStringA(pList->GetAt(k).m_szModel).GetString() << '*' << pList->GetAt(k).m_nNum << ' ';
        out << ']';
      }
    } else if (auto* pKit = dynamic_cast<CAHUBoxMap*>(p)) {
      text("model", pKit->m_szModel);
      pipe(pKit->m_OutPipe);
    } else if (auto* pAhu = dynamic_cast<CAHUMap*>(p)) {
      out << " last=" << place(pAhu->m_pLast[0]) << place(pAhu->m_pLast[1]) << place(pAhu->m_pLast[2]);
    } else if (auto* pJoint = dynamic_cast<CAHUMP2Map*>(p)) {
      out << " last=" << place(pJoint->m_pLastLeft) << place(pJoint->m_pLastRight);
    }
    out << '\n';
  }
  return out.str();
}

// A tree saved and read back from the file's bytes gives the reader what the
// tree itself gives: odd links, marks, labels, lists and missing keys alike.
TEST_F(TreeTest, TheSavedFileReadsAsTheTree) {
  Style(1);
  Add(0, 0);
  T().SetSubValue(Entry(0) + L"\\m_szDWGFile", L"ODU-Unit A.DWG");
  T().SetSubValue(Entry(0) + L"\\m_szControlDwg", L"ctl");
  T().SetSubValue(L"UnitSystem\\System0\\Unit\\GetCommbinLinkModelAr", L"HPX-140+HPX-224");
  T().SetSubValue(L"UnitSystem\\System0\\Unit\\m_szModel", L"HPX-364");
  T().SetSubValue(L"UnitSystem\\System0\\m_szEER", L"4.1");
  Add(1, 2);
  Link(1, L"RIGHT_EQUIPMENT", 2);
  Link(1, L"LEFT_EQUIPMENT", 1);  // itself
  Add(2, 2);
  Link(2, L"RIGHT_EQUIPMENT", 1);  // a cycle
  Link(2, L"LEFT_EQUIPMENT", 3);
  Add(3, 4);
  Link(3, L"NEXTEQUIPMENT2", 4);
  Link(3, L"NEXTEQUIPMENT3", 4);
  Link(3, L"NEXTEQUIPMENT4", 99);
  Link(3, L"NEXTEQUIPMENT5", 10);
  const CString szIndoor = Add(4, 1);
  T().SetSubValue(szIndoor + L"\\m_szDWGFile", L"Wall Unit-28.dwg");
  T().SetSubValue(szIndoor + L"\\m_strLabelDN", L"@9.52,\u00D815.88 plain");
  T().SetSubValue(szIndoor + L"\\m_strLabelLength", L"(3)4.5m,0");
  T().SetSubValue(szIndoor + L"\\m_dbATH", 2.675);
  T().SetSubValue(szIndoor + L"\\m_szNo", L"IDU1");
  T().SetSubValue(szIndoor + L"\\m_bSelected", 1);
  T().SetSubValue(szIndoor + L"\\m_LeftPt", CPoint(120, -40));
  T().SetSubValue(szIndoor + L"\\m_Coordinate", COORDINATE{1.0, 2.0, 3.5});
  T().SetSubValue(szIndoor + L"\\PIPE\\m_szLiquitPipe", L"?6.35");
  T().SetSubValue(szIndoor + L"\\PIPE\\m_szGasPipe", L"?12.7@");
  T().SetSubValue(szIndoor + L"\\PIPE\\m_szGasPipe1", L"15.88");
  T().SetSubValue(szIndoor + L"\\PIPE\\m_dbLength", 4.5);
  T().SetSubValue(szIndoor + L"\\PIPE\\m_nBowCount", 3);
  T().SetSubValue(szIndoor + L"\\m_ArrayGroupController\\m_ArrayController", 3);
  T().SetSubValue(szIndoor + L"\\m_ArrayGroupController\\m_ArrayController\\controller2\\m_szModel", L"GRC-1");
  T().SetSubValue(szIndoor + L"\\m_ArrayGroupController\\m_ArrayController\\controller0\\m_szModel", L"WRC-1");
  T().SetSubValue(szIndoor + L"\\m_ArrayGroupController\\m_ArrayController\\controller0\\m_nNum", 2);
  T().SetSubValue(szIndoor + L"\\m_ArrayStandardController\\m_ArrayController\\controller0\\m_szModel", L"uncounted");
  const CString szUnindexed = Add(5, 1);
  T().SetSubValue(szUnindexed + L"\\InUnitIndex", -1);
  Add(6, 5);
  Add(7, 5);
  T().SetSubValue(Entry(7) + L"\\m_bConnectNextAHUMapIsAssist", 1);
  T().SetSubValue(Entry(7) + L"\\OutPipe\\m_szLiquitPipe", L"@9.52");
  T().SetSubValue(Entry(7) + L"\\OutPipe\\m_strLabelDN", L"\u00D89.52");
  T().SetSubValue(Entry(7) + L"\\AhuType", 3);
  Link(6, L"NEXTEQUIPMENT", 9);
  Link(7, L"NEXTEQUIPMENT", 9);
  Add(8, 7);
  Link(8, L"LAST_LEFT_EQUIPMENT", 6);
  Link(8, L"LAST_RIGHT_EQUIPMENT", 7);
  Link(8, L"NEXTEQUIPMENT", 9);
  Add(9, 6);
  Link(9, L"LAST_EQUIPMENT2", 8);
  T().SetSubValue(Entry(10) + L"\\m_szModel", L"no type");
  T().SetSubValue(Entry(12) + L"\\m_nStyle", 3);  // beyond the count
  m_nEntries = 12;
  // Each of the three reads names the unit without a model.
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK).OnMessageBox(IDOK).OnMessageBox(IDOK);
  CUnitSystem* pSystem = Read();
  // Entry 5 a unit without a model, entry 10 an empty outlet.
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), 11);
  EXPECT_EQ(pSystem->m_nUnitsWithoutModel, 1);
  auto* pIn = static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(4));
  EXPECT_EQ(pIn->m_strLabelDN, CString(L"%%C9.52,%%C15.88 plain"));
  EXPECT_EQ(pIn->pipe.m_szGasPipe, kD + L"15.88");  // three pipes: the gas sizes exchanged
  EXPECT_EQ(pIn->pipe.m_szGasPipe1, L"?12.7" + kD);  // "@" is the mark: the "?" stays
  EXPECT_EQ(pIn->m_ArrayGroupController.GetSize(), 2);
  EXPECT_EQ(pIn->m_ArrayStandardController.GetSize(), 0);
  const std::string fromTree = Describe(pSystem);

  testsupport::TempFolder folder;
  ASSERT_TRUE(T().Save(folder.Win("saved.vrf")));
  ASSERT_TRUE(m_pProject->OpenProjectData(folder.Win("saved.vrf")));
  ASSERT_EQ(m_pProject->GetUnitSystemCount(), 1);
  EXPECT_EQ(Describe(m_pProject->GetUnitSystemAt(0)), fromTree);

  // A key that is not plain ASCII, in a record read after others: the file
  // is read again through the tree, from a project emptied first.
  T().SetSubValue(Entry(9) + L"\\m_szNot\u00E9", L"x");
  ASSERT_TRUE(T().Save(folder.Win("accented.vrf")));
  ASSERT_TRUE(m_pProject->OpenProjectData(folder.Win("accented.vrf")));
  ASSERT_EQ(m_pProject->GetUnitSystemCount(), 1);
  EXPECT_EQ(Describe(m_pProject->GetUnitSystemAt(0)), fromTree);
}

// A controller list whose one key is nearly the list's key (another first,
// middle or last character, one shorter) holds no controllers, read from the
// file's bytes as from the tree.
TEST_F(TreeTest, AListUnderANearlyRightKeyHoldsNoControllers) {
  Add(0, 0);
  const wchar_t* keys[] = {L"m_ArrayControllez", L"m_ArrayCXntroller", L"M_ArrayController", L"m_ArrayControlle"};
  for (int i = 0; i < 4; ++i) {
    const CString szList = Add(i + 1, 1) + L"\\m_ArrayGroupController\\" + keys[i];
    T().SetSubValue(szList, 1);
    T().SetSubValue(szList + L"\\controller0\\m_szModel", L"WRC-1");
  }
  CUnitSystem* pSystem = Read();
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), 5);
  const std::string fromTree = Describe(pSystem);
  testsupport::TempFolder folder;
  ASSERT_TRUE(T().Save(folder.Win("near.vrf")));
  ASSERT_TRUE(m_pProject->OpenProjectData(folder.Win("near.vrf")));
  ASSERT_EQ(m_pProject->GetUnitSystemCount(), 1);
  CUnitSystem* pRead = m_pProject->GetUnitSystemAt(0);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(static_cast<CInUnitMap*>(pRead->GetEquipmentMap(i))->m_ArrayGroupController.GetSize(), 0) << i;
  EXPECT_EQ(Describe(pRead), fromTree);
}


// Texts read from the file's bytes are the tree's texts, as they are and as
// the reader marks them (number, drawing name, size label, pipe size): every
// length across the words they are read in, a NUL inside a value, a value
// filled to its end without one, and bytes above ASCII before and after the
// first NUL (0x80 is not the character of the same number in the code page).
TEST_F(TreeTest, TextsReadAsTheTreeReadsThem) {
  Add(0, 0);
  const std::string szLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-@? ?@0123456789";
  std::vector<std::string> values;
  for (size_t n = 0; n <= 26; ++n) values.push_back(szLetters.substr(szLetters.size() - n));
  values.push_back(szLetters);
  values.push_back("Zone \xE9t\xE9@");
  // Values written as their bytes, without a NUL of their own.
  const std::string raw[] = {
      std::string("NoTerminator", 12),       std::string("AB\0CD", 5),       std::string("AB\0\x80\x80", 5),
      std::string("Eight\x80!!\0", 9),       std::string("ABCDEFGH\0IJ", 11), std::string("A\x80", 2),
      std::string("ABCDEFGHIJ\x80\0", 12), std::string("AB\x80\0\0\0\0\0\0\0", 10), std::string("\0\0\0\0", 4)};
  values.insert(values.end(), std::begin(raw), std::end(raw));
  const wchar_t* keys[] = {L"\\m_szNo", L"\\m_szDWGFile", L"\\m_strLabelDN", L"\\PIPE\\m_szGasPipe"};
  int nEntry = 1;
  for (size_t v = 0; v < values.size(); ++v) {
    const CString szEntry = Add(nEntry++, 1);
    for (const wchar_t* pKey : keys) {
      std::vector<char> bytes(values[v].begin(), values[v].end());
      if (v < 29)
        T().SetSubValue(szEntry + pKey, CString(values[v].c_str()));  // from the code page, as a text
      else
        T().SetSubValue(szEntry + pKey, static_cast<short>(bytes.size()), bytes.data());
    }
  }
  auto texts = [](CUnitSystem* pSystem, int i) {
    auto* pIn = static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(i));
    return std::vector<CString>{pIn->m_szNo, pIn->m_szDWGFile, pIn->m_strLabelDN, pIn->pipe.m_szGasPipe};
  };
  CUnitSystem* pSystem = Read();
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), nEntry);
  std::vector<std::vector<CString>> fromTree;
  for (int i = 1; i < nEntry; ++i) fromTree.push_back(texts(pSystem, i));
  EXPECT_EQ(fromTree[0][0], CString());
  EXPECT_EQ(fromTree[27][1], CString(L"abcdefghijklmnopqrstuvwxyz_@?_?@0123456789"));
  EXPECT_EQ(fromTree[27][2], CString(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ-%%C? ?%%C0123456789"));
  EXPECT_EQ(fromTree[28][0], CString(L"Zone \u00E9t\u00E9@"));
  EXPECT_EQ(fromTree[29][0], CString(L"NoTerminator"));
  EXPECT_EQ(fromTree[30][0], CString(L"AB"));
  EXPECT_EQ(fromTree[31][0], CString(L"AB"));
  EXPECT_NE(fromTree[32][0], CString(L"Eight\u0080!!"));
  EXPECT_EQ(fromTree[33][0], CString(L"ABCDEFGH"));

  testsupport::TempFolder folder;
  ASSERT_TRUE(T().Save(folder.Win("texts.vrf")));
  ASSERT_TRUE(m_pProject->OpenProjectData(folder.Win("texts.vrf")));
  ASSERT_EQ(m_pProject->GetUnitSystemCount(), 1);
  CUnitSystem* pRead = m_pProject->GetUnitSystemAt(0);
  ASSERT_EQ(pRead->GetEquipmentMapCount(), nEntry);
  for (int i = 1; i < nEntry; ++i) {
    const std::vector<CString> read = texts(pRead, i);
    for (size_t k = 0; k < read.size(); ++k)
      EXPECT_EQ(read[k], fromTree[static_cast<size_t>(i - 1)][k]) << "entry " << i << " text " << k;
  }
}

TEST_F(TreeTest, AnOutdoorUnitAloneKeepsItsEmptyOutlet) {
  Add(0, 0);
  CUnitSystem* pSystem = Read();
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), 1);
  CEquipmentMap* pNext = static_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0))->m_pNext;
  ASSERT_NE(pNext, nullptr);
  EXPECT_EQ(pNext->m_nStyle, -1);
  EXPECT_EQ(pNext->m_pParent, pSystem->GetEquipmentMap(0));
}

TEST_F(TreeTest, PipeCountOfTheKinds) {
  const int kinds[] = {0, 2, 2, 5, 6, 1, 1, 1};
  for (int i = 0; i < 8; ++i) Add(i, kinds[i]);
  EXPECT_EQ(Read()->GetPipeCount(), 7);
}

// Links that would not form a tree are left unresolved, so every walk from the
// root ends and reaches each node once (AHUs and AHU joints excepted).
TEST_F(TreeTest, LinksThatDoNotFormATreeStayUnresolved) {
  Add(0, 0);
  Link(0, L"NEXTEQUIPMENT", 1);
  Add(1, 2);
  Link(1, L"RIGHT_EQUIPMENT", 2);
  Link(1, L"LEFT_EQUIPMENT", 1);  // itself
  Add(2, 2);
  Link(2, L"RIGHT_EQUIPMENT", 1);  // an ancestor: a cycle
  Link(2, L"LEFT_EQUIPMENT", 3);
  Add(3, 4);
  Link(3, L"NEXTEQUIPMENT1", 0);  // the outdoor unit
  Link(3, L"NEXTEQUIPMENT2", 4);
  Link(3, L"NEXTEQUIPMENT3", 4);  // the same node a second time
  Link(3, L"NEXTEQUIPMENT4", 99);  // beyond the list
  Link(3, L"NEXTEQUIPMENT5", 5);   // an entry that made no node
  Add(4, 1);
  Add(5, 9);  // no such type
  Add(6, 5);
  Add(7, 5);
  Link(6, L"NEXTEQUIPMENT", 8);
  Link(7, L"NEXTEQUIPMENT", 8);  // two kits feed one AHU
  Add(8, 6);
  CUnitSystem* pSystem = Read();
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), 8);  // entry 5 made none
  auto node = [&](int i) { return pSystem->GetEquipmentMap(i); };
  auto* pFirst = static_cast<CMP2Map*>(node(1));
  EXPECT_EQ(pFirst->m_pRight, node(2));
  EXPECT_EQ(pFirst->m_pLeft->m_nStyle, -1);
  auto* pSecond = static_cast<CMP2Map*>(node(2));
  EXPECT_EQ(pSecond->m_pRight->m_nStyle, -1);
  EXPECT_EQ(pSecond->m_pLeft, node(3));
  auto* pMs = static_cast<CMSMap*>(node(3));
  EXPECT_EQ(pMs->m_pOutlet[0]->m_nStyle, -1);
  EXPECT_EQ(pMs->m_pOutlet[1], node(4));
  for (int k : {2, 3, 4}) EXPECT_EQ(pMs->m_pOutlet[k]->m_nStyle, -1) << k;
  // Entry 8's AHU is node 7: both kits name it.
  EXPECT_EQ(static_cast<CAHUBoxMap*>(node(5))->m_pNext, node(7));
  EXPECT_EQ(static_cast<CAHUBoxMap*>(node(6))->m_pNext, node(7));
}

TEST_F(TreeTest, EntriesWithoutANode) {
  Add(0, 0);
  Add(1, 1);
  T().SetSubValue(Entry(1) + L"\\InUnitIndex", -1);  // a unit without a row: a node without a model
  T().SetSubValue(Entry(1) + L"\\m_szModel", L"WAL-22");
  T().SetSubValue(Entry(1) + L"\\m_szDWGFile", L"WAL-22.dwg");
  T().SetSubValue(Entry(2) + L"\\m_nStyle", 1);       // no "InUnitIndex": a node
  T().SetSubValue(Entry(2) + L"\\m_szModel", L"WAL-28");
  Add(3, 8);
  Add(4, -2);
  Add(5, -1);
  T().SetSubValue(Entry(6) + L"\\m_szModel", L"no type");  // no "m_nStyle": an empty outlet
  m_nEntries = 7;
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  CUnitSystem* pSystem = Read();
  ASSERT_EQ(pSystem->GetEquipmentMapCount(), 5);
  auto* pWithout = static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(1));
  EXPECT_EQ(pWithout->m_nStyle, 1);
  EXPECT_EQ(pWithout->m_szModel, CString());
  EXPECT_EQ(pWithout->m_szDWGFile, CString());
  EXPECT_EQ(pSystem->GetEquipmentMap(2)->m_nStyle, 1);
  EXPECT_EQ(static_cast<CInUnitMap*>(pSystem->GetEquipmentMap(2))->m_szModel, CString(L"WAL-28"));
  EXPECT_EQ(pSystem->GetEquipmentMap(3)->m_nStyle, -1);
  EXPECT_EQ(pSystem->GetEquipmentMap(4)->m_nStyle, -1);
  // One message names the system and the count.
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText,
            CString(L"Indoor units whose unit data the file lacks are drawn without a model: S (1)."));
}

// Units whose "InUnitIndex" names no row of their system's row list open
// without a model, as the design program opens them: an index past the list,
// an entry naming a row the project lacks, and an entry naming a row that an
// earlier system's list took already. A unit whose entry holds a row keeps
// its model.
TEST_F(TreeTest, UnitsNamingNoRowOfTheirSystemAreDrawnWithoutAModel) {
  T().SetSubValue(L"RowListContent", 3);
  for (int r = 0; r < 3; ++r) {
    CString szRow;
    szRow.Format(L"RowListContent\\Row%d\\m_szRoomName", r);
    T().SetSubValue(szRow, L"R");
  }
  // System0 lists rows 0 and 2, System1 rows 2 (System0's already) and 7 (none).
  const struct {
    const wchar_t* szSystem;
    std::vector<int> rows;
    std::vector<int> units;  // the "InUnitIndex" of each unit
  } systems[] = {{L"UnitSystem\\System0", {0, 2}, {0, 1, 2}}, {L"UnitSystem\\System1", {2, 7}, {0, 1}}};
  for (const auto& sys : systems) {
    const CString szSystem(sys.szSystem);
    T().SetSubValue(szSystem + L"\\m_szSystemName", szSystem.Right(7));
    T().SetSubValue(szSystem + L"\\RowList", static_cast<int>(sys.rows.size()));
    for (size_t i = 0; i < sys.rows.size(); ++i) {
      CString szKey;
      szKey.Format(L"\\RowList\\RowIndex%d", static_cast<int>(i));
      T().SetSubValue(szSystem + szKey, sys.rows[i]);
    }
    T().SetSubValue(szSystem + L"\\EquipmentAr", static_cast<int>(sys.units.size()) + 1);
    T().SetSubValue(szSystem + L"\\EquipmentAr\\Equipment0\\m_nStyle", 0);
    for (size_t i = 0; i < sys.units.size(); ++i) {
      CString szEntry;
      szEntry.Format(L"\\EquipmentAr\\Equipment%d", static_cast<int>(i) + 1);
      T().SetSubValue(szSystem + szEntry + L"\\m_nStyle", 1);
      T().SetSubValue(szSystem + szEntry + L"\\InUnitIndex", sys.units[i]);
      T().SetSubValue(szSystem + szEntry + L"\\m_szModel", L"WAL-45");
    }
  }
  T().SetSubValue(L"UnitSystem", 2);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  m_pProject->OpenProjectData(T());
  ASSERT_EQ(m_pProject->GetUnitSystemCount(), 2);
  auto model = [&](int nSystem, int nNode) {
    return static_cast<CInUnitMap*>(m_pProject->GetUnitSystemAt(nSystem)->GetEquipmentMap(nNode))->m_szModel;
  };
  EXPECT_EQ(model(0, 1), CString(L"WAL-45"));
  EXPECT_EQ(model(0, 2), CString(L"WAL-45"));
  EXPECT_EQ(model(0, 3), CString());  // past the list
  EXPECT_EQ(model(1, 1), CString());  // System0's row
  EXPECT_EQ(model(1, 2), CString());  // no such row
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText,
            CString(L"Indoor units whose unit data the file lacks are drawn without a model: System0 (1), System1 (2)."));
}

TEST_F(TreeTest, CountsAreTakenAsTheyStandWithoutCostingAnything) {
  const struct Case {
    const char* szName;
    int nCount;
    int nExpected;
  } cases[] = {{"minus_one", -1, 0}, {"zero", 0, 0}, {"as_stored", 3, 3}, {"huge", 2147483647, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    Reset();
    for (int i = 0; i < 3; ++i) Add(i, i == 0 ? 0 : 1);
    Read();
    T().SetSubValue(L"UnitSystem\\System0\\EquipmentAr", c.nCount);
    T().SetSubValue(L"Building", c.nCount);
    T().SetSubValue(L"Building\\0\\m_szName", L"F");
    m_pProject->OpenProjectData(T());
    ASSERT_EQ(m_pProject->GetUnitSystemCount(), 1);
    EXPECT_EQ(m_pProject->GetUnitSystemAt(0)->GetEquipmentMapCount(), c.nExpected);
    EXPECT_EQ(m_pProject->m_ArrayFloor.GetSize(), c.nCount > 0 ? 1 : 0);
  }
}

// A list of more entries than one digit holds, read from the file's bytes
// (its keys stand in text order: 0, 1, 10, 11, ..., 2, 20, ...), gives its
// nodes in index order, as many as the count asks for and the list holds.
TEST_F(TreeTest, ListEntriesFromBytesComeInIndexOrder) {
  const struct Case {
    const char* szName;
    int nCount;
    int nExpected;
  } cases[] = {{"as_stored", 23, 23}, {"fewer", 12, 12}, {"more", 40, 23}, {"huge", 2147483647, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    Reset();
    for (int i = 0; i < 23; ++i) T().SetSubValue(Add(i, i == 0 ? 0 : 2) + L"\\m_nNo", 100 + i);
    m_nEntries = c.nCount;
    Read();
    testsupport::TempFolder folder;
    ASSERT_TRUE(T().Save(folder.Win("list.vrf")));
    ASSERT_TRUE(m_pProject->OpenProjectData(folder.Win("list.vrf")));
    ASSERT_EQ(m_pProject->GetUnitSystemCount(), 1);
    CUnitSystem* pSystem = m_pProject->GetUnitSystemAt(0);
    ASSERT_EQ(pSystem->GetEquipmentMapCount(), c.nExpected);
    for (int i = 0; i < c.nExpected; ++i) EXPECT_EQ(pSystem->GetEquipmentMap(i)->m_nNo, 100 + i) << i;
  }
}

TEST_F(TreeTest, SystemsOfTheProject) {
  CIDPEx& t = T();
  t.SetSubValue(L"VER", L"any version at all");
  t.SetSubValue(L"UnitSystem", 0);
  t.SetSubValue(L"UnitSystem\\System0\\m_szSystemName", L"A");
  m_pProject->OpenProjectData(t);
  EXPECT_EQ(m_pProject->GetUnitSystemCount(), 0);  // the count decides

  const wchar_t* names[] = {L"Zeta", L"Beta", L"Beta", L"beta"};
  t.SetSubValue(L"UnitSystem", 5);  // System4 missing: skipped
  for (int i = 0; i < 4; ++i) {
    CString szKey;
    szKey.Format(L"UnitSystem\\System%d\\m_szSystemName", i);
    t.SetSubValue(szKey, names[i]);
    szKey.Format(L"UnitSystem\\System%d\\m_szEER", i);
    t.SetSubValue(szKey, CString(L"4.") + CString(std::to_wstring(i).c_str()));
  }
  // The second "Beta" gets a name of its own, and the open says so: the
  // chooser finds systems by name, and each names its drawing.
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  m_pProject->OpenProjectData(t);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText,
            CString(L"Systems named as an earlier system of the file are listed and drawn as: Beta (2)."));
  const wchar_t* opened[] = {L"Zeta", L"Beta", L"Beta (2)", L"beta"};
  ASSERT_EQ(m_pProject->GetUnitSystemCount(), 4);
  for (int i = 0; i < 4; ++i) {
    CString szLabel;
    szLabel.Format(L"System%d", i);
    EXPECT_EQ(m_pProject->GetUnitSystemAt(i)->GetSystemLabel(), szLabel);
    EXPECT_EQ(m_pProject->GetUnitSystemAt(i)->GetSystemName(), CString(opened[i]));
  }
  EXPECT_EQ(m_pProject->GetUnitSystem(L"Beta"), m_pProject->GetUnitSystemAt(1));
  EXPECT_EQ(m_pProject->GetUnitSystem(L"Beta (2)"), m_pProject->GetUnitSystemAt(2));
  EXPECT_EQ(m_pProject->GetUnitSystem(L"beta"), m_pProject->GetUnitSystemAt(3));
  EXPECT_EQ(m_pProject->GetUnitSystem(L"ZETA"), nullptr);  // case counts
  EXPECT_EQ(m_pProject->GetUnitSystem(L"Gamma"), nullptr);
}

TEST_F(TreeTest, ProjectKeysAndTheirDefaults) {
  CIDPEx& t = T();
  t.SetSubValue(L"ProjectName", L"P");
  t.SetSubValue(L"m_dbCoolInletWaterTempature", 28.5);
  t.SetSubValue(L"m_Data", L"2026-03-04");
  t.SetSubValue(L"UnitSystem", 1);
  t.SetSubValue(L"UnitSystem\\System0\\m_szSystemName", L"S");
  m_pProject->m_nUnit_Length = 0;
  m_pProject->m_bEnd = 1;
  m_pProject->OpenProjectData(t);
  EXPECT_EQ(m_pProject->m_szProjectName, CString(L"P"));
  EXPECT_EQ(m_pProject->m_nUnit_Length, 0);  // a missing number keeps its value
  EXPECT_EQ(m_pProject->m_bEnd, 0);           // the step flags are reset first
  EXPECT_EQ(m_pProject->m_szNation, CString());
  EXPECT_EQ(m_pProject->m_szPress, CString());
  EXPECT_EQ(m_pProject->m_Data.GetYear(), 2026);
  EXPECT_EQ(m_pProject->m_Data.GetMonth(), 3);
  EXPECT_DOUBLE_EQ(m_pProject->GetUnitSystemAt(0)->m_dbCoolInletWaterTempature, 28.5);
  EXPECT_EQ(m_pProject->GetUnitSystemAt(0)->m_szEER, CString());

  CProject fresh;  // the constructor's values; a file without the length unit gives metres
  EXPECT_EQ(fresh.m_szNation, CString(L"China"));
  EXPECT_EQ(fresh.m_szLocation, CString(L"GuangZhou"));
  EXPECT_EQ(fresh.m_szSummeryDry + fresh.m_szSummeryWet + fresh.m_szWinterDry + fresh.m_szWinterWet, CString(L"352476"));
  EXPECT_EQ(fresh.m_nUnit_Length, 1);
  EXPECT_EQ(g_pProject, &fresh);
  g_pProject = m_pProject;
}

// ---------------------------------------------------------------------------
// Floors, rooms, controller lists, unit records

TEST(FloorTest, AddRoomTakesTheNextFreeNumber) {
  CFloor floor;
  floor.m_nFloorNo = 2;
  CRoom* pA = floor.AddRoom();
  CRoom* pB = floor.AddRoom();
  EXPECT_EQ(pA->m_szRoomNo + L" " + pB->m_szRoomNo, CString(L"2001 2002"));
  EXPECT_EQ(floor.AddRoom()->m_szRoomNo, CString(L"2003"));
  CFloor other;
  other.m_nFloorNo = 2;
  other.AddRoom()->m_szRoomNo = L"2002";
  EXPECT_EQ(other.AddRoom()->m_szRoomNo, CString(L"2001"));

  // Assignment: area, load and a copy of every room under this floor's numbers.
  pA->m_szRoomName = L"Office";
  pA->m_szHeight = L"4.5";
  floor.m_szArea = L"90";
  CFloor copy;
  copy.m_nFloorNo = 7;
  copy.m_szName = L"Seventh";
  copy = floor;
  EXPECT_EQ(copy.m_szName, CString(L"Seventh"));
  EXPECT_EQ(copy.m_szArea, CString(L"90"));
  ASSERT_EQ(copy.m_ArrayRoom.GetSize(), 3);
  EXPECT_EQ(copy.m_ArrayRoom[0]->m_szRoomNo, CString(L"7001"));
  EXPECT_EQ(copy.m_ArrayRoom[0]->m_szRoomName, CString(L"Office"));
  EXPECT_EQ(copy.m_ArrayRoom[0]->m_szHeight, CString(L"3.0"));  // the height is not copied
  EXPECT_EQ(copy.m_ArrayRoom[0]->m_pFloor, &copy);
}

// A list key names an index only as "%d" writes it after the list's prefix,
// and only below the list's count.
TEST(ListKeyTest, IndexesAsTheCountAndPrefixAllow) {
  const struct Case {
    const wchar_t* szKey;
    const wchar_t* szPrefix;
    int nCount;
    int nExpected;
  } cases[] = {{L"Equipment0", L"Equipment", 5, 0},   {L"Equipment4", L"Equipment", 5, 4},
               {L"Equipment5", L"Equipment", 5, -1},  {L"Equipment04", L"Equipment", 5, -1},
               {L"Equipment00", L"Equipment", 5, -1}, {L"Equipment", L"Equipment", 5, -1},
               {L"Equipment-1", L"Equipment", 5, -1}, {L"Equipment1x", L"Equipment", 5, -1},
               {L"equipment1", L"Equipment", 5, -1},  {L"System1", L"Equipment", 5, -1},
               {L"12", L"", 13, 12},                  {L"2147483646", L"", 2147483647, 2147483646},
               {L"02147483646", L"", 2147483647, -1}, {L"99999999999", L"", 2147483647, -1},
               {L"3 ", L"", 5, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ListIndex(CString(c.szKey), CString(c.szPrefix), c.nCount), c.nExpected) << c.szKey << " " << c.szPrefix;
    // The same key and prefix as ASCII bytes (a key read from a file's bytes).
    const std::wstring key(c.szKey), prefix(c.szPrefix);
    EXPECT_EQ(ListIndexOfBytes(std::string(key.begin(), key.end()), std::string(prefix.begin(), prefix.end()), c.nCount),
              c.nExpected)
        << c.szKey << " " << c.szPrefix;
  }
  CString szNul(L"Equipment1");
  szNul.SetAt(9, L'\0');  // a key holding a NUL
  EXPECT_EQ(ListIndex(szNul, CString(L"Equipment"), 5), -1);
}

// Values shown with two decimals read as "%.2f" writes them: halves and
// near-halves of a cent (whose binary value lies on either side), signs and
// zeros, and values past the short path's reach.
TEST(DecimalTextTest, TwoDecimalsAsPrintfWritesThem) {
  auto printf2 = [](double db) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.2f", db);
    return std::wstring(buf, buf + std::strlen(buf));
  };
  std::vector<double> values = {0.0,    -0.0,     0.005,   0.015,   0.125,   0.375,   1.005,     2.675,
                                -2.675, -0.001,   -0.005,  0.004999999999999999, 0.00499999999999999999,
                                99.995, 1234.565, 1e12 + 0.005, 9999999999999.99, 1e13, -1e13, 1e15 + 0.25,
                                1e20,   1e39,     1e41,    std::nextafter(0.125, 1.0), std::nextafter(0.125, 0.0)};
  std::mt19937_64 random(38);
  for (int i = 0; i < 20000; ++i) {
    // Whole cents and halves of them, nudged by an ulp or two, and values at random.
    const double dbCents = static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 2.0;
    double db = dbCents / 100.0;
    for (int k = static_cast<int>(random() % 5); k > 0; --k) db = std::nextafter(db, (random() & 1) ? 1e300 : -1e300);
    values.push_back(db);
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 70));
  }
  for (double db : values) EXPECT_EQ(std::wstring(TwoDecimals(db).GetString()), printf2(db)) << db;
}

TEST(ControllerListTest, MissingEntriesAreSkipped) {
  CIDPEx t;
  t.SetSubValue(L"m_ArrayController", 3);
  t.SetSubValue(L"m_ArrayController\\controller0\\m_szModel", L"WRC-1");
  t.SetSubValue(L"m_ArrayController\\controller0\\m_bCheck", 5);
  t.SetSubValue(L"m_ArrayController\\controller2\\m_szModel", L"GRC-1");
  t.SetSubValue(L"m_ArrayController\\controller2\\m_nNum", 2);
  HArrayController list;
  list.ReadData(&t);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[0].m_szModel, CString(L"WRC-1"));
  EXPECT_TRUE(list[0].m_bCheck);
  EXPECT_EQ(list[1].m_szModel, CString(L"GRC-1"));
  EXPECT_EQ(list[1].m_nNum, 2);
  CIDPEx empty;
  list.ReadData(&empty);  // no list: unchanged
  EXPECT_EQ(list.GetSize(), 2);
}

TEST(UnitRecordTest, ModulesAndDefaults) {
  const struct Case {
    const wchar_t* szCombination;
    int nModules;
  } cases[] = {{L"HPX-140+HPX-140+HPX-224", 3}, {L"+HPX-140++HPX-224+", 2}, {L"HPX-280", 1}, {L"", 0}};
  for (const Case& c : cases) {
    CUnitSystem system(-1);
    CIDPEx t;
    t.SetSubValue(L"GetCommbinLinkModelAr", c.szCombination);
    t.SetSubValue(L"m_szBranchModel", L"OJ-3");
    system.m_OutUnit.ReadData(&t);
    CString szBranch;
    EXPECT_EQ(system.GetModuleBranchModel(szBranch), c.nModules) << CStringA(c.szCombination).GetString();
    EXPECT_EQ(szBranch, CString(L"OJ-3"));
  }
  CIDPEx none;
  COutUnit record;
  record.m_szModel = L"before";
  record.ReadData(&none);
  EXPECT_EQ(record.m_nStyle, -1);
  EXPECT_EQ(record.m_nFanSpeed, 0);
  EXPECT_EQ(record.m_dbATH + record.m_dbASH + record.m_dbAHC, 0.0);
  EXPECT_EQ(record.m_szModel, CString());
  EXPECT_EQ(record.m_szCoolRH, CString());
  EXPECT_EQ(record.IsOutUnit(), 1);
  EXPECT_EQ(CUnit().IsOutUnit(), 0);
}

// ---------------------------------------------------------------------------
// The demo project: saved with the product database open, it carries what the
// drawings need of each system.

TEST(DemoProjectTest, CarriesDrawingNamesNumbersAndLabels) {
  const std::filesystem::path demo = std::filesystem::path(SUITE_BIN_DIR) / "Projects" / "Demo.vrf";
  ASSERT_TRUE(std::filesystem::exists(demo)) << "build the data first";
  testsupport::UnexpectedModals modals;
  CProject project;
  ASSERT_TRUE(project.OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())));
  ASSERT_EQ(project.GetUnitSystemCount(), 2);
  for (int s = 0; s < project.GetUnitSystemCount(); ++s) {
    CUnitSystem* pSystem = project.GetUnitSystemAt(s);
    SCOPED_TRACE(s);
    auto* pOut = dynamic_cast<COutUnitMap*>(pSystem->GetEquipmentMap(0));
    ASSERT_NE(pOut, nullptr);
    EXPECT_FALSE(pOut->m_szDWGFile.IsEmpty());
    ASSERT_NE(pOut->m_pOutUnit, nullptr);
    EXPECT_FALSE(pOut->m_pOutUnit->m_szOutDWG.IsEmpty());
    int nJoint = 0;
    for (int i = 1; i < pSystem->GetEquipmentMapCount(); ++i) {
      CEquipmentMap* p = pSystem->GetEquipmentMap(i);
      SCOPED_TRACE(i);
      // Every pipe's labels: its number first, then the length; the sizes.
      EXPECT_EQ(p->m_strLabelLength.Left(1), CString(L"("));
      EXPECT_GE(p->m_strLabelDN.Find(L"%%C"), 0);
      if (auto* pIn = dynamic_cast<CInUnitMap*>(p)) {
        EXPECT_FALSE(pIn->m_szDWGFile.IsEmpty());
        EXPECT_EQ(pIn->m_szNo.Left(3), CString(L"IDU"));
      }
      if (p->m_nStyle == 2) {
        EXPECT_EQ(p->m_nNo, ++nJoint);
      }
    }
    EXPECT_EQ(nJoint, 2);
  }
}

// ---------------------------------------------------------------------------
// Files the reader cannot open

class FileTest : public testsupport::TempFolderTest {};

// Each box names the file as a person finds it and why it could not be read.
TEST_F(FileTest, UnreadableFilesNameTheFileAndWhyAndLeaveAnEmptyProject) {
  Write("short.vrf", "INTERXDATA");
  Write("magic.vrf", std::string("NOTAPROJECT") + std::string(40, '\0'));
  // A whole header and the first part of a body: a child reaches beyond the file.
  Write("cut.vrf", testsupport::ReadFile(std::filesystem::path(DRAWMILL_FIXTURE_DIR) / "two-pipe.vrf").substr(0, 400));
  Write("empty.vrf", "");
  std::filesystem::create_directory(Path() / "folder.vrf");
  const struct Case {
    const char* szFile;
    const wchar_t* szReason;
  } cases[] = {
      {"missing.vrf", L"The file does not exist."},
      {"folder.vrf", L"It is a folder, not a file."},
      {"empty.vrf", L"The file is empty."},
      {"short.vrf", L"The file is no project file, or it is damaged."},
      {"magic.vrf", L"The file is no project file, or it is damaged."},
      {"cut.vrf", L"The file is no project file, or it is damaged."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szFile);
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CProject project;
    project.OpenProjectData(FixturePath("two-pipe.vrf"));
    ASSERT_EQ(project.GetUnitSystemCount(), 3);
    EXPECT_FALSE(project.OpenProjectData(Win(c.szFile)));
    ASSERT_EQ(script.Shown().size(), 1u);
    const std::string shown = port::WideToMultiByte(script.Shown()[0].strText.str(), CP_UTF8);
    EXPECT_EQ(shown, "File open failed\n" + (Path() / c.szFile).string() + "\n" +
                         port::WideToMultiByte(c.szReason, CP_UTF8));
    EXPECT_EQ(project.GetUnitSystemCount(), 0);
    EXPECT_EQ(project.m_ArrayFloor.GetSize(), 0);
  }
}

}  // namespace
