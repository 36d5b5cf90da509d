// CAboutDlg: the About box (template 100): the suite's icon, the notice and
// the program, build and database versions.
#pragma once

#include "MainWinRes.h"
#include "MyDialog.h"

class AFX_EXT_CLASS CAboutDlg : public CMyDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;

  BOOL OnInitDialog() override;

  CString m_szText;  // what static 1036 shows

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()

  CStatic m_stIcon;
  HICON m_hIcon = nullptr;
};
