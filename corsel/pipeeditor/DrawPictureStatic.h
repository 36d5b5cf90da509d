// The small equipment pictures of the piping page's palette strip and of its
// picture list, and the picture list itself. A palette picture is the source
// of a drag onto the piping diagram; a list picture chooses the row of units
// with which the palette starts; a picture of a property dialog (picture
// source flag non-zero) only shows the unit's own picture.
#pragma once

#include "MyDialog.h"
#include "PipeEditorRes.h"
#include "afxtempl.h"
#include "afxwin.h"

class CUnit;

// The kinds of picture.
enum {
  PICTURE_INDOOR = 1,
  PICTURE_JOINT = 2,
  PICTURE_MP4 = 3,
  PICTURE_MS = 4,
  PICTURE_AHU_KIT = 5,
  PICTURE_AHU = 6,
};

class AFX_EXT_CLASS CDrawPictureStatic : public CStatic {
 public:
  CDrawPictureStatic(CWnd* pParent, int nWidth, int nHeight, int nPicSource);
  CDrawPictureStatic(const CDrawPictureStatic&) = delete;
  CDrawPictureStatic& operator=(const CDrawPictureStatic&) = delete;
  ~CDrawPictureStatic() override;

  // Creates the (hidden) window with its left-centre point at (x, y) of the parent.
  BOOL Create(int x, int y, CWnd* pParent);
  // Moves the window so that its left-centre point is (x, y), repainting it.
  void Move(int x, int y);
  // Moves the window to the rectangle; the position becomes its left centre.
  void SetPictureRect(const CRect& rect, BOOL bRepaint);
  // Draws a frame of two pixels along the rectangle of the client area; the
  // next repaint removes it.
  void DrawFrame(const CRect& rect, COLORREF crColor);

  int m_nPicSource;               // 0 palette or list; else a property dialog's picture
  int m_nStyle = PICTURE_INDOOR;  // the kind
  int m_bList = 0;                // 1 for a picture of the picture list
  int m_nUnitIndex = -1;          // position in the system's unit list
  CWnd* m_pParentWnd;             // the window given at construction
  CUnit* m_pUnit = nullptr;       // the unit shown by an indoor picture, not owned
  CStatic* m_pBitmapStatic = nullptr;
  CStatic* m_pTitleStatic = nullptr;
  CStatic* m_pThirdStatic = nullptr;  // never created
  int m_nWidth;
  int m_nHeight;
  int m_bLayered = 0;  // not available for dragging
  CPoint m_Position;   // the left-centre point in the parent's client area
  HBITMAP m_hBitmap = nullptr;

 private:
  // The title below the picture, the picture's place widened to show it whole.
  void MakeTitle(const CString& szTitle);

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // The rectangle of a window whose left centre is (x, y).
  CRect RectAt(int x, int y) const;
  void BuildContent();
  void ShowTip();
  void ReleaseChildren();
};

// The popup grid of every indoor-unit picture of the current catalogue; a
// click chooses the row with which the palette starts.
class AFX_EXT_CLASS CSelectPicsListDlg : public CMyDialog {
 public:
  explicit CSelectPicsListDlg(CWnd* pParent = nullptr);
  ~CSelectPicsListDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Deletes every picture.
  void DeleteAllPictures();
  // The unit index of the first available picture of the row (0 for a row
  // without pictures).
  int GetRowFirstUnit(int nRow) const;
  // The row of the available picture with the unit index (0 when none has it).
  int GetRowOfUnit(int nUnitIndex) const;
  // The row band of a point of the client area (the layout's pitch).
  int GetRowAt(CPoint point) const;
  // The number of rows that hold available pictures.
  int GetRowCount() const;
  // Draws the red frame around a row.
  void DrawRowFrame(int nTop, int nBottom);
  // Lays the pictures out and sizes the window.
  void LayoutPictures();

  CArray<CDrawPictureStatic*, CDrawPictureStatic*> m_PicAr;  // owned
  int m_nColumns = 8;
  int m_nRowHeight = 0;
  CSize m_Cell = CSize(0, 0);

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The picture list of the piping page; null until it is created.
AFX_EXT_DATA extern CSelectPicsListDlg* g_pSelectPicsDlg;
