// The web-browser control ("Shell.Explorer.2") over QTextBrowser: plain HTML
// files, and MIME web archives whose pictures become resources of the page.
// A plain page is decoded by its byte-order mark (UTF-16LE, UTF-16BE, UTF-8;
// UTF-8 without one); its pictures are found beside the page, or at their
// "file:" address, with the layer's case-insensitive path rule, and a picture
// that cannot be read shows as an empty box.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>  // the paint device a document prints on; its own functions are the print support's
#include <QPainter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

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

// The browser's pictures: resources of the document first (web archives),
// then files relative to the page's folder or at their "file:" address.
class PageBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  // The folder of the plain page shown, in the suite's Windows form; empty
  // for archives and error pages.
  std::wstring m_folder;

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
int CountImages(const QTextDocument* doc) {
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
  if (page != nullptr) page->m_folder.clear();
  QTextDocument* doc = b->document();
  doc->clear();
  if (!file.open(QIODevice::ReadOnly)) {
    b->setHtml(ErrorPage(address));
    return;
  }
  // Help pages are small; a file beyond 64 MB is not read.
  const QByteArray bytes = file.read(64 * 1024 * 1024);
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
    if (page != nullptr) page->m_folder = folder.empty() ? std::wstring(L"\\") : folder;
    b->setHtml(DecodePage(bytes));
    d->nImages = CountImages(doc);
  } else {
    b->setPlainText(DecodePage(bytes));
  }
}

void CWebBrowser2::ExecWB(long cmdID, long, VARIANT*, VARIANT*) {
  QTextBrowser* b = Browser(this);
  BrowserData* d = BrowserOf(this);
  if (b == nullptr || d == nullptr || (cmdID != OLECMDID_PRINTPREVIEW && cmdID != OLECMDID_PRINT)) return;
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
  return b ? CString(b->toPlainText().toStdWString().c_str()) : CString();
}

int CWebBrowser2::GetImageCount() const {
  BrowserData* d = BrowserOf(this);
  return d ? d->nImages : 0;
}
