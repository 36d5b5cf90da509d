// While RESULT works (it lets the event loop run, so that the window paints
// and its progress window answers), the person's input reaches only its
// progress window. Each act a person can take from the program's windows is
// done at one pass of the work's event loop, through the window system's
// own events to the real windows (clicks on buttons and rows, a double click
// on a symbol, the close box), with RESULT clicked on the results page or on
// the piping page: each act but the progress window's Cancel is refused, the
// results page afterwards is what a fresh program shows for the project, and
// the project is as it was. Cancel (the button, or Escape) stops the work:
// the page shown and the project stay as before, and the next RESULT shows a
// fresh program's page.
// Each case runs in a process of its own (the test's discovery makes one).
#include <functional>
#include <string>
#include <vector>

#include "AnsweringWork.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "FoundationRes.h"
#include "InUnitMap.h"
#include "MainWinRes.h"
#include "PagesRes.h"
#include "ProgressWnd.h"
#include "ResultRunFixture.h"
#include "RoundTripFixture.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "port/inputhold.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

// The person's acts while the work runs.
enum Act {
  kSecondResult,
  kSideButtons,
  kSave,
  kOpen,
  kNew,
  kSymbolDialog,
  kCloseBox,
  kExit,
  kLanguage,
  kManagerRow,
  kManagerDelete,
  kManagerCalculateAll,
  kCancel,
  kEscape,
};

const char* ActName(Act act) {
  switch (act) {
    case kSecondResult: return "SecondResult";
    case kSideButtons: return "SideButtons";
    case kSave: return "Save";
    case kOpen: return "Open";
    case kNew: return "New";
    case kSymbolDialog: return "SymbolDialog";
    case kCloseBox: return "CloseBox";
    case kExit: return "Exit";
    case kLanguage: return "Language";
    case kManagerRow: return "ManagerRow";
    case kManagerDelete: return "ManagerDelete";
    case kManagerCalculateAll: return "ManagerCalculateAll";
    case kCancel: return "Cancel";
    case kEscape: return "Escape";
  }
  return "Unknown";
}

// The act, the pass of the event loop it is done at, and the page RESULT is
// clicked on (the results page, else the piping page).
using Case = std::tuple<Act, int, bool>;

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  const auto [act, nPass, bFromResults] = info.param;
  return std::string(ActName(act)) + "AtPass" + std::to_string(nPass) +
         (bFromResults ? "FromTheResultsPage" : "FromThePipingPage");
}

class WorkInputTest : public ResultRunTest, public testing::WithParamInterface<Case> {
 protected:
  void TearDown() override {
    CAnsweringWork::SetPassHook({});
    ResultRunTest::TearDown();
  }

  // A left click on a window, as the window system gives it.
  static bool Press(CWnd* pWnd, POINT pt = {0, 0}) {
    if (pWnd == nullptr) return false;
    if (pt.x == 0 && pt.y == 0) {
      CRect rc;
      pWnd->GetClientRect(&rc);
      pt = rc.CenterPoint();
    }
    return port::user::Mouse(pWnd, WM_LBUTTONDOWN, pt, MK_LBUTTON) && port::user::Mouse(pWnd, WM_LBUTTONUP, pt);
  }
  static CReportCtrl& Systems() { return g_pSystemManagerDlg->m_listSystem; }
  static POINT RowPoint(int nRow) {
    CRect rc;
    Systems().GetItemRect(nRow, &rc, LVIR_BOUNDS);
    return POINT{rc.left + 10, rc.CenterPoint().y};
  }
  // The system manager's row right clicked, the command chosen in its menu.
  static void ManagerCommand(CGoingOn& going, UINT nCommand) {
    going.Menu(nCommand);
    const POINT pt = RowPoint(0);
    Press(&Systems(), pt);
    port::user::Mouse(&Systems(), WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&Systems(), WM_RBUTTONUP, pt);
  }
  // The MAIN button's menu, the command chosen in it.
  static void MainCommand(CMProjectDlg& main, CGoingOn& going, UINT nCommand) {
    going.Menu(nCommand);
    Press(main.GetDlgItem(IDC_BUTTON_CLOSE));
  }

  // The act done as a person does it.
  void Do(Act act, CMProjectDlg& main, CGoingOn& going, CProgressWnd& progress) {
    switch (act) {
      case kSecondResult:
        Press(main.GetDlgItem(IDC_BUTTON_RESULT));
        break;
      case kSideButtons:
        for (int nID : {IDC_BUTTON_PROJECT, IDC_BUTTON_DRAW, IDC_BUTTON_CONTROLLER, IDC_BUTTON_ELECTRIC_DRAW,
                        IDC_BUTTON_RESULT, IDC_BUTTON_BROWSE, IDC_BUTTON_UP, IDC_BUTTON_NEXT, IDC_BUTTON_MAX,
                        IDC_BUTTON_MIN})
          Press(main.GetDlgItem(nID));
        break;
      case kSave:
        Press(main.GetDlgItem(IDC_BUTTON_SAVE));
        MainCommand(main, going, ID_MENU_SAVE);
        // Ctrl+S where the keyboard is.
        port::user::Key(&main, 'S', MK_CONTROL);
        break;
      case kOpen:
        MainCommand(main, going, ID_MENU_OPEN);
        break;
      case kNew:
        MainCommand(main, going, ID_MENU_NEW);
        break;
      case kSymbolDialog: {
        CDrawEquipmentEditor* pEditor = main.m_pDrawingPage->GetEditor();
        CUnitSystem* pSystem = pEditor->m_pUnitSystem;
        ASSERT_NE(pSystem, nullptr);
        CEquipmentMap* pUnit = nullptr;
        for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
          if (dynamic_cast<CInUnitMap*>(pNode) != nullptr) pUnit = pNode;
        ASSERT_NE(pUnit, nullptr);
        DoubleClickEditor(pEditor, SymbolCentre(pEditor, pUnit));
        break;
      }
      case kCloseBox:
        EXPECT_TRUE(port::user::CloseBox(&main));
        port::user::CloseBox(g_pSystemManagerDlg);
        break;
      case kExit:
        Press(main.GetDlgItem(IDC_BUTTON_EXIT));
        MainCommand(main, going, ID_MENU_CLOSE);
        port::user::Key(&main, VK_ESCAPE);
        break;
      case kLanguage:
        // The language is chosen on the start window (Options > Language),
        // which MAIN > Close brings over the main window: the way to it,
        // Deutsch chosen at its end.
        MainCommand(main, going, ID_MENU_CLOSE);
        going.Menu(ID_MENU_LANGUAGE);
        going.Dialog([](port::CModalRequest& r) {
          auto* pList = static_cast<CListCtrl*>(r.pWnd->GetDlgItem(IDC_LANGUAGE_LIST));
          for (int i = 0; i < pList->GetItemCount(); i++)
            pList->SetItemState(i, pList->GetItemText(i, 0) == L"Deutsch" ? LVIS_SELECTED : 0, LVIS_SELECTED);
          return port::CModalReply(IDOK);
        });
        break;
      case kManagerRow:
        Press(&Systems(), RowPoint(1));
        port::user::Mouse(&Systems(), WM_LBUTTONDBLCLK, RowPoint(1), MK_LBUTTON);
        port::user::Mouse(&Systems(), WM_LBUTTONUP, RowPoint(1));
        Press(&g_pSystemManagerDlg->m_btnCalculation);
        break;
      case kManagerDelete:
        ManagerCommand(going, ID_MENU_DEL_SYSTEM);
        break;
      case kManagerCalculateAll:
        ManagerCommand(going, ID_MENU_CALCULATE_ALL);
        break;
      case kCancel:
        EXPECT_TRUE(Press(progress.GetDlgItem(IDCANCEL)));
        break;
      case kEscape:
        // Where the keyboard is: the progress window's, as a modal dialog's.
        EXPECT_EQ(CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetTopLevelParent() : nullptr, &progress);
        EXPECT_TRUE(port::user::Key(CWnd::GetFocus(), VK_ESCAPE));
        break;
    }
  }

};

TEST_P(WorkInputTest, OnlyTheProgressWindowTakesThePersonsInputWhileResultWorks) {
  const auto [act, nPass, bFromResults] = GetParam();
  std::string before, after, fresh, savedBefore, savedAfter;
  int nPageBefore = 0, nPasses = 0;
  bool bActed = false;
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      CGoingOn going;
      DemoToResults(main);
      if (HasFatalFailure()) return;
      before = ResultsPageText(main);
      if (!bFromResults) {
        main.OnButtonDraw();
        ASSERT_EQ(main.m_nCurrentPage, 2);
        // The length unit changed (MAIN > Unit selection): every system is
        // calculated and drawn again by the RESULT that follows, and the
        // acts fall inside a system's work.
        going.Dialog([](port::CModalRequest& r) {
          port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_LENGTH), g_pProject->m_nUnit_Length == 1 ? 0 : 1);
          return port::CModalReply(IDOK);
        });
        const int nUnit = g_pProject->m_nUnit_Length;
        main.SendMessage(WM_COMMAND, ID_MENU_SET);
        ASSERT_NE(g_pProject->m_nUnit_Length, nUnit);
      }
      nPageBefore = main.m_nCurrentPage;
      const CUnitSystem* pShownBefore = main.m_pDrawingPage->GetEditor()->m_pUnitSystem;
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("Before.vrf")), 1);
      const int nSaves = m_host.nSaves, nOpens = m_host.nOpens;

      // What the act set going shows: a modal shown (its own steps, a box,
      // any other) while it is done or after, a pass of a work it began, a
      // page changed, a symbol's dialog open.
      std::string began;
      size_t nQueued = 0;
      bool bActing = false;
      CAnsweringWork::SetPassHook([&](CProgressWnd& progress) {
        if (bActing) {
          began += "a pass of the loop in work the act began\n";
          return;
        }
        if (++nPasses != nPass || bActed) return;
        bActed = true;
        const int nPage = main.m_nCurrentPage;
        const std::string shown = going.m_boxes + going.m_unexpected;
        bActing = true;
        Do(act, main, going, progress);
        bActing = false;
        nQueued = going.m_steps.size();
        if (going.m_boxes + going.m_unexpected != shown) began += "a modal was shown\n";
        if (main.m_nCurrentPage != nPage) began += "the page changed\n";
        if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->isHaveEditDlgVisiual())
          began += "a symbol's dialog opened\n";
      });
      ASSERT_TRUE(Press(main.GetDlgItem(IDC_BUTTON_RESULT)));
      CAnsweringWork::SetPassHook({});
      ASSERT_TRUE(bActed) << "the work ran " << nPasses << " passes";
      const size_t nLeft = going.m_steps.size();
      going.m_steps.clear();
      EXPECT_EQ(m_host.nSaves, nSaves);
      EXPECT_EQ(m_host.nOpens, nOpens);
      EXPECT_FALSE(main.IsEnded_());
      if (act == kCancel || act == kEscape) {
        // The page shown stays; the next RESULT runs whole.
        EXPECT_EQ(main.m_nCurrentPage, nPageBefore);
        EXPECT_EQ(main.m_pDrawingPage->GetEditor()->m_pUnitSystem, pShownBefore) << "the piping page's system changed";
        if (bFromResults) {
          EXPECT_TRUE(ResultsPageText(main) == before) << "the results page changed under Cancel";
        }
        ASSERT_TRUE(Press(main.GetDlgItem(IDC_BUTTON_RESULT)));
      } else {
        EXPECT_EQ(began, "") << "the act reached the program";
        EXPECT_EQ(nLeft, nQueued) << "the act's menu or dialog was shown";
      }
      ASSERT_EQ(main.m_nCurrentPage, 5);
      after = ResultsPageText(main);
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("After.vrf")), 1);
      main.OnMenuSave();
    });
  }
  if (HasFatalFailure()) return;
  savedBefore = testsupport::ReadFile(m_folder.Native("Before.vrf"));
  savedAfter = testsupport::ReadFile(m_folder.Native("After.vrf"));
  EXPECT_TRUE(savedBefore == savedAfter) << "the project changed under the work";
  InAFreshProgram<CGoingOn>([&](CMProjectDlg& main, CGoingOn&) { fresh = ResultsPageText(main); });
  EXPECT_FALSE(after.empty());
  EXPECT_TRUE(after == fresh) << "the results page differs from a fresh program's";
}

INSTANTIATE_TEST_SUITE_P(EachAct, WorkInputTest,
                         testing::Combine(testing::Values(kSecondResult, kSideButtons, kSave, kOpen, kNew,
                                                          kSymbolDialog, kCloseBox, kExit, kLanguage, kManagerRow,
                                                          kManagerDelete, kManagerCalculateAll, kCancel, kEscape),
                                          testing::Values(1, 3), testing::Bool()),
                         CaseName);

}  // namespace
