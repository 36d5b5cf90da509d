// The dialog in which the user picks the interface language among those the
// product database offers, each listed in its own name. It changes nothing
// itself: after IDOK the caller passes m_szLanguage (the database's name of
// the language) to CLanguage::SetLanguage.
#pragma once

#include "FoundationRes.h"
#include "MyDialog.h"
#include "ReportCtrl.h"

class AFX_EXT_CLASS CLanguageSelectionDlg : public CMyDialog {
 public:
  explicit CLanguageSelectionDlg(CWnd* pParent = nullptr);
  ~CLanguageSelectionDlg() override;

  CString m_szLanguage;  // the chosen language, valid after IDOK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CReportCtrl m_listLanguage;
  CStringArray m_arLanguages;  // the database's name of each listed language, in list order
};
