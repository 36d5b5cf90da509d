// CEndDialog: the end page of the main window (template 239): a congratulation,
// PRINT (the results page's report) and BACK TO START. The workflow's end page
// takes its final look from the end-page work; this form carries the members
// the main window calls.
#pragma once

#include "BtnST.h"
#include "MainWinRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CEndDialog : public CDialogEx {
 public:
  explicit CEndDialog(CWnd* pParent = nullptr);
  ~CEndDialog() override;

  BOOL OnInitDialog() override;
  // Sets the texts again in the current language; 1077 and 1079 stay hidden.
  void SetLanguage();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnButtonPrint();
  afx_msg void OnButton2();
  DECLARE_MESSAGE_MAP()

  CButtonST m_btnPrint, m_btnBack, m_btnYes, m_btnNo;
};
