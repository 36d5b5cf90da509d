// Animated pictures on a window: the frames follow each other after their
// delays, on the window and through Draw; pausing holds the frame; a picture
// taken off its window stops.
#include <gtest/gtest.h>

#include <string>

#include "ImageEx.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TempFolder.h"

namespace {

using port::GrabWindow;
using port::PumpMessages;
using port::PumpUntil;

const COLORREF kPureRed = RGB(255, 0, 0);
const COLORREF kPureBlue = RGB(0, 0, 255);

// A window that paints the pictures shown on it, as CBkDialogST does.
class CPictureWnd : public CWnd {
 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ImageEx::PaintOn(m_hWnd, &dc);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class AnimatedPicture : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    // Red for 0.1 s, then blue for 0.2 s, then round again.
    testsupport::WriteGif(Native("anim.gif"), 4, 4, {{0, 10}, {1, 20}});
    ASSERT_TRUE(m_wnd.CreateEx(0, AfxRegisterWndClass(0), L"picture", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                               nullptr));
    m_screen = port::CreateDisplayDC();
    m_mem = CreateCompatibleDC(m_screen);
    m_bmp = CreateCompatibleBitmap(m_screen, 40, 40);
    SelectObject(m_mem, m_bmp);
  }
  void TearDown() override {
    DeleteDC(m_mem);
    DeleteObject(m_bmp);
    DeleteDC(m_screen);
    m_wnd.DestroyWindow();
  }
  // The colour that Draw leaves at the picture's place.
  COLORREF Drawn(ImageEx& image) {
    PatBlt(m_mem, 0, 0, 40, 40, WHITENESS);
    image.Draw(CDC::FromHandle(m_mem));
    return CDC::FromHandle(m_mem)->GetPixel(image.GetPosition().x + 1, image.GetPosition().y + 1);
  }
  // The colour the window shows at a point, read from a picture of it.
  COLORREF OnWindow(CPoint pt) {
    const CString strPng = Win("grab.png");
    if (!GrabWindow(&m_wnd, strPng)) return CLR_INVALID;
    Gdiplus::Bitmap grab(strPng);
    HBITMAP hbm = nullptr;
    if (grab.GetHBITMAP(0xFFFFFFFF, &hbm) != Gdiplus::Ok) return CLR_INVALID;
    HDC dc = CreateCompatibleDC(m_screen);
    HGDIOBJ old = SelectObject(dc, hbm);
    const COLORREF cr = CDC::FromHandle(dc)->GetPixel(pt.x, pt.y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(hbm);
    return cr;
  }
  CPictureWnd m_wnd;
  HDC m_screen = nullptr;
  HDC m_mem = nullptr;
  HBITMAP m_bmp = nullptr;
};

TEST_F(AnimatedPicture, FramesFollowEachOtherOnTheWindow) {
  ImageEx image(Win("anim.gif"));
  ASSERT_TRUE(image.IsLoaded());
  EXPECT_TRUE(image.IsAnimatedGIF());
  ASSERT_TRUE(image.InitAnimation(m_wnd.GetSafeHwnd(), CPoint(10, 12)));
  EXPECT_EQ(Drawn(image), kPureRed);
  ASSERT_TRUE(PumpUntil([&] { return Drawn(image) == kPureBlue; }, 3000));
  // The window repaints the picture's place with the new frame.
  EXPECT_TRUE(PumpUntil([&] { return OnWindow(CPoint(11, 13)) == kPureBlue; }, 3000));
  // After the last frame the animation starts over.
  EXPECT_TRUE(PumpUntil([&] { return Drawn(image) == kPureRed; }, 3000));
}

TEST_F(AnimatedPicture, PauseHoldsTheFrameAndDestroyStops) {
  ImageEx image(Win("anim.gif"));
  ASSERT_TRUE(image.InitAnimation(m_wnd.GetSafeHwnd(), CPoint(0, 0)));
  image.SetPause(true);
  EXPECT_TRUE(image.IsPaused());
  PumpMessages(400);  // longer than both delays together
  EXPECT_EQ(Drawn(image), kPureRed);
  image.SetPause(false);
  EXPECT_TRUE(PumpUntil([&] { return Drawn(image) == kPureBlue; }, 3000));

  image.Destroy();
  EXPECT_FALSE(image.IsShowing());
  PumpMessages(400);
  EXPECT_EQ(Drawn(image), kPureBlue);
  // Nothing is painted on the window any more.
  PatBlt(m_mem, 0, 0, 40, 40, WHITENESS);
  ImageEx::PaintOn(m_wnd.GetSafeHwnd(), CDC::FromHandle(m_mem));
  EXPECT_EQ(CDC::FromHandle(m_mem)->GetPixel(1, 1), RGB(255, 255, 255));
}

TEST_F(AnimatedPicture, StillPictureIsShownWithoutAnimation) {
  testsupport::WriteGif(Native("still.gif"), 4, 4, {{1, 10}});
  ImageEx image(Win("still.gif"));
  ASSERT_TRUE(image.IsLoaded());
  EXPECT_FALSE(image.IsAnimatedGIF());
  ASSERT_TRUE(image.InitAnimation(m_wnd.GetSafeHwnd(), CPoint(0, 0)));
  EXPECT_EQ(Drawn(image), kPureBlue);
}

}  // namespace
