// The results page of the main window (template 181), as far as the main
// window and the end page use it: its name, its relabelling and its report
// command. The results subsystem builds the page itself.
#pragma once

#include "ResultsRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CResultDlg : public CDialogEx {
 public:
  explicit CResultDlg(CWnd* pParent = nullptr);
  CResultDlg(const CResultDlg&) = delete;
  CResultDlg& operator=(const CResultDlg&) = delete;
  ~CResultDlg() override;

  BOOL OnInitDialog() override;
  // Relabels the page in the current language.
  void SetLanguage();
  // The Word report of the project; the report writer is still to come, so it
  // writes nothing.
  void OnButtonWord() {}
};
