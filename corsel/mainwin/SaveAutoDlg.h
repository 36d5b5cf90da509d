// CSaveAutoDlg: the main window's auto-save settings: automatic or manual
// saving, and saving every n minutes.
#pragma once

#include "MyDialog.h"
#include "PagesRes.h"
#include "ShownTexts.h"

class AFX_EXT_CLASS CSaveAutoDlg : public CMyDialog {
 public:
  explicit CSaveAutoDlg(CWnd* pParent = nullptr);

  CString m_szMinutes;
  int m_nStyle = 0;  // 0 Save Auto, 1 Save Manual
  int m_bEach = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnRadioSaveAuto();
  afx_msg void OnRadioSaveManual();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableMinutes();
  CShownTexts m_shown;  // the minutes as shown: OK writes them only where changed
};
