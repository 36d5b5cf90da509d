/*
 * Shows the closing page of the workflow and hands its two visible buttons on to the main window's
 * objects. The template, the text table and the data exchange are tied together by control ids, so
 * a control added or renumbered in one must be followed in the others. Initialisation binds the
 * buttons, then translates the texts, then styles the buttons. Painting leaves the background to
 * whatever lies beneath the page.
 */
#include "EndDialog.h"

#include <initializer_list>

#include "DialogTexts.h"
#include "MProjectDlg.h"
#include "ResultDlg.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// Yes and No are created hidden rather than left out, because DoDataExchange binds all four
// buttons and needs their windows.
const port::ResourceModule s_EndDialogResources(
    port::ThisModule(),
    {
        DIALOG(IDD_END_PAGE, 0, 0, 554, 284, L"", WS_CHILD | DS_CONTROL,
               {
                   CTEXT(L"Congratulations!", IDC_END_TITLE, 7, 60, 540, 24),
                   // Two lines of the big font: the message wraps in every language.
                   CTEXT(L"You have successfully completed an air conditioning system selection.", IDC_END_MESSAGE, 7,
                         100, 540, 52),
                   PUSHBUTTON(L"PRINT", IDC_END_PRINT, 180, 162, 90, 20),
                   PUSHBUTTON(L"BACK TO START", IDC_END_BACK, 284, 162, 90, 20),
                   PUSHBUTTON(L"Yes", IDC_END_YES, 180, 192, 90, 20).Hidden(),
                   PUSHBUTTON(L"No", IDC_END_NO, 284, 192, 90, 20).Hidden(),
               }),
    });

const DialogText kTexts[] = {
    {IDC_END_TITLE, L"Congratulations!"},
    {IDC_END_MESSAGE, L"You have successfully completed an air conditioning system selection."},
    {IDC_END_PRINT, L"PRINT"},
    {IDC_END_BACK, L"BACK TO START"},
    {IDC_END_YES, L"Yes"},
    {IDC_END_NO, L"No"},
};

}  // namespace

BEGIN_MESSAGE_MAP(CEndDialog, CDialogEx)
  ON_BN_CLICKED(IDC_END_PRINT, &CEndDialog::OnButtonPrint)
  ON_BN_CLICKED(IDC_END_BACK, &CEndDialog::OnButton2)
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CEndDialog::CEndDialog(CWnd* pParent) : CDialogEx(IDD_END_PAGE, pParent) {}

CEndDialog::~CEndDialog() = default;

void CEndDialog::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_END_PRINT, m_btnPrint);
  DDX_Control(pDX, IDC_END_BACK, m_btnBack);
  DDX_Control(pDX, IDC_END_YES, m_btnYes);
  DDX_Control(pDX, IDC_END_NO, m_btnNo);
}

BOOL CEndDialog::OnInitDialog() {
  // The base call runs DoDataExchange, so the button members have windows before they are
  // translated and styled below.
  CDialogEx::OnInitDialog();
  m_BigFont.CreateFont(36, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  for (int nID : {IDC_END_TITLE, IDC_END_MESSAGE}) {
    GetDlgItem(nID)->SetFont(&m_BigFont);
    GetDlgItem(nID)->Invalidate();
  }
  SetLanguage();
  for (CButtonST* pButton : {&m_btnPrint, &m_btnBack, &m_btnYes, &m_btnNo}) {
    pButton->DrawBorder(TRUE);
    pButton->SetFlat(FALSE);
  }
  return TRUE;
}

void CEndDialog::SetLanguage() {
  // Makes a language change harmless while the page has no window yet.
  if (GetSafeHwnd() == nullptr) return;
  TranslateDialog(this, nullptr, kTexts);
  m_btnYes.ShowWindow(SW_HIDE);
  m_btnNo.ShowWindow(SW_HIDE);
}

void CEndDialog::OnButtonPrint() {
  // The report belongs to the results page; without a main dialog or a results page the click does
  // nothing.
  if (g_pMProjectDlg != nullptr && g_pMProjectDlg->m_pResultPage != nullptr) g_pMProjectDlg->m_pResultPage->OnButtonWord();
}

void CEndDialog::OnButton2() {
  // The page is hidden, not ended, so its window remains for the next time it is shown.
  ShowWindow(SW_HIDE);
  if (g_pMProjectDlg != nullptr) g_pMProjectDlg->ShowAllBtn(0);
}

HBRUSH CEndDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // Edits and list boxes keep the base class's brush. Everything else gets the null brush, so no
  // background is filled in, and button and static texts are also drawn transparently. The stock
  // brush must not be deleted.
  HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX: return hbr;
    case CTLCOLOR_BTN:
    case CTLCOLOR_STATIC: pDC->SetBkMode(TRANSPARENT); [[fallthrough]];
    default: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
}

// The page's background is not erased.
BOOL CEndDialog::OnEraseBkgnd(CDC*) { return FALSE; }
