#include "hostwnd.h"

using namespace port::rc;

static const port::ResourceModule s_resources(
    port::ThisModule(),
    {
        DIALOG(IDD_HOST, 0, 0, 260, 86, L"Selection", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"Program folder:", IDC_STATIC, 7, 9, 60, 8),
                   LTEXT(L"", IDC_HOST_FOLDER, 70, 9, 183, 16, SS_NOPREFIX),
                   LTEXT(L"Project file:", IDC_STATIC, 7, 29, 60, 8),
                   LTEXT(L"", IDC_HOST_PROJECT, 70, 29, 183, 16, SS_NOPREFIX),
                   LTEXT(L"", IDC_HOST_STATUS, 7, 49, 246, 8, SS_NOPREFIX),
                   DEFPUSHBUTTON(L"Close", IDOK, 203, 65, 50, 14),
               }),
    });

BEGIN_MESSAGE_MAP(CHostDlg, CDialog)
  ON_MESSAGE(WM_HOST_SAVE_NOW, &CHostDlg::OnSaveNow)
  ON_MESSAGE(WM_HOST_LANGUAGE_LOADED, &CHostDlg::OnLanguageLoaded)
END_MESSAGE_MAP()

CHostDlg::CHostDlg(const CString& strFolder, const CString& strProject)
    : CDialog(IDD_HOST), m_strFolder(strFolder), m_strProject(strProject) {}

BOOL CHostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_HOST_FOLDER, m_strFolder);
  SetDlgItemText(IDC_HOST_PROJECT, m_strProject.IsEmpty() ? CString(L"(none)") : m_strProject);
  SetDlgItemText(IDC_HOST_STATUS, L"The design library is not part of this build yet.");
  return TRUE;
}

LRESULT CHostDlg::OnSaveNow(WPARAM, LPARAM) {
  // Nothing writes projects yet: the request is acknowledged as not done.
  SetDlgItemText(IDC_HOST_STATUS, L"Save requested; no project writer is loaded.");
  return 0;
}

LRESULT CHostDlg::OnLanguageLoaded(WPARAM, LPARAM) {
  SetDlgItemText(IDC_HOST_STATUS, L"Language loaded.");
  return 0;
}
