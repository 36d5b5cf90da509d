// The controller dialogs driven as a user drives them: the central-controller
// group dialog, the controller chooser, the copy dialog and the controller
// selection dialog, over the demo rule tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CenterControllerDlg.h"
#include "ControllerFixtures.h"
#include "ControllerSelectDlg.h"
#include "CopyControlDlg.h"
#include "WireControllerDlg.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"

namespace {

using port::CModalRequest;
using port::CScriptedResponder;

std::vector<CString> Column(CListCtrl* pList, int nCol) {
  std::vector<CString> texts;
  for (int i = 0; i < pList->GetItemCount(); i++) texts.push_back(pList->GetItemText(i, nCol));
  return texts;
}

std::vector<CString> Texts(std::initializer_list<const wchar_t*> texts) {
  return std::vector<CString>(texts.begin(), texts.end());
}

CString WindowText(CWnd* pWnd) {
  CString sz;
  pWnd->GetWindowText(sz);
  return sz;
}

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
    one.Format(L"%s%s#%d/%d", i ? L" " : L"", list[i].m_szModel.GetString(), list[i].m_nNum, list[i].m_nType);
    sz += one;
  }
  return sz;
}

class ControllerDialogTest : public ControllerDbTest {
 protected:
  void TearDown() override {
    m_pProject.reset();
    ControllerDbTest::TearDown();
  }
  CProject& Project() {
    if (!m_pProject) m_pProject = std::make_unique<CProject>();
    return *m_pProject;
  }
  static CListCtrl* List(CWnd* pDlg, int nID) { return static_cast<CListCtrl*>(pDlg->GetDlgItem(nID)); }
  static void Picture(CWnd* pDlg, const char* szName) { EXPECT_TRUE(testsupport::SavePicture(pDlg, szName)); }

  std::unique_ptr<CProject> m_pProject;
};

// ---------------------------------------------------------------------------
// The group dialog

class GroupDialogTest : public ControllerDialogTest {
 protected:
  void SetUp() override {
    ControllerDialogTest::SetUp();
    // Three systems of 5 outdoor modules and 37 indoor units, and one of another group.
    m_pS1 = AddSystem(Project(), L"S1", SeriesKind::Brio, {L"A", L"B", L"C"}, 13);
    m_pS2 = AddSystem(Project(), L"S2", SeriesKind::Brio, {L"D"}, 12);
    m_pS3 = AddSystem(Project(), L"S3", SeriesKind::Brio, {L"E"}, 12);
    m_pS4 = AddSystem(Project(), L"S4", SeriesKind::Brio, {L"F"}, 2);
    auto* pOther = new CCenterControlGroup;
    pOther->setGroupName(L"CGroup1");
    pOther->AddUnitSystem(m_pS4);
    Project().m_CenterControllers.Add(pOther);
  }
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
    CString sz = group.m_szGroupName + L":";
    for (INT_PTR i = 0; i < group.m_UnitSystemAr.GetSize(); i++) sz += L" " + group.m_UnitSystemAr[i]->GetSystemName();
    return sz + L" | " + Describe(group.m_ArrayController);
  }

  CUnitSystem *m_pS1 = nullptr, *m_pS2 = nullptr, *m_pS3 = nullptr, *m_pS4 = nullptr;
};

TEST_F(GroupDialogTest, ANewGroupTakesTheTickedSystemsAndTheQuantitiesTheLimitsGive) {
  CCenterControlGroup group;
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Edit group"));
    CListCtrl* pSystems = List(r.pWnd, IDC_LIST_SYSTEM);
    CListCtrl* pControllers = List(r.pWnd, IDC_LIST_CONTROLLER);
    EXPECT_EQ(Column(pSystems, 0), Texts({L"S1", L"S2", L"S3"}));  // S4 is in another group
    EXPECT_EQ(Column(pSystems, 1), Texts({L"3", L"1", L"1"}));
    EXPECT_EQ(Column(pSystems, 2), Texts({L"13", L"12", L"12"}));
    // Only Brio-only central and BMS records, central ones first.
    EXPECT_EQ(Column(pControllers, 0), Texts({L"CCM-16", L"CCM-48", L"GTW-16"}));
    for (int i = 0; i < 3; i++) EXPECT_FALSE(pSystems->GetCheck(i));
    for (int i = 0; i < 3; i++) EXPECT_TRUE(port::user::ClickCheckBox(pSystems, i));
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
  EXPECT_EQ(GroupText(group), CString(L"Hall's group: S1 S2 S3 | CCM-16#3/-1 GTW-16#2/-1"));
  EXPECT_TRUE(group.m_ArrayController[1].m_bCheck);
  EXPECT_EQ(group.m_ArrayController[1].m_bIsStandard, 0);
}

TEST_F(GroupDialogTest, CancelAndARefusedOkLeaveTheEditedGroupAsItWas) {
  CCenterControlGroup* pGroup = AddGroup(L"Hall", {m_pS1, m_pS2}, {Entry(L"CCM-16", 3, -1), Entry(L"GTW-16", 2, -1)});
  const CString szBefore = GroupText(*pGroup);
  {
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
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_SYSTEM), 0));
    EXPECT_TRUE(port::user::ClickCheckBox(List(r.pWnd, IDC_LIST_CONTROLLER), 0));
    EXPECT_EQ(Column(List(r.pWnd, IDC_LIST_CONTROLLER), 1), Texts({L"0", L"0", L"1"}));
    return IDOK;
  });
  script.OnMessageBox(IDOK);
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
  EXPECT_EQ(GroupText(group), CString(L": S1 | CCM-16#1/-1"));
}

TEST_F(GroupDialogTest, NamesRulesWithoutTablesAndADialogWithoutGroup) {
  AddGroup(L"CGroup3", {}, {});
  CCenterControllerDlg named(nullptr);
  EXPECT_EQ(named.GetNewGroupName(), CString(L"CGroup2"));

  // Rule tables that cannot be read block nothing.
  Execute(L"DROP TABLE _controllerMutexRule_sys");
  CCenterControlGroup group;
  CScriptedResponder script;
  script.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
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
  none.OnDialog(IDD_CENTER_CONTROLLER, [&](CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"New group"));
    EXPECT_EQ(WindowText(r.pWnd->GetDlgItem(IDC_EDIT_GROUP_NAME)), CString(L"CGroup2"));
    return IDOK;
  });
  none.OnDialog(IDD_CENTER_CONTROLLER, IDCANCEL);
  EXPECT_EQ(named.DoModal(), IDCANCEL);
}

}  // namespace
