// The language selection dialog and the add-row dialog, with their templates.
#include "LanguageDlg.h"

#include "LanguageStore.h"
#include "PolyglotDialog.h"
#include "win/paths.h"

namespace {

using namespace port::rc;

const DWORD kDialogStyle = DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Both templates belong to this module, whose handle CLibraryResources selects. The selection
// dialog replaces its title and button texts in OnInitDialog; the row dialog shows the ones given
// here.
const port::ResourceModule s_resources(port::ThisModule(), {
  DIALOG(IDD_SELECT_LANGUAGE, 0, 0, 118, 162, L"Dialog", kDialogStyle, {
    LISTBOX(IDC_LANGUAGE_LIST, 7, 7, 104, 129, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    DEFPUSHBUTTON(L"确定", IDOK, 7, 141, 50, 14),
    PUSHBUTTON(L"取消", IDCANCEL, 61, 141, 50, 14),
  }),
  DIALOG(IDD_LANGUAGE_ROW, 0, 0, 508, 203, L"Dialog", kDialogStyle, {
    EDITTEXT(IDC_LANGUAGE_ENGLISH, 45, 24, 134, 14, ES_AUTOHSCROLL),
    DEFPUSHBUTTON(L"OK", IDOK, 42, 182, 50, 14),
    PUSHBUTTON(L"Cancel", IDCANCEL, 104, 182, 50, 14),
    EDITTEXT(IDC_LANGUAGE_CODE, 45, 7, 134, 14, ES_AUTOHSCROLL | ES_READONLY),
    LTEXT(L"INDEX", IDC_STATIC, 7, 9, 35, 8),
    LTEXT(L"ENGLISH", IDC_STATIC, 7, 26, 35, 8),
  }),
});

// The library's own templates are used while a dialog of the library is made.
class CLibraryResources {
 public:
  // The previous handle is saved before the new one is set, and the destructor puts it back, so an
  // instance must outlive the dialog's DoModal.
  CLibraryResources() : m_hPrevious(AfxGetResourceHandle()) { AfxSetResourceHandle(s_resources.Module()); }
  ~CLibraryResources() { AfxSetResourceHandle(m_hPrevious); }
  CLibraryResources(const CLibraryResources&) = delete;
  CLibraryResources& operator=(const CLibraryResources&) = delete;

 private:
  HINSTANCE m_hPrevious;
};

}  // namespace

// ---------------------------------------------------------------------------
// Language selection

HSelectLanguageDlg::HSelectLanguageDlg(CWnd* pParent) : CDialogEx(IDD_SELECT_LANGUAGE, pParent) {}

HSelectLanguageDlg::~HSelectLanguageDlg() = default;

void HSelectLanguageDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LANGUAGE_LIST, m_List);
}

BEGIN_MESSAGE_MAP(HSelectLanguageDlg, CDialogEx)
  ON_LBN_DBLCLK(IDC_LANGUAGE_LIST, &HSelectLanguageDlg::OnDblclkList)
END_MESSAGE_MAP()

BOOL HSelectLanguageDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_List to its control; the list cannot be
  // filled before that.
  CDialogEx::OnInitDialog();
  polyglot::TranslateDialog(this, nullptr, {{IDOK, L"\"OK\""}, {IDCANCEL, L"\"Cancel\""}});
  // The caption's key is added to the database with its note when it is missing.
  SetWindowText(NewTranslate(L"\"Select\"", L"\"选择\""));
  // Without a database the list stays empty, so OnOK finds no selection and changes nothing.
  if (!polyglot::HasDatabase()) return TRUE;

  CString strSQL;
  strSQL.Format(L"%s where [HIDE] = 0", L"select * from DefaultValue");
  CppSQLite3Query query = g_pLanguageDB->GetTable(strSQL, L"DefaultValue");
  const CString strCurrent = polyglot::ReadCurrentLanguage();
  int nCurrent = -1;
  for (; !query.eof(); query.nextRow()) {
    CString strName = query.getStringField(0, L"");
    // These names are columns of table Language that hold no translation, so they are not offered.
    if (strName == L"INDEX" || strName == L"INDEX_CODE" || strName == L"NOTES") continue;
    const int nIndex = m_List.AddString(strName);
    // The index stays valid while further names are added, because the list box has no LBS_SORT
    // style.
    if (!strCurrent.IsEmpty() && strName == strCurrent) nCurrent = nIndex;  // the last match wins
  }
  if (nCurrent >= 0) m_List.SetCurSel(nCurrent);
  return TRUE;
}

void HSelectLanguageDlg::OnOK() {
  const int nSel = m_List.GetCurSel();
  if (nSel >= 0) {
    CString strName;
    m_List.GetText(nSel, strName);
    // When SetLanguage fails the previous language stays current, and the dialog still ends with
    // IDOK.
    if (!strName.IsEmpty()) SetLanguage(strName);
  }
  CDialogEx::OnOK();
}

// Relies on LBS_NOTIFY in the template, without which the list box sends no double-click
// notification.
void HSelectLanguageDlg::OnDblclkList() { OnOK(); }

bool InvokeSelectLanguageDlg() {
  const CString strBefore = GetLanguage();
  CLibraryResources resources;
  HSelectLanguageDlg dlg;
  if (dlg.DoModal() != IDOK) return false;
  // IDOK alone does not prove a change: the name is read again, so picking the current language or
  // a failed update gives false.
  return GetLanguage() != strBefore;
}

// ---------------------------------------------------------------------------
// Adding a row

IMPLEMENT_DYNAMIC(CLanguageDlg, CDialog)

CLanguageDlg::CLanguageDlg() : CDialog(IDD_LANGUAGE_ROW, nullptr) {}

CLanguageDlg::CLanguageDlg(CWnd* pParent) : CDialog(IDD_LANGUAGE_ROW, pParent) {}

CLanguageDlg::~CLanguageDlg() = default;

void CLanguageDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LANGUAGE_CODE, m_strCode);
  DDX_Text(pDX, IDC_LANGUAGE_ENGLISH, m_strEnglish);
}

BEGIN_MESSAGE_MAP(CLanguageDlg, CDialog)
END_MESSAGE_MAP()

BOOL CLanguageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // An empty prefix gives codes such as LAN_0000000001, the number padded to ten digits. The call
  // also puts the code on the clipboard. Without a database the code is ERROR, and
  // InsertRowByPosition then adds nothing.
  m_strCode = GetDefaultIndex(CString());
  if (CWnd* pEnglish = GetDlgItem(IDC_LANGUAGE_ENGLISH)) pEnglish->SetFocus();
  // Copies the new code into its edit field, so it must follow the assignment to m_strCode.
  UpdateData(FALSE);
  return FALSE;  // the focus is set: the English field, which is also first in tab order
}

void CLanguageDlg::OnOK() {
  UpdateData(TRUE);
  // The row goes in by position: code first, English text second.
  if (!m_strCode.IsEmpty() && !m_strEnglish.IsEmpty()) polyglot::InsertRowByPosition(m_strCode, m_strEnglish);
  CDialog::OnOK();
}

void InvokLanguageDlg() {
  // Declared before the dialog, so the previous handle returns only after the dialog is destroyed.
  CLibraryResources resources;
  CLanguageDlg dlg;
  dlg.DoModal();
}
