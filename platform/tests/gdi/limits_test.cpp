// Numbers at their limits in metafile records and bit transfers: values that
// would overflow are clamped, requests for more memory than exists refused.
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>

#include "gdi_test_util.h"

using namespace gditest;

namespace {

constexpr uint32_t kEmrEof = 14;        // EMR_EOF
constexpr uint32_t kEmrRestoreDc = 34;  // EMR_RESTOREDC

// A white memory surface of the given size.
struct Surface {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp;
  HGDIOBJ old;
  Surface(int w, int h) : bmp(CreateBitmap(w, h, 1, 32, nullptr)), old(SelectObject(dc, bmp)) {
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

// The bytes of a metafile recorded by draw.
std::vector<uint8_t> Record(const TempFolder& dir, const std::function<void(HDC)>& draw) {
  const CString path = dir.Win("recorded.emf");
  HDC meta = CreateEnhMetaFile(nullptr, path, nullptr, nullptr);
  EXPECT_NE(meta, nullptr);
  draw(meta);
  DeleteEnhMetaFile(CloseEnhMetaFile(meta));
  return ReadBytes(port::NativePath(static_cast<LPCWSTR>(path)));
}

// The records after the header: offset of each record in the bytes.
std::vector<size_t> Records(const std::vector<uint8_t>& bytes) {
  std::vector<size_t> at;
  uint32_t headerSize = 0;
  std::memcpy(&headerSize, bytes.data() + 4, 4);
  for (size_t off = headerSize; off + 8 <= bytes.size();) {
    uint32_t type = 0, size = 0;
    std::memcpy(&type, bytes.data() + off, 4);
    std::memcpy(&size, bytes.data() + off + 4, 4);
    if (size < 8 || type == kEmrEof) break;
    at.push_back(off);
    off += size;
  }
  return at;
}

// Plays metafile bytes into a surface; false when the bytes are refused.
bool Play(const TempFolder& dir, const std::vector<uint8_t>& bytes, HDC target, int w, int h) {
  {
    std::ofstream f(dir.Native("played.emf"), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  HENHMETAFILE hmf = GetEnhMetaFile(dir.Win("played.emf"));
  if (hmf == nullptr) return false;
  RECT r{0, 0, w, h};
  const BOOL ok = PlayEnhMetaFile(target, hmf, &r);
  DeleteEnhMetaFile(hmf);
  return ok != FALSE;
}

TEST(MetafileLimits, RestoreDcOfTheLowestLevelLeavesTheSavesIntact) {
  TempFolder dir;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  std::vector<uint8_t> bytes = Record(dir, [&](HDC meta) {
    SaveDC(meta);
    SaveDC(meta);
    RestoreDC(meta, -1);  // becomes the hostile record
    SelectObject(meta, red);
    RestoreDC(meta, -1);  // takes the white brush back
    Rectangle(meta, 0, 0, 20, 20);
  });
  DeleteObject(red);
  bool patched = false;
  for (size_t off : Records(bytes)) {
    uint32_t type = 0;
    std::memcpy(&type, bytes.data() + off, 4);
    if (type != kEmrRestoreDc) continue;
    const int32_t lowest = INT_MIN;
    std::memcpy(bytes.data() + off + 8, &lowest, 4);
    patched = true;
    break;
  }
  ASSERT_TRUE(patched);
  Surface s(20, 20);
  PatBlt(s.dc, 0, 0, 20, 20, BLACKNESS);
  ASSERT_TRUE(Play(dir, bytes, s.dc, 20, 20));
  // The second restore still brings back the white brush of the first save.
  EXPECT_EQ(CDC::FromHandle(s.dc)->GetPixel(10, 10), RGB(255, 255, 255));
}

// Every 32-bit field of every record of a varied picture set to the limits:
// playback finishes, leaves the target's state as it was and allocates nothing
// absurd (a sanitizer build reports any overflow on the way).
TEST(MetafileLimits, FieldsAtTheLimitsPlayWithoutHarm) {
  TempFolder dir;
  const std::vector<uint8_t> bytes = Record(dir, [](HDC hMeta) {
    CDC& meta = *CDC::FromHandle(hMeta);
    meta.SetMapMode(MM_ANISOTROPIC);
    meta.SetWindowExt(100, 100);
    meta.SetViewportExt(100, 100);
    meta.SetWindowOrg(0, 0);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 255));
    CBrush brush(RGB(0, 160, 0));
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    CPen* oldPen = meta.SelectObject(&pen);
    CBrush* oldBrush = meta.SelectObject(&brush);
    CFont* oldFont = meta.SelectObject(&font);
    meta.SaveDC();
    meta.IntersectClipRect(1, 1, 90, 90);
    meta.Rectangle(2, 2, 30, 30);
    meta.Ellipse(10, 10, 40, 30);
    meta.RoundRect(5, 5, 50, 40, 6, 6);
    meta.Arc(0, 0, 40, 40, 40, 20, 20, 0);
    meta.Pie(0, 0, 40, 40, 40, 20, 20, 0);
    meta.MoveTo(1, 1);
    meta.LineTo(60, 50);
    POINT pts[3] = {{1, 50}, {30, 20}, {60, 50}};
    meta.Polygon(pts, 3);
    meta.Polyline(pts, 3);
    meta.SetPixel(3, 3, RGB(1, 2, 3));
    meta.RestoreDC(-1);
    meta.TextOut(5, 60, CString(L"AB"));
    Surface src(4, 4);
    BitBlt(hMeta, 70, 70, 4, 4, src.dc, 0, 0, SRCCOPY);
    StretchBlt(hMeta, 70, 80, 8, 8, src.dc, 0, 0, 4, 4, SRCCOPY);
    PatBlt(hMeta, 80, 70, 5, 5, BLACKNESS);
    meta.SelectObject(oldFont);
    meta.SelectObject(oldBrush);
    meta.SelectObject(oldPen);
  });
  const std::vector<size_t> records = Records(bytes);
  ASSERT_GT(records.size(), 20u);
  Surface s(40, 40);
  int played = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + records[r] + 4, 4);
    // The fixed fields of a record; bitmap bits and texts after them are data.
    const size_t end = std::min<size_t>(size, 100);
    for (size_t field = 8; field + 4 <= end; field += 4) {
      for (int32_t value : {INT_MIN, INT_MAX}) {
        std::vector<uint8_t> hostile = bytes;
        std::memcpy(hostile.data() + records[r] + field, &value, 4);
        if (!Play(dir, hostile, s.dc, 40, 40)) continue;
        ++played;
        EXPECT_EQ(CDC::FromHandle(s.dc)->GetMapMode(), MM_TEXT) << "record " << r << " field " << field;
      }
    }
  }
  EXPECT_GT(played, 200);
}

// A bit transfer whose source or destination is far larger than any bitmap is
// refused before pixels are copied: a source rectangle of 2^30 x 2^30 pixels
// would be four exabytes.
TEST(BitTransferLimits, HugeRectanglesAreRefused) {
  Surface src(8, 8);
  Surface dst(16, 16);
  PatBlt(src.dc, 0, 0, 8, 8, BLACKNESS);
  struct Case {
    int x, y, w, h, xs, ys, ws, hs;
  } cases[] = {
      {0, 0, 16, 16, 0, 0, 1 << 30, 1 << 30},
      {0, 0, 16, 16, -(1 << 30), -(1 << 30), 1 << 30, 1 << 30},
      {0, 0, 16, 16, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {0, 0, 16, 16, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 8, 8},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, 0, 8, 8},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(StretchBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.xs, c.ys, c.ws, c.hs, SRCCOPY))
        << c.x << " " << c.xs << " " << c.ws;
    EXPECT_EQ(CDC::FromHandle(dst.dc)->GetPixel(8, 8), RGB(255, 255, 255));
  }
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, INT_MAX, INT_MAX, src.dc, INT_MIN, INT_MIN, SRCCOPY));
  // A source reaching past the bitmap's edge is taken as far as the bitmap goes.
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 16, 16, SRCCOPY));
  EXPECT_EQ(CDC::FromHandle(dst.dc)->GetPixel(4, 4), RGB(0, 0, 0));
  EXPECT_EQ(CDC::FromHandle(dst.dc)->GetPixel(12, 12), RGB(255, 255, 255));
  // An ordinary transfer still copies.
  EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 16, 16, src.dc, 0, 0, 8, 8, SRCCOPY));
  EXPECT_EQ(CDC::FromHandle(dst.dc)->GetPixel(12, 12), RGB(0, 0, 0));
}

}  // namespace
