// The language dialogs: choosing the current language (template 7001) and
// adding a row to table Language by its English text (template 7000).
#pragma once

#include "Polyglot.h"
#include "PolyglotRes.h"
#include "afxdialogex.h"
#include "afxwin.h"

class HSelectLanguageDlg : public CDialogEx {
 public:
  explicit HSelectLanguageDlg(CWnd* pParent = nullptr);
  ~HSelectLanguageDlg() override;

  CListBox m_List;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDblclkList();
  DECLARE_MESSAGE_MAP()
};

class POLYGLOT_API CLanguageDlg : public CDialog {
  DECLARE_DYNAMIC(CLanguageDlg)

 public:
  CLanguageDlg();
  explicit CLanguageDlg(CWnd* pParent);
  ~CLanguageDlg() override;

  CString m_strCode;     // edit 7000, read-only
  CString m_strEnglish;  // edit 7001

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
