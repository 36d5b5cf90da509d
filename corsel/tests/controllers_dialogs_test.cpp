// The controller dialogs driven as a user drives them: the central-controller
// group dialog, the controller chooser, the copy dialog and the controller
// selection dialog, over the demo rule tables.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CenterControllerDlg.h"
#include "ChooserQuantity.h"
#include "ControllerFixtures.h"
#include "NumberFieldCases.h"
#include "ControllerSelectDlg.h"
#include "CopyControlDlg.h"
#include "WireControllerDlg.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"
#include "testsupport/Text.h"

namespace {

using port::CModalRequest;
using port::CScriptedResponder;
using testsupport::Utf8;

// Collects a whole column from top to bottom, so that one comparison covers the row count, the
// order and the texts.
std::vector<CString> Column(CListCtrl* pList, int nCol) {
  std::vector<CString> texts;
  for (int i = 0; i < pList->GetItemCount(); i++) texts.push_back(pList->GetItemText(i, nCol));
  return texts;
}

// Turns wide literals into the CString vector that Column returns, since two vectors compare only
// when their element types are the same.
std::vector<CString> Texts(std::initializer_list<const wchar_t*> texts) {
  return std::vector<CString>(texts.begin(), texts.end());
}

CString WindowText(CWnd* pWnd) {
  CString sz;
  pWnd->GetWindowText(sz);
  return sz;
}

// Compares column 0 exactly. A missing row is reported as a failure, but the test goes on with -1,
// so a caller that must not use that index has to check it.
[[maybe_unused]] int RowOf(CListCtrl* pList, const wchar_t* szText) {
  for (int i = 0; i < pList->GetItemCount(); i++)
    if (pList->GetItemText(i, 0) == szText) return i;
  ADD_FAILURE() << "no row " << CStringA(szText).GetString();
  return -1;
}

// "model#quantity/kind" of every entry, in order.
CString Describe(const HArrayController& list) {
  CString sz;
  for (INT_PTR i = 0; i < list.GetSize(); i++) {
    CString one;
    // The separator goes in front of each entry but the first. Three CCM-16 of kind -1 followed by
    // two GTW-16 give "CCM-16#3/-1 GTW-16#2/-1".
    one.Format(L"%s%s#%d/%d", i ? L" " : L"", list[i].m_szModel.GetString(), list[i].m_nNum, list[i].m_nType);
    sz += one;
  }
  return sz;
}

// Holds the project the dialogs work on. It is built on first use, so a test that runs through a
// table can reset m_pProject and get a fresh project for its next case; pointers into the old
// project are invalid from that moment.
class ControllerDialogTest : public ControllerDbTest {
 protected:
  void TearDown() override {
    // The project is created after the base class has set up, so it is destroyed before the base
    // class takes its own things down.
    m_pProject.reset();
    ControllerDbTest::TearDown();
  }
  CProject& Project() {
    if (!m_pProject) m_pProject = std::make_unique<CProject>();
    return *m_pProject;
  }
  // The cast is not checked: nID has to name a list control of the dialog.
  static CListCtrl* List(CWnd* pDlg, int nID) { return static_cast<CListCtrl*>(pDlg->GetDlgItem(nID)); }
  // Uses EXPECT, so a picture that cannot be saved fails the test without ending it.
  static void Picture(CWnd* pDlg, const char* szName) { EXPECT_TRUE(testsupport::SavePicture(pDlg, szName)); }

  std::unique_ptr<CProject> m_pProject;
};

// ---------------------------------------------------------------------------
// The group dialog

class GroupDialogTest : public ControllerDialogTest {
 protected:
  // The first three systems stay free and together give 3 + 1 + 1 = 5 modules and 13 + 12 + 12 =
  // 37 units, the numbers behind the quantities in the tests below.
  void SetUp() override {
    ControllerDialogTest::SetUp();
    // Three systems of 5 outdoor modules and 37 indoor units, and one of another group.
    m_pS1 = AddSystem(Project(), L"S1", SeriesKind::Brio, {L"A", L"B", L"C"}, 13);
    m_pS2 = AddSystem(Project(), L"S2", SeriesKind::Brio, {L"D"}, 12);
    m_pS3 = AddSystem(Project(), L"S3", SeriesKind::Brio, {L"E"}, 12);
    m_pS4 = AddSystem(Project(), L"S4", SeriesKind::Brio, {L"F"}, 2);
    auto* pOther = new CCenterControlGroup;
    // This group does two jobs: it keeps S4 out of the lists of other groups, and it occupies the
    // name CGroup1 for the test of proposed names.
    pOther->setGroupName(L"CGroup1");
    pOther->AddUnitSystem(m_pS4);
    Project().m_CenterControllers.Add(pOther);
  }
  // The new group goes into the project's list, and the returned pointer is the very element held
  // there, so a dialog given it edits the project's group directly.
  CCenterControlGroup* AddGroup(const wchar_t* szName, std::initializer_list<CUnitSystem*> systems,
                                std::initializer_list<HController> controllers) {
    auto* pGroup = new CCenterControlGroup;
    pGroup->setGroupName(szName);
    for (CUnitSystem* p : systems) pGroup->AddUnitSystem(p);
    for (const HController& c : controllers) pGroup->m_ArrayController.Add(c);
    Project().m_CenterControllers.Add(pGroup);
    return pGroup;
  }
  static CString GroupText(const CCenterControlGroup& group) {
    // Gives "name: systems | controllers", for example "Hall: S1 S2 | CCM-16#3/-1", so a group can
    // be compared as a whole before and after a dialog.
    CString sz = group.m_szGroupName + L":";
    for (INT_PTR i = 0; i < group.m_UnitSystemAr.GetSize(); i++) sz += L" " + group.m_UnitSystemAr[i]->GetSystemName();
    return sz + L" | " + Describe(group.m_ArrayController);
  }

  CUnitSystem *m_pS1 = nullptr, *m_pS2 = nullptr, *m_pS3 = nullptr, *m_pS4 = nullptr;
};

TEST_F(GroupDialogTest, ANewGroupTakesTheTickedSystemsAndTheQuantitiesTheLimitsGive) {
  CCenterControlGroup group;
  CScriptedResponder script;
  // The handler plays the user. It is registered before DoModal, runs while the dialog is open,
  // and its return value is the button that is pressed. The locals it captures by reference must
  // therefore live until DoModal returns.
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Edit group"));
    CListCtrl* pSystems = List(r.pWnd, IDC_LIST_SYSTEM);
    CListCtrl* pControllers = List(r.pWnd, IDC_LIST_CONTROLLER);
    EXPECT_EQ(Column(pSystems, 0), Texts({L"S1", L"S2", L"S3"}));  // S4 is in another group
    // Column 1 holds the outdoor modules and column 2 the indoor units of each system.
    EXPECT_EQ(Column(pSystems, 1), Texts({L"3", L"1", L"1"}));
    EXPECT_EQ(Column(pSystems, 2), Texts({L"13", L"12", L"12"}));
    // Only Brio-only central and BMS records, central ones first.
    EXPECT_EQ(Column(pControllers, 0), Texts({L"CCM-16", L"CCM-48", L"GTW-16"}));
    for (int i = 0; i < 3; i++) EXPECT_FALSE(pSystems->GetCheck(i));
    for (int i = 0; i < 3; i++) EXPECT_TRUE(port::user::ClickCheckBox(pSystems, i));
    // The gateway is ticked after CCM-16, on which its quantity depends. For CCM-16 the modules
    // ask for 5 / 4, rounded up to 2, and the units for 37 / 16, rounded up to 3; the larger
    // number counts. The gateway then gets 3 / 2, rounded up to 2.
    EXPECT_TRUE(port::user::ClickCheckBox(pControllers, 0));
    EXPECT_TRUE(port::user::ClickCheckBox(pControllers, 2));
    // 5 modules at 4 and 37 units at 16 need 3 CCM-16; one GTW-16 per 2 CCM-16 makes 2.
    EXPECT_EQ(Column(pControllers, 1), Texts({L"3", L"0", L"2"}));
    EXPECT_EQ(group.m_UnitSystemAr.GetSize(), 0);  // nothing changes before OK
    port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_GROUP_NAME), L"Hall's group");
    Picture(r.pWnd, "group_new.png");
    return IDOK;
  });
  CCenterControllerDlg dlg(&group);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The kind of the stored entries is -1, so the dialog does not carry over the kind of the
  // catalogue's record. The apostrophe in the typed name comes through unchanged.
  EXPECT_EQ(GroupText(group), CString(L"Hall's group: S1 S2 S3 | CCM-16#3/-1 GTW-16#2/-1"));
  EXPECT_TRUE(group.m_ArrayController[1].m_bCheck);
  EXPECT_EQ(group.m_ArrayController[1].m_bIsStandard, 0);
}

// A controller that depends on another (one GTW-16 per two CCM-16) is
// counted after the rows it depends on in the same refresh: a system ticked
// into a group with both chosen raises CCM-16 and, at once, GTW-16 with it.
TEST_F(GroupDialogTest, ADependentControllerIsCountedAfterTheOthersInTheSameRefresh) {
  // The starting quantities fit S1 alone: 3 modules at 4 and 13 units at 16 each need one CCM-16,
  // and one CCM-16 needs one gateway.
  CCenterControlGroup* pGroup = AddGroup(L"Hall", {m_pS1}, {Entry(L"CCM-16", 1, -1), Entry(L"GTW-16", 1, -1)});
  for (INT_PTR i = 0; i < pGroup->m_ArrayController.GetSize(); i++) pGroup->m_ArrayController[i].m_bCheck = true;
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    CListCtrl* pSystems = List(r.pWnd, IDC_LIST_SYSTEM);
    CListCtrl* pControllers = List(r.pWnd, IDC_LIST_CONTROLLER);
    EXPECT_EQ(Column(pSystems, 0), Texts({L"S1", L"S2", L"S3"}));
    EXPECT_EQ(Column(pControllers, 0), Texts({L"CCM-16", L"CCM-48", L"GTW-16"}));
    EXPECT_EQ(Column(pControllers, 1), Texts({L"1", L"0", L"1"}));
    // Each tick is one refresh: modules 4, then 5 at 4 per CCM-16; units 25,
    // then 37 at 16 per CCM-16.
    const struct {
      int nSystem;
      std::vector<CString> quantities;
    } steps[] = {{1, Texts({L"2", L"0", L"1"})}, {2, Texts({L"3", L"0", L"2"})}};
    // With S2 added, 25 units need 2 CCM-16 and those need 1 gateway. With S3 added, 37 units need
    // 3 and the gateway rises to 2. Had the gateway been counted before CCM-16 in that refresh, it
    // would have been worked out from the old 2 and stayed at 1.
    for (const auto& step : steps) {
      EXPECT_TRUE(port::user::ClickCheckBox(pSystems, step.nSystem));
      EXPECT_EQ(Column(pControllers, 1), step.quantities) << step.nSystem;
    }
    Picture(r.pWnd, "group_dependent_controller.png");
    return IDOK;
  });
  CCenterControllerDlg dlg(pGroup);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(GroupText(*pGroup), CString(L"Hall: S1 S2 S3 | CCM-16#3/-1 GTW-16#2/-1"));
  // Kept by the project: written and read back, the group holds the same.
  const CString szPath = m_folder.Win("dependent.vrf");
  ASSERT_EQ(Project().SaveProjectToFile(szPath), 1);
  CProject reopened;
  ASSERT_EQ(reopened.OpenProjectData(szPath), 1);
  // Searched by name because the project also holds CGroup1 from SetUp. The pointer stays null if
  // the group was lost, which the assertion after the loop catches.
  CCenterControlGroup* pRead = nullptr;
  for (INT_PTR i = 0; i < reopened.m_CenterControllers.GetSize(); i++)
    if (reopened.m_CenterControllers[i]->m_szGroupName == L"Hall") pRead = reopened.m_CenterControllers[i];
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(GroupText(*pRead), CString(L"Hall: S1 S2 S3 | CCM-16#3/-1 GTW-16#2/-1"));
}

TEST_F(GroupDialogTest, CancelAndARefusedOkLeaveTheEditedGroupAsItWas) {
  CCenterControlGroup* pGroup = AddGroup(L"Hall", {m_pS1, m_pS2}, {Entry(L"CCM-16", 3, -1), Entry(L"GTW-16", 2, -1)});
  // The text taken here is compared after both ways of leaving the dialog without a change.
  const CString szBefore = GroupText(*pGroup);
  {
    // This responder lives in its own block, so it is gone before the second one with its own
    // script is set up.
    CScriptedResponder script;
    script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
      CListCtrl* pSystems = List(r.pWnd, IDC_LIST_SYSTEM);
      CListCtrl* pControllers = List(r.pWnd, IDC_LIST_CONTROLLER);
      EXPECT_EQ(Column(pSystems, 0), Texts({L"S1", L"S2", L"S3"}));
      EXPECT_TRUE(pSystems->GetCheck(0));
      EXPECT_TRUE(pSystems->GetCheck(1));
      EXPECT_FALSE(pSystems->GetCheck(2));
      EXPECT_EQ(Column(pControllers, 1), Texts({L"3", L"0", L"2"}));
      EXPECT_EQ(WindowText(r.pWnd->GetDlgItem(IDC_EDIT_GROUP_NAME)), CString(L"Hall"));
      Picture(r.pWnd, "group_edit.png");
      // Unticks S2, so that there is a change for Cancel to throw away.
      EXPECT_TRUE(port::user::ClickCheckBox(pSystems, 1));
      return IDCANCEL;
    });
    CCenterControllerDlg dlg(pGroup);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(GroupText(*pGroup), szBefore);

  // Without CCM-16 the gateway lacks its partner: OK is refused and the dialog stays.
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    // With S1 unticked, S2's 1 module and 12 units need one CCM-16 and one gateway. Unticking
    // CCM-16 then sets its own quantity to 0 but leaves the gateway at 1, which is the state the
    // rule refuses.
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_SYSTEM), 0));
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_CONTROLLER), 0));
    EXPECT_EQ(Column(List(r.pWnd, IDC_LIST_CONTROLLER), 1), Texts({L"0", L"0", L"1"}));
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  // A refused OK does not end DoModal: after the message box the dialog asks for its next answer,
  // so the script needs a second entry for it. Shown() then holds the dialog, the box and the
  // dialog again, with the box at index 1.
  script.OnDialog(IDD_CENTER_CONTROLLER, IDCANCEL);
  CCenterControllerDlg dlg(pGroup);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"GTW-16 must be match with CCM-16 or CCM-48."));
  EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(GroupText(*pGroup), szBefore);
}

TEST_F(GroupDialogTest, ControllerClicksWithoutSystemsAndInConflict) {
  CCenterControlGroup group;
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    CListCtrl* pSystems = List(r.pWnd, IDC_LIST_SYSTEM);
    CListCtrl* pControllers = List(r.pWnd, IDC_LIST_CONTROLLER);
    // No system: the message, and a quantity of 0 does not keep the box.
    EXPECT_TRUE(port::user::ClickCheckBox(pControllers, 0));
    // ClickCheckBox reports that the click was made, not that the tick stayed, so the state of the
    // box has to be checked separately.
    EXPECT_FALSE(pControllers->GetCheck(0));
    EXPECT_EQ(pControllers->GetItemText(0, 1), CString(L"0"));
    // A click beside the box changes nothing.
    CRect rc;
    pControllers->GetItemRect(0, &rc, LVIR_BOUNDS);
    port::user::Mouse(pControllers, WM_LBUTTONDOWN, POINT{rc.left + 60, rc.CenterPoint().y}, MK_LBUTTON);
    port::user::Mouse(pControllers, WM_LBUTTONUP, POINT{rc.left + 60, rc.CenterPoint().y});
    EXPECT_FALSE(pControllers->GetCheck(0));
    EXPECT_TRUE(port::user::ClickCheckBox(pSystems, 0));
    EXPECT_TRUE(port::user::ClickCheckBox(pControllers, 0));
    // The controller that was ticked first keeps its tick and its quantity of 1, taken from S1's 3
    // modules and 13 units; the later one is turned down.
    EXPECT_TRUE(port::user::ClickCheckBox(pControllers, 1));  // CCM-48 conflicts with CCM-16
    EXPECT_TRUE(pControllers->GetCheck(0));
    EXPECT_FALSE(pControllers->GetCheck(1));
    EXPECT_EQ(Column(pControllers, 1), Texts({L"1", L"0", L"0"}));
    return IDOK;
  });
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  CCenterControllerDlg dlg(&group);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"Please select the system."));
  EXPECT_EQ(script.Shown()[2].strText, CString(L"CCM-16 and CCM-48 can't be selected at same time."));
  // The name field was left empty and OK still stores the group, so an empty name is accepted.
  EXPECT_EQ(GroupText(group), CString(L": S1 | CCM-16#1/-1"));
}

TEST_F(GroupDialogTest, NamesRulesWithoutTablesAndADialogWithoutGroup) {
  AddGroup(L"CGroup3", {}, {});
  CCenterControllerDlg named(nullptr);
  // CGroup1 from SetUp and CGroup3 are taken. The proposal is the lowest free number and not one
  // above the highest.
  EXPECT_EQ(named.GetNewGroupName(), CString(L"CGroup2"));

  // Rule tables that cannot be read block nothing.
  Execute(L"DROP TABLE _controllerMutexRule_sys");
  // With the rule table gone, CCM-16 and CCM-48, which shut each other out in the previous test,
  // can be stored together. No message box is scripted because none is expected.
  CCenterControlGroup group;
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    // Row 2 is S3, whose 1 module and 12 units need just one of each controller.
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_SYSTEM), 2));
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_CONTROLLER), 0));
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_CONTROLLER), 1));
    return IDOK;
  });
  CCenterControllerDlg dlg(&group);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(GroupText(group), CString(L": S3 | CCM-16#1/-1 CCM-48#1/-1"));

  // Without a group the dialog proposes a name, lists free systems and its OK does nothing.
  CScriptedResponder none;
  // The handler presses OK, yet the dialog needs a second answer: without a group to write to, OK
  // does not close it. The proposed name is still CGroup2, as the group edited above was not added
  // to the project.
  none.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"New group"));
    EXPECT_EQ(WindowText(r.pWnd->GetDlgItem(IDC_EDIT_GROUP_NAME)), CString(L"CGroup2"));
    return IDOK;
  });
  none.OnDialog(IDD_CENTER_CONTROLLER, IDCANCEL);
  EXPECT_EQ(named.DoModal(), IDCANCEL);
}

// ---------------------------------------------------------------------------
// The chooser

Controller SelectDialogTestItem(const wchar_t* szModel) {
  Controller c;
  c.m_szControlModel = szModel;
  return c;
}

// Builds one Brio system and, if asked, a second one of another series, and runs the chooser on
// their units. The copy and selection dialog tests derive from it for the same systems.
class ChooserTest : public ControllerDialogTest {
 protected:
  // A Brio system of the given units (each alone in its zone unless bZone) and,
  // unless bAllBrio, a system of other units alike.
  void Build(bool bAllBrio, int nUnits = 2, bool bZone = false) {
    m_pBrio = AddSystem(Project(), L"B", SeriesKind::Brio, {L"HPX-280"}, nUnits);
    // When bAllBrio is set, m_pOther is not assigned and Other() must not be called. The loop
    // below passes over it only if it is null, so a test that builds again has to clear both
    // pointers first.
    if (!bAllBrio) m_pOther = AddSystem(Project(), L"R", SeriesKind::Recovery, {L"HRX-280"}, nUnits, L"Four-way cassette");
    for (CUnitSystem* pSystem : {m_pBrio, m_pOther}) {
      if (pSystem == nullptr) continue;
      int nZone = 1;
      for (CInUnitMap* pUnit : Indoors(*pSystem)) {
        // Zone numbers start again at 1 in each system. With bZone all units of a system share
        // zone 1; without it they get 1, 2 and so on, each alone in its zone.
        pUnit->m_nControlZoneNo = bZone ? 1 : nZone++;
        // Called once the zone number is set. The tests with a zone then count on the first unit
        // being its controller unit.
        pUnit->RefreshDrawControlFlag();
      }
    }
  }
  // The index is not checked: i has to be below the number of units given to Build.
  CInUnitMap* Brio(int i = 0) { return Indoors(*m_pBrio)[static_cast<size_t>(i)]; }
  CInUnitMap* Other(int i = 0) { return Indoors(*m_pOther)[static_cast<size_t>(i)]; }

  // The models the chooser offers.
  std::vector<CString> Rows(CInUnitMap* pUnit, bool bGroup, int nMode) {
    std::vector<CString> rows;
    CScriptedResponder script;
    script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
      // The rows can be read only while the dialog is open, so the handler copies them out, and
      // Cancel leaves the unit as it was.
      rows = Column(List(r.pWnd, IDC_LIST_WIRE_CONTROLLER), 0);
      return IDCANCEL;
    });
    CWireControllerDlg dlg(pUnit, bGroup, nMode);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    return rows;
  }

  CUnitSystem* m_pBrio = nullptr;
  CUnitSystem* m_pOther = nullptr;
};

TEST_F(ChooserTest, RowsByModeSeriesUnitAndZone) {
  struct Case {
    const char* szName;
    bool bAllBrio, bZone, bBrioUnit, bGroup;
    // By the case names below, 0 offers wireless controllers, 1 wired ones, 2 accessories and 4
    // group controllers.
    int nMode;
    std::vector<CString> rows;
  };
  // The same mode gives different rows for the two series. In a mixed project a Brio unit sees
  // WRC-30 and CCM-256 first and is not offered WRC-11, while the other unit is not offered WRC-30
  // and finds CCM-256 at the end. In a zone it is the edited unit's series that decides between
  // GRC-26 and GRC-16.
  const Case cases[] = {
      {"all Brio, wireless", true, false, true, false, 0, Texts({L"IRC-20"})},
      {"all Brio, wired", true, false, true, false, 1, Texts({L"WRC-30", L"CCM-256"})},
      {"all Brio, accessories", true, false, true, false, 2, Texts({L"ACC-01", L"ACC-02"})},
      {"all Brio, group", true, true, true, true, 4, Texts({L"GRC-26", L"CCM-256"})},
      // Brio-only records first for a Brio unit; range mix 0 and 2 only.
      {"mixed, Brio unit, wired", false, false, true, false, 1,
       Texts({L"WRC-30", L"CCM-256", L"WRC-10", L"WRC-20", L"VXK-52T/RM", L"NTA-2", L"NTA-4"})},
      // Brio-only records last for another unit; range mix 1 and 2 only.
      {"mixed, other unit, wired", false, false, false, false, 1,
       Texts({L"WRC-10", L"WRC-20", L"WRC-11", L"VXK-52T/RM", L"NTA-2", L"NTA-4", L"CCM-256"})},
      {"mixed, other unit, wireless", false, false, false, false, 0, Texts({L"IRC-10", L"IRC-20"})},
      {"mixed, zone of other units, group", false, true, false, true, 4, Texts({L"GRC-16", L"GRC-310"})},
      {"mixed, zone of Brio units, group", false, true, true, true, 4, Texts({L"GRC-26", L"CCM-256"})},
      {"mixed, zone of other units, wired", false, true, false, false, 1,
       Texts({L"WRC-10", L"WRC-20", L"WRC-11", L"VXK-52T/RM", L"NTA-2", L"NTA-4", L"CCM-256"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pProject.reset();
    // Both pointers went invalid with the project. Build sets m_pOther only for a mixed project,
    // so without this an all-Brio case would walk the units of a destroyed system.
    m_pBrio = m_pOther = nullptr;
    Build(c.bAllBrio, 2, c.bZone);
    EXPECT_EQ(Rows(c.bBrioUnit ? Brio() : Other(), c.bGroup, c.nMode), c.rows);
  }
}

// A chooser for a Brio unit puts the Brio-only records first. The catalogue is shared with other
// dialogs, so that order must stay in the chooser and not reach m_ControllerArray.
TEST_F(ChooserTest, TheCatalogueKeepsItsOrderAfterAChooserForABrioUnit) {
  Build(false);
  auto models = [this]() {
    std::vector<CString> v;
    for (INT_PTR i = 0; i < Catalogue().m_ControllerArray.GetSize(); i++) v.push_back(Catalogue().m_ControllerArray[i].m_szModel);
    return v;
  };
  const std::vector<CString> before = models();
  // The default controller is compared as well, since a catalogue left in another order could give
  // a different one.
  CControlStyle defaultBefore;
  ASSERT_EQ(Catalogue().GetDefaultControl(defaultBefore), 1);
  EXPECT_EQ(Rows(Brio(), false, 1).front(), CString(L"WRC-30"));
  EXPECT_EQ(models(), before);
  CControlStyle defaultAfter;
  ASSERT_EQ(Catalogue().GetDefaultControl(defaultAfter), 1);
  EXPECT_EQ(defaultAfter.m_szModel, defaultBefore.m_szModel);
  EXPECT_EQ(Rows(Other(), false, 1).back(), CString(L"CCM-256"));
  EXPECT_EQ(models(), before);
}

TEST_F(ChooserTest, TickingChoosingAQuantityAndOkReplaceTheUnitsWiredControllers) {
  Build(false);
  CInUnitMap* pUnit = Other();
  // One entry for each outcome in wired mode: the group controller GRC-16 is dropped without being
  // unticked, the wireless IRC-10 is outside this mode and is kept, and WRC-11 is unticked by the
  // user.
  pUnit->m_ArrayStandardController.Add(Entry(L"GRC-16", 1, 4));
  pUnit->m_ArrayStandardController.Add(Entry(L"IRC-10", 1, 0));
  pUnit->m_ArrayStandardController.Add(Entry(L"WRC-11", 1, 1));
  CScriptedResponder script;
  script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Select wired controller"));
    // The cast to the grid class is needed for the cell rectangle and the in-place editing used
    // below.
    auto* pList = static_cast<CGridListCtrlEx*>(List(r.pWnd, IDC_LIST_WIRE_CONTROLLER));
    const int nWrc10 = RowOf(pList, L"WRC-10"), nWrc11 = RowOf(pList, L"WRC-11"), nSpecial = RowOf(pList, L"CCM-256");
    EXPECT_TRUE(pList->GetCheck(nWrc11));
    EXPECT_EQ(pList->GetItemText(nWrc11, 1), CString(L"1"));
    EXPECT_TRUE(port::user::ClickCheckBox(pList, nWrc10));
    EXPECT_EQ(pList->GetItemText(nWrc10, 1), CString(L"1"));
    EXPECT_TRUE(port::user::ClickCheckBox(pList, nWrc11));
    EXPECT_EQ(pList->GetItemText(nWrc11, 1), CString(L"0"));
    EXPECT_TRUE(port::user::ClickCheckBox(pList, nSpecial));
    // The quantity cell opens a drop-down of 1 and 2 where it is clicked.
    CRect rc;
    pList->GetSubItemRect(nWrc10, 1, LVIR_BOUNDS, rc);
    port::user::Mouse(pList, WM_LBUTTONDOWN, POINT{rc.CenterPoint().x, rc.CenterPoint().y}, MK_LBUTTON);
    port::user::Mouse(pList, WM_LBUTTONUP, POINT{rc.CenterPoint().x, rc.CenterPoint().y});
    EXPECT_TRUE(pList->IsEditing());
    auto* pCombo = static_cast<CComboBox*>(pList->GetDlgItem(IDC_GRIDLIST_INPLACE_COMBO));
    // The ASSERT macros return without a value, which a handler that returns a button cannot do,
    // so the failure is added by hand and the dialog is cancelled.
    if (pCombo == nullptr) {
      ADD_FAILURE() << "no drop-down";
      return IDCANCEL;
    }
    EXPECT_EQ(pCombo->GetCount(), 2);
    // Item 1 is the quantity "2". Choosing it ends the editing, so the cell already shows the new
    // text and no drop-down is left open.
    EXPECT_TRUE(port::user::SelectItem(pCombo, 1));
    Picture(r.pWnd, "chooser_mode1.png");
    EXPECT_EQ(pList->GetItemText(nWrc10, 1), CString(L"2"));
    EXPECT_FALSE(pList->IsEditing());
    // The unit still has its old entries at this point; ticks and quantities reach it on OK only.
    EXPECT_EQ(Describe(pUnit->m_ArrayStandardController), CString(L"GRC-16#1/4 IRC-10#1/0 WRC-11#1/1"));
    return IDOK;
  });
  CWireControllerDlg dlg(pUnit, false, 1);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The wired controllers and the group controllers among them are replaced.
  EXPECT_EQ(Describe(pUnit->m_ArrayStandardController), CString(L"IRC-10#1/0 WRC-10#2/1 CCM-256#1/4"));
  // CCM-256 is of kind 4, but because it was chosen among the wired controllers it is stored in
  // the standard list, and the group list stays empty.
  EXPECT_EQ(pUnit->m_ArrayGroupController.GetSize(), 0);
}

// A quantity chosen in a row's drop-down is the person's choice of that
// controller: the row is ticked and OK stores it with that quantity, as a
// tick on its box does; a combination the rules forbid is told and leaves the
// row unticked without a quantity. A click on a row's name or note leaves its
// tick as it was.
TEST_F(ChooserTest, AQuantityChosenTicksTheRowAndClicksOnNameOrNoteLeaveTheTick) {
  // A click on the cell's text (the right end of the model's column, clear of the box).
  const auto clickCell = [](CListCtrl* pList, int nRow, int nCol) {
    CRect rc;
    ASSERT_TRUE(pList->GetSubItemRect(nRow, nCol, LVIR_BOUNDS, rc));
    // Six pixels in from the right edge is far from the check box at the left of column 0, so the
    // click lands beside it.
    const POINT pt{rc.right - 6, rc.CenterPoint().y};
    port::user::Mouse(pList, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(pList, WM_LBUTTONUP, pt);
  };
  struct Case {
    const char* szName;
    bool bZone;  // the unit shares its zone, whose group controller excludes IRC-10
    int nMode;
    std::vector<HController> own;
    const wchar_t* szChosen;  // the row whose quantity is chosen
    int nItem;                // the drop-down's item: 0 "1", 1 "2"
    bool bTicked;             // the row after the choice
    const wchar_t* szQuantity;
    const wchar_t* szStored;  // the unit's list after OK
    size_t nBoxes;            // boxes shown besides the dialog
  };
  const Case cases[] = {
      {"an unticked accessory", false, 2, {Entry(L"ACC-01", 1, 2)}, L"ACC-02", 1, true, L"2", L"ACC-01#1/2 ACC-02#2/2", 0},
      {"a ticked accessory", false, 2, {Entry(L"ACC-01", 1, 2)}, L"ACC-01", 1, true, L"2", L"ACC-01#2/2", 0},
      {"a wireless controller the zone excludes", true, 0, {}, L"IRC-10", 0, false, L"0", L"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pProject.reset();
    m_pBrio = m_pOther = nullptr;
    Build(false, 2, c.bZone);
    // The group controller sits on the zone's first unit while the chooser edits the second, so
    // the exclusion has to be found through the zone and not in the unit's own lists.
    if (c.bZone) Other(0)->m_ArrayGroupController.Add(Entry(L"GRC-16", 1, 4));
    CInUnitMap* pUnit = Other(1);
    for (const HController& e : c.own) pUnit->m_ArrayStandardController.Add(e);
    CScriptedResponder script;
    script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
      auto* pList = static_cast<CGridListCtrlEx*>(List(r.pWnd, IDC_LIST_WIRE_CONTROLLER));
      // The ticks are remembered first because the rows do not start alike: the unit's own
      // controller is already ticked.
      std::vector<BOOL> ticks;
      for (int i = 0; i < pList->GetItemCount(); i++) ticks.push_back(pList->GetCheck(i));
      // Columns 0 and 2 are the name and the note. Column 1 is left out because a click there
      // opens the quantity drop-down.
      for (int i = 0; i < pList->GetItemCount(); i++)
        for (int nCol : {0, 2}) {
          clickCell(pList, i, nCol);
          EXPECT_EQ(pList->GetCheck(i), ticks[static_cast<size_t>(i)]) << Utf8(pList->GetItemText(i, 0)) << " column " << nCol;
        }
      const int nRow = RowOf(pList, c.szChosen);
      ChooseChooserQuantity(pList, nRow, c.nItem);
      EXPECT_EQ(static_cast<bool>(pList->GetCheck(nRow)), c.bTicked);
      EXPECT_EQ(pList->GetItemText(nRow, 1), CString(c.szQuantity));
      return IDOK;
    });
    for (size_t i = 0; i < c.nBoxes; i++) script.OnMessageBox(IDOK);
    CWireControllerDlg dlg(pUnit, false, c.nMode);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The count covers the dialog itself and the expected boxes, so a case with nBoxes 0 fails if
    // any message appears.
    EXPECT_EQ(script.Shown().size(), 1 + c.nBoxes);
    EXPECT_EQ(Describe(pUnit->m_ArrayStandardController), CString(c.szStored));
  }
}

// Each case starts from the same unit with WRC-20 and IRC-10, changes some rows and presses OK. A
// case with an empty message must close the dialog; the others must show their message and, after
// Cancel, leave both lists of the unit as they were.
TEST_F(ChooserTest, EachRefusedOkNamesItsReasonAndRestoresBothLists) {
  // The second limit is text with a unit behind the number; the case that chooses 2 of CCM-256 for
  // a unit alone has to be accepted under it.
  Execute(L"INSERT INTO _controlleMaxConnectQuantity (model, control_status, max_quantity) VALUES "
          L"('CCM-256', 0, 1), ('CCM-256', 1, '2 pcs')");
  // With this rule WRC-10 breaks two rules at quantity 3, its limit of 2 and the missing NTA-2,
  // which makes the order of the checks visible. At quantity 2 only the partner is left to
  // complain about.
  Execute(L"INSERT INTO _controllerMutexRule_sys (model, not_match_controller_model, can_match_controller_model) "
          L"VALUES ('WRC-10', '', 'NTA-2')");
  struct Case {
    const char* szName;
    bool bZone;
    const wchar_t* szProduct;  // of the unit; null keeps the four-way cassette
    bool bGroup;
    int nMode;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> choice;  // model ticked, quantity
    const wchar_t* szMessage;  // empty: accepted
    const wchar_t* szCaption;
  };
  const Case cases[] = {
      {"partner missing", false, nullptr, false, 2, {{L"ACC-02", L"1"}}, L"ACC-02 must be match with ACC-01.", L"Notice"},
      {"partner chosen", false, nullptr, false, 2, {{L"ACC-02", L"1"}, {L"ACC-01", L"1"}}, L"", L""},
      {"limit L0 in a zone with group controllers", true, nullptr, false, 1, {{L"CCM-256", L"2"}},
       L"CCM-256 can be select at most 1.", L"Notice"},
      {"limit L1 alone", false, nullptr, false, 1, {{L"CCM-256", L"2"}}, L"", L""},
      // The limit is checked before the partner.
      {"limit L0 of a wired controller", false, nullptr, false, 1, {{L"WRC-10", L"3"}},
       L"WRC-10 can be select at most 2.", L"Notice"},
      {"wired controller within its limit lacks its partner", false, nullptr, false, 1, {{L"WRC-10", L"2"}},
       L"WRC-10 must be match with NTA-2.", L"Notice"},
      {"wired controller with its partner", false, nullptr, false, 1, {{L"WRC-10", L"2"}, {L"NTA-2", L"1"}}, L"", L""},
      {"group controller held twice in the zone", true, nullptr, true, 4, {{L"GRC-16", L"1"}},
       L"GRC-16 cann't be selected.", L"Notice"},
      {"quantity that is no number", false, nullptr, false, 0, {{L"IRC-10", L"x"}},
       L"IRC-10\nThe quantity must be greater than 0.", L"Notice"},
      {"standard controller left out", false, L"Console unit", false, 0, {{L"IRC-10", nullptr}},
       L"IRC-10 is standard controller.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pProject.reset();
    m_pBrio = m_pOther = nullptr;
    Build(false, 2, c.bZone);
    CInUnitMap* pUnit = Other(0);
    // The Console unit case needs another product because for it IRC-10 counts as a standard
    // controller that may not be left out.
    if (c.szProduct) pUnit->m_pUnit->m_szProductName = c.szProduct;
    // The zone's controller unit holds a group controller, its neighbour one twice.
    pUnit->m_ArrayGroupController.Add(Entry(L"GRC-310", 1, 4));
    // Without bZone the neighbour is in a zone of its own and this entry has no bearing. With
    // bZone it already supplies GRC-16, so choosing that model for the edited unit is refused.
    Other(1)->m_ArrayStandardController.Add(Entry(L"GRC-16", 2, 4));
    pUnit->m_ArrayStandardController.Add(Entry(L"WRC-20", 1, 1));
    pUnit->m_ArrayStandardController.Add(Entry(L"IRC-10", 1, 0));
    const CString szGroupBefore = Describe(pUnit->m_ArrayGroupController);
    const CString szStandardBefore = Describe(pUnit->m_ArrayStandardController);
    CScriptedResponder script;
    script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
      CListCtrl* pList = List(r.pWnd, IDC_LIST_WIRE_CONTROLLER);
      for (auto [szModel, szQuantity] : c.choice) {
        const int nRow = RowOf(pList, szModel);
        if (nRow < 0) continue;
        // A row that is to be chosen is clicked only if it is not ticked yet. A null quantity
        // means the opposite wish: the click is made in any case and unticks IRC-10, which the
        // unit already has.
        if (!pList->GetCheck(nRow) || szQuantity == nullptr) {
          EXPECT_TRUE(port::user::ClickCheckBox(pList, nRow));
        }
        // Writes the cell directly, which allows quantities the drop-down of 1 and 2 does not
        // offer, such as "3" and "x". It runs after the tick, because ticking sets a quantity of
        // its own.
        if (szQuantity != nullptr) pList->SetItemText(nRow, 1, szQuantity);
      }
      return IDOK;
    });
    const bool bRefused = *c.szMessage != 0;
    if (bRefused) {
      script.OnMessageBox(IDOK);
      script.OnDialog(IDD_WIRE_CONTROLLER, IDCANCEL);
    }
    CWireControllerDlg dlg(pUnit, c.bGroup, c.nMode);
    EXPECT_EQ(dlg.DoModal(), bRefused ? IDCANCEL : IDOK);
    if (!bRefused) continue;
    // An assertion and not an expectation, because the lines below index entry 1, which does not
    // exist if no box was shown.
    ASSERT_GE(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].strText, CString(c.szMessage));
    // A null caption means that the case does not check it.
    if (c.szCaption) {
      EXPECT_EQ(script.Shown()[1].strCaption, CString(c.szCaption));
    }
    EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONERROR));
    // Both lists are compared, whichever of them the case edits.
    EXPECT_EQ(Describe(pUnit->m_ArrayGroupController), szGroupBefore);
    EXPECT_EQ(Describe(pUnit->m_ArrayStandardController), szStandardBefore);
  }
}

// Each kind of controller chosen in the chooser at its rule's limit is
// stored, and the project file opens again without a damaged-file box and
// with that quantity; one over the limit is refused on OK with the limit
// named. The limits are those of the rule table set so that the drop-down's
// "2" lies over them: a group controller of a unit alone in its zone is held
// to its limit as one of a zone is.
TEST_F(ChooserTest, EachKindAtItsLimitOpensAgainAsStoredAndOverItIsRefused) {
  // A case gives the limit rows of one model, the quantity that must be accepted and stored, and
  // the message for one more. The group controller cases without a zone and the wired ones in a
  // zone give the two statuses different limits, so using the wrong one changes the result.
  struct Case {
    const char* szName;
    bool bAllBrio, bZone, bBrioUnit;
    int nUnit;  // the unit the chooser edits, of its system
    bool bGroup;
    int nMode;
    const wchar_t* szModel;
    const wchar_t* szRules;  // the model's rows of the limit table: (status, quantity), ...
    int nAt;                 // the limit: chosen, stored and read back
    const wchar_t* szOver;   // the refusal of one more; null: none over it can be chosen
    bool bZoneLater;         // then put in a zone whose controller unit has a group controller
  };
  const Case cases[] = {
      {"group controller, unit alone in its zone", true, false, true, 0, true, 4, L"GRC-26", L"(0, 2), (1, 1)", 1,
       L"GRC-26 can be select at most 1.", false},
      {"group controller of a zone", true, true, true, 0, true, 4, L"GRC-26", L"(0, 2), (1, 1)", 1,
       L"GRC-26 can be select at most 1.", false},
      {"group controller among the wired, alone", false, false, false, 0, false, 1, L"CCM-256", L"(0, 2), (1, 1)", 1,
       L"CCM-256 can be select at most 1.", false},
      {"group controller among the wired, zone with a group controller", false, true, false, 1, false, 1, L"CCM-256",
       L"(0, 1), (1, 2)", 1, L"CCM-256 can be select at most 1.", false},
      {"wired controller", false, false, false, 0, false, 1, L"WRC-10", L"(0, 1), (1, 2)", 1,
       L"WRC-10 can be select at most 1.", false},
      {"wireless remote controller", false, false, false, 0, false, 0, L"IRC-10", L"(0, 1)", 1,
       L"IRC-10 can be select at most 1.", false},
      {"accessory", false, false, false, 0, false, 2, L"ACC-01", L"(0, 1)", 1, L"ACC-01 can be select at most 1.", false},
      {"wired controller without a rule", false, false, false, 0, false, 1, L"WRC-10", L"", 2, nullptr, false},
      {"group controller alone, the demo's limits", true, false, true, 0, true, 4, L"GRC-26", L"(0, 1), (1, 2)", 2,
       nullptr, false},
      // Chosen where the zone had no group controller; the file does not keep
      // what the zone held then, so a later group controller cuts nothing.
      {"group controller among the wired, alone, then in a zone with one", false, false, false, 0, false, 1,
       L"CCM-256", L"(0, 1), (1, 2)", 2, nullptr, true},
  };
  const CString szFile = m_folder.Win("limits.vrf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    // The tables live for the whole test, so the model's rows from an earlier case or from the
    // demo data have to go before this case's own are added.
    Execute(CString(L"DELETE FROM _controlleMaxConnectQuantity WHERE model = '") + c.szModel + L"'");
    if (*c.szRules != 0) {
      CString szRows = c.szRules;
      // Puts the model into every row of the case: "(0, 2), (1, 1)" for GRC-26 becomes "('GRC-26',
      // 0, 2), ('GRC-26', 1, 1)". An empty string skips the insert and leaves the model without a
      // limit.
      szRows.Replace(L"(", CString(L"('") + c.szModel + L"', ");
      Execute(L"INSERT INTO _controlleMaxConnectQuantity (model, control_status, max_quantity) VALUES " + szRows);
    }
    m_pProject.reset();
    m_pBrio = m_pOther = nullptr;
    Build(c.bAllBrio, 2, c.bZone);
    // Choosing among the wired ones: the zone's controller unit holds a group controller.
    if (c.bZone && !c.bGroup) Other(0)->m_ArrayGroupController.Add(Entry(L"GRC-310", 1, 4));
    // Looks the unit up anew on each call, because m_pBrio and m_pOther are pointed at the
    // reopened project further down. A pointer kept from here would then belong to a destroyed
    // project.
    const auto unit = [&]() { return c.bBrioUnit ? Brio(c.nUnit) : Other(c.nUnit); };
    // The return type is spelled out because a lambda would otherwise deduce a plain value and
    // hand back a copy of the list.
    const auto list = [&]() -> HArrayController& {
      return c.bGroup ? unit()->m_ArrayGroupController : unit()->m_ArrayStandardController;
    };
    // The quantity chosen in the row's drop-down, then OK; a refusal's box
    // answered and the dialog, still open, cancelled.
    const auto choose = [&](int nQuantity, CScriptedResponder& script, bool bRefused) {
      script.OnDialog(IDD_WIRE_CONTROLLER, [&, nQuantity](CModalRequest& r) {
        auto* pList = static_cast<CGridListCtrlEx*>(List(r.pWnd, IDC_LIST_WIRE_CONTROLLER));
        const int nRow = RowOf(pList, c.szModel);
        // The drop-down starts at quantity 1, so quantity n is item n - 1. If the row is missing,
        // RowOf has already reported it and OK still ends the dialog.
        if (nRow >= 0) ChooseChooserQuantity(pList, nRow, nQuantity - 1);
        return IDOK;
      });
      if (bRefused) script.OnMessageBox(IDOK).OnDialog(IDD_WIRE_CONTROLLER, IDCANCEL);
      CWireControllerDlg dlg(unit(), c.bGroup, c.nMode);
      return dlg.DoModal();
    };
    CScriptedResponder at;
    EXPECT_EQ(choose(c.nAt, at, false), IDOK);
    // One entry is the dialog alone: at the limit no message comes up.
    EXPECT_EQ(at.Shown().size(), 1u);
    HController stored;
    ASSERT_TRUE(list().FindByModel(c.szModel, stored));
    EXPECT_EQ(stored.m_nNum, c.nAt);
    const CString szBefore = Describe(list());
    if (c.bZoneLater) {
      // Moves the neighbour into this unit's zone and gives the unit a group controller after the
      // choice was made. Under the new state the limit would be 1, but the stored 2 must come back
      // from the file unchanged.
      Other(1)->m_nControlZoneNo = unit()->m_nControlZoneNo;
      unit()->m_ArrayGroupController.Add(Entry(L"GRC-310", 1, 4));
    }

    // Saved and opened again: no box, the quantity as it was chosen.
    ASSERT_EQ(Project().SaveProjectToFile(szFile), 1);
    // A responder without a script only records here, so a box shown while the file is opened
    // would appear in Shown().
    CScriptedResponder none;
    auto pBack = std::make_unique<CProject>();
    ASSERT_EQ(pBack->OpenProjectData(szFile), 1);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_EQ(Utf8(pBack->DamagedByReadText()), "");
    // The old project is destroyed by this assignment, which invalidates both system pointers;
    // they are set again right after it, in the order in which Build added the systems.
    m_pProject = std::move(pBack);
    m_pBrio = m_pProject->m_ArrayUnitSystem[0];
    m_pOther = c.bAllBrio ? nullptr : m_pProject->m_ArrayUnitSystem[1];
    // The reopened units get the same call that Build makes after setting zones, so that the
    // second round of choosing starts from the same state as the first.
    for (CUnitSystem* pSystem : {m_pBrio, m_pOther})
      if (pSystem != nullptr)
        for (CInUnitMap* pUnit : Indoors(*pSystem)) pUnit->RefreshDrawControlFlag();
    EXPECT_EQ(Describe(list()), szBefore);

    if (c.szOver == nullptr) continue;
    // One more: refused with its limit, the dialog stays, the list is kept.
    CScriptedResponder over;
    // With a limit of 1 this chooses 2. The refusal adds the box and the reopened dialog to what
    // is shown, 3 in all, and the list read from the file must stay as it was.
    EXPECT_EQ(choose(c.nAt + 1, over, true), IDCANCEL);
    ASSERT_EQ(over.Shown().size(), 3u);
    EXPECT_EQ(over.Shown()[1].strText, CString(c.szOver));
    EXPECT_EQ(Describe(list()), szBefore);
  }
}

TEST_F(ChooserTest, ExcludedCombinationsClearTheBoxAndTheNoteShowsOnADoubleClick) {
  Build(false, 2, true);
  CInUnitMap* pZoneUnit = Other(0);
  // States the condition the test rests on: the first unit of the zone is its controller unit, so
  // the group controller added to it counts for the whole zone.
  ASSERT_EQ(pZoneUnit->m_bZoneController, 1);
  pZoneUnit->m_ArrayGroupController.Add(Entry(L"GRC-16", 1, 4));
  CScriptedResponder script;
  script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
    CListCtrl* pList = List(r.pWnd, IDC_LIST_WIRE_CONTROLLER);
    const int nRow = RowOf(pList, L"IRC-10");
    EXPECT_TRUE(port::user::ClickCheckBox(pList, nRow));  // the zone's group controller excludes it
    EXPECT_FALSE(pList->GetCheck(nRow));
    EXPECT_EQ(pList->GetItemText(nRow, 1), CString(L"0"));
    Picture(r.pWnd, "chooser_mode0.png");
    CRect rc;
    // Column 2 holds the note. The double click must bring up its full text in a box of its own,
    // the second of the two scripted.
    pList->GetSubItemRect(nRow, 2, LVIR_BOUNDS, rc);
    port::user::Mouse(pList, WM_LBUTTONDBLCLK, POINT{rc.CenterPoint().x, rc.CenterPoint().y}, MK_LBUTTON);
    return IDCANCEL;
  });
  script.OnMessageBox(IDOK).OnMessageBox(IDOK);
  CWireControllerDlg dlg(Other(1), false, 0);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  // Only the last 54 characters are compared, which is the length of this sentence; whatever the
  // message says before it is left unchecked.
  EXPECT_EQ(script.Shown()[1].strText.Right(54), CString(L"These controllers can't be connected at the same time."));
  EXPECT_EQ(script.Shown()[2].strText, CString(L"Wireless remote controller for up to 1 indoor units."));
  EXPECT_EQ(script.Shown()[2].strCaption, CString(L"Note"));
  EXPECT_EQ(script.Shown()[2].nIcon, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(Other(1)->m_ArrayStandardController.GetSize(), 0);

  // A Brio unit's own group controllers alone may be excluded as well.
  Execute(L"INSERT INTO _controllerMutexRule_IDU (group_control, wired_control, is_ok) VALUES ('GRC-26#1', '', 'FALSE')");
  CScriptedResponder brio;
  brio.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
    CListCtrl* pList = List(r.pWnd, IDC_LIST_WIRE_CONTROLLER);
    const int nRow = RowOf(pList, L"GRC-26");
    // The rule inserted above names the group side as GRC-26#1, the model#quantity form that
    // GetModelsText produces, with nothing on the wired side. One GRC-26 is therefore excluded by
    // itself, and its tick does not stay.
    EXPECT_TRUE(port::user::ClickCheckBox(pList, nRow));
    EXPECT_FALSE(pList->GetCheck(nRow));
    return IDCANCEL;
  });
  brio.OnMessageBox(IDOK);
  CWireControllerDlg brioDlg(Brio(0), true, 4);
  EXPECT_EQ(brioDlg.DoModal(), IDCANCEL);
  ASSERT_EQ(brio.Shown().size(), 2u);
  EXPECT_EQ(brio.Shown()[1].strText.Right(54), CString(L"These controllers can't be connected at the same time."));
}

TEST_F(ChooserTest, AWirelessControllerForAHighStaticPressureUnitBringsANoticeOnly) {
  Build(false, 1);
  CInUnitMap* pUnit = Other();
  // The notice depends on this model, not on the product name, which is still the four-way
  // cassette from Build.
  pUnit->m_pUnit->m_szModel = L"HSD-280";
  CScriptedResponder script;
  script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
    CListCtrl* pList = List(r.pWnd, IDC_LIST_WIRE_CONTROLLER);
    EXPECT_TRUE(port::user::ClickCheckBox(pList, RowOf(pList, L"IRC-10")));
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  CWireControllerDlg dlg(pUnit, false, 0);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The dialog and one box, with no second showing of the dialog: the notice does not hold up OK,
  // and the controller is stored.
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText,
            CString(L"Please replace the display board position so that you can receive the remote control signal."));
  EXPECT_EQ(Describe(pUnit->m_ArrayStandardController), CString(L"IRC-10#1/0"));
}

TEST_F(ChooserTest, PicturesOfTheAccessoryAndGroupModes) {
  Build(false, 2, true);
  for (auto [nMode, bGroup, szName] : {std::tuple{2, false, "chooser_mode2.png"}, std::tuple{4, true, "chooser_mode4.png"}}) {
    CScriptedResponder script;
    // The name gets a capture of its own because a lambda cannot capture a structured binding
    // directly before C++20.
    script.OnDialog(IDD_WIRE_CONTROLLER, [&, szName = szName](CModalRequest& r) {
      Picture(r.pWnd, szName);
      return IDCANCEL;
    });
    CWireControllerDlg dlg(Other(), bGroup, nMode);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

// ---------------------------------------------------------------------------
// The copy dialog

class CopyDialogTest : public ChooserTest {};

TEST_F(CopyDialogTest, EveryOtherIndoorUnitIsListedWithItsLabel) {
  Build(false, 3);
  std::vector<CInUnitMap*> brio = Indoors(*m_pBrio), other = Indoors(*m_pOther);
  // The Brio units share zone 2 and have the numbers 1 to 3, the others have zones 4 to 6 and
  // numbers 7 to 9, so each part of a label can be traced to its source.
  for (size_t i = 0; i < 3; i++) {
    brio[i]->m_nControlZoneNo = 2;
    brio[i]->m_nNo = static_cast<int>(i) + 1;
    other[i]->m_nControlZoneNo = static_cast<int>(i) + 4;
    other[i]->m_nNo = static_cast<int>(i) + 7;
  }
  // A number text replaces prefix and number: this unit is labelled B-2-A'1, while its neighbour
  // without one gets B-2-IDU3 from the project's prefix.
  brio[1]->m_szNo = L"A'1";
  Project().m_szIndoorUnitPrefix = L"IDU";
  CScriptedResponder script;
  script.OnDialog(IDD_COPY_CONTROL, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Copy to..."));
    CListCtrl* pList = List(r.pWnd, IDC_LIST_COPY_UNITS);
    // Five of the six units are listed; the source, brio[0], is left out.
    EXPECT_EQ(Column(pList, 0), Texts({L"B", L"B", L"R", L"R", L"R"}));
    EXPECT_EQ(Column(pList, 1), Texts({L"B-2-A'1", L"B-2-IDU3", L"R-4-IDU7", L"R-5-IDU8", L"R-6-IDU9"}));
    for (int nID : {IDC_CHECK_VXK, IDC_CHECK_RC, IDC_CHECK_ASSY})
      EXPECT_EQ(static_cast<CButton*>(r.pWnd->GetDlgItem(nID))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(WindowText(r.pWnd->GetDlgItem(IDC_CHECK_VXK)), CString(L"Wired"));
    Picture(r.pWnd, "copy.png");
    // Copying without a target keeps the dialog open and changes nothing.
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));
    // Returning 0 presses no button, so it is the dialog that decides whether the click on Copy
    // closes it. Here it stays open and takes its next answer, Cancel, from the script.
    return 0;
  });
  script.OnDialog(IDD_COPY_CONTROL, IDCANCEL);
  // Gives the source something to copy, so that the empty lists of the targets at the end mean
  // something.
  brio[0]->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1));
  CCopyControlDlg dlg(brio[0]);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  for (CInUnitMap* p : {brio[1], brio[2], other[0]}) EXPECT_EQ(p->m_ArrayStandardController.GetSize(), 0);
}

TEST_F(CopyDialogTest, TheBoxesChooseTheKindsAndACopyMadeTwiceEqualsOne) {
  struct Case {
    bool bVXK, bRC, bASSY;
    const wchar_t* szTarget;
  };
  // A ticked kind is removed from the target and the source's entries of that kind are added at
  // the end. With only the wired box ticked, WRC-11 and GRC-26 go, IRC-20 and ACC-02 stay in
  // front, and WRC-10 and GRC-16 follow: group controllers travel with the wired ones. With all
  // boxes ticked the result has the source's own order.
  const Case cases[] = {
      {true, true, true, L"WRC-10#1/1 IRC-10#2/0 ACC-01#1/2 GRC-16#1/4"},
      {true, false, false, L"IRC-20#1/0 ACC-02#1/2 WRC-10#1/1 GRC-16#1/4"},
      {false, true, false, L"WRC-11#1/1 ACC-02#1/2 GRC-26#1/4 IRC-10#2/0"},
      {false, false, true, L"WRC-11#1/1 IRC-20#1/0 GRC-26#1/4 ACC-01#1/2"},
      {false, false, false, L"WRC-11#1/1 IRC-20#1/0 ACC-02#1/2 GRC-26#1/4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.szTarget).GetString());
    m_pProject.reset();
    m_pBrio = m_pOther = nullptr;
    Build(false, 2);
    CInUnitMap* pSource = Other(0);
    CInUnitMap* pTarget = Brio(1);
    for (const HController& e : {Entry(L"WRC-10", 1, 1), Entry(L"IRC-10", 2, 0), Entry(L"ACC-01", 1, 2), Entry(L"GRC-16", 1, 4)})
      pSource->m_ArrayStandardController.Add(e);
    for (const HController& e : {Entry(L"WRC-11", 1, 1), Entry(L"IRC-20", 1, 0), Entry(L"ACC-02", 1, 2), Entry(L"GRC-26", 1, 4)})
      pTarget->m_ArrayStandardController.Add(e);
    pTarget->m_ArrayGroupController.Add(Entry(L"GRC-310", 1, 4));
    // The second round starts from the result of the first and must give the same text; a copy
    // that only appended would double the entries.
    for (int nCopy = 0; nCopy < 2; nCopy++) {
      CScriptedResponder script;
      script.OnDialog(IDD_COPY_CONTROL, [&](CModalRequest& r) {
        CListCtrl* pList = List(r.pWnd, IDC_LIST_COPY_UNITS);
        // The list leaves out the source, Other(0), so its rows are Brio 0, Brio 1 and Other 1,
        // and row 1 is pTarget.
        EXPECT_TRUE(port::user::SelectItem(pList, 1));  // the Brio system's second unit
        // All three boxes are ticked when the dialog opens, so only those a case does not want are
        // clicked.
        const std::pair<int, bool> boxes[] = {{IDC_CHECK_VXK, c.bVXK}, {IDC_CHECK_RC, c.bRC}, {IDC_CHECK_ASSY, c.bASSY}};
        for (auto [nID, bTicked] : boxes)
          if (!bTicked) port::user::Click(r.pWnd->GetDlgItem(nID));
        port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));
        // Presses nothing itself: the IDOK expected from DoModal comes from the Copy button, which
        // closes the dialog once a target is selected.
        return 0;
      });
      CCopyControlDlg dlg(pSource);
      EXPECT_EQ(dlg.DoModal(), IDOK);
      EXPECT_EQ(Describe(pTarget->m_ArrayStandardController), CString(c.szTarget)) << "copy " << nCopy + 1;
    }
    // Copying works on the standard list only. The target's own group controller stays, even where
    // GRC-26 in the standard list was replaced.
    EXPECT_EQ(Describe(pTarget->m_ArrayGroupController), CString(L"GRC-310#1/4"));
    EXPECT_EQ(Describe(pSource->m_ArrayStandardController), CString(L"WRC-10#1/1 IRC-10#2/0 ACC-01#1/2 GRC-16#1/4"));
  }
}

// ---------------------------------------------------------------------------
// The selection dialog

class SelectDialogTest : public ChooserTest {
 protected:
  // The models of the rows the grid shows (height above 0).
  static std::vector<CString> Shown(CControllerSelectDlg& dlg) {
    std::vector<CString> v;
    // Row 0 is the header and column 4 holds the model. Rows that are left out remain in the grid
    // with a height of 0, so GetRowCount alone would count them too.
    for (int r = 1; r < dlg.m_Grid.GetRowCount(); r++)
      if (dlg.m_Grid.GetRowHeight(r) > 0) v.push_back(dlg.m_Grid.GetItemText(r, 4));
    return v;
  }
  static CString Entries(const CArray<Controller, const Controller&>& list) {
    CString sz;
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
      CString one;
      // Written as model/drawn#quantity: "ACC-01/0#3" is an ACC-01 that is not drawn, three times.
      one.Format(L"%s%s/%d#%d", i ? L" " : L"", list[i].m_szControlModel.GetString(), list[i].m_bDrawControlModel,
                 list[i].m_nNum);
      sz += one;
    }
    return sz;
  }
  // The quantity defaults to 1, so a result of 0 after the dialog shows that the number passed in
  // was not the one used.
  static Controller Item(const wchar_t* szModel, int bDraw, int nNum = 1) {
    Controller c;
    c.m_szControlModel = szModel;
    c.m_bDrawControlModel = bDraw;
    c.m_nNum = nNum;
    return c;
  }
};

TEST_F(SelectDialogTest, RowsTheUnitsProductForbidsOrTheShowTypeLeavesOutHaveNoHeight) {
  CopyPictures({"WRC.bmp", "IRC.bmp", "GRC.bmp", "ACC.bmp", "CCM.bmp"});
  Build(false, 1);
  CInUnitMap* pUnit = Other();
  struct Case {
    const wchar_t* szProduct;
    const wchar_t* szModel;
    int nShowType;
    std::vector<CString> shown;
  };
  const std::vector<CString> all = Texts({L"WRC-10", L"WRC-20", L"IRC-10", L"GRC-16", L"WRC-30", L"WRC-11", L"VXK-52T/RM",
                                          L"NTA-2", L"NTA-4", L"GRC-26", L"GRC-310", L"CCM-256", L"IRC-20", L"ACC-01",
                                          L"ACC-02"});
  // The duct unit loses IRC-10 and IRC-20 from the 15 rows, which leaves 13. Show type 1 gives 6
  // of these and show type 2, tried on the cassette, the other 7, so the two types split the list
  // without overlap.
  const Case cases[] = {
      {L"Four-way cassette", L"WAL-28", 0, all},
      {L"High static duct unit", L"HSD-71", 0,
       Texts({L"WRC-10", L"WRC-20", L"GRC-16", L"WRC-30", L"WRC-11", L"VXK-52T/RM", L"NTA-2", L"NTA-4", L"GRC-26",
              L"GRC-310", L"CCM-256", L"ACC-01", L"ACC-02"})},
      {L"High static duct unit", L"HSD-71", 1, Texts({L"WRC-10", L"WRC-30", L"WRC-11", L"VXK-52T/RM", L"ACC-01", L"ACC-02"})},
      {L"Four-way cassette", L"WAL-28", 2,
       Texts({L"WRC-20", L"GRC-16", L"NTA-2", L"NTA-4", L"GRC-26", L"GRC-310", L"CCM-256"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nShowType);
    pUnit->m_pUnit->m_szProductName = c.szProduct;
    pUnit->m_pUnit->m_szModel = c.szModel;
    CArray<Controller, const Controller&> list;
    CControllerSelectDlg dlg(pUnit, list, c.nShowType);
    CScriptedResponder script;
    script.OnDialog(IDD_CONTROLLER_SELECT, [&](CModalRequest& r) {
      EXPECT_EQ(r.strCaption, CString(L"Select controller"));
      EXPECT_EQ(Shown(dlg), c.shown);
      EXPECT_EQ(dlg.m_Grid.GetItemText(0, 2), CString(L"Quantity"));
      if (c.nShowType == 1) {
        Picture(r.pWnd, "select_hidden.png");
        // A larger window keeps the grid 10 pixels inside and the buttons in the corner.
        r.pWnd->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
        // GetWindowRect gives screen coordinates, so both rectangles are converted to the dialog's
        // client area before they are compared. The grid ends 40 pixels above the lower edge,
        // which leaves room for the buttons.
        CRect client, grid, cancel;
        r.pWnd->GetClientRect(&client);
        dlg.m_Grid.GetWindowRect(&grid);
        r.pWnd->ScreenToClient(&grid);
        EXPECT_EQ(grid, CRect(10, 10, client.right - 10, client.bottom - 40));
        r.pWnd->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        r.pWnd->ScreenToClient(&cancel);
        EXPECT_EQ(cancel.BottomRight(), CPoint(client.right - 10, client.bottom - 10));
      }
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  // Without controllers in the catalogue the grid has its header row only.
  Catalogue().m_ControllerArray.RemoveAll();
  // The catalogue was emptied just above, which affects every later dialog of this test, so this
  // part has to stay at the end.
  CArray<Controller, const Controller&> list;
  CControllerSelectDlg dlg(pUnit, list, 0);
  CScriptedResponder script;
  script.OnDialog(IDD_CONTROLLER_SELECT, [&](CModalRequest&) {
    EXPECT_EQ(dlg.m_Grid.GetRowCount(), 1);
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(SelectDialogTest, ClicksKeepOneWiredControllerAndTheFirstChosenIsDrawn) {
  Build(false, 1);
  CInUnitMap* pUnit = Other();
  // Supplies the quantity shown in the grid's row for ACC-01. The working list given to the dialog
  // is empty, so the 3 can come only from here.
  pUnit->ControllAr.Add(Item(L"ACC-01", 0, 3));  // the unit's stored quantity
  CArray<Controller, const Controller&> list;
  CControllerSelectDlg dlg(pUnit, list, 0);
  // The grid has its rows only while the dialog is open, so the row is searched at each use. The
  // result is -1 if no row has the model.
  auto row = [&](const wchar_t* szModel) {
    for (int r = 1; r < dlg.m_Grid.GetRowCount(); r++)
      if (dlg.m_Grid.GetItemText(r, 4) == szModel) return r;
    return -1;
  };
  CScriptedResponder script;
  script.OnDialog(IDD_CONTROLLER_SELECT, [&](CModalRequest&) {
    EXPECT_TRUE(port::user::ClickCell(&dlg.m_Grid, row(L"WRC-10"), 0));
    // Column 0 is the choice and column 1 the drawn mark. A first wired controller gets both with
    // one click; the quantity in the working list is still 0.
    EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(L"WRC-10/1#0"));
    EXPECT_TRUE(dlg.m_Grid.GetCheck(row(L"WRC-10"), 1));
    EXPECT_TRUE(port::user::ClickCell(&dlg.m_Grid, row(L"IRC-10"), 0));  // a second wired one replaces it
    EXPECT_FALSE(dlg.m_Grid.GetCheck(row(L"WRC-10"), 0));
    EXPECT_TRUE(port::user::ClickCell(&dlg.m_Grid, row(L"ACC-01"), 0));  // one that is not drawn stays beside it
    // WRC-10 gave way to IRC-10, as one wired controller is kept at a time, while ACC-01 was added
    // beside it. Its flag is 1 in the working list although its drawn box in the grid is clear; OK
    // puts the two in agreement.
    EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(L"IRC-10/1#0 ACC-01/1#0"));
    EXPECT_TRUE(port::user::ClickCell(&dlg.m_Grid, 0, 0));  // the header does nothing
    EXPECT_TRUE(dlg.m_Grid.GetCheck(row(L"IRC-10"), 0));
    EXPECT_TRUE(dlg.m_Grid.GetCheck(row(L"IRC-10"), 1));
    EXPECT_FALSE(dlg.m_Grid.GetCheck(row(L"ACC-01"), 1));
    EXPECT_EQ(dlg.m_Grid.GetItemText(row(L"ACC-01"), 2), CString(L"3"));
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // OK takes over the grid's state: ACC-01 gets drawn flag 0 and the 3 from its quantity cell, and
  // IRC-10 keeps its drawn flag and the quantity 0.
  EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(L"IRC-10/1#0 ACC-01/0#3"));
}

// A quantity typed into the grid is checked when its edit ends: what is no
// whole number from 0 to 999 is refused with a box naming the column and its
// range, and the cell keeps its quantity; a quantity within is taken.
TEST_F(SelectDialogTest, TypedQuantitiesAreCheckedWhereTheyAreTyped) {
  Build(false, 1);
  CInUnitMap* pUnit = Other();
  pUnit->ControllAr.Add(Item(L"ACC-01", 0, 3));
  CArray<Controller, const Controller&> list;
  list.Add(Item(L"ACC-01", 0, 3));
  CControllerSelectDlg dlg(pUnit, list, 0);
  // Filled in by the dialog's handler, since the rows exist only then. The lambda below reads it
  // by reference at each call.
  int nRow = -1;
  // Follows what typing does: open the cell's edit control, set its text, end the editing. The
  // check of the number is tied to the end of the editing, so setting the text alone would not
  // trigger it.
  const auto typeIntoQuantity = [&](const wchar_t* szText) {
    ASSERT_TRUE(dlg.m_Grid.EditCell(nRow, 2));
    CWnd* pEdit = dlg.m_Grid.GetDlgItem(IDC_INPLACE_CONTROL);
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetWindowText(szText);
    dlg.m_Grid.EndEditing();
  };
  const CString szRange = L"\nQuantity takes a whole number from 0 to 999.";
  CScriptedResponder script;
  script.OnDialog(IDD_CONTROLLER_SELECT, [&](CModalRequest&) {
    for (int r = 1; r < dlg.m_Grid.GetRowCount(); r++)
      if (dlg.m_Grid.GetItemText(r, 4) == L"ACC-01") nRow = r;
    EXPECT_GT(nRow, 0);
    // 1e400 is beyond the range of a double and is reported as no number, whereas 1000 is a proper
    // number just past the upper end and gets the message about the range.
    for (const auto& [szText, szBox] : {std::pair<const wchar_t*, CString>{L"abc", L"\"abc\" is not a number." + szRange},
                                        {L"", L"Nothing was typed." + szRange},
                                        {L"-", L"\"-\" is not a number." + szRange},
                                        {L"1e400", L"\"1e400\" is not a number." + szRange},
                                        {L"1000", L"1000 is outside the range." + szRange}}) {
      SCOPED_TRACE(CStringA(szText).GetString());
      // A responder for each text, inside the handler of the outer one, keeps the count of boxes
      // to the one this text brings up.
      CScriptedResponder boxes;
      boxes.OnMessageBox(IDOK);
      typeIntoQuantity(szText);
      EXPECT_TRUE(numberfields::Settle());
      EXPECT_EQ(boxes.Shown().size(), 1u);
      // Guards the index below: without a box the count above has already failed, and entry 0
      // would not exist.
      if (!boxes.Shown().empty()) {
        EXPECT_EQ(boxes.Shown()[0].strText, szBox);
      }
      // The refused text is not left in the cell, so each round starts again from 3.
      EXPECT_EQ(dlg.m_Grid.GetItemText(nRow, 2), CString(L"3"));
    }
    typeIntoQuantity(L"5");
    EXPECT_TRUE(numberfields::Settle());
    EXPECT_EQ(dlg.m_Grid.GetItemText(nRow, 2), CString(L"5"));
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(L"ACC-01/0#5"));
}

// A quantity typed for a controller is the person's choice of it: the row is
// ticked as a click on its box ticks it (the first wired one drawn), and keeps
// the typed quantity; 0 unticks it. A click on a row's picture, model or name
// leaves its tick as it was.
TEST_F(SelectDialogTest, ATypedQuantityTicksTheRowAndZeroUnticksIt) {
  Build(false, 1);
  CInUnitMap* pUnit = Other();
  pUnit->ControllAr.Add(Item(L"ACC-01", 0, 1));
  CArray<Controller, const Controller&> list;
  list.Add(Item(L"ACC-01", 0, 1));
  CControllerSelectDlg dlg(pUnit, list, 0);
  const auto row = [&](const wchar_t* szModel) {
    for (int r = 1; r < dlg.m_Grid.GetRowCount(); r++)
      if (dlg.m_Grid.GetItemText(r, 4) == szModel) return r;
    return -1;
  };
  const auto type = [&](int nRow, const wchar_t* szText) {
    ASSERT_TRUE(dlg.m_Grid.EditCell(nRow, 2));
    CWnd* pEdit = dlg.m_Grid.GetDlgItem(IDC_INPLACE_CONTROL);
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetWindowText(szText);
    dlg.m_Grid.EndEditing();
  };
  struct Step {
    const wchar_t* szModel;
    const wchar_t* szTyped;
    const wchar_t* szChosen;  // the working list after the step
  };
  // Each step builds on the one before. Typing 2 for WRC-10 ticks and draws it; IRC-10 then takes
  // its place; 0 for ACC-01 removes the entry the list began with; ACC-02 is added at the end. The
  // typed quantities stay in the grid for now, which is why new entries read #0.
  const Step steps[] = {
      {L"WRC-10", L"2", L"ACC-01/0#1 WRC-10/1#0"},
      {L"IRC-10", L"1", L"ACC-01/0#1 IRC-10/1#0"},  // a second wired one replaces the first
      {L"ACC-01", L"0", L"IRC-10/1#0"},
      {L"ACC-02", L"3", L"IRC-10/1#0 ACC-02/1#0"},
  };
  CScriptedResponder script;
  script.OnDialog(IDD_CONTROLLER_SELECT, [&](CModalRequest&) {
    for (const Step& step : steps) {
      SCOPED_TRACE(Utf8(step.szModel));
      const int nRow = row(step.szModel);
      if (nRow <= 0) {
        ADD_FAILURE() << "no row";
        continue;
      }
      type(nRow, step.szTyped);
      // The row must be ticked for any text but "0", including rows that were not ticked before
      // the typing.
      EXPECT_EQ(static_cast<bool>(dlg.m_Grid.GetCheck(nRow, 0)), CString(step.szTyped) != L"0");
      EXPECT_EQ(dlg.m_Grid.GetItemText(nRow, 2), CString(step.szTyped));
      EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(step.szChosen));
    }
    // After the steps IRC-10 is ticked and WRC-20 is not, so the clicks are tried on both states.
    for (const wchar_t* szModel : {L"IRC-10", L"WRC-20"})
      for (int nCol : {3, 4, 5}) {
        const BOOL bTicked = dlg.m_Grid.GetCheck(row(szModel), 0);
        EXPECT_TRUE(port::user::ClickCell(&dlg.m_Grid, row(szModel), nCol));
        EXPECT_EQ(dlg.m_Grid.GetCheck(row(szModel), 0), bTicked) << Utf8(szModel) << " column " << nCol;
      }
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // OK moves the typed 1 and 3 from the grid into the list, and ACC-02 loses the drawn flag
  // because IRC-10 is the one that is drawn.
  EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(L"IRC-10/1#1 ACC-02/0#3"));
}

TEST_F(SelectDialogTest, OkRefusesTwoWiredControllersSingleUnitOnesInAZoneAndTheMatchRule) {
  struct Case {
    const char* szName;
    bool bZone;
    const wchar_t* szProduct;
    std::vector<Controller> list;
    const wchar_t* szMessage;  // empty: accepted
    const wchar_t* szResult;
  };
  // In the accepted case with two entries, WRC-10 moves ahead of ACC-01 and becomes the drawn one.
  // The quantities end at 0, not at the 1 that Item sets, because the unit itself stores no
  // controllers. In the Fresh air unit case ACC-01 is none of the models the rule asks for, so OK
  // is refused.
  const Case cases[] = {
      {"two wired", false, L"Four-way cassette", {Item(L"WRC-10", 1), Item(L"WRC-11", 0)},
       L"Can't select multiple wired controller at the same time.", L""},
      {"single-unit controller in a zone", true, L"Four-way cassette", {Item(L"WRC-10", 1)},
       L"WRC-10 can only connect single indoor unit.", L""},
      {"single-unit controller alone", false, L"Four-way cassette", {Item(L"WRC-10", 1)}, L"", L"WRC-10/1#0"},
      {"the first wired one is drawn", false, L"Four-way cassette", {Item(L"ACC-01", 0), Item(L"WRC-10", 0)}, L"",
       L"WRC-10/1#0 ACC-01/0#0"},
      {"match rule", false, L"Fresh air unit", {Item(L"ACC-01", 0)}, L"Please select at least one controller[WRC-10,WRC-30].",
       L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pProject.reset();
    m_pBrio = m_pOther = nullptr;
    Build(false, 2, c.bZone);
    CInUnitMap* pUnit = Other();
    pUnit->m_pUnit->m_szProductName = c.szProduct;
    CArray<Controller, const Controller&> list;
    for (const Controller& e : c.list) list.Add(e);
    CControllerSelectDlg dlg(pUnit, list, 0);
    CScriptedResponder script;
    // No clicks are needed: the list handed to the constructor is already the choice, and OK is
    // pressed at once.
    script.OnDialog(IDD_CONTROLLER_SELECT, IDOK);
    const bool bRefused = *c.szMessage != 0;
    if (bRefused) script.OnMessageBox(IDOK).OnDialog(IDD_CONTROLLER_SELECT, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), bRefused ? IDCANCEL : IDOK);
    if (!bRefused) {
      EXPECT_EQ(Entries(dlg.m_SelectControllerArray), CString(c.szResult));
      continue;
    }
    ASSERT_GE(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].strText, CString(c.szMessage));
    EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONERROR));
  }
}

// ---------------------------------------------------------------------------
// German texts

TEST_F(ChooserTest, TheDialogsSpeakGerman) {
  // The language is switched before any of the dialogs is created, so that their texts come up in
  // German.
  g_pLanguage->SetLanguage(L"German");
  Build(false, 2, true);
  CCenterControlGroup group;
  CScriptedResponder script;
  // The handlers are registered in the order in which the four dialogs are opened below.
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Gruppe bearbeiten"));
    Picture(r.pWnd, "group_german.png");
    return IDCANCEL;
  });
  script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Kabelfernbedienung wählen"));
    Picture(r.pWnd, "chooser_german.png");
    return IDCANCEL;
  });
  script.OnDialog(IDD_COPY_CONTROL, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Kopieren nach..."));
    Picture(r.pWnd, "copy_german.png");
    return IDCANCEL;
  });
  script.OnDialog(IDD_CONTROLLER_SELECT, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Regler wählen"));
    Picture(r.pWnd, "select_german.png");
    return IDCANCEL;
  });
  CCenterControllerDlg groupDlg(&group);
  EXPECT_EQ(groupDlg.DoModal(), IDCANCEL);
  CWireControllerDlg chooser(Other(), false, 1);
  EXPECT_EQ(chooser.DoModal(), IDCANCEL);
  CCopyControlDlg copy(Other());
  EXPECT_EQ(copy.DoModal(), IDCANCEL);
  CArray<Controller, const Controller&> list;
  CControllerSelectDlg select(Other(), list, 0);
  EXPECT_EQ(select.DoModal(), IDCANCEL);
}

// ---------------------------------------------------------------------------
// Bad input

TEST_F(ChooserTest, AUnitWithoutRecordOrSystemUnreadableRulesAndNoCatalogue) {
  Execute(L"DROP TABLE _controlleMaxConnectQuantity");
  Execute(L"DROP TABLE _controllerMutexRule_sys");
  Execute(L"DROP TABLE _controllerMatchRule");
  // A unit made on its own, with neither a unit record nor a system, which the dialogs have to
  // accept.
  CInUnitMap bare;
  {
    CScriptedResponder script;
    script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
      CListCtrl* pList = List(r.pWnd, IDC_LIST_WIRE_CONTROLLER);
      const int nRow = RowOf(pList, L"WRC-10");
      EXPECT_TRUE(port::user::ClickCheckBox(pList, nRow));
      // With the limit and partner tables dropped nothing restricts the quantity, so 2 is stored
      // and no box is scripted.
      pList->SetItemText(nRow, 1, L"2");
      return IDOK;
    });
    CWireControllerDlg dlg(&bare, false, 1);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Describe(bare.m_ArrayStandardController), CString(L"WRC-10#2/1"));
  }
  {
    CArray<Controller, const Controller&> list;
    list.Add(SelectDialogTestItem(L"WRC-10"));
    CScriptedResponder script;
    script.OnDialog(IDD_CONTROLLER_SELECT, IDOK);
    CControllerSelectDlg dlg(&bare, list, 0);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.m_SelectControllerArray.GetSize(), 1);
    // The one controller in the list still becomes the drawn one, even though the match rule table
    // is gone.
    EXPECT_EQ(dlg.m_SelectControllerArray[0].m_bDrawControlModel, 1);
  }
  {
    // No project: nothing to copy to.
    CScriptedResponder script;
    // Clicking Copy with an empty list and no source must do nothing, so that the dialog is still
    // there to be cancelled.
    script.OnDialog(IDD_COPY_CONTROL, [&](CModalRequest& r) {
      EXPECT_EQ(List(r.pWnd, IDC_LIST_COPY_UNITS)->GetItemCount(), 0);
      port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_COPY));
      return IDCANCEL;
    });
    CCopyControlDlg dlg(nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  // Without the controller page there is no catalogue to offer.
  m_pPage.reset();
  // The page was removed just above, after the parts that need its catalogue. Both remaining
  // dialogs must open with empty controller lists and still accept OK.
  CCenterControlGroup group;
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(List(r.pWnd, IDC_LIST_CONTROLLER)->GetItemCount(), 0);
    return IDOK;
  });
  script.OnDialog(IDD_WIRE_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(List(r.pWnd, IDC_LIST_WIRE_CONTROLLER)->GetItemCount(), 0);
    return IDOK;
  });
  CCenterControllerDlg groupDlg(&group);
  EXPECT_EQ(groupDlg.DoModal(), IDOK);
  CWireControllerDlg chooser(&bare, false, 1);
  EXPECT_EQ(chooser.DoModal(), IDOK);
  // The unit held WRC-10 twice from the first part. OK in wired mode replaces the wired
  // controllers with the ticked rows, and with no rows that leaves nothing.
  EXPECT_EQ(bare.m_ArrayStandardController.GetSize(), 0);  // the wired controllers chosen: none
}

// ---------------------------------------------------------------------------
// Placement

TEST_F(ChooserTest, EachDialogOpensCentredOverItsOwner) {
  Build(false, 2);
  CWnd owner;
  // An owner placed away from the screen's middle, at 10,10 with a size of 740 by 580, so a dialog
  // centred on it can be told from one centred on the screen.
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 740, 580,
                             nullptr, nullptr));
  CRect rcOwner;
  owner.GetWindowRect(&rcOwner);
  CScriptedResponder script;
  // One handler for each template, in the order the dialogs open. It reports r.nIDTemplate and
  // does not use nID, since the loop variable no longer exists when the handler runs.
  for (UINT nID : {IDD_CENTER_CONTROLLER, IDD_WIRE_CONTROLLER, IDD_COPY_CONTROL, IDD_CONTROLLER_SELECT})
    script.OnDialog(nID, [&](CModalRequest& r) {
      CRect rc;
      r.pWnd->GetWindowRect(&rc);
      // Halving odd widths and heights rounds the centre, so a difference of up to 2 pixels is
      // allowed.
      EXPECT_NEAR(rc.CenterPoint().x, rcOwner.CenterPoint().x, 2) << r.nIDTemplate;
      EXPECT_NEAR(rc.CenterPoint().y, rcOwner.CenterPoint().y, 2) << r.nIDTemplate;
      return IDCANCEL;
    });
  CCenterControlGroup group;
  CCenterControllerDlg groupDlg(&group, &owner);
  EXPECT_EQ(groupDlg.DoModal(), IDCANCEL);
  CWireControllerDlg chooser(Other(), false, 1, &owner);
  EXPECT_EQ(chooser.DoModal(), IDCANCEL);
  CCopyControlDlg copy(Other(), &owner);
  EXPECT_EQ(copy.DoModal(), IDCANCEL);
  CArray<Controller, const Controller&> list;
  CControllerSelectDlg select(Other(), list, 0, &owner);
  EXPECT_EQ(select.DoModal(), IDCANCEL);
  // Destroyed only after the last dialog has closed, as each of them was opened with this window
  // as its owner.
  owner.DestroyWindow();
}

}  // namespace
