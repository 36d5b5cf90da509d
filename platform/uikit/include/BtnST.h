// CButtonST: an owner-drawn button with two icons (one while the mouse is over
// it, one otherwise), a flat look, an optional border and a sub-menu mark.
#pragma once

#include "afxwin.h"

class CButtonST : public CButton {
  DECLARE_DYNAMIC(CButtonST)

 public:
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };
  enum { BTNST_OK = 0 };

  CButtonST();
  ~CButtonST() override;

  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  DWORD SetFlat(BOOL bFlat = TRUE, BOOL bRepaint = TRUE);
  DWORD DrawBorder(BOOL bEnable = TRUE, BOOL bRepaint = TRUE);
  DWORD SetAlign(BYTE byAlign, BOOL bRepaint = TRUE);
  // The button takes both icons and frees them.
  DWORD SetIcon(HICON hIconIn, HICON hIconOut = nullptr);
  // Two bitmaps (one while the mouse is over the button, one otherwise), each
  // drawn without the pixels of its transparency colour; the button takes and
  // frees them. A bitmap replaces the icons.
  DWORD SetBitmaps(HBITMAP hBitmapIn, COLORREF crTransColorIn, HBITMAP hBitmapOut = nullptr,
                   COLORREF crTransColorOut = 0);
  // The button's face is not filled: the parent's background shows through.
  DWORD DrawTransparent(BOOL bRepaint = FALSE);
  HBITMAP GetBitmapIn() const { return m_hBitmapIn; }
  HBITMAP GetBitmapOut() const { return m_hBitmapOut; }
  BOOL IsDrawnTransparent() const { return m_bDrawTransparent; }
  // Three short lines near the lower-right corner: the entry has sub-entries.
  DWORD DrawSubMenuMark(BOOL bEnable = TRUE, BOOL bRepaint = TRUE);

  BOOL IsFlat() const { return m_bIsFlat; }
  BOOL IsBorderDrawn() const { return m_bDrawBorder; }
  BOOL IsSubMenuMarkDrawn() const { return m_bSubMenuMark; }
  BYTE GetAlign() const { return m_byAlign; }
  HICON GetIconIn() const { return m_hIconIn; }
  HICON GetIconOut() const { return m_hIconOut; }
  BOOL IsMouseOnButton() const { return m_bMouseOnButton; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnClicked();
  DECLARE_MESSAGE_MAP()

  void FreeIcons();

  BOOL m_bIsFlat = TRUE;
  BOOL m_bDrawBorder = TRUE;
  BOOL m_bSubMenuMark = FALSE;
  BOOL m_bMouseOnButton = FALSE;
  BYTE m_byAlign = ST_ALIGN_HORIZ;
  HICON m_hIconIn = nullptr;
  HICON m_hIconOut = nullptr;
  HBITMAP m_hBitmapIn = nullptr;
  HBITMAP m_hBitmapOut = nullptr;
  COLORREF m_crTransIn = 0;
  COLORREF m_crTransOut = 0;
  BOOL m_bDrawTransparent = FALSE;
};
