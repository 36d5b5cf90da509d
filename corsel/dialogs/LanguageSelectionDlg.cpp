#include "LanguageSelectionDlg.h"

#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "Language.h"
#include "ProductDb.h"
#include "ResourceDll.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_LanguageSelectionDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_LANGUAGE_SELECTION, 0, 0, 120, 150, L"Select Language",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   CONTROL(L"", IDC_LANGUAGE_LIST, WC_LISTVIEW,
                           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 106, 114),
                   DEFPUSHBUTTON(L"Ok", IDOK, 7, 129, 50, 14),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 63, 129, 50, 14),
               }),
    });

}  // namespace

BEGIN_MESSAGE_MAP(CLanguageSelectionDlg, CMyDialog)
  ON_NOTIFY(NM_DBLCLK, IDC_LANGUAGE_LIST, &CLanguageSelectionDlg::OnDblclkList)
END_MESSAGE_MAP()

CLanguageSelectionDlg::CLanguageSelectionDlg(CWnd* pParent) : CMyDialog(IDD_LANGUAGE_SELECTION, 0, pParent) {}

CLanguageSelectionDlg::~CLanguageSelectionDlg() = default;

void CLanguageSelectionDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LANGUAGE_LIST, m_listLanguage);
}

BOOL CLanguageSelectionDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  m_listLanguage.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  m_listLanguage.InsertColumn(0, TranslateString(L"LANGUAGE"), LVCFMT_CENTER, 120);
  m_listLanguage.DeleteAllItems();

  SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_LANGUAGE"), TRUE);
  TranslateDialog(this, L"Select Language", {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});

  if (GetProductConnection() == nullptr) {
    UpdateData(FALSE);
    return FALSE;
  }
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _TRANSLATE_LANGUAGE")) {
      UpdateData(FALSE);
      return FALSE;
    }
    int nItem = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CString szLanguage, szSelect;
      rs.GetValueString(szLanguage, L"LANGUAGE");
      rs.GetValueString(szSelect, L"ISSELECT");
      szSelect.MakeLower();
      if (szSelect == L"yes") m_listLanguage.InsertItem(nItem++, szLanguage);
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"Database error"));
    return FALSE;
  }

  CString szCurrent = g_pLanguage ? g_pLanguage->m_szLanguage : CString();
  for (int i = 0; i < m_listLanguage.GetItemCount(); i++) {
    if (m_listLanguage.GetItemText(i, 0) == szCurrent) {
      m_listLanguage.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      break;
    }
  }
  return TRUE;
}

void CLanguageSelectionDlg::OnOK() {
  POSITION pos = m_listLanguage.GetFirstSelectedItemPosition();
  if (pos) {
    m_szLanguage = m_listLanguage.GetItemText(m_listLanguage.GetNextSelectedItem(pos), 0);
  } else {
    m_szLanguage = g_pLanguage ? g_pLanguage->m_szLanguage : CString();
  }
  EndDialog(IDOK);
}

void CLanguageSelectionDlg::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  OnOK();
  *pResult = 0;
}
