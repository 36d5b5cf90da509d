// The windows around the piping editor as the main window holds them: its
// buttons and dialogs, its piping page with the palette and picture list
// (the piping page's own answers), the system manager beside it and the
// calculation result window. The main window registers them while it lives.
#include "DrawShowDialog.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "HTempResource.h"
#include "MProjectDlg.h"
#include "PipingWindows.h"
#include "SystemManagerDlg.h"

namespace {

bool HasWindow(const CWnd* pWnd) { return pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr; }

class CMainPipingWindows : public CPipingPageWindows {
 public:
  // The main window creates the piping page before its project page; until
  // the project page exists the piping page's showing and hiding do nothing.
  bool IsMainWindowReady() const override {
    return g_pMProjectDlg == nullptr || g_pMProjectDlg->GetSafeHwnd() == nullptr ||
           g_pMProjectDlg->m_pProjectPage != nullptr;
  }
  int AskNewSystem(CString& szName, CString& szContents, CString& szRefrigerant, CString& szSeries) override {
    HTempResource resource(L"Corsel.dll");
    CSystemNameDlg dlg(HasWindow(g_pMProjectDlg) ? g_pMProjectDlg : nullptr);
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    szName = dlg.m_szName;
    szContents = dlg.m_szContents;
    szRefrigerant = dlg.m_szRefrigerant;
    szSeries = dlg.m_szSeries;
    return IDOK;
  }
  void RefreshButtonStatus() override {
    if (HasWindow(g_pMProjectDlg)) g_pMProjectDlg->RefreshButtonStatus();
  }
  void ShowUnitSystem() override {
    if (Manager() != nullptr) g_pSystemManagerDlg->ShowUnitSystem();
  }
  void ShowSystemManager(bool bShow) override {
    if (Manager() != nullptr) g_pSystemManagerDlg->ShowWindow(bShow ? SW_SHOWNORMAL : SW_HIDE);
  }
  void ToggleSystemManager() override {
    if (Manager() != nullptr) g_pSystemManagerDlg->ShowWindow(g_pSystemManagerDlg->IsWindowVisible() ? SW_HIDE : SW_SHOW);
  }
  void SetSystemManagerTexts(const CString& szQuantity, const CString& szRatio) override {
    if (Manager() == nullptr) return;
    g_pSystemManagerDlg->m_szIduQuantity = szQuantity;
    g_pSystemManagerDlg->m_szCombinationRatio = szRatio;
    g_pSystemManagerDlg->UpdateData(FALSE);
  }
  void RefreshSystemManagerStatus() override {
    if (Manager() != nullptr) g_pSystemManagerDlg->RefreshStatusTexts();
  }
  void ToggleResultWindow() override {
    if (Manager() != nullptr)
      g_pSystemManagerDlg->OnButtonMore();
    else
      CPipingPageWindows::ToggleResultWindow();
  }

  void ClearLaterPageFlags() override {
    if (g_pMProjectDlg == nullptr) return;
    g_pMProjectDlg->m_bControlSelct = 0;
    g_pMProjectDlg->m_bElectricDraw = 0;
    g_pMProjectDlg->m_bResult = 0;
  }
  void ClearWiringDiagram() override {
    if (g_pElectricDrawEditor != nullptr) g_pElectricDrawEditor->RemoveAllEntity();
  }
  // The wiring editor lists its symbols beside its container: one symbol is
  // not taken out alone, the diagram gives up all of them (they are rebuilt
  // from the nodes when the wiring page is shown).
  void RemoveWiringSymbol(CEquipmentMap* /*pNode*/) override { ClearWiringDiagram(); }

 private:
  static CSystemMangerDlg* Manager() { return HasWindow(g_pSystemManagerDlg) ? g_pSystemManagerDlg : nullptr; }
};

CMainPipingWindows s_MainPipingWindows;

}  // namespace

void RegisterPipingWindows(bool bRegister) {
  if (bRegister)
    SetPipingWindows(&s_MainPipingWindows);
  else if (g_pPipingWindows == &s_MainPipingWindows)  // a test's stand-in stays
    SetPipingWindows(nullptr);
}
