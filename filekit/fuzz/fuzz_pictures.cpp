// Damaged pictures: enhanced metafiles played back, bitmap files loaded and
// read, GIF files with their frames. A damaged picture must fail to load or
// draw what it can, never read out of bounds.
#include <cstring>
#include <vector>

#include "Mutate.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/TempFolder.h"
#include "afxgdi.h"
#include "gdiplus.h"

namespace {

// Gives each test a memory DC with a 48 by 48, 32-bit bitmap selected. Metafiles and GIF frames
// are drawn into it, and the bitmap test passes it to GetDIBits.
class FuzzPictures : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(48, 48, 1, 32, nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  // The old bitmap goes back first, because a bitmap still selected into a DC must not be deleted.
  // GDI+ is shut down last, after the tests' own Image and Graphics objects have gone out of
  // scope.
  void TearDown() override {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    Gdiplus::GdiplusShutdown(m_token);
  }

  ULONG_PTR m_token = 0;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
};

// A metafile with the records the suite's drawings use.
std::string MetafileSeed(const CString& path, const std::string& native) {
  // The frame is in hundredths of a millimetre, so this is 20 by 15 mm.
  RECT frame = {0, 0, 2000, 1500};
  HDC dc = CreateEnhMetaFileW(nullptr, path, &frame, L"fuzz\0seed\0");
  CDC* pDC = CDC::FromHandle(dc);
  // Must come before the extents, which the fixed mapping modes ignore. With the values below, x =
  // 300 maps to (300 + 10) * 200 / 400 = 155.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(400, 300);
  pDC->SetViewportExt(200, 150);
  pDC->SetWindowOrg(-10, 5);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  // Pen and brush are selected before the save, so they are still current after RestoreDC.
  SaveDC(dc);
  MoveToEx(dc, 10, 10, nullptr);
  LineTo(dc, 300, 200);
  Rectangle(dc, 20, 20, 120, 90);
  Ellipse(dc, 50, 50, 150, 120);
  POINT points[] = {{5, 5}, {60, 10}, {30, 70}, {90, 90}};
  Polygon(dc, points, 4);
  Polyline(dc, points, 4);
  RestoreDC(dc, -1);
  TextOutW(dc, 40, 40, L"Caf\u00e9 \u4e2d", 6);
  HBITMAP small = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, small);
  StretchBlt(dc, 0, 0, 40, 40, source, 0, 0, 4, 4, SRCCOPY);
  // The DC goes before the bitmap, which is still selected into it.
  DeleteDC(source);
  DeleteObject(small);
  // Closing completes the file and returns a handle; deleting that handle frees it but leaves the
  // file on disk for ReadFile below.
  DeleteEnhMetaFile(CloseEnhMetaFile(dc));
  DeleteObject(pen);
  DeleteObject(brush);
  return testsupport::ReadFile(native);
}

TEST_F(FuzzPictures, MutatedMetafilesPlaySafely) {
  const std::string seed = MetafileSeed(Win("seed.emf"), Native("seed.emf"));
  // Stops on an empty or stub seed, which would leave the mutations nothing to work on.
  ASSERT_GT(seed.size(), 100u);
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x21, 0x22, 0x0E};
  std::mt19937 rng(5);
  const RECT target = {0, 0, 48, 48};
  for (int iteration = 0; iteration < fuzz::Cases(80); ++iteration) {
    Write("case.emf", fuzz::Mutated(seed, rng, interesting));
    HENHMETAFILE emf = GetEnhMetaFileW(Win("case.emf"));
    // Refusing a damaged file is a valid outcome; only metafiles that load are queried and played.
    if (!emf) continue;
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    // The first call, without a buffer, returns the size; the second copies the bits.
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    if (!bits.empty()) GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    PlayEnhMetaFile(m_dc, emf, &target);
    DeleteEnhMetaFile(emf);
  }
}

// A packed DIB of the given depth, with a grey palette up to 8 bits.
std::string BitmapSeed(const CString& path, const std::string& native, WORD bits) {
  const int w = 7, h = 5;
  // Rows are padded to 32 bits: 7 pixels take 4 bytes at 1 or 4 bits, 8 at 8 bits and 24 at 24
  // bits.
  const int stride = ((w * bits + 31) / 32) * 4;
  const int colours = bits <= 8 ? 1 << bits : 0;
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + colours * 4 + stride * h);
  BITMAPINFOHEADER bih{sizeof(BITMAPINFOHEADER), w, h, 1, bits, BI_RGB, static_cast<DWORD>(stride * h), 0, 0, 0, 0};
  std::memcpy(dib.data(), &bih, sizeof bih);
  // Fills palette and pixels alike with a repeatable pattern. As 37 is odd, all 256 byte values
  // occur before it repeats.
  for (size_t i = sizeof bih; i < dib.size(); ++i) dib[i] = static_cast<unsigned char>(i * 37);
  EXPECT_TRUE(port::WriteBmpFile(path, dib.data(), dib.size()));
  return testsupport::ReadFile(native);
}

TEST_F(FuzzPictures, MutatedBitmapFilesLoadSafely) {
  std::vector<std::string> seeds;
  // Each depth overwrites seed.bmp, but its bytes are already in memory by then.
  for (WORD bits : {1, 4, 8, 24, 32}) seeds.push_back(BitmapSeed(Win("seed.bmp"), Native("seed.bmp"), bits));
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x04, 0x08, 0x18, 0x20, 0x28, 0x7F, 0x80, 0xFF};
  std::mt19937 rng(24);
  for (int iteration = 0; iteration < fuzz::Cases(100); ++iteration) {
    Write("case.bmp", fuzz::Mutated(seeds[iteration % seeds.size()], rng, interesting));
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, Win("case.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) continue;
    BITMAP bm{};
    ASSERT_NE(0, GetObjectW(bitmap, sizeof bm, &bm));
    // Whatever the damaged header says, a bitmap that loads must report a positive width and
    // height.
    ASSERT_GT(bm.bmWidth, 0);
    ASSERT_GT(bm.bmHeight, 0);
    // Skips bitmaps over 4,194,304 pixels, which caps the row buffer at 16 MiB. The cast makes the
    // product 64-bit, so huge sizes cannot overflow it.
    if (static_cast<long long>(bm.bmWidth) * bm.bmHeight > (1 << 22)) {
      DeleteObject(bitmap);
      continue;
    }
    BITMAPINFO info{};
    // Asks for 32-bit rows at any source depth, so a row is exactly width * 4 bytes and needs no
    // padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<unsigned char> rows(static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 4);
    GetDIBits(m_dc, bitmap, 0, bm.bmHeight, rows.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
  }
}

TEST_F(FuzzPictures, MutatedGifFilesDecodeSafely) {
  const std::vector<uint8_t> built = testsupport::BuildGif(5, 3, {{0, 10}, {1, 0}, {3, 65535}});
  const std::string seed(built.begin(), built.end());
  const std::vector<unsigned char> interesting = {0x00, 0x01, 0x21, 0x2C, 0x3B, 0xF9, 0xFF, 0x80, 0x07};
  std::mt19937 rng(89);
  for (int iteration = 0; iteration < fuzz::Cases(100); ++iteration) {
    Write("case.gif", fuzz::Mutated(seed, rng, interesting));
    Gdiplus::Image image(Win("case.gif"));
    if (image.GetLastStatus() != Gdiplus::Ok) continue;
    image.GetWidth();
    image.GetHeight();
    const UINT frames = image.GetFrameCount(&FrameDimensionTime);
    // The size comes from the loaded image and covers the whole item, not just its header; zero
    // means there is no delay item to read.
    const UINT size = image.GetPropertyItemSize(PropertyTagFrameDelay);
    if (size) {
      std::vector<uint8_t> buffer(size);
      image.GetPropertyItem(PropertyTagFrameDelay, size, reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data()));
    }
    // At most eight frames are drawn, so a damaged file that yields very many cannot stall the
    // test.
    for (UINT f = 0; f < frames && f < 8; ++f) {
      image.SelectActiveFrame(&FrameDimensionTime, f);
      Gdiplus::Graphics graphics(m_dc);
      graphics.DrawImage(&image, 0, 0);
    }
  }
}

}  // namespace
