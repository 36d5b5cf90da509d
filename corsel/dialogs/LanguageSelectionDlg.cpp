/*
 * Fills a list with the languages marked as selectable in the product database and hands the
 * chosen one back in m_szLanguage. Each list line shows the name from OwnName while m_arLanguages
 * holds the database's name at the same index, so the two must grow together and the list must
 * stay unsorted. OnInitDialog loads both and marks the current language; OnOK, which a double
 * click also reaches, turns the selected index back into a database name.
 */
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
        // As wide as its title needs in each language.
        DIALOG(IDD_LANGUAGE_SELECTION, 0, 0, 150, 150, L"Select Language",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   CONTROL(L"", IDC_LANGUAGE_LIST, WC_LISTVIEW,
                           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 136, 114),
                   DEFPUSHBUTTON(L"Ok", IDOK, 22, 129, 50, 14),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 78, 129, 50, 14),
               }),
    });

// A language as its own speakers name it; a language the program knows no
// such name of shows the name the database gives it.
CString OwnName(const CString& szLanguage) {
  // Matched without regard to case: both german and German give Deutsch, while French comes back
  // as it is.
  static const struct {
    const wchar_t* szLanguage;
    const wchar_t* szOwnName;
  } kNames[] = {{L"English", L"English"},
                {L"German", L"Deutsch"},
                {L"Russian", L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"}};
  for (const auto& name : kNames)
    if (szLanguage.CompareNoCase(name.szLanguage) == 0) return name.szOwnName;
  return szLanguage;
}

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
  m_arLanguages.RemoveAll();

  SetIcon(CResourceDll::ReadIcon(L"IDI_ICON_LANGUAGE"), TRUE);
  TranslateDialog(this, L"Select Language", {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});

  // Without a connection the dialog still opens, with an empty list; OK then yields the current
  // language.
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
      // ISSELECT is lowered first, so Yes and YES both pass; an empty or other value drops the
      // language.
      if (szSelect != L"yes") continue;
      m_listLanguage.InsertItem(nItem++, OwnName(szLanguage));
      m_arLanguages.Add(szLanguage);
    }
  } catch (const _com_error&) {
    // Lines read before the error stay in the list and can be chosen, but none is preselected.
    _3MessageBox(TranslateString(L"Database error"));
    return FALSE;
  }

  CString szCurrent = g_pLanguage ? g_pLanguage->m_szLanguage : CString();
  for (int i = 0; i < m_listLanguage.GetItemCount() && i < m_arLanguages.GetSize(); i++) {
    // Compared with the database's name, not the name displayed. If nothing matches, no line is
    // selected.
    if (m_arLanguages[i] == szCurrent) {
      m_listLanguage.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      break;
    }
  }
  return TRUE;
}

void CLanguageSelectionDlg::OnOK() {
  POSITION pos = m_listLanguage.GetFirstSelectedItemPosition();
  const int nItem = pos ? m_listLanguage.GetNextSelectedItem(pos) : -1;
  if (nItem >= 0 && nItem < m_arLanguages.GetSize()) {
    m_szLanguage = m_arLanguages[nItem];
  } else {
    // Nothing selected: the current language is the result, or an empty string when no language
    // object exists.
    m_szLanguage = g_pLanguage ? g_pLanguage->m_szLanguage : CString();
  }
  EndDialog(IDOK);
}

void CLanguageSelectionDlg::OnDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  // Closes the dialog even when no line is selected.
  OnOK();
  *pResult = 0;
}
