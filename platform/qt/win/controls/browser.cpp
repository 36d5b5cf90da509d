// The web-browser control ("Shell.Explorer.2") over QTextBrowser: plain HTML
// files, and MIME web archives whose pictures become resources of the page.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "port/mhtml.h"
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

QTextBrowser* Browser(const CWnd* pWnd) { return PeerOf<QTextBrowser>(pWnd); }

QWidget* CreateBrowser(WndRecord*, QWidget* parent) {
  auto* b = new QTextBrowser(parent);
  b->setOpenLinks(false);
  return b;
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
  if (suffix == "htm" || suffix == "html")
    b->setHtml(QString::fromUtf8(bytes));
  else
    b->setPlainText(QString::fromUtf8(bytes));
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
