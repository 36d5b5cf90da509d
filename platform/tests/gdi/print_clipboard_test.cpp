// Printing to a PDF file when no printer is used, the clipboard, and image lists.
#include <cstdio>
#include <cstring>

#include "gdi_test_util.h"
#include "gdiplus.h"

using namespace gditest;

namespace {

// Counts the pixels of a binary PPM (P6) that are close to a colour.
int CountColour(const std::vector<uint8_t>& ppm, int r, int g, int b) {
  // Header: "P6", width, height, max value, each separated by white space.
  size_t pos = 0;
  int fields[3] = {0, 0, 0};
  if (ppm.size() < 2 || ppm[0] != 'P' || ppm[1] != '6') return -1;
  pos = 2;
  for (int& f : fields) {
    while (pos < ppm.size() && std::isspace(ppm[pos])) ++pos;
    while (pos < ppm.size() && std::isdigit(ppm[pos])) f = f * 10 + (ppm[pos++] - '0');
  }
  ++pos;
  int n = 0;
  for (size_t i = pos; i + 2 < ppm.size(); i += 3) {
    if (std::abs(ppm[i] - r) < 40 && std::abs(ppm[i + 1] - g) < 40 && std::abs(ppm[i + 2] - b) < 40) ++n;
  }
  return n;
}

TEST(Printing, APageGoesToAPdfFileThatShowsTheDrawing) {
  const std::filesystem::path printed = testsupport::FreshOutputFolder("printed-page");
  port::SetPrintToFileOnly(true);
  port::SetPrintToFileFolder(testsupport::WinPath(printed));
  CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION);
  ASSERT_EQ(dlg.DoModal(), 1);
  CDC dc;
  ASSERT_TRUE(dc.Attach(dlg.GetPrinterDC()));
  EXPECT_TRUE(dc.IsPrinting());
  const int pageW = dc.GetDeviceCaps(HORZRES);
  const int pageH = dc.GetDeviceCaps(VERTRES);
  EXPECT_GT(pageW, 2000);  // an A4 page at printer resolution
  EXPECT_GT(pageH, pageW);
  ASSERT_GT(dc.StartDoc(L"\\result\\image\\Sys1.bmp"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  // A red box over the left half of the page, a green one below it.
  dc.FillSolidRect(0, 0, pageW / 2, pageH / 4, RGB(255, 0, 0));
  dc.FillSolidRect(0, pageH / 2, pageW / 2, pageH / 4, RGB(0, 160, 0));
  CFont font;
  font.CreatePointFont(240, L"Arial", &dc);
  CFont* old = dc.SelectObject(&font);
  dc.TextOut(pageW / 2 + 100, 100, CString(L"Sys1"));
  dc.SelectObject(old);
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  dc.DeleteDC();

  const std::string pdf = port::NativePath(static_cast<LPCWSTR>(port::LastPrintFile()));
  EXPECT_EQ(pdf, (printed / "Sys1.bmp.pdf").string());
  auto bytes = ReadBytes(pdf);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftoppm is not installed (scripts/setup.sh installs poppler-utils)";
  }
  const std::string cmd = "pdftoppm -r 30 -f 1 -l 1 '" + pdf + "' '" + (printed / "page").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string ppmPath;
  for (const auto& e : std::filesystem::directory_iterator(printed)) {
    if (e.path().extension() == ".ppm") ppmPath = e.path().string();
  }
  ASSERT_FALSE(ppmPath.empty());
  auto ppm = ReadBytes(ppmPath);
  // At 30 dpi an A4 page is about 248 x 351 pixels: each box covers about
  // a quarter of the width times a quarter of the height.
  EXPECT_GT(CountColour(ppm, 255, 0, 0), 4000);
  EXPECT_GT(CountColour(ppm, 0, 160, 0), 4000);
  EXPECT_GT(CountColour(ppm, 0, 0, 0), 10);  // the text
  port::SetPrintToFileOnly(false);
}

TEST(Printing, AbortLeavesNoFileAndNamesNeverOverwrite) {
  TempFolder dir;
  port::SetPrintToFileOnly(true);
  port::SetPrintToFileFolder(dir.Win());
  CPrintDialog dlg(FALSE);
  ASSERT_TRUE(dlg.GetDefaults());
  CDC dc;
  dc.Attach(dlg.GetPrinterDC());
  EXPECT_EQ(dc.StartPage(), SP_ERROR);  // no document yet
  ASSERT_GT(dc.StartDoc(L"..\\..\\etc\\report"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.AbortDoc();
  EXPECT_TRUE(std::filesystem::is_empty(dir.Native()));
  // Two documents of one name: the second does not replace the first; a
  // document name never leads out of the print folder.
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(dc.StartDoc(L"..\\..\\etc\\report"), 0);
    dc.StartPage();
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Native("report.pdf")));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("report (2).pdf")));
  port::SetPrintToFileOnly(false);
}

TEST(Clipboard, UnicodeTextAndBitmapsRoundTrip) {
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // one opener at a time
  ASSERT_TRUE(EmptyClipboard());
  const std::wstring text = L"Pipe \u00d8 22 \u2192 \U0001F600";
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(h);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HANDLE got = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(got))), text);
  GlobalUnlock(got);

  // A bitmap replaces the text.
  EmptyClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HDC screen = port::CreateDisplayDC();
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 4);
  HGDIOBJ old = SelectObject(mem, bmp);
  CDC::FromHandle(mem)->FillSolidRect(0, 0, 8, 4, RGB(10, 200, 30));
  SelectObject(mem, old);
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bmp), bmp);  // the clipboard owns it now
  HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(back, nullptr);
  BITMAP bm{};
  GetObject(back, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 4);
  int w, hh;
  auto px = Pixels(mem, back, w, hh);
  EXPECT_EQ(px[0], Rgb(10, 200, 30));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(reinterpret_cast<BITMAPINFOHEADER*>(GlobalLock(dib))->biWidth, 8);
  GlobalUnlock(dib);
  EmptyClipboard();
  CloseClipboard();
  DeleteDC(mem);
  DeleteDC(screen);
}

TEST(ImageLists, StripsMasksAndDrawing) {
  HDC screen = port::CreateDisplayDC();
  CDC mem;
  mem.Attach(CreateCompatibleDC(screen));
  // A strip of three 4 x 4 images: red, magenta (the mask colour), blue.
  CBitmap strip;
  strip.Attach(CreateCompatibleBitmap(screen, 12, 4));
  CBitmap* old = mem.SelectObject(&strip);
  mem.FillSolidRect(0, 0, 4, 4, RGB(255, 0, 0));
  mem.FillSolidRect(4, 0, 4, 4, RGB(255, 0, 255));
  mem.FillSolidRect(8, 0, 4, 4, RGB(0, 0, 255));
  mem.SelectObject(old);
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 4));
  EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 3);

  CBitmap target;
  target.Attach(CreateCompatibleBitmap(screen, 12, 4));
  old = mem.SelectObject(&target);
  mem.FillSolidRect(0, 0, 12, 4, RGB(255, 255, 255));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.Draw(&mem, i, CPoint(i * 4, 0), ILD_NORMAL));
  EXPECT_FALSE(list.Draw(&mem, 3, CPoint(0, 0), ILD_NORMAL));
  EXPECT_EQ(mem.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(mem.GetPixel(5, 1), RGB(255, 255, 255));  // masked: the background shows
  EXPECT_EQ(mem.GetPixel(9, 1), RGB(0, 0, 255));
  mem.SelectObject(old);
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(list.GetImageCount(), 2);
  DeleteDC(screen);
}

}  // namespace

namespace {

// A 1 x 1 GIF whose only pixel is red.
const uint8_t kRedGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C,
                           0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

TEST(Pictures, GifsLoadForDisplayAndDrawThroughGdiPlus) {
  TempFolder dir;
  {
    std::ofstream f(dir.Native("red.gif"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(kRedGif), sizeof(kRedGif));
  }
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  {
    Gdiplus::Image image(dir.Win("red.gif"));
    ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(image.GetWidth(), 1u);
    HDC screen = port::CreateDisplayDC();
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 6, 6);
    SelectObject(mem, bmp);
    PatBlt(mem, 0, 0, 6, 6, WHITENESS);
    Gdiplus::Graphics g(mem);
    EXPECT_EQ(g.DrawImage(&image, Gdiplus::Rect(1, 1, 4, 4)), Gdiplus::Ok);
    EXPECT_EQ(CDC::FromHandle(mem)->GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(CDC::FromHandle(mem)->GetPixel(5, 5), RGB(255, 255, 255));
    // A picture that cannot be loaded reports it and draws nothing.
    Gdiplus::Image missing(dir.Win("missing.gif"));
    EXPECT_EQ(missing.GetLastStatus(), Gdiplus::FileNotFound);
    EXPECT_EQ(missing.GetWidth(), 0u);
    EXPECT_NE(g.DrawImage(&missing, 0, 0), Gdiplus::Ok);
    EXPECT_EQ(CDC::FromHandle(mem)->GetPixel(0, 0), RGB(255, 255, 255));
    DeleteDC(mem);
    DeleteObject(bmp);
    DeleteDC(screen);
  }
  Gdiplus::GdiplusShutdown(token);
  // LoadImage reads other picture formats from files too.
  HBITMAP gif = static_cast<HBITMAP>(LoadImage(nullptr, dir.Win("red.gif"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(gif, nullptr);
  BITMAP bm{};
  GetObject(gif, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  DeleteObject(gif);
}

}  // namespace
