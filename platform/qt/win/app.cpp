// The application: the Qt application object, the message loop, posted messages,
// timers, the application object of MFC and the resource handles.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QThread>
#include <QTimer>

#include "gdi/qtdc.h"
#include "port/inputhold.h"
#include "port/pointscope.h"
#include "win/largeblocks.h"
#include "win/wndrecord.h"

namespace port::qt {
namespace {

void MakeApplication() {
  // QApplication keeps references to argc and argv for its whole life, so they must be static;
  // locals would dangle once this function returns.
  static int argc = 1;
  static char name[] = "Selection";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

int ReportErrorBox(LPCTSTR lpszText, UINT nType) { return AfxMessageBox(lpszText, nType); }

// The print dialog goes through the modal responder; a user gets the default printer.
INT_PTR AskPrintDialog(CPrintDialog& dlg) {
  port::CModalRequest req;
  req.kind = port::ModalKind::Print;
  req.strCaption = QCoreApplication::translate("QPrintDialog", "Print").toStdWString().c_str();
  req.nType = dlg.m_pd.Flags;
  port::CModalReply reply;
  // Without a responder the answer is IDOK; with one, any result other than IDOK counts as a
  // cancel.
  if (!port::AskResponder(req, reply)) return IDOK;
  return reply.nResult == IDOK ? IDOK : IDCANCEL;
}

// Registered when the library loads: the drawing layer then makes a QApplication
// (so widgets work), and exceptions report through message boxes.
struct Registration {
  Registration() {
    SetApplicationFactory(&MakeApplication);
    port::SetExceptionReporter(&ReportErrorBox);
    port::SetPrintDialogHook(&AskPrintDialog);
  }
} s_registration;

// Lies in the range Qt leaves to applications. MessageQueue::event relies on it before casting, so
// no other event class sent to the queue may use this number.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 0x400);

// Carries the window's handle, not its object, because the window may be destroyed before the
// event is delivered.
struct PostedMessage : QEvent {
  PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(kPostedMessage), hWnd(h), message(m), wParam(w), lParam(l) {}
  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class MessageQueue : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != kPostedMessage) return QObject::event(e);
    auto* p = static_cast<PostedMessage*>(e);
    // The handle is looked up again on delivery; a message for a window that has gone is dropped
    // and still counts as handled.
    if (CWnd* pWnd = CWnd::FromHandlePermanent(p->hWnd)) {
      MSG msg{p->hWnd, p->message, p->wParam, p->lParam, GetTickCount(), {0, 0}};
      CWinThread* pThread = AfxGetThread();
      // The application sees the message first and can swallow it, in which case the window
      // procedure is not called.
      if (pThread && pThread->PreTranslateMessage(&msg)) return true;
      port::win::CallWndProc(pWnd, p->message, p->wParam, p->lParam);
    }
    return true;
  }
};

// The queue belongs to the thread that makes the first call, and Qt delivers its events there,
// whichever thread posts them. It is made after the application object and is not deleted.
MessageQueue* Queue() {
  EnsureApplication();
  static MessageQueue* s_queue = new MessageQueue;
  return s_queue;
}

// Set by PostQuitMessage and cleared by Run at its start or by a removing PeekMessageW, so a quit
// request outlives the moment it was made.
bool g_bQuit = false;
int g_nExitCode = 0;
CWinApp* g_pApp = nullptr;
HINSTANCE g_hResource = nullptr;
// Tells "never set" from "set to null", as a null resource handle is a valid setting.
bool g_bResourceSet = false;

}  // namespace

bool UiThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace port::qt

namespace port::win {
// These two Qt platforms show no windows, so a modal box would wait for an answer that cannot
// come.
bool NoUserCanAnswer() {
  port::qt::EnsureApplication();
  QString name = QGuiApplication::platformName();
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}
}  // namespace port::win

using namespace port::qt;

// ---------------------------------------------------------------------------
// Messages

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // Without a window only WM_QUIT has an effect; other messages are accepted and dropped.
  if (hWnd == nullptr) {
    if (Msg == WM_QUIT) PostQuitMessage(static_cast<int>(wParam));
    return TRUE;
  }
  if (!IsWindow(hWnd)) return FALSE;
  // Qt takes ownership of the event and deletes it after delivery.
  QCoreApplication::postEvent(Queue(), new PostedMessage(hWnd, Msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  g_bQuit = true;
  g_nExitCode = nExitCode;
  // This ends a running event loop. If none runs, the flag above still reports the request to the
  // next PeekMessageW.
  if (QCoreApplication::instance()) QCoreApplication::instance()->exit(nExitCode);
}

BOOL PeekMessageW(LPMSG lpMsg, HWND, UINT, UINT, UINT wRemoveMsg) {
  // Messages are dispatched by the Qt event loop; peeking pumps them and reports
  // only a quit request, so "pump while PeekMessage" loops end.
  port::PumpMessages();
  if (g_bQuit && lpMsg) {
    *lpMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_nExitCode), 0, GetTickCount(), {0, 0}};
    // Without PM_REMOVE the request stays and the next peek reports it again.
    if (wRemoveMsg & PM_REMOVE) g_bQuit = false;
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void port::PumpMessages(DWORD nMilliseconds) {
  EnsureApplication();
  const port::PointNumbersSuspended language;
  Queue();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Zero means a single pass over what is already waiting.
  if (nMilliseconds == 0) return;
  QElapsedTimer t;
  t.start();
  // Each round is limited to the time left plus one millisecond: of 50 with 30 gone, 21. Windows
  // may be destroyed meanwhile, so callers should not rely on pointers held across the call.
  while (t.elapsed() < static_cast<qint64>(nMilliseconds)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                    static_cast<int>(nMilliseconds - t.elapsed()) + 1);
    QCoreApplication::sendPostedEvents();
  }
}

void port::RepeatFromEventLoop(DWORD nMilliseconds, std::function<DWORD()> fn) {
  EnsureApplication();
  auto* pTimer = new QTimer;
  pTimer->setSingleShot(true);  // a box the call shows runs the loop: no second call meanwhile
  // The value fn returns is the delay to its next call, and 0 ends the series: 100, 100, 0 means
  // three calls. The timer has no parent and deletes itself at the end, taking the stored fn with
  // it.
  QObject::connect(pTimer, &QTimer::timeout, [pTimer, fn = std::move(fn)]() {
    if (const DWORD nNext = fn(); nNext != 0)
      pTimer->start(static_cast<int>(nNext));
    else
      pTimer->deleteLater();
  });
  pTimer->start(static_cast<int>(nMilliseconds));
}

// ---------------------------------------------------------------------------
// The toolkit's language

BOOL port::SetUserInterfaceLanguage(LPCTSTR lpszLocaleCode) {
  EnsureApplication();
  // One translator per catalogue: the widgets' texts and the common ones.
  static QTranslator* s_translators[2] = {nullptr, nullptr};
  static const char* const s_catalogues[2] = {"qtbase", "qt"};
  // A null or empty code means English. Dashes become underscores, the form QLocale names use:
  // "pt-BR" gives "pt_BR".
  QString code = QString::fromWCharArray(lpszLocaleCode ? lpszLocaleCode : L"").trimmed();
  code.replace(QLatin1Char('-'), QLatin1Char('_'));
  const QLocale locale(code.isEmpty() ? QStringLiteral("en") : code);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool bLoaded = false;
  for (int i = 0; i < 2; i++) {
    // The old translator goes first, even when the new language is English; otherwise its texts
    // would remain.
    if (s_translators[i] != nullptr) {
      QCoreApplication::removeTranslator(s_translators[i]);
      delete s_translators[i];
      s_translators[i] = nullptr;
    }
    // Qt's own source texts are English, so no catalogue is needed. The function then returns
    // FALSE, which here does not mean that the switch failed.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) continue;
    auto* pTranslator = new QTranslator;
    if (pTranslator->load(locale, QString::fromLatin1(s_catalogues[i]), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(pTranslator);
      s_translators[i] = pTranslator;
      bLoaded = true;
    } else {
      delete pTranslator;
    }
  }
  return bLoaded ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Timers

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return 0;
  EnsureApplication();
  // Creates the entry or finds the present one: setting an id again keeps its QTimer and replaces
  // callback and interval.
  TimerRec& t = rec->timers[nIDEvent];
  if (t.pTimer == nullptr) {
    t.pTimer = new QTimer(rec->widget);
    // The lambda holds only handle and id and looks both up at each tick, since the window or the
    // timer entry may have gone by then. A callback takes precedence over WM_TIMER.
    QObject::connect(t.pTimer, &QTimer::timeout, [hWnd, nIDEvent]() {
      WndRecord* r = Rec(hWnd);
      if (r == nullptr) return;
      auto it = r->timers.find(nIDEvent);
      if (it == r->timers.end()) return;
      if (it->second.pfn) {
        it->second.pfn(hWnd, WM_TIMER, nIDEvent, GetTickCount());
      } else if (r->pWnd) {
        port::win::CallWndProc(r->pWnd, WM_TIMER, nIDEvent, 0);
      }
    });
  }
  t.pfn = lpTimerFunc;
  // Intervals under 10 ms are raised to 10, so that a timer of 0 does not keep the event loop
  // busy.
  t.pTimer->start(static_cast<int>(uElapse < 10 ? 10 : uElapse));
  // A return of 0 means failure, so a timer with id 0 reports 1; it stays filed under 0 and its
  // ticks carry 0.
  return nIDEvent == 0 ? 1 : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  auto it = rec->timers.find(uIDEvent);
  if (it == rec->timers.end()) return FALSE;
  it->second.pTimer->stop();
  // Deleted later, not at once, because a timer may be killed from its own callback while its
  // signal is still being delivered.
  it->second.pTimer->deleteLater();
  rec->timers.erase(it);
  return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// ---------------------------------------------------------------------------
// Application object

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

int CWinThread::Run() {
  EnsureApplication();
  g_bQuit = false;
  int nCode = QCoreApplication::exec();
  int nExit = ExitInstance();
  // A nonzero result of ExitInstance wins over the loop's exit code: 0 and 3 give 3, 5 and 3 give
  // 5.
  return nExit ? nExit : nCode;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  // Walks from the target window up to the top-level window, as MFC's pump does.
  for (CWnd* pWnd = CWnd::FromHandlePermanent(pMsg->hwnd); pWnd; pWnd = pWnd->GetParent()) {
    if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // Only child windows pass the message on to their parent; the walk ends at the first window
    // without WS_CHILD, so an owner does not see messages of its dialogs.
    if (pWnd->GetStyle() & WS_CHILD) continue;
    break;
  }
  return FALSE;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    // Points into m_strAppName, so it is valid only as long as that string is not changed.
    m_pszAppName = m_strAppName.GetString();
  }
  m_hInstance = reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr));
  // The first application object constructed becomes the global one; later ones do not replace it.
  if (g_pApp == nullptr) g_pApp = this;
}

CWinApp::~CWinApp() {
  if (g_pApp == this) g_pApp = nullptr;
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorW(nullptr, lpszCursorName); }
// A cursor of the current resource module (then the program and the other modules).
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  return ::LoadCursorW(AfxGetResourceHandle(), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
  return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(nIDCursor)); }
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIconW(m_hInstance, lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconW(nullptr, lpszIconName); }

void CWinApp::DoWaitCursor(int nCode) {
  EnsureApplication();
  // Qt stacks override cursors, so nested waits work as long as each push is matched by one pop.
  // The check keeps a surplus pop from reaching an empty stack.
  if (nCode > 0) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (QApplication::overrideCursor()) {
    QApplication::restoreOverrideCursor();
  }
}

CWaitCursor::CWaitCursor() {
  if (AfxGetApp()) AfxGetApp()->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
  if (AfxGetApp()) AfxGetApp()->DoWaitCursor(-1);
}
void CWaitCursor::Restore() {}

CWinApp* AfxGetApp() { return g_pApp; }
// The application object stands for the thread, whichever thread asks.
CWinThread* AfxGetThread() { return g_pApp; }
CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->GetMainWnd() : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
  return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr));
}

HINSTANCE AfxGetResourceHandle() { return g_bResourceSet ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) {
  // A null handle is accepted, as MFC's module state takes it unchecked.
  g_hResource = hInstResource;
  g_bResourceSet = true;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR) {
  HMODULE h = nullptr;
  // Dialog templates are searched before menus, and the first hit supplies the module. The
  // resource type is not looked at; any other name gets the current resource handle.
  if (port::FindDialogTemplate(lpszName, &h) || port::FindMenuTemplate(lpszName, &h)) return reinterpret_cast<HINSTANCE>(h);
  return AfxGetResourceHandle();
}

LPCTSTR AfxGetAppName() {
  if (g_pApp && g_pApp->m_pszAppName) return g_pApp->m_pszAppName;
  static CString s_name;
  // Worked out once from the program's path and kept in the static string, which the returned
  // pointer refers to: "C:\Tools\Draw.exe" gives "Draw". Without a backslash the search yields -1
  // and Mid(0) takes the whole path.
  if (s_name.IsEmpty()) {
    wchar_t path[MAX_PATH] = {0};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString full(path);
    int slash = full.ReverseFind(L'\\');
    s_name = full.Mid(slash + 1);
    int dot = s_name.ReverseFind(L'.');
    // Greater than 0, so that a name beginning with its only dot is not cut to nothing.
    if (dot > 0) s_name = s_name.Left(dot);
  }
  return s_name.GetString();
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  port::PrepareProgramHeap();
  EnsureApplication();
  if (g_pApp) {
    // A null instance leaves the handle that the constructor found.
    if (hInstance) g_pApp->m_hInstance = hInstance;
    g_pApp->m_lpCmdLine = lpCmdLine;
    g_pApp->m_nCmdShow = nCmdShow;
  }
  return QApplication::instance() != nullptr;
}

// Qt's id is as wide as a pointer and only its low 32 bits are kept: good for comparing with other
// results of this function, not with Qt's own ids.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(QThread::currentThreadId())); }
