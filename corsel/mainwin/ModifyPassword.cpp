/*
 * Runs a modal dialog that replaces the price password. The caller passes in the stored value;
 * OnOK reads the three fields, checks the old password against that value, compares the two new
 * entries and then saves. A failed step returns with the dialog still open, so IDOK reaches the
 * caller only after a successful save.
 */
#include "ModifyPassword.h"

#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "Language.h"
#include "PricePassword.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const DWORD kPassword = ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP;

const port::ResourceModule s_ModifyPasswordResources(
    port::ThisModule(),
    {
        DIALOG(IDD_MODIFY_PASSWORD, 0, 0, 220, 96, L"Modify password",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"Old password:", IDC_LABEL_OLD_PASSWORD, 10, 12, 80, 8),
                   EDITTEXT(IDC_EDIT_OLD_PASSWORD, 95, 10, 115, 13, kPassword),
                   LTEXT(L"New password:", IDC_LABEL_NEW_PASSWORD, 10, 32, 80, 8),
                   EDITTEXT(IDC_EDIT_NEW_PASSWORD, 95, 30, 115, 13, kPassword),
                   LTEXT(L"New password:", IDC_LABEL_CONFIRM_PASSWORD, 10, 52, 80, 8),
                   EDITTEXT(IDC_EDIT_CONFIRM_PASSWORD, 95, 50, 115, 13, kPassword),
                   DEFPUSHBUTTON(L"Ok", IDOK, 104, 74, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 160, 74, 50, 14, WS_TABSTOP),
               }),
    });

const DialogText kPasswordTexts[] = {
    {IDC_LABEL_OLD_PASSWORD, L"\"Old password:\""},
    {IDC_LABEL_NEW_PASSWORD, L"\"New password:\""},
    {IDC_LABEL_CONFIRM_PASSWORD, L"\"New password:\""},
    {IDCANCEL, L"\"Cancel\""},
};

}  // namespace

CModifyPassword::CModifyPassword(CString szStored, CWnd* pParent)
    : CDialogEx(IDD_MODIFY_PASSWORD, pParent), m_szStored(szStored) {}

void CModifyPassword::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_OLD_PASSWORD, m_szOld);
  DDX_Text(pDX, IDC_EDIT_NEW_PASSWORD, m_szNew);
  DDX_Text(pDX, IDC_EDIT_CONFIRM_PASSWORD, m_szConfirm);
}

BOOL CModifyPassword::OnInitDialog() {
  TranslateDialog(this, L"\"Modify password\"", kPasswordTexts);
  CDialogEx::OnInitDialog();
  return TRUE;
}

void CModifyPassword::OnOK() {
  if (!UpdateData(TRUE)) return;
  // With no stored password there is nothing to compare, so the old password field is ignored.
  if (!m_szStored.IsEmpty()) {
    // Zero means a mismatch and a negative value another failure; only a positive result goes on
    // to the new entries.
    const int nChecked = CheckPricePassword(m_szOld, m_szStored);
    if (nChecked == 0) {
      _3MessageBox(TranslateString(L"\"The old password is incorrect.\""));
      return;
    }
    if (nChecked < 0) {
      _3MessageBox(TranslateString(L"\"The password could not be saved.\""));
      return;
    }
  }
  // Compared before saving, so a typing slip leaves the stored password as it was; the comparison
  // is exact, and Abc and abc differ.
  if (m_szNew != m_szConfirm) {
    _3MessageBox(TranslateString(L"\"You type two difference new password.\""));
    return;
  }
  // Only a stored password is reported as changed.
  if (!SavePricePassword(m_szNew)) {
    _3MessageBox(TranslateString(L"\"The password could not be saved.\""));
    return;
  }
  _TRS_MessageBox(TranslateString(L"\"Modify succeed.\""), GetSoftwareTitle(), MB_OK | MB_ICONINFORMATION);
  // UpdateData has already run, so the dialog is closed directly instead of through the base OnOK,
  // which would read the fields again.
  EndDialog(IDOK);
}
