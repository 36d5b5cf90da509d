// Multi-frame pictures through GDI+: frame dimensions and counts, the frame
// delays, and the drawn pixels following the selected frame.
#include <vector>

#include "gdi_test_util.h"
#include "gdiplus.h"
#include "testsupport/GifBuilder.h"

namespace {

using gditest::TempFolder;

// Writes small GIFs to a temporary folder, opens them through GDI+ and checks the frame dimension,
// frame count, delays and active frame. The fixture starts GDI+ and keeps a 4x4 bitmap selected
// into a memory DC; Drawn paints a picture there and returns one pixel, so a frame is recognised
// by its colour, while Delays unpacks the frame delay property. The tests cover an animation,
// frame selection, a still picture and a GIF truncated at each length.
class PictureFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    m_screen = port::CreateDisplayDC();
    m_mem = CreateCompatibleDC(m_screen);
    // Made compatible with the screen DC, because a new memory DC holds a monochrome bitmap and
    // would yield a monochrome surface that loses the frame colours.
    m_bmp = CreateCompatibleBitmap(m_screen, 4, 4);
    SelectObject(m_mem, m_bmp);
  }
  void TearDown() override {
    // The DC goes first: a bitmap still selected into a DC cannot be deleted.
    DeleteDC(m_mem);
    DeleteObject(m_bmp);
    DeleteDC(m_screen);
    Gdiplus::GdiplusShutdown(m_token);
  }
  // The colour the picture leaves in the middle of a white surface.
  COLORREF Drawn(Gdiplus::Image& image) {
    // Wiping the surface keeps the previous frame's colour from passing for this one. A 2x2
    // picture placed at (1, 1) covers pixels 1 to 2 each way, so (2, 2) lies inside it.
    PatBlt(m_mem, 0, 0, 4, 4, WHITENESS);
    Gdiplus::Graphics g(m_mem);
    EXPECT_EQ(g.DrawImage(&image, 1, 1), Gdiplus::Ok);
    return CDC::FromHandle(m_mem)->GetPixel(2, 2);
  }
  std::vector<uint32_t> Delays(Gdiplus::Image& image) {
    // The size covers the PropertyItem header and the values behind it; zero means there is no
    // such property and gives an empty list.
    const UINT nSize = image.GetPropertyItemSize(PropertyTagFrameDelay);
    if (nSize == 0) return {};
    std::vector<uint8_t> buffer(nSize);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    EXPECT_EQ(image.GetPropertyItem(PropertyTagFrameDelay, nSize, item), Gdiplus::Ok);
    EXPECT_EQ(item->id, static_cast<PROPID>(PropertyTagFrameDelay));
    EXPECT_EQ(item->type, PropertyTagTypeLong);
    const auto* values = static_cast<const uint32_t*>(item->value);
    // The length is in bytes, so three delays give 12 / 4 = 3 values. They are copied out because
    // the buffer ends with this call.
    return std::vector<uint32_t>(values, values + item->length / sizeof(uint32_t));
  }

  TempFolder m_dir;
  // When startup fails, SetUp returns early but TearDown still runs, and it then sees these
  // initial values.
  ULONG_PTR m_token = 0;
  HDC m_screen = nullptr;
  HDC m_mem = nullptr;
  HBITMAP m_bmp = nullptr;
};

TEST_F(PictureFrames, AnimatedGifHasTimeFramesWithTheirDelays) {
  // Each pair is a colour index and a delay. The zero delay in the middle must come back as 0,
  // neither dropped nor replaced.
  testsupport::WriteGif(m_dir.Native("anim.gif"), 2, 2, {{0, 10}, {1, 0}, {2, 50}});
  Gdiplus::Image image(m_dir.Win("anim.gif"));
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(image.GetWidth(), 2u);
  ASSERT_EQ(image.GetFrameDimensionsCount(), 1u);
  GUID dim{};
  ASSERT_EQ(image.GetFrameDimensionsList(&dim, 1), Gdiplus::Ok);
  EXPECT_EQ(memcmp(&dim, &FrameDimensionTime, sizeof(GUID)), 0);
  EXPECT_EQ(image.GetFrameCount(&FrameDimensionTime), 3u);
  EXPECT_EQ(image.GetFrameCount(&FrameDimensionPage), 0u);
  EXPECT_EQ(Delays(image), (std::vector<uint32_t>{10, 0, 50}));

  // A buffer too small for the delays is refused.
  std::vector<uint8_t> small(sizeof(Gdiplus::PropertyItem));
  // This buffer has room for the header alone, not for the 12 bytes of delays.
  EXPECT_EQ(image.GetPropertyItem(PropertyTagFrameDelay, static_cast<UINT>(small.size()),
                                  reinterpret_cast<Gdiplus::PropertyItem*>(small.data())),
            Gdiplus::InvalidParameter);
}

TEST_F(PictureFrames, SelectedFrameIsTheOneDrawnForwardsAndBackwards) {
  testsupport::WriteGif(m_dir.Native("anim.gif"), 2, 2, {{0, 10}, {1, 10}, {2, 10}});
  Gdiplus::Image image(m_dir.Win("anim.gif"));
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(Drawn(image), RGB(255, 0, 0));
  // The order steps forwards, returns to the start, skips over frame 1, goes back one and finally
  // selects the same frame twice.
  const struct {
    UINT nFrame;
    COLORREF cr;
  } steps[] = {{1, RGB(0, 0, 255)}, {2, RGB(0, 255, 0)}, {0, RGB(255, 0, 0)},
               {2, RGB(0, 255, 0)}, {1, RGB(0, 0, 255)}, {1, RGB(0, 0, 255)}};
  for (const auto& s : steps) {
    ASSERT_EQ(image.SelectActiveFrame(&FrameDimensionTime, s.nFrame), Gdiplus::Ok) << s.nFrame;
    EXPECT_EQ(Drawn(image), s.cr) << "frame " << s.nFrame;
  }
  // Beyond the last frame, or along the wrong dimension: refused, the active frame stays.
  EXPECT_EQ(image.SelectActiveFrame(&FrameDimensionTime, 3), Gdiplus::InvalidParameter);
  EXPECT_EQ(image.SelectActiveFrame(&FrameDimensionPage, 0), Gdiplus::InvalidParameter);
  // Blue is frame 1, the last one selected successfully above.
  EXPECT_EQ(Drawn(image), RGB(0, 0, 255));
}

TEST_F(PictureFrames, StillPictureHasOnePageAndNoDelays) {
  testsupport::WriteGif(m_dir.Native("anim.gif"), 2, 2, {{1, 10}});
  // Going through an HBITMAP leaves just pixels, so the delay of 10 written to the file must not
  // show up below.
  HBITMAP hbm = static_cast<HBITMAP>(LoadImage(nullptr, m_dir.Win("anim.gif"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  Gdiplus::Bitmap still(hbm, nullptr);
  ASSERT_EQ(still.GetLastStatus(), Gdiplus::Ok);
  GUID dim{};
  ASSERT_EQ(still.GetFrameDimensionsList(&dim, 1), Gdiplus::Ok);
  EXPECT_EQ(memcmp(&dim, &FrameDimensionPage, sizeof(GUID)), 0);
  EXPECT_EQ(still.GetFrameCount(&FrameDimensionPage), 1u);
  EXPECT_EQ(still.SelectActiveFrame(&FrameDimensionPage, 0), Gdiplus::Ok);
  EXPECT_EQ(Drawn(still), RGB(0, 0, 255));
  EXPECT_EQ(still.GetPropertyItemSize(PropertyTagFrameDelay), 0u);
  Gdiplus::PropertyItem item{};
  EXPECT_EQ(still.GetPropertyItem(PropertyTagFrameDelay, sizeof(item), &item), Gdiplus::PropertyNotFound);
  DeleteObject(hbm);

  // A picture that did not load has no frames.
  Gdiplus::Image missing(m_dir.Win("missing.gif"));
  EXPECT_EQ(missing.GetFrameDimensionsCount(), 0u);
  EXPECT_EQ(missing.GetFrameCount(&FrameDimensionTime), 0u);
  EXPECT_NE(missing.SelectActiveFrame(&FrameDimensionTime, 0), Gdiplus::Ok);
}

}  // namespace

namespace {

// A GIF cut short anywhere either fails to load or gives as many delays as frames.
TEST_F(PictureFrames, CutShortGifNeverReadsPastItsEnd) {
  const std::vector<uint8_t> whole = testsupport::BuildGif(2, 2, {{0, 10}, {1, 20}, {2, 30}});
  for (size_t n = 0; n < whole.size(); ++n) {
    const std::string path = m_dir.Native("cut.gif");
    {
      // The inner scope closes the stream, so the bytes are on disk before the image opens the
      // file.
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(n));
    }
    Gdiplus::Image image(m_dir.Win("cut.gif"));
    // Refusing a truncated file is a valid outcome; only files that load are checked further.
    if (image.GetLastStatus() != Gdiplus::Ok) continue;
    const UINT nFrames = image.GetFrameCount(&FrameDimensionTime);
    EXPECT_GE(nFrames, 1u) << n;
    EXPECT_LE(nFrames, 3u) << n;
    EXPECT_EQ(Delays(image).size(), nFrames) << n;
    // Selects from the last frame to the first, for example 2, 1, 0. The test sits before the
    // decrement because an unsigned index never drops below zero. Results are ignored, since a
    // truncated frame may be refused.
    for (UINT i = nFrames; i-- > 0;) image.SelectActiveFrame(&FrameDimensionTime, i);
  }
}

}  // namespace
