// ImageEx: a picture (GIF, PNG, BMP, JPEG) shown on a window at a given
// place; the window paints it through PaintOn, which CBkDialogST calls. An
// animated GIF steps through its frames, each shown for its own delay.
#pragma once

#include <vector>

#include "afxwin.h"
#include "gdiplus.h"

class ImageEx {
 public:
  explicit ImageEx(LPCTSTR lpszPath);
  ~ImageEx();
  ImageEx(const ImageEx&) = delete;
  ImageEx& operator=(const ImageEx&) = delete;

  // Shows the picture on the window with its top-left corner at pt and starts
  // the animation of an animated GIF. False (after the kit's own message box)
  // when the file is not a usable picture.
  bool InitAnimation(HWND hWnd, CPoint pt);
  // Stops the animation and takes the picture off its window.
  void Destroy();
  UINT GetWidth();
  UINT GetHeight();
  bool IsLoaded() const { return m_pImage != nullptr; }
  bool IsShowing() const { return m_hWnd != nullptr; }
  bool IsAnimatedGIF() const { return m_nFrameCount > 1; }
  CPoint GetPosition() const { return m_pt; }
  // Holds the animation on the frame shown, or lets it go on from there.
  void SetPause(bool bPause);
  bool IsPaused() const { return m_bPause; }
  // Draws the frame being shown.
  void Draw(CDC* pDC);

  // Draws every picture shown on that window.
  static void PaintOn(HWND hWnd, CDC* pDC);

 private:
  static void CALLBACK OnFrameTimer(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);
  UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }
  void ScheduleFrame();
  void NextFrame();

  Gdiplus::Image* m_pImage = nullptr;
  HWND m_hWnd = nullptr;
  CPoint m_pt;
  UINT m_nFrameCount = 0;
  UINT m_nFramePosition = 0;
  std::vector<UINT> m_delays;  // ms per frame
  bool m_bPause = false;
};
