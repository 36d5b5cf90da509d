// The services the results page asks of the main window (ResultPageHost.h).
#include "HostProtocol.h"
#include "MProjectDlg.h"
#include "ResultPageHost.h"

bool SaveProjectByHost() { return g_pMProjectDlg != nullptr && CMProjectDlg::SendToHost(WM_HOST_SAVE_PROJECT) == 1; }

void StartDraftingProgram() {
  if (g_pMProjectDlg != nullptr) g_pMProjectDlg->OnStartCad();
}
