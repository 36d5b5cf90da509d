// The services that the design foundation asks of the main window
// (MainWindowServices.h, ProductDb.h), the controller page's
// (HControllerPageHost), and the registration of all the main window's answers
// to the floors below it.
#include "MainWindowServices.h"

#include "ElectricSelectionDlg.h"
#include "Project.h"
#include "WorkflowDialogs.h"

#include "HTempResource.h"
#include "MProjectDlg.h"
#include "ProductDb.h"
#include "ProjectSetDlg.h"

namespace {

// The main window's answers to the foundation's services.
class CMainWindowServices final : public HMainWindowServices {
 public:
  CAdoConnection* ProductConnection() override {
    return g_pMProjectDlg ? &g_pMProjectDlg->m_AdoConnection : nullptr;
  }

  void EnsureProductDatabaseOpen(const CString& szVersion) override {
    if (g_pMProjectDlg && !g_pMProjectDlg->m_AdoConnection.IsOpen()) g_pMProjectDlg->OpenDatabase(szVersion);
  }

  CString ProductDatabaseVersion() override {
    return g_pMProjectDlg ? g_pMProjectDlg->GetDatabaseVersion() : CString();
  }

  CWnd* MainWindow() override {
    return g_pMProjectDlg != nullptr && g_pMProjectDlg->GetSafeHwnd() ? g_pMProjectDlg : nullptr;
  }

  void SaveUnitSetDefaults() override {
    if (g_pMProjectDlg != nullptr && g_pMProjectDlg->m_pProjectPage != nullptr)
      g_pMProjectDlg->m_pProjectPage->SaveUnitSetDefaultData();
  }

  // The piping page's property dialogs mark the piping page's states only
  // while that page is the one shown: the marker, the page and NEXT agree.
  void SetPageState(int nPage) override {
    if (g_pMProjectDlg == nullptr || !CPageFlow::IsPipingPage(g_pMProjectDlg->m_nCurrentPage)) return;
    g_pMProjectDlg->m_nCurrentPage = nPage;
    g_pMProjectDlg->RefreshButtonStatus();
  }
};

CMainWindowServices g_MainWindowServices;

// The main window's answers to the controller page.
class CMainControllerPageHost final : public HControllerPageHost {
 public:
  // A change on the controller page: the wiring and results pages must be
  // passed again, so their marks are cleared in the window and the project.
  void ResetControllerStepMarks() override {
    if (g_pMProjectDlg == nullptr) return;
    g_pMProjectDlg->m_bElectricDraw = 0;
    g_pMProjectDlg->m_bResult = 0;
    if (g_pProject != nullptr) {
      g_pProject->m_bElectricDraw = 0;
      g_pProject->m_bResult = 0;
    }
    if (g_pMProjectDlg->GetSafeHwnd() != nullptr) g_pMProjectDlg->RefreshButtonStatus();
  }

  void ShowPicturePreview(const CString& szPath) override {
    HTempResource resource(L"Corsel.dll");
    CLookPicDlg dlg(szPath);
    dlg.DoModal();
  }
};

CMainControllerPageHost g_MainControllerPageHost;

}  // namespace

void RegisterMainWindowServices(bool bRegister) {
  SetMainWindowServices(bRegister ? &g_MainWindowServices : nullptr);
  SetControllerPageHost(bRegister ? &g_MainControllerPageHost : nullptr);
  RegisterPipingWindows(bRegister);
  RegisterResultPageHost(bRegister);
}
