// The piping page's property dialogs belong to that page: a dialog left open
// while the person goes to another page closes with the page, so the page
// shown, the navigation's current mark and NEXT agree, and nothing the dialog
// showed is written after the page's checks were passed. The demo project in
// a running main window, each kind of dialog opened by a double click on its
// symbol, the page left by the person's own clicks.
#include <functional>
#include <string>
#include <vector>

#include "okunchanged/OkUnchanged.h"

#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "EditInUnit.h"
#include "EquipmentSymbols.h"
#include "LanguageWalk.h"
#include "MainWindowFixture.h"
#include "PipeEditorRes.h"
#include "RoundTripFixture.h"
#include "UnitSystem.h"
#include "Units.h"
#include "UnitPresets.h"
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

  // The project saved with Save As under the name, the file dialog answered.
  void SaveAs(port::CScriptedResponder& script, CMProjectDlg& main, const std::string& name) {
    script.OnFileDialog(m_folder.Win(name));
    main.OnMenuSaveas();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(m_folder.Exists(name));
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
        // Asked about the name typed, the person drops it.
        script.OnMessageBox(IDNO);
      }

      port::user::Click(&main.m_btnProject);
      EXPECT_EQ(script.Pending(), 0u) << "the typed name was not asked about";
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

// A height typed into the outdoor or an indoor unit's dialog and not taken
// with OK, then PROJECT clicked: the person is asked, naming the dialog.
// Cancel stays on the piping page, the typed text still in the dialog; Yes
// takes it as OK does, and the saved file gives it back when opened; No drops
// it as Cancel does, the file as it was.
TEST_F(PageDialogsTest, AValueTypedAndNotTakenIsAskedAboutWhenThePageIsLeft) {
  const struct Kind {
    const char* what;
    int nType;
  } kinds[] = {{"outdoor unit", EQUIPMENT_OUT}, {"indoor unit", EQUIPMENT_IN}};
  const struct Answer {
    const char* what;
    INT_PTR nButton;
    bool bLeaves, bTaken;
  } answers[] = {{"stay", IDCANCEL, false, false}, {"take", IDYES, true, true}, {"drop", IDNO, true, false}};
  for (const Kind& k : kinds)
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(k.what) + ", " + a.what);
      double dbTyped = 0;
      int nNode = -1;
      port::CScriptedResponder script;
      RunMain(script, [&](CMProjectDlg& main) {
        main.MoveWindow(0, 0, 1280, 800);
        ShowDemoProject(main);
        g_pProject->m_szProjectFilePath = m_folder.Win("Demo.vrf");
        port::user::Click(&main.m_btnDraw);
        m_folder.Write("before.vrf", Saved(main));
        CEquipmentMap* pNode = FirstOf(k.nType);
        ASSERT_NE(pNode, nullptr);
        nNode = g_pDrawEquipmentEditor->m_pUnitSystem->GetEquipmentMapIndex(pNode);
        const double dbStored = pNode->m_Coordinate.z;
        CPropertyDlg* pDlg = OpenDialog(pNode);
        ASSERT_NE(pDlg, nullptr);
        CString szTitle;
        pDlg->GetWindowText(szTitle);
        CWnd* pHeight = pDlg->GetDlgItem(1007);  // the unit's height in both dialogs
        ASSERT_TRUE(port::user::SetFocus(pHeight));
        pHeight->SendMessage(EM_SETSEL, 0, -1);
        port::user::Type(pHeight, L"7");
        dbTyped = ConvertLengthToMetre(7.0);
        ASSERT_NE(dbTyped, dbStored);

        CString szAsked;
        script.OnMessageBox([&](port::CModalRequest& r) {
          szAsked = r.strText;
          return port::CModalReply(a.nButton);
        });
        const int nPageBefore = main.m_nCurrentPage;
        port::user::Click(&main.m_btnProject);
        EXPECT_EQ(script.Pending(), 0u) << "nothing was asked";
        EXPECT_NE(szAsked.Find(szTitle), -1) << testsupport::Utf8(szAsked);
        if (!a.bLeaves) {
          // The page and its mark (the dialog's) as they were.
          EXPECT_EQ(main.m_nCurrentPage, nPageBefore);
          EXPECT_TRUE(IsPageShown(main, main.m_pDrawingPage, k.nType == EQUIPMENT_OUT ? &main.m_btnOutdoor : &main.m_btnIndoor));
          EXPECT_TRUE(pDlg->IsWindowVisible());
          CString szShown;
          pHeight->GetWindowText(szShown);
          EXPECT_EQ(szShown, CString(L"7"));
          EXPECT_EQ(pNode->m_Coordinate.z, dbStored);
          return;
        }
        EXPECT_EQ(main.m_nCurrentPage, 1);
        EXPECT_TRUE(IsPageShown(main, main.m_pProjectPage, &main.m_btnProject));
        EXPECT_FALSE(pDlg->IsWindowVisible());
        if (a.bTaken) {
          EXPECT_NEAR(pNode->m_Coordinate.z, dbTyped, 1e-9);
          Saved(main);
        } else {
          EXPECT_EQ(pNode->m_Coordinate.z, dbStored);
          Saved(main);
          EXPECT_EQ(okunchanged::CompareSaves(m_folder.Path() / "before.vrf", m_folder.Path() / "Demo.vrf"), "");
        }
      });
      if (!a.bTaken) continue;
      // The file written gives the height back.
      CProject reopened;
      ASSERT_EQ(reopened.OpenProjectData(m_folder.Win("Demo.vrf")), 1);
      ASSERT_FALSE(reopened.m_ArrayUnitSystem.IsEmpty());
      CUnitSystem* pSystem = reopened.m_ArrayUnitSystem[0];
      ASSERT_LT(nNode, static_cast<int>(pSystem->m_EquipmentAr.GetSize()));
      EXPECT_NEAR(pSystem->m_EquipmentAr[nNode]->m_Coordinate.z, dbTyped, 1e-9);
    }
}

// Each kind of dialog (a unit's, a joint's, a pipe's) opened by a double
// click and left as it showed, the page changed by PROJECT and PIPING
// DRAWING: nothing is asked, and the project saved with Save As is the one
// saved before, byte for byte; so it is after the dialog opened once more and
// closed with Cancel, and again with its OK. The outdoor units' capacities are
// held as a file may hold them, without the trailing zero the model list
// shows ("22.4", not "22.40").
TEST_F(PageDialogsTest, DialogsOpenedAndLeftAsTheyShowedChangeNothing) {
  const struct Case {
    const char* what;
    int nType;
    int nPreset;  // the project's units: 0 English, 1 metric
    bool bPipe;   // the dialog of the pipe into the node, not the node's own
  } cases[] = {{"outdoor unit, English units", EQUIPMENT_OUT, 0, false},
               {"outdoor unit, metric units", EQUIPMENT_OUT, 1, false},
               {"indoor unit, English units", EQUIPMENT_IN, 0, false},
               {"indoor unit, metric units", EQUIPMENT_IN, 1, false},
               {"branch joint", EQUIPMENT_MP2, 0, false},
               {"pipe into an indoor unit, English units", EQUIPMENT_IN, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      main.MoveWindow(0, 0, 1280, 800);
      ShowDemoProject(main);
      g_pProject->m_szProjectFilePath = m_folder.Win("Demo.vrf");
      ApplyUnitPreset(*g_pProject, c.nPreset);
      for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
        for (CString* pText : {&pSystem->m_OutUnit.m_szCapacityTH, &pSystem->m_OutUnit.m_szCapacityHC}) {
          ASSERT_NE(pText->Find(L'.'), -1);
          pText->TrimRight(L'0');
        }
      port::user::Click(&main.m_btnDraw);
      m_folder.Write("before.vrf", Saved(main));
      CEquipmentMap* pNode = FirstOf(c.nType);
      ASSERT_NE(pNode, nullptr);
      const auto open = [&]() {
        return c.bPipe ? OpenPipeDialogIn(g_pDrawEquipmentEditor, pNode) : OpenDialog(pNode);
      };
      ASSERT_NE(open(), nullptr);
      port::user::Click(&main.m_btnProject);
      EXPECT_EQ(main.m_nCurrentPage, 1);
      port::user::Click(&main.m_btnDraw);
      SaveAs(script, main, "left.vrf");
      EXPECT_EQ(okunchanged::CompareSaves(m_folder.Path() / "before.vrf", m_folder.Path() / "left.vrf"), "");
      // Opened again and closed with Cancel, then with OK.
      for (const int nButton : {IDCANCEL, IDOK}) {
        CPropertyDlg* pDlg = open();
        ASSERT_NE(pDlg, nullptr);
        port::user::Click(pDlg->GetDlgItem(nButton));
        EXPECT_FALSE(pDlg->IsWindowVisible()) << "OK refused";
        const std::string name = nButton == IDOK ? "ok.vrf" : "cancelled.vrf";
        SaveAs(script, main, name);
        EXPECT_EQ(okunchanged::CompareSaves(m_folder.Path() / "before.vrf", m_folder.Path() / name), "") << name;
      }
    });
    for (const char* szName : {"left.vrf", "ok.vrf", "cancelled.vrf"}) fs::remove(m_folder.Path() / szName);
  }
}

// The program closed with a height typed into the outdoor unit's dialog and
// not taken with OK: the dialog's question comes first; Yes takes the height,
// and Yes to "Do you want to save?" writes it, so that the file opened again
// holds it.
TEST_F(PageDialogsTest, AValueTypedAndNotTakenIsAskedAboutBeforeTheProgramCloses) {
  double dbTyped = 0;
  std::vector<std::string> asked;
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    main.MoveWindow(0, 0, 1280, 800);
    ShowDemoProject(main);
    g_pProject->m_szProjectFilePath = m_folder.Win("Demo.vrf");
    port::user::Click(&main.m_btnDraw);
    CPropertyDlg* pDlg = OpenDialog(FirstOf(EQUIPMENT_OUT));
    ASSERT_NE(pDlg, nullptr);
    CWnd* pHeight = pDlg->GetDlgItem(1007);
    ASSERT_TRUE(port::user::SetFocus(pHeight));
    pHeight->SendMessage(EM_SETSEL, 0, -1);
    port::user::Type(pHeight, L"7");
    dbTyped = ConvertLengthToMetre(7.0);
    for (int i = 0; i < 2; i++)
      script.OnMessageBox([&](port::CModalRequest& r) {
        asked.push_back(testsupport::Utf8(r.strText));
        return port::CModalReply(IDYES);
      });
    main.OnMenuClose();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(main.IsEnded_());
  });
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].find("has not been taken with OK"), std::string::npos) << asked[0];
  EXPECT_EQ(asked[1], "Do you want to save?");
  CProject reopened;
  ASSERT_EQ(reopened.OpenProjectData(m_folder.Win("Demo.vrf")), 1);
  ASSERT_FALSE(reopened.m_ArrayUnitSystem.IsEmpty());
  EXPECT_NEAR(reopened.m_ArrayUnitSystem[0]->GetOutUnitMap()->m_Coordinate.z, dbTyped, 1e-9);
}

}  // namespace
