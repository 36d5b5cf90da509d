// While RESULT works (it lets the event loop run, so that the window paints
// and its progress window answers), the person's input reaches only its
// progress window. Each act a person can take from the program's windows is
// done at one pass of the work's event loop, through the window system's
// own events to the real windows (clicks on buttons and rows, a double click
// on a symbol, the close box), with RESULT clicked on the results page or on
// the piping page: each act but the progress window's Cancel is refused, the
// results page afterwards is what a fresh program shows for the project, and
// the project is as it was. Cancel stops the work: the page shown and the
// project stay as before, and the next RESULT shows a fresh program's page.
// Each case runs in a process of its own (the test's discovery makes one).
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnsweringWork.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "FoundationRes.h"
#include "InUnitMap.h"
#include "MainWinRes.h"
#include "PipingSystemBuilder.h"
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

// The person's acts as the window system gives them.
class PersonsActsTest : public ResultRunTest {
 protected:
  void TearDown() override {
    CAnsweringWork::SetPassHook({});
    CAnsweringWork::SetPassEndHook({});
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
  // A project of small systems of eight units each, every unit with a row
  // of its own, in the main window, shown on the piping page. The system of
  // nOverloaded, when given, has units of twice its outdoor unit's capacity.
  void SmallSystemsOnThePipingPage(CMProjectDlg& main, int nSystems, int nOverloaded = -1) {
    main.MoveWindow(0, 0, 1280, 800);
    CProject& project = *g_pProject;
    SetRatingConditions(project);
    project.m_nSelection = 1;
    for (int i = 0; i < nSystems; i++) {
      m_systems.push_back(
          std::make_unique<BinaryTreeSystem>(project, 3, L"HPX-224", i == nOverloaded ? L"CS4-56" : L"CS1-22"));
      CUnitSystem& system = *m_systems.back()->m_pSystem;
      system.m_szSystemName.Format(L"Group %d", i + 1);
      HoldUnitsInRows(project, system);
    }
    project.InitSystemName();
    project.m_szProjectFilePath = m_file;
    project.m_bPipeDraw = project.m_bControlSelct = project.m_bElectricDraw = project.m_bResult = 1;
    main.ShowAllBtn(1);
    main.OnButtonProject();
    main.m_pProjectPage->OnButtonOpen(CString());
    main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
    main.OnButtonDraw();
    ASSERT_EQ(main.m_nCurrentPage, 2);
    ASSERT_NE(g_pSystemManagerDlg, nullptr);
  }

  std::vector<std::unique_ptr<BinaryTreeSystem>> m_systems;
};

class WorkInputTest : public PersonsActsTest, public testing::WithParamInterface<Case> {
 protected:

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
      if (act == kCancel) {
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
                                                          kManagerDelete, kManagerCalculateAll, kCancel),
                                          testing::Values(1, 3), testing::Bool()),
                         CaseName);

// Work over a project of many small systems, started as a person starts it
// on the piping page. Its steps hold the event loop for a while between two
// passes, and the person's input made meanwhile waits in the queue: clicks
// on the side buttons and on RESULT and a close asked of the main window,
// queued at the end of every pass of the work's loop (taken at the next pass,
// or, after the last, while the work ends and its result is put on the
// screen), are each refused, and nothing of them acts after the work. Its
// progress window is on the screen, painted, from the first pass, before the
// first system's work is done.
enum Work { kResult, kCalculateAll, kCalculate };

std::string WorkName(const testing::TestParamInfo<Work>& info) {
  switch (info.param) {
    case kResult: return "Result";
    case kCalculateAll: return "CalculateAll";
    case kCalculate: return "ManagersCalculate";
  }
  return "Unknown";
}

class QueuedInputTest : public PersonsActsTest, public testing::WithParamInterface<Work> {};

TEST_P(QueuedInputTest, InputQueuedWhileTheWorkHoldsTheLoopIsRefusedAndNothingActsAfterIt) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CGoingOn going;
    SmallSystemsOnThePipingPage(main, 21);
    if (HasFatalFailure()) return;
    CProject& project = *g_pProject;
    const int nSaves = m_host.nSaves;

    int nPasses = 0, nUnpainted = 0, nPassesAfter = 0;
    bool bDone = false;
    CAnsweringWork::SetPassHook([&](CProgressWnd& progress) {
      if (bDone) {
        ++nPassesAfter;  // work that an act began after the work
        return;
      }
      // The progress window, before the pass runs (the first before the
      // first system's work is done): shown, its bar, text and Cancel
      // painted already.
      if (progress.GetPaintCount() == 0) ++nUnpainted;
      EXPECT_TRUE(progress.IsWindowVisible());
      EXPECT_TRUE(progress.GetDlgItem(IDCANCEL)->IsWindowVisible());
    });
    CAnsweringWork::SetPassEndHook([&](CProgressWnd&) {
      if (bDone) return;
      ++nPasses;
      port::user::QueueClick(main.GetDlgItem(IDC_BUTTON_PROJECT));
      port::user::QueueClick(main.GetDlgItem(IDC_BUTTON_RESULT));
      port::user::QueueCloseBox(&main);
    });
    switch (GetParam()) {
      case kResult:
        ASSERT_TRUE(Press(main.GetDlgItem(IDC_BUTTON_RESULT)));
        break;
      case kCalculateAll:
        ManagerCommand(going, ID_MENU_CALCULATE_ALL);
        break;
      case kCalculate:
        // The first Calculate of the program: a double click on the first
        // system's row loads and calculates it.
        ASSERT_TRUE(port::user::DoubleClickItem(&Systems(), 0));
        break;
    }
    // What is still queued is taken now, as the program's loop would.
    bDone = true;
    const int nPageDone = main.m_nCurrentPage;
    port::PumpMessages();
    CAnsweringWork::SetPassHook({});
    CAnsweringWork::SetPassEndHook({});
    ASSERT_GT(nPasses, 0) << "the work let the event loop run nowhere";
    EXPECT_EQ(nPassesAfter, 0) << "a queued click began work after the work";
    EXPECT_EQ(main.m_nCurrentPage, nPageDone) << "a queued click changed the page after the work";
    EXPECT_EQ(nUnpainted, 0) << "a progress window was not painted before the work's first pass";
    EXPECT_EQ(going.m_boxes + going.m_unexpected, "") << "a box or a dialog was shown";
    EXPECT_EQ(main.m_nCurrentPage, GetParam() == kResult ? 5 : 2) << "a side button acted";
    EXPECT_FALSE(main.IsEnded_());
    EXPECT_EQ(m_host.nSaves, nSaves);
    if (GetParam() == kCalculateAll)
      for (CUnitSystem* pSystem : project.m_ArrayUnitSystem)
        EXPECT_TRUE(pSystem->m_bCalculated) << Utf8(pSystem->m_szSystemName);
    if (GetParam() == kCalculate) EXPECT_EQ(main.m_pDrawingPage->GetEditor()->m_pUnitSystem, project.m_ArrayUnitSystem[0]);
  });
}

// A box the work shows (a system's calculation that fails) stands over the
// main window, not over the progress window at the piping editor's corner.
TEST_F(PersonsActsTest, ABoxTheWorkShowsStandsOverTheMainWindowNotOverTheProgressWindow) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CGoingOn going;
    SmallSystemsOnThePipingPage(main, 21, 10);
    if (HasFatalFailure()) return;
    CRect rcProgress;
    CAnsweringWork::SetPassHook([&](CProgressWnd& progress) { progress.GetWindowRect(&rcProgress); });
    int nBoxes = 0;
    CRect rcMain;
    main.GetWindowRect(&rcMain);
    // Calculate All from the system manager's menu, the box of the system
    // whose units are too large for it answered.
    going.Menu(ID_MENU_CALCULATE_ALL);
    going.Then(port::ModalKind::MessageBox, [&](port::CModalRequest& r) {
      ++nBoxes;
      CRect rcBox;
      r.pWnd->GetWindowRect(&rcBox);
      EXPECT_FALSE(rcProgress.IsRectEmpty());
      EXPECT_LE(std::abs(rcBox.CenterPoint().x - rcMain.CenterPoint().x), 1) << Utf8(r.strText);
      EXPECT_LE(std::abs(rcBox.CenterPoint().y - rcMain.CenterPoint().y), 1) << Utf8(r.strText);
      return port::CModalReply(IDOK);
    });
    const POINT pt = RowPoint(0);
    Press(&Systems(), pt);
    port::user::Mouse(&Systems(), WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&Systems(), WM_RBUTTONUP, pt);
    CAnsweringWork::SetPassHook({});
    EXPECT_EQ(nBoxes, 1) << going.m_boxes << going.m_unexpected;
    EXPECT_FALSE(g_pProject->m_ArrayUnitSystem[10]->m_bCalculated);
  });
}

INSTANTIATE_TEST_SUITE_P(EachWork, QueuedInputTest, testing::Values(kResult, kCalculateAll, kCalculate), WorkName);

}  // namespace
