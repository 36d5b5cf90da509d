/*
 * Shows one bitmap file in a static control that, in mode 1, acts as an entry of the picture list.
 * Moving over it shows the notice of the catalogue controller at m_nIndex, pressing hides the tip,
 * and releasing reports the picture to its owner as the pick. The control owns its bitmap handle,
 * which OnShowWindow exchanges.
 */
#include "ControllerPicture.h"

#include "Bitmaps.h"
#include "ControlPicListDlg.h"
#include "FoundationRes.h"

BEGIN_MESSAGE_MAP(CPictureStatic, CStatic)
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CPictureStatic::CPictureStatic(CControlPicListDlg* pOwner, int nWidth, int nHeight, CString szBitmapFile, int nMode)
    : m_pOwner(pOwner), m_nWidth(nWidth), m_nHeight(nHeight), m_szBitmapFile(szBitmapFile), m_nMode(nMode) {}

CPictureStatic::~CPictureStatic() {
  if (GetSafeHwnd()) DestroyWindow();
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

// The given y is the middle of the height: with a height of 36, y = 18 gives a rectangle from 0 to
// 36. An odd height loses a pixel, 35 giving 34.
void CPictureStatic::PlaceAt(int x, int y) {
  m_rect.SetRect(x, y - m_nHeight / 2, x + m_nWidth, y + m_nHeight / 2);
  m_ptLeft = CPoint(x, y);
  m_ptRight = CPoint(x + m_nWidth, y);
  m_ptTop = CPoint((m_rect.left + m_rect.right) / 2, m_rect.top);
  m_ptBottom = CPoint(m_ptTop.x, m_rect.bottom);
}

BOOL CPictureStatic::CreatePicture(int x, int y, CWnd* pParent) {
  PlaceAt(x, y);
  // SS_NOTIFY lets the static receive mouse messages, which would otherwise fall through to the
  // parent. SS_CENTERIMAGE keeps the control from taking the bitmap's size, on which the stacking
  // in the list's OnSize depends.
  return Create(L"", WS_CHILD | SS_BITMAP | SS_NOTIFY | SS_CENTERIMAGE, m_rect, pParent, IDC_CREATED_STATIC);
}

void CPictureStatic::MovePicture(int x, int y) {
  PlaceAt(x, y);
  if (GetSafeHwnd()) MoveWindow(&m_rect, TRUE);
}

void CPictureStatic::SetPictureRect(const CRect& rect, BOOL bRepaint) {
  m_rect = rect;
  m_ptLeft = CPoint(rect.left, rect.top + m_nHeight / 2);
  m_ptRight = CPoint(rect.right, m_ptLeft.y);
  m_ptTop = CPoint(rect.left + m_nWidth / 2, rect.top);
  m_ptBottom = CPoint(m_ptTop.x, rect.bottom);
  if (GetSafeHwnd()) MoveWindow(&rect, bRepaint);
}

void CPictureStatic::ClearFrame() {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CPen pen(PS_SOLID, 2, RGB(255, 255, 255));
  CPen* pOldPen = dc.SelectObject(&pen);
  CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(&rc);
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
}

// The picture is loaded afresh at every show and hide; the previous one is freed.
void CPictureStatic::OnShowWindow(BOOL bShow, UINT nStatus) {
  CStatic::OnShowWindow(bShow, nStatus);
  HBITMAP hNew = nullptr;
  if (CBitmap* pBitmap = GetBitmapFromFile(m_szBitmapFile)) {
    // Detach takes the handle out of the CBitmap, whose destructor would otherwise delete it.
    hNew = static_cast<HBITMAP>(pBitmap->Detach());
    delete pBitmap;
  }
  // The control gets the new handle before the old one is deleted, so it is not left holding a
  // freed bitmap.
  SetBitmap(hNew);
  if (m_hBitmap && m_hBitmap != hNew) DeleteObject(m_hBitmap);
  m_hBitmap = hNew;
}

void CPictureStatic::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nPressed = 1;
  CStatic::OnLButtonDown(nFlags, point);
  if (m_nMode == 1 && m_pOwner) m_pOwner->m_InfoTip.Hide();
}

void CPictureStatic::OnLButtonUp(UINT nFlags, CPoint point) {
  m_nPressed = 0;
  if (m_nMode == 1 && m_pOwner) {
    m_pOwner->m_pSelectPicture = this;
    // The owner must not delete this picture during the call, as the base handler still runs on it
    // afterwards.
    m_pOwner->SelectedBitmap();
  }
  CStatic::OnLButtonUp(nFlags, point);
}

void CPictureStatic::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nMode == 1) {
    if (m_nIndex < 0) return;
    if (g_pElectricSelectionDlg && m_pOwner) {
      try {
        CControlStyle control = g_pElectricSelectionDlg->m_ControlSystemCatalogue.GetIduControl(m_nIndex);
        CString szNotice = g_pElectricSelectionDlg->m_ControlSystemCatalogue.GetNoticeInfo(control.m_szModel);
        if (!szNotice.IsEmpty()) {
          CPoint pt = point;
          ClientToScreen(&pt);
          m_pOwner->m_InfoTip.Show(szNotice, &pt);
        }
      } catch (const std::invalid_argument&) {
        // An index beyond the catalogue shows no tip.
      }
    }
  }
  CStatic::OnMouseMove(nFlags, point);
}
