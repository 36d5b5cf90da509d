// CPasswordDlg: the password prompt (template 243). It ends with OK only after
// a typed password whose digest equals the expected one; a wrong one is
// reported and the prompt stays open for another try.
#pragma once

#include "DocumentsRes.h"
#include "MyDialog.h"

class AFX_EXT_CLASS CPasswordDlg : public CMyDialog {
 public:
  // szExpected: the MD5 digest (32 upper-case hexadecimal digits) a typed
  // password must have.
  explicit CPasswordDlg(const CString& szExpected = CString(), CWnd* pParent = nullptr);
  ~CPasswordDlg() override;

  BOOL OnInitDialog() override;

  CString m_szPassword;  // the typed text
  CString m_szLabel;
  CString m_szExpected;
  // The expected digest is the price password's: a legacy digest is replaced
  // in the price database after its first successful check (CheckPricePassword).
  bool m_bPricePassword = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
