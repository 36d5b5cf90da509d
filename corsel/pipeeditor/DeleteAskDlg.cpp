/*
 * Asks how much of the tree a deletion takes and leaves the answer in m_nChoice for the caller to
 * read after DoModal. One template carries the buttons of both kinds; OnInitDialog gives them
 * their translated texts and then shows those of m_nKind. The button handlers all go through
 * Choose, which stores the choice before it ends the dialog, so after Cancel m_nChoice still holds
 * CHOICE_NONE.
 */
#include "DeleteAskDlg.h"

#include "Language.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_DeleteAskResources(
    port::ThisModule(),
    {
        // Buttons wide enough for their texts in every language.
        DIALOG(IDD_DELETE_ASK, 0, 0, 250, 33, L"Dialog", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   PUSHBUTTON(L"Delete All", IDC_DELASK_DELETE_ALL, 7, 12, 56, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Delete", IDC_DELASK_DELETE, 21, 12, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Delete Up", IDC_DELASK_DELETE_UP, 67, 12, 56, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Delete with branch", IDC_DELASK_DELETE_BRANCH, 78, 12, 92, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Delete Down", IDC_DELASK_DELETE_DOWN, 127, 12, 56, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 190, 12, 53, 14, WS_TABSTOP),
               }),
    });

}  // namespace

// The kinds share handlers: Delete reports the same 0 as Delete All, and Delete with branch the
// same 1 as Delete Up. The caller therefore has to read the choice by the kind it asked with.
BEGIN_MESSAGE_MAP(CDeleteAskDlg, CDialogEx)
  ON_BN_CLICKED(IDC_DELASK_DELETE_ALL, &CDeleteAskDlg::OnDeleteAll)
  ON_BN_CLICKED(IDC_DELASK_DELETE, &CDeleteAskDlg::OnDeleteAll)
  ON_BN_CLICKED(IDC_DELASK_DELETE_UP, &CDeleteAskDlg::OnDeleteUp)
  ON_BN_CLICKED(IDC_DELASK_DELETE_BRANCH, &CDeleteAskDlg::OnDeleteUp)
  ON_BN_CLICKED(IDC_DELASK_DELETE_DOWN, &CDeleteAskDlg::OnDeleteDown)
END_MESSAGE_MAP()

CDeleteAskDlg::CDeleteAskDlg(int nKind, CWnd* pParent) : CDialogEx(IDD_DELETE_ASK, pParent), m_nKind(nKind) {}

BOOL CDeleteAskDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The keys are held with their quotes, which the translation strips.
  static const struct {
    UINT nID;
    const wchar_t* szKey;
  } texts[] = {{IDC_DELASK_DELETE_ALL, L"\"Delete all\""}, {IDC_DELASK_DELETE_UP, L"\"Delete up\""},
               {IDC_DELASK_DELETE_DOWN, L"\"Delete down\""}, {IDCANCEL, L"\"Cancel\""},
               {IDC_DELASK_DELETE, L"\"Delete\""},         {IDC_DELASK_DELETE_BRANCH, L"\"Delete with branch\""}};
  for (const auto& text : texts)
    if (CWnd* pButton = GetDlgItem(text.nID)) pButton->SetWindowText(TranslateString(text.szKey));
  SetWindowText(m_szWhat.IsEmpty() ? TranslateString(L"\"Delete Confirm\"")
                                   : TranslateString(L"\"Delete Confirm\"") + L": " + m_szWhat);
  // The two sets lie over each other in the template: Delete with branch covers x 78 to 170,
  // across Delete Up (67 to 123) and Delete Down (127 to 183). Hence one set is hidden whenever
  // the other is shown.
  if (m_nKind == 0 || m_nKind == 1) {
    const int nShowAll = m_nKind == 0 ? SW_SHOW : SW_HIDE;
    const int nShowOne = m_nKind == 1 ? SW_SHOW : SW_HIDE;
    for (UINT nID : {IDC_DELASK_DELETE_ALL, IDC_DELASK_DELETE_UP, IDC_DELASK_DELETE_DOWN})
      if (CWnd* pButton = GetDlgItem(nID)) pButton->ShowWindow(nShowAll);
    for (UINT nID : {IDC_DELASK_DELETE, IDC_DELASK_DELETE_BRANCH})
      if (CWnd* pButton = GetDlgItem(nID)) pButton->ShowWindow(nShowOne);
  }
  return TRUE;
}

void CDeleteAskDlg::Choose(int nChoice) {
  m_nChoice = nChoice;
  EndDialog(IDOK);
}

void CDeleteAskDlg::OnDeleteAll() { Choose(CHOICE_ALL); }
void CDeleteAskDlg::OnDeleteUp() { Choose(CHOICE_UP); }
void CDeleteAskDlg::OnDeleteDown() { Choose(CHOICE_DOWN); }
