/*
 * Draws a push button itself: an icon or a bitmap, text, a border and a small corner mark, with
 * another picture while the mouse is over it. The setters store a choice and invalidate the window
 * if it exists, so they also work before creation; DrawItem reads the stored fields at each paint.
 * The mouse handlers reach it through m_bMouseOnButton. The button owns the handles given to
 * SetIcon and SetBitmaps, and setting either kind releases both.
 */
#include "BtnST.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CButtonST, CButton)

BEGIN_MESSAGE_MAP(CButtonST, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CButtonST::OnClicked)
END_MESSAGE_MAP()

CButtonST::CButtonST() = default;

CButtonST::~CButtonST() { FreeIcons(); }

// SetIcon stores one handle in both fields when it gets no second icon, hence the comparisons that
// keep a shared handle from being destroyed twice. Clearing the fields makes a repeated call
// harmless.
void CButtonST::FreeIcons() {
  if (m_hIconIn) DestroyIcon(m_hIconIn);
  if (m_hIconOut && m_hIconOut != m_hIconIn) DestroyIcon(m_hIconOut);
  m_hIconIn = m_hIconOut = nullptr;
  if (m_hBitmapIn) DeleteObject(m_hBitmapIn);
  if (m_hBitmapOut && m_hBitmapOut != m_hBitmapIn) DeleteObject(m_hBitmapOut);
  m_hBitmapIn = m_hBitmapOut = nullptr;
}

BOOL CButtonST::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The button type is a number in the low style bits, not a set of flags, so the caller's type is
  // cleared before BS_OWNERDRAW goes in. Windows asks for DrawItem only with that type.
  return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

void CButtonST::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Covers a button that was made without Create, such as one from a dialog template that is
  // attached by subclassing.
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

DWORD CButtonST::SetFlat(BOOL bFlat, BOOL bRepaint) {
  m_bIsFlat = bFlat;
  if (bRepaint && GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

DWORD CButtonST::DrawBorder(BOOL bEnable, BOOL bRepaint) {
  m_bDrawBorder = bEnable;
  if (bRepaint && GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

DWORD CButtonST::SetAlign(BYTE byAlign, BOOL bRepaint) {
  // An alignment out of range leaves the old one in place, and the caller still gets BTNST_OK.
  if (byAlign > ST_ALIGN_HORIZ_RIGHT) return BTNST_OK;
  m_byAlign = byAlign;
  if (bRepaint && GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

DWORD CButtonST::SetIcon(HICON hIconIn, HICON hIconOut) {
  FreeIcons();
  m_hIconIn = hIconIn;
  m_hIconOut = hIconOut ? hIconOut : hIconIn;
  if (GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

DWORD CButtonST::DrawSubMenuMark(BOOL bEnable, BOOL bRepaint) {
  m_bSubMenuMark = bEnable;
  if (bRepaint && GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

void CButtonST::OnMouseMove(UINT nFlags, CPoint point) {
  CButton::OnMouseMove(nFlags, point);
  // Only the first move over the button repaints; later ones find the flag set until OnMouseLeave
  // clears it.
  if (!m_bMouseOnButton) {
    m_bMouseOnButton = TRUE;
    Invalidate();
  }
}

void CButtonST::OnMouseLeave() {
  m_bMouseOnButton = FALSE;
  Invalidate();
  CButton::OnMouseLeave();
}

BOOL CButtonST::OnClicked() {
  // The button keeps no state of its own across clicks; the parent sees the click too.
  return FALSE;
}

DWORD CButtonST::SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut,
                            COLORREF crTransColorOut) {
  FreeIcons();
  m_hBitmapIn = hBitmapIn;
  // May stay null: DrawItem then shows the first bitmap in both states, with the first transparent
  // colour.
  m_hBitmapOut = hBitmapOut;
  m_crTransIn = crTransColorIn;
  m_crTransOut = crTransColorOut;
  if (GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

DWORD CButtonST::DrawTransparent(BOOL bRepaint) {
  m_bDrawTransparent = TRUE;
  if (bRepaint && GetSafeHwnd()) Invalidate();
  return BTNST_OK;
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  const BOOL bPressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  const BOOL bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  if (!m_bDrawTransparent) pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  HBITMAP hBitmap = m_bMouseOnButton && m_hBitmapIn ? m_hBitmapIn : (m_hBitmapOut ? m_hBitmapOut : m_hBitmapIn);
  // A bitmap replaces the rest of the drawing: this branch returns before the border, the text,
  // the icon and the corner mark.
  if (hBitmap != nullptr) {
    BITMAP bm{};
    ::GetObjectW(hBitmap, sizeof(bm), &bm);
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = memDC.SelectObject(CBitmap::FromHandle(hBitmap));
    // Centred, and moved one pixel right and down while pressed: a bitmap 40 wide on a button 100
    // wide starts at 30, or at 31 when pressed.
    const int x = rc.left + (rc.Width() - bm.bmWidth) / 2 + (bPressed ? 1 : 0);
    const int y = rc.top + (rc.Height() - bm.bmHeight) / 2 + (bPressed ? 1 : 0);
    pDC->TransparentBlt(x, y, bm.bmWidth, bm.bmHeight, &memDC, 0, 0, bm.bmWidth, bm.bmHeight,
                        hBitmap == m_hBitmapIn ? m_crTransIn : m_crTransOut);
    // The bitmap must leave the memory DC before that DC goes, since the button still owns it and
    // deletes it later.
    memDC.SelectObject(pOld);
    return;
  }

  if (m_bDrawBorder && (!m_bIsFlat || m_bMouseOnButton || bPressed)) {
    if (bPressed)
      pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
    else
      pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNSHADOW));
  }

  CString strText;
  GetWindowText(strText);
  HICON hIcon = m_bMouseOnButton ? m_hIconIn : m_hIconOut;
  const int nIcon = hIcon ? 16 : 0;
  CSize sizeText = strText.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(strText);
  // A multi-line button breaks a text too wide for it at its blanks, beside
  // the icon.
  const bool bWrap = (GetStyle() & BS_MULTILINE) != 0 && m_byAlign != ST_ALIGN_VERT &&
                     sizeText.cx > rc.Width() - nIcon - (nIcon ? 4 : 0) - 4;
  if (bWrap) {
    // DT_CALCRECT only measures: the width goes in and the height of the wrapped lines comes out.
    // With an icon, a button 100 wide leaves 100 - 16 - 4 - 4 = 76 for the text.
    CRect rcNeed(0, 0, std::max(1, rc.Width() - nIcon - (nIcon ? 4 : 0) - 4), 0);
    pDC->DrawText(strText, &rcNeed, DT_WORDBREAK | DT_NOPREFIX | DT_CENTER | DT_CALCRECT);
    sizeText = rcNeed.Size();
  }
  CRect rcIcon, rcText;
  if (m_byAlign == ST_ALIGN_VERT) {
    // Icon, gap and text are centred as one block: with a text 14 high the block is 16 + 2 + 14 =
    // 32, so on a button 40 high it starts at 4 and the text at 22.
    const int nTotal = nIcon + (nIcon && sizeText.cy ? 2 : 0) + sizeText.cy;
    const int top = rc.top + (rc.Height() - nTotal) / 2;
    rcIcon.SetRect(rc.left + (rc.Width() - nIcon) / 2, top, 0, 0);
    rcText.SetRect(rc.left + 2, top + nIcon + (nIcon ? 2 : 0), rc.right - 2, top + nTotal);
  } else {
    const int nTotal = nIcon + (nIcon && sizeText.cx ? 4 : 0) + sizeText.cx;
    int left = rc.left + (rc.Width() - nTotal) / 2;
    if (m_byAlign == ST_ALIGN_HORIZ_RIGHT) {
      rcText.SetRect(left, rc.top, left + sizeText.cx, rc.bottom);
      rcIcon.SetRect(left + sizeText.cx + (sizeText.cx ? 4 : 0), rc.top + (rc.Height() - nIcon) / 2, 0, 0);
    } else {
      rcIcon.SetRect(left, rc.top + (rc.Height() - nIcon) / 2, 0, 0);
      rcText.SetRect(left + nIcon + (nIcon ? 4 : 0), rc.top, rc.right - 2, rc.bottom);
    }
    // DT_VCENTER works only on a single line, so a wrapped text gets a rectangle of its measured
    // size, centred by hand.
    if (bWrap) {
      const int top = rc.top + (rc.Height() - sizeText.cy) / 2;
      rcText.SetRect(rcText.left, top, rcText.left + sizeText.cx, top + sizeText.cy);
    }
  }
  if (bPressed) {
    rcIcon.OffsetRect(1, 1);
    rcText.OffsetRect(1, 1);
  }
  if (hIcon) DrawIconEx(lpDIS->hDC, rcIcon.left, rcIcon.top, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
  if (!strText.IsEmpty()) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(bDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    const UINT nFormat = bWrap ? DT_WORDBREAK | DT_NOPREFIX | DT_CENTER
                               : DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | (m_byAlign == ST_ALIGN_VERT ? DT_CENTER : DT_LEFT);
    pDC->DrawText(strText, &rcText, nFormat);
  }
  if (m_bSubMenuMark) {
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CPen* pOld = pDC->SelectObject(&pen);
    // Three lines, 5, 4 and 3 pixels long from the bottom up, share their right end and form a
    // small wedge, as LineTo leaves out its end point.
    for (int i = 0; i < 3; ++i) {
      pDC->MoveTo(rc.right - 8 + i, rc.bottom - 4 - i);
      pDC->LineTo(rc.right - 3, rc.bottom - 4 - i);
    }
    pDC->SelectObject(pOld);
  }
}
