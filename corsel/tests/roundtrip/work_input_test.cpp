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
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnsweringWork.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "ElectricSelectionDlg.h"
#include "FoundationRes.h"
#include "InUnitMap.h"
#include "MainWinRes.h"
#include "NumberFields.h"
#include "PipingSystemBuilder.h"
#include "PagesRes.h"
#include "ResultsRes.h"
#include "ProgressWnd.h"
#include "ResultRunFixture.h"
#include "RoundTripFixture.h"
#include "SystemManagerDlg.h"
#include "UnitSystem.h"
#include "port/inputhold.h"
#include "port/responder.h"
#include "DocumentOpeners.h"
#include "Language.h"
#include "testsupport/Environment.h"
#include "testsupport/Opener.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "testsupport/WriterFaults.h"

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

// The person's acts as the window system gives them.
class PersonsActsTest : public ResultRunTest {
 protected:
  void TearDown() override {
    CAnsweringWork::SetPassHook({});
    CAnsweringWork::SetPassEndHook({});
    CNumberFields::SetTickHook({});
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
  // The demo taken to its results, its controller page shown and "abc" typed
  // over the first central controller's quantity (the demo chooses one): the
  // page (none when that could not be done) and the quantity the cell had.
  CElectricSelectionDlg* QuantityTypedOnTheControllerPage(CMProjectDlg& main, CString& szQuantity) {
    DemoToResults(main);
    if (HasFatalFailure()) return nullptr;
    main.OnButtonController();
    CElectricSelectionDlg* pPage = main.m_pControllerPage;
    if (pPage == nullptr || !pPage->IsWindowVisible()) {
      ADD_FAILURE() << "the controller page does not show";
      return nullptr;
    }
    CGridCtrl& grid = pPage->m_CenGrid;
    szQuantity = grid.GetItemText(1, 3);
    CWnd* pEdit = grid.EditCell(1, 3) ? grid.GetDlgItem(IDC_INPLACE_CONTROL) : nullptr;
    if (pEdit == nullptr || (pEdit->SendMessage(EM_SETSEL, 0, -1), !port::user::Type(pEdit, L"abc"))) {
      ADD_FAILURE() << "the quantity's cell takes no text";
      return nullptr;
    }
    return pPage;
  }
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

// The length unit changed (MAIN > Unit selection): every system is
// calculated and drawn again by the next RESULT.
void ToggleLengthUnit(CMProjectDlg& main, CGoingOn& going) {
  going.Dialog([](port::CModalRequest& r) {
    port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_LENGTH), g_pProject->m_nUnit_Length == 1 ? 0 : 1);
    return port::CModalReply(IDOK);
  });
  const int nUnit = g_pProject->m_nUnit_Length;
  main.SendMessage(WM_COMMAND, ID_MENU_SET);
  ASSERT_NE(g_pProject->m_nUnit_Length, nUnit);
}

// The documents of the results page ready in the program folder: the
// quotation's template, the price database, the report engine and its
// templates; the workbooks go to a documents folder of their own and to an
// opener that notes them.
class CDocumentsReady {
 public:
  explicit CDocumentsReady(const testsupport::TempFolder& folder)
      : m_documents(folder.Path() / "Documents"), m_exported(m_documents / "prices.xlsx") {
    namespace fs = std::filesystem;
    fs::create_directories(m_documents);
    fs::create_directories(folder.Path() / "result");
    fs::create_directories(folder.Path() / "res" / "Report");
    for (const char* szName : {"result/Quotation.xls", "Price.mdb", "Report", "res/Report/null.grf", "libGridpack.so"})
      fs::copy(fs::current_path() / szName, folder.Path() / szName, fs::copy_options::recursive);
    m_folder.emplace(m_documents.string());
    m_opener.emplace(folder.Path());
  }
  // The documents written so far.
  size_t Written() const { return testsupport::FolderNames(m_documents).size(); }
  std::vector<std::string> Opened() const { return m_opener->Opened(); }
  // The quotation as a person asks for it (the results page's Excel button),
  // or the price export as the host asks for it: the report engine's output
  // of the quotation alone as a workbook, its save dialog answered.
  bool Start(bool bQuotation, CMProjectDlg& main, CGoingOn& going) const {
    CResultDlg& page = *main.m_pResultPage;
    if (bQuotation) return port::user::Click(page.GetDlgItem(IDC_BUTTON_EXCEL)) != FALSE;
    const CString szPath(port::WindowsPath(m_exported.string()).c_str());
    going.Then(port::ModalKind::FileSave, [szPath](port::CModalRequest&) { return port::CModalReply::Path(szPath); });
    for (int& n : page.m_bPrintItem) n = 0;
    page.m_bPrintItem[7] = 1;  // Pricing
    page.ZPrintToReport(REPORT_TYPE_EXCEL);
    return true;
  }

 private:
  std::filesystem::path m_documents, m_exported;
  std::optional<testsupport::ScopedDocumentsFolder> m_folder;
  std::optional<testsupport::RecordingOpener> m_opener;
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
        // The acts fall inside a system's work.
        ToggleLengthUnit(main, going);
        if (HasFatalFailure()) return;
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

// Cancel late in each long step RESULT runs (the check that calculates the
// systems again, the wiring pictures, the results page) and in Calculate All,
// in a German program: the progress window's Cancel reads in the program's
// language at every pass; the step stops where its state is whole, and
// nothing is handed over. The check and Calculate All, cancelled within the
// first system's work, stop after it: no later system's work follows
// (Calculate All: the first system calculated, the later as they were). The
// pictures and the page, cancelled within the last system's work, hand
// nothing over: the piping page stays with the system it showed, no results
// page, no box, and the project is as it was. The quotation and the price
// export, from the results page, cancelled at the last pass that shows a
// Cancel (the workbook whole, about to be written): no workbook is written or
// handed to a program, no box, and the project is as it was.
enum LateStep { kCheck, kWiringPictures, kResultsPage, kCalculateAll, kQuotation, kPriceExport };

class LateCancelTest : public ResultRunTest, public testing::WithParamInterface<LateStep> {
 protected:
  void TearDown() override {
    CAnsweringWork::SetPassHook({});
    ResultRunTest::TearDown();
  }
  // A pass of the work's event loop: its progress window (in the order they
  // came) and what it said.
  struct Pass {
    int nWindow;
    std::string text;
  };
  // Records every pass, and cancels at the first one `late` picks.
  struct Recorder {
    std::vector<Pass> passes;
    std::vector<HWND> windows;
    std::string cancelTexts;  // each pass's Cancel text that is not the German one
    int nActedAt = 0;         // the pass, counted from 1
    std::function<bool(const Recorder&, CProgressWnd&)> late;
    void operator()(CProgressWnd& progress) {
      const HWND hWnd = progress.GetSafeHwnd();
      if (std::find(windows.begin(), windows.end(), hWnd) == windows.end()) windows.push_back(hWnd);
      CString szCancel;
      progress.GetDlgItemText(IDCANCEL, szCancel);
      if (szCancel != L"Abbrechen") cancelTexts += Utf8(szCancel) + "\n";
      const int nWindow = static_cast<int>(std::find(windows.begin(), windows.end(), hWnd) - windows.begin()) + 1;
      passes.push_back({nWindow, Utf8(progress.GetText())});
      if (nActedAt == 0 && late(*this, progress)) {
        nActedAt = static_cast<int>(passes.size());
        EXPECT_TRUE(port::user::Click(progress.GetDlgItem(IDCANCEL)));
      }
    }
    // How many passes so far said the text.
    int Saying(const std::string& text) const {
      return static_cast<int>(std::count_if(passes.begin(), passes.end(), [&](const Pass& p) { return p.text == text; }));
    }
    // The windows whose passes named a system, in order.
    std::vector<int> Calculating() const {
      std::vector<int> v;
      const std::string prefix = Utf8(TranslateString(L"Calculating") + L": ");
      for (const Pass& p : passes)
        if (p.text.rfind(prefix, 0) == 0 && std::find(v.begin(), v.end(), p.nWindow) == v.end()) v.push_back(p.nWindow);
      return v;
    }
  };
  static std::string SystemText(INT_PTR nIndex) {
    return Utf8(TranslateString(L"Calculating") + L": " + g_pProject->m_ArrayUnitSystem[nIndex]->GetSystemName());
  }
  // The system manager's Calculate All, chosen in its row's menu.
  static void CalculateAll(CGoingOn& going) {
    CReportCtrl& list = g_pSystemManagerDlg->m_listSystem;
    CRect rc;
    list.GetItemRect(0, &rc, LVIR_BOUNDS);
    const POINT pt{rc.left + 10, rc.CenterPoint().y};
    going.Menu(ID_MENU_CALCULATE_ALL);
    port::user::Mouse(&list, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&list, WM_LBUTTONUP, pt);
    port::user::Mouse(&list, WM_RBUTTONDOWN, pt, MK_RBUTTON);
    port::user::Mouse(&list, WM_RBUTTONUP, pt);
  }
  // The pass to cancel at: within the first system's work (its second pass)
  // for the check and Calculate All, within the last system's work for the
  // pictures (the second window that names the systems) and the page (the
  // window that prints, its bar in the last system's part).
  static bool Late(LateStep step, const Recorder& r, CProgressWnd& progress) {
    const INT_PTR nLast = g_pProject->m_ArrayUnitSystem.GetSize() - 1;
    const Pass& pass = r.passes.back();
    const std::vector<int> calculating = r.Calculating();
    switch (step) {
      case kCheck:
      case kCalculateAll:
        return pass.nWindow == calculating.front() && pass.text == SystemText(0) && r.Saying(pass.text) == 2;
      case kWiringPictures:
        return calculating.size() > 1 && pass.nWindow == calculating[1] && pass.text == SystemText(nLast) &&
               std::count_if(r.passes.begin(), r.passes.end(),
                             [&](const Pass& p) { return p.nWindow == pass.nWindow && p.text == pass.text; }) == 2;
      case kResultsPage:
        return pass.text == Utf8(TranslateString(L"Printing")) && progress.GetPos() > progress.GetUpper() - 5;
      case kQuotation:
      case kPriceExport:
        break;  // counted by the case
    }
    return false;
  }
};

TEST_P(LateCancelTest, CancelLateInTheStepHandsNothingOver) {
  const LateStep step = GetParam();
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      CGoingOn going;
      DemoToResults(main);
      if (HasFatalFailure()) return;
      g_pLanguage->SetLanguage(L"German");
      const bool bDocument = step == kQuotation || step == kPriceExport;
      std::optional<CDocumentsReady> documents;
      // The passes of a document's work that show a Cancel, the last of them
      // the one Cancel is pressed at: counted in a run of the work to its end.
      int nShownPasses = 0, nShown = 0;
      auto shown = [](CProgressWnd& progress) { return progress.GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE; };
      if (bDocument) {
        documents.emplace(m_folder);
        CAnsweringWork::SetPassHook([&](CProgressWnd& progress) { nShownPasses += shown(progress) ? 1 : 0; });
        ASSERT_TRUE(documents->Start(step == kQuotation, main, going));
        CAnsweringWork::SetPassHook({});
        ASSERT_EQ(documents->Written(), 1u) << "the work to its end wrote no document";
        ASSERT_GT(nShownPasses, 0);
      } else {
        main.OnButtonDraw();
        ASSERT_EQ(main.m_nCurrentPage, 2);
      }
      ASSERT_GE(g_pProject->m_ArrayUnitSystem.GetSize(), 2);
      if (step == kCalculateAll) {
        for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) pSystem->m_bCalculated = 0;
      } else if (!bDocument) {
        ToggleLengthUnit(main, going);
        if (HasFatalFailure()) return;
      }
      const int nPage = main.m_nCurrentPage;
      const CUnitSystem* pShownBefore = main.m_pDrawingPage->GetEditor()->m_pUnitSystem;
      ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("Before.vrf")), 1);
      going.m_boxes.clear();
      going.m_unexpected.clear();
      // The project as it stands when Cancel is pressed: the check's systems
      // done stand calculated (before the pictures and the page), and nothing
      // after the Cancel changes it.
      size_t nBoxesAtCancel = 0;
      Recorder recorder;
      recorder.late = [&](const Recorder& r, CProgressWnd& progress) {
        if (bDocument ? !shown(progress) || ++nShown != nShownPasses : !Late(step, r, progress)) return false;
        nBoxesAtCancel = going.m_boxes.size() + going.m_unexpected.size();
        if (step == kWiringPictures || step == kResultsPage) {
          EXPECT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("Before.vrf")), 1);
        }
        return true;
      };
      CAnsweringWork::SetPassHook(std::ref(recorder));
      if (step == kCalculateAll)
        CalculateAll(going);
      else if (bDocument)
        ASSERT_TRUE(documents->Start(step == kQuotation, main, going));
      else
        ASSERT_TRUE(port::user::Click(main.GetDlgItem(IDC_BUTTON_RESULT)));
      CAnsweringWork::SetPassHook({});
      going.m_steps.clear();
      EXPECT_EQ(recorder.cancelTexts, "") << "the progress window's Cancel is not in the program's language";
      ASSERT_GT(recorder.nActedAt, 0) << "no pass at that moment; passes: " << recorder.passes.size();
      // Nothing of a later step after the Cancel, and of a later system no
      // more than the pass between the two, where the Cancel is read.
      const Pass at = recorder.passes[static_cast<size_t>(recorder.nActedAt) - 1];
      int nLater = 0;
      for (size_t i = static_cast<size_t>(recorder.nActedAt); i < recorder.passes.size(); i++) {
        EXPECT_EQ(recorder.passes[i].nWindow, at.nWindow) << "a later step ran after Cancel";
        if (recorder.passes[i].text != at.text) ++nLater;
      }
      EXPECT_LE(nLater, 1) << "a later system's work ran after Cancel";
      EXPECT_EQ(going.m_boxes.size() + going.m_unexpected.size(), nBoxesAtCancel)
          << "a box after Cancel: " << going.m_boxes << going.m_unexpected;
      EXPECT_EQ(main.m_nCurrentPage, nPage) << "the work handed its result over after Cancel";
      if (bDocument) {
        EXPECT_EQ(documents->Written(), 1u) << "a document was written after Cancel";
        // The quotation's workbook of the run to its end was handed to a
        // program; the price export's file is handed to none.
        EXPECT_EQ(documents->Opened().size(), step == kQuotation ? 1u : 0u)
            << "a document was handed to a program after Cancel";
      }
      if (step != kCalculateAll) {  // Calculate All shows each system it calculates
        EXPECT_EQ(main.m_pDrawingPage->GetEditor()->m_pUnitSystem, pShownBefore) << "the piping page's system changed";
      }
      if (step == kCalculateAll) {
        const INT_PTR nSystems = g_pProject->m_ArrayUnitSystem.GetSize();
        for (INT_PTR i = 0; i < nSystems; i++)
          EXPECT_EQ(g_pProject->m_ArrayUnitSystem[i]->m_bCalculated != 0, i == 0)
              << Utf8(g_pProject->m_ArrayUnitSystem[i]->GetSystemName());
      } else {
        ASSERT_EQ(g_pProject->SaveProjectToFile(m_folder.Win("After.vrf")), 1);
      }
      g_pLanguage->SetLanguage(L"English");
    });
  }
  if (HasFatalFailure() || step == kCalculateAll) return;
  EXPECT_TRUE(testsupport::ReadFile(m_folder.Native("Before.vrf")) == testsupport::ReadFile(m_folder.Native("After.vrf")))
      << "the project changed under the cancelled work";
}

// The system manager's Calculate runs one system's calculation, which stands
// whole only at its end: its progress window shows no Cancel at any pass, and
// a press on where it was and Escape change nothing: the calculation goes on.
TEST_F(LateCancelTest, TheSystemManagersCalculateShowsNoCancel) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CGoingOn going;
    DemoToResults(main);
    if (HasFatalFailure()) return;
    main.OnButtonDraw();
    ASSERT_EQ(main.m_nCurrentPage, 2);
    ASSERT_NE(main.m_pDrawingPage->GetEditor()->m_pUnitSystem, nullptr);
    int nPasses = 0, nShown = 0;
    CAnsweringWork::SetPassHook([&](CProgressWnd& progress) {
      ++nPasses;
      CWnd* pCancel = progress.GetDlgItem(IDCANCEL);
      if (pCancel->IsWindowVisible()) ++nShown;
      EXPECT_FALSE(port::user::Click(pCancel));
      port::user::Key(&progress, VK_ESCAPE);
    });
    ASSERT_TRUE(port::user::Click(&g_pSystemManagerDlg->m_btnCalculation));
    CAnsweringWork::SetPassHook({});
    going.m_steps.clear();
    EXPECT_GT(nPasses, 1) << "the calculation did not go on after Escape";
    EXPECT_EQ(nShown, 0) << "a Cancel that cannot stop the calculation was shown";
    EXPECT_EQ(going.m_unexpected, "");
  });
}

// An input method's text committed into a field of the project page while
// RESULT works there changes nothing: the field keeps its text and the
// project its altitude.
TEST_F(LateCancelTest, AnInputMethodsTextDuringResultChangesNothing) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CGoingOn going;
    DemoToResults(main);
    if (HasFatalFailure()) return;
    main.OnButtonProject();
    ASSERT_TRUE(main.m_pProjectPage != nullptr && main.m_pProjectPage->IsWindowVisible());
    ToggleLengthUnit(main, going);  // every system calculated again: passes with the page shown
    if (HasFatalFailure()) return;
    CWnd* pAltitude = main.m_pProjectPage->GetDlgItem(IDC_EDIT_ALTITUDE);
    ASSERT_NE(pAltitude, nullptr);
    ASSERT_TRUE(port::user::SetFocus(pAltitude));
    CString szBefore, szDuring;
    pAltitude->GetWindowText(szBefore);
    const CString szAltitude = g_pProject->m_szAltitude;
    bool bComposed = false;
    CAnsweringWork::SetPassHook([&](CProgressWnd&) {
      if (bComposed || !pAltitude->IsWindowVisible()) return;
      bComposed = true;
      EXPECT_FALSE(port::user::Compose(pAltitude, L"9"));
      pAltitude->GetWindowText(szDuring);
    });
    ASSERT_TRUE(port::user::Click(main.GetDlgItem(IDC_BUTTON_RESULT)));
    CAnsweringWork::SetPassHook({});
    going.m_steps.clear();
    ASSERT_TRUE(bComposed) << "no pass with the project page shown";
    EXPECT_EQ(szDuring, szBefore) << "the input method's text reached the field";
    main.OnButtonProject();
    CString szAfter;
    pAltitude->GetWindowText(szAfter);
    EXPECT_EQ(szAfter, szBefore);
    EXPECT_EQ(g_pProject->m_szAltitude, szAltitude);
  });
}

// The auto-save that falls due while RESULT works waits for its end: the
// main window's timer saves nothing while the work holds the input, and saves
// at its first tick after.
TEST_F(LateCancelTest, TheAutoSaveDueDuringResultWaitsForItsEnd) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CGoingOn going;
    DemoToResults(main);
    if (HasFatalFailure()) return;
    main.OnButtonDraw();
    ToggleLengthUnit(main, going);
    if (HasFatalFailure()) return;
    main.m_bSaveAuto = 1;
    main.m_nSaveStyle = 0;
    main.m_nMintues = 1.0;
    main.SetAutoSaveBase(CTime::GetCurrentTime() - CTimeSpan(0, 1, 0, 0));
    const int nSaves = m_host.nSaves;
    int nPasses = 0, nSavesDuring = 0;
    CAnsweringWork::SetPassHook([&](CProgressWnd&) {
      ++nPasses;
      main.SendMessage(WM_TIMER, 1);
      nSavesDuring = m_host.nSaves - nSaves;
    });
    ASSERT_TRUE(port::user::Click(main.GetDlgItem(IDC_BUTTON_RESULT)));
    CAnsweringWork::SetPassHook({});
    going.m_steps.clear();
    EXPECT_GT(nPasses, 0);
    EXPECT_EQ(nSavesDuring, 0) << "the project was saved while RESULT worked";
    main.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(m_host.nSaves, nSaves + 1) << "the save due was not made after the work";
  });
}

// A quantity typed wrong into the controller page's grid of central
// controllers, the cell left by a click on a page button (the cell's edit ends
// as the focus goes to the button, its refusal to be told once the click is
// over): the way off tells the refusal first and the page stays, RESULT's work
// never begins; the cell keeps its quantity. A page left with the refusal
// waiting would never tell it: its page is hidden by then.
TEST_F(PersonsActsTest, AQuantityRefusedAsThePageIsLeftIsToldAndThePageStays) {
  for (const int nButton : {IDC_BUTTON_RESULT, IDC_BUTTON_ELECTRIC_DRAW, IDC_BUTTON_PROJECT}) {
    SCOPED_TRACE(nButton);
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      CGoingOn going;
      CString szQuantity;
      CElectricSelectionDlg* pPage = QuantityTypedOnTheControllerPage(main, szQuantity);
      if (pPage == nullptr) return;
      const int nPage = main.m_nCurrentPage;
      CGridCtrl& grid = pPage->m_CenGrid;
      int nPasses = 0;
      CAnsweringWork::SetPassHook([&](CProgressWnd&) { ++nPasses; });
      const size_t nBoxes = going.m_boxes.size();
      ASSERT_TRUE(port::user::Click(main.GetDlgItem(nButton)));
      CAnsweringWork::SetPassHook({});
      EXPECT_NE(going.m_boxes.find("\"abc\"", nBoxes), std::string::npos)
          << "the refusal was not told: " << going.m_boxes.substr(nBoxes);
      EXPECT_EQ(main.m_nCurrentPage, nPage);
      EXPECT_TRUE(pPage->IsWindowVisible());
      EXPECT_EQ(nPasses, 0) << "work began after the refusal";
      EXPECT_FALSE(CNumberFields::AnyPending());
      EXPECT_EQ(grid.GetItemText(1, 3), szQuantity);
      EXPECT_EQ(going.m_unexpected, "");
      going.m_steps.clear();
    });
  }
}

// A refusal that waits to be told while work holds the person's input (as the
// auto-save waits): its timer ticks under the hold and tells nothing; the
// first tick after the work tells it, the page still showing.
TEST_F(PersonsActsTest, ARefusalWaitingWhileWorkHoldsTheInputIsToldAfterIt) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    CGoingOn going;
    CString szQuantity;
    CElectricSelectionDlg* pPage = QuantityTypedOnTheControllerPage(main, szQuantity);
    if (pPage == nullptr) return;
    CGridCtrl& grid = pPage->m_CenGrid;
    int nHeldTicks = 0, nFreeTicks = 0;
    CNumberFields::SetTickHook([&](bool bHeld) { ++(bHeld ? nHeldTicks : nFreeTicks); });
    const size_t nBoxes = going.m_boxes.size();
    // The cell's edit ends (Enter); work begins before its refusal is told.
    ASSERT_TRUE(port::user::Key(grid.GetDlgItem(IDC_INPLACE_CONTROL), VK_RETURN));
    ASSERT_TRUE(CNumberFields::AnyPending());
    {
      CInputHeldUntilShown held(&main);
      EXPECT_TRUE(port::PumpUntil([&] { return nHeldTicks > 1; }, 60000));
      EXPECT_EQ(going.m_boxes.substr(nBoxes), "") << "a box came while the work held the input";
      EXPECT_EQ(nFreeTicks, 0);
    }
    EXPECT_TRUE(port::PumpUntil([] { return !CNumberFields::AnyPending(); }, 60000));
    EXPECT_GT(nFreeTicks, 0);
    EXPECT_NE(going.m_boxes.find("\"abc\"", nBoxes), std::string::npos)
        << "the refusal was not told after the work: " << going.m_boxes.substr(nBoxes);
    EXPECT_EQ(grid.GetItemText(1, 3), szQuantity);
    EXPECT_EQ(going.m_unexpected, "");
    going.m_steps.clear();
  });
}

// The quotation (the results page's Excel) hands its workbook to an opener
// that runs on, saying nothing (a spreadsheet program it became, or one still
// looking), and returns at once: the opener still runs when the program takes
// its next click. The project page shows the altitude in the desktop's format
// before and after, and RESULT clicked while the opener runs shows the page a
// fresh program shows for the saved project.
TEST_F(LateCancelTest, TheQuotationDoesNotWaitForItsOpenerAndLeavesThePagesAsAFreshProgramShowsThem) {
  namespace fs = std::filesystem;
  const fs::path documents = m_folder.Path() / "Documents";
  fs::create_directories(documents);
  testsupport::ScopedEnvironment folder("XDG_DOCUMENTS_DIR", documents.string());
  const std::string opener = m_folder.Native("silent-opener.sh");
  testsupport::WriteFile(opener, "#!/bin/sh\nwhile [ ! -e \"$0.done\" ]; do sleep 0.05; done\n");
  fs::permissions(opener, fs::perms::owner_all);
  fs::create_directories(m_folder.Path() / "result");
  fs::copy_file(fs::current_path() / "result" / "Quotation.xls", m_folder.Path() / "result" / "Quotation.xls");
  std::string after, fresh;
  {
    port::CScriptedResponder script;
    RunMain(script, [&](CMProjectDlg& main) {
      CGoingOn going;
      g_pProject->m_szAltitude = L"2.5";
      DemoToResults(main);
      if (HasFatalFailure()) return;
      g_pProject->m_szAltitude = L"2.5";
      main.OnButtonProject();
      CWnd* pAltitude = main.m_pProjectPage->GetDlgItem(IDC_EDIT_ALTITUDE);
      CString szBefore;
      pAltitude->GetWindowText(szBefore);
      main.OnButtonResult();
      ASSERT_EQ(main.m_nCurrentPage, 5);
      port::SetShellOpener(opener);
      going.m_boxes.clear();
      ASSERT_TRUE(port::user::Click(main.m_pResultPage->GetDlgItem(IDC_BUTTON_EXCEL)));
      EXPECT_EQ(going.m_boxes, "");
      EXPECT_TRUE(testsupport::ChildRuns(opener)) << "the quotation waited for its opener";
      EXPECT_EQ(testsupport::FolderNames(documents).size(), 1u);
      // The program goes on while the opener runs.
      main.OnButtonProject();
      CString szAfter;
      pAltitude->GetWindowText(szAfter);
      EXPECT_EQ(szAfter, szBefore) << "the altitude's format changed";
      main.OnButtonResult();
      ASSERT_EQ(main.m_nCurrentPage, 5);
      after = ResultsPageText(main);
      EXPECT_TRUE(testsupport::ChildRuns(opener));
      testsupport::WriteFile(opener + ".done", "");
      EXPECT_TRUE(testsupport::WaitForChildren(opener));
      EXPECT_TRUE(port::PumpUntil([] { return widgetry_documents::OpenersWatched() == 0; }, 60000));
      port::SetShellOpener("");
      EXPECT_EQ(going.m_boxes.find("saved as"), std::string::npos) << "a box after the opener took the workbook";
      EXPECT_EQ(going.m_unexpected, "");
      main.OnMenuSave();
    });
  }
  if (HasFatalFailure()) return;
  InAFreshProgram<CGoingOn>([&](CMProjectDlg& main, CGoingOn&) { fresh = ResultsPageText(main); });
  EXPECT_FALSE(after.empty());
  EXPECT_TRUE(after == fresh) << "the results page differs from a fresh program's";
}

INSTANTIATE_TEST_SUITE_P(EachStep, LateCancelTest,
                         testing::Values(kCheck, kWiringPictures, kResultsPage, kCalculateAll, kQuotation,
                                         kPriceExport),
                         [](const testing::TestParamInfo<LateStep>& info) {
                           switch (info.param) {
                             case kCheck: return std::string("TheCheck");
                             case kWiringPictures: return std::string("TheWiringPictures");
                             case kResultsPage: return std::string("TheResultsPage");
                             case kCalculateAll: return std::string("CalculateAll");
                             case kQuotation: return std::string("TheQuotation");
                             case kPriceExport: return std::string("ThePriceExport");
                           }
                           return std::string("Unknown");
                         });

INSTANTIATE_TEST_SUITE_P(EachAct, WorkInputTest,
                         testing::Combine(testing::Values(kSecondResult, kSideButtons, kSave, kOpen, kNew,
                                                          kSymbolDialog, kCloseBox, kExit, kLanguage, kManagerRow,
                                                          kManagerDelete, kManagerCalculateAll, kCancel, kEscape),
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
// first system's work is done. The quotation and the price export, started
// on the results page, hand their workbook over all the same.
enum Work { kResultWork, kCalculateAllWork, kManagersCalculateWork, kQuotationWork, kPriceExportWork };

std::string WorkName(const testing::TestParamInfo<Work>& info) {
  switch (info.param) {
    case kResultWork: return "Result";
    case kCalculateAllWork: return "CalculateAll";
    case kManagersCalculateWork: return "ManagersCalculate";
    case kQuotationWork: return "Quotation";
    case kPriceExportWork: return "PriceExport";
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
    const bool bDocument = GetParam() == kQuotationWork || GetParam() == kPriceExportWork;
    std::optional<CDocumentsReady> documents;
    if (bDocument) {
      documents.emplace(m_folder);
      main.OnButtonResult();
      ASSERT_EQ(main.m_nCurrentPage, 5);
    }
    const int nSaves = m_host.nSaves;

    int nPasses = 0, nUnpainted = 0, nPassesAfter = 0;
    std::vector<bool> cancelShown;  // at each pass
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
      cancelShown.push_back(progress.GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE);
    });
    CAnsweringWork::SetPassEndHook([&](CProgressWnd&) {
      if (bDone) return;
      ++nPasses;
      port::user::QueueClick(main.GetDlgItem(IDC_BUTTON_PROJECT));
      port::user::QueueClick(main.GetDlgItem(IDC_BUTTON_RESULT));
      port::user::QueueCloseBox(&main);
    });
    switch (GetParam()) {
      case kResultWork:
        ASSERT_TRUE(Press(main.GetDlgItem(IDC_BUTTON_RESULT)));
        break;
      case kCalculateAllWork:
        ManagerCommand(going, ID_MENU_CALCULATE_ALL);
        break;
      case kManagersCalculateWork:
        // The first Calculate of the program: a double click on the first
        // system's row loads and calculates it.
        ASSERT_TRUE(port::user::DoubleClickItem(&Systems(), 0));
        break;
      case kQuotationWork:
      case kPriceExportWork:
        ASSERT_TRUE(documents->Start(GetParam() == kQuotationWork, main, going));
        break;
    }
    // What is still queued is taken now, as the program's loop would.
    bDone = true;
    const int nPageDone = main.m_nCurrentPage;
    port::PumpMessages();
    CAnsweringWork::SetPassHook({});
    CAnsweringWork::SetPassEndHook({});
    ASSERT_GT(nPasses, 0) << "the work let the event loop run nowhere";
    // The system manager's Calculate of one system cannot stop midway and
    // shows no Cancel; the others show theirs, a document's work until its
    // last pass, where the document is about to be written.
    std::vector<bool> expected(cancelShown.size(), GetParam() != kManagersCalculateWork);
    if (bDocument) expected.back() = false;
    EXPECT_EQ(cancelShown, expected);
    EXPECT_EQ(nPassesAfter, 0) << "a queued click began work after the work";
    EXPECT_EQ(main.m_nCurrentPage, nPageDone) << "a queued click changed the page after the work";
    EXPECT_EQ(nUnpainted, 0) << "a progress window was not painted before the work's first pass";
    EXPECT_EQ(going.m_boxes + going.m_unexpected, "") << "a box or a dialog was shown";
    EXPECT_EQ(main.m_nCurrentPage, GetParam() == kResultWork || bDocument ? 5 : 2) << "a side button acted";
    if (bDocument) {
      EXPECT_EQ(documents->Written(), 1u);
      EXPECT_EQ(documents->Opened().size(), GetParam() == kQuotationWork ? 1u : 0u);
    }
    EXPECT_FALSE(main.IsEnded_());
    EXPECT_EQ(m_host.nSaves, nSaves);
    if (GetParam() == kCalculateAllWork) {
      for (CUnitSystem* pSystem : project.m_ArrayUnitSystem)
        EXPECT_TRUE(pSystem->m_bCalculated) << Utf8(pSystem->m_szSystemName);
    }
    if (GetParam() == kManagersCalculateWork) {
      EXPECT_EQ(main.m_pDrawingPage->GetEditor()->m_pUnitSystem, project.m_ArrayUnitSystem[0]);
    }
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

INSTANTIATE_TEST_SUITE_P(EachWork, QueuedInputTest,
                         testing::Values(kResultWork, kCalculateAllWork, kManagersCalculateWork, kQuotationWork,
                                         kPriceExportWork),
                         WorkName);

}  // namespace
