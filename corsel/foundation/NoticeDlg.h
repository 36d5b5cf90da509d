// The notice and query dialogs that _MessageBox shows for its two question
// types: a caption and a message, with translated buttons.
#pragma once

#include "afxwin.h"

// OK/Cancel notice: the caption is the window title; DoModal gives IDOK or IDCANCEL.
class AFX_EXT_CLASS CNoticeDlg : public CDialog {
 public:
  explicit CNoticeDlg(CWnd* pParent = nullptr);

  CString m_szCaption;
  CString m_szText;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// Yes/No/Cancel query: the message only; DoModal gives the button pressed.
class AFX_EXT_CLASS CQueryDlg : public CDialog {
 public:
  explicit CQueryDlg(CWnd* pParent = nullptr);

  CString m_szCaption;
  CString m_szText;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnYes();
  afx_msg void OnNo();
  DECLARE_MESSAGE_MAP()
};
