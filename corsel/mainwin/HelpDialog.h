// CHelpDialog: one help page in a resizable window over the browser control;
// the window reopens where the user left it ("default.ini").
#pragma once

#include "MyDialog.h"
#include "PagesRes.h"
#include "webbrowser2.h"

class AFX_EXT_CLASS CHelpDialog : public CMyDialog {
 public:
  CHelpDialog(CString szPath, CWnd* pParent = nullptr);

  CString m_szPath;
  CMyWebBrowser m_Browser;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
