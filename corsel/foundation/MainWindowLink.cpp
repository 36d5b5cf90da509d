// The foundation's side of the main window's services (MainWindowServices.h,
// ProductDb.h): each asks the registered answers, or gives its default.
#include "MainWindowServices.h"

#include "HTempResource.h"
#include "NoticeDlg.h"
#include "ProductDb.h"

namespace {

// Borrowed, not owned: nothing here deletes it, and the interface's protected destructor rules
// that out. The registering object must withdraw itself before it dies, because every function
// below calls straight through this pointer.
HMainWindowServices* g_pMainWindowServices = nullptr;

template <class TDialog>
int ShowModal(const CString& szCaption, const CString& szText) {
  // Declared before the dialog so that it is destroyed after it; the dialog is built, run and torn
  // down while this object is alive.
  HTempResource resource(L"Corsel.dll");
  TDialog dlg;
  dlg.m_szCaption = szCaption;
  dlg.m_szText = szText;
  return static_cast<int>(dlg.DoModal());
}

}  // namespace

CFont* g_pFont = nullptr;
CFont* g_pProjectSetGroupFont = nullptr;

void SetMainWindowServices(HMainWindowServices* pServices) { g_pMainWindowServices = pServices; }

CAdoConnection* GetProductConnection() {
  return g_pMainWindowServices ? g_pMainWindowServices->ProductConnection() : nullptr;
}

void EnsureProductDatabaseOpen(const CString& szVersion) {
  // Without registered services this returns silently and reports nothing, so callers still have
  // to test whether their query opened, as CLanguage::UpdateData does.
  if (g_pMainWindowServices) g_pMainWindowServices->EnsureProductDatabaseOpen(szVersion);
}

CString GetProductDatabaseVersion() {
  return g_pMainWindowServices ? g_pMainWindowServices->ProductDatabaseVersion() : CString();
}

CWnd* GetDesignMainWindow() { return g_pMainWindowServices ? g_pMainWindowServices->MainWindow() : nullptr; }

void SaveUnitSetDefaults() {
  if (g_pMainWindowServices) g_pMainWindowServices->SaveUnitSetDefaults();
}

void SetDesignPageState(int nPage) {
  if (g_pMainWindowServices) g_pMainWindowServices->SetPageState(nPage);
}

int ShowNoticeDlg(const CString& szCaption, const CString& szText) { return ShowModal<CNoticeDlg>(szCaption, szText); }

int ShowQueryDlg(const CString& szCaption, const CString& szText) { return ShowModal<CQueryDlg>(szCaption, szText); }
