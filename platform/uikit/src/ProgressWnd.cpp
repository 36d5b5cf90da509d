/*
 * Shows a small window with a text, a progress bar and a Cancel button while the caller's own loop
 * does the work. GoModal returns at once, after holding back input to the program's other windows;
 * the caller then moves the bar with StepIt or SetPos and calls PeekAndPump to let messages
 * through and learn of a cancel. Button, close box and Escape merely set m_bCancelled. Text, range
 * and position are kept in members, so they can be set before the window exists. The input hold
 * ends when the window is destroyed.
 */
#include "ProgressWnd.h"

#include "port/inputhold.h"

IMPLEMENT_DYNAMIC(CProgressWnd, CWnd)

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
  ON_BN_CLICKED(IDCANCEL, &CProgressWnd::OnCancel)
  ON_WM_CLOSE()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
const int kWidth = 360;
const int kHeight = 110;
// Neither IDOK nor IDCANCEL: only the Cancel button speaks for Cancel.
const UINT kTextID = 1001;
const UINT kProgressID = 1002;
}  // namespace

CProgressWnd::CProgressWnd() = default;

CProgressWnd::~CProgressWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  // Covers a window that is already gone; after DestroyWindow above it finds nothing held and does
  // no harm.
  ReleaseInput();
}

BOOL CProgressWnd::Create(CWnd* pParent, LPCTSTR pszTitle, BOOL bSmooth) {
  // An existing window is kept as it is, with its title and cancel flag untouched.
  if (GetSafeHwnd()) return TRUE;
  m_bCancelled = FALSE;
  if (pszTitle) m_strTitle = pszTitle;
  LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE));
  int x = 100, y = 100;
  if (pParent && pParent->GetSafeHwnd()) {
    CRect rcParent;
    pParent->GetWindowRect(&rcParent);
    // Centred on the parent: with a left edge of 200 and a width of 800, x is 200 + (800 - 360) /
    // 2 = 420.
    x = rcParent.left + (rcParent.Width() - kWidth) / 2;
    y = rcParent.top + (rcParent.Height() - kHeight) / 2;
  }
  if (!CreateEx(WS_EX_DLGMODALFRAME, lpszClass, m_strTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kWidth,
                kHeight, pParent ? pParent->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  CRect rc;
  GetClientRect(&rc);
  m_Text.Create(m_strText, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                CRect(10, 8, rc.right - 10, 26), this, kTextID);
  m_Progress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? PBS_SMOOTH : 0), CRect(10, 30, rc.right - 10, 48), this,
                    kProgressID);
  m_CancelButton.Create(m_strCancel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        CRect(rc.right / 2 - 40, 54, rc.right / 2 + 40, 78), this, IDCANCEL);
  m_Text.SetFont(GetFont());
  m_CancelButton.SetFont(GetFont());
  UpdateControls();
  return TRUE;
}

BOOL CProgressWnd::GoModal(LPCTSTR pszTitle, BOOL bSmooth) {
  if (!GetSafeHwnd() && !Create(AfxGetMainWnd(), pszTitle, bSmooth)) return FALSE;
  if (pszTitle) SetTitle(pszTitle);
  EnableWindow(TRUE);
  // Every other window of the program refuses the person's input while the
  // work runs (it may let the event loop run): the work's state stays its own.
  if (m_hHeld == nullptr) {
    // The handle is remembered so that the release names the same window, and a second GoModal
    // does not take a second hold.
    m_hHeld = m_hWnd;
    port::HoldInputFor(m_hHeld);
  }
  m_bModal = TRUE;
  Show();
  // The keyboard is the window's, as a modal dialog's: Escape cancels.
  SetActiveWindow();
  if (m_CancelButton.GetSafeHwnd() != nullptr && m_bCancelEnabled) m_CancelButton.SetFocus();
  return TRUE;
}

BOOL CProgressWnd::DestroyWindow() {
  ReleaseInput();
  return GetSafeHwnd() ? CWnd::DestroyWindow() : FALSE;
}

void CProgressWnd::SetTitle(LPCTSTR pszTitle) {
  m_strTitle = pszTitle ? pszTitle : L"";
  if (GetSafeHwnd()) SetWindowText(m_strTitle);
}

void CProgressWnd::SetCancelText(LPCTSTR pszText) {
  m_strCancel = pszText ? pszText : L"";
  if (GetSafeHwnd()) m_CancelButton.SetWindowText(m_strCancel);
}

void CProgressWnd::SetText(LPCTSTR pszText) {
  m_strText = pszText ? pszText : L"";
  if (!GetSafeHwnd()) return;
  m_Text.SetWindowText(m_strText);
  // Shown at once: the work that follows may hold the loop a while.
  if (IsWindowVisible()) port::PaintNow(&m_Text);
}

void CProgressWnd::SetRange(int nLower, int nUpper, int nStep) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  m_nStep = nStep;
  // A new range starts again from its lower end, so a position has to be set after the range.
  m_nPos = nLower;
  UpdateControls();
}

int CProgressWnd::SetStep(int nStep) {
  const int nOld = m_nStep;
  m_nStep = nStep;
  return nOld;
}

int CProgressWnd::SetPos(int nPos) {
  const int nOld = m_nPos;
  m_nPos = nPos;
  UpdateControls();
  return nOld;
}

int CProgressWnd::OffsetPos(int nPos) { return SetPos(m_nPos + nPos); }

// Counts the call and moves on by one step, stopping at the upper end: from 95 with a step of 10
// and a limit of 100 it goes to 100.
int CProgressWnd::StepIt() {
  ++m_nSteps;
  int nNew = m_nPos + m_nStep;
  if (nNew > m_nUpper) nNew = m_nUpper;  // the bar stays full, as a progress bar does
  return SetPos(nNew);
}

// Makes the window ready for another run. Without resetting the cancel flag, PeekAndPump would go
// on returning FALSE.
void CProgressWnd::Clear() {
  SetText(L"");
  SetPos(m_nLower);
  m_nSteps = 0;
  m_bCancelled = FALSE;
}

void CProgressWnd::Hide() {
  if (GetSafeHwnd() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CProgressWnd::Show() {
  if (!GetSafeHwnd() || IsWindowVisible()) return;
  ShowWindow(SW_SHOW);
  port::PaintNow(this);
}

void CProgressWnd::OnPaint() {
  // Made for its side effect: it validates the window's area, without which Windows would keep
  // sending WM_PAINT.
  CPaintDC dc(this);
  ++m_nPaints;
}

BOOL CProgressWnd::PeekAndPump(BOOL bCancelOnESCkey) {
  // Stored before pumping, because the key handlers that run during the pump read it.
  m_bCancelOnEsc = bCancelOnESCkey;
  port::PumpMessages();
  return !m_bCancelled;
}

void CProgressWnd::UpdateControls() {
  if (!GetSafeHwnd()) return;
  // The range goes first because the bar limits a position to its current range: 300 sent while
  // the range is still 0 to 100 would end up as 100.
  m_Progress.SetRange32(m_nLower, m_nUpper);
  m_Progress.SetPos(m_nPos);
  if (IsWindowVisible()) port::PaintNow(&m_Progress);
}

void CProgressWnd::ReleaseInput() {
  if (m_hHeld != nullptr) port::ReleaseInputFor(m_hHeld);
  m_hHeld = nullptr;
  m_bModal = FALSE;
}

// Destroyed with the window it belongs to as well as by its owner.
void CProgressWnd::OnDestroy() {
  // The window can be destroyed with its owner, without a call to our DestroyWindow, and the other
  // windows must get their input back then too.
  ReleaseInput();
  CWnd::OnDestroy();
}

void CProgressWnd::EnableCancel(BOOL bEnable) {
  m_bCancelEnabled = bEnable;
  if (m_CancelButton.GetSafeHwnd()) {
    m_CancelButton.EnableWindow(bEnable);
    m_CancelButton.ShowWindow(bEnable ? SW_SHOW : SW_HIDE);
  }
}

// Catches Escape before it reaches the focused child, usually the Cancel button, whose keys do not
// come to OnKeyDown. The key is swallowed even when cancelling is off.
BOOL CProgressWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    if (m_bCancelOnEsc && m_bCancelEnabled) m_bCancelled = TRUE;
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CProgressWnd::OnCancel() {
  if (m_bCancelEnabled) m_bCancelled = TRUE;
}

// The base class is not called, since its default would destroy the window; it stays up until the
// caller, having seen the flag, takes it down.
void CProgressWnd::OnClose() {
  if (m_bCancelEnabled) m_bCancelled = TRUE;
}

void CProgressWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE && m_bCancelOnEsc && m_bCancelEnabled) m_bCancelled = TRUE;
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}
