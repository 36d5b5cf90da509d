// The host program: stands in for the outside host that runs the design library.
// It starts the platform, fixes the program folder, answers the library's
// requests through a hidden bridge window and runs the main window modally.
//
//   Selection [project-file]                 runs the main window
//   Selection --smoke <png-file> [--save] [--hold] [project]
//                                            runs it without a user: every
//                                            question gets its default answer, the
//                                            window is written to the PNG file, its
//                                            title printed, and the program ends;
//                                            with --save the MAIN menu's Save
//                                            command writes the project right after
//                                            the title, and "Selection: saved" (or
//                                            "Selection: not saved") is printed;
//                                            with --hold the program prints its
//                                            result folder once the results page
//                                            is shown and waits there until its
//                                            standard input ends (for tests of
//                                            programs running side by side)
// Exit status: 0, also after Cancel in the database-version dialog; 2 when the
// product database could not be opened; 1 when the program could not start.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "CatalogueRes.h"
#include "CorselModule.h"
#include "DrawEquipmentEditor.h"
#include "DrawShowDialog.h"
#include "DrawingDlg.h"
#include "MProjectDlg.h"
#include "Polyglot.h"
#include "Project.h"
#include "ResourceDll.h"
#include "ResultFolder.h"
#include "afxwin.h"
#include "hostwnd.h"
#include "port/responder.h"

namespace {

class CSelectionApp : public CWinApp {
 public:
  CSelectionApp() : CWinApp(L"Selection") {}
};

std::string Utf8(const CString& str) { return port::WideToMultiByte(str.str(), CP_UTF8); }

// Answers every modal of a smoke run as a user who takes the defaults would,
// and writes the main window's picture once it runs.
class CSmokeResponder : public port::CModalResponder {
 public:
  CSmokeResponder(CHostWnd& host, const CString& strPng, bool bSave, bool bHold)
      : m_host(host), m_strPng(strPng), m_bSave(bSave), m_bHold(bHold) {}

  port::CModalReply Answer(port::CModalRequest& r) override {
    switch (r.kind) {
      case port::ModalKind::MessageBox:
        m_nMessages++;
        std::fprintf(stderr, "Selection: message: %s\n", Utf8(r.strText).c_str());
        return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
      case port::ModalKind::Dialog:
        if (r.nIDTemplate == IDD_MPROJECT) return Main(r);
        return port::CModalReply(IDOK);  // the version dialog: the version it proposes
      default:
        return port::CModalReply::Cancel();
    }
  }

  bool m_bGrabbed = false;

 private:
  port::CModalReply Main(port::CModalRequest& r) {
    // The size of a usual desktop, whatever the offscreen screen reports,
    // given before the window is first painted, so it is painted once.
    r.pWnd->MoveWindow(0, 0, 1280, 800);
    // The main window runs: its posted start-up request arrives as it would in
    // a person's start.
    port::PumpMessages();
    if (!m_host.Started()) {
      std::fprintf(stderr, "Selection: the main window's start-up request was not handled\n");
      static_cast<CDialog*>(r.pWnd)->EndDialog(IDOK);
      return port::CModalReply(0);
    }
    // The window is up once it is painted (a bare dialog's start counts its
    // first paint too): what follows the title starts from a painted window.
    r.pWnd->UpdateWindow();
    CString strTitle;
    r.pWnd->GetWindowText(strTitle);
    std::printf("Selection: %s\n", Utf8(strTitle).c_str());
    std::fflush(stdout);  // the window is up: a reader of the output (the start-up benchmark) sees it now
    if (m_bSave) Save(*static_cast<CMProjectDlg*>(r.pWnd));
    m_bGrabbed = port::GrabWindow(r.pWnd, m_strPng) != FALSE;
    if (m_bGrabbed) std::printf("Selection: main window written to %s\n", port::NativePath(m_strPng.str()).c_str());
    if (m_bGrabbed) m_bGrabbed = PipingPictures(*static_cast<CMProjectDlg*>(r.pWnd));
    if (m_bGrabbed) GrabControllerPage(*static_cast<CMProjectDlg*>(r.pWnd));
    if (m_bGrabbed) GrabResults(static_cast<CMProjectDlg*>(r.pWnd));
    if (m_bHold) Hold();
    static_cast<CDialog*>(r.pWnd)->EndDialog(IDOK);
    return port::CModalReply(0);
  }

  // The MAIN menu's Save command, as a person gives it; what it asks (a file
  // name for a project without one) gets the default answer.
  void Save(CMProjectDlg& main) {
    const CString strPath = g_pProject != nullptr ? g_pProject->m_szProjectFilePath : CString();
    const int nMessages = m_nMessages;
    main.SendMessage(WM_COMMAND, ID_MENU_SAVE, 0);
    port::PumpMessages();
    // A save that fails says so in a message box; one that writes says nothing.
    const bool bSaved = !strPath.IsEmpty() && m_nMessages == nMessages &&
                        GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES;
    std::printf("Selection: %s\n", bSaved ? "saved" : "not saved");
    std::fflush(stdout);
  }

  // Walks on with the main window's Next command until the results page
  // shows, and writes it beside the main window's picture as
  // "<stem>-results.png".
  void GrabResults(CMProjectDlg* pMain) {
    for (int i = 0; i < 8 && pMain->getCurrentShowPage() != 5; i++) {
      pMain->OnButtonNext();
      port::PumpMessages();
    }
    if (pMain->getCurrentShowPage() != 5) {
      std::fprintf(stderr, "Selection: the results page was not reached (page %d)\n", pMain->getCurrentShowPage());
      return;
    }
    CString strResults = m_strPng;
    const int nDot = strResults.ReverseFind(L'.');
    if (nDot > strResults.ReverseFind(L'\\')) strResults = strResults.Left(nDot);
    strResults += L"-results.png";
    if (port::GrabWindow(pMain, strResults))
      std::printf("Selection: results page written to %s\n", port::NativePath(strResults.str()).c_str());
  }

  // Says where the program's result page and pictures are and waits, the
  // window open, until the standard input ends.
  static void Hold() {
    std::printf("Selection: result folder %s\n", port::NativePath(ResultFolder().str()).c_str());
    std::printf("Selection: holding\n");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
  }

  // The picture file beside the main window's: "<stem>-<suffix>.png".
  CString SiblingPng(const wchar_t* szSuffix) const {
    CString strPath = m_strPng;
    const int nDot = strPath.ReverseFind(L'.');
    const int nSlash = std::max(strPath.ReverseFind(L'\\'), strPath.ReverseFind(L'/'));
    if (nDot > nSlash) strPath = strPath.Left(nDot);
    return strPath + L"-" + szSuffix + L".png";
  }
  bool Grab(CWnd* pWnd, const wchar_t* szSuffix, const char* szWhat) {
    port::PumpMessages();
    const CString strPath = SiblingPng(szSuffix);
    if (!port::GrabWindow(pWnd, strPath)) return false;
    std::printf("Selection: %s written to %s\n", szWhat, port::NativePath(strPath.str()).c_str());
    return true;
  }
  // PIPING DRAWING, the editor's calculation with the pipe sizes shown, and
  // the calculation result window.
  bool PipingPictures(CMProjectDlg& main) {
    main.OnButtonDraw();
    if (main.m_pDrawingPage == nullptr || !main.m_pDrawingPage->IsWindowVisible()) {
      std::fprintf(stderr, "Selection: the piping page did not open\n");
      return false;
    }
    if (!Grab(&main, L"piping", "piping page")) return false;
    CDrawEquipmentEditor* pEditor = main.m_pDrawingPage->GetEditor();
    if (pEditor == nullptr) return false;
    pEditor->Calculate(1);
    pEditor->ReDraw(1);
    if (!Grab(&main, L"piping-sizes", "piping page with pipe sizes")) return false;
    if (g_pDrawShowDialog == nullptr || g_pDrawShowDialog->GetSafeHwnd() == nullptr) {
      std::fprintf(stderr, "Selection: the calculation result window does not exist\n");
      return false;
    }
    g_pDrawShowDialog->ShowWindow(SW_SHOW);
    return Grab(g_pDrawShowDialog, L"result", "calculation result");
  }

  // The controller page of a project with systems, reached as a person
  // reaches it (the controller step open, its button pressed), beside the
  // main window's picture as <stem>-controllers.png.
  void GrabControllerPage(CMProjectDlg& main) {
    if (g_pProject == nullptr || g_pProject->m_ArrayUnitSystem.GetSize() == 0) return;
    main.m_bControlSelct = 1;
    main.OnButtonController();
    port::PumpMessages();
    CString strStem = m_strPng;
    if (strStem.Right(4).CompareNoCase(L".png") == 0) strStem = strStem.Left(strStem.GetLength() - 4);
    const CString strPath = strStem + L"-controllers.png";
    if (port::GrabWindow(&main, strPath))
      std::printf("Selection: controller page written to %s\n", port::NativePath(strPath.str()).c_str());
  }

  CHostWnd& m_host;
  CString m_strPng;
  bool m_bSave;
  bool m_bHold;
  int m_nMessages = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write beyond a file-size limit fails (and the save with it), not the program
  bool bSmoke = false;
  bool bSave = false;
  bool bHold = false;
  CString strProject;
  CString strPng;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      bSmoke = true;
      if (i + 1 < argc) strPng = CString(port::WindowsPath(argv[++i]));
    } else if (bSmoke && std::strcmp(argv[i], "--save") == 0) {
      bSave = true;
    } else if (bSmoke && std::strcmp(argv[i], "--hold") == 0) {
      bHold = true;
    } else {
      // The project's path as the title and the Save command show it: absolute.
      std::error_code ec;
      const std::filesystem::path path = std::filesystem::absolute(argv[i], ec);
      strProject = CString(port::WindowsPath(ec ? std::string(argv[i]) : path.string()));
    }
  }
  // A smoke run needs no display.
  if (bSmoke && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (strPng.IsEmpty()) {
    wchar_t temp[MAX_PATH] = {0};
    GetTempPathW(MAX_PATH, temp);
    strPng = CString(temp) + L"Selection-smoke.png";
  }

  CSelectionApp app;
  // The program folder is the folder of the running executable; every data path
  // of the suite is built from it.
  CString strFolder(port::ProgramFolder());
  if (!AfxWinInit(AfxGetInstanceHandle(), nullptr, nullptr, SW_SHOWNORMAL)) {
    std::fprintf(stderr, "Selection: the platform could not be started\n");
    return 1;
  }
  // The libraries' start-up work, in place of their load-time initialisation.
  PolyglotStartup();
  if (!CorselStartup()) {
    std::fprintf(stderr, "Selection: the design library could not be started\n");
    PolyglotShutdown();
    return 1;
  }
  CResourceDll::InitResourceDll(strFolder + L"\\Pictora.dll");
  int nExit = 0;
  {
    CHostWnd host(strProject);
    if (!host.CreateHidden()) {
      std::fprintf(stderr, "Selection: the host window could not be created\n");
      nExit = 1;
    } else {
      app.m_pMainWnd = &host;
      std::unique_ptr<CSmokeResponder> pSmoke;
      if (bSmoke) {
        pSmoke = std::make_unique<CSmokeResponder>(host, strPng, bSave, bHold);
        port::SetModalResponder(pSmoke.get());
      }
      {
        CHostMainDlg main(host, strProject);
        main.DoModal();
        switch (main.GetStartupStatus()) {
          case STARTUP_DATABASE_FAILED: nExit = 2; break;
          case STARTUP_NOT_RUN: nExit = 1; break;
          default: nExit = 0; break;
        }
      }
      if (pSmoke) {
        port::SetModalResponder(nullptr);
        if (nExit == 0 && !pSmoke->m_bGrabbed) {
          std::fprintf(stderr, "Selection: the window could not be written to %s\n",
                       port::NativePath(strPng.str()).c_str());
          nExit = 1;
        }
      }
      app.m_pMainWnd = nullptr;
      host.DestroyWindow();
    }
  }
  CorselShutdown();
  PolyglotShutdown();
  return nExit;
}
