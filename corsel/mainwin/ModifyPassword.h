// CModifyPassword: changes the price password. It checks the old password
// against the stored digest and the new one against its confirmation, then
// stores the new password; only a stored password closes it with OK.
#pragma once

#include "PagesRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CModifyPassword : public CDialogEx {
 public:
  // szStored: the digest the price database holds; empty when none is set.
  explicit CModifyPassword(CString szStored, CWnd* pParent = nullptr);

  CString m_szStored;
  CString m_szOld;
  CString m_szNew;
  CString m_szConfirm;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};
