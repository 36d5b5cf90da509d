// The piping page of the main window (template 104), as far as the model and
// the main window use it: the system it shows, the check before the page is
// left, its picture list. The piping-editor subsystem builds the page; until
// then it shows its name.
#pragma once

#include <memory>

#include "PipeEditorRes.h"
#include "SystemViews.h"
#include "afxdialogex.h"

class CUnit;
class CUnitSystem;

// The system manager that stands beside the piping page, as the page uses it.
// The main window's floor implements it and sets g_pMakeSystemManager, through
// which the page makes one on its first showing; without that (headless use)
// the page makes none.
class AFX_EXT_CLASS HSystemManagerPane {
 public:
  virtual ~HSystemManagerPane() = default;
  // Marks the system the page shows in the manager's list.
  virtual void RefreshCurruentSystemSign(CUnitSystem* pSystem) = 0;
};

// The system manager, or null while none exists.
AFX_EXT_DATA extern HSystemManagerPane* g_pSystemManagerPane;
// Makes and creates a system manager whose parent is the window.
using SystemManagerMaker = std::unique_ptr<CDialogEx> (*)(CWnd* pParent);
AFX_EXT_DATA extern SystemManagerMaker g_pMakeSystemManager;

class AFX_EXT_CLASS CDrawingDlg : public CDialogEx, public HSystemView {
 public:
  explicit CDrawingDlg(CWnd* pParent = nullptr);
  CDrawingDlg(const CDrawingDlg&) = delete;
  CDrawingDlg& operator=(const CDrawingDlg&) = delete;
  ~CDrawingDlg() override;

  // Makes the page the global piping page.
  BOOL OnInitDialog() override;
  // The page shows no system once its system or the project goes.
  void ForgetSystem(CUnitSystem* pSystem) override {
    if (m_pUnitSystem == pSystem) m_pUnitSystem = nullptr;
  }
  void ForgetProject() override { m_pUnitSystem = nullptr; }
  // The checks before the page may be left; 1 when all pass. The page as it
  // stands has no checks of its own.
  int JusticeUnitSystemRight() { return 1; }

  // Refills the indoor-catalogue choice for the system shown; the page's
  // controls come with the piping page.
  void InitCmbIduCatalog() {}
  // Takes the placed mark off the unit's palette picture; the palette comes
  // with the piping page.
  void SetpUnitNoLayered(CUnit* /*pUnit*/) {}
  // Rebuilds the palette for the chosen indoor-unit catalogue; the palette
  // comes with the piping page.
  void OnCbnSelchangeComboIduCatalog() {}

  CUnitSystem* m_pUnitSystem = nullptr;  // the system shown, not owned
  CWnd* m_pPicListDlg = nullptr;          // the picture-list window, not created yet

 protected:
  // The first showing creates the system manager beside the page.
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CDialogEx> m_pSystemManager;  // created by this page
};

// The one piping page; null until its dialog is initialised.
AFX_EXT_DATA extern CDrawingDlg* g_pDrawingDlg;
