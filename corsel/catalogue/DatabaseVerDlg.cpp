#include "DatabaseVerDlg.h"

#include "DatabaseVersion.h"
#include "FileTools.h"
#include "StartupTexts.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {
using namespace port::rc;

// The dialog runs before the translation table is open: its caption and
// buttons are translated as the other texts of the start are (StartupText).
const port::ResourceModule s_DatabaseVerDlgResources(
    port::ThisModule(),
    {
        // As wide as its title needs in each language.
        DIALOG(IDD_DATABASE_VERSION, 0, 0, 200, 180, L"Select default database version",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LISTBOX(IDC_LIST_DATABASE_VERSION, 7, 7, 186, 145,
                           LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
                   DEFPUSHBUTTON(L"Ok", IDOK, 47, 159, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 103, 159, 50, 14, WS_TABSTOP),
               }),
    });
}  // namespace

BEGIN_MESSAGE_MAP(CDatabaseVerDlg, CDialogEx)
  ON_BN_CLICKED(IDOK, &CDatabaseVerDlg::OnBnClickedOk)
END_MESSAGE_MAP()

CDatabaseVerDlg::CDatabaseVerDlg(const CString& szVersion, CWnd* pParent)
    : CDialogEx(IDD_DATABASE_VERSION, pParent), m_szVersion(szVersion) {}

CDatabaseVerDlg::~CDatabaseVerDlg() = default;

void CDatabaseVerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_DATABASE_VERSION, m_ListBox);
}

BOOL CDatabaseVerDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowText(StartupText(L"Select default database version"));
  SetDlgItemText(IDOK, StartupText(L"\"Ok\""));
  SetDlgItemText(IDCANCEL, StartupText(L"\"Cancel\""));

  CDatabaseVersionList list;
  CDatabaseVersion::ReadVersionList(list);
  for (const CString& szVersion : list.m_arrVersion) m_ListBox.AddString(szVersion);  // sorted by the box
  m_bShowDialog = list.m_bShowDialog;

  // A listed project version is used as the project stores it; nothing is saved.
  if (!m_szVersion.IsEmpty()) {
    const int nListed = m_ListBox.FindStringExact(-1, m_szVersion);  // ignoring case
    if (nListed != LB_ERR) {
      m_ListBox.SetCurSel(nListed);
      EndDialog(IDOK);
      return TRUE;
    }
  }
  if (!list.m_szDefault.IsEmpty()) {
    const int nDefault = m_ListBox.FindStringExact(-1, list.m_szDefault);
    if (nDefault != LB_ERR) {
      m_ListBox.SetCurSel(nDefault);
      SaveDefaultVersion(list.m_szDefault);
    }
  }
  if (m_ListBox.GetCount() < 2 || !m_bShowDialog) EndDialog(IDOK);
  return TRUE;
}

void CDatabaseVerDlg::OnBnClickedOk() {
  CString szSelected;
  const int nSelected = m_ListBox.GetCurSel();
  if (nSelected != LB_ERR) {
    m_ListBox.GetText(nSelected, szSelected);
    m_szVersion = szSelected;
  }
  SaveDefaultVersion(szSelected);
  EndDialog(IDOK);
}

void CDatabaseVerDlg::SaveDefaultVersion(const CString& szVersion) {
  WritePrivateProfileStringW(L"Software info", L"CurrentDatabase", szVersion, FilePath() + L"\\version.ini");
}
