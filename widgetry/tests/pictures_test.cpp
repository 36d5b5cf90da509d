// The pictures the program folder ships for the controls: the option dialog's
// image and the menu button's default icons.
#include <cstring>
#include <fstream>
#include <vector>

#include "FileTools.h"
#include "SmallControls.h"
#include "win/paths.h"
#include "widgetry_fixture.h"

namespace {

struct Pixels {
  int cx = 0, cy = 0;
  std::vector<COLORREF> colors;  // top row first
  int Count(COLORREF cr) const { return static_cast<int>(std::count(colors.begin(), colors.end(), cr)); }
};

// The size and colours of a bitmap, read back as 32 bits per pixel.
Pixels Read(HBITMAP hbm) {
  Pixels px;
  BITMAP bm{};
  if (!hbm || !GetObject(hbm, sizeof(bm), &bm)) return px;
  px.cx = bm.bmWidth;
  px.cy = bm.bmHeight;
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{40, bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 4);
  HDC dc = CreateCompatibleDC(nullptr);
  const int nLines = GetDIBits(dc, hbm, 0, bm.bmHeight, bits.data(), &bmi, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (nLines != bm.bmHeight) return px;
  for (size_t i = 0; i < bits.size(); i += 4) px.colors.push_back(RGB(bits[i + 2], bits[i + 1], bits[i]));
  return px;
}

// The test program lives beside the program folder; resources are looked up in
// the program folder, where the libraries are.
class PicturesTest : public WidgetryTest {
 protected:
  void SetUp() override {
    WidgetryTest::SetUp();
    port::SetProgramFolder(FilePath().str());
  }
  void TearDown() override {
    port::SetProgramFolder(L"");
    WidgetryTest::TearDown();
  }
};

// The option image is a 24-bit Windows BMP of the size the dialog shows it at,
// a drawing on the colour the dialog treats as transparent.
TEST_F(PicturesTest, OptionImageIsAWindowsBitmapOnItsTransparentColour) {
  const CString strPath = FilePath() + L"\\res\\OptionImage.bmp";
  std::ifstream file(port::NativePath(strPath.str()), std::ios::binary);
  ASSERT_TRUE(file) << "res/OptionImage.bmp is not in the program folder";
  char header[30] = {};
  file.read(header, sizeof(header));
  EXPECT_EQ(std::string(header, 2), "BM");
  uint16_t nBits = 0;
  std::memcpy(&nBits, header + 28, sizeof(nBits));
  EXPECT_EQ(nBits, 24);

  HBITMAP hbm = static_cast<HBITMAP>(::LoadImage(nullptr, strPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hbm, nullptr);
  const Pixels px = Read(hbm);
  DeleteObject(hbm);
  EXPECT_EQ(px.cx, 60);
  EXPECT_EQ(px.cy, 40);
  ASSERT_EQ(px.colors.size(), 60u * 40u);
  const int nTransparent = px.Count(RGB(255, 0, 255));
  EXPECT_EQ(px.colors.front(), RGB(255, 0, 255));  // the corners show through
  EXPECT_GT(nTransparent, 0);
  EXPECT_GT(static_cast<int>(px.colors.size()) - nTransparent, 600);  // a drawing, not an empty frame
}

class CPlainMenuBtn : public CMenuBtn {
 public:
  CPlainMenuBtn() : CMenuBtn(nullptr) {}
  void OnMenuItemClicked() override {}
};

// A menu button without icons of its own shows the two default icons: 16 x 16,
// each a drawing with a transparent surround, and different from each other.
TEST_F(PicturesTest, MenuButtonWithoutIconsShowsTheDefaultIcons) {
  CHostWnd host;
  ASSERT_TRUE(host.CreateHost());
  CPlainMenuBtn btn;
  btn.m_Item.m_nStyle = 1;
  btn.CreateBtn(CRect(10, 10, 60, 60), 600, &host, TRUE);
  std::vector<Pixels> icons;
  for (HICON hIcon : {btn.GetIconIn(), btn.GetIconOut()}) {
    ASSERT_NE(hIcon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hIcon, &info));
    const Pixels color = Read(info.hbmColor);
    const Pixels mask = Read(info.hbmMask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(color.cx, 16);
    EXPECT_EQ(color.cy, 16);
    ASSERT_EQ(mask.colors.size(), 256u);
    const int nOpaque = mask.Count(RGB(0, 0, 0));
    EXPECT_GT(nOpaque, 100);  // the drawing
    EXPECT_LT(nOpaque, 256);  // and the corners stay transparent
    icons.push_back(color);
  }
  EXPECT_NE(icons[0].colors, icons[1].colors);
}

}  // namespace
