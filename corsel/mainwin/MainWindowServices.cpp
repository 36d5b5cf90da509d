// The services that the design foundation asks of the main window
// (MainWindowServices.h, ProductDb.h).
#include "MainWindowServices.h"

#include "ElectricSelectionDlg.h"
#include "Project.h"
#include "WorkflowDialogs.h"

#include "HTempResource.h"
#include "MProjectDlg.h"
#include "NoticeDlg.h"
#include "ProductDb.h"
#include "ProjectSetDlg.h"

CAdoConnection* GetProductConnection() { return g_pMProjectDlg ? &g_pMProjectDlg->m_AdoConnection : nullptr; }

void EnsureProductDatabaseOpen(const CString& szVersion) {
  if (g_pMProjectDlg && !g_pMProjectDlg->m_AdoConnection.IsOpen()) g_pMProjectDlg->OpenDatabase(szVersion);
}

CString GetProductDatabaseVersion() { return g_pMProjectDlg ? g_pMProjectDlg->GetDatabaseVersion() : CString(); }

CWnd* GetDesignMainWindow() {
  return g_pMProjectDlg != nullptr && g_pMProjectDlg->GetSafeHwnd() ? g_pMProjectDlg : nullptr;
}

void SetDesignPageState(int nPage) {
  if (g_pMProjectDlg == nullptr) return;
  g_pMProjectDlg->m_nCurrentPage = nPage;
  g_pMProjectDlg->RefreshButtonStatus();
}

namespace {

template <class TDialog>
int ShowModal(const CString& szCaption, const CString& szText) {
  HTempResource resource(L"Corsel.dll");
  TDialog dlg;
  dlg.m_szCaption = szCaption;
  dlg.m_szText = szText;
  return static_cast<int>(dlg.DoModal());
}

}  // namespace

int ShowNoticeDlg(const CString& szCaption, const CString& szText) { return ShowModal<CNoticeDlg>(szCaption, szText); }

int ShowQueryDlg(const CString& szCaption, const CString& szText) { return ShowModal<CQueryDlg>(szCaption, szText); }

void SaveUnitSetDefaults() {
  if (g_pMProjectDlg != nullptr && g_pMProjectDlg->m_pProjectPage != nullptr)
    g_pMProjectDlg->m_pProjectPage->SaveUnitSetDefaultData();
}

// A change on the controller page: the wiring and results pages must be
// passed again, so their marks are cleared in the window and the project.
void ResetControllerStepMarks() {
  if (g_pMProjectDlg == nullptr) return;
  g_pMProjectDlg->m_bElectricDraw = 0;
  g_pMProjectDlg->m_bResult = 0;
  if (g_pProject != nullptr) {
    g_pProject->m_bElectricDraw = 0;
    g_pProject->m_bResult = 0;
  }
  if (g_pMProjectDlg->GetSafeHwnd() != nullptr) g_pMProjectDlg->RefreshButtonStatus();
}

void ShowPicturePreview(const CString& szPath) {
  HTempResource resource(L"Corsel.dll");
  CLookPicDlg dlg(szPath);
  dlg.DoModal();
}
