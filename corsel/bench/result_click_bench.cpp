// The RESULT click end to end, as a person waits for it: the main window on
// the piping page of a project of 12 or 47 systems of 64 units (768 and
// 3,008 units; the piping benchmark's binary tree of branch joints on the
// demo's largest combination, each unit held by a row of its own as the
// program's projects hold them), just opened, RESULT clicked there (every
// system is checked and its wiring pictures are drawn inside the click, as
// for a person who goes to the results from the piping page); then from the
// project page a second time with nothing changed. Each click is timed from
// the click until the results page's browser holds the whole page (painted)
// and on until the event loop finds nothing more to do (answering), the event
// loop running meanwhile as the program's does. Before, on the piping page,
// the system manager's Calculate is timed the same way: the first of a
// freshly started program (a double-click on the first system's row loads and
// calculates it, the program's result folder still empty, so its pictures are
// all written anew) and a later one (the Calculate button). Every round runs
// in a program started for it (this benchmark started again), so that each
// round's first Calculate is a fresh program's. After the two clicks, the
// other long steps a person takes there, each timed the same way: on the
// results page the Word report (Report, every section; the document handed to
// an opener that does nothing), the quotation (Excel) and the price export
// (the report engine's output of the quotation alone as a workbook, as the
// host asks for it, its save dialog answered), then on the piping page the system manager's
// Calculate All (chosen in its row's menu; with nothing changed, and after the
// length unit changed, every system's pictures drawn anew) and the capacity
// tables of the outdoor unit shown there printed (the piping editor's
// command, then Print), and the WIRING button there (its Calculate All
// writes the wiring pictures that are not current).
//
// For each click the run reports the wall time to the painted page, the
// processor time of the whole process (its reading threads included) to the
// answering window, and the longest time the event loop did not run (a timer
// of 1 ms notes each pass of the loop; the passes while the click's handler
// ran are counted, and their number per second), each as a ratio to Qt's
// rich-text reader taking the same page in one call, measured in the same run (the
// pair's baseline); and the longest stop of the loop in each piece of the
// work, the piece told by the progress window that stands (RESULT: the
// piping check, the wiring pictures, the page written, then the page shown;
// a stop that runs from one piece into the next is named by both; the Word
// report: its sections, then its document written; the quotation and the
// price export: the work under their progress windows; Calculate All: the
// calculation; the capacity tables: each table). Goals: at
// 768 units painted within 1 s and answering within 1.5 s; at 3,008 units
// within 3 s and 5 s; a second click with nothing changed painted within
// 0.3 s; in every piece of either click, of the Calculates and of the steps
// after the clicks the event loop never stopped for more than 0.2 s. Runs in
// a temporary program folder with a copy of the product database, the
// products' pictures and the delivered templates (run the benchmark in the
// program folder).
#include <benchmark/benchmark.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "MProjectDlg.h"
#include "MainWinRes.h"
#include "PipingSystemBuilder.h"
#include "PictureStamps.h"
#include "Project.h"
#include "ProgressWnd.h"
#include "ProjectSetDlg.h"
#include "ResultDlg.h"
#include "ResultFiles.h"
#include "ResultMarks.h"
#include "SystemManagerDlg.h"
#include "CapacityTableDlg.h"
#include "FileTools.h"
#include "FoundationRes.h"
#include "PagesRes.h"
#include "ResultsRes.h"
#include "testsupport/Environment.h"
#include "win/shell.h"
#include "port/responder.h"
#include "testsupport/BenchRatio.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnitsPerSystem = 64;
// s: the longest the event loop may stop on a click.
constexpr double kLongestStopTarget = 0.2;

double ProcessSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One click's figures.
struct SClick {
  double dbHandler = 0;    // s, until the click's handler returns
  double dbPainted = 0;    // s, to the whole page in the browser
  double dbAnswering = 0;  // s, to the event loop with nothing left to do
  double dbProcessor = 0;  // s of processor, to answering
  double dbLongest = 0;    // s, the longest time the event loop did not run
  double dbLongestInHandler = 0;  // s, the same while the handler ran
  int nPasses = 0;                // passes of the event loop while the handler ran
  std::map<std::string, double> pieces;  // s, the longest stop in each piece of the work
};

// The piece a step's progress window stands for (the steps after the clicks).
using PieceOf = std::function<std::string(CProgressWnd&)>;

// The piece of the work under way, told by its progress window: the
// progress windows of a click are counted as they come (the first two that
// calculate are the piping check's and the wiring pictures'); none standing,
// the start or, after one, the work's end and its page shown.
class CPieces {
 public:
  explicit CPieces(bool bResult, PieceOf pieceOf = {}) : m_bResult(bResult), m_pieceOf(std::move(pieceOf)) {}
  std::string Now() {
    auto* pProgress = DYNAMIC_DOWNCAST(CProgressWnd, CWnd::FromHandle(::GetActiveWindow()));
    const HWND hWnd = pProgress != nullptr && pProgress->IsWindowVisible() ? pProgress->GetSafeHwnd() : nullptr;
    if (hWnd != m_hShown) {
      m_hShown = hWnd;
      m_bTold = false;
      if (hWnd == nullptr && m_piece != "start" && m_piece.rfind("after_", 0) != 0) m_piece = "after_" + m_piece;
    }
    if (hWnd != nullptr && m_pieceOf) return m_piece = m_pieceOf(*pProgress);
    // A window is told by its text, which it may be given after it shows.
    if (hWnd != nullptr && !m_bTold) {
      const CString szText = pProgress->GetText();
      if (!m_bResult) {
        m_piece = "calculation";
        m_bTold = true;
      } else if (!szText.IsEmpty()) {
        m_piece = szText.Find(L"Printing") >= 0 ? "page_written" : ++m_nCalculating == 1 ? "piping_check" : "wiring_pictures";
        m_bTold = true;
      }
    }
    return m_piece;
  }

 private:
  bool m_bResult;
  PieceOf m_pieceOf;
  bool m_bTold = false;
  HWND m_hShown = nullptr;
  int m_nCalculating = 0;
  std::string m_piece = "start";
};

// What one session measured, and the page it left for the baseline.
struct SSession {
  SClick first, second;
  SClick calculateFirst, calculateLater;  // the system manager's Calculate
  std::map<std::string, SClick> steps;    // the steps after the clicks, by name
  std::string stepsFailed;                // those that did not end well, by name
  bool bCalculated = false;
  double dbReference = 0;  // s, Qt's reader taking the page in one call
  double dbStamps = 0;     // s, the stamps of every system, taken once
  std::string page;
  bool bWhole = false;
};

SSession& Last() {
  static SSession s_session;
  return s_session;
}

// Qt's rich-text reader taking the page in one call, the fastest of three.
double ReadWhole(const std::string& page) {
  double dbBest = 1e9;
  for (int i = 0; i < 3; i++) {
    const auto start = std::chrono::steady_clock::now();
    QFile file(QString::fromStdString(page));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    QTextDocument doc;
    doc.setHtml(QStringDecoder(QStringConverter::Utf16).decode(bytes));
    benchmark::DoNotOptimize(doc.blockCount());
    dbBest = std::min(dbBest, Since(start));
  }
  return dbBest;
}

// A click's handler run with the event loop's passes noted (a timer of 1 ms),
// then the loop run while the click's work goes on (bBusy) and on until it
// finds nothing more to do; the figures as described above (painted: the work
// done).
SClick Timed(const std::function<void()>& click, const std::function<bool()>& bBusy, bool bResult,
             PieceOf pieceOf = {}) {
  SClick timed;
  auto last = std::chrono::steady_clock::now();
  bool bInHandler = false;
  CPieces pieces(bResult, std::move(pieceOf));
  std::string lastPiece = pieces.Now();
  // A stop in its piece, or in the two it joins.
  auto note = [&](double dbStop, const std::string& piece) {
    const std::string name = piece == lastPiece ? piece : lastPiece + "_to_" + piece;
    double& dbLongest = timed.pieces[name];
    dbLongest = std::max(dbLongest, dbStop);
    lastPiece = piece;
  };
  QTimer ticks;
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const auto now = std::chrono::steady_clock::now();
    const double dbStop = std::chrono::duration<double>(now - last).count();
    timed.dbLongest = std::max(timed.dbLongest, dbStop);
    note(dbStop, pieces.Now());
    if (bInHandler) ++timed.nPasses;
    last = now;
  });
  QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
  ticks.start();
  const double dbProcessor = ProcessSeconds();
  const auto start = std::chrono::steady_clock::now();
  last = start;
  bInHandler = true;
  click();
  bInHandler = false;
  timed.dbHandler = Since(start);
  timed.dbLongestInHandler = std::max(timed.dbLongest, Since(last));
  note(Since(last), pieces.Now());
  last = std::chrono::steady_clock::now();
  while (bBusy()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    port::PumpMessages();
  }
  timed.dbPainted = Since(start);
  for (bool bWork = true; bWork;) {
    port::PumpMessages();
    bWork = pDispatcher != nullptr && pDispatcher->processEvents(QEventLoop::AllEvents);
  }
  timed.dbAnswering = Since(start);
  timed.dbProcessor = ProcessSeconds() - dbProcessor;
  // The gap up to the end counts too.
  timed.dbLongest = std::max(timed.dbLongest, Since(last));
  ticks.stop();
  return timed;
}

// RESULT clicked on the main window: painted once the results page's browser
// holds the whole page.
SClick Click(CMProjectDlg& main) {
  CMyWebBrowser& browser = main.m_pResultPage->m_Browser;
  return Timed([&] { main.OnButtonResult(); }, [&] { return browser.GetBusy() != FALSE; }, true);
}

// The system manager's Calculate on the piping page: the first by a
// double-click on the first system's row (which loads it into the piping
// editor and calculates it), a later one by the Calculate button; true when
// it wrote the system's piping metafile (each calculation writes it anew).
bool CalculateClicked(SClick& timed, bool bFirst) {
  if (g_pSystemManagerDlg == nullptr || g_pProject == nullptr || g_pProject->m_ArrayUnitSystem.IsEmpty()) return false;
  CUnitSystem& system = *g_pProject->m_ArrayUnitSystem[0];
  const CString szMetafile = ResultPicturePath(system, RESULT_PIPING, L".emf");
  port::FileIdentity before, after;
  const bool bBefore = port::GetFileIdentity(szMetafile, before);
  timed = Timed(
      [bFirst] {
        if (bFirst)
          port::user::DoubleClickItem(&g_pSystemManagerDlg->m_listSystem, 0);
        else
          g_pSystemManagerDlg->OnBUTTONCalculation();
      },
      [] { return false; }, false);
  return bBefore != bFirst && port::GetFileIdentity(szMetafile, after) && !(bBefore && after == before) &&
         g_pDrawEquipmentEditor->m_pUnitSystem == &system;
}

// The long steps after the clicks, each as a person reaches it: on the
// results page the Word report (Report, every section; the finished document
// handed to an opener that does nothing), the quotation and the price
// export, then on the piping page the system
// manager's Calculate All (chosen in a row's menu), with nothing changed and
// after the length unit changed, and the capacity tables of the outdoor unit
// shown there printed (the piping editor's command, Print in its dialog),
// and the WIRING button, whose Calculate All writes the wiring pictures.
// Each is timed as a click above, its pieces told by its progress windows;
// true when its work ended well.
struct SStep {
  const char* szName;
  std::function<bool(CMProjectDlg&, port::CScriptedResponder&, SClick&)> run;
};

// The system manager's Calculate All on the piping page, chosen in a row's
// menu; true when every system stands calculated.
bool CalculateAll(CMProjectDlg& main, port::CScriptedResponder& script, SClick& timed) {
  main.OnButtonDraw();
  if (main.m_nCurrentPage != 2 || g_pSystemManagerDlg == nullptr) return false;
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem) pSystem->m_bCalculated = 0;
  CReportCtrl& list = g_pSystemManagerDlg->m_listSystem;
  CRect rc;
  list.GetItemRect(0, &rc, LVIR_BOUNDS);
  const POINT pt{rc.left + 10, rc.CenterPoint().y};
  script.OnPopupMenu(ID_MENU_CALCULATE_ALL);
  timed = Timed(
      [&] {
        port::user::Mouse(&list, WM_RBUTTONDOWN, pt, MK_RBUTTON);
        port::user::Mouse(&list, WM_RBUTTONUP, pt);
      },
      [] { return false; }, false, [](CProgressWnd&) { return "calculation"; });
  for (CUnitSystem* pSystem : g_pProject->m_ArrayUnitSystem)
    if (!pSystem->m_bCalculated) return false;
  return true;
}

// The folder the documents are written to (RunSteps makes it).
fs::path& DocumentsWrittenTo() {
  static fs::path s_folder;
  return s_folder;
}

size_t DocumentsWritten() {
  std::error_code ec;
  return static_cast<size_t>(std::distance(fs::directory_iterator(DocumentsWrittenTo(), ec), fs::directory_iterator()));
}

const SStep kSteps[] = {
    {"word_report",
     [](CMProjectDlg& main, port::CScriptedResponder& script, SClick& timed) {
       if (main.m_nCurrentPage != 5) main.OnButtonResult();
       CResultDlg& page = *main.m_pResultPage;
       script.OnDialog(IDD_REPORT_OPTIONS, IDOK);  // every section, as the dialog opens
       // The sections with the Cancel shown; the document written without.
       timed = Timed([&] { port::user::Click(page.GetDlgItem(IDC_BUTTON_WORD)); }, [] { return false; }, false,
                     [](CProgressWnd& progress) {
                       return progress.GetDlgItem(IDCANCEL)->IsWindowVisible() ? "sections" : "document";
                     });
       const CString szWritten = page.m_doc.GetFullName();
       // Every system's tables and its two diagrams at least.
       const INT_PTR nSystems = g_pProject->m_ArrayUnitSystem.GetSize();
       return !szWritten.IsEmpty() && FileExists(szWritten) && page.m_doc.GetTables().GetCount() > 5 * nSystems &&
              page.m_doc.GetInlineShapes().GetCount() >= 2 * nSystems;
     }},
    // The quotation: the results page's Excel, its workbook handed over.
    {"quotation",
     [](CMProjectDlg& main, port::CScriptedResponder&, SClick& timed) {
       if (main.m_nCurrentPage != 5) main.OnButtonResult();
       CResultDlg& page = *main.m_pResultPage;
       g_pProject->m_PriceList.Load();  // as the page loads it when it shows
       const size_t nBefore = DocumentsWritten();
       timed = Timed([&] { port::user::Click(page.GetDlgItem(IDC_BUTTON_EXCEL)); }, [] { return false; }, false,
                     [](CProgressWnd&) { return "quotation"; });
       return DocumentsWritten() == nBefore + 1;
     }},
    // The price export: the report engine's output of the quotation alone
    // as a workbook, as the host asks for it, its save dialog answered.
    {"price_export",
     [](CMProjectDlg& main, port::CScriptedResponder& script, SClick& timed) {
       CResultDlg& page = *main.m_pResultPage;
       const fs::path exported = DocumentsWrittenTo() / "prices.xlsx";
       script.OnFileDialog(CString(port::WindowsPath(exported.string()).c_str()));
       for (int& n : page.m_bPrintItem) n = 0;
       page.m_bPrintItem[7] = 1;  // Pricing
       timed = Timed([&] { page.ZPrintToReport(REPORT_TYPE_EXCEL); }, [] { return false; }, false,
                     [](CProgressWnd&) { return "price_export"; });
       return fs::exists(exported);
     }},
    {"calculate_all", [](CMProjectDlg& main, port::CScriptedResponder& script,
                         SClick& timed) { return CalculateAll(main, script, timed); }},
    // After the length unit changed (MAIN > Unit selection): every system's
    // pictures drawn anew.
    {"calculate_all_changed",
     [](CMProjectDlg& main, port::CScriptedResponder& script, SClick& timed) {
       const int nUnit = g_pProject->m_nUnit_Length;
       script.OnDialog(IDD_UNITSET, [](port::CModalRequest& r) {
         port::user::SelectItem(r.pWnd->GetDlgItem(IDC_COMBO_UNIT_LENGTH), g_pProject->m_nUnit_Length == 1 ? 0 : 1);
         return port::CModalReply(IDOK);
       });
       main.SendMessage(WM_COMMAND, ID_MENU_SET);
       return g_pProject->m_nUnit_Length != nUnit && CalculateAll(main, script, timed);
     }},
    {"capacity_tables",
     [](CMProjectDlg& main, port::CScriptedResponder& script, SClick& timed) {
       if (main.m_nCurrentPage != 2 || g_pDrawEquipmentEditor == nullptr) return false;
       bool bPrinted = false;
       script.OnDialog(IDD_CAPACITY_TABLE, [&](port::CModalRequest& r) {
         auto& dlg = *static_cast<CCapacityTableBaseDlg*>(r.pWnd);
         timed = Timed([&] { port::user::Click(dlg.GetDlgItem(IDC_BUTTON_PRINT)); }, [] { return false; }, false,
                       [](CProgressWnd&) { return "table"; });
         bPrinted = dlg.m_ListBox.GetCount() > 0 && !dlg.m_Document.GetFullName().IsEmpty();
         return port::CModalReply(IDCANCEL);
       });
       g_pDrawEquipmentEditor->SendMessage(WM_COMMAND, ID_OUT_CAPACITYTABLE);
       return bPrinted;
     }},
    // The main window's WIRING button from the piping page: its Calculate
    // All writes the wiring pictures of every system whose pictures are not
    // current.
    {"wiring_button",
     [](CMProjectDlg& main, port::CScriptedResponder&, SClick& timed) {
       if (main.m_nCurrentPage != 2) return false;
       timed = Timed([&] { port::user::Click(main.GetDlgItem(IDC_BUTTON_ELECTRIC_DRAW)); }, [] { return false; }, false,
                     [](CProgressWnd&) { return "calculation"; });
       return main.m_nCurrentPage == 4;
     }},
};

// The steps run in the program folder given: the templates beside the
// program, the documents written into a folder of their own.
void RunSteps(CMProjectDlg& main, port::CScriptedResponder& script, const testsupport::TempProgramFolder& folder,
              SSession& session) {
  std::error_code ec;
  folder.MakeFolder("res/Report");
  // The report's templates, the quotation's, the price database, the report
  // engine and its templates.
  for (const char* szName : {"result/VRF Selection Result.dot", "result/Capacity WordTable.dot", "result/Quotation.xls",
                             "Price.mdb", "Report", "res/Report/null.grf", "libGridpack.so"}) {
    fs::copy(szName, folder.Native(szName), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) session.stepsFailed += "templates_not_copied,";  // (one word in the figures)
  }
  folder.MakeFolder("Documents");
  DocumentsWrittenTo() = folder.Native("Documents");
  testsupport::ScopedDocumentsFolder documents(folder.Native("Documents"));
  port::SetShellOpener("/bin/true");
  for (const SStep& step : kSteps)
    if (!step.run(main, script, session.steps[step.szName])) session.stepsFailed += std::string(step.szName) + ",";
  port::SetShellOpener("");
}

// A program folder, a host, a project of nSystems systems and the main window
// run over them, brought to the results page through the wiring page; then
// the two clicks and the reference.
SSession Session(int nSystems) {
  SSession session;
  testsupport::TempProgramFolder folder;
  folder.MakeFolder("Database");
  folder.MakeFolder("style");
  folder.MakeFolder(ResultPath("image"));
  std::error_code ec;
  folder.Write("Database/DefaultVersion.txt", "V1.0\n");
  // The products' pictures too: the diagrams draw them as the program does.
  for (const char* szName : {"Database/ProductV1.0.mdb", "style/Html.dat", "pic"}) {
    fs::copy(szName, folder.Native(szName), fs::copy_options::recursive, ec);
    if (ec) {
      fprintf(stderr, "result_click_bench: %s could not be copied (run in the program folder)\n", szName);
      exit(1);
    }
  }
  CWinApp app(L"Selection");
  CWnd host;
  if (!host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return session;
  app.m_pMainWnd = &host;
  auto pProject = std::make_unique<CProject>();
  std::vector<std::unique_ptr<BinaryTreeSystem>> systems;
  port::CScriptedResponder script;
  script.OnDialog(IDD_MPROJECT, [&](port::CModalRequest& r) {
    auto& main = *static_cast<CMProjectDlg*>(r.pWnd);
    CProject& project = *g_pProject;
    SetRatingConditions(project);
    project.m_nSelection = 1;  // drawn directly: each unit has a row of its own
    for (int i = 0; i < nSystems; i++) {
      systems.push_back(std::make_unique<BinaryTreeSystem>(project, 6));
      CUnitSystem& system = *systems.back()->m_pSystem;
      system.m_szSystemName.Format(L"Group %d", i + 1);
      HoldUnitsInRows(project, system);
    }
    project.InitSystemName();
    project.m_bPipeDraw = project.m_bControlSelct = project.m_bElectricDraw = project.m_bResult = 1;
    main.ShowAllBtn(1);
    main.OnButtonProject();
    main.m_pProjectPage->OnButtonOpen(CString());
    main.m_bPipeDraw = main.m_bControlSelct = main.m_bElectricDraw = main.m_bResult = 1;
    main.OnButtonDraw();
    // The system manager's Calculate: the first of the session (the
    // program's result folder empty) and a later one.
    session.bCalculated = CalculateClicked(session.calculateFirst, true) && CalculateClicked(session.calculateLater, false);
    // The first click from the piping page (the wiring pictures drawn inside
    // it), the second from the project page with nothing changed: each shows
    // the results page anew.
    session.first = Click(main);
    if (main.m_nCurrentPage == 5) {
      main.OnButtonProject();
      session.second = Click(main);
      session.bWhole = main.m_nCurrentPage == 5 &&
                       main.m_pResultPage->m_Browser.GetDocumentText().Find(L"Wiring Diagram") >= 0;
      // The page outlives the program folder for the baseline.
      session.page = (fs::temp_directory_path() / "result_click_bench.htm").string();
      fs::copy_file(port::NativePath(main.m_pResultPage->m_szResultFile.str()), session.page,
                    fs::copy_options::overwrite_existing, ec);
      session.dbReference = ReadWhole(session.page);
      const auto start = std::chrono::steady_clock::now();
      CPictureStamps stamps(project);
      for (CUnitSystem* pSystem : project.m_ArrayUnitSystem) benchmark::DoNotOptimize(stamps.Of(*pSystem));
      session.dbStamps = Since(start);
      RunSteps(main, script, folder, session);
    }
    main.EndDialog(IDOK);
    return port::CModalReply(0);
  });
  {
    CMProjectDlg dlg;
    dlg.DoModal();
  }
  systems.clear();
  pProject.reset();
  app.m_pMainWnd = nullptr;
  host.DestroyWindow();
  return session;
}

// A session's figures as lines of names and values, for the program that
// started the one that measured them.
void WriteClick(std::ostream& out, const char* szName, const SClick& c) {
  out << szName << " " << c.dbHandler << " " << c.dbPainted << " " << c.dbAnswering << " " << c.dbProcessor << " "
      << c.dbLongest << " " << c.dbLongestInHandler << " " << c.nPasses << " " << c.pieces.size();
  for (const auto& [piece, dbStop] : c.pieces) out << " " << piece << " " << dbStop;
  out << "\n";
}

void ReadClick(std::istream& in, SClick& c) {
  size_t nPieces = 0;
  in >> c.dbHandler >> c.dbPainted >> c.dbAnswering >> c.dbProcessor >> c.dbLongest >> c.dbLongestInHandler >>
      c.nPasses >> nPieces;
  for (size_t i = 0; i < nPieces && in; i++) {
    std::string piece;
    double dbStop = 0;
    in >> piece >> dbStop;
    c.pieces[piece] = dbStop;
  }
}

void WriteSession(const SSession& s, const char* szPath) {
  std::ofstream out(szPath);
  out.precision(9);
  WriteClick(out, "first", s.first);
  WriteClick(out, "second", s.second);
  WriteClick(out, "calculate_first", s.calculateFirst);
  WriteClick(out, "calculate_later", s.calculateLater);
  for (const auto& [name, click] : s.steps) WriteClick(out, ("step " + name).c_str(), click);
  out << "steps_failed " << (s.stepsFailed.empty() ? "-" : s.stepsFailed) << "\n";
  out << "flags " << s.bCalculated << " " << s.bWhole << " " << s.dbReference << " " << s.dbStamps << "\n";
  out << "page " << s.page << "\n";
}

bool ReadSession(const std::string& path, SSession& s) {
  std::ifstream in(path);
  std::string word;
  bool bRead = false;
  while (in >> word) {
    if (word == "first") ReadClick(in, s.first);
    else if (word == "second") ReadClick(in, s.second);
    else if (word == "calculate_first") ReadClick(in, s.calculateFirst);
    else if (word == "calculate_later") ReadClick(in, s.calculateLater);
    else if (word == "step") {
      std::string name;
      in >> name;
      ReadClick(in, s.steps[name]);
    } else if (word == "steps_failed") {
      in >> s.stepsFailed;
      if (s.stepsFailed == "-") s.stepsFailed.clear();
    }
    else if (word == "flags") in >> s.bCalculated >> s.bWhole >> s.dbReference >> s.dbStamps;
    else if (word == "page") {
      in >> std::ws;
      std::getline(in, s.page);
      bRead = true;
    }
  }
  return bRead;
}

const char kSessionVariable[] = "RESULT_CLICK_BENCH_SESSION";
const char kFiguresVariable[] = "RESULT_CLICK_BENCH_FIGURES";

// The session run by this benchmark started again for it, a program of its
// own; its figures read back. False when it did not end well.
bool SessionInFreshProgram(int nSystems, SSession& session) {
  const std::string figures = (fs::temp_directory_path() / ("result_click_bench_" + std::to_string(getpid()) + ".txt")).string();
  fs::remove(figures);
  // (The environment is made before the fork: the child only starts the program.)
  std::vector<std::string> variables{std::string(kSessionVariable) + "=" + std::to_string(nSystems),
                                     std::string(kFiguresVariable) + "=" + figures};
  for (char** pp = environ; *pp != nullptr; ++pp) variables.emplace_back(*pp);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execle("/proc/self/exe", "result_click_bench", static_cast<char*>(nullptr), envp.data());
    _exit(127);
  }
  int nStatus = 0;
  if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) return false;
  const bool bRead = ReadSession(figures, session);
  fs::remove(figures);
  return bRead;
}

void Report(benchmark::State& state, const char* szName, const SClick& click, double dbReference,
            double dbTarget) {
  const std::string name(szName);
  state.counters[name + "_handler_s"] = click.dbHandler;
  state.counters[name + "_painted_s"] = click.dbPainted;
  state.counters[name + "_answering_s"] = click.dbAnswering;
  state.counters[name + "_processor_s"] = click.dbProcessor;
  state.counters[name + "_longest_stop_ms"] = click.dbLongest * 1e3;
  state.counters[name + "_longest_stop_in_handler_ms"] = click.dbLongestInHandler * 1e3;
  state.counters[name + "_passes"] = click.nPasses;
  if (click.dbHandler > 0) state.counters[name + "_passes_per_s"] = click.nPasses / click.dbHandler;
  state.counters[name + "_target_s"] = dbTarget;
  state.counters[name + "_longest_stop_target_ms"] = kLongestStopTarget * 1e3;
  for (const auto& [piece, dbStop] : click.pieces) state.counters[name + "_stop_" + piece + "_ms"] = dbStop * 1e3;
  if (dbReference > 0) {
    state.counters[name + "_painted_ratio"] = click.dbPainted / dbReference;
    state.counters[name + "_answering_ratio"] = click.dbAnswering / dbReference;
    state.counters[name + "_processor_ratio"] = click.dbProcessor / dbReference;
    state.counters[name + "_longest_stop_ratio"] = click.dbLongest / dbReference;
  }
}

// The session, timed by the first click's painted page; the second click's
// figures beside it.
void ResultClick(benchmark::State& state, int nSystems, double dbTarget, double dbAnswerTarget) {
  for (auto _ : state) {
    Last() = SSession();
    if (!SessionInFreshProgram(nSystems, Last())) return state.SkipWithError("the program of the session failed");
    const SSession& s = Last();
    if (!s.bWhole) return state.SkipWithError("the results page did not show the whole page");
    if (!s.bCalculated) return state.SkipWithError("the system manager's Calculate wrote no piping pictures");
    if (!s.stepsFailed.empty()) return state.SkipWithError(("steps that did not end well: " + s.stepsFailed).c_str());
    state.SetIterationTime(s.first.dbPainted);
    Report(state, "first", s.first, s.dbReference, dbTarget);
    Report(state, "second", s.second, s.dbReference, 0.3);
    Report(state, "calculate_first", s.calculateFirst, s.dbReference, 0);
    Report(state, "calculate_later", s.calculateLater, s.dbReference, 0);
    for (const auto& [name, click] : s.steps) Report(state, name.c_str(), click, s.dbReference, 0);
    state.counters["first_answering_target_s"] = dbAnswerTarget;
    state.counters["reference_s"] = s.dbReference;
    state.counters["stamps_s"] = s.dbStamps;
  }
}

// Qt's reader taking the page the last session left, in one call.
void ReadPage(benchmark::State& state) {
  for (auto _ : state) {
    if (Last().page.empty() || !fs::exists(Last().page)) return state.SkipWithError("no page");
    port::PumpMessages();  // (the reader's fonts want the application)
    state.SetIterationTime(ReadWhole(Last().page));
  }
}

void Register() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Started again for one session: it runs, writes its figures and ends.
  if (const char* szSystems = getenv(kSessionVariable)) {
    const SSession session = Session(atoi(szSystems));
    const char* szFigures = getenv(kFiguresVariable);
    if (szFigures == nullptr) _exit(2);
    WriteSession(session, szFigures);
    _exit(0);
  }
  const struct {
    int nSystems;
    double dbPainted, dbAnswering;
  } sizes[] = {{12, 1.0, 1.5}, {47, 3.0, 5.0}};
  for (const auto& s : sizes) {
    if (suitebench::Checking() && s.nSystems != sizes[0].nSystems) continue;  // the check: the smaller project
    const std::string units = std::to_string(s.nSystems * kUnitsPerSystem) + " units";
    auto configure = [](benchmark::internal::Benchmark* b) {
      b->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
    };
    // The baseline is read right after its subject, on the page it left; the
    // ratio's target is the goal over the reference of a typical run.
    suitebench::RatioBenchmark(
        "RESULT clicked, " + units, suitebench::kNoTarget,
        [s](benchmark::State& state) { ResultClick(state, s.nSystems, s.dbPainted, s.dbAnswering); },
        ReadPage, configure);
  }
}

}  // namespace

SUITE_BENCHMARK_MAIN(Register)
