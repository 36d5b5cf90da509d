// The piping page of the main window (template 104), as far as the model and
// the main window use it: the system it shows, the check before the page is
// left, its picture list. The piping-editor subsystem builds the page; until
// then it shows its name.
#pragma once

#include "PipeEditorRes.h"
#include "afxdialogex.h"

class CUnitSystem;

class AFX_EXT_CLASS CDrawingDlg : public CDialogEx {
 public:
  explicit CDrawingDlg(CWnd* pParent = nullptr);
  CDrawingDlg(const CDrawingDlg&) = delete;
  CDrawingDlg& operator=(const CDrawingDlg&) = delete;
  ~CDrawingDlg() override;

  // Makes the page the global piping page.
  BOOL OnInitDialog() override;
  // The checks before the page may be left; 1 when all pass. The page as it
  // stands has no checks of its own.
  int JusticeUnitSystemRight() { return 1; }

  CUnitSystem* m_pUnitSystem = nullptr;  // the system shown, not owned
  CWnd* m_pPicListDlg = nullptr;          // the picture-list window, not created yet
};

// The one piping page; null until its dialog is initialised.
AFX_EXT_DATA extern CDrawingDlg* g_pDrawingDlg;
