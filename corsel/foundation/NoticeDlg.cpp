/*
 * Lays out two small message dialogs in code and runs them. The caller fills in the text members
 * before DoModal, since they are copied to the window only while it is being set up. The button
 * captions in the templates are placeholders that each OnInitDialog passes through translation,
 * and the ID of the pressed button comes back as the result of DoModal.
 */
#include "NoticeDlg.h"

#include "DialogTexts.h"
#include "FoundationRes.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

// Both layouts share IDC_NOTICE_TEXT for the message label. SS_NOPREFIX keeps an "&" in the
// message visible instead of turning it into an underline.
const port::ResourceModule s_NoticeDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_NOTICE_DLG, 0, 0, 240, 92, L"", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"", IDC_NOTICE_TEXT, 10, 10, 220, 52, SS_NOPREFIX),
                   DEFPUSHBUTTON(L"Ok", IDOK, 66, 70, 50, 14),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 124, 70, 50, 14),
               }),
        // 195 x 50 dialog units: one text line and three buttons.
        DIALOG(IDD_QUERY_DLG, 0, 0, 195, 50, L"", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"", IDC_NOTICE_TEXT, 7, 7, 181, 10, SS_NOPREFIX),
                   DEFPUSHBUTTON(L"YES", IDYES, 12, 29, 50, 14),
                   PUSHBUTTON(L"NO", IDNO, 74, 29, 50, 14),
                   PUSHBUTTON(L"CANCEL", IDCANCEL, 133, 29, 50, 14),
               }),
    });

}  // namespace

CNoticeDlg::CNoticeDlg(CWnd* pParent) : CDialog(IDD_NOTICE_DLG, pParent) {}

void CNoticeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NOTICE_TEXT, m_szText);
}

BOOL CNoticeDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which puts m_szText into the label.
  CDialog::OnInitDialog();
  SetWindowText(m_szCaption);
  TranslateDialog(this, nullptr, {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});
  return TRUE;
}

// CDialog closes by itself only for IDOK and IDCANCEL, so Yes and No need handlers; Cancel does
// not.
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
  TranslateDialog(this, nullptr, {{IDYES, L"\"Yes\""}, {IDNO, L"\"No\""}, {IDCANCEL, L"\"Cancel\""}});
  return TRUE;
}

// Ends the dialog directly, without reading the label back into m_szText as the default OK
// handling would.
void CQueryDlg::OnYes() { EndDialog(IDYES); }
void CQueryDlg::OnNo() { EndDialog(IDNO); }
