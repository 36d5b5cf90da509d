// The piping page of the main window (template 104), as far as the model uses
// it: the system it shows. The piping-editor subsystem builds the page.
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

  // Refills the indoor-catalogue choice for the system shown; the page's
  // controls come with the piping page.
  void InitCmbIduCatalog() {}

  CUnitSystem* m_pUnitSystem = nullptr;  // the system shown, not owned
};

// The one piping page; null until its dialog is initialised.
AFX_EXT_DATA extern CDrawingDlg* g_pDrawingDlg;
