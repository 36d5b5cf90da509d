// One controller picture of the controller page's pop-up list. Mode 1 is
// interactive (tips and clicks); any other mode only shows the picture.
#pragma once

#include "afxwin.h"

class CControlPicListDlg;

class AFX_EXT_CLASS CPictureStatic : public CStatic {
 public:
  CPictureStatic(CControlPicListDlg* pOwner, int nWidth, int nHeight, CString szBitmapFile, int nMode);
  ~CPictureStatic() override;

  // Places the middle of the picture's left edge at (x, y) and creates it.
  BOOL CreatePicture(int x, int y, CWnd* pParent);
  void MovePicture(int x, int y);
  void SetPictureRect(const CRect& rect, BOOL bRepaint);
  // Paints over a selection frame along the picture's edges.
  void ClearFrame();

  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  void SetPressed(int nPressed) { m_nPressed = nPressed; }
  int GetIndex() const { return m_nIndex; }
  CPoint GetLeftPoint() const { return m_ptLeft; }
  CPoint GetRightPoint() const { return m_ptRight; }
  CPoint GetTopPoint() const { return m_ptTop; }
  CPoint GetBottomPoint() const { return m_ptBottom; }
  CRect GetPictureRect() const { return m_rect; }
  HBITMAP GetBitmapHandle() const { return m_hBitmap; }

  virtual void OnShowWindow(BOOL bShow, UINT nStatus);

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  void PlaceAt(int x, int y);

  CControlPicListDlg* m_pOwner;
  int m_nWidth;
  int m_nHeight;
  CString m_szBitmapFile;
  int m_nMode;
  int m_nIndex = -1;
  int m_nPressed = 0;
  CRect m_rect;
  CPoint m_ptLeft, m_ptRight, m_ptTop, m_ptBottom;
  HBITMAP m_hBitmap = nullptr;
};
