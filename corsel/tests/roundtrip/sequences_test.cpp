// Edit sequences as a person makes them on the piping page, each followed by a
// save, an open into a fresh project and a comparison of everything both hold,
// and by the drafting program's reading of the file: on a new project whose
// units are chosen on the diagram (selection method 1) and on the demo worked
// with the rooms' units (method 0), with names in five scripts.
#include <string>
#include <vector>

#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "TreeEdit.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// Names in one script: a project, a system, a room word and unit names.
struct Script {
  const char* szName;
  const wchar_t* szProject;
  const wchar_t* szSystem;
  const wchar_t* szRoom;
  const wchar_t* szUnit;
};

const Script kScripts[] = {
    {"Latin", L"Harbour offices", L"North wing", L"Room", L"Unit"},
    {"German", L"Bürohaus Süd", L"Nordflügel Öl", L"Räume", L"Gerät"},
    {"Cyrillic", L"Новый проект", L"Северное крыло", L"Комната", L"Блок"},
    {"Greek", L"Νέο έργο", L"Βόρεια πτέρυγα", L"Δωμάτιο", L"Μονάδα"},
    {"CJK", L"新项目", L"北翼系统", L"房间", L"室内机"},
};

CString Numbered(const wchar_t* szWord, int n) {
  CString sz;
  sz.Format(L"%s %d", szWord, n);
  return sz;
}

class SequenceTest : public RoundTripTest, public testing::WithParamInterface<Script> {
 protected:
  const Script& S() const { return GetParam(); }
  CString Unit(int n) const { return Numbered(S().szUnit, n); }
  CString Room(int n) const { return Numbered(S().szRoom, n); }

  // Texts outside the ANSI code page wait for the file to hold them.
  bool Storable() {
    for (const wchar_t* sz : {S().szProject, S().szSystem, S().szRoom, S().szUnit})
      if (!FileKeepsText(sz)) return false;
    return true;
  }

  // The project texts as the project page sets them.
  void ProjectTexts() {
    m_pProject->m_szProjectName = S().szProject;
    m_pProject->m_szProjectSite = Numbered(S().szRoom, 12);
    m_pProject->m_szSurName = S().szUnit;
    m_pProject->m_szCity = S().szSystem;
  }

  // The tree of a person's first design: the outdoor unit, three joints and
  // four wall units by drags from the palette, with their names, rooms and
  // pipe lengths; on the outdoor unit J1, on J1's main outlet J2 and on its
  // branch U1, on J2's main outlet J3 and on its branch U2, on J3 U3 and U4.
  void DrawFourUnits() {
    CUnitSystem* pSystem = System();
    auto* pOdu = static_cast<COutUnitMap*>(pSystem->GetOutUnitMap());
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pOdu->NEXTEQUIPMENT));
    auto* pJ1 = dynamic_cast<CMP2Map*>(pOdu->NEXTEQUIPMENT);
    ASSERT_NE(pJ1, nullptr);
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pJ1->RIGHT_EQUIPMENT));
    auto* pJ2 = dynamic_cast<CMP2Map*>(pJ1->RIGHT_EQUIPMENT);
    ASSERT_NE(pJ2, nullptr);
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ1->LEFT_EQUIPMENT, L"WAL-22", Unit(1), Room(1), 4.5));
    ASSERT_NO_FATAL_FAILURE(DropBox(PICTURE_JOINT, pJ2->RIGHT_EQUIPMENT));
    auto* pJ3 = dynamic_cast<CMP2Map*>(pJ2->RIGHT_EQUIPMENT);
    ASSERT_NE(pJ3, nullptr);
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ2->LEFT_EQUIPMENT, L"WAL-28", Unit(2), Room(2), 6));
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ3->RIGHT_EQUIPMENT, L"WAL-36", Unit(3), Room(3), 7.5));
    ASSERT_NO_FATAL_FAILURE(DropUnit(pJ3->LEFT_EQUIPMENT, L"WAL-22", Unit(4), Room(4), 3.25));
    ASSERT_NO_FATAL_FAILURE(EditPipe(pJ2, 8.5, 2));
    ASSERT_EQ(pSystem->GetInUnitCount(0), 4);
    EXPECT_EQ(SubtreeNodes(pOdu).size(), static_cast<size_t>(pSystem->GetEquipmentMapCount()));
  }
  CMP2Map* Joint(int n) {
    const std::vector<CEquipmentMap*> joints = Nodes(EQUIPMENT_MP2);
    return n < static_cast<int>(joints.size()) ? static_cast<CMP2Map*>(joints[static_cast<size_t>(n)]) : nullptr;
  }
};

// Drawn, saved and opened: every unit comes back with its model, name, room
// and pipe, in its row; the drafting program reads the same tree.
TEST_P(SequenceTest, DrawnUnitsOfANewProject) {
  if (!Storable()) GTEST_SKIP() << S().szName << ": the project file does not keep these texts yet";
  ASSERT_NO_FATAL_FAILURE(NewProject(S().szSystem));
  ProjectTexts();
  DrawFourUnits();
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("drawn-") + S().szName));
  ASSERT_EQ(System()->GetInUnitCount(0), 4);
  for (int n = 1; n <= 4; n++) {
    CInUnitMap* pUnit = UnitNamed(Unit(n));
    ASSERT_NE(pUnit, nullptr) << n;
    EXPECT_EQ(pUnit->RoomName, Room(n));
    EXPECT_GE(System()->GetUnitIndex(pUnit->m_pUnit), 0);
  }
  EXPECT_EQ(UnitNamed(Unit(3))->m_pUnit->m_szModel, CString(L"WAL-36"));
  EXPECT_DOUBLE_EQ(UnitNamed(Unit(4))->pipe.m_dbLength, 3.25);
}

// Edited in the dialogs, copied and pasted onto an empty outlet and onto a
// unit, a branch pasted, units deleted alone and with their branch (the joint
// folding), a joint deleted up and down: after each step the file keeps it.
TEST_P(SequenceTest, EditsOfANewProject) {
  if (!Storable()) GTEST_SKIP() << S().szName << ": the project file does not keep these texts yet";
  ASSERT_NO_FATAL_FAILURE(NewProject(S().szSystem));
  ProjectTexts();
  DrawFourUnits();

  // A unit's dialog: a new name, room and zone.
  ASSERT_NO_FATAL_FAILURE(EditUnit(UnitNamed(Unit(2)), Unit(22), Room(22), 5));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("edited-") + S().szName));

  // Delete alone: U4's outlet is empty; a copy of U1 pasted there.
  ASSERT_NO_FATAL_FAILURE(Delete(UnitNamed(Unit(4)), IDC_DELASK_DELETE));
  CEquipmentMap* pOutlet = Joint(2)->LEFT_EQUIPMENT;
  ASSERT_EQ(pOutlet->getType(), EQUIPMENT_NIL);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(UnitNamed(Unit(1)), pOutlet, ID_MENU_PASTE));
  ASSERT_EQ(Joint(2)->LEFT_EQUIPMENT->getType(), EQUIPMENT_IN);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("pasted-unit-") + S().szName));

  // A copy of U1 pasted onto U3 in its place.
  CEquipmentMap* pJ3 = Joint(2);
  ASSERT_NO_FATAL_FAILURE(CopyPaste(UnitNamed(Unit(1)), UnitNamed(Unit(3)), ID_MENU_PASTE));
  EXPECT_EQ(UnitNamed(Unit(3)), nullptr);
  ASSERT_EQ(static_cast<CMP2Map*>(pJ3)->RIGHT_EQUIPMENT->getType(), EQUIPMENT_IN);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("pasted-over-") + S().szName));

  // J3 (two units) pasted onto U1: the copy and its units join the tree.
  const int nBefore = System()->GetEquipmentMapCount();
  ASSERT_NO_FATAL_FAILURE(CopyPaste(Joint(2), UnitNamed(Unit(1)), ID_MENU_PASTE_MP2));
  EXPECT_EQ(System()->GetEquipmentMapCount(), nBefore + 2);  // a unit went, a joint and two units came
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("pasted-branch-") + S().szName));

  // A unit deleted with its branch: its joint folds away.
  const int nJoints = static_cast<int>(Nodes(EQUIPMENT_MP2).size());
  CMP2Map* pFolded = Joint(nJoints - 1);
  ASSERT_NO_FATAL_FAILURE(Delete(pFolded->LEFT_EQUIPMENT, IDC_DELASK_DELETE_BRANCH));
  EXPECT_EQ(static_cast<int>(Nodes(EQUIPMENT_MP2).size()), nJoints - 1);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("folded-") + S().szName));

  // Delete Down on J1: its branch goes and the joint folds; Delete Up on the
  // next joint: its main subtree goes.
  ASSERT_NO_FATAL_FAILURE(Delete(Joint(0), IDC_DELASK_DELETE_DOWN));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("deleted-down-") + S().szName));
  ASSERT_NO_FATAL_FAILURE(Delete(Joint(0), IDC_DELASK_DELETE_UP));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("deleted-up-") + S().szName));
  // What is left is a tree of units that each hold their row.
  for (CEquipmentMap* p : Nodes(EQUIPMENT_IN))
    EXPECT_GE(System()->GetUnitIndex(static_cast<CInUnitMap*>(p)->m_pUnit), 0);
  EXPECT_EQ(System()->GetRowDataCount(), static_cast<int>(Nodes(EQUIPMENT_IN).size()));
}

// The demo with selection method 0 in its file (its units the rooms' own):
// the piping page works with the main window's copy of the method, which its
// palette sets to 1. A room's unit deleted leaves its row to the room; a unit
// drawn in its place gets a row of its own; both survive.
TEST_P(SequenceTest, EditsOfTheDemoWithMethodZero) {
  if (!Storable()) GTEST_SKIP() << S().szName << ": the project file does not keep these texts yet";
  ASSERT_NO_FATAL_FAILURE(OpenDemo(0));
  ProjectTexts();
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("demo-") + S().szName));
  EXPECT_EQ(m_pProject->m_nSelection, 0);
  const int nRows = System()->GetRowDataCount();
  const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();
  CInUnitMap* pIdu1 = UnitNamed(L"IDU1");
  ASSERT_NE(pIdu1, nullptr);
  CRoom* pRoom = pIdu1->m_pUnit->GetRoom();
  ASSERT_NE(pRoom, nullptr);
  ASSERT_NO_FATAL_FAILURE(Delete(pIdu1, IDC_DELASK_DELETE));
  EXPECT_EQ(UnitNamed(L"IDU1"), nullptr);
  EXPECT_EQ(System()->GetRowDataCount(), nRows - 1);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows);  // the room keeps its row
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetCount(), 1);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("demo-deleted-") + S().szName));

  CEquipmentMap* pOutlet = static_cast<CMP2Map*>(Nodes(EQUIPMENT_MP2)[0])->LEFT_EQUIPMENT;
  ASSERT_EQ(pOutlet->getType(), EQUIPMENT_NIL);
  ASSERT_NO_FATAL_FAILURE(DropUnit(pOutlet, L"WAL-45", Unit(1), Room(1), 5.5));
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(std::string("demo-placed-") + S().szName));
  ASSERT_NE(UnitNamed(Unit(1)), nullptr);
  EXPECT_EQ(UnitNamed(Unit(1))->RoomName, Room(1));
  EXPECT_EQ(UnitNamed(Unit(1))->m_pUnit->m_szModel, CString(L"WAL-45"));
  EXPECT_EQ(System()->GetRowDataCount(), nRows);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SequenceTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.szName); });

}  // namespace
