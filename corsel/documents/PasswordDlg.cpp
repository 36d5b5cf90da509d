/*
 * Asks for a password in a modal box and judges it against the digest in m_szExpected. The
 * constructor stores that digest, OnInitDialog fills the label from the translated title, and OnOK
 * fetches the typed text and passes it to one of two checks. m_bPricePassword picks the check, so
 * it has to be set before the user presses OK.
 */
#include "PasswordDlg.h"

#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "Language.h"
#include "PricePassword.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_PasswordDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_PASSWORD, 0, 0, 186, 74, L"Pls input password", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION,
               {
                   LTEXT(L"Pls input password", IDC_PASSWORD_LABEL, 10, 10, 166, 10),
                   EDITTEXT(IDC_PASSWORD_EDIT, 10, 24, 166, 14, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                   DEFPUSHBUTTON(L"Ok", IDOK, 38, 50, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"CANCEL", IDCANCEL, 98, 50, 50, 14, WS_TABSTOP),
               }),
    });

CString Translate(const wchar_t* szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPasswordDlg, CMyDialog)
END_MESSAGE_MAP()

CPasswordDlg::CPasswordDlg(const CString& szExpected, CWnd* pParent)
    : CMyDialog(IDD_PASSWORD, 1, pParent), m_szExpected(szExpected) {}

CPasswordDlg::~CPasswordDlg() = default;

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PASSWORD_EDIT, m_szPassword);
  DDX_Text(pDX, IDC_PASSWORD_LABEL, m_szLabel);
}

BOOL CPasswordDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // Has to come before GetWindowText, which picks up the translated title; UpdateData(FALSE) then
  // pushes that text into the label through DoDataExchange.
  TranslateDialog(this, L"Pls input password", {});
  GetWindowText(m_szLabel);  // the prompt repeats the title
  UpdateData(FALSE);
  return TRUE;
}

void CPasswordDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A stored MD5 digest is compared exactly (one in lower case never matches);
  // a salted digest is verified.
  if (!m_szExpected.IsEmpty()) {
    // CheckPasswordDigest gives only 0 or 1 here. A negative result comes from CheckPricePassword
    // alone, which also overwrites m_szExpected when it replaces a legacy digest.
    const int nChecked =
        m_bPricePassword ? CheckPricePassword(m_szPassword, m_szExpected) : CheckPasswordDigest(m_szPassword, m_szExpected);
    if (nChecked > 0) {
      EndDialog(IDOK);
      return;
    }
    if (nChecked < 0) {
      _3MessageBox(TranslateString(L"\"The password could not be saved.\""));
      return;
    }
  }
  // Also reached when m_szExpected is empty: no check runs then, so no typed text closes the
  // prompt with OK.
  _3MessageBox(Translate(L"Password incorrect"));
}
