/*
 * Fills two small modal dialogs with a message and translated button captions. The text members
 * must be set before the dialog opens, since the base OnInitDialog runs DoDataExchange, which
 * copies m_szText into the control.
 */
#include "NoticeDlg.h"

#include "FoundationRes.h"
#include "Language.h"

CNoticeDlg::CNoticeDlg(CWnd* pParent) : CDialog(IDD_NOTICE_DLG, pParent) {}

void CNoticeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NOTICE_TEXT, m_szText);
}

BOOL CNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_szCaption);
  SetDlgItemText(IDOK, TranslateString(L"\"Ok\""));
  SetDlgItemText(IDCANCEL, TranslateString(L"\"Cancel\""));
  return TRUE;
}

BEGIN_MESSAGE_MAP(CQueryDlg, CDialog)
  ON_BN_CLICKED(IDYES, &CQueryDlg::OnYes)
  ON_BN_CLICKED(IDNO, &CQueryDlg::OnNo)
END_MESSAGE_MAP()

CQueryDlg::CQueryDlg(CWnd* pParent) : CDialog(IDD_QUERY_DLG, pParent) {}

void CQueryDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NOTICE_TEXT, m_szText);
}

BOOL CQueryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDYES, TranslateString(L"\"Yes\""));
  SetDlgItemText(IDNO, TranslateString(L"\"No\""));
  SetDlgItemText(IDCANCEL, TranslateString(L"\"Cancel\""));
  return TRUE;
}

// CDialog closes by itself only for IDOK and IDCANCEL, so Yes needs a handler that ends the modal
// loop.
void CQueryDlg::OnYes() { EndDialog(IDYES); }
void CQueryDlg::OnNo() { EndDialog(IDNO); }
