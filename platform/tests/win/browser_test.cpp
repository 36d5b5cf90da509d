// The web-browser control on plain pages: the text decoded by its
// byte-order mark, pictures found beside the page whatever the case of their
// names or at their "file:" address, missing pictures drawn as empty boxes,
// and the count of the pictures a page holds.
#include <QImage>
#include <string>

#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "webbrowser2.h"
#include "win/codepage.h"

namespace {

// A 2 × 2 picture as a .bmp file.
std::string SmallBitmap() {
  std::string b(54 + 16, '\0');
  auto put32 = [&](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<unsigned>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  b[26] = 1;
  b[28] = 24;
  put32(34, 16);
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(0x40);
  return b;
}

std::string Utf16(const std::wstring& text, bool bLittle) {
  std::string out = bLittle ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
  for (wchar_t c : text) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>((c >> 8) & 0xFF);
    out += bLittle ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

class BrowserTest : public testsupport::ModalTest, public testsupport::TempFolder {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr));
    ASSERT_TRUE(m_browser.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 100));
    MakeFolder("RESULT/Image");
    Write("RESULT/Image/System0.BMP", SmallBitmap());
    Write("pic/ODU2.bmp", SmallBitmap());
  }
  void TearDown() override {
    m_browser.DestroyWindow();
    m_host.DestroyWindow();
    testsupport::ModalTest::TearDown();
  }
  CWnd m_host;
  CWebBrowser2 m_browser;
};

TEST_F(BrowserTest, DecodesPagesByTheirByteOrderMark) {
  const std::wstring html = L"<html><body><p>Gr\u00F6\u00DFe \u0424 25&#8451;</p></body></html>";
  const struct {
    const char* szName;
    std::string bytes;
  } cases[] = {
      {"utf16le.htm", Utf16(html, true)},
      {"utf16be.htm", Utf16(html, false)},
      {"utf8bom.htm", "\xEF\xBB\xBF" + port::WideToMultiByte(html, CP_UTF8)},
      {"utf8.htm", port::WideToMultiByte(html, CP_UTF8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    Write(c.szName, c.bytes);
    m_browser.Navigate(Win(c.szName));
    EXPECT_EQ(m_browser.GetDocumentText(), CString(L"Gr\u00F6\u00DFe \u0424 25\u2103"));
    EXPECT_EQ(m_browser.GetImageCount(), 0);
  }
}

TEST_F(BrowserTest, FindsPicturesBesideThePageAndDrawsMissingOnesAsBoxes) {
  const std::string url = "file://" + Native("pic/ODU2.bmp");
  const std::wstring html = L"<html><body><table><tr><td><img src=\"image/System0.bmp\"></td></tr></table>"
                            L"<p><img src=\"" + port::MultiByteToWide(url, CP_UTF8) +
                            L"\"> <img src=\"image/System0_Electric.bmp\"></p></body></html>";
  Write("RESULT/result.htm", Utf16(html, true));
  m_browser.Navigate(Win("result/result.htm"));
  EXPECT_EQ(m_browser.GetImageCount(), 3);
  m_host.ShowWindow(SW_SHOW);
  ASSERT_TRUE(testsupport::SavePicture(&m_browser, "browser_pictures.png"));
  // The grab shows the two pictures (2 × 2 pixels of grey 0x40 each) and the
  // box of the missing one (a frame of grey 0xA0).
  QImage grab(QString::fromStdString(testsupport::OutputPath("browser_pictures.png").string()));
  ASSERT_FALSE(grab.isNull());
  int nPicture = 0, nBox = 0;
  for (int y = 0; y < grab.height(); ++y)
    for (int x = 0; x < grab.width(); ++x) {
      const QRgb p = grab.pixel(x, y);
      nPicture += qRed(p) == 0x40 && qGreen(p) == 0x40 && qBlue(p) == 0x40;
      nBox += qRed(p) == 0xA0 && qGreen(p) == 0xA0 && qBlue(p) == 0xA0;
    }
  EXPECT_EQ(nPicture, 8);
  EXPECT_EQ(nBox, 2 * 48 + 2 * 34);
}

}  // namespace
