// Drawing through CDC into bitmaps and enhanced metafiles, playback, and the
// metafile-to-bitmap conversion the diagram export uses.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#ifdef SUITE_HAVE_EMF2SVG
#include <emf2svg.h>
#endif

#include "gdi_test_util.h"
#include "port/drawnboxes.h"
#include "testsupport/WriterFaults.h"

using namespace gditest;

namespace {

constexpr int kW = 200;
constexpr int kH = 120;

// The test diagram: a frame, a thick line, a red box, a green ellipse, a grey
// triangle and a label in bold Arial.
void DrawDiagram(CDC& dc) {
  CPen frame(PS_SOLID, 1, RGB(0, 0, 0));
  CPen blue(PS_SOLID, 3, RGB(0, 0, 255));
  CBrush red(RGB(255, 0, 0));
  CBrush green(RGB(0, 160, 0));
  CBrush grey(RGB(128, 128, 128));
  CFont font;
  font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CPen* oldPen = dc.SelectObject(&frame);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(0, 0, kW, kH);
  dc.SelectObject(&blue);
  dc.MoveTo(10, 10);
  dc.LineTo(190, 10);
  dc.SelectObject(&frame);
  dc.SelectObject(&red);
  dc.Rectangle(20, 30, 80, 70);
  dc.SelectObject(&green);
  dc.Ellipse(100, 30, 180, 90);
  dc.SelectObject(&grey);
  POINT tri[3] = {{20, 110}, {60, 80}, {100, 110}};
  dc.Polygon(tri, 3);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(110, 95, CString(L"VRF-01"));
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// A memory DC on a white bitmap of the given size.
struct MemSurface {
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  MemSurface(int w, int h) {
    CDC screen;
    screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    dc.CreateCompatibleDC(&screen);
    bmp.CreateCompatibleBitmap(&screen, w, h);
    old = dc.SelectObject(&bmp);
    dc.PatBlt(0, 0, w, h, WHITENESS);
  }
  ~MemSurface() { dc.SelectObject(old); }
  std::vector<uint32_t> pixels(int& w, int& h) { return Pixels(dc.m_hDC, bmp, w, h); }
};

int DarkPixelsIn(const std::vector<uint32_t>& px, int w, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * w + x];
      if (((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100) ++n;
    }
  }
  return n;
}

TEST(Drawing, DiagramInMemoryBitmap) {
  MemSurface s(kW, kH);
  DrawDiagram(s.dc);
  int w = 0, h = 0;
  auto px = s.pixels(w, h);
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  EXPECT_EQ(at(50, 50), Rgb(255, 0, 0));      // inside the red box
  EXPECT_EQ(at(20, 50), Rgb(0, 0, 0));        // its outline
  EXPECT_EQ(at(140, 60), Rgb(0, 160, 0));     // inside the ellipse
  EXPECT_EQ(at(101, 31), Rgb(255, 255, 255));  // outside the ellipse, inside its box
  EXPECT_EQ(at(60, 105), Rgb(128, 128, 128));  // inside the triangle
  EXPECT_EQ(at(100, 10), Rgb(0, 0, 255));      // the thick line
  EXPECT_EQ(at(0, 60), Rgb(0, 0, 0));          // left edge of the frame
  EXPECT_EQ(at(kW - 1, 60), Rgb(0, 0, 0));     // right edge: the last column inside
  EXPECT_GT(DarkPixelsIn(px, w, 110, 95, kW - 2, kH - 2), 30);  // the label
}

TEST(Drawing, FillsAndFramesKeepWindowsEdges) {
  MemSurface s(20, 20);
  CBrush b(RGB(0, 0, 255));
  RECT r{2, 2, 6, 6};
  s.dc.FillRect(&r, &b);
  s.dc.FillSolidRect(10, 10, 3, 3, RGB(0, 255, 0));
  RECT f{14, 2, 19, 7};
  CBrush black(RGB(0, 0, 0));
  s.dc.FrameRect(&f, &black);
  int w, h;
  auto px = s.pixels(w, h);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
  EXPECT_EQ(at(2, 2), Rgb(0, 0, 255));
  EXPECT_EQ(at(5, 5), Rgb(0, 0, 255));
  EXPECT_EQ(at(6, 6), Rgb(255, 255, 255));  // right and bottom edges are exclusive
  EXPECT_EQ(at(12, 12), Rgb(0, 255, 0));
  EXPECT_EQ(at(13, 13), Rgb(255, 255, 255));
  EXPECT_EQ(s.dc.GetBkColor(), RGB(0, 255, 0));  // FillSolidRect leaves its colour as background
  EXPECT_EQ(at(14, 2), Rgb(0, 0, 0));
  EXPECT_EQ(at(18, 6), Rgb(0, 0, 0));
  EXPECT_EQ(at(16, 4), Rgb(255, 255, 255));  // a frame leaves the inside alone
}

TEST(Drawing, AnisotropicMappingAndClipping) {
  MemSurface s(100, 100);
  s.dc.SetMapMode(MM_ANISOTROPIC);
  s.dc.SetWindowExt(1000, 1000);
  s.dc.SetViewportExt(100, 100);
  s.dc.SetWindowOrg(-500, -500);  // logical (0, 0) at the centre
  CPoint p(0, 0);
  s.dc.LPtoDP(&p);
  EXPECT_EQ(p, CPoint(50, 50));
  RECT dp{0, 0, 100, 100};
  s.dc.DPtoLP(&dp);
  EXPECT_EQ(CRect(dp), CRect(-500, -500, 500, 500));

  s.dc.IntersectClipRect(-500, -500, 0, 0);  // the top-left quarter only
  RECT box;
  EXPECT_EQ(s.dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(-500, -500, 0, 0));
  RECT all{-500, -500, 500, 500};
  s.dc.FillSolidRect(&all, RGB(255, 0, 0));
  int w, h;
  auto px = s.pixels(w, h);
  EXPECT_EQ(px[static_cast<size_t>(10) * w + 10], Rgb(255, 0, 0));
  EXPECT_EQ(px[static_cast<size_t>(80) * w + 80], Rgb(255, 255, 255));
  EXPECT_EQ(px[static_cast<size_t>(49) * w + 49], Rgb(255, 0, 0));
  EXPECT_EQ(px[static_cast<size_t>(50) * w + 50], Rgb(255, 255, 255));
}

// A memory DC draws on its selected bitmap, the whole of it, as on Windows:
// its clip box is the bitmap's rectangle, and clipping set on it starts from
// there, not from the screen's size. A bitmap of 5,000 x 4,000 pixels on a
// screen of 800 x 600: whatever way the far corner is drawn on, it lands.
TEST(Drawing, AMemoryDcDrawsOnTheWholeOfABitmapLargerThanTheScreen) {
  port::SetDisplayMetrics(SIZE{800, 600}, SIZE{200, 150});  // 4 pixels per millimetre
  constexpr int W = 5000, H = 4000;
  TempFolder dir;
  // A metafile framed over the whole bitmap (its pixels are the screen's):
  // its drawing clipped to its frame, a blue square in its far corner.
  const CString emfPath = dir.Win("corner.emf");
  {
    HDC ref = port::CreateDisplayDC();
    RECT frame{0, 0, W * 100 / 4, H * 100 / 4};
    HDC meta = CreateEnhMetaFile(ref, emfPath, &frame, L"BMP");
    ASSERT_NE(meta, nullptr);
    CDC::FromHandle(meta)->IntersectClipRect(0, 0, W, H);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT corner{W - 100, H - 100, W, H};
    FillRect(meta, &corner, blue);
    DeleteEnhMetaFile(CloseEnhMetaFile(meta));
    DeleteObject(blue);
    DeleteDC(ref);
  }
  HENHMETAFILE emf = GetEnhMetaFile(emfPath);
  ASSERT_NE(emf, nullptr);

  CDC screen;
  screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  RECT box{};
  // A new memory DC holds its 1 x 1 bitmap, and its clip box is that.
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, 1, 1));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, W, H));
  CBitmap* old = dc.SelectObject(&bitmap);
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, W, H));
  EXPECT_TRUE(dc.PtVisible(W - 1, H - 1));
  EXPECT_FALSE(dc.PtVisible(W, H));

  const struct {
    const char* name;
    std::function<void(CDC&)> draw;  // draws blue on (W - 100, H - 100, W, H) at least
    CRect clipBox;                   // the clip box while it draws
    bool whole;                      // the whole bitmap is blue afterwards
  } cases[] = {
      {"a fill over the clip box", [](CDC& d) {
         CRect rc;
         d.GetClipBox(&rc);
         CBrush blue(RGB(0, 0, 255));
         CBrush* pOld = d.SelectObject(&blue);
         d.PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
         d.SelectObject(pOld);
       }, CRect(0, 0, W, H), true},
      {"a clip rectangle in the far corner", [](CDC& d) {
         d.IntersectClipRect(W - 1000, H - 1000, W, H);
         d.FillSolidRect(0, 0, W, H, RGB(0, 0, 255));
       }, CRect(W - 1000, H - 1000, W, H), false},
      {"a rectangle left out near the origin", [](CDC& d) {
         d.ExcludeClipRect(0, 0, 100, 100);
         d.FillSolidRect(W - 100, H - 100, 100, 100, RGB(0, 0, 255));
       }, CRect(0, 0, W, H), false},
      {"a clipped metafile played over the whole bitmap", [&emf](CDC& d) {
         RECT all{0, 0, W, H};
         d.PlayMetaFile(emf, &all);
       }, CRect(0, 0, W, H), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dc.SelectClipRgn(nullptr);
    dc.PatBlt(0, 0, W, H, WHITENESS);
    dc.SaveDC();
    c.draw(dc);
    EXPECT_EQ(CRect(dc.GetClipBox(&box) == ERROR ? RECT{} : box), c.clipBox);
    dc.RestoreDC(-1);
    EXPECT_EQ(dc.GetPixel(W - 1, H - 1), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(W - 50, H - 50), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(W - 1001, H - 1001), c.whole ? RGB(0, 0, 255) : RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(0, 0), c.whole ? RGB(0, 0, 255) : RGB(255, 255, 255));
  }

  // Another bitmap selected: the clip box follows it.
  CBitmap small;
  ASSERT_TRUE(small.CreateCompatibleBitmap(&screen, 30, 20));
  dc.SelectObject(&small);
  EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, 30, 20));
  dc.SelectObject(old);
  DeleteEnhMetaFile(emf);
  port::SetDisplayMetrics(SIZE{0, 0}, SIZE{0, 0});
}

TEST(Drawing, StretchBltScalesWithHalftone) {
  MemSurface src(10, 10);
  src.dc.FillSolidRect(0, 0, 5, 10, RGB(255, 0, 0));
  MemSurface dst(40, 20);
  dst.dc.SetStretchBltMode(HALFTONE);
  EXPECT_TRUE(dst.dc.StretchBlt(0, 0, 40, 20, &src.dc, 0, 0, 10, 10, SRCCOPY));
  int w, h;
  auto px = dst.pixels(w, h);
  EXPECT_EQ(px[static_cast<size_t>(10) * w + 5], Rgb(255, 0, 0));
  EXPECT_EQ(px[static_cast<size_t>(10) * w + 35], Rgb(255, 255, 255));
  // BitBlt copies one to one.
  MemSurface copy(10, 10);
  EXPECT_TRUE(copy.dc.BitBlt(0, 0, 10, 10, &src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(copy.dc.GetPixel(4, 4), RGB(255, 0, 0));
  EXPECT_EQ(copy.dc.GetPixel(5, 4), RGB(255, 255, 255));
}

TEST(Drawing, LineDdaVisitsEveryPointButTheLast) {
  std::vector<POINT> pts;
  LineDDA(0, 0, 4, 2, [](int x, int y, LPARAM d) { reinterpret_cast<std::vector<POINT>*>(d)->push_back({x, y}); },
          reinterpret_cast<LPARAM>(&pts));
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts.front().x, 0);
  EXPECT_EQ(pts.back().x, 3);
  pts.clear();
  LineDDA(5, 5, 5, 5, [](int x, int y, LPARAM d) { reinterpret_cast<std::vector<POINT>*>(d)->push_back({x, y}); },
          reinterpret_cast<LPARAM>(&pts));
  EXPECT_TRUE(pts.empty());
}

TEST(Drawing, StockObjectsAndFonts) {
  LOGFONT lf{};
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_LT(lf.lfHeight, 0);
  LOGBRUSH lb{};
  GetObject(GetStockObject(NULL_BRUSH), sizeof(lb), &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
  // Stock objects survive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  LOGPEN lp{};
  EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof(lp), &lp), static_cast<int>(sizeof(lp)));

  CFont pointFont;
  ASSERT_TRUE(pointFont.CreatePointFont(120, L"Arial"));
  pointFont.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -16);  // 12 points at 96 pixels per inch
  EXPECT_STREQ(lf.lfFaceName, L"Arial");

  MemSurface s(10, 10);
  CFont* old = s.dc.SelectObject(&pointFont);
  TEXTMETRIC tm{};
  ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 16);
  EXPECT_LE(tm.tmHeight, 20);
  CSize one = s.dc.GetTextExtent(CString(L"W"));
  CSize two = s.dc.GetTextExtent(CString(L"WW"));
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(one.cy, tm.tmHeight);
  s.dc.SelectObject(old);
}

// Each font measures as itself, also one made after another was deleted (its
// handle may be the one the deleted font had), and one font measures the same
// every time it is selected.
TEST(Drawing, FontsMeasureAsThemselvesWhateverWasMadeBefore) {
  MemSurface s(10, 10);
  auto measure = [&s](int nHeight) {
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    wcscpy(lf.lfFaceName, L"Arial");
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = s.dc.SelectObject(&font);
    TEXTMETRIC tm{};
    s.dc.GetTextMetrics(&tm);
    const CSize size = s.dc.GetTextExtent(CString(L"Wide"));
    s.dc.SelectObject(old);
    return std::pair<LONG, CSize>(tm.tmHeight, size);
  };
  const auto big = measure(-30);
  const auto small = measure(-12);
  EXPECT_LT(small.first, big.first);
  EXPECT_LT(small.second.cx, big.second.cx);
  EXPECT_LT(small.second.cy, big.second.cy);
  EXPECT_EQ(measure(-30), big);
  EXPECT_EQ(measure(-12), small);
  const auto cell = measure(30);  // a cell height: the same font a little smaller than -30
  EXPECT_LE(cell.first, 31);
  EXPECT_GE(cell.first, 29);
  EXPECT_LT(cell.second.cx, big.second.cx);
}

TEST(Drawing, DrawTextLayout) {
  MemSurface s(300, 200);
  CFont font;
  font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  CFont* old = s.dc.SelectObject(&font);
  const CSize word = s.dc.GetTextExtent(CString(L"alpha"));
  const int lineH = word.cy;

  struct Case {
    const wchar_t* text;
    UINT format;
    int width;
    int lines;  // expected height in lines
  } cases[] = {
      {L"alpha", DT_SINGLELINE | DT_CALCRECT, 300, 1},
      {L"alpha beta gamma delta", DT_WORDBREAK | DT_CALCRECT, word.cx + 4, 4},
      {L"alpha\nbeta", DT_CALCRECT, 300, 2},
      {L"alpha\r\nbeta\r\ngamma", DT_CALCRECT | DT_NOPREFIX, 300, 3},
      {L"alpha\nbeta", DT_SINGLELINE | DT_CALCRECT, 300, 1},
  };
  for (const auto& c : cases) {
    RECT r{10, 10, 10 + c.width, 10};
    const int height = s.dc.DrawText(c.text, -1, &r, c.format);
    EXPECT_EQ(height, c.lines * lineH) << CStringA(c.text).GetString();
    EXPECT_EQ(r.bottom - r.top, c.lines * lineH) << CStringA(c.text).GetString();
  }
  // A single line's computed width is its extent.
  RECT r{0, 0, 0, 0};
  s.dc.DrawText(L"alpha", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(r.right, word.cx);
  // "&&" is one ampersand unless prefixes are off.
  RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
  s.dc.DrawText(L"a&&b", -1, &a, DT_SINGLELINE | DT_CALCRECT);
  s.dc.DrawText(L"a&b", -1, &b, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(a.right, b.right);

  // End ellipsis keeps the text inside its box; vertical centring places it.
  s.dc.SetTextColor(RGB(0, 0, 0));
  s.dc.SetBkMode(TRANSPARENT);
  RECT box{0, 100, 40, 140};
  s.dc.DrawText(L"a very long text that cannot fit", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER);
  int w, h;
  auto px = s.pixels(w, h);
  EXPECT_EQ(DarkPixelsIn(px, w, 41, 100, 300, 140), 0);
  EXPECT_GT(DarkPixelsIn(px, w, 0, 100, 40, 140), 5);
  EXPECT_EQ(DarkPixelsIn(px, w, 0, 100, 40, 100 + (40 - lineH) / 2 - 1), 0);
  s.dc.SelectObject(old);
}

// ---------------------------------------------------------------------------
// Enhanced metafiles

struct Emf {
  std::vector<uint8_t> bytes;
  ENHMETAHEADER header{};
};

Emf WriteDiagramEmf(const CString& path) {
  CDC screen;
  screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
  CMetaFileDC meta;
  EXPECT_TRUE(meta.CreateEnhanced(&screen, path, nullptr, L"BMP"));
  DrawDiagram(meta);
  HENHMETAFILE h = meta.CloseEnhanced();
  EXPECT_NE(h, nullptr);
  Emf e;
  GetEnhMetaFileHeader(h, sizeof(e.header), &e.header);
  DeleteEnhMetaFile(h);
  e.bytes = ReadBytes(port::NativePath(static_cast<LPCWSTR>(path)));
  return e;
}

TEST(Metafile, WritesARealEmfFile) {
  Emf e = WriteDiagramEmf(testsupport::WinPath(testsupport::OutputPath("diagram.emf")));
  ASSERT_GE(e.bytes.size(), sizeof(ENHMETAHEADER));
  ENHMETAHEADER h;
  std::memcpy(&h, e.bytes.data(), sizeof(h));
  EXPECT_EQ(h.iType, 1u);
  EXPECT_EQ(h.dSignature, static_cast<DWORD>(ENHMETA_SIGNATURE));
  EXPECT_EQ(h.nBytes, e.bytes.size());
  EXPECT_GT(h.nRecords, 10u);
  // The bounds are what was drawn (inclusive), the frame the same in 0.01 mm.
  EXPECT_EQ(h.rclBounds.left, 0);
  EXPECT_EQ(h.rclBounds.top, 0);
  EXPECT_EQ(h.rclBounds.right, kW - 1);
  EXPECT_EQ(h.rclBounds.bottom, kH - 1);
  const double mmPerPx = static_cast<double>(h.szlMillimeters.cx) / h.szlDevice.cx;
  EXPECT_NEAR(h.rclFrame.right, kW * mmPerPx * 100, 2);
  // The description is the text given, UTF-16, followed by two zeros.
  ASSERT_GT(h.offDescription, 0u);
  ASSERT_LE(h.offDescription + h.nDescription * 2, e.bytes.size());
  const auto* desc = reinterpret_cast<const uint16_t*>(e.bytes.data() + h.offDescription);
  EXPECT_EQ(desc[0], 'B');
  EXPECT_EQ(desc[2], 'P');
  EXPECT_EQ(desc[3], 0);
  // The last record is EMR_EOF.
  uint32_t lastType;
  std::memcpy(&lastType, e.bytes.data() + e.bytes.size() - 20, 4);
  EXPECT_EQ(lastType, 14u);
}

// A text's record carries each character's advance as that character alone
// measures (the record's own rounding), whatever the script: letters,
// digits and blanks, ideographs, a combining mark, a tab, letters that join
// and a character beyond the basic plane (its second unit 0).
TEST(Metafile, TextRecordsCarryEachCharacterAsItMeasuresAlone) {
  TempFolder dir;
  const wchar_t* const kTexts[] = {L"Joint 4-way, 12.7 kW", L"\u7a7a\u8c03\u5ba4\u5185\u673a", L"e\u0301a", L"a\tb",
                                   L"\u0645\u0631\u062d\u0628\u0627", L"x\U0001F600y", L"\u00ad-\u200d"};
  CDC screen;
  screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  const CString path = dir.Win("texts.emf");
  {
    CMetaFileDC meta;
    ASSERT_TRUE(meta.CreateEnhanced(&screen, path, nullptr, L"BMP"));
    meta.SelectObject(&font);
    int y = 0;
    for (const wchar_t* text : kTexts) meta.TextOut(0, y += 20, text, static_cast<int>(std::wcslen(text)));
    DeleteEnhMetaFile(meta.CloseEnhanced());
  }
  CFont* pOld = screen.SelectObject(&font);
  const std::vector<uint8_t> bytes = ReadBytes(port::NativePath(static_cast<LPCWSTR>(path)));
  size_t at = 0;
  size_t nText = 0;
  while (at + 8 <= bytes.size()) {
    uint32_t type, size;
    std::memcpy(&type, bytes.data() + at, 4);
    std::memcpy(&size, bytes.data() + at + 4, 4);
    ASSERT_GE(size, 8u);
    if (type == 84 && nText < std::size(kTexts)) {  // EMR_EXTTEXTOUTW
      const std::wstring text = kTexts[nText++];
      uint32_t nChars, offDx;
      std::memcpy(&nChars, bytes.data() + at + 36 + 8, 4);
      std::memcpy(&offDx, bytes.data() + at + 36 + 36, 4);
      std::vector<int32_t> expected;
      for (wchar_t c : text) {
        CSize extent;
        ASSERT_TRUE(GetTextExtentPoint32W(screen.GetSafeHdc(), &c, 1, &extent));
        expected.push_back(extent.cx);
        if (static_cast<uint32_t>(c) >= 0x10000) expected.push_back(0);
      }
      ASSERT_EQ(nChars, expected.size()) << nText;
      std::vector<int32_t> recorded(nChars);
      std::memcpy(recorded.data(), bytes.data() + at + offDx, nChars * 4);
      EXPECT_EQ(recorded, expected) << "text " << nText;
    }
    at += size;
  }
  EXPECT_EQ(nText, std::size(kTexts));
  screen.SelectObject(pOld);
}

TEST(Metafile, IndependentReaderAcceptsIt) {
#ifdef SUITE_HAVE_EMF2SVG
  TempFolder dir;
  Emf e = WriteDiagramEmf(dir.Win("diagram.emf"));
  generatorOptions options{};
  options.nameSpace = nullptr;
  options.svgDelimiter = true;
  options.imgWidth = kW;
  options.imgHeight = kH;
  char* svg = nullptr;
  size_t svgLen = 0;
  ASSERT_TRUE(emf2svg(reinterpret_cast<char*>(e.bytes.data()), e.bytes.size(), &svg, &svgLen, &options));
  ASSERT_NE(svg, nullptr);
  std::string text(svg, svgLen);
  free(svg);
  EXPECT_NE(text.find("VRF-01"), std::string::npos);
  EXPECT_NE(text.find("<ellipse"), std::string::npos);
  EXPECT_NE(text.find("#FF0000"), std::string::npos);
#else
  GTEST_SKIP() << "libemf2svg is not installed (scripts/setup.sh installs libemf2svg-dev)";
#endif
}

TEST(Metafile, PlaybackMatchesDirectDrawing) {
  TempFolder dir;
  const CString path = dir.Win("diagram.emf");
  WriteDiagramEmf(path);
  MemSurface direct(kW, kH);
  DrawDiagram(direct.dc);
  MemSurface played(kW, kH);
  HENHMETAFILE h = GetEnhMetaFile(path);
  ASSERT_NE(h, nullptr);
  RECT r{0, 0, kW, kH};
  EXPECT_TRUE(played.dc.PlayMetaFile(h, &r));
  DeleteEnhMetaFile(h);
  int w, hh;
  auto a = direct.pixels(w, hh);
  auto b = played.pixels(w, hh);
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(static_cast<int>((a[i] >> 16) & 0xFF) - static_cast<int>((b[i] >> 16) & 0xFF)) +
                  std::abs(static_cast<int>((a[i] >> 8) & 0xFF) - static_cast<int>((b[i] >> 8) & 0xFF)) +
                  std::abs(static_cast<int>(a[i] & 0xFF) - static_cast<int>(b[i] & 0xFF));
    if (d > 96) ++differ;
  }
  EXPECT_LT(differ, static_cast<int>(a.size() / 50)) << differ << " pixels differ";
  // The state of the target is restored after playback.
  EXPECT_EQ(played.dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(played.dc.GetBkMode(), OPAQUE);
}

// Pens and brushes made one after another, each deleted before the
// next is made (as a drawing's scoped CPen and CBrush are): each part of the
// picture keeps its own colour when the metafile is played, however the new
// objects' handles repeat those of the deleted ones.
TEST(Metafile, ObjectsMadeAfterOthersWereDeletedKeepTheirOwnLook) {
  TempFolder dir;
  const CString path = dir.Win("parts.emf");
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0), RGB(200, 120, 0), RGB(128, 0, 128)};
  constexpr int kBand = 20;
  {
    CDC screen;
    screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    CMetaFileDC meta;
    ASSERT_TRUE(meta.CreateEnhanced(&screen, path, nullptr, L"parts"));
    // A frame round the whole: the picture plays at its own size.
    CGdiObject* pOldBrush = meta.SelectStockObject(NULL_BRUSH);
    meta.Rectangle(0, 0, 200, kBand * static_cast<int>(std::size(colours)));
    meta.SelectObject(pOldBrush);
    int y = 0;
    for (COLORREF cr : colours) {
      {
        CPen pen(PS_SOLID, 5, cr);
        CPen* pOld = meta.SelectObject(&pen);
        meta.MoveTo(10, y + 5);
        meta.LineTo(190, y + 5);
        meta.SelectObject(pOld);
      }
      {
        CBrush brush(cr);
        CPen* pOld = meta.SelectObject(CPen::FromHandle(static_cast<HPEN>(GetStockObject(NULL_PEN))));
        meta.FillRect(CRect(10, y + 10, 190, y + 16), &brush);
        meta.SelectObject(pOld);
      }
      y += kBand;
    }
    HENHMETAFILE h = meta.CloseEnhanced();
    ASSERT_NE(h, nullptr);
    DeleteEnhMetaFile(h);
  }
  MemSurface played(200, kBand * static_cast<int>(std::size(colours)));
  HENHMETAFILE h = GetEnhMetaFile(path);
  ASSERT_NE(h, nullptr);
  RECT r{0, 0, 200, kBand * static_cast<int>(std::size(colours))};
  EXPECT_TRUE(played.dc.PlayMetaFile(h, &r));
  DeleteEnhMetaFile(h);
  int w, hh;
  const auto px = played.pixels(w, hh);
  for (size_t i = 0; i < std::size(colours); ++i) {
    SCOPED_TRACE(i);
    const COLORREF cr = colours[i];
    const uint32_t expected = Rgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
    const int y = kBand * static_cast<int>(i);
    EXPECT_EQ(px[static_cast<size_t>(y + 5) * w + 100], expected) << "line";
    EXPECT_EQ(px[static_cast<size_t>(y + 13) * w + 100], expected) << "band";
  }
}

// The export's conversion: the metafile played into a white screen-compatible
// bitmap, read out as a DIB and written as a .bmp file.
TEST(Metafile, ConvertsToABmpFileThatToolsOpen) {
  const CString emfPath = testsupport::WinPath(testsupport::OutputPath("Sys1.emf"));
  WriteDiagramEmf(emfPath);
  HENHMETAFILE h = GetEnhMetaFile(emfPath);
  ASSERT_NE(h, nullptr);
  ENHMETAHEADER hdr{};
  ASSERT_EQ(GetEnhMetaFileHeader(h, sizeof(hdr), &hdr), sizeof(ENHMETAHEADER));
  HDC screen = port::CreateDisplayDC();
  const double kx = static_cast<double>(GetDeviceCaps(screen, HORZRES)) / (GetDeviceCaps(screen, HORZSIZE) * 100);
  const double ky = static_cast<double>(GetDeviceCaps(screen, VERTRES)) / (GetDeviceCaps(screen, VERTSIZE) * 100);
  const int W = std::abs(static_cast<int>(hdr.rclFrame.left * kx) - static_cast<int>(hdr.rclFrame.right * kx));
  const int H = std::abs(static_cast<int>(hdr.rclFrame.top * ky) - static_cast<int>(hdr.rclFrame.bottom * ky));
  EXPECT_NEAR(W, kW, 2);
  EXPECT_NEAR(H, kH, 2);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, W, H);
  HGDIOBJ old = SelectObject(mem, bmp);
  HGDIOBJ oldBrush = SelectObject(mem, GetStockObject(WHITE_BRUSH));
  RECT clip;
  CDC::FromHandle(mem)->GetClipBox(&clip);
  PatBlt(mem, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, PATCOPY);
  RECT target{0, 0, static_cast<LONG>(W * 0.98), static_cast<LONG>(H * 0.98)};
  ASSERT_TRUE(PlayEnhMetaFile(mem, h, &target));
  SelectObject(mem, oldBrush);
  SelectObject(mem, old);

  // DDB to DIB: header first (image size), then the rows.
  BITMAP bm{};
  GetObject(bmp, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);  // the display's depth
  const size_t palette = bm.bmBitsPixel <= 8 ? (size_t{1} << bm.bmBitsPixel) * 4 : 0;
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + palette);
  auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  bih->biSize = 40;
  bih->biWidth = bm.bmWidth;
  bih->biHeight = bm.bmHeight;
  bih->biPlanes = 1;
  bih->biBitCount = bm.bmBitsPixel;
  bih->biCompression = BI_RGB;
  ASSERT_TRUE(GetDIBits(screen, bmp, 0, bm.bmHeight, nullptr, reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS));
  const DWORD image = reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biSizeImage;
  EXPECT_EQ(image, static_cast<DWORD>(((W * 32 + 31) / 32) * 4 * H));
  dib.resize(sizeof(BITMAPINFOHEADER) + palette + image);
  ASSERT_EQ(GetDIBits(screen, bmp, 0, bm.bmHeight, dib.data() + sizeof(BITMAPINFOHEADER) + palette,
                      reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS),
            bm.bmHeight);
  const CString bmpPath = testsupport::WinPath(testsupport::OutputPath("Sys1.bmp"));
  ASSERT_TRUE(port::WriteBmpFile(bmpPath, dib.data(), dib.size()));
  DeleteObject(bmp);
  DeleteDC(mem);
  DeleteDC(screen);
  DeleteEnhMetaFile(h);

  // The file: "BM", size = DIB + 14, pixels at 14 + 40 (no palette at 32 bits).
  auto file = ReadBytes(port::NativePath(static_cast<LPCWSTR>(bmpPath)));
  ASSERT_GE(file.size(), 54u);
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, file.data(), sizeof(fh));
  EXPECT_EQ(static_cast<WORD>(fh.bfType), 0x4D42);
  EXPECT_EQ(static_cast<DWORD>(fh.bfSize), file.size());
  EXPECT_EQ(static_cast<DWORD>(fh.bfSize), dib.size() + 14);
  EXPECT_EQ(static_cast<DWORD>(fh.bfOffBits), 54u);
  // Loaded back from the file, the drawing is there with the white margin.
  HBITMAP loaded = static_cast<HBITMAP>(LoadImage(nullptr, bmpPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(loaded, nullptr);
  HDC check = CreateCompatibleDC(nullptr);
  SelectObject(check, loaded);
  int w, hh;
  auto px = Pixels(check, loaded, w, hh);
  EXPECT_EQ(w, W);
  EXPECT_EQ(px[static_cast<size_t>(50 * 0.98) * w + static_cast<size_t>(50 * 0.98)], Rgb(255, 0, 0));
  EXPECT_EQ(px[static_cast<size_t>(hh - 1) * w + (w - 1)], Rgb(255, 255, 255));
  DeleteDC(check);
  DeleteObject(loaded);
  // A standard tool recognises the file when one is installed.
  if (std::system("command -v file >/dev/null 2>&1") == 0) {
    const std::string cmd = "file -b '" + port::NativePath(static_cast<LPCWSTR>(bmpPath)) + "' | grep -q 'PC bitmap'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
}

// On a display of 4 pixels per millimetre, a picture framed 100 mm x 50 mm
// becomes 400 x 200 pixels; played into 98 % of that it leaves a white margin.
TEST(Metafile, FrameInMillimetresMapsToDisplayPixels) {
  port::SetDisplayMetrics(SIZE{1600, 1200}, SIZE{400, 300});
  TempFolder dir;
  const CString path = dir.Win("frame.emf");
  RECT frame{0, 0, 10000, 5000};
  HDC meta = CreateEnhMetaFile(nullptr, path, &frame, L"BMP");
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(GetDeviceCaps(meta, HORZRES) / GetDeviceCaps(meta, HORZSIZE), 4);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, 400, 200};
  FillRect(meta, &all, blue);
  HENHMETAFILE h = CloseEnhMetaFile(meta);
  DeleteObject(blue);
  ASSERT_NE(h, nullptr);
  ENHMETAHEADER hdr{};
  GetEnhMetaFileHeader(h, sizeof(hdr), &hdr);
  EXPECT_EQ(hdr.rclFrame.right, 10000);
  EXPECT_EQ(hdr.szlDevice.cx, 1600);
  EXPECT_EQ(hdr.szlMillimeters.cx, 400);
  HDC screen = port::CreateDisplayDC();
  const int W = static_cast<int>(hdr.rclFrame.right * GetDeviceCaps(screen, HORZRES) /
                                 (GetDeviceCaps(screen, HORZSIZE) * 100.0));
  const int H = static_cast<int>(hdr.rclFrame.bottom * GetDeviceCaps(screen, VERTRES) /
                                 (GetDeviceCaps(screen, VERTSIZE) * 100.0));
  EXPECT_EQ(W, 400);
  EXPECT_EQ(H, 200);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, W, H);
  SelectObject(mem, bmp);
  PatBlt(mem, 0, 0, W, H, WHITENESS);
  RECT target{0, 0, static_cast<LONG>(W * 0.98), static_cast<LONG>(H * 0.98)};
  EXPECT_EQ(CRect(target), CRect(0, 0, 392, 196));
  ASSERT_TRUE(PlayEnhMetaFile(mem, h, &target));
  CDC* dc = CDC::FromHandle(mem);
  EXPECT_EQ(dc->GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc->GetPixel(391, 195), RGB(0, 0, 255));
  EXPECT_EQ(dc->GetPixel(393, 197), RGB(255, 255, 255));
  DeleteDC(mem);
  DeleteObject(bmp);
  DeleteDC(screen);
  DeleteEnhMetaFile(h);
  port::SetDisplayMetrics(SIZE{0, 0}, SIZE{0, 0});
}

TEST(Metafile, BadInputIsRefused) {
  TempFolder dir;
  EXPECT_EQ(GetEnhMetaFile(dir.Win("missing.emf")), nullptr);
  // A truncated metafile and a file of another kind are refused, not read.
  Emf e = WriteDiagramEmf(dir.Win("good.emf"));
  for (size_t cut : {size_t{50}, size_t{200}, e.bytes.size() - 4}) {
    const std::string bad = dir.Native("bad.emf");
    {
      std::ofstream f(bad, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(e.bytes.data()), static_cast<std::streamsize>(cut));
    }
    EXPECT_EQ(GetEnhMetaFile(dir.Win("bad.emf")), nullptr) << cut;
  }
  // Damaged records are skipped or refused, never read beyond the file.
  MemSurface target(60, 40);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes = e.bytes;
    for (int k = 0; k < 8; ++k) bytes[sizeof(ENHMETAHEADER) + next() % (bytes.size() - sizeof(ENHMETAHEADER))] = static_cast<uint8_t>(next());
    {
      std::ofstream f(dir.Native("fuzz.emf"), std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (HENHMETAFILE h = GetEnhMetaFile(dir.Win("fuzz.emf"))) {
      RECT r{0, 0, 60, 40};
      target.dc.PlayMetaFile(h, &r);
      DeleteEnhMetaFile(h);
    }
  }
  // A metafile in a folder that does not exist cannot be created.
  EXPECT_EQ(CreateEnhMetaFile(nullptr, dir.Win("no/such/folder/x.emf"), nullptr, nullptr), nullptr);
}

// The picture and page writers of the layer under a full disk, a read-only
// folder, a folder in the file's place and a link: the old file stays (or
// the file behind the link gets the complete new one).
TEST(PictureWriters, KeepTheOldFileUnderFaults) {
  const auto isEmf = [](const std::string& bytes) {
    return bytes.size() > 88 && bytes.compare(40, 4, " EMF") == 0 && bytes.compare(bytes.size() - 20, 1, "\x0E") == 0;
  };
  const auto isPdf = [](const std::string& bytes) {
    return bytes.compare(0, 5, "%PDF-") == 0 && bytes.find("%%EOF", bytes.size() - 1024) != std::string::npos;
  };
  const auto metafile = [](const std::filesystem::path& target) {
    CDC screen;
    screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    CMetaFileDC meta;
    if (!meta.CreateEnhanced(&screen, testsupport::WinPath(target), nullptr, L"BMP")) return false;
    DrawDiagram(meta);
    HENHMETAFILE h = meta.CloseEnhanced();
    DeleteEnhMetaFile(h);
    return h != nullptr;
  };
  const auto copy = [](const std::filesystem::path& target) {
    CDC screen;
    screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
    CMetaFileDC meta;
    meta.CreateEnhanced(&screen, nullptr, nullptr, nullptr);
    DrawDiagram(meta);
    HENHMETAFILE h = meta.CloseEnhanced();
    HENHMETAFILE copied = CopyEnhMetaFile(h, testsupport::WinPath(target));
    DeleteEnhMetaFile(h);
    DeleteEnhMetaFile(copied);
    return copied != nullptr;
  };
  const auto bitmap = [](const std::filesystem::path& target) {
    BITMAPINFOHEADER bih{40, 64, 64, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> dib(sizeof(bih) + 64 * 64 * 3, 0x80);
    std::memcpy(dib.data(), &bih, sizeof(bih));
    return port::WriteBmpFile(testsupport::WinPath(target), dib.data(), dib.size());
  };
  const auto page = [](const std::filesystem::path& target) {
    HDC hdc = port::CreatePdfDC(testsupport::WinPath(target));
    if (hdc == nullptr) return false;
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = L"Page";
    bool ok = StartDocW(hdc, &info) > 0 && StartPage(hdc) > 0;
    if (ok) {
      CDC* pDC = CDC::FromHandle(hdc);
      pDC->FillSolidRect(0, 0, 2000, 2000, RGB(255, 0, 0));
      ok = EndPage(hdc) > 0 && EndDoc(hdc) > 0;
    }
    DeleteDC(hdc);
    return ok;
  };
  const testsupport::WriterCase cases[] = {
      {"metafile", "diagram.emf", metafile, isEmf},
      {"metafile copy", "copy.emf", copy, isEmf},
      {"bitmap", "diagram.bmp", bitmap, [](const std::string& bytes) { return bytes.compare(0, 2, "BM") == 0; }},
      {"page", "page.pdf", page, isPdf},
  };
  for (const auto& c : cases) testsupport::ExpectWriterKeepsOldFile(c);
}

// 32-bit and 24-bit bits read back as written, rows wider than any piece the
// reader takes at once and rows of every width modulo four: blue, green, red
// (and a zero byte at 32 bits) per pixel, 24-bit rows padded with zeros.
TEST(Bitmaps, ThirtyTwoAndTwentyFourBitRowsReadBackAsWritten) {
  for (WORD depth : {WORD{32}, WORD{24}}) {
    for (int width : {1, 2, 3, 4, 5, 255, 256, 257, 600}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, " << width << " wide");
      BITMAPINFOHEADER bih{40, width, 2, 1, depth, BI_RGB, 0, 0, 0, 0, 0};
      const size_t nPixelBytes = depth / 8;
      const size_t nStride = (static_cast<size_t>(width) * nPixelBytes + 3) & ~size_t{3};
      std::vector<uint8_t> bits(nStride * 2);
      for (size_t i = 0; i < bits.size(); ++i) {
        const size_t nInRow = i % nStride;
        const bool bZero =
            nInRow >= static_cast<size_t>(width) * nPixelBytes || (depth == 32 && nInRow % 4 == 3);
        bits[i] = bZero ? 0 : static_cast<uint8_t>(i * 7 + 3);
      }
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP hbm =
          CreateDIBitmap(dc, &bih, CBM_INIT, bits.data(), reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS);
      ASSERT_NE(hbm, nullptr);
      std::vector<uint8_t> back(bits.size(), 0xEE);
      BITMAPINFOHEADER asked = bih;
      ASSERT_EQ(GetDIBits(dc, hbm, 0, 2, back.data(), reinterpret_cast<BITMAPINFO*>(&asked), DIB_RGB_COLORS), 2);
      EXPECT_EQ(back, bits);
      DeleteObject(hbm);
      DeleteDC(dc);
    }
  }
}

TEST(Bitmaps, BmpFilesRoundTripExactly) {
  // A 3 x 2 24-bit bottom-up BMP made by hand: rows padded to 12 bytes.
  TempFolder dir;
  const uint8_t rows[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0},          // bottom: red green blue
                               {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}};  // top: white black grey
  BITMAPINFOHEADER bih{40, 3, 2, 1, 24, BI_RGB, 24, 0, 0, 0, 0};
  std::vector<uint8_t> dib(sizeof(bih));
  std::memcpy(dib.data(), &bih, sizeof(bih));
  dib.insert(dib.end(), &rows[0][0], &rows[0][0] + 24);
  const CString path = dir.Win("small.bmp");
  ASSERT_TRUE(port::WriteBmpFile(path, dib.data(), dib.size()));

  HBITMAP hbm = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(hbm, nullptr);
  BITMAP bm{};
  GetObject(hbm, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  HDC dc = CreateCompatibleDC(nullptr);
  std::vector<uint8_t> back(sizeof(BITMAPINFOHEADER) + 24);
  std::memcpy(back.data(), &bih, sizeof(bih));
  reinterpret_cast<BITMAPINFOHEADER*>(back.data())->biSizeImage = 0;
  ASSERT_EQ(GetDIBits(dc, hbm, 0, 2, back.data() + sizeof(bih), reinterpret_cast<BITMAPINFO*>(back.data()),
                      DIB_RGB_COLORS),
            2);
  EXPECT_EQ(std::memcmp(back.data() + sizeof(bih), rows, 24), 0);
  const CString again = dir.Win("again.bmp");
  reinterpret_cast<BITMAPINFOHEADER*>(back.data())->biXPelsPerMeter = 0;
  reinterpret_cast<BITMAPINFOHEADER*>(back.data())->biYPelsPerMeter = 0;
  ASSERT_TRUE(port::WriteBmpFile(again, back.data(), back.size()));
  EXPECT_EQ(ReadBytes(port::NativePath(static_cast<LPCWSTR>(path))), ReadBytes(port::NativePath(static_cast<LPCWSTR>(again))));
  DeleteDC(dc);
  DeleteObject(hbm);

  // 8-bit DIBs carry a 256-entry palette: pixels start at 14 + 40 + 1024.
  HBITMAP rgb = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC dc2 = CreateCompatibleDC(nullptr);
  std::vector<uint8_t> dib8(sizeof(BITMAPINFOHEADER) + 256 * 4 + 16);
  auto* h8 = reinterpret_cast<BITMAPINFOHEADER*>(dib8.data());
  *h8 = BITMAPINFOHEADER{40, 4, 4, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  ASSERT_EQ(GetDIBits(dc2, rgb, 0, 4, dib8.data() + 40 + 1024, reinterpret_cast<BITMAPINFO*>(dib8.data()), DIB_RGB_COLORS), 4);
  EXPECT_EQ(h8->biSizeImage, 16u);
  ASSERT_TRUE(port::WriteBmpFile(dir.Win("eight.bmp"), dib8.data(), dib8.size()));
  auto file = ReadBytes(dir.Native("eight.bmp"));
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, file.data(), sizeof(fh));
  EXPECT_EQ(static_cast<DWORD>(fh.bfOffBits), 14u + 40u + 1024u);
  DeleteDC(dc2);
  DeleteObject(rgb);

  EXPECT_EQ(LoadImage(nullptr, dir.Win("missing.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  CBitmap none;
  EXPECT_FALSE(none.Attach(LoadImage(nullptr, dir.Win("missing.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));

  // A read-only file is not replaced.
  const std::string before = dir.Read("small.bmp");
  ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(port::WriteBmpFile(path, dib8.data(), dib8.size()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(dir.Read("small.bmp"), before);
}

TEST(Bitmaps, APictureLoadsWhateverItsNameSays) {
  // The same 3 x 2 picture written as PNG and as BMP, each under its own
  // name, under the other's, and under a name Qt has no built-in reader for.
  TempFolder dir;
  QImage picture(3, 2, QImage::Format_RGB32);
  const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                              {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(128, 128, 128)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.setPixel(x, y, colours[y][x]);
  const struct {
    const char* szFile;
    const char* szFormat;
  } cases[] = {{"p.png", "PNG"}, {"b.bmp", "BMP"}, {"png-bytes.bmp", "PNG"}, {"bmp-bytes.png", "BMP"},
               {"png-bytes.gif", "PNG"}, {"NAMED.PNG", "PNG"}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szFile);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.Native(c.szFile)), c.szFormat));
    HBITMAP hbm = static_cast<HBITMAP>(LoadImage(nullptr, dir.Win(c.szFile), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(hbm, nullptr);
    int w = 0, h = 0;
    const std::vector<uint32_t> px = gditest::Pixels(dc, hbm, w, h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(px[y * 3 + x], colours[y][x] & 0xFFFFFF) << x << "," << y;
    DeleteObject(hbm);
  }
  DeleteDC(dc);
  // A missing picture and a file of no picture at all give nothing.
  EXPECT_EQ(LoadImage(nullptr, dir.Win("missing.png"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  dir.Write("text.png", "not a picture");
  EXPECT_EQ(LoadImage(nullptr, dir.Win("text.png"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace

namespace {

// A bitmap of w x h whose every pixel differs from its neighbours.
void PaintPattern(CDC& dc, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dc.SetPixel(x, y, RGB((x * 37) % 256, (y * 53) % 256, (x * 11 + y * 7) % 256));
}

}  // namespace

TEST(Drawing, UnscaledCopiesTakeExactlyTheirSourcePixels) {
  // Source part, destination window origin, and copies inside one bitmap
  // (overlapping, both ways), which must read the source as it was before.
  const struct {
    const char* name;
    int srcX, srcY, orgX, orgY, dstX, dstY, w, h;
    bool sameBitmap;
  } cases[] = {
      {"whole", 0, 0, 0, 0, 0, 0, 40, 30, false},
      {"inner part", 7, 4, 0, 0, 3, 2, 20, 15, false},
      {"moved origin", 7, 4, 5, 3, 10, 10, 20, 15, false},
      {"part beyond the source", 30, 20, 0, 0, 0, 0, 20, 20, false},
      {"overlap to the right", 0, 0, 0, 0, 5, 3, 30, 20, true},
      {"overlap to the left", 5, 3, 0, 0, 0, 0, 30, 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemSurface src(40, 30);
    PaintPattern(src.dc, 40, 30);
    int w = 0, h = 0;
    const auto before = src.pixels(w, h);
    MemSurface other(48, 40);
    MemSurface& dst = c.sameBitmap ? src : other;
    const auto background = dst.pixels(w, h);
    dst.dc.SetWindowOrg(c.orgX, c.orgY);
    EXPECT_TRUE(dst.dc.BitBlt(c.dstX, c.dstY, c.w, c.h, &src.dc, c.srcX, c.srcY, SRCCOPY));
    dst.dc.SetWindowOrg(0, 0);
    const auto after = dst.pixels(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int sx = x + c.orgX - c.dstX + c.srcX, sy = y + c.orgY - c.dstY + c.srcY;
        const bool inside = x + c.orgX >= c.dstX && x + c.orgX < c.dstX + c.w && y + c.orgY >= c.dstY &&
                            y + c.orgY < c.dstY + c.h && sx < 40 && sy < 30;
        const uint32_t want = inside ? before[static_cast<size_t>(sy) * 40 + sx] : background[static_cast<size_t>(y) * w + x];
        ASSERT_EQ(after[static_cast<size_t>(y) * w + x], want) << x << "," << y;
      }
    }
  }
}

TEST(Bitmaps, ALargeBitmapMadeAgainStartsBlack) {
  // Big canvases reuse the storage of freed ones: none of the old picture shows.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2000, 1100, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    int w = 0, h = 0;
    const auto px = Pixels(dc.m_hDC, bitmap, w, h);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(std::count(px.begin(), px.end(), 0u), static_cast<long>(px.size()));
    dc.FillSolidRect(0, 0, 2000, 1100, RGB(250, 240, 230));
    dc.SelectObject(old);
  }
  // Rows given are every pixel, at a depth they are read at; at another the
  // bitmap starts black all the same.
  for (const int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    const std::vector<uint8_t> rows(static_cast<size_t>(2000) * 1100 * bits / 8, 0x40);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2000, 1100, 1, bits, rows.data()));
    CBitmap* old = dc.SelectObject(&bitmap);
    int w = 0, h = 0;
    const auto px = Pixels(dc.m_hDC, bitmap, w, h);
    const uint32_t want = bits == 32 ? Rgb(0x40, 0x40, 0x40) : 0u;
    EXPECT_EQ(std::count(px.begin(), px.end(), want), static_cast<long>(px.size()));
    dc.FillSolidRect(0, 0, 2000, 1100, RGB(250, 240, 230));
    dc.SelectObject(old);
  }
  CDC screen;
  screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr);
  for (int round = 0; round < 2; ++round) {
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 2000, 1100));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&canvas);
    EXPECT_EQ(dc.GetPixel(1999, 1099), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
    dc.FillSolidRect(0, 0, 2000, 1100, RGB(1, 2, 3));
    dc.SelectObject(old);
  }
}

TEST(Bitmaps, DibRowsAtEveryDepthAndInSlices) {
  // A 3 x 4 picture of colours every colour table holds exactly, read at each
  // depth bottom-up and top-down, whole and as a slice of two rows.
  const COLORREF colours[4][3] = {{RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)},
                                  {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 255, 255)},
                                  {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},
                                  {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)}};
  MemSurface s(3, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) s.dc.SetPixel(x, y, colours[y][x]);
  // The colour a DIB pixel stands for, through its colour table when it has one.
  auto colourAt = [](const std::vector<uint8_t>& info, const uint8_t* row, int bits, int x) -> COLORREF {
    const uint8_t* table = info.data() + sizeof(BITMAPINFOHEADER);
    auto entry = [&](int i) { return RGB(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]); };
    switch (bits) {
      case 1: return entry((row[x / 8] >> (7 - x % 8)) & 1);
      case 4: return entry((row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
      case 8: return entry(row[x]);
      case 16: {
        const int v = row[x * 2] | (row[x * 2 + 1] << 8);
        return RGB(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
      }
      case 24: return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
      default: return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    }
  };
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (bool topDown : {false, true}) {
      for (UINT start : {0u, 1u}) {
        const UINT lines = start == 0 ? 4u : 2u;
        SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown << ", from row " << start);
        const int nPal = bits <= 8 ? 1 << bits : 0;
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(nPal) * 4, 0xEE);
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        *h = BITMAPINFOHEADER{40, 3, topDown ? -4 : 4, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
        const size_t stride = ((3 * bits + 31) / 32) * 4;
        // A format query fills the header and the colour table only.
        ASSERT_EQ(GetDIBits(s.dc.m_hDC, s.bmp, 0, 4, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 1);
        EXPECT_EQ(h->biSizeImage, stride * 4);
        for (int i = 0; i < nPal; ++i) EXPECT_EQ(info[sizeof(BITMAPINFOHEADER) + i * 4 + 3], 0) << i;
        std::vector<uint8_t> rows(stride * lines, 0xEE);
        ASSERT_EQ(GetDIBits(s.dc.m_hDC, s.bmp, start, lines, rows.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                            DIB_RGB_COLORS),
                  static_cast<int>(lines));
        for (UINT i = 0; i < lines; ++i) {
          const uint8_t* row = rows.data() + stride * i;
          const int y = topDown ? static_cast<int>(start + i) : 3 - static_cast<int>(start + i);
          for (int x = 0; x < 3; ++x) {
            COLORREF want = colours[y][x];
            if (bits == 1) want = want == RGB(255, 255, 255) ? want : RGB(0, 0, 0);
            EXPECT_EQ(colourAt(info, row, bits, x), want) << "row " << i << " x " << x;
          }
          // Unused bits of the last byte and the row's padding are zero.
          const size_t used = (3 * static_cast<size_t>(bits) + 7) / 8;
          const int spareBits = static_cast<int>(used * 8 - 3 * static_cast<size_t>(bits));
          EXPECT_EQ(row[used - 1] & ((1 << spareBits) - 1), 0);
          for (size_t b = used; b < stride; ++b) EXPECT_EQ(row[b], 0) << "padding byte " << b;
          if (bits == 32) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x * 4 + 3], 0);
          }
        }
      }
    }
  }
}

TEST(Bitmaps, LargePicturesReadBackRowForRowWhateverTheBand) {
  // A picture large enough to be converted in parts: every pixel its own
  // colour, set through a 32-bit DIB and read at 24 and 32 bits, bottom-up
  // and top-down, whole and as a band that starts and ends inside it.
  const int w = 777, h = 701;
  const auto colour = [](int x, int y) -> uint32_t {
    return (static_cast<uint32_t>(x * 7 + y) & 0xFF) << 16 | (static_cast<uint32_t>(x ^ y) & 0xFF) << 8 |
           (static_cast<uint32_t>(x + y * 3) & 0xFF);
  };
  std::vector<uint32_t> source(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) source[static_cast<size_t>(y) * w + x] = colour(x, y);
  BITMAPINFOHEADER top{40, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP hbm = CreateBitmap(w, h, 1, 32, nullptr);
  ASSERT_EQ(SetDIBits(dc, hbm, 0, h, source.data(), reinterpret_cast<BITMAPINFO*>(&top), DIB_RGB_COLORS), h);
  for (WORD bits : {WORD{24}, WORD{32}}) {
    for (bool bTopDown : {false, true}) {
      for (UINT start : {0u, 5u}) {
        const UINT lines = start == 0 ? static_cast<UINT>(h) : 611u;
        SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << bTopDown << ", from row " << start);
        BITMAPINFOHEADER asked{40, w, bTopDown ? -h : h, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
        const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
        std::vector<uint8_t> rows(stride * lines, 0xEE);
        ASSERT_EQ(GetDIBits(dc, hbm, start, lines, rows.data(), reinterpret_cast<BITMAPINFO*>(&asked), DIB_RGB_COLORS),
                  static_cast<int>(lines));
        int nWrong = 0;
        for (UINT i = 0; i < lines; ++i) {
          const int y = bTopDown ? static_cast<int>(start + i) : h - 1 - static_cast<int>(start + i);
          const uint8_t* row = rows.data() + stride * i;
          for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
            const uint32_t got = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
            if (got != colour(x, y) || (bits == 32 && p[3] != 0)) ++nWrong;
          }
          for (size_t b = static_cast<size_t>(w) * (bits / 8); b < stride; ++b) nWrong += row[b] != 0;
        }
        EXPECT_EQ(nWrong, 0);
      }
    }
  }
  DeleteObject(hbm);
  DeleteDC(dc);
}

TEST(Bitmaps, DibsWithColourMasksReadAsTheirMasksSay) {
  // Each channel is scaled from its mask's width to 0..255, rounded: 16-bit
  // pixels in 5-6-5 and the default 5-5-5, 32-bit pixels in the usual and in
  // a 10-10-10 layout.
  const auto scaled = [](uint32_t v, uint32_t mask) -> int {
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<int>((((v & mask) >> shift) * 255 + max / 2) / max);
  };
  struct SCase {
    WORD bits;
    DWORD compression;
    uint32_t masks[3];
    std::vector<uint32_t> pixels;  // two rows of two
  } cases[] = {
      {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x0000, 0x8410, 0x07E1}},
      {16, BI_RGB, {0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x0001, 0x4210, 0x7C00}},
      {32, BI_RGB, {0xFF0000, 0x00FF00, 0x0000FF}, {0x00123456, 0x00FFFFFF, 0xAB000000, 0x00010203}},
      {32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x3FFFFFFF, 0x00000001, 0x20080200, 0x1FF7FDFF}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, masks " << std::hex << c.masks[0]);
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 12, 0);
    *reinterpret_cast<BITMAPINFOHEADER*>(info.data()) = BITMAPINFOHEADER{40, 2, -2, 1, c.bits, c.compression, 0, 0, 0, 0, 0};
    if (c.compression == BI_BITFIELDS) std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), c.masks, 12);
    const size_t stride = c.bits == 16 ? 4 : 8;
    std::vector<uint8_t> bits(stride * 2, 0);
    for (size_t i = 0; i < 4; ++i)
      std::memcpy(bits.data() + (i / 2) * stride + (i % 2) * (c.bits / 8), &c.pixels[i], c.bits / 8);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_EQ(SetDIBits(dc, hbm, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 2);
    int w = 0, h = 0;
    const std::vector<uint32_t> px = Pixels(dc, hbm, w, h);
    for (size_t i = 0; i < 4; ++i) {
      const uint32_t v = c.pixels[i];
      const uint32_t want = static_cast<uint32_t>(scaled(v, c.masks[0])) << 16 |
                            static_cast<uint32_t>(scaled(v, c.masks[1])) << 8 | static_cast<uint32_t>(scaled(v, c.masks[2]));
      EXPECT_EQ(px[i], want) << "pixel " << i;
    }
    DeleteObject(hbm);
    DeleteDC(dc);
  }
}

TEST(Drawing, TextAtTheCanvasEdgesShowsWhatFallsOnIt) {
  // Text placed partly or wholly outside a bitmap, with the window origin
  // moving it back in or out: whatever part reaches the bitmap is painted.
  const struct {
    const char* name;
    int x, y, orgX, orgY;
    bool ink;
  } cases[] = {
      {"inside", 10, 10, 0, 0, true},
      {"cut at the left", -40, 10, 0, 0, true},
      {"cut at the top", 10, -12, 0, 0, true},
      {"right of the bitmap", 90, 10, 0, 0, false},
      {"far above", 10, -200, 0, 0, false},
      {"brought in by the origin", 300, 300, 290, 290, true},
      {"taken out by the origin", 10, 10, -200, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemSurface s(80, 40);
    CFont font;
    font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    CFont* old = s.dc.SelectObject(&font);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetWindowOrg(c.orgX, c.orgY);
    s.dc.TextOut(c.x, c.y, CString(L"WMWMWM"));
    CRect box(c.x, c.y, c.x + 200, c.y + 30);
    s.dc.DrawText(CString(L"WMWMWM"), &box, DT_LEFT | DT_NOCLIP);
    s.dc.SetWindowOrg(0, 0);
    s.dc.SelectObject(old);
    int w = 0, h = 0;
    const auto px = s.pixels(w, h);
    EXPECT_EQ(DarkPixelsIn(px, w, 0, 0, w, h) > 0, c.ink);
  }
}

// Where each text goes, in the device's pixels, and the box that cuts it:
// what a test reads to find texts that overlap or do not fit.
TEST(Drawing, DrawnTextBoxesSayWhereEachTextWentAndWhatCutIt) {
  MemSurface s(200, 80);
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CFont* old = s.dc.SelectObject(&font);
  const CSize extent = s.dc.GetTextExtent(CString(L"Wide label"));
  port::CDrawnTextBoxes record;
  CRect narrow(40, 10, 60, 24);  // narrower than the text
  s.dc.DrawText(CString(L"Wide label"), &narrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect free(40, 30, 60, 44);
  s.dc.DrawText(CString(L"Wide label"), &free, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
  CRect measured(0, 0, 0, 0);
  s.dc.DrawText(CString(L"Only measured"), &measured, DT_SINGLELINE | DT_CALCRECT);
  s.dc.SetWindowOrg(5, -3);  // logical (10, 50) is device (5, 53)
  s.dc.TextOut(10, 50, CString(L"Moved"));
  s.dc.SetWindowOrg(0, 0);
  s.dc.SelectObject(old);

  const auto& boxes = record.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  // Centred on its box and cut by it at both sides.
  EXPECT_EQ(boxes[0].strText, CString(L"Wide label"));
  EXPECT_TRUE(boxes[0].bClipped);
  EXPECT_EQ(boxes[0].rcClip, CRect(40, 10, 60, 24));
  EXPECT_NEAR(boxes[0].rcText.Width(), extent.cx, 1);
  EXPECT_NEAR((boxes[0].rcText.left + boxes[0].rcText.right) / 2, 50, 1);
  EXPECT_LT(boxes[0].rcText.left, 40);
  EXPECT_GT(boxes[0].rcText.right, 60);
  EXPECT_NEAR(boxes[0].rcText.Height(), extent.cy, 1);
  // Not clipped: from the box's left, as wide as the text.
  EXPECT_FALSE(boxes[1].bClipped);
  EXPECT_EQ(boxes[1].rcText.left, 40);
  EXPECT_NEAR(boxes[1].rcText.Width(), extent.cx, 1);
  // In the device's pixels, whatever the window origin.
  EXPECT_EQ(boxes[2].strText, CString(L"Moved"));
  EXPECT_EQ(boxes[2].rcText.TopLeft(), CPoint(5, 53));
  EXPECT_FALSE(boxes[2].bClipped);
  EXPECT_EQ(boxes[2].hDC, s.dc.GetSafeHdc());
}

// The record's ink of a text is where its glyphs put pixels: within a pixel
// of the box around every pixel the text painted, inside its line box.
TEST(Drawing, DrawnTextBoxesSayWhereTheInkIs) {
  // Capitals, none, descenders, accents and a second script.
  for (const wchar_t* szText : {L"Moved", L"ace", L"gjpq", L"\u00C4 \u0419y"}) {
    SCOPED_TRACE(port::WideToMultiByte(szText, CP_UTF8));
    MemSurface s(120, 60);
    CFont font;
    font.CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    CFont* old = s.dc.SelectObject(&font);
    port::CDrawnTextBoxes record;
    s.dc.TextOut(10, 12, CString(szText));
    s.dc.SelectObject(old);
    ASSERT_EQ(record.Boxes().size(), 1u);
    const CRect ink = record.Boxes()[0].rcInk;
    const CRect line = record.Boxes()[0].rcText;
    int w = 0, h = 0;
    const std::vector<uint32_t> px = s.pixels(w, h);
    CRect painted(w, h, 0, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (DarkPixelsIn(px, w, x, y, x + 1, y + 1) != 0)
          painted.UnionRect(painted.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : painted, CRect(x, y, x + 1, y + 1));
    ASSERT_FALSE(painted.IsRectEmpty());
    EXPECT_LE(std::abs(ink.left - painted.left), 1) << ink.left << " " << painted.left;
    EXPECT_LE(std::abs(ink.top - painted.top), 1) << ink.top << " " << painted.top;
    EXPECT_LE(std::abs(ink.right - painted.right), 1) << ink.right << " " << painted.right;
    EXPECT_LE(std::abs(ink.bottom - painted.bottom), 1) << ink.bottom << " " << painted.bottom;
    EXPECT_GE(ink.top, line.top);
    EXPECT_LE(ink.bottom, line.bottom);
  }
  // A text of blanks has no ink.
  MemSurface s(60, 30);
  port::CDrawnTextBoxes record;
  s.dc.TextOut(5, 5, CString(L"   "));
  ASSERT_EQ(record.Boxes().size(), 1u);
  EXPECT_TRUE(record.Boxes()[0].rcInk.IsRectEmpty());
}
