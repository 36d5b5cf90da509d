// CEndDialog: the end page of the main window (template 239): a congratulation,
// PRINT (the results page's report) and BACK TO START.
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
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CButtonST m_btnPrint, m_btnBack, m_btnYes, m_btnNo;
  CFont m_BigFont;  // Arial 36 bold, for the two texts
};
