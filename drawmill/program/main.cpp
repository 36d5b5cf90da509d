// The drafting program: lists the refrigerant systems of a project file and
// writes a system's piping or wiring drawing beside the project.
//
//   Drawmill [project-file]
//
// The command line is the project path: the text of SUITE_COMMAND_LINE when
// the suite started the program, else the arguments joined by blanks.
//
// Smoke run (for CI): with DRAWMILL_SMOKE=<png-file> in the environment the
// chooser is written to the PNG file, the piping and then the wiring drawing
// of the first listed system are written with every question answered No,
// their paths are printed, and the program exits 0 when both were written
// (1 otherwise).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DrawmillApp.h"
#include "Polyglot.h"
#include "SystemsDlg.h"
#include "port/responder.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

std::string Utf8(const CString& str) { return port::WideToMultiByte(str.str(), CP_UTF8); }

class CSmokeResponder : public port::CModalResponder {
 public:
  explicit CSmokeResponder(const CString& szPng) : m_szPng(szPng) {}

  port::CModalReply Answer(port::CModalRequest& r) override {
    switch (r.kind) {
      case port::ModalKind::MessageBox:
        std::fprintf(stderr, "Drawmill: message: %s\n", Utf8(r.strText).c_str());
        if (r.HasButton(IDNO)) return port::CModalReply(IDNO);
        return port::CModalReply(r.buttons.empty() ? IDOK : r.buttons.front().first);
      case port::ModalKind::Dialog:
        if (r.nIDTemplate == IDD_SYSTEMS_DIALOG) return Chooser(r);
        return port::CModalReply(IDCANCEL);
      default:
        return port::CModalReply::Cancel();
    }
  }

  bool m_bGrabbed = false;
  CString m_szPiping;
  CString m_szWiring;

 private:
  port::CModalReply Chooser(port::CModalRequest& r) {
    auto* pDlg = static_cast<CSystemsDlg*>(r.pWnd);
    port::PumpMessages();
    m_bGrabbed = port::GrabWindow(pDlg, m_szPng) != FALSE;
    if (m_bGrabbed) std::printf("Drawmill: chooser written to %s\n", port::NativePath(m_szPng.str()).c_str());
    for (int i = 0; i < pDlg->m_listSystem.GetCount(); ++i) {
      CString szName;
      pDlg->m_listSystem.GetText(i, szName);
      std::printf("Drawmill: system %s\n", Utf8(szName).c_str());
    }
    if (pDlg->m_listSystem.GetCount() > 0) {
      pDlg->m_listSystem.SetCurSel(0);
      port::user::Click(pDlg->GetDlgItem(IDC_BUTTON_PIPING));
      m_szPiping = pDlg->GetLastDrawing();
      pDlg->m_listSystem.SetCurSel(0);
      port::user::Click(pDlg->GetDlgItem(IDC_BUTTON_WIRING));
      m_szWiring = pDlg->GetLastDrawing();
    }
    for (const CString* p : {&m_szPiping, &m_szWiring})
      if (!p->IsEmpty()) std::printf("Drawmill: drawing written to %s\n", port::NativePath(p->str()).c_str());
    pDlg->EndDialog(IDOK);
    return port::CModalReply(0);
  }

  CString m_szPng;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write beyond a file-size limit fails (and the drawing with it), not the program
  std::string commandLine;
  if (const char* szWhole = std::getenv("SUITE_COMMAND_LINE")) {
    commandLine = szWhole;
  } else {
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  }
  const char* szSmoke = std::getenv("DRAWMILL_SMOKE");
  const bool bSmoke = szSmoke != nullptr && *szSmoke != '\0';
  if (bSmoke && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

  CDrawmillApp app;
  std::wstring wideCommandLine = port::MultiByteToWide(commandLine, CP_UTF8);
  if (!AfxWinInit(AfxGetInstanceHandle(), nullptr, wideCommandLine.data(), SW_SHOWNORMAL)) {
    std::fprintf(stderr, "Drawmill: the platform could not be started\n");
    return 1;
  }
  app.m_lpCmdLine = wideCommandLine.data();

  CSmokeResponder smoke(bSmoke ? CString(port::WindowsPath(szSmoke).c_str()) : CString());
  if (bSmoke) port::SetModalResponder(&smoke);
  // The suite's translations, in the language the design program chose.
  PolyglotStartup();
  app.InitInstance();
  PolyglotShutdown();
  if (!bSmoke) return 0;
  port::SetModalResponder(nullptr);
  const bool bWritten = !smoke.m_szPiping.IsEmpty() && !smoke.m_szWiring.IsEmpty() &&
                        ::GetFileAttributesW(smoke.m_szPiping) != INVALID_FILE_ATTRIBUTES &&
                        ::GetFileAttributesW(smoke.m_szWiring) != INVALID_FILE_ATTRIBUTES;
  return smoke.m_bGrabbed && bWritten ? 0 : 1;
}
