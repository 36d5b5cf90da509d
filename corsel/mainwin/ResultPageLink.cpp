// The main window's answers to the results page (ResultPageHost.h).
#include "HostProtocol.h"
#include "MProjectDlg.h"
#include "ResultPageHost.h"

namespace {

class CMainResultPageHost final : public HResultPageHost {
 public:
  // Only the answer 1 from the host counts as saved; without a main window nothing is sent and the
  // result is false.
  bool SaveProjectByHost() override {
    return g_pMProjectDlg != nullptr && CMProjectDlg::SendToHost(WM_HOST_SAVE_PROJECT) == 1;
  }
  void StartDraftingProgram() override {
    if (g_pMProjectDlg != nullptr) g_pMProjectDlg->OnStartCad();
  }
};

CMainResultPageHost s_MainResultPageHost;

}  // namespace

// Passing false sets the link to null, so the results page no longer reaches the object here.
void RegisterResultPageHost(bool bRegister) { SetResultPageHost(bRegister ? &s_MainResultPageHost : nullptr); }
