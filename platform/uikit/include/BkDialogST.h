// CBkDialogST: a dialog whose client area shows a background bitmap.
#pragma once

#include "afxwin.h"

class CBkDialogST : public CDialog {
  DECLARE_DYNAMIC(CBkDialogST)

 public:
  CBkDialogST() = default;
  explicit CBkDialogST(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CBkDialogST() override;

  // The dialog takes the bitmap and frees it; crTransColor (-1: none) is drawn
  // as the dialog's face colour.
  DWORD SetBitmap(HBITMAP hBitmap, COLORREF crTransColor = (COLORREF)-1);
  HBITMAP GetBitmap() const { return m_hBitmap; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  HBITMAP m_hBitmap = nullptr;
  COLORREF m_crTransColor = (COLORREF)-1;
};
