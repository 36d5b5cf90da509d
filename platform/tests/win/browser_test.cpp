// The web-browser control on plain pages: the text decoded by its
// byte-order mark, pictures found beside the page whatever the case of their
// names or at their "file:" address, missing pictures drawn as empty boxes,
// the count of the pictures a page holds, and the page printed at the sizes
// the screen shows; a page of any size read whole, coming into the view in
// pieces that show as the whole page does; a long page read off the event
// loop, in parts that join into the page read whole, laid out to its end
// (when its view shows, for a page read while it is hidden) with its pictures
// read only when painted, and never shown over a page navigated to after it,
// and a page dropped while it is read stops being read; a program that ends
// while a page is read ends cleanly.
#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "port/responder.h"
#include "testsupport/Command.h"
#include "testsupport/Modals.h"
#include "testsupport/Output.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "webbrowser2.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace {

// A picture of one grey as a .bmp file of 24 bits a pixel.
std::string GreyBitmap(unsigned nWidth, unsigned nHeight, unsigned char grey) {
  const unsigned nStride = (nWidth * 3 + 3) & ~3u;
  std::string b(54 + nStride * nHeight, '\0');
  auto put32 = [&](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<unsigned>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, nWidth);
  put32(22, nHeight);
  b[26] = 1;
  b[28] = 24;
  put32(34, nStride * nHeight);
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(grey);
  return b;
}

// A 2 × 2 picture of grey 0x40.
std::string SmallBitmap() { return GreyBitmap(2, 2, 0x40); }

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

// A page beyond 64 MB (the view once read only that much) is read whole:
// the view shows its start at once and, once the rest has come in from the
// event loop, its last table.
TEST_F(BrowserTest, ReadsAPageBeyond64MegabytesWhole) {
  std::string page = "<html><head><title>Long</title></head><body><p>the first paragraph</p><!--";
  page.append(65u << 20, 'x');
  page += "--><table><tr><td>a table</td></tr></table><table><tr><td>the last table</td></tr></table></body></html>";
  Write("long.htm", page);
  page = std::string();
  m_host.ShowWindow(SW_SHOW);
  m_browser.Navigate(Win("long.htm"));
  EXPECT_TRUE(m_browser.GetBusy());
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  const CString szText = m_browser.GetDocumentText();
  EXPECT_EQ(szText.Find(L"the first paragraph"), 0);
  EXPECT_GT(szText.Find(L"the last table"), 0);
}

// A page read in pieces shows as the same page read at once: the same text,
// and the same picture, the page's style sheet applied to every piece. The
// tables of the first page lie apart by comments, so that each begins a piece.
TEST_F(BrowserTest, APageInPiecesShowsAsTheWholePage) {
  const std::string head =
      "<html><head><style type=\"text/css\">td.red { background-color: #FF0000; } "
      "td.b { border-bottom: 2px solid #0000FF; }</style></head><body>";
  std::string pieces = head, whole = head;
  for (int i = 0; i < 5; ++i) {
    const std::string table = "<p>Title " + std::to_string(i) +
                              "</p><table cellspacing=\"0\"><tr><td class=\"red b\">cell " + std::to_string(i) +
                              "</td><td>&amp; more</td></tr></table>";
    pieces += table + "<!--" + std::string(70000, '-') + "-->";
    whole += table;
  }
  pieces += "</body></html>";
  whole += "</body></html>";
  Write("pieces.htm", pieces);
  Write("whole.htm", whole);
  m_host.ShowWindow(SW_SHOW);
  QImage pictures[2];
  CString texts[2];
  const char* names[] = {"pieces.htm", "whole.htm"};
  for (int i = 0; i < 2; ++i) {
    m_browser.Navigate(Win(names[i]));
    EXPECT_EQ(m_browser.GetBusy() != FALSE, i == 0);
    ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 60000));
    texts[i] = m_browser.GetDocumentText();
    const std::string picture = std::string("browser_") + names[i] + ".png";
    ASSERT_TRUE(testsupport::SavePicture(&m_browser, picture));
    pictures[i] = QImage(QString::fromStdString(testsupport::OutputPath(picture).string()));
  }
  EXPECT_EQ(texts[0], texts[1]);
  const int nLast = texts[0].Find(L"cell 4");
  EXPECT_GT(nLast, 0);
  EXPECT_GT(texts[0].Find(L"& more", nLast), nLast);
  ASSERT_FALSE(pictures[0].isNull());
  EXPECT_TRUE(pictures[0] == pictures[1]);
  int nRed = 0;
  for (int y = 0; y < pictures[0].height(); ++y)
    for (int x = 0; x < pictures[0].width(); ++x) nRed += pictures[0].pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_GT(nRed, 5 * 20);
}

// A page of nTables tables of a few rows, its name in its first paragraph and
// in its last table.
std::string TablesPage(const std::string& name, int nTables) {
  std::string page = "<html><head><style type=\"text/css\">td.b { border-bottom: 1px solid #7F8FA6; }</style></head>"
                     "<body><p>" + name + " begins</p>";
  for (int i = 0; i < nTables; ++i) {
    page += "<table width=\"100%\" cellspacing=\"0\">";
    for (int row = 0; row < 4; ++row)
      page += "<tr><td class=\"b\">" + name + " " + std::to_string(i) + "." + std::to_string(row) +
              "</td><td class=\"b\">12.7</td><td class=\"b\">&amp; more</td></tr>";
    page += "</table>";
  }
  return page + "<table><tr><td>" + name + " ends</td></tr></table></body></html>";
}

// The view whose page begins with the text.
QTextBrowser* ViewShowing(const QString& start) {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* b = qobject_cast<QTextBrowser*>(w); b && b->document()->firstBlock().text().startsWith(start)) return b;
  return nullptr;
}

// A long page is in the view once read, and the view's scroll range comes to
// cover the whole page as laid out at the view's width, so that its end can be
// reached.
TEST_F(BrowserTest, ALongPageIsLaidOutToItsEnd) {
  const std::string page = TablesPage("long", 1500);
  Write("long.htm", page);
  m_host.ShowWindow(SW_SHOW);
  m_browser.Navigate(Win("long.htm"));
  EXPECT_TRUE(m_browser.GetBusy());
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  const CString szText = m_browser.GetDocumentText();
  EXPECT_EQ(szText.Find(L"long begins"), 0);
  EXPECT_GT(szText.Find(L"long ends"), szText.Find(L"long 1499.3"));

  QTextBrowser* view = ViewShowing("long begins");
  ASSERT_NE(view, nullptr);
  // The same page laid out whole, apart from the view.
  QTextDocument whole;
  whole.setDefaultFont(view->document()->defaultFont());
  whole.setDocumentMargin(view->document()->documentMargin());
  whole.setHtml(QString::fromStdString(page));
  auto reaches = [&] {
    whole.setTextWidth(view->viewport()->width());
    const int nHeight = qRound(whole.documentLayout()->documentSize().height());
    return view->verticalScrollBar()->maximum() == nHeight - view->viewport()->height();
  };
  EXPECT_TRUE(port::PumpUntil(reaches, 120000)) << view->verticalScrollBar()->maximum();
}

// The block of the view's page that holds the text, and whether it is laid out.
bool LaidOut(QTextBrowser* view, const QString& text) {
  const QTextBlock block = view->document()->find(text).block();
  return block.isValid() && block.layout() != nullptr && block.layout()->lineCount() > 0;
}

// Laying out a long page reads no picture: each takes the size its file's
// header gives (one side given keeps the picture's proportions), and a
// picture's file is read when the picture is first painted.
TEST_F(BrowserTest, ALongPagesPicturesAreReadWhenPainted) {
  Write("pics/Wide.bmp", GreyBitmap(60, 20, 0x50));
  std::string page = TablesPage("pictures", 1500);
  page.insert(page.rfind("</body>"),
              "<p>drawings <img src=\"pics/Wide.bmp\"> <img src=\"pics/Wide.bmp\" width=\"30\"></p>");
  Write("pictures.htm", page);
  m_host.ShowWindow(SW_SHOW);
  const long nRead = port::PageReadings().nPictures;
  m_browser.Navigate(Win("pictures.htm"));
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  QTextBrowser* view = ViewShowing("pictures begins");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(port::PumpUntil([&] { return LaidOut(view, "drawings"); }, 120000));
  EXPECT_EQ(port::PageReadings().nPictures, nRead);
  std::vector<QSize> sizes;
  for (QTextBlock::iterator it = view->document()->find("drawings").block().begin(); !it.atEnd(); ++it)
    if (const QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat())
      sizes.emplace_back(qRound(format.toImageFormat().width()), qRound(format.toImageFormat().height()));
  EXPECT_EQ(sizes, (std::vector<QSize>{{60, 20}, {30, 10}}));
  EXPECT_EQ(m_browser.GetImageCount(), 2);

  // Painted at the end of the page: read, and shown at those sizes.
  ASSERT_TRUE(port::PumpUntil([&] { return LaidOut(view, "pictures ends"); }, 120000));
  const int nHeight = qRound(view->document()->documentLayout()->documentSize().height());
  ASSERT_TRUE(port::PumpUntil(
      [&] { return view->verticalScrollBar()->maximum() == nHeight - view->viewport()->height(); }, 120000));
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  ASSERT_TRUE(testsupport::SavePicture(&m_browser, "browser_pictures_painted.png"));
  EXPECT_GT(port::PageReadings().nPictures, nRead);
  QImage grab(QString::fromStdString(testsupport::OutputPath("browser_pictures_painted.png").string()));
  ASSERT_FALSE(grab.isNull());
  // The pictures' grey in runs of ten pixels or more (the text's edges have
  // single pixels of any grey).
  int nGrey = 0;
  for (int y = 0; y < grab.height(); ++y)
    for (int x = 0, nRun = 0; x <= grab.width(); ++x) {
      if (x < grab.width() && grab.pixel(x, y) == qRgb(0x50, 0x50, 0x50)) {
        ++nRun;
        continue;
      }
      if (nRun >= 10) nGrey += nRun;
      nRun = 0;
    }
  EXPECT_EQ(nGrey, 60 * 20 + 30 * 10);
}

// A page navigated to again as it was, its pictures' files as they were,
// stays in the view as it is shown (nothing is read or laid out again); the
// page written otherwise, or a picture's file written again, is read anew.
TEST_F(BrowserTest, APageShownAgainUnchangedIsNotReadAgain) {
  std::string page = TablesPage("again", 1500);
  page.insert(page.rfind("</body>"), "<p>drawing <img src=\"pics/Again.bmp\"></p>");
  const struct {
    const char* szCase;
    std::function<void()> change;
    bool bKept;
  } cases[] = {
      {"unchanged", [] {}, true},
      {"a picture written again", [&] { Write("pics/Again.bmp", GreyBitmap(30, 20, 0x50)); }, false},
      {"the page written otherwise", [&] { Write("again.htm", page + " "); }, false},
  };
  m_host.ShowWindow(SW_SHOW);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    Write("pics/Again.bmp", GreyBitmap(20, 20, 0x50));
    Write("again.htm", page);
    m_browser.Navigate(Win("again.htm"));
    ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
    QTextBrowser* view = ViewShowing("again begins");
    ASSERT_NE(view, nullptr);
    const QTextDocument* pShown = view->document();
    const long nPieces = port::PageReadings().nPieces;
    c.change();
    m_browser.Navigate(Win("again.htm"));
    EXPECT_EQ(m_browser.GetBusy() == FALSE, c.bKept);
    ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
    EXPECT_EQ(view->document() == pShown, c.bKept);
    EXPECT_EQ(port::PageReadings().nPieces == nPieces, c.bKept);
    EXPECT_GT(m_browser.GetDocumentText().Find(L"again ends"), 0);
    EXPECT_EQ(m_browser.GetImageCount(), 1);
  }
}

// A page read while its view is hidden is laid out when the view shows:
// meanwhile the window's event loop comes to rest without laying it out.
TEST_F(BrowserTest, APageReadWhileHiddenIsLaidOutWhenShown) {
  Write("hidden.htm", TablesPage("hidden", 1500));
  m_browser.Navigate(Win("hidden.htm"));
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  QTextBrowser* view = ViewShowing("hidden begins");
  ASSERT_NE(view, nullptr);
  QAbstractEventDispatcher* pDispatcher = QAbstractEventDispatcher::instance();
  ASSERT_NE(pDispatcher, nullptr);
  int nRounds = 0;
  while (nRounds < 100000 && pDispatcher->processEvents(QEventLoop::AllEvents)) ++nRounds;
  EXPECT_LT(nRounds, 100000);
  EXPECT_FALSE(LaidOut(view, "hidden ends"));
  m_host.ShowWindow(SW_SHOW);
  EXPECT_TRUE(port::PumpUntil([&] { return LaidOut(view, "hidden ends"); }, 120000));
  // Asked for while hidden, the page is there whole.
  m_host.ShowWindow(SW_HIDE);
  m_browser.Navigate(Win("hidden.htm"));
  EXPECT_GT(m_browser.GetDocumentText().Find(L"hidden ends"), 0);
}

// Whether the last table of the view's page, holding the text, is laid out
// (found from the page's end: a search from its start takes long).
bool EndLaidOut(QTextBrowser* view, const QString& text) {
  QTextBlock block = view->document()->lastBlock();
  for (int i = 0; i < 6 && block.isValid(); ++i, block = block.previous())
    if (block.text() == text) return block.layout() != nullptr && block.layout()->lineCount() > 0;
  return false;
}

// While the pages' layouts are held (work on the window's thread that lets
// the window answer between its steps), a page shown is not laid out from
// the event loop; let go, it is laid out to its end.
TEST_F(BrowserTest, AHeldLayoutWaitsUntilLetGo) {
  Write("held.htm", TablesPage("held", 3000));
  m_host.ShowWindow(SW_SHOW);
  struct SHold {
    bool bHeld = true;
    SHold() { port::HoldPageLayouts(true); }
    void LetGo() {
      if (bHeld) port::HoldPageLayouts(false);
      bHeld = false;
    }
    ~SHold() { LetGo(); }
  } hold;
  m_browser.Navigate(Win("held.htm"));
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  QTextBrowser* view = ViewShowing("held begins");
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 200; ++i) port::PumpMessages();
  EXPECT_FALSE(EndLaidOut(view, "held ends"));
  hold.LetGo();
  EXPECT_TRUE(port::PumpUntil([&] { return EndLaidOut(view, "held ends"); }, 120000));
}

// A long page read in parts on several threads and joined is the same
// document as the page read whole: its text, tables, formats and pictures,
// with headings, paragraphs and a nested table between the tables where the
// parts meet.
TEST_F(BrowserTest, ALongPageReadInPartsIsThePageReadWhole) {
  std::string page = "<html><head><style type=\"text/css\">td.b { border-bottom: 1px solid #7F8FA6; }"
                     " h2 { color: #204080; }</style></head><body><p>parts begin</p>";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 7 == 0) page += "<h2>System " + n + "</h2><p>Before <b>table</b> " + n + "<img src=\"pic/ODU2.bmp\"></p>";
    page += "<table width=\"100%\" cellspacing=\"0\" border=\"1\" style=\"border-collapse: collapse\">";
    for (int row = 0; row < 3; ++row)
      page += "<tr><td class=\"b\" bgcolor=\"#E0E8F0\">" + n + "." + std::to_string(row) +
              "</td><td class=\"b\" align=\"right\">12.7</td><td class=\"b\"><font color=\"red\">&amp; more</font></td></tr>";
    if (i % 11 == 0) page += "<tr><td colspan=\"3\"><table><tr><td>inner " + n + "</td></tr></table></td></tr>";
    page += "</table>";
  }
  page += "<p>parts end</p></body></html>";
  Write("parts.htm", page);
  m_host.ShowWindow(SW_SHOW);
  m_browser.Navigate(Win("parts.htm"));
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  QTextBrowser* view = ViewShowing("parts begin");
  ASSERT_NE(view, nullptr);
  QTextDocument whole;
  whole.setDefaultFont(view->document()->defaultFont());
  whole.setDocumentMargin(view->document()->documentMargin());
  // The view gives each picture the size its file's header gives.
  whole.setHtml(QString::fromStdString(std::regex_replace(page, std::regex("<img src=\"pic/ODU2.bmp\">"),
                                                          "<img src=\"pic/ODU2.bmp\" width=\"2\" height=\"2\">")));
  const QString shown = view->document()->toHtml();
  const QString expected = whole.toHtml();
  EXPECT_EQ(shown.size(), expected.size());
  EXPECT_TRUE(shown == expected);
  EXPECT_EQ(m_browser.GetImageCount(), 3000 / 7 + 1);
}

// A page navigated to while a long one is still coming in takes its place,
// however the readings end; the text asked for while a page comes in is the
// whole page; and the window may close while a page comes in.
TEST_F(BrowserTest, TheLastPageNavigatedToIsShown) {
  Write("a.htm", TablesPage("first", 3000));
  Write("b.htm", TablesPage("second", 300));
  m_host.ShowWindow(SW_SHOW);
  m_browser.Navigate(Win("a.htm"));
  ASSERT_TRUE(m_browser.GetBusy());
  m_browser.Navigate(Win("b.htm"));
  ASSERT_TRUE(port::PumpUntil([&] { return !m_browser.GetBusy(); }, 120000));
  EXPECT_EQ(m_browser.GetDocumentText().Find(L"first"), -1);
  EXPECT_GT(m_browser.GetDocumentText().Find(L"second ends"), 0);

  // Read again while the first reading may still end.
  m_browser.Navigate(Win("a.htm"));
  const CString szText = m_browser.GetDocumentText();
  EXPECT_FALSE(m_browser.GetBusy());
  EXPECT_EQ(szText.Find(L"second"), -1);
  EXPECT_GT(szText.Find(L"first ends"), szText.Find(L"first 2999.3"));
  port::PumpMessages(0);
  EXPECT_EQ(m_browser.GetDocumentText(), szText);

  // The page written otherwise is read again; the window goes meanwhile.
  Write("a.htm", TablesPage("first", 3001));
  m_browser.Navigate(Win("a.htm"));
  EXPECT_TRUE(m_browser.GetBusy());
  m_browser.DestroyWindow();
}

// A page dropped while it is read, because another page is navigated to or
// because its view goes, begins no further piece once it is dropped, and
// gives back the page it held; the view goes without waiting for the
// reading. The pieces are held back while the page is dropped, so that the
// reading is caught wherever it is.
TEST_F(BrowserTest, ADroppedPageStopsBeingReadAndGivesItsPageBack) {
  Write("a.htm", TablesPage("first", 6000));
  Write("b.htm", TablesPage("second", 5));
  m_host.ShowWindow(SW_SHOW);
  const struct {
    const char* pszHow;
    bool bViewGoes;
  } cases[] = {{"another page navigated to", false}, {"the view deleted", true}};
  struct SHold {
    SHold() { port::HoldPageReadings(true); }
    ~SHold() { port::HoldPageReadings(false); }
  };
  auto settled = [] { return port::PageReadings().nThreads == 0 && port::PageReadings().nPages == 0; };
  // Readings of the tests before, dropped, end first.
  ASSERT_TRUE(port::PumpUntil(settled, 120000));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszHow);
    const long nPiecesBefore = port::PageReadings().nPieces;
    {
      SHold hold;
      m_browser.Navigate(Win("a.htm"));
      ASSERT_TRUE(m_browser.GetBusy());
      EXPECT_EQ(port::PageReadings().nPages, 1);
      if (c.bViewGoes) {
        QPointer<QTextBrowser> view = ViewShowing("first begins");
        ASSERT_FALSE(view.isNull());
        m_browser.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(view.isNull());
        // Gone while its reading is held: it did not wait.
        EXPECT_GT(port::PageReadings().nThreads, 0);
      } else {
        m_browser.Navigate(Win("b.htm"));
        EXPECT_FALSE(m_browser.GetBusy());
        EXPECT_GT(m_browser.GetDocumentText().Find(L"second ends"), 0);
      }
    }
    ASSERT_TRUE(port::PumpUntil(settled, 120000));
    EXPECT_EQ(port::PageReadings().nPieces, nPiecesBefore);
  }
}

// The ways a test program ends while a long page is read, each run as a
// program of its own, the page's window closed (its view's deletion deferred,
// never done): the program returns from its main, or exit() is called. Either
// way the reading ends before anything it uses is torn down, and the program
// exits as it was asked to, without a sanitizer's report.
const char* const kEndVariable = "BROWSER_TEST_ENDS_BY";
const char* const kReading = "a page was being read when the program ended";

TEST_F(BrowserTest, DISABLED_EndsWhileAPageIsRead) {
  const char* pszEnd = std::getenv(kEndVariable);
  ASSERT_NE(pszEnd, nullptr);
  Write("long.htm", TablesPage("long", 1500));
  m_host.ShowWindow(SW_SHOW);
  m_browser.Navigate(Win("long.htm"));
  ASSERT_TRUE(m_browser.GetBusy());
  std::printf("%s\n", kReading);
  std::fflush(stdout);
  if (std::string(pszEnd) != "exit") return;
  m_browser.DestroyWindow();
  m_host.DestroyWindow();
  std::exit(3);
}

TEST(BrowserEndTest, TheProgramEndsWhileAPageIsRead) {
  char exe[4096] = {0};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  const struct {
    const char* pszEnd;
    int nStatus;
  } ends[] = {{"return", 0}, {"exit", 3}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.pszEnd);
    int nStatus = -1;
    // A program that hangs at its end is stopped (timeout's status 124).
    const std::string out = testsupport::CommandOutput(std::string(kEndVariable) + "=" + end.pszEnd + " timeout 120 '" + exe +
                                                           "' --gtest_also_run_disabled_tests"
                                                           " --gtest_filter=BrowserTest.DISABLED_EndsWhileAPageIsRead"
                                                           " --gtest_repeat=1 2>&1",
                                                       &nStatus);
    EXPECT_NE(out.find(kReading), std::string::npos) << out;
    ASSERT_TRUE(WIFEXITED(nStatus)) << out;
    EXPECT_EQ(WEXITSTATUS(nStatus), end.nStatus) << out;
  }
}

// The heights of the words of a PDF as pdftotext reads them, by word.
std::map<std::string, double> WordHeights(const std::string& pdf) {
  const std::string text = testsupport::CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  const std::regex word(R"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re");
  std::map<std::string, double> heights;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
    heights[(*it)[3]] = std::stod((*it)[2]) - std::stod((*it)[1]);
  return heights;
}

// A page in a dialog's font (given in pixels, as dialog fonts are) prints as
// it shows: its text and a size given in pixels come out at their size on
// the screen in points, beside a size given in points, and a heading sized
// relative to the font stays larger than the text.
TEST_F(BrowserTest, PrintsThePageAtTheSizesTheScreenShows) {
  constexpr int kFontPixels = 16, kSpanPixels = 24;
  constexpr double kCellPoints = 9;
  LOGFONT lf = {};
  lf.lfHeight = -kFontPixels;
  lf.lfWeight = FW_NORMAL;
  wcscpy(lf.lfFaceName, L"Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  m_browser.SetFont(&font);
  Write("page.htm", "<html><body><p><font size=\"6\">Heading</font></p><p>Body</p>"
                    "<p><span style=\"font-size: " + std::to_string(kSpanPixels) + "px\">Pixels</span></p>"
                    "<table><tr><td style=\"font-size: 9pt\">Cell</td></tr></table></body></html>");
  m_browser.Navigate(Win("page.htm"));
  m_host.ShowWindow(SW_SHOW);
  CClientDC dc(&m_browser);
  const double dbScreenDpi = dc.GetDeviceCaps(LOGPIXELSY);
  ASSERT_GT(dbScreenDpi, 0);

  const std::filesystem::path folder = testsupport::FreshOutputFolder("browser-print");
  port::SetPrintToFileOnly(true);
  port::SetPrintToFileFolder(CString(port::WindowsPath(folder.string()).c_str()));
  {
    port::CScriptedResponder script;
    script.On(port::ModalKind::Print, [](port::CModalRequest&) { return port::CModalReply(IDOK); });
    m_browser.ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
  }
  port::SetPrintToFileOnly(false);
  port::SetPrintToFileFolder(CString());
  const std::string pdf = port::NativePath(std::wstring(port::LastPrintFile().GetString()));
  ASSERT_EQ(std::filesystem::path(pdf).parent_path(), folder);

  // One family throughout: the words' heights go as their sizes.
  std::map<std::string, double> heights = WordHeights(pdf);
  for (const char* szWord : {"Heading", "Body", "Pixels", "Cell"}) ASSERT_GT(heights[szWord], 0) << szWord;
  const double dbCell = heights["Cell"];
  EXPECT_NEAR(heights["Body"] / dbCell, kFontPixels * 72.0 / dbScreenDpi / kCellPoints, 0.05);
  EXPECT_NEAR(heights["Pixels"] / dbCell, kSpanPixels * 72.0 / dbScreenDpi / kCellPoints, 0.05);
  EXPECT_GT(heights["Heading"], 1.4 * heights["Body"]);
}

}  // namespace
