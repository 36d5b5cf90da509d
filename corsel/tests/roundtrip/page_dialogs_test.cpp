// The piping page's property dialogs belong to that page: a dialog left open
// while the person goes to another page closes with the page, so the page
// shown, the navigation's current mark and NEXT agree, and nothing the dialog
// showed is written after the page's checks were passed. The demo project in
// a running main window, each kind of dialog opened by a double click on its
// symbol, the page left by the person's own clicks.
#include <functional>
#include <string>

#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "EquipmentSymbols.h"
#include "LanguageWalk.h"
#include "MainWindowFixture.h"
#include "PipeEditorRes.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "ResourceDll.h"
#include "port/responder.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using language_walk::IsPageShown;

class PageDialogsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    // The main window's pictures (the navigation's current mark among them).
    fs::create_directory_symlink(fs::current_path() / "pictora", m_folder.Path() / "pictora");
    CResourceDll::InitResourceDll(testsupport::WinPath(fs::current_path() / "Pictora.dll"));
    m_host.onSave = [] {
      return LRESULT(g_pProject->SaveProjectToFile(g_pProject->m_szProjectFilePath) == 1 ? 1 : 0);
    };
  }

  // The project as the host writes it.
  std::string Saved(CMProjectDlg& main) {
    main.OnMenuSave();
    return m_folder.Read("Demo.vrf");
  }

  // The first node of the kind in the shown system.
  static CEquipmentMap* FirstOf(int nType) {
    for (CEquipmentMap* pNode : g_pDrawEquipmentEditor->m_pUnitSystem->m_EquipmentAr)
      if (pNode->getType() == nType) return pNode;
    return nullptr;
  }

  // The node's dialog, opened by a double click on its symbol; null when none shows.
  static CPropertyDlg* OpenDialog(CEquipmentMap* pNode) {
    CDrawEquipmentEditor* pEditor = g_pDrawEquipmentEditor;
    DoubleClickEditor(pEditor, SymbolCentre(pEditor, pNode));
    CEntity* pSymbol = TranslateDiagramEntity(pNode);
    CPropertyDlg* pDlg = pSymbol != nullptr ? pSymbol->GetPropertyDialog() : nullptr;
    return pDlg != nullptr && pDlg->GetSafeHwnd() != nullptr && pDlg->IsWindowVisible() ? pDlg : nullptr;
  }
};

// Each dialog open on the piping page (the mark on its button), PROJECT
// clicked: the dialog is gone with the page, the project page shown and
// marked. An OK the dialog still gets (a press that comes late) leaves the
// page and its mark, and the project as it was. NEXT then goes from the
// project page to the piping page, not past it; the dialog stays closed.
TEST_F(PageDialogsTest, ADialogClosesWithItsPageAndTheMarkThePageAndNextAgree) {
  struct Case {
    const char* what;
    int nType;
    CButtonST CMProjectDlg::*pMark;  // the button marked while the dialog shows
    int nName;                       // a field a person types into, 0 for none
  };
  const Case cases[] = {
      {"indoor unit", EQUIPMENT_IN, &CMProjectDlg::m_btnIndoor, IDC_INUNIT_EDIT_NAME},
      {"outdoor unit", EQUIPMENT_OUT, &CMProjectDlg::m_btnOutdoor, 0},
      {"branch joint", EQUIPMENT_MP2, &CMProjectDlg::m_btnDraw, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      main.MoveWindow(0, 0, 1280, 800);
      ShowDemoProject(main);
      g_pProject->m_szProjectFilePath = m_folder.Win("Demo.vrf");
      port::user::Click(&main.m_btnDraw);
      const std::string before = Saved(main);
      CEquipmentMap* pNode = FirstOf(c.nType);
      ASSERT_NE(pNode, nullptr);
      CPropertyDlg* pDlg = OpenDialog(pNode);
      ASSERT_NE(pDlg, nullptr);
      EXPECT_TRUE(IsPageShown(main, main.m_pDrawingPage, &(main.*c.pMark)));
      if (c.nName != 0) {
        CWnd* pName = pDlg->GetDlgItem(c.nName);
        ASSERT_TRUE(port::user::SetFocus(pName));
        pName->SendMessage(EM_SETSEL, 0, -1);
        port::user::Type(pName, L"Typed");
      }

      port::user::Click(&main.m_btnProject);
      EXPECT_FALSE(pDlg->IsWindowVisible());
      EXPECT_TRUE(IsPageShown(main, main.m_pProjectPage, &main.m_btnProject));
      pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      EXPECT_EQ(main.m_nCurrentPage, 1);
      EXPECT_TRUE(IsPageShown(main, main.m_pProjectPage, &main.m_btnProject));
      EXPECT_TRUE(Saved(main) == before) << "the project changed";

      port::user::Click(&main.m_btnNext);
      EXPECT_EQ(main.m_nCurrentPage, 2);
      EXPECT_TRUE(IsPageShown(main, main.m_pDrawingPage, &main.m_btnDraw));
      EXPECT_FALSE(pDlg->IsWindowVisible());
    });
  }
}

// NEXT with the indoor unit's dialog open on the piping page: the piping
// check passes (the design is the demo's), the controller page shows and is
// marked, and the dialog is gone with the piping page.
TEST_F(PageDialogsTest, NextFromThePipingPageClosesTheDialogOpenOnIt) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    port::user::Click(&main.m_btnDraw);
    CPropertyDlg* pDlg = OpenDialog(FirstOf(EQUIPMENT_IN));
    ASSERT_NE(pDlg, nullptr);
    // The check before the controller page draws each system again, and the
    // symbols it lets go take their dialogs with them: the dialog is looked
    // at through its window afterwards.
    const HWND hDlg = pDlg->GetSafeHwnd();
    script.OnMessageBox(IDOK);  // the notice of the second system's distributor box
    port::user::Click(&main.m_btnNext);
    EXPECT_EQ(main.m_nCurrentPage, 3);
    EXPECT_TRUE(IsPageShown(main, main.m_pControllerPage, &main.m_btnController));
    EXPECT_FALSE(::IsWindow(hDlg) && ::IsWindowVisible(hDlg));
  });
}

}  // namespace
