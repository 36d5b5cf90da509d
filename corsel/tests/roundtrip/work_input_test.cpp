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
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AnsweringWork.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "FoundationRes.h"
#include "InUnitMap.h"
#include "MainWinRes.h"
#include "MainWindowFixture.h"
#include "PagesRes.h"
#include "ProductDb.h"
#include "ProgressWnd.h"
#include "ResultDlg.h"
#include "RoundTripFixture.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "port/inputhold.h"
#include "port/responder.h"
#include "testsupport/Text.h"

namespace {

namespace fs = std::filesystem;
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

// Answers every modal as a person who goes on (Yes, else OK; the popup menus
// and dialogs the steps give); what reaches it while the act is done is
// kept: a refused act reaches nothing.
class CWatching : public port::CModalResponder {
 public:
  using Handler = std::function<port::CModalReply(port::CModalRequest&)>;
  CWatching() : m_pPrevious(port::SetModalResponder(this)) {}
  ~CWatching() override { port::SetModalResponder(m_pPrevious); }
  CWatching(const CWatching&) = delete;
  CWatching& operator=(const CWatching&) = delete;

  void Menu(UINT nCommand) {
    m_steps.push_back({port::ModalKind::PopupMenu, [nCommand](port::CModalRequest&) { return port::CModalReply(nCommand); }});
  }
  void Dialog(Handler handler) { m_steps.push_back({port::ModalKind::Dialog, std::move(handler)}); }

  port::CModalReply Answer(port::CModalRequest& r) override {
    if (m_bActing) m_reached += Utf8(r.Describe()) + "\n";
    if (!m_steps.empty() && m_steps.front().first == r.kind) {
      Handler handler = std::move(m_steps.front().second);
      m_steps.erase(m_steps.begin());
      ++m_nTaken;
      return handler(r);
    }
    if (r.kind == port::ModalKind::MessageBox)
      for (int nAgree : {IDYES, IDOK})
        if (r.HasButton(nAgree)) return port::CModalReply(nAgree);
    return port::CModalReply(r.kind == port::ModalKind::PopupMenu ? 0 : IDCANCEL);
  }

  std::vector<std::pair<port::ModalKind, Handler>> m_steps;
  bool m_bActing = false;
  std::string m_reached;  // the modals shown while the act was done
  int m_nTaken = 0;       // the act's steps taken, during the work or after it

 private:
  port::CModalResponder* m_pPrevious;
};

class WorkInputTest : public MainWindowTest, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The products' pictures, which the diagrams draw.
    fs::create_directory_symlink(fs::current_path() / "pic", m_folder.Path() / "pic");
    m_file = m_folder.Win("Worked.vrf");
    m_host.onSave = [this] { return LRESULT(g_pProject->SaveProjectToFile(m_file) == 1 ? 1 : 0); };
    m_host.onOpen = [this] {
      const CProductTableRun tables;
      return LRESULT(g_pProject->OpenProjectData(m_file) == 1 ? 1 : 0);
    };
  }
  void TearDown() override {
    CAnsweringWork::SetPassHook({});
    MainWindowTest::TearDown();
  }

  static void NextTo(CMProjectDlg& main, int nPage) {
    for (int i = 0; i < 6 && main.m_nCurrentPage != nPage; i++) main.OnButtonNext();
    ASSERT_EQ(main.m_nCurrentPage, nPage);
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
  static void ManagerCommand(CWatching& watching, UINT nCommand) {
    watching.Menu(nCommand);
    const POINT pt = RowPoint(0);
    Press(&Systems(), pt);
    port::user::Mouse(&Systems(), WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&Systems(), WM_RBUTTONUP, pt);
  }
  // The MAIN button's menu, the command chosen in it.
  static void MainCommand(CMProjectDlg& main, CWatching& watching, UINT nCommand) {
    watching.Menu(nCommand);
    Press(main.GetDlgItem(IDC_BUTTON_CLOSE));
  }

  // The act done as a person does it.
  void Do(Act act, CMProjectDlg& main, CWatching& watching, CProgressWnd& progress) {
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
        MainCommand(main, watching, ID_MENU_SAVE);
        // Ctrl+S where the keyboard is.
        port::user::Key(&main, 'S', MK_CONTROL);
        break;
      case kOpen:
        MainCommand(main, watching, ID_MENU_OPEN);
        break;
      case kNew:
        MainCommand(main, watching, ID_MENU_NEW);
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
        MainCommand(main, watching, ID_MENU_CLOSE);
        port::user::Key(&main, VK_ESCAPE);
        break;
      case kLanguage:
        // The language is chosen on the start window (Options > Language),
        // which MAIN > Close brings over the main window: the way to it,
        // Deutsch chosen at its end.
        MainCommand(main, watching, ID_MENU_CLOSE);
        watching.Menu(ID_MENU_LANGUAGE);
        watching.Dialog([](port::CModalRequest& r) {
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
        ManagerCommand(watching, ID_MENU_DEL_SYSTEM);
        break;
      case kManagerCalculateAll:
        ManagerCommand(watching, ID_MENU_CALCULATE_ALL);
        break;
      case kCancel:
        EXPECT_TRUE(Press(progress.GetDlgItem(IDCANCEL)));
        break;
    }
  }

  static std::string Page(CMProjectDlg& main) {
    main.m_pResultPage->ShowWindow(SW_HIDE);
    main.m_pResultPage->ShowWindow(SW_SHOW);
    return Utf8(main.m_pResultPage->m_Browser.GetDocumentText());
  }

  CString m_file;
};

TEST_P(WorkInputTest, OnlyTheProgressWindowTakesThePersonsInputWhileResultWorks) {
  const auto [act, nPass, bFromResults] = GetParam();
  std::string before, after, fresh, savedBefore, savedAfter;
  int nPageBefore = 0, nPasses = 0;
  bool bActed = false;
  std::string reached;
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      CWatching watching;
      main.MoveWindow(0, 0, 1280, 800);
      ShowDemoProject(main);
      g_pProject->m_szProjectFilePath = m_file;
      NextTo(main, 5);
      main.OnButtonResult();
      ASSERT_EQ(main.m_nCurrentPage, 5);
      before = Page(main);
      if (!bFromResults) {
        main.OnButtonDraw();
        ASSERT_EQ(main.m_nCurrentPage, 2);
        // The length unit changed (MAIN > Unit selection): every system is
        // calculated and drawn again by the RESULT that follows, and the
        // acts fall inside a system's work.
        watching.Dialog([](port::CModalRequest& r) {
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
      const int nSaves = m_host.nSaves, nOpens = m_host.nOpens, nTakenBefore = watching.m_nTaken;

      // What the act set going shows at once: a pass of a work it began, a
      // page changed, a symbol's dialog open.
      std::string began;
      CAnsweringWork::SetPassHook([&](CProgressWnd& progress) {
        if (watching.m_bActing) {
          began += "a pass of the loop in work the act began\n";
          return;
        }
        if (++nPasses != nPass || bActed) return;
        bActed = true;
        const int nPage = main.m_nCurrentPage;
        watching.m_bActing = true;
        Do(act, main, watching, progress);
        watching.m_bActing = false;
        if (main.m_nCurrentPage != nPage) began += "the page changed\n";
        if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->isHaveEditDlgVisiual())
          began += "a symbol's dialog opened\n";
      });
      ASSERT_TRUE(Press(main.GetDlgItem(IDC_BUTTON_RESULT)));
      CAnsweringWork::SetPassHook({});
      ASSERT_TRUE(bActed) << "the work ran " << nPasses << " passes";
      reached = watching.m_reached;
      const int nStepsTaken = watching.m_nTaken - nTakenBefore;
      watching.m_steps.clear();
      EXPECT_EQ(m_host.nSaves, nSaves);
      EXPECT_EQ(m_host.nOpens, nOpens);
      EXPECT_FALSE(main.IsEnded_());
      if (act == kCancel) {
        // The page shown stays; the next RESULT runs whole.
        EXPECT_EQ(main.m_nCurrentPage, nPageBefore);
        EXPECT_EQ(main.m_pDrawingPage->GetEditor()->m_pUnitSystem, pShownBefore) << "the piping page's system changed";
        if (bFromResults) EXPECT_TRUE(Page(main) == before) << "the results page changed under Cancel";
        ASSERT_TRUE(Press(main.GetDlgItem(IDC_BUTTON_RESULT)));
      } else {
        EXPECT_EQ(reached + began, "") << "the act reached the program";
        EXPECT_EQ(nStepsTaken, 0) << "the act's menu or dialog was shown";
      }
      ASSERT_EQ(main.m_nCurrentPage, 5);
      after = Page(main);
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("After.vrf")), 1);
      main.OnMenuSave();
    });
  }
  if (HasFatalFailure()) return;
  savedBefore = testsupport::ReadFile(m_folder.Native("Before.vrf"));
  savedAfter = testsupport::ReadFile(m_folder.Native("After.vrf"));
  EXPECT_TRUE(savedBefore == savedAfter) << "the project changed under the work";
  // A fresh program opens the project and clicks RESULT.
  m_pProject = std::make_unique<CProject>();
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      CWatching watching;
      main.MoveWindow(0, 0, 1280, 800);
      main.ShowAllBtn(1);
      main.OnMenuOpen();
      main.OnButtonResult();
      if (main.m_nCurrentPage != 5) {
        main.OnButtonDraw();
        NextTo(main, 5);
        main.OnButtonResult();
      }
      ASSERT_EQ(main.m_nCurrentPage, 5);
      fresh = Page(main);
    });
  }
  EXPECT_FALSE(after.empty());
  EXPECT_TRUE(after == fresh) << "the results page differs from a fresh program's";
}

INSTANTIATE_TEST_SUITE_P(EachAct, WorkInputTest,
                         testing::Combine(testing::Values(kSecondResult, kSideButtons, kSave, kOpen, kNew,
                                                          kSymbolDialog, kCloseBox, kExit, kLanguage, kManagerRow,
                                                          kManagerDelete, kManagerCalculateAll, kCancel),
                                          testing::Values(1, 3), testing::Bool()),
                         CaseName);

}  // namespace
