// The web-browser control ("Shell.Explorer.2") over QTextBrowser: plain HTML
// files, and MIME web archives whose pictures become resources of the page.
// A plain page is decoded by its byte-order mark (UTF-16LE, UTF-16BE, UTF-8;
// UTF-8 without one); its pictures are found beside the page, or at their
// "file:" address, with the layer's case-insensitive path rule, and a picture
// that cannot be read shows as an empty box.
//
// A plain page is read whole, whatever its size. A long page shows its start
// at once; the whole page is read into a document of its own off the event
// loop (in parts on several threads, joined in their order), which takes the
// view's place when it is complete, and is then laid out from the event loop
// a slice at a time, so that the window repaints and answers while the page
// comes in; a page read while the view is hidden takes its place when it
// shows. Laying a page out reads no picture: each takes the size its file's
// header gives, and is read when it is first painted. Asking for the
// document's text, its pictures or a print brings the rest in first.
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPrinter>  // the paint device a document prints on; its own functions are the print support's
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "gdi/qtdc.h"
#include "port/inputhold.h"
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

// A plain page cut into pieces that can be read apart: the page's text, what
// comes before the content of its body (given again with every piece, so that
// each is read with the page's style sheet), and where each piece begins; the
// last ends at the text's end. A piece ends at a table outside every other
// element, once it is at least the length asked for: a table's cells and a
// paragraph's text always come in whole. A page without a body, or whose body
// never comes back to the top between tables (an element left open), is one
// piece.
struct SPagePieces {
  QString text;
  QString head;
  std::vector<qsizetype> starts;

  qsizetype End(size_t i) const { return i + 1 < starts.size() ? starts[i + 1] : text.size(); }
  // The piece with the page's head before it.
  QString Piece(size_t i) const {
    QString piece;
    piece.reserve(head.size() + (End(i) - starts[i]));
    piece.append(head).append(QStringView(text).mid(starts[i], End(i) - starts[i]));
    return piece;
  }
};

constexpr qsizetype kStartCharacters = 8 * 1024;  // the start shown at once: about a window of tables
constexpr qsizetype kStartBytes = 256 * 1024;     // what the start is looked for in
// A long page is read in pieces of about this many characters, each on one
// of as many threads as the machine runs at once (at most kMaxReaders), and
// joined in their order as they come; a page no longer wanted stops between
// pieces.
constexpr qsizetype kPieceCharacters = 128 * 1024;
constexpr int kMaxReaders = 4;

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

// Cuts a page into at most nMaxPieces pieces of at least nPieceCharacters.
SPagePieces CutPage(QString text, qsizetype nPieceCharacters, size_t nMaxPieces) {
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
      if (nTables == 0 && nOpen == 0 && at - pieces.starts.back() >= nPieceCharacters) {
        pieces.starts.push_back(at);
        if (pieces.starts.size() >= nMaxPieces) break;
      }
      ++nTables;
    } else if (nTables == 0 && !IsVoidElement(t, name) && t[close - 1] != u'/') {
      ++nOpen;
    }
    at = close;
  }
  return pieces;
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

// What the readings of the process hold and do, for port::PageReadings, and
// the gate that holds their pieces.
struct SReadingCounts {
  std::atomic<int> nPages = 0;    // readings whose page is still held
  std::atomic<int> nReaders = 0;  // threads reading pieces
  std::atomic<long> nPieces = 0;  // pieces read
  std::atomic<long> nPictures = 0;  // picture files read
  std::mutex gateMutex;
  std::condition_variable gate;
  bool bHeld = false;
};
SReadingCounts& Counts() {
  static SReadingCounts* s_pCounts = new SReadingCounts;
  return *s_pCounts;
}
// Waits while the pieces are held.
void PassGate() {
  SReadingCounts& c = Counts();
  std::unique_lock<std::mutex> lock(c.gateMutex);
  c.gate.wait(lock, [&] { return !c.bHeld; });
}

// The text of a plain page as DecodePage gives it, decoded a megabyte at a
// time (cut where a character begins) so that a page no longer wanted stops
// between them; false once it is dropped.
bool DecodePageInPieces(const QByteArray& bytes, QString& text, const std::function<bool()>& dropped) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  enum class Form { Utf8, Utf16LE, Utf16BE } form = Form::Utf8;
  qsizetype at = 0;
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    form = Form::Utf16LE;
    at = 2;
  } else if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    form = Form::Utf16BE;
    at = 2;
  } else if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    at = 3;
  }
  constexpr qsizetype kPieceBytes = 1 << 20;
  text.clear();
  text.reserve(form == Form::Utf8 ? n - at : (n - at) / 2);
  while (at < n) {
    PassGate();
    if (dropped()) return false;
    qsizetype end = std::min(n, at + kPieceBytes);
    if (end < n) {
      if (form == Form::Utf8) {
        // Not inside a character: back to the byte that begins one.
        for (int i = 0; i < 3 && end > at + 1 && (p[end] & 0xC0) == 0x80; i++) end--;
      } else {
        end = at + (end - at) / 2 * 2;
        // Not between the halves of a surrogate pair.
        const unsigned nLast = form == Form::Utf16LE ? (p[end - 1] << 8 | p[end - 2]) : (p[end - 2] << 8 | p[end - 1]);
        if (nLast >= 0xD800 && nLast <= 0xDBFF && end - 2 > at) end -= 2;
      }
    }
    const QByteArrayView piece(bytes.constData() + at, end - at);
    if (form == Form::Utf8)
      text.append(QString::fromUtf8(piece));
    else
      text.append(QStringDecoder(form == Form::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                 QStringConverter::Flag::Stateless)
                      .decode(piece));
    at = end;
  }
  return true;
}

// Every reading thread of the process until it is joined. A thread is joined
// by the next reading that starts once it has ended, or by a view that waits
// for its page; no view waits for a page it no longer wants. Those left
// running are joined as the thread that started them ends: the view's
// thread, whose end, when it ends the process (by returning from main or by
// exit()), comes before anything static is torn down, Qt's objects among
// them, and before the functions given to atexit run; the readings are told
// to stop first. The list is never destroyed.
class CReadingThreads {
 public:
  static CReadingThreads& Instance() {
    static CReadingThreads* s_pThreads = new CReadingThreads;
    return *s_pThreads;
  }

  // Runs the work on a thread of its own; the number names it to Join.
  int Start(std::function<void()> work) {
    thread_local const SJoinAtEnd s_joinAtEnd;
    JoinEnded();
    std::lock_guard<std::mutex> lock(m_mutex);
    const int nThread = ++m_nLast;
    m_threads.emplace(nThread, std::thread([this, nThread, work = std::move(work)]() mutable {
                        work();
                        work = nullptr;
                        std::lock_guard<std::mutex> ended(m_mutex);
                        m_ended.push_back(nThread);
                      }));
    return nThread;
  }
  // Waits for the thread, unless it was joined before.
  void Join(int nThread) {
    std::thread thread;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_threads.find(nThread);
      if (it == m_threads.end()) return;
      thread = std::move(it->second);
      m_threads.erase(it);
      std::erase(m_ended, nThread);
    }
    thread.join();
  }
  void JoinAll() {
    m_bEnding = true;
    std::map<int, std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      threads.swap(m_threads);
      m_ended.clear();
    }
    for (auto& [nThread, thread] : threads) thread.join();
  }
  // Whether the process is ending: every reading stops.
  bool Ending() const { return m_bEnding; }
  // Reading threads whose work has not ended.
  int Running() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_threads.size() - m_ended.size());
  }
  // Joins the threads whose work has ended.
  void JoinEnded() {
    std::vector<std::thread> ended;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (int nThread : m_ended)
        if (auto it = m_threads.find(nThread); it != m_threads.end()) {
          ended.push_back(std::move(it->second));
          m_threads.erase(it);
        }
      m_ended.clear();
    }
    for (std::thread& thread : ended) thread.join();
  }

 private:
  // Joins every reading thread as the thread that holds it ends.
  struct SJoinAtEnd {
    ~SJoinAtEnd() { Instance().JoinAll(); }
  };

  std::mutex m_mutex;
  std::map<int, std::thread> m_threads;
  std::vector<int> m_ended;  // threads whose work has ended, to be joined
  int m_nLast = 0;
  std::atomic<bool> m_bEnding = false;
};

// The file a picture of a page in the folder names: its "file:" address, or
// its place beside the page; empty for any other address.
std::wstring PicturePath(const std::wstring& folder, const QUrl& name) {
  if (name.scheme().compare("file", Qt::CaseInsensitive) == 0) return name.toLocalFile().toStdWString();
  if (name.scheme().isEmpty() || name.isRelative()) return folder + L"\\" + name.path().toStdWString();
  return std::wstring();
}

// A picture file of a page as it is at one time: its size and when it was
// last written (-1 when it is not there).
struct SPictureFile {
  QString file;
  qint64 nSize = -1;
  qint64 nWritten = -1;
  bool operator==(const SPictureFile&) const = default;
};
SPictureFile PictureFileNow(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists()) return {file};
  return {file, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The holds on the views' layouts (port::HoldPageLayouts); the window's
// thread alone lays pages out.
int& LayoutsHeld() {
  static int s_nHeld = 0;
  return s_nHeld;
}

// The browser's pictures: resources of the document first (web archives),
// then files relative to the page's folder or at their "file:" address.
class PageBrowser : public QTextBrowser {
 public:
  explicit PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    m_layoutTimer.setInterval(0);
    QObject::connect(&m_layoutTimer, &QTimer::timeout, this, [this] { LayOutSlice(); });
  }
  // A page still coming in is dropped, not waited for: its threads stop
  // on their own and free what they made.
  ~PageBrowser() override { StopLoading(); }

  // The folder of the plain page shown, in the suite's Windows form; empty
  // for archives and error pages.
  std::wstring m_folder;
  // The pictures of the plain page shown, counted once it is in; -1 for
  // other pages. Kept here, not in the control's data: a reading that ends
  // after the control's window is gone (its view goes later) must not write
  // into data freed with the window.
  int m_nImages = -1;

  // Shows the start of the page at once, found in its first kStartBytes,
  // and reads the whole page on a thread of its own; a short page shows
  // whole at once. A page whose start is not found there shows when it is
  // read.
  void ShowPage(const QString& file, QByteArray bytes) {
    StopLoading();
    m_shown.file = file;
    m_shown.nBytes = bytes.size();
    m_shown.nHash = qHash(bytes);
    document()->setUndoRedoEnabled(false);
    const bool bShort = bytes.size() <= kStartBytes;
    const SPagePieces pieces = CutPage(DecodePage(bShort ? bytes : bytes.left(kStartBytes)), kStartCharacters, 2);
    const bool bWhole = pieces.starts.size() == 1;
    if (bShort && bWhole) {
      setHtml(pieces.text);
      m_nImages = SizePictures(document(), m_folder, &m_shown.pictures);
      m_shown.bPictures = true;
      return;
    }
    if (!bWhole) {
      setHtml(pieces.Piece(0));
      SizePictures(document(), m_folder, nullptr);
    }
    Read(std::move(bytes));
  }
  // Whether the view shows the plain page of the file with these bytes, read
  // whole, and every picture file of the page is as it was when the page was
  // read (a picture painted since is the file's picture still).
  bool Shows(const QString& file, const QByteArray& bytes) const {
    if (!m_shown.bPictures || m_shown.file != file || m_shown.nBytes != bytes.size() ||
        m_shown.nHash != qHash(bytes))
      return false;
    return std::all_of(m_shown.pictures.begin(), m_shown.pictures.end(),
                       [](const SPictureFile& picture) { return PictureFileNow(picture.file) == picture; });
  }
  // Brings in what is left of the page now.
  void FinishLoading() {
    if (Loading()) {
      CReadingThreads::Instance().Join(m_pReading->nThread);
      PageRead(m_nSerial);
    }
    ShowPending();
  }
  // Forgets the page coming in; the threads still reading it stop at their
  // next piece and free what they made.
  void StopLoading() {
    StopLayout();
    if (m_pReading != nullptr) {
      std::lock_guard<std::mutex> lock(m_pReading->mutex);
      m_pReading->bDropped = true;
    }
    m_pReading = nullptr;
    delete m_pPending;
    m_pPending = nullptr;
    m_shown = SShown();
    ++m_nSerial;
    CReadingThreads::Instance().JoinEnded();
  }
  bool Loading() const { return m_pReading != nullptr; }

  // A picture is read when it is first painted: laying the page out takes
  // its size from the document (SizePictures).
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource || m_folder.empty()) return QTextBrowser::loadResource(type, name);
    const std::wstring path = PicturePath(m_folder, name);
    QImage image;
    if (!path.empty()) {
      ++Counts().nPictures;
      image.load(QString::fromStdString(port::NativePath(path)));
    }
    if (image.isNull()) image = EmptyBox();
    return image;
  }

 protected:
  // A page read while the view is hidden takes the view's place, and is
  // laid out, when the view shows.
  void showEvent(QShowEvent* pEvent) override {
    QTextBrowser::showEvent(pEvent);
    ShowPending();
    // What the view shows is painted before the rest of the page is laid out.
    if (m_layoutTimer.isActive()) m_layoutTimer.start(kPaintFirstMs);
  }

  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    // The document's own lazy layout takes ever larger steps; while the page
    // is laid out here, its timers are held.
    if (pObject == m_pHeldLayout && pEvent->type() == QEvent::Timer) return true;
    return QTextBrowser::eventFilter(pObject, pEvent);
  }

 private:
  // A page read into a document on a thread of its own, shared by the
  // thread and the view that wants it. The thread leaves the document to the
  // view's thread, or deletes it when the page was dropped meanwhile.
  struct SReading {
    int nThread = 0;  // in CReadingThreads
    std::mutex mutex;
    std::atomic<bool> bDropped = false;  // the view no longer wants the page (set under the mutex)
    QTextDocument* pDoc = nullptr;       // the page, owned here until the view takes it
    int nImages = 0;                     // and its pictures
    std::vector<SPictureFile> pictures;  // their files as they were when it was read
    SReading() { ++Counts().nPages; }
    ~SReading() {
      delete pDoc;
      --Counts().nPages;
    }
    bool Dropped() const { return bDropped || CReadingThreads::Instance().Ending(); }
  };

  void Read(QByteArray bytes) {
    auto r = std::make_shared<SReading>();
    const QFont font = document()->defaultFont();
    const qreal dbMargin = document()->documentMargin();
    QThread* pViewThread = thread();
    const int nSerial = m_nSerial;
    r->nThread = CReadingThreads::Instance().Start([r, bytes = std::move(bytes), font, dbMargin, pViewThread, nSerial,
                                                    folder = m_folder, this]() mutable {
      auto doc = std::make_unique<QTextDocument>();
      doc->setUndoRedoEnabled(false);
      doc->setDefaultFont(font);
      doc->setDocumentMargin(dbMargin);
      // No layout here: the view lays the page out at its own width.
      doc->setPageSize(QSizeF(0, 0));
      const auto dropped = [&r] { return r->Dropped(); };
      QString text;
      bool bRead = DecodePageInPieces(bytes, text, dropped);
      bytes = QByteArray();
      bRead = bRead && ReadPieces(doc.get(), std::move(text), dropped);
      std::vector<SPictureFile> pictures;
      const int nImages = bRead && !dropped() ? SizePictures(doc.get(), folder, &pictures) : 0;
      std::unique_lock<std::mutex> lock(r->mutex);
      if (!bRead || r->bDropped) {
        lock.unlock();
        doc.reset();
        return;
      }
      doc->moveToThread(pViewThread);
      r->pDoc = doc.release();
      r->nImages = nImages;
      r->pictures = std::move(pictures);
      // Posted while the view wants the page, so while it is there: a view
      // sets the mark under the mutex before it goes, and a call it has not
      // taken when it goes is dropped with it.
      QMetaObject::invokeMethod(this, [this, nSerial] { PageRead(nSerial); }, Qt::QueuedConnection);
    });
    m_pReading = std::move(r);
  }

  // Reads the page into the document; false when the page was dropped
  // before it was read whole. A long page is cut into pieces, read each into
  // a document of its own on one of several threads (Qt's reader takes a
  // page in time that grows faster than the page), and joined to the first
  // here in their order as they come. A thread keeps the piece it made until
  // the piece is joined, so that what it made goes on the thread that made
  // it; every thread ends before this returns. Once the page is no longer
  // wanted no piece is begun or joined.
  static bool ReadPieces(QTextDocument* doc, QString text, const std::function<bool()>& dropped) {
    const SPagePieces pieces = CutPage(std::move(text), kPieceCharacters, std::numeric_limits<size_t>::max());
    const size_t nPieces = pieces.starts.size();
    PassGate();
    if (dropped()) return false;
    if (nPieces == 1) {
      doc->setHtml(pieces.text);
      ++Counts().nPieces;
      return true;
    }
    // The pieces after the first: taken in their order by the readers, each
    // joined once it is made and the pieces before it are joined.
    struct SPipe {
      std::mutex mutex;
      std::condition_variable changed;
      size_t nNext = 1;    // the next piece to take
      size_t nJoined = 1;  // the pieces joined so far
      bool bStop = false;  // no piece is joined any more
      std::vector<const QTextDocumentFragment*> made;
    } pipe;
    pipe.made.resize(nPieces, nullptr);
    auto reader = [&pipe, &pieces, &dropped, nPieces, font = doc->defaultFont()] {
      ++Counts().nReaders;
      for (;;) {
        PassGate();
        size_t k;
        {
          std::lock_guard<std::mutex> lock(pipe.mutex);
          if (pipe.bStop || pipe.nNext >= nPieces || dropped()) break;
          k = pipe.nNext++;
        }
        QTextDocumentFragment fragment;
        {
          QTextDocument pieceDoc;
          pieceDoc.setUndoRedoEnabled(false);
          pieceDoc.setDefaultFont(font);
          pieceDoc.setHtml(pieces.Piece(k));
          fragment = QTextDocumentFragment(&pieceDoc);
        }
        ++Counts().nPieces;
        std::unique_lock<std::mutex> lock(pipe.mutex);
        pipe.made[k] = &fragment;
        pipe.changed.notify_all();
        pipe.changed.wait(lock, [&] { return pipe.nJoined > k || pipe.bStop; });
        pipe.made[k] = nullptr;
      }
      --Counts().nReaders;
    };
    const int nReaders = std::clamp(QThread::idealThreadCount(), 1, kMaxReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < nReaders && static_cast<size_t>(i) + 1 < nPieces; ++i) readers.emplace_back(reader);
    doc->setHtml(pieces.Piece(0));
    ++Counts().nPieces;
    QTextCursor cursor(doc);
    bool bWhole = true;
    for (size_t k = 1; k < nPieces && bWhole; ++k) {
      const QTextDocumentFragment* pFragment = nullptr;
      {
        // A dropped page is seen while waiting for a long piece too.
        std::unique_lock<std::mutex> lock(pipe.mutex);
        while (pipe.made[k] == nullptr && !dropped()) pipe.changed.wait_for(lock, std::chrono::milliseconds(10));
        pFragment = pipe.made[k];
      }
      if (pFragment == nullptr || dropped()) {
        bWhole = false;
        break;
      }
      cursor.movePosition(QTextCursor::End);
      cursor.insertFragment(*pFragment);
      std::lock_guard<std::mutex> lock(pipe.mutex);
      pipe.nJoined = k + 1;
      pipe.changed.notify_all();
    }
    {
      std::lock_guard<std::mutex> lock(pipe.mutex);
      pipe.bStop = true;
      pipe.changed.notify_all();
    }
    for (std::thread& t : readers) t.join();
    return bWhole;
  }

  // The page read: in the view's place, scrolled where the person was, and
  // laid out from the event loop.
  void PageRead(int nSerial) {
    if (m_pReading == nullptr || nSerial != m_nSerial) return;
    std::shared_ptr<SReading> r = std::move(m_pReading);
    QTextDocument* pWhole = nullptr;
    int nImages = 0;
    std::vector<SPictureFile> pictures;
    {
      std::lock_guard<std::mutex> lock(r->mutex);
      pWhole = r->pDoc;
      nImages = r->nImages;
      pictures = std::move(r->pictures);
      r->pDoc = nullptr;
    }
    CReadingThreads::Instance().JoinEnded();
    if (pWhole == nullptr) return;
    pWhole->setParent(this);
    m_nImages = nImages;
    m_shown.pictures = std::move(pictures);
    m_shown.bPictures = true;
    if (!isVisible()) {
      delete m_pPending;
      m_pPending = pWhole;
      return;
    }
    Show(pWhole);
  }
  void ShowPending() {
    if (m_pPending == nullptr) return;
    QTextDocument* pWhole = m_pPending;
    m_pPending = nullptr;
    Show(pWhole);
  }
  void Show(QTextDocument* pWhole) {
    // The view's own first document goes with the change; a page made
    // here before is ours to remove.
    QTextDocument* pShown = document();
    const bool bOurs = pShown->parent() == this;
    const int nScroll = verticalScrollBar()->value();
    setDocument(pWhole);
    if (bOurs) delete pShown;
    verticalScrollBar()->setValue(nScroll);
    StartLayout();
  }

  // The page is laid out from its start in slices of about kLayoutSliceMs,
  // each ending after a whole table; the part the person looks at is laid
  // out first, as the view asks for it.
  static constexpr qint64 kLayoutSliceMs = 20;
  // The wait of the layout for the paint of a view just shown.
  static constexpr int kPaintFirstMs = 30;
  static constexpr int kLayoutCharacters = 2000;

  void StartLayout() {
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    m_pHeldLayout = layout;
    layout->installEventFilter(this);
    m_nLaidOut = 0;
    m_layoutSize = document()->pageSize();
    m_layoutTimer.start();
  }
  void StopLayout() {
    m_layoutTimer.stop();
    if (m_pHeldLayout != nullptr) m_pHeldLayout->removeEventFilter(this);
    m_pHeldLayout = nullptr;
  }
  void LayOutSlice() {
    if (m_layoutTimer.interval() != 0) m_layoutTimer.setInterval(0);
    if (LayoutsHeld() > 0) return;
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    if (layout != m_pHeldLayout) return StopLayout();
    // A new width lays the page out again from its start.
    if (doc->pageSize() != m_layoutSize) {
      m_layoutSize = doc->pageSize();
      m_nLaidOut = 0;
    }
    const int nEnd = std::max(0, doc->characterCount() - 1);
    QElapsedTimer slice;
    slice.start();
    do {
      m_nLaidOut = std::min(m_nLaidOut + kLayoutCharacters, nEnd);
      layout->blockBoundingRect(doc->findBlock(m_nLaidOut));
    } while (m_nLaidOut < nEnd && slice.elapsed() < kLayoutSliceMs);
    if (m_nLaidOut >= nEnd) StopLayout();
  }

  static int SizePictures(QTextDocument* doc, const std::wstring& folder, std::vector<SPictureFile>* pFiles);

  // The plain page shown: its file, its bytes' count and hash, and, once it
  // is read whole, its pictures' files as they were then.
  struct SShown {
    QString file;
    qsizetype nBytes = 0;
    size_t nHash = 0;
    bool bPictures = false;
    std::vector<SPictureFile> pictures;
  };
  SShown m_shown;

  std::shared_ptr<SReading> m_pReading;  // the page coming in, while it is
  QTextDocument* m_pPending = nullptr;   // a page read while the view was hidden (a child)
  int m_nSerial = 0;                     // the page's number: a page read before is not shown
  QTimer m_layoutTimer;
  QPointer<QAbstractTextDocumentLayout> m_pHeldLayout;  // the layout driven here, while it is
  int m_nLaidOut = 0;
  QSizeF m_layoutSize;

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

// Gives each picture of the page whose width or height the page leaves open
// the size its file's header gives (one side given keeps the picture's
// proportions), so that laying the page out reads no picture's pixels: a
// picture is decoded when it is first painted. A file whose header cannot be
// read is left as it is (it shows as an empty box). Returns the pictures
// the document holds; with pFiles, gives each picture file of the page once,
// as it is now.
int PageBrowser::SizePictures(QTextDocument* doc, const std::wstring& folder, std::vector<SPictureFile>* pFiles) {
  struct SPicture {
    int nStart, nLength;
    QTextImageFormat format;
    QString file;
  };
  std::vector<SPicture> open;
  std::map<QString, SPictureFile> files;
  int nImages = 0;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isImageFormat()) continue;
      nImages += fragment.length();
      const QTextImageFormat image = format.toImageFormat();
      const std::wstring path = folder.empty() ? std::wstring() : PicturePath(folder, QUrl(image.name()));
      if (path.empty()) continue;
      const QString file = QString::fromStdString(port::NativePath(path));
      if (pFiles != nullptr && files.find(file) == files.end()) files.emplace(file, PictureFileNow(file));
      const bool bSized = image.hasProperty(QTextFormat::ImageWidth) && image.hasProperty(QTextFormat::ImageHeight);
      if (!bSized) open.push_back({fragment.position(), fragment.length(), image, file});
    }
  if (pFiles != nullptr) {
    pFiles->clear();
    for (auto& [file, now] : files) pFiles->push_back(now);
  }
  // Each file's header is read once, however often the page shows it.
  std::map<QString, QSize> sizes;
  for (SPicture& picture : open) {
    const QString& file = picture.file;
    auto found = sizes.find(file);
    if (found == sizes.end()) found = sizes.emplace(file, QImageReader(file).size()).first;
    const QSize size = found->second;
    if (!size.isValid() || size.isEmpty()) continue;
    QTextImageFormat& format = picture.format;
    const bool bWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool bHeight = format.hasProperty(QTextFormat::ImageHeight);
    if (bWidth)
      format.setHeight(format.width() * size.height() / size.width());
    else if (bHeight)
      format.setWidth(format.height() * size.width() / size.height());
    else {
      format.setWidth(size.width());
      format.setHeight(size.height());
    }
    QTextCursor cursor(doc);
    cursor.setPosition(picture.nStart);
    cursor.setPosition(picture.nStart + picture.nLength, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
  return nImages;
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

// The part of a large page read between two passes of the event loop.
constexpr qint64 kReadPart = qint64{2} << 20;

QString ErrorPage(const QString& path) {
  return "<html><body><h3>The page cannot be displayed</h3><p>" + path.toHtmlEscaped() + "</p></body></html>";
}

}  // namespace

port::SPageReadings PageReadingsNow() {
  SReadingCounts& c = Counts();
  return {c.nPages.load(), CReadingThreads::Instance().Running() + c.nReaders.load(), c.nPieces.load(),
          c.nPictures.load()};
}

void HoldReadings(bool bHold) {
  SReadingCounts& c = Counts();
  {
    std::lock_guard<std::mutex> lock(c.gateMutex);
    c.bHeld = bHold;
  }
  c.gate.notify_all();
}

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
  QString address = QString::fromStdWString(std::wstring(lpszURL ? lpszURL : L""));
  if (address.startsWith("file:", Qt::CaseInsensitive)) address = QUrl(address).toLocalFile();
  const QString path = QString::fromStdString(port::NativePath(address.toStdWString()));
  QFile file(path);
  auto* page = dynamic_cast<PageBrowser*>(b);
  if (page == nullptr) return;
  // The file is read whole, whatever its size: a page that cannot be read
  // whole is not shown in part. While work under way holds the person's
  // input (the page is the work's result), a large page is read a part at a
  // time and the event loop runs between the parts: the window paints, and
  // what the person does meanwhile is refused.
  QByteArray bytes;
  bool bRead = file.open(QIODevice::ReadOnly);
  try {
    if (bRead && port::InputHeld() && file.size() > kReadPart) {
      bytes.resize(file.size());
      qint64 nDone = 0;
      while (bRead && nDone < bytes.size()) {
        const qint64 nRead = file.read(bytes.data() + nDone, std::min<qint64>(kReadPart, bytes.size() - nDone));
        bRead = nRead > 0;
        nDone += std::max<qint64>(nRead, 0);
        if (bRead && nDone < bytes.size()) port::PumpMessages();
      }
      // (a file that grew meanwhile is read to its end)
      if (bRead && !file.atEnd()) bytes += file.readAll();
    } else if (bRead) {
      bytes = file.readAll();
    }
  } catch (const std::bad_alloc&) {
    bRead = false;
  }
  // (the control stays what it was while the loop ran: its window is the
  // work's, which nothing closes meanwhile)
  if (Browser(this) != b || BrowserOf(this) != d) return;
  bRead = bRead && file.error() == QFileDevice::NoError;
  // The page shown, written again as it was with its pictures as they were,
  // stays as it is shown: it is not read and laid out again.
  if (bRead && page->Shows(path, bytes)) return;
  d->nImages = 0;
  page->StopLoading();
  page->m_folder.clear();
  page->m_nImages = -1;
  QTextDocument* doc = b->document();
  doc->clear();
  if (!bRead) {
    b->setHtml(ErrorPage(address));
    return;
  }
  file.close();
  port::MhtmlArchive archive;
  if (port::ParseMhtml(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), archive)) {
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
    page->ShowPage(path, std::move(bytes));
  } else {
    b->setPlainText(DecodePage(bytes));
  }
}

void CWebBrowser2::ExecWB(long cmdID, long, VARIANT*, VARIANT*) {
  QTextBrowser* b = Browser(this);
  BrowserData* d = BrowserOf(this);
  if (b == nullptr || d == nullptr || (cmdID != OLECMDID_PRINTPREVIEW && cmdID != OLECMDID_PRINT)) return;
  FinishLoading(b);
  // The document is named as a person knows it (the preview's title shows the
  // name): by the page's own title, else by the first line it shows (its
  // heading), else by its file's name; never by the folder it happens to be
  // written in.
  const std::wstring location(static_cast<LPCWSTR>(d->szLocation));
  const bool bUrl = location.find(L"://") != std::wstring::npos || location.rfind(L"file:", 0) == 0;
  QString name = b->document()->metaInformation(QTextDocument::DocumentTitle).simplified();
  // A title of a blank only, also as the reference "&nbsp" written without its
  // semicolon, is no title.
  if (name.compare(QStringLiteral("&nbsp"), Qt::CaseInsensitive) == 0) name.clear();
  for (QTextBlock block = b->document()->begin(); name.isEmpty() && block.isValid(); block = block.next())
    name = block.text().simplified().left(80);
  if (name.isEmpty() && !location.empty()) {
    const std::wstring file = bUrl ? location : port::DisplayPath(location);
    name = QString::fromStdWString(file.substr(file.find_last_of(L"\\/") + 1));
  }
  const std::wstring shown = name.toStdWString();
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

port::SPageReadings port::PageReadings() { return PageReadingsNow(); }

void port::HoldPageReadings(bool bHold) { HoldReadings(bHold); }

void port::HoldPageLayouts(bool bHold) { LayoutsHeld() += bHold ? 1 : -1; }
