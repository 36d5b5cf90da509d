/*
 * A pop-up tip showing a text with an optional icon and picture. Show measures the content and
 * sizes the window, and OnPaint lays it out again with the same margins, so the two must be
 * changed together. Icon and picture should be set before Show, since setting them does not resize
 * the tip. PreTranslateMessage hides the tip, which works only if the host passes its messages
 * through it.
 */
#include "XInfoTip.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXInfoTip, CWnd)

BEGIN_MESSAGE_MAP(CXInfoTip, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
const int kMargin = 4;
const COLORREF kTipColour = RGB(255, 255, 225);
}  // namespace

CXInfoTip::CXInfoTip() = default;

CXInfoTip::~CXInfoTip() {
  if (m_hIcon) DestroyIcon(m_hIcon);
  if (m_hBitmap) DeleteObject(m_hBitmap);
  // Destroyed here, while the object is still a CXInfoTip, and not left to the base class.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXInfoTip::Create(CWnd* pParentWnd) {
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                          CreateSolidBrush(kTipColour));
  // Created hidden; the 10 by 10 size holds only until Show sets the real one.
  return CreateEx(WS_EX_TOOLWINDOW, lpszClass, nullptr, WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                  pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

// Takes ownership of the icon: the previous one is destroyed, unless the same handle is set again.
void CXInfoTip::SetIcon(HICON hIcon) {
  if (m_hIcon && m_hIcon != hIcon) DestroyIcon(m_hIcon);
  m_hIcon = hIcon;
}

void CXInfoTip::SetTipBitmap(LPCTSTR lpszBitmap) {
  m_strBitmap = lpszBitmap ? lpszBitmap : L"";
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  if (m_strBitmap.IsEmpty()) return;
  // The name is tried as a resource first, then as a file. If both fail, the tip has no picture.
  m_hBitmap = static_cast<HBITMAP>(LoadImage(AfxGetResourceHandle(), m_strBitmap, IMAGE_BITMAP, 0, 0, 0));
  if (m_hBitmap == nullptr)
    m_hBitmap = static_cast<HBITMAP>(LoadImage(nullptr, m_strBitmap, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

void CXInfoTip::Show(CString szText, CPoint* pt) {
  m_strText = szText;
  if (!GetSafeHwnd()) return;
  CPoint cursor;
  GetCursorPos(&cursor);
  CWnd* pUnder = CWnd::WindowFromPoint(cursor);
  // Remembers the window under the cursor for the WM_MOUSEMOVE check. If that is the tip itself,
  // nothing is remembered, and a move over another window hides it.
  m_hShownOver = pUnder != nullptr && pUnder->GetSafeHwnd() != m_hWnd ? pUnder->GetSafeHwnd() : nullptr;
  CPoint at;
  if (pt) {
    at = *pt;
  } else {
    GetCursorPos(&at);
    at.y += 20;
  }
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(GetFont());
  CRect rcText(0, 0, 400, 0);
  dc.DrawText(m_strText, &rcText, DT_CALCRECT | DT_NOPREFIX);
  dc.SelectObject(pOld);
  // A text of 100 by 13 with an icon gives 100 + 8 + 20 = 128 by 16 + 8 = 24. The 2 added when the
  // window is sized make room for its border.
  int cx = rcText.Width() + 2 * kMargin + (m_hIcon ? 20 : 0);
  int cy = std::max<int>(rcText.Height(), m_hIcon ? 16 : 0) + 2 * kMargin;
  BITMAP bm{};
  if (m_hBitmap && GetObject(m_hBitmap, sizeof(bm), &bm)) {
    // A picture of 200 by 50 turns that 128 by 24 into 208 by 78.
    cx = std::max<int>(cx, bm.bmWidth + 2 * kMargin);
    cy += bm.bmHeight + kMargin;
  }
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, cx + 2, cy + 2, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
}

void CXInfoTip::Hide() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

BOOL CXInfoTip::PreTranslateMessage(MSG* pMsg) {
  if (pMsg == nullptr || !GetSafeHwnd() || !IsWindowVisible()) return FALSE;
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_MOUSEWHEEL:
      Hide();
      break;
    case WM_MOUSEMOVE:
      if (pMsg->hwnd != m_hShownOver && pMsg->hwnd != m_hWnd) Hide();
      break;
    default:
      break;
  }
  return FALSE;  // the message goes on to its window
}

void CXInfoTip::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kTipColour);
  int x = kMargin;
  if (m_hIcon) {
    DrawIconEx(dc.m_hDC, kMargin, kMargin, m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    x += 20;
  }
  CFont* pOld = dc.SelectObject(GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  CRect rcText(x, kMargin, rc.right - kMargin, rc.bottom - kMargin);
  dc.DrawText(m_strText, &rcText, DT_NOPREFIX);
  // The text is measured again to find where the picture starts: with a 13-pixel text and an icon,
  // at 4 + 16 + 4 = 24.
  CRect rcCalc(0, 0, 400, 0);
  dc.DrawText(m_strText, &rcCalc, DT_CALCRECT | DT_NOPREFIX);
  dc.SelectObject(pOld);
  BITMAP bm{};
  if (m_hBitmap && GetObject(m_hBitmap, sizeof(bm), &bm)) {
    CDC dcMem;
    if (dcMem.CreateCompatibleDC(&dc)) {
      HGDIOBJ hOld = dcMem.SelectObject(static_cast<HGDIOBJ>(m_hBitmap));
      const int top = kMargin + std::max<int>(rcCalc.Height(), m_hIcon ? 16 : 0) + kMargin;
      dc.BitBlt(kMargin, top, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
      // The bitmap must be selected out again, as GDI cannot delete it while a DC holds it.
      dcMem.SelectObject(hOld);
    }
  }
}
