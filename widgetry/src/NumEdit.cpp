/*
 * A numeric edit box checks its text against an optional range and explains that range in a small
 * popup hint. Each CNumEdit owns one CInfoWnd, whose window is made when the edit gets its own.
 * Gaining focus shows the hint; typing hides it unless the value is above the maximum, and losing
 * focus hides it too. Painting the border tests the range afresh and draws it red when the value
 * is outside.
 */
#include "NumEdit.h"

#include "win/crt.h"

namespace {
const UINT_PTR kHideTimer = 1;
const COLORREF kHintColour = RGB(255, 255, 100);

// A null hBrush means that no CInfoWnd has been constructed yet. The first one fills the fields
// in; later ones ignore their own crBackground, so one colour holds for the whole process.
struct SharedClass {
  HBRUSH hBrush = nullptr;
  COLORREF crBrush = 0;
  LPCTSTR lpszClass = nullptr;
};
SharedClass& Shared() {
  static SharedClass s_shared;
  return s_shared;
}
}  // namespace

// ---------------------------------------------------------------------------
// CInfoWnd

BEGIN_MESSAGE_MAP(CInfoWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CInfoWnd::CInfoWnd(COLORREF crBackground) {
  SharedClass& shared = Shared();
  if (shared.hBrush == nullptr) {
    // One brush and one window class for every hint of the process.
    shared.crBrush = crBackground;
    shared.hBrush = CreateSolidBrush(crBackground);
    shared.lpszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), shared.hBrush);
  }
}

CInfoWnd::~CInfoWnd() {
  if (GetSafeHwnd()) {
    if (m_bTimer) KillTimer(kHideTimer);
    DestroyWindow();
  }
}

COLORREF CInfoWnd::SharedBackground() { return Shared().crBrush; }

BOOL CInfoWnd::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  return CreateEx(WS_EX_TOOLWINDOW, Shared().lpszClass, nullptr, WS_POPUP | WS_BORDER, 0, 0, 1, 1, pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr);
}

// Text and position are left alone while the hint is visible, so new text needs a Hide first, as
// in OnSetFocus. Nothing appears either when no window of this thread has the focus.
void CInfoWnd::Show(CWnd* pControl, const wchar_t* pszText) {
  if (!GetSafeHwnd()) return;
  SetTimer(kHideTimer, static_cast<UINT>(m_nDelay), nullptr);
  m_bTimer = TRUE;
  if (IsWindowVisible()) return;  // a repeated Show only restarts the delay
  if (pControl == nullptr) return;
  CRect rcControl;
  pControl->GetWindowRect(&rcControl);
  if (CWnd::GetFocus() == nullptr) return;
  m_strText = CString(L" ") + (pszText ? pszText : L"") + L" ";
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(m_pOwner ? m_pOwner->GetFont() : GetFont());
  const CSize size = dc.GetTextExtent(m_strText);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(pOld);
  const int cx = size.cx + tm.tmOverhang + 2;
  const int cy = size.cy + tm.tmDescent + 2;
  int left, top;
  // 1 means below, bit 8 right, bit 2 left, and anything else above. The order decides mixed
  // values: 10 goes right, because bit 8 is tested before bit 2, and 3 goes left, because only
  // exactly 1 means below.
  if (m_nSide == 1) {
    left = rcControl.left;
    top = rcControl.bottom + m_nOffsetY;
  } else if (m_nSide & 8) {
    left = rcControl.right + m_nOffsetX;
    top = rcControl.top;
  } else if (m_nSide & 2) {
    left = rcControl.left - m_nOffsetX - cx;
    top = rcControl.top;
  } else {
    left = rcControl.left;
    top = rcControl.top - cy - m_nOffsetY;
  }
  // m_rcText stays in screen coordinates until OnPaint converts it. The window starts 3 pixels
  // further left than the text and its border takes 1, so the text begins 2 pixels inside the
  // client area.
  m_rcText.SetRect(left, top, left + cx, top + cy);
  ::SetWindowPos(m_hWnd, HWND_TOP, left - 3, top - 1, cx + 3, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void CInfoWnd::Hide() {
  if (!GetSafeHwnd()) return;
  if (m_bTimer) KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
}

void CInfoWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHideTimer || !m_bAutoHide) return;
  KillTimer(kHideTimer);
  m_bTimer = FALSE;
  ShowWindow(SW_HIDE);
}

void CInfoWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  dc.FillSolidRect(&rcClient, Shared().crBrush);
  CFont* pOld = dc.SelectObject(m_pOwner ? m_pOwner->GetFont() : GetFont());
  dc.SetBkMode(TRANSPARENT);
  CRect rc(m_rcText);
  ScreenToClient(&rc);
  dc.DrawText(m_strText, &rc, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  dc.SelectObject(pOld);
}

// ---------------------------------------------------------------------------
// CNumEdit

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

CNumEdit::CNumEdit() : m_pInfo(new CInfoWnd(kHintColour)) { m_pInfo->SetDelay(1000); }

CNumEdit::~CNumEdit() {
  if (m_pInfo->GetSafeHwnd()) m_pInfo->DestroyWindow();
  delete m_pInfo;
}

void CNumEdit::SetMin(double dMin) { m_dMin = dMin <= -1e101 ? -1e101 : dMin; }
void CNumEdit::SetMax(double dMax) { m_dMax = dMax >= 1e101 ? 1e101 : dMax; }
void CNumEdit::SetRange(double dMin, double dMax) {
  SetMin(dMin);
  SetMax(dMax);
}
void CNumEdit::SetShowDelay(int nMilliseconds) { m_pInfo->SetDelay(nMilliseconds); }

// An empty box, or one without a window, gives 0 and so falls outside a range of 1 to 10. Text
// after the number is ignored: 12abc gives 12.
double CNumEdit::GetValue() const {
  CString strText;
  if (GetSafeHwnd()) GetWindowText(strText);
  // Typed with the language's decimal mark or the point.
  if (port::DecimalMark() != L'.') strText.Replace(port::DecimalMark(), L'.');
  return _wtof(strText);
}

BOOL CNumEdit::IsOver() {
  if (!HasMin() && !HasMax()) {
    m_bOver = FALSE;
  } else {
    const double v = GetValue();
    m_bOver = (m_dMin > v || m_dMax < v) ? TRUE : FALSE;
  }
  return m_bOver;
}

// With FALSE the range is described whatever the value is, with TRUE only when the value lies
// outside. A box without limits gives an empty string, which keeps OnSetFocus from showing a hint.
CString CNumEdit::GetErrorString(BOOL bOnlyWhenOutside) {
  const double v = GetValue();
  CString str;
  if (HasMin() && HasMax()) {
    if (!bOnlyWhenOutside || v < m_dMin || v > m_dMax) str.Format(L"%s %.0f~%.0f.", m_strNotice.GetString(), m_dMin, m_dMax);
  } else if (HasMax()) {
    if (!bOnlyWhenOutside || v > m_dMax) str.Format(L"%s %s~%.0f.", m_strNotice.GetString(), L"-\u221e", m_dMax);
  } else if (HasMin()) {
    if (!bOnlyWhenOutside || v < m_dMin) str.Format(L"%s %.0f~%s.", m_strNotice.GetString(), m_dMin, L"\u221e");
  }
  return str;
}

void CNumEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  // PreSubclassWindow runs for created and for subclassed controls alike, so both get their hint
  // window here.
  if (!m_pInfo->GetSafeHwnd()) m_pInfo->Create(GetParent());
}

void CNumEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  const CString str = GetErrorString(FALSE);
  m_pInfo->Hide();
  if (!str.IsEmpty()) {
    m_pInfo->Show(this, str);
    m_bOver = TRUE;
  } else {
    m_bOver = FALSE;
  }
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The base class must take the character first, or GetValue would read the old text. Only the
  // maximum is tested: on the way to 25 with a minimum of 10, the first digit 2 is still below the
  // range.
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  if (GetValue() > m_dMax)
    m_bOver = TRUE;
  else
    m_pInfo->Hide();
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  m_pInfo->Hide();
}

void CNumEdit::OnNcPaint() {
  if (!IsOver()) {
    CEdit::OnNcPaint();
    return;
  }
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  // A window DC counts from the window's own corner, so a window at 300,200 to 400,222 becomes 0,0
  // to 100,22.
  rc.OffsetRect(-rc.left, -rc.top);
  CBrush brush(RGB(255, 0, 0));
  dc.FrameRect(&rc, &brush);
}
