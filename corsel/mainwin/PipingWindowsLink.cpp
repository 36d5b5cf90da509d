// The windows around the piping editor as the main window holds them: its
// buttons, its piping page and the system manager beside it.
#include "DrawingDlg.h"
#include "MProjectDlg.h"
#include "PipingWindows.h"
#include "SystemManagerDlg.h"

namespace {

class CMainPipingWindows : public HPipingWindows {
 public:
  void RefreshButtonStatus() override {
    if (g_pMProjectDlg != nullptr && g_pMProjectDlg->GetSafeHwnd() != nullptr) g_pMProjectDlg->RefreshButtonStatus();
  }
  bool IsPipingPageVisible() const override {
    return g_pDrawingDlg != nullptr && g_pDrawingDlg->GetSafeHwnd() != nullptr && g_pDrawingDlg->IsWindowVisible();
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

 private:
  static CSystemMangerDlg* Manager() {
    return g_pSystemManagerDlg != nullptr && g_pSystemManagerDlg->GetSafeHwnd() != nullptr ? g_pSystemManagerDlg
                                                                                            : nullptr;
  }
};

CMainPipingWindows s_MainPipingWindows;

}  // namespace

HPipingWindows* g_pPipingWindows = &s_MainPipingWindows;
