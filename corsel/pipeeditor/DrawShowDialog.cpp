#include "DrawShowDialog.h"

#include "Language.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_DrawShowResources(
    port::ThisModule(),
    {
        DIALOG(IDD_DRAW_SHOW, 0, 0, 183, 145, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
               {
                   CONTROL(L"", IDC_DRAW_SHOW_TEXT, RICHEDIT_CLASS,
                           ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER, 0, 14,
                           183, 131),
                   COMBOBOX(IDC_DRAW_SHOW_COMBO_UNIT, 0, 0, 183, 60, CBS_DROPDOWNLIST)
                       .Items({L"Metric unit ", L"English unit "})
                       .Hidden(),
               }),
    });

// The title's size: 12 points, in twips.
constexpr LONG kResultTitleHeight = 12 * 20;

}  // namespace

CDrawShowDialog* g_pDrawShowDialog = nullptr;

BEGIN_MESSAGE_MAP(CDrawShowDialog, CMyDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDrawShowDialog::CDrawShowDialog(CWnd* pParent) : CMyDialog(IDD_DRAW_SHOW, 1, pParent) {}

void CDrawShowDialog::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DRAW_SHOW_COMBO_UNIT, m_cbUnit);
  DDX_Control(pDX, IDC_DRAW_SHOW_TEXT, m_reText);
  DDX_CBIndex(pDX, IDC_DRAW_SHOW_COMBO_UNIT, m_nUnit);
}

BOOL CDrawShowDialog::OnInitDialog() {
  CMyDialog::OnInitDialog();
  m_cfTitle.cbSize = sizeof(m_cfTitle);
  m_cfTitle.dwMask = CFM_SIZE | CFM_COLOR | CFM_BOLD;
  m_cfTitle.dwEffects = CFE_BOLD;
  m_cfTitle.yHeight = kResultTitleHeight;
  m_cfTitle.crTextColor = RGB(200, 100, 100);
  m_cfLine.cbSize = sizeof(m_cfLine);
  m_cfLine.dwMask = CFM_COLOR;
  m_cfLine.dwEffects = CFE_AUTOCOLOR;
  m_reText.SetReadOnly(TRUE);
  return TRUE;
}

void CDrawShowDialog::ShowResult(const CStringArray& arLines) {
  if (m_reText.GetSafeHwnd() == nullptr) return;
  m_reText.SetDefaultCharFormat(m_cfLine);
  m_reText.SetSel(0, -1);
  m_reText.ReplaceSel(L"");
  const CString szTitle =
      g_pLanguage != nullptr ? g_pLanguage->_GETString(L"CALCULATION RESULT", L"") : CString(L"CALCULATION RESULT");
  m_reText.SetSelectionCharFormat(m_cfTitle);
  m_reText.ReplaceSel(szTitle);
  m_reText.SetSelectionCharFormat(m_cfLine);
  m_reText.ReplaceSel(L"\n\n");
  for (const CString& szLine : arLines) {
    m_reText.SetSelectionCharFormat(m_cfLine);
    m_reText.ReplaceSel(szLine + L"\n");
  }
}

void CDrawShowDialog::ClearResult() {
  CStringArray arNone;
  ShowResult(arNone);
}

void CDrawShowDialog::OnSize(UINT nType, int cx, int cy) {
  if (m_cbUnit.GetSafeHwnd() != nullptr && m_reText.GetSafeHwnd() != nullptr) {
    CRect rcClient, rcCombo;
    GetClientRect(&rcClient);
    m_cbUnit.GetClientRect(&rcCombo);
    const int h = rcCombo.Height();
    m_cbUnit.MoveWindow(rcClient.left, 0, rcClient.Width(), h, TRUE);
    m_reText.MoveWindow(rcClient.left, h, rcClient.Width(), rcClient.bottom - h, TRUE);
  }
  CMyDialog::OnSize(nType, cx, cy);
}
