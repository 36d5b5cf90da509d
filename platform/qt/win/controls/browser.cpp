// The web-browser control ("Shell.Explorer.2") over QTextBrowser: plain HTML
// files, and MIME web archives whose pictures become resources of the page.
// A plain page is decoded by its byte-order mark (UTF-16LE, UTF-16BE, UTF-8;
// UTF-8 without one); its pictures are found beside the page, or at their
// "file:" address, with the layer's case-insensitive path rule, and a picture
// that cannot be read shows as an empty box.
//
// A plain page is read whole, whatever its size, and read into a document a
// piece at a time from the event loop: the view shows the first piece at
// once, and the whole page takes its place when the last piece is in, so that
// the window shows the start of a long page at once and repaints while the
// rest comes in. Asking for the document's text, its pictures or a print
// brings the rest in first.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>  // the paint device a document prints on; its own functions are the print support's
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

#include "gdi/qtdc.h"
#include "port/mhtml.h"
#include "port/responder.h"
#include "webbrowser2.h"
#include "win/codepage.h"
#include "win/controls/control.h"
#include "win/paths.h"

namespace port::qt {

extern const ControlClass kBrowserControl;

namespace {

struct BrowserData {
  CString szLocation;
  int nImages = 0;
};

BrowserData* BrowserOf(const CWnd* pWnd) {
  WndRecord* rec = RecOfKind(pWnd, kBrowserControl);
  return rec ? ExtraOf<BrowserData>(rec) : nullptr;
}

// The pieces a plain page goes into the document in: the page's text, what
// comes before the content of its body (given again with every piece, so
// that each is read with the page's style sheet), and where each piece
// begins. Pieces begin at a table outside every other element, once the piece
// before is at least kPieceCharacters long: a table's cells and a paragraph's
// text always come in whole.
struct SPagePieces {
  QString text;
  QString head;
  std::vector<qsizetype> starts;  // where each piece begins; the last ends at the text's end
};

constexpr qsizetype kPieceCharacters = 64 * 1024;

bool NameIs(const QString& text, qsizetype at, QLatin1StringView name) {
  if (at + name.size() > text.size()) return false;
  if (QStringView(text).mid(at, name.size()).compare(name, Qt::CaseInsensitive) != 0) return false;
  if (at + name.size() == text.size()) return true;
  const QChar next = text[at + name.size()];
  return next.isSpace() || next == u'>' || next == u'/';
}

// Elements without content: they open nothing.
bool IsVoidElement(const QString& text, qsizetype at) {
  static const QLatin1StringView kVoid[] = {
      QLatin1StringView("area"), QLatin1StringView("base"), QLatin1StringView("br"),    QLatin1StringView("col"),
      QLatin1StringView("embed"), QLatin1StringView("hr"),  QLatin1StringView("img"),   QLatin1StringView("input"),
      QLatin1StringView("link"), QLatin1StringView("meta"), QLatin1StringView("param"), QLatin1StringView("source"),
      QLatin1StringView("wbr")};
  return std::any_of(std::begin(kVoid), std::end(kVoid), [&](QLatin1StringView name) { return NameIs(text, at, name); });
}

// Cuts a page into pieces. A page without a body, or whose body never comes
// back to the top between tables (an element left open), is one piece.
SPagePieces CutPage(QString text) {
  SPagePieces pieces;
  pieces.text = std::move(text);
  const QString& t = pieces.text;
  const qsizetype n = t.size();
  // Comments and the text of scripts and style sheets hold no elements.
  // Where the comment or raw element at a "<" ends (past its end), or -1.
  auto skipRaw = [&](qsizetype at) -> qsizetype {
    if (QStringView(t).mid(at, 4) == u"<!--") {
      const qsizetype end = t.indexOf(u"-->", at + 4);
      return end < 0 ? n : end + 3;
    }
    for (QLatin1StringView raw : {QLatin1StringView("script"), QLatin1StringView("style")})
      if (NameIs(t, at + 1, raw)) {
        const qsizetype end = t.indexOf(QString(QLatin1StringView("</")) + raw, at + 1, Qt::CaseInsensitive);
        const qsizetype close = end < 0 ? -1 : t.indexOf(u'>', end);
        return close < 0 ? n : close + 1;
      }
    return -1;
  };
  qsizetype body = -1;
  for (qsizetype at = t.indexOf(u'<'); at >= 0 && at < n; at = t.indexOf(u'<', at + 1)) {
    const qsizetype skip = skipRaw(at);
    if (skip >= 0) {
      at = skip - 1;
      continue;
    }
    if (NameIs(t, at + 1, QLatin1StringView("body"))) {
      const qsizetype close = t.indexOf(u'>', at);
      body = close < 0 ? -1 : close + 1;
      break;
    }
  }
  pieces.starts.push_back(0);
  if (body < 0) return pieces;
  pieces.head = t.left(body);
  pieces.starts.back() = body;
  int nOpen = 0;    // elements open outside tables
  int nTables = 0;  // tables open
  for (qsizetype at = t.indexOf(u'<', body); at >= 0 && at < n; at = t.indexOf(u'<', at + 1)) {
    const qsizetype skip = skipRaw(at);
    if (skip >= 0) {
      at = skip - 1;
      continue;
    }
    if (at + 1 >= n) break;
    const bool bEnd = t[at + 1] == u'/';
    const qsizetype name = at + (bEnd ? 2 : 1);
    if (name >= n || !t[name].isLetter()) continue;
    const qsizetype close = t.indexOf(u'>', name);
    if (close < 0) break;
    const bool bTable = NameIs(t, name, QLatin1StringView("table"));
    if (bEnd) {
      if (bTable && nTables > 0)
        --nTables;
      else if (nTables == 0 && nOpen > 0 && !NameIs(t, name, QLatin1StringView("body")) &&
               !NameIs(t, name, QLatin1StringView("html")))
        --nOpen;
    } else if (bTable) {
      if (nTables == 0 && nOpen == 0 && at - pieces.starts.back() >= kPieceCharacters) pieces.starts.push_back(at);
      ++nTables;
    } else if (nTables == 0 && !IsVoidElement(t, name) && t[close - 1] != u'/') {
      ++nOpen;
    }
    at = close;
  }
  return pieces;
}

// The browser's pictures: resources of the document first (web archives),
// then files relative to the page's folder or at their "file:" address.
class PageBrowser : public QTextBrowser {
 public:
  explicit PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    m_loadTimer.setInterval(0);
    QObject::connect(&m_loadTimer, &QTimer::timeout, this, [this] { LoadPiece(); });
  }

  // The folder of the plain page shown, in the suite's Windows form; empty
  // for archives and error pages.
  std::wstring m_folder;
  // The pictures of the plain page shown, counted once it is in; -1 for
  // other pages. Kept here, not in the control's data: the view goes after
  // the control's window (its deletion is deferred), and a piece it brings
  // in meanwhile must not write into data freed with the window.
  int m_nImages = -1;

  // Shows the first piece of the page and brings the others in from the
  // event loop.
  void ShowPage(SPagePieces pieces) {
    StopLoading();
    m_pieces = std::move(pieces);
    m_nNext = 0;
    document()->setUndoRedoEnabled(false);
    LoadPiece();
  }
  // Brings in what is left of the page now.
  void FinishLoading() {
    while (Loading()) LoadPiece();
  }
  void StopLoading() {
    m_loadTimer.stop();
    m_pieces = SPagePieces();
    m_nNext = 0;
    delete m_pWhole;
    m_pWhole = nullptr;
  }
  bool Loading() const { return m_nNext < m_pieces.starts.size(); }

  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource || m_folder.empty()) return QTextBrowser::loadResource(type, name);
    std::wstring path;
    if (name.scheme().compare("file", Qt::CaseInsensitive) == 0)
      path = name.toLocalFile().toStdWString();
    else if (name.scheme().isEmpty() || name.isRelative())
      path = m_folder + L"\\" + name.path().toStdWString();
    QImage image;
    if (!path.empty()) image.load(QString::fromStdString(port::NativePath(path)));
    if (image.isNull()) image = EmptyBox();
    return image;
  }

 private:
  // The view shows the first piece; the whole page is made in a document of
  // its own, which takes the view's place once it is complete (a document
  // the view shows lays itself out again at every piece).
  void LoadPiece() {
    if (!Loading()) return;
    const size_t i = m_nNext++;
    const qsizetype from = m_pieces.starts[i];
    const qsizetype to = i + 1 < m_pieces.starts.size() ? m_pieces.starts[i + 1] : m_pieces.text.size();
    QString piece;
    piece.reserve(m_pieces.head.size() + (to - from));
    piece.append(m_pieces.head).append(QStringView(m_pieces.text).mid(from, to - from));
    if (i == 0) {
      setHtml(piece);
      if (Loading()) {
        m_pWhole = new QTextDocument(this);
        m_pWhole->setUndoRedoEnabled(false);
        m_pWhole->setDefaultFont(document()->defaultFont());
        m_pWhole->setDocumentMargin(document()->documentMargin());
        m_pWhole->setHtml(piece);
      }
    } else {
      QTextCursor cursor(m_pWhole);
      cursor.movePosition(QTextCursor::End);
      cursor.insertHtml(piece);
    }
    if (Loading()) {
      m_loadTimer.start();
      return;
    }
    m_loadTimer.stop();
    m_pieces = SPagePieces();
    m_nNext = 0;
    if (m_pWhole != nullptr) {
      // In the view's place, scrolled where the person was.
      // The view's own first document goes with the change; a page made
      // here before is ours to remove.
      QTextDocument* pShown = document();
      const bool bOurs = pShown->parent() == this;
      const int nScroll = verticalScrollBar()->value();
      setDocument(m_pWhole);
      m_pWhole = nullptr;
      if (bOurs) delete pShown;
      verticalScrollBar()->setValue(nScroll);
    }
    m_nImages = CountImagesOf(document());
  }
  static int CountImagesOf(const QTextDocument* doc);

  SPagePieces m_pieces;
  size_t m_nNext = 0;
  QTimer m_loadTimer;
  QTextDocument* m_pWhole = nullptr;  // the page being made, while it is

  static QImage EmptyBox() {
    QImage box(48, 36, QImage::Format_RGB32);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(0, 0, box.width() - 1, box.height() - 1);
    return box;
  }
};

QTextBrowser* Browser(const CWnd* pWnd) { return PeerOf<QTextBrowser>(pWnd); }

QWidget* CreateBrowser(WndRecord*, QWidget* parent) {
  auto* b = new PageBrowser(parent);
  b->setOpenLinks(false);
  return b;
}

// The text of a plain page by its byte-order mark; UTF-8 without one.
QString DecodePage(const QByteArray& bytes) {
  auto starts = [&](std::initializer_list<unsigned char> mark) {
    if (bytes.size() < static_cast<qsizetype>(mark.size())) return false;
    qsizetype i = 0;
    for (unsigned char c : mark)
      if (static_cast<unsigned char>(bytes[i++]) != c) return false;
    return true;
  };
  if (starts({0xFF, 0xFE})) return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
  if (starts({0xFE, 0xFF})) return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
  if (starts({0xEF, 0xBB, 0xBF})) return QString::fromUtf8(bytes.mid(3));
  return QString::fromUtf8(bytes);
}

// The pictures the document holds.
int PageBrowser::CountImagesOf(const QTextDocument* doc) {
  int n = 0;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) n += it.fragment().length();
  return n;
}

QString TextOf(const std::string& bytes, const std::string& charset) {
  if (charset.empty() || charset == "utf-8" || charset == "utf8") return QString::fromUtf8(bytes.data(), bytes.size());
  UINT codePage = 1252;
  if (charset == "windows-1251") codePage = 1251;
  if (charset == "us-ascii" || charset == "iso-8859-1") codePage = 28591;
  return QString::fromStdWString(port::MultiByteToWide(bytes, codePage));
}

// Adds a picture under each name a page may use for it.
int AddPicture(QTextDocument* doc, const MhtmlPart& part) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(part.body.data()), static_cast<int>(part.body.size())))
    return 0;
  auto add = [&](const QString& name) {
    if (!name.isEmpty()) doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
  };
  const QString location = QString::fromStdString(part.location);
  add(location);
  add(location.section('/', -1));
  if (!part.contentId.empty()) add("cid:" + QString::fromStdString(part.contentId));
  return 1;
}

// Font sizes in pixels (the window's font, which the page's relative sizes
// grow from, and any size a page gives in pixels) as points at the screen's
// resolution: a printer's pixels are many times smaller than the screen's.
qreal PointsOf(int nPixels, qreal dbScreenDpi) { return nPixels * 72.0 / dbScreenDpi; }

// Prints the page as the screen shows it: a copy whose pixel font sizes are
// given in points. The copy is a child of the page's document, so that its
// pictures load as the page's do.
void PrintPage(const QTextBrowser* b, QPrinter* printer) {
  QTextDocument* page = b->document();
  const qreal dbDpi = b->logicalDpiY() > 0 ? b->logicalDpiY() : 96.0;
  std::unique_ptr<QTextDocument> copy(page->clone(page));
  QFont font = copy->defaultFont();
  if (font.pixelSize() > 0) {
    font.setPointSizeF(PointsOf(font.pixelSize(), dbDpi));
    copy->setDefaultFont(font);
  }
  // The runs of text sized in pixels, found first and changed after: a change
  // may join or split the runs walked.
  struct SRun {
    int nStart, nLength;
    QTextCharFormat format;
  };
  std::vector<SRun> runs;
  for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat() || !format.hasProperty(QTextFormat::FontPixelSize)) continue;
      const int nPixels = format.intProperty(QTextFormat::FontPixelSize);
      format.clearProperty(QTextFormat::FontPixelSize);
      if (nPixels > 0) format.setFontPointSize(PointsOf(nPixels, dbDpi));
      runs.push_back({fragment.position(), fragment.length(), format});
    }
  }
  for (const SRun& run : runs) {
    QTextCursor cursor(copy.get());
    cursor.setPosition(run.nStart);
    cursor.setPosition(run.nStart + run.nLength, QTextCursor::KeepAnchor);
    cursor.setCharFormat(run.format);
  }
  copy->print(printer);
}

void FinishLoading(QTextBrowser* b) {
  if (auto* page = dynamic_cast<PageBrowser*>(b)) page->FinishLoading();
}

QString ErrorPage(const QString& path) {
  return "<html><body><h3>The page cannot be displayed</h3><p>" + path.toHtmlEscaped() + "</p></body></html>";
}

}  // namespace

extern const ControlClass kBrowserControl{
    .className = WEBBROWSER_CLASS,
    .newObject = NewObject<CWebBrowser2>,
    .createPeer = CreateBrowser,
    .nBackground = COLOR_WINDOW,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CWebBrowser2

using namespace port::qt;

IMPLEMENT_DYNAMIC(CWebBrowser2, CWnd)

CWebBrowser2::~CWebBrowser2() = default;

BOOL CWebBrowser2::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WEBBROWSER_CLASS, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CWebBrowser2::Navigate(LPCTSTR lpszURL, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
  QTextBrowser* b = Browser(this);
  BrowserData* d = BrowserOf(this);
  if (b == nullptr || d == nullptr) return;
  d->szLocation = lpszURL;
  d->nImages = 0;
  QString address = QString::fromStdWString(std::wstring(lpszURL ? lpszURL : L""));
  if (address.startsWith("file:", Qt::CaseInsensitive)) address = QUrl(address).toLocalFile();
  const QString path = QString::fromStdString(port::NativePath(address.toStdWString()));
  QFile file(path);
  auto* page = dynamic_cast<PageBrowser*>(b);
  if (page == nullptr) return;
  page->StopLoading();
  page->m_folder.clear();
  page->m_nImages = -1;
  QTextDocument* doc = b->document();
  doc->clear();
  // The file is read whole, whatever its size: a page that cannot be read
  // whole is not shown in part.
  QByteArray bytes;
  bool bRead = file.open(QIODevice::ReadOnly);
  try {
    if (bRead) bytes = file.readAll();
  } catch (const std::bad_alloc&) {
    bRead = false;
  }
  if (!bRead || file.error() != QFileDevice::NoError) {
    b->setHtml(ErrorPage(address));
    return;
  }
  file.close();
  const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
  port::MhtmlArchive archive;
  if (port::ParseMhtml(text, archive)) {
    const port::MhtmlPart* html = archive.Html();
    for (const port::MhtmlPart& part : archive.parts)
      if (part.contentType.rfind("image/", 0) == 0) d->nImages += AddPicture(doc, part);
    b->setHtml(html ? TextOf(html->body, html->charset) : ErrorPage(address));
    return;
  }
  b->setSearchPaths({QFileInfo(path).absolutePath()});
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "htm" || suffix == "html") {
    // The page's folder in the suite's form: the address cut at its last separator.
    std::wstring folder = address.toStdWString();
    const size_t cut = folder.find_last_of(L"\\/");
    folder = cut == std::wstring::npos ? std::wstring(L".") : folder.substr(0, cut);
    page->m_folder = folder.empty() ? std::wstring(L"\\") : folder;
    QString decoded = DecodePage(bytes);
    bytes = QByteArray();
    page->ShowPage(CutPage(std::move(decoded)));
  } else {
    b->setPlainText(DecodePage(bytes));
  }
}

void CWebBrowser2::ExecWB(long cmdID, long, VARIANT*, VARIANT*) {
  QTextBrowser* b = Browser(this);
  BrowserData* d = BrowserOf(this);
  if (b == nullptr || d == nullptr || (cmdID != OLECMDID_PRINTPREVIEW && cmdID != OLECMDID_PRINT)) return;
  FinishLoading(b);
  // The document is named by its path as a person reads it (the preview's
  // title shows it): "/" and the real case of the folders, not the suite's
  // Windows form.
  const std::wstring location(static_cast<LPCWSTR>(d->szLocation));
  const bool bUrl = location.find(L"://") != std::wstring::npos || location.rfind(L"file:", 0) == 0;
  const std::wstring shown = bUrl || location.empty() ? location : port::DisplayPath(location);
  const QString name = QString::fromStdWString(shown);
  PrinterPtr printer = NewDocumentPrinter(name.isEmpty() ? QStringLiteral("Document") : name);
  if (!printer) return;
  port::CModalRequest req;
  req.kind = port::ModalKind::Print;
  // The titles of the toolkit's own print windows, in the language it speaks.
  req.strCaption = (cmdID == OLECMDID_PRINTPREVIEW ? QCoreApplication::translate("QPrintPreviewDialog", "Print Preview")
                                                   : QCoreApplication::translate("QPrintDialog", "Print"))
                       .toStdWString()
                       .c_str();
  req.strText = shown.c_str();
  req.pWnd = this;
  port::CModalReply reply;
  if (port::AskResponder(req, reply)) {
    if (reply.nResult != IDOK) return;
    PrintPage(b, printer.get());
    DocumentPrinted(*printer);
    return;
  }
  if (cmdID == OLECMDID_PRINT) {
    PrintPage(b, printer.get());
    DocumentPrinted(*printer);
    return;
  }
  if (PrintSupport()->Preview(*printer, b->window(), [b](QPrinter* p) { PrintPage(b, p); }))
    DocumentPrinted(*printer);
}

CString CWebBrowser2::GetLocationURL() const {
  BrowserData* d = BrowserOf(this);
  return d ? d->szLocation : CString();
}

CString CWebBrowser2::GetDocumentText() const {
  QTextBrowser* b = Browser(this);
  FinishLoading(b);
  return b ? CString(b->toPlainText().toStdWString().c_str()) : CString();
}

int CWebBrowser2::GetImageCount() const {
  BrowserData* d = BrowserOf(this);
  FinishLoading(Browser(this));
  auto* page = dynamic_cast<PageBrowser*>(Browser(this));
  if (page != nullptr && page->m_nImages >= 0) return page->m_nImages;
  return d ? d->nImages : 0;
}

BOOL CWebBrowser2::GetBusy() const {
  auto* page = dynamic_cast<PageBrowser*>(Browser(this));
  return page != nullptr && page->Loading();
}
