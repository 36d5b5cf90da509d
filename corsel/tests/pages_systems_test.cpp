// The system manager and its two name dialogs, driven through the responder.
#include <gtest/gtest.h>


#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "MainWinRes.h"
#include "DrawingDlg.h"
#include "ModelBuilding.h"
#include "OutUnitMap.h"
#include "PagesHost.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "RowData.h"
#include "SystemManagerDlg.h"
#include "port/responder.h"
#include "win/paths.h"
#include "testsupport/Clipboard.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(SystemNames, DefaultNameSkipsNamesInAnyCase) {
  const struct {
    std::vector<const wchar_t*> names;
    const wchar_t* szPrefix;
    const wchar_t* szExpected;
  } cases[] = {{{}, L"System", L"System1"},
               {{L"System1", L"system2"}, L"System", L"System3"},
               {{L"System2"}, L"System", L"System1"},
               {{L"SYS1", L"sys2", L"Sys4"}, L"Sys", L"Sys3"}};
  for (const auto& c : cases) {
    CProject project;
    project.m_szSystemNamePrefix = c.szPrefix;
    for (const wchar_t* szName : c.names) AddTestSystem(project, szName);
    EXPECT_EQ(GetDefaultSystemName(project), CString(c.szExpected));
  }
}

TEST(SystemNames, NineForbiddenCharacters) {
  for (const wchar_t* sz : {L"a\\b", L"a/b", L"a:b", L"a*b", L"a?b", L"a\"b", L"a<b", L"a>b", L"a|b"})
    EXPECT_EQ(IsAllowedSystemName(sz), 0) << CStringA(sz).GetString();
  for (const wchar_t* sz : {L"", L"System 1", L"Система-2", L"a.b_c(d)"})
    EXPECT_EQ(IsAllowedSystemName(sz), 1) << CStringA(sz).GetString();
}

// A main window with the demo catalogue, a project of three systems and the
// system manager over it; the piping page and editor exist.
class SystemManager : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    for (const wchar_t* szName : {L"System1", L"System2", L"System3"}) AddTestSystem(*m_pProject, szName);
    ASSERT_TRUE(m_host.Make());
    // The page makes its editor.
    m_pDrawing = std::make_unique<CDrawingDlg>(&m_host);
    ASSERT_TRUE(m_pDrawing->Create(IDD_DRAWING, &m_host));
    m_pEditor = m_pDrawing->GetEditor();
    ASSERT_NE(m_pEditor, nullptr);
    m_pDrawing->ShowWindow(SW_SHOW);
    m_pEditor->ShowWindow(SW_HIDE);
    m_pManager = std::make_unique<CSystemMangerDlg>(&m_host);
    ASSERT_TRUE(m_pManager->Create(IDD_SYSTEM_MANAGER, &m_host));
    m_host.ShowWindow(SW_SHOW);
    m_pManager->SetWindowPos(nullptr, 0, 0, 220, 340, SWP_NOZORDER);
    m_pManager->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_pManager.reset();
    m_pEditor = nullptr;
    m_pDrawing.reset();
    m_pProject.reset();
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    ProductDbTest::TearDown();
  }

  CReportCtrl& List() { return m_pManager->m_listSystem; }
  std::vector<CString> Names() {
    std::vector<CString> v;
    for (int i = 0; i < List().GetItemCount(); i++) v.push_back(List().GetItemText(i, 0));
    return v;
  }
  std::vector<CString> Marks() {
    std::vector<CString> v;
    for (int i = 0; i < List().GetItemCount(); i++) v.push_back(List().GetItemText(i, 1));
    return v;
  }
  void Select(int nRow) { ASSERT_TRUE(port::user::SelectItem(&List(), nRow)); }
  CUnitSystem* System(int n) { return m_pProject->m_ArrayUnitSystem[n]; }
  // The texts of the pop-up menu the right click shows; no command chosen.
  std::vector<CString> MenuTexts() {
    port::CScriptedResponder script;
    script.OnPopupMenu(0);
    NMHDR hdr = {List().GetSafeHwnd(), IDC_LIST_SYSTEM, NM_RCLICK};
    m_pManager->SendMessage(WM_NOTIFY, IDC_LIST_SYSTEM, reinterpret_cast<LPARAM>(&hdr));
    std::vector<CString> v;
    if (script.Shown().empty()) return v;
    for (const auto& item : script.Shown()[0].menu)
      if (!(item.nFlags & MF_SEPARATOR)) v.push_back(item.strText);
    return v;
  }

  CPagesTestHost m_host;
  std::unique_ptr<CProject> m_pProject;
  CDrawEquipmentEditor* m_pEditor = nullptr;  // the page's
  std::unique_ptr<CDrawingDlg> m_pDrawing;
  std::unique_ptr<CSystemMangerDlg> m_pManager;
};

TEST_F(SystemManager, ListsTheSystemsAndMarksTheOnlyOne) {
  EXPECT_EQ(Names(), (std::vector<CString>{L"System1", L"System2", L"System3"}));
  EXPECT_EQ(Marks(), (std::vector<CString>{L"", L"", L""}));
  EXPECT_TRUE(testsupport::SavePicture(m_pManager.get(), "pages_system_manager.png"));
  m_pManager->RefreshCurruentSystemSign(System(1));
  EXPECT_EQ(Marks(), (std::vector<CString>{L"", L"*", L""}));

  CProject one;
  AddTestSystem(one, L"Only");
  m_pManager->ShowUnitSystem();
  EXPECT_EQ(Names(), std::vector<CString>{L"Only"});
  EXPECT_EQ(Marks(), std::vector<CString>{L"*"});
}

TEST_F(SystemManager, MenuFollowsTheSelectionMode) {
  m_pMain->m_nSelection = 1;
  Select(0);
  EXPECT_EQ(MenuTexts(), (std::vector<CString>{L"New System", L"Del System", L"Rename", L"Copy System",
                                               L"Calculate All"}));  // no current system: no Paste
  m_pManager->OnMenuSystemCopy();
  Select(1);
  EXPECT_EQ(MenuTexts(), (std::vector<CString>{L"New System", L"Del System", L"Rename", L"Copy System",
                                               L"Paste System", L"Calculate All"}));
  Select(0);  // the copied system itself: no Paste
  EXPECT_EQ(MenuTexts().size(), 5u);
  m_pMain->m_nSelection = 0;
  Select(2);
  EXPECT_EQ(MenuTexts(), (std::vector<CString>{L"Copy System", L"Paste System", L"Calculate All"}));
}

TEST_F(SystemManager, NewSystemRefusalsAndDefaults) {
  port::CScriptedResponder script;
  // Empty name, then a forbidden character: the dialog stays open each time.
  script.OnDialog(IDD_SYSTEM_NAME, [&](port::CModalRequest& r) -> port::CModalReply {
    CString sz;
    r.pWnd->GetDlgItemText(IDC_EDIT_SYSTEM_NAME, sz);
    EXPECT_EQ(sz, CString(L"System4"));
    auto* pContents = static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_COMBO_CONTENTS));
    EXPECT_GT(pContents->GetCount(), 0);
    EXPECT_GE(pContents->GetCurSel(), 0);
    EXPECT_GT(static_cast<CComboBox*>(r.pWnd->GetDlgItem(IDC_COMBO_SERIES))->GetCount(), 0);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_system_name.png"));
    r.pWnd->SetDlgItemText(IDC_EDIT_SYSTEM_NAME, L"");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_SYSTEM_NAME, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_EDIT_SYSTEM_NAME, L"North?");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_SYSTEM_NAME, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_EDIT_SYSTEM_NAME, L"System2");  // taken
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  m_pManager->OnMenuNewSystem();
  ASSERT_EQ(script.Shown().size(), 6u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"System name cannot be blank"));
  EXPECT_EQ(script.Shown()[3].strText,
            CString(L"The system name can't contain any of the following characters: \\/:*?\\\"<>|."));
  EXPECT_EQ(script.Shown()[5].strText, CString(L"System existed"));
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 3);

  // A name in other letter case is a new name; the series sets the pipe style.
  script.OnDialog(IDD_SYSTEM_NAME, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_EDIT_SYSTEM_NAME, L"system2");
    return IDOK;
  });
  m_pManager->OnMenuNewSystem();
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 4);
  CUnitSystem* pNew = System(3);
  EXPECT_EQ(pNew->m_szSystemName, CString(L"system2"));
  EXPECT_FALSE(pNew->m_szContents.IsEmpty());
  EXPECT_EQ(pNew->m_OutUnit.m_szSeries, pNew->m_szSeries);
  EXPECT_EQ(Names().back(), CString(L"system2"));
  EXPECT_EQ(pNew->m_szSystemLabel, CString(L"System3"));  // renumbered
  // Cancel adds nothing.
  script.OnDialog(IDD_SYSTEM_NAME, IDCANCEL);
  m_pManager->OnMenuNewSystem();
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 4);
}

TEST_F(SystemManager, RenameRefusesUsedAndForbiddenNamesButTakesAnEmptyOne) {
  port::CScriptedResponder script;
  Select(1);
  script.OnDialog(IDD_INPUT_NAME, [&](port::CModalRequest& r) -> port::CModalReply {
    CString sz;
    r.pWnd->GetDlgItemText(IDC_EDIT_INPUT_NAME, sz);
    EXPECT_EQ(sz, CString(L"System2"));
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "pages_input_name.png"));
    r.pWnd->SetDlgItemText(IDC_EDIT_INPUT_NAME, L"a|b");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_INPUT_NAME, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_EDIT_INPUT_NAME, L"System3");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  m_pManager->OnMenuRenameSystem();
  ASSERT_EQ(script.Shown().size(), 4u);
  EXPECT_EQ(script.Shown()[3].strText, CString(L"System existed"));
  EXPECT_EQ(System(1)->m_szSystemName, CString(L"System2"));

  script.OnDialog(IDD_INPUT_NAME, [&](port::CModalRequest& r) {
    r.pWnd->SetDlgItemText(IDC_EDIT_INPUT_NAME, L"");
    return IDOK;
  });
  m_pManager->OnMenuRenameSystem();
  EXPECT_EQ(System(1)->m_szSystemName, CString());
  EXPECT_EQ(List().GetItemText(1, 0), CString());
}

// A name pasted with line breaks and tabs into the new-system and the rename
// dialogs is kept on one line (each a space, CR LF as one), in the project, the
// list and a saved and reopened file.
TEST_F(SystemManager, PastedSystemNamesKeepOneLine) {
  const auto paste = [](CWnd* pDlg, UINT nID, const wchar_t* szText) {
    CWnd* pEdit = pDlg->GetDlgItem(nID);
    EXPECT_TRUE(port::user::SetFocus(pEdit));
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    testsupport::PutOnClipboard(szText);
    port::user::Key(pEdit, 'V', MK_CONTROL);
  };
  port::CScriptedResponder script;
  script.OnDialog(IDD_SYSTEM_NAME, [&](port::CModalRequest& r) {
    paste(r.pWnd, IDC_EDIT_SYSTEM_NAME, L"North\r\nWing\t2");
    return IDOK;
  });
  m_pManager->OnMenuNewSystem();
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 4);
  EXPECT_EQ(System(3)->m_szSystemName, CString(L"North Wing 2"));
  Select(0);
  script.OnDialog(IDD_INPUT_NAME, [&](port::CModalRequest& r) {
    paste(r.pWnd, IDC_EDIT_INPUT_NAME, L"\u0412\u0411-1\n\u0421\u043a\u043b\u0430\u0434");
    return IDOK;
  });
  m_pManager->OnMenuRenameSystem();
  EXPECT_EQ(System(0)->m_szSystemName, CString(L"\u0412\u0411-1 \u0421\u043a\u043b\u0430\u0434"));
  EXPECT_EQ(Names().front(), System(0)->m_szSystemName);
  const CString szPath = m_folder.Win("names.vrf");
  ASSERT_TRUE(m_pProject->SaveProjectToFile(szPath));
  m_pManager.reset();
  m_pProject = std::make_unique<CProject>();
  ASSERT_TRUE(m_pProject->OpenProjectData(szPath));
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 4);
  EXPECT_EQ(System(0)->m_szSystemName, CString(L"\u0412\u0411-1 \u0421\u043a\u043b\u0430\u0434"));
  EXPECT_EQ(System(3)->m_szSystemName, CString(L"North Wing 2"));
}

TEST_F(SystemManager, DeleteAsksAndLoadsTheFirstRemainingSystem) {
  port::CScriptedResponder script;
  // With no row chosen nothing is asked and nothing deleted.
  m_pManager->OnMenuDelSystem();
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 3);
  // The question names the system chosen.
  Select(0);
  script.OnMessageBox(IDCANCEL);
  m_pManager->OnMenuDelSystem();
  EXPECT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 3);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"Delete the system System1?"));

  script.OnMessageBox(IDOK);
  m_pManager->OnMenuDelSystem();
  EXPECT_EQ(Names(), (std::vector<CString>{L"System2", L"System3"}));
  EXPECT_EQ(Marks(), (std::vector<CString>{L"*", L""}));
  EXPECT_EQ(m_pManager->m_pCurrentSystem, System(0));
  EXPECT_EQ(m_pEditor->m_pUnitSystem, System(0));
  EXPECT_EQ(m_pDrawing->m_pUnitSystem, System(0));
  EXPECT_EQ(System(0)->m_szSystemLabel, CString(L"System0"));

  for (int i = 0; i < 2; i++) {
    Select(0);
    script.OnMessageBox(IDOK);
    m_pManager->OnMenuDelSystem();
  }
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(m_pManager->m_pCurrentSystem, nullptr);
  EXPECT_EQ(m_pEditor->m_pUnitSystem, nullptr);
}

TEST_F(SystemManager, PasteInBothSelectionModes) {
  CUnitSystem* pSource = System(0);
  CUnitSystem* pTarget = System(1);
  pSource->m_szSeries = L"VRF_3";
  pSource->SetConnectPipeStyle(1);
  pSource->m_OutUnit.m_szModel = L"HRX-280";
  auto* pOdu = new COutUnitMap;
  pOdu->SetOutUnit(&pSource->m_OutUnit);
  pSource->AddEquipmentMap(pOdu);
  pTarget->SetConnectPipeStyle(-1);

  // Other mode: a source with nodes and another pipe style is refused.
  m_pMain->m_nSelection = 0;
  Select(0);
  m_pManager->OnMenuSystemCopy();
  Select(1);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  m_pManager->OnMenuSystemPaste();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"Can't copy!"));
  EXPECT_NE(pTarget->m_OutUnit.m_szModel, CString(L"HRX-280"));

  // Without nodes the unit choices cross pipe styles; names stay.
  pSource->DeleteAllEquipmentMap();
  m_pManager->OnMenuSystemPaste();
  EXPECT_EQ(pTarget->m_OutUnit.m_szModel, CString(L"HRX-280"));
  EXPECT_EQ(pTarget->GetConnectPipeStyle(), -1);
  EXPECT_EQ(pTarget->m_szSystemName, CString(L"System2"));

  // Drawing directly: the target becomes a copy of the source as a whole.
  m_pMain->m_nSelection = 1;
  Select(2);
  m_pManager->OnMenuSystemPaste();
  EXPECT_EQ(System(2)->m_szSeries, CString(L"VRF_3"));
  EXPECT_EQ(System(2)->m_OutUnit.m_szModel, CString(L"HRX-280"));
}

TEST_F(SystemManager, CalculateAllStoresFlagsOnlyWhileThePipingEditorIsVisible) {
  const int kUntouched = 7;
  for (int i = 0; i < 3; i++) System(i)->m_bCalculated = i == 1 ? 0 : kUntouched;
  // Hidden editor: the flags stay, the mark column is recoloured.
  m_pManager->CAL();
  EXPECT_EQ(System(0)->m_bCalculated, kUntouched);
  EXPECT_EQ(System(1)->m_bCalculated, 0);
  EXPECT_EQ(List().GetItemTextColor(0, 1), RGB(0, 0, 0));
  EXPECT_EQ(List().GetItemTextColor(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(m_pEditor->m_pUnitSystem, System(2));  // the last listed system stays loaded

  // Visible editor: each flag is the run's result, 0 for these systems without
  // nodes, and the colour follows it.
  m_pEditor->ShowWindow(SW_SHOW);
  m_pManager->CAL();
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(System(i)->m_bCalculated, 0);
    EXPECT_EQ(List().GetItemTextColor(i, 1), RGB(255, 0, 0));
  }
  // A row whose system is gone stops the run there (the first row: a failed
  // run refreshes the list from the project).
  System(0)->m_szSystemName = L"Renamed behind the list";
  System(1)->m_bCalculated = System(2)->m_bCalculated = kUntouched;
  m_pManager->CAL();
  EXPECT_EQ(System(1)->m_bCalculated, kUntouched);
  EXPECT_EQ(System(2)->m_bCalculated, kUntouched);
}

// Calculate All over the demo project and an empty system added behind it:
// while the piping editor is visible each flag becomes what Calculate(1) gives
// for that system (a failed run's box is answered); while it is hidden the
// flags stay and only the mark column follows them.
TEST_F(SystemManager, CalculateAllOnTheDemoProject) {
  const std::filesystem::path demo = std::filesystem::current_path() / "Projects" / "Demo.vrf";
  ASSERT_TRUE(std::filesystem::exists(demo)) << "build the data first";
  m_pProject = std::make_unique<CProject>();
  ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 2);
  AddTestSystem(*m_pProject, L"Empty");
  m_pManager->ShowUnitSystem();
  ASSERT_EQ(Names(), (std::vector<CString>{L"System1", L"System2", L"Empty"}));
  constexpr int kSystems = 3;
  port::CScriptedResponder script;
  for (int i = 0; i < 10; i++) script.OnMessageBox(IDOK);  // room for each run's box

  // What Calculate(1) gives for each system on its own, on the shown page
  // (where the runs also show their notices).
  m_pEditor->ShowWindow(SW_SHOW);
  int results[kSystems];
  for (int i = 0; i < kSystems; i++) {
    m_pEditor->SetUnitSystem(System(i));
    results[i] = m_pEditor->Calculate(1);
  }
  m_pEditor->SetUnitSystem(nullptr);
  m_pEditor->ShowWindow(SW_HIDE);
  EXPECT_EQ(results[2], 0);  // no nodes
  const size_t nBoxes = script.Shown().size();

  // Hidden editor: the flags stay as they are; only the colours follow them.
  for (int i = 0; i < kSystems; i++) System(i)->m_bCalculated = i % 2;
  m_pManager->CAL();
  for (int i = 0; i < kSystems; i++) {
    EXPECT_EQ(System(i)->m_bCalculated, i % 2);
    EXPECT_EQ(List().GetItemTextColor(i, 1), i % 2 ? RGB(0, 0, 0) : RGB(255, 0, 0));
  }

  // Visible editor: each flag is the run's result, set against the opposite.
  m_pEditor->ShowWindow(SW_SHOW);
  for (int i = 0; i < kSystems; i++) System(i)->m_bCalculated = results[i] ? 0 : 1;
  m_pManager->CAL();
  for (int i = 0; i < kSystems; i++) {
    EXPECT_EQ(System(i)->m_bCalculated, results[i]) << i;
    EXPECT_EQ(List().GetItemTextColor(i, 1), results[i] ? RGB(0, 0, 0) : RGB(255, 0, 0)) << i;
  }
  EXPECT_EQ(script.Shown().size(), 2 * nBoxes);  // the same runs again, with their boxes
  script.Clear();  // the answers no failed run asked for
}

TEST_F(SystemManager, DoubleClickLoadsAnotherSystemOnly) {
  Select(2);
  port::user::DoubleClickItem(&List(), 2);
  EXPECT_EQ(m_pEditor->m_pUnitSystem, System(2));
  EXPECT_EQ(m_pManager->m_pCurrentSystem, System(2));
  EXPECT_EQ(Marks(), (std::vector<CString>{L"", L"", L"*"}));
  m_pManager->m_pCurrentSystem = System(0);
  port::user::DoubleClickItem(&List(), 2);  // already loaded: nothing happens
  EXPECT_EQ(m_pManager->m_pCurrentSystem, System(0));
}

// Copy System and Paste System over a read project: the pasted system's
// indoor units get room rows, so saving and reading again keeps them.
TEST_F(SystemManager, APastedSystemKeepsItsIndoorUnitsThroughSaveAndRead) {
  const std::filesystem::path demo = std::filesystem::current_path() / "Projects" / "Demo.vrf";
  ASSERT_TRUE(std::filesystem::exists(demo)) << "build the data first";
  m_pProject = std::make_unique<CProject>();
  ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 2);
  AddTestSystem(*m_pProject, L"Pasted");
  m_pManager->ShowUnitSystem();
  auto indoorUnits = [](const CUnitSystem* pSystem) {
    int n = 0;
    for (CEquipmentMap* pNode : pSystem->m_EquipmentAr) n += pNode->getType() == EQUIPMENT_IN ? 1 : 0;
    return n;
  };
  const int nIndoor = indoorUnits(System(0));
  ASSERT_GT(nIndoor, 0);
  Select(0);
  m_pManager->OnMenuSystemCopy();
  Select(2);
  m_pManager->OnMenuSystemPaste();
  ASSERT_EQ(indoorUnits(System(2)), nIndoor);

  testsupport::TempFolder folder;
  const CString szPath = folder.Win("pasted.vrf");
  ASSERT_EQ(m_pProject->SaveProjectToFile(szPath), 1);
  m_pManager->m_pCurrentSystem = nullptr;
  m_pProject = std::make_unique<CProject>();
  ASSERT_EQ(m_pProject->OpenProjectData(szPath), 1);
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 3);
  EXPECT_EQ(indoorUnits(System(2)), nIndoor);
}

}  // namespace
