// The host program: stands in for the outside host that runs the design library.
// It starts the platform, fixes the program folder and runs the main window.
//
//   Selection [project-file]          runs the main window
//   Selection --smoke [png-file]      builds the window, grabs it to a PNG and ends
// On the offscreen platform (no display) it always runs as --smoke.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CorselModule.h"
#include "Polyglot.h"
#include "ResourceDll.h"
#include "afxwin.h"
#include "hostwnd.h"

namespace {

class CSelectionApp : public CWinApp {
 public:
  CSelectionApp() : CWinApp(L"Selection") {}
};

int Smoke(CHostDlg& dlg, const CString& strPng) {
  if (!dlg.Create(IDD_HOST)) {
    std::fprintf(stderr, "Selection: the main window could not be created\n");
    return 1;
  }
  dlg.ShowWindow(SW_SHOW);
  port::PumpMessages();
  BOOL bGrabbed = port::GrabWindow(&dlg, strPng);
  dlg.DestroyWindow();
  if (!bGrabbed) {
    std::fprintf(stderr, "Selection: the window could not be written to %s\n", port::NativePath(strPng.str()).c_str());
    return 1;
  }
  std::printf("Selection: window written to %s\n", port::NativePath(strPng.str()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool bSmoke = false;
  CString strProject;
  CString strPng;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      bSmoke = true;
      if (i + 1 < argc) strPng = CString(port::WindowsPath(argv[++i]));
    } else {
      strProject = CString(port::MultiByteToWide(argv[i], CP_UTF8));
    }
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::strcmp(platform, "offscreen") == 0) bSmoke = true;
  // A smoke run needs no display.
  if (bSmoke && platform == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    CHostDlg dlg(strFolder, strProject);
    app.m_pMainWnd = &dlg;
    nExit = bSmoke ? Smoke(dlg, strPng) : (dlg.DoModal() == -1 ? 1 : 0);
    app.m_pMainWnd = nullptr;
  }
  CorselShutdown();
  PolyglotShutdown();
  return nExit;
}
