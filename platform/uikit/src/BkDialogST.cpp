/*
 * Paints a dialog in two passes: the erase fills it with the button face colour and lays the
 * bitmap at the top left, then the paint draws the ImageEx pictures over that.
 */
#include "BkDialogST.h"

#include "ImageEx.h"

IMPLEMENT_DYNAMIC(CBkDialogST, CDialog)

BEGIN_MESSAGE_MAP(CBkDialogST, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CBkDialogST::CBkDialogST(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

CBkDialogST::~CBkDialogST() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

DWORD CBkDialogST::SetBitmap(HBITMAP hBitmap, COLORREF crTransColor) {
  // Setting the same handle again must not delete it, since it stays in use.
  if (m_hBitmap && m_hBitmap != hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = hBitmap;
  m_crTransColor = crTransColor;
  if (GetSafeHwnd()) Invalidate();
  return 0;
}

BOOL CBkDialogST::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
  if (m_hBitmap == nullptr) return TRUE;
  BITMAP bm{};
  if (!GetObject(m_hBitmap, sizeof(bm), &bm)) return TRUE;
  CDC dcMem;
  if (!dcMem.CreateCompatibleDC(pDC)) return TRUE;
  HGDIOBJ hOld = dcMem.SelectObject(static_cast<HGDIOBJ>(m_hBitmap));
  if (m_crTransColor == (COLORREF)-1)
    pDC->BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
  else
    pDC->TransparentBlt(0, 0, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, bm.bmWidth, bm.bmHeight, m_crTransColor);
  // A bitmap still selected into a DC cannot be deleted, so it comes out here.
  dcMem.SelectObject(hOld);
  return TRUE;
}

void CBkDialogST::OnPaint() {
  // CPaintDC calls BeginPaint, which sends a pending erase first.
  CPaintDC dc(this);
  ImageEx::PaintOn(m_hWnd, &dc);
}
