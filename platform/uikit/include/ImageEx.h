// ImageEx: a picture (GIF, PNG, BMP, JPEG) shown on a window at a given
// place; the window paints it through PaintOn, which CBkDialogST calls.
#pragma once

#include "afxwin.h"
#include "gdiplus.h"

class ImageEx {
 public:
  explicit ImageEx(LPCTSTR lpszPath);
  ~ImageEx();
  ImageEx(const ImageEx&) = delete;
  ImageEx& operator=(const ImageEx&) = delete;

  // Shows the picture on the window with its top-left corner at pt. False (after
  // the kit's own message box) when the file is not a usable picture.
  bool InitAnimation(HWND hWnd, CPoint pt);
  void Destroy();
  UINT GetWidth();
  UINT GetHeight();
  bool IsLoaded() const { return m_pImage != nullptr; }
  bool IsShowing() const { return m_hWnd != nullptr; }
  CPoint GetPosition() const { return m_pt; }
  void Draw(CDC* pDC);

  // Draws every picture shown on that window.
  static void PaintOn(HWND hWnd, CDC* pDC);

 private:
  Gdiplus::Image* m_pImage = nullptr;
  HWND m_hWnd = nullptr;
  CPoint m_pt;
};
