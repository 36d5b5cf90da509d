#include "DrawShowDialog.h"

#include <algorithm>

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
  m_cfFailure.cbSize = sizeof(m_cfFailure);
  m_cfFailure.dwMask = CFM_COLOR | CFM_BOLD;
  m_cfFailure.dwEffects = CFE_BOLD;
  m_cfFailure.crTextColor = RGB(200, 0, 0);
  m_reText.SetReadOnly(TRUE);
  // The window manager shows the window's title: the result's, not the program's name.
  SetWindowText(TitleText());
  return TRUE;
}

namespace {

CString Translated(const wchar_t* szKey) {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(szKey, L"") : CString(szKey);
}

}  // namespace

CString CDrawShowDialog::TitleText() {
  return g_pLanguage != nullptr ? g_pLanguage->_GETString(L"CALCULATION RESULT", L"") : CString(L"CALCULATION RESULT");
}

void CDrawShowDialog::FitToText(const CStringArray& arLines) {
  // The window grows (never shrinks below its template) until every line and
  // the title show whole, within the screen.
  CClientDC dc(&m_reText);
  CFont* pOld = m_reText.GetFont() != nullptr ? dc.SelectObject(m_reText.GetFont()) : nullptr;
  int nWidest = 0;
  for (const CString& szLine : arLines) nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(szLine).cx));
  const int nLineHeight = dc.GetTextExtent(L"Xg").cy;
  LOGFONT lf{};
  if (CFont* pFont = m_reText.GetFont()) pFont->GetLogFont(&lf);
  lf.lfHeight = -(kResultTitleHeight / 20 * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72;
  lf.lfWeight = FW_BOLD;
  CFont title;
  if (title.CreateFontIndirect(&lf)) {
    dc.SelectObject(&title);
    nWidest = std::max(nWidest, static_cast<int>(dc.GetTextExtent(TitleText()).cx));
  }
  if (pOld != nullptr) dc.SelectObject(pOld);
  CRect rcWindow, rcText;
  GetWindowRect(&rcWindow);
  m_reText.GetClientRect(&rcText);
  // What the text needs beyond its client area: the edit's own margins and a
  // vertical scroll bar's width, so that no line is cut when the bar shows.
  // A line takes a little more than its characters' height; the title's line
  // is the bigger font's.
  const int nMargin = 20 + GetSystemMetrics(SM_CXVSCROLL);
  const int nWidth = rcWindow.Width() + std::max(0, nWidest + nMargin - rcText.Width());
  const int nTextHeight = (static_cast<int>(arLines.GetSize()) + 1) * nLineHeight * 4 / 3 - lf.lfHeight * 2 + 16;
  const int nHeight = rcWindow.Height() + std::max(0, nTextHeight - rcText.Height());
  const CRect rcWork(0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
  const int cx = std::min(nWidth, rcWork.Width()), cy = std::min(nHeight, rcWork.Height());
  if (cx == rcWindow.Width() && cy == rcWindow.Height()) return;
  // Kept inside the screen, its right edge where it was (it stands left of the system manager).
  const int x = std::max(rcWork.left, std::min(rcWindow.right - cx, rcWork.right - cx));
  const int y = std::max(rcWork.top, std::min(rcWindow.top, rcWork.bottom - cy));
  CRect rc(x, y, x + cx, y + cy);
  if (CWnd* pParent = GetStyle() & WS_CHILD ? GetParent() : nullptr) pParent->ScreenToClient(&rc);
  MoveWindow(&rc, TRUE);
}

void CDrawShowDialog::ShowResult(const CStringArray& arLines) { Fill(nullptr, arLines); }

void CDrawShowDialog::ShowFailedResult(const CString& szFailure, const CStringArray& arLines) { Fill(&szFailure, arLines); }

void CDrawShowDialog::Fill(const CString* pFailure, const CStringArray& arLines) {
  if (m_reText.GetSafeHwnd() == nullptr) return;
  m_reText.SetDefaultCharFormat(m_cfLine);
  m_reText.SetSel(0, -1);
  m_reText.ReplaceSel(L"");
  const CString szTitle = TitleText();
  SetWindowText(szTitle);
  m_reText.SetSelectionCharFormat(m_cfTitle);
  m_reText.ReplaceSel(szTitle);
  m_reText.SetSelectionCharFormat(m_cfLine);
  m_reText.ReplaceSel(L"\n\n");
  // What the window is sized by: the lines, and the failure's lines above them.
  CStringArray arShown;
  if (pFailure != nullptr) {
    CString szHeading = Translated(L"The calculation failed:");
    CString szReason = *pFailure;
    szReason.Replace(L"\r\n", L"\n");
    CString szText = szHeading + L"\n" + szReason + L"\n";
    if (arLines.GetSize() > 0) szText += Translated(L"The figures below come from the run that failed; they are not a result.") + L"\n";
    szText += L"\n";
    m_reText.SetSelectionCharFormat(m_cfFailure);
    m_reText.ReplaceSel(szText);
    int nStart = 0;
    for (CString szPart = szText.Tokenize(L"\n", nStart); nStart >= 0; szPart = szText.Tokenize(L"\n", nStart))
      arShown.Add(szPart);
  }
  for (const CString& szLine : arLines) {
    m_reText.SetSelectionCharFormat(m_cfLine);
    m_reText.ReplaceSel(szLine + L"\n");
    arShown.Add(szLine);
  }
  FitToText(arShown);
  m_reText.SetSel(0, 0);  // the text shows from its title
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
