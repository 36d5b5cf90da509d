// Qt events of the peers become window messages: painting, mouse, wheel, keys and
// characters (through PreTranslateMessage), focus, size, move and close. Also the
// input state (GetAsyncKeyState, the cursor).
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <set>

#include "gdi/qtdc.h"
#include "win/controls/control.h"
#include "win/wndrecord.h"

namespace port::qt {

namespace {

Qt::KeyboardModifiers g_mods;
std::set<int> g_keysDown;
QPoint g_cursorPos;
HCURSOR g_hCursor = nullptr;

// A window being moved by its caption: WM_NCHITTEST answered HTCAPTION where the
// left button went down, and the window follows the pointer until it comes up.
struct CaptionDrag {
  HWND hWnd = nullptr;
  QPoint startGlobal;
  POINT startPos{};  // screen position of a top-level window, parent-client of a child
};
CaptionDrag g_drag;

bool BeginCaptionDrag(HWND hWnd, const QPoint& global) {
  CRect rc;
  if (!::GetWindowRect(hWnd, &rc)) return false;
  POINT pos{rc.left, rc.top};
  if ((::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) && ::GetParent(hWnd)) ::ScreenToClient(::GetParent(hWnd), &pos);
  g_drag.hWnd = hWnd;
  g_drag.startGlobal = global;
  g_drag.startPos = pos;
  return true;
}

// The pointer moved during a caption drag; false once the drag has ended.
bool FollowCaptionDrag(QMouseEvent* me) {
  if (!::IsWindow(g_drag.hWnd)) {
    g_drag.hWnd = nullptr;
    return false;
  }
  QPoint global = me->globalPosition().toPoint();
  bool bEnd = me->type() == QEvent::MouseButtonRelease ? me->button() == Qt::LeftButton
                                                        : !(me->buttons() & Qt::LeftButton);
  if (me->type() == QEvent::MouseMove && !bEnd) {
    QPoint d = global - g_drag.startGlobal;
    ::SetWindowPos(g_drag.hWnd, nullptr, g_drag.startPos.x + d.x(), g_drag.startPos.y + d.y(), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (bEnd) g_drag.hWnd = nullptr;
  return true;
}

// The hot spots of the cursors made from resources. Those cursors, like Windows'
// shared cursors, live as long as the process, and so does this table.
std::map<HCURSOR, QPoint>& HotSpots() {
  static auto* s_hotSpots = new std::map<HCURSOR, QPoint>;
  return *s_hotSpots;
}

// The picture of a cursor resource: '#' black, 'o' white, others transparent.
QImage CursorPicture(const port::CursorTemplate& tmpl) {
  int cx = 0;
  for (const CString& row : tmpl.rows) cx = std::max(cx, row.GetLength());
  int cy = static_cast<int>(tmpl.rows.size());
  if (cx == 0 || cy == 0) return QImage();
  QImage img(cx, cy, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < cy; ++y) {
    const CString& row = tmpl.rows[static_cast<size_t>(y)];
    for (int x = 0; x < row.GetLength(); ++x) {
      if (row[x] == L'#') img.setPixel(x, y, qRgba(0, 0, 0, 255));
      else if (row[x] == L'o') img.setPixel(x, y, qRgba(255, 255, 255, 255));
    }
  }
  return img;
}

// While a button is held, Qt delivers the moves and the release to the
// window pressed (its implicit grab); Windows sends them to the window under
// the cursor unless a window holds the capture. The program's own windows
// and static controls follow Windows; the controls that take the capture on
// Windows (buttons, edits, lists, scroll bars, sliders) keep Qt's way.
bool FollowsCursorWhilePressed(const WndRecord* rec) {
  return rec->control == nullptr || _wcsicmp(rec->control->className, L"Static") == 0;
}

// The window under the screen point: within the pressed window's top-level
// window, the innermost visible child there (the last made on top, as
// ChildWindowFromPoint looks); elsewhere the innermost widget there that has
// a window record.
WndRecord* RecordUnder(HWND hPressed, const QPoint& global) {
  HWND hTop = hPressed;
  for (int i = 0; i < 64 && (::GetWindowLongW(hTop, GWL_STYLE) & WS_CHILD) && ::GetParent(hTop); i++)
    hTop = ::GetParent(hTop);
  WndRecord* rec = Rec(hTop);
  if (rec != nullptr && rec->widget && rec->widget->rect().contains(rec->widget->mapFromGlobal(global))) {
    for (int nDepth = 0; nDepth < 64; nDepth++) {
      const QPoint local = rec->widget->mapFromGlobal(global);
      WndRecord* hit = nullptr;
      for (auto it = rec->children.rbegin(); it != rec->children.rend() && hit == nullptr; ++it) {
        WndRecord* c = Rec(*it);
        if (c && c->frame && c->widget && (c->dwStyle & WS_VISIBLE) && (c->dwStyle & WS_CHILD) &&
            c->frame->geometry().contains(local))
          hit = c;
      }
      if (hit == nullptr) return rec;
      rec = hit;
    }
    return rec;
  }
  for (QWidget* w = QApplication::widgetAt(global); w != nullptr; w = w->parentWidget())
    if (WndRecord* under = RecOfWidget(w)) return under;
  return nullptr;
}

bool PreTranslate(MSG& msg) {
  if (CWinThread* pThread = AfxGetThread()) return pThread->PreTranslateMessage(&msg) != FALSE;
  for (CWnd* pWnd = CWnd::FromHandlePermanent(msg.hwnd); pWnd; pWnd = pWnd->GetParent()) {
    if (pWnd->PreTranslateMessage(&msg)) return true;
    if (!(pWnd->GetStyle() & WS_CHILD)) break;
  }
  return false;
}

// Sends a message that came from the user: PreTranslateMessage first, then the
// window procedure. Returns true when the application consumed it.
bool SendInput(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool bPreTranslate = true) {
  MSG msg{hWnd, message, wParam, lParam, GetTickCount(), {g_cursorPos.x(), g_cursorPos.y()}};
  if (bPreTranslate && PreTranslate(msg)) return true;
  WndRecord* rec = Rec(msg.hwnd);
  if (rec == nullptr || rec->pWnd == nullptr) return true;
  bool bDefaulted = false;
  port::win::CallWndProc(rec->pWnd, msg.message, msg.wParam, msg.lParam, &bDefaulted);
  return !bDefaulted;
}

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  int base = 0;
  switch (button) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
    default: return 0;
  }
  if (type == QEvent::MouseButtonPress) return static_cast<UINT>(base);
  if (type == QEvent::MouseButtonRelease) return static_cast<UINT>(base + 1);
  return static_cast<UINT>(base + 2);  // double click
}

// A top-level window the window system asked to close (its close box, the
// window manager's Alt+F4) is told WM_CLOSE once that request has returned:
// what the window does then, such as asking whether to save in a loop of its
// own, runs outside the toolkit's close, which counts a second request made
// meanwhile as done and takes the window off the screen for good. A request
// while a modal waits over the window (the question it asked, a dialog, a
// box) brings that modal to the front and does nothing else, as a window a
// modal waits over takes no input on Windows; one while an earlier request
// is still to come adds nothing. One question at a time.
std::set<HWND>& ClosesToCome() {
  static std::set<HWND> s_closes;
  return s_closes;
}

bool ModalWaitsOver(HWND hWnd) { return WaitingTopLevel(hWnd) != nullptr || WaitsForOwnModal(hWnd); }

// A burst of clicks on a window manager's title bar: a double click there
// maximises or restores the window, which then lies under the pointer, and
// the burst's later clicks land in it (two of them a double click there, which
// the main window takes to minimise). Presses on a top-level window that come
// within the double-click time of the window manager changing its state, or
// of such a press, are the rest of the burst: neither they nor their releases
// and moves reach the window.
struct STitleBurst {
  QElapsedTimer since;  // since the state change or the burst's last press
  bool bPressTaken = false;
};
std::map<HWND, STitleBurst>& TitleBursts() {
  static std::map<HWND, STitleBurst> s_bursts;
  return s_bursts;
}

void NoteWindowManagerChange(HWND hTop) {
  STitleBurst& burst = TitleBursts()[hTop];
  burst.since.start();
}

bool TakenByTitleBurst(HWND hWnd, const QMouseEvent* me) {
  std::map<HWND, STitleBurst>& bursts = TitleBursts();
  const auto found = bursts.find(TopLevelOf(hWnd));
  if (found == bursts.end()) return false;
  STitleBurst& burst = found->second;
  const QEvent::Type type = me->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    if (burst.since.isValid() && burst.since.elapsed() <= QApplication::doubleClickInterval()) {
      burst.since.start();
      burst.bPressTaken = true;
      return true;
    }
    bursts.erase(found);
    return false;
  }
  if (!burst.bPressTaken) return false;
  if (type == QEvent::MouseButtonRelease && me->buttons() == Qt::NoButton) burst.bPressTaken = false;
  return true;
}

// The rectangle (frame position, client size, as MoveWindow takes them) of a
// top-level window at r made to fit the available area of its screen with the
// window manager's frame around it.
QRect FittedToWorkArea(QWidget* frame, const QRect& r) {
  QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return r;
  const QRect area = screen->availableGeometry();
  const QSize decoration = frame->frameGeometry().size() - frame->geometry().size();
  const QSize size = r.size().boundedTo(area.size() - decoration);
  const int x = std::clamp(r.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width() - decoration.width()));
  const int y = std::clamp(r.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height() - decoration.height()));
  return QRect(QPoint(x, y), size);
}

void RequestClose(HWND hWnd) {
  if (ModalWaitsOver(hWnd)) {
    NoteClickOnWaitingWindow(hWnd);
    return;
  }
  if (!ClosesToCome().insert(hWnd).second) return;
  QMetaObject::invokeMethod(
      qApp,
      [hWnd] {
        ClosesToCome().erase(hWnd);
        WndRecord* rec = Rec(hWnd);
        if (rec == nullptr || rec->pWnd == nullptr || rec->bDestroying) return;
        if (ModalWaitsOver(hWnd)) {
          NoteClickOnWaitingWindow(hWnd);
          return;
        }
        // Asked before work began that now holds the input: the close waits
        // for the person to ask again once the work is done.
        if (InputHeldFrom(hWnd)) return;
        port::win::CallWndProc(rec->pWnd, WM_CLOSE, 0, 0);
      },
      Qt::QueuedConnection);
}

class EventFilter : public QObject {
 public:
  EventFilter(HWND hWnd, QObject* parent) : QObject(parent), m_hWnd(hWnd) {}

  bool eventFilter(QObject* obj, QEvent* e) override {
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr || rec->pWnd == nullptr || rec->bDestroying) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (w == nullptr) return false;
    switch (e->type()) {
      case QEvent::Paint: {
        if (w != rec->widget) return false;
        bool bHandled = false;
        PaintWindow(rec, w, static_cast<QPaintEvent*>(e)->region(), &bHandled);
        return bHandled;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return Mouse(rec, w, static_cast<QMouseEvent*>(e));
      case QEvent::Wheel: {
        if (WaitingTopLevel(m_hWnd)) return true;
        auto* we = static_cast<QWheelEvent*>(e);
        NoteModifiers(we->modifiers());
        QPoint g = we->globalPosition().toPoint();
        NoteCursorPos(g);
        int delta = we->angleDelta().y();
        if (delta == 0) return false;
        UINT flags = MouseFlags(we->buttons(), we->modifiers());
        return SendInput(m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(flags, delta), MAKELPARAM(g.x(), g.y()));
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return Key(rec, static_cast<QKeyEvent*>(e));
      case QEvent::FocusIn:
        if (FocusHandle() != m_hWnd) ChangeFocus(m_hWnd);
        return false;
      case QEvent::Resize:
        // Sized from outside below the smallest size it answered (the window
        // system without a window manager applies any size): it takes that
        // size again, as no sizing on Windows goes below it.
        if (w == rec->frame && IsTopLevel(rec) && !w->minimumSize().isEmpty() &&
            (w->width() < w->minimumWidth() || w->height() < w->minimumHeight())) {
          QWidget* frame = rec->frame;
          QMetaObject::invokeMethod(
              frame, [frame] { frame->resize(frame->size().expandedTo(frame->minimumSize())); }, Qt::QueuedConnection);
        }
        if (w == rec->widget && w->size() != rec->lastSize) {
          rec->lastSize = w->size();
          // A new size repaints all: drawing made outside a paint goes.
          InvalidateClient(rec, nullptr);
          LayoutScrollBars(rec);
          CRect rc;
          ::GetClientRect(m_hWnd, &rc);
          port::win::CallWndProc(rec->pWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        }
        return false;
      case QEvent::Move:
        if (w == rec->frame && w->pos() != rec->lastPos) {
          rec->lastPos = w->pos();
          port::win::CallWndProc(rec->pWnd, WM_MOVE, 0, MAKELPARAM(w->x(), w->y()));
        }
        return false;
      case QEvent::Show:
        // A window that comes to the screen paints all of itself.
        if (w == rec->widget) InvalidateClient(rec, nullptr);
        return false;
      case QEvent::Close:
        if (w == rec->frame && IsTopLevel(rec)) {
          // The window system's close is never Qt's to carry out: the window
          // is told WM_CLOSE and decides for itself.
          e->ignore();
          RequestClose(m_hWnd);
          return true;
        }
        return false;
      case QEvent::ContextMenu:
        return !HasOwnContextMenu(rec);
      case QEvent::Leave:
        if (w == rec->widget) port::win::CallWndProc(rec->pWnd, WM_MOUSELEAVE, 0, 0);
        return false;
      case QEvent::WindowActivate:
        if (w == rec->frame && IsTopLevel(rec)) NoteWindowActivated(m_hWnd);
        return false;
      case QEvent::WindowStateChange: {
        if (w != rec->frame || !IsTopLevel(rec)) return false;
        // Restored by the window system (a window manager's title bar) from
        // the layer's maximised state: it takes the rectangle it had before,
        // as on Windows, not the screen-sized one the window manager kept.
        // Restored from any state by the window manager, it lies inside the
        // available area of its screen, its frame and title bar too.
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        const Qt::WindowStates kPlaced = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
        const Qt::WindowStates shown = w->windowState() & kPlaced;
        // The window system reports the placement the layer gave as well; only
        // another one is the window manager's own.
        const bool bWindowManagers = e->spontaneous() && shown != rec->stateGiven;
        if (bWindowManagers) {
          NoteWindowManagerChange(m_hWnd);
          rec->stateGiven = shown;
        }
        const bool bFromMaximised = (change->oldState() & Qt::WindowMaximized) && rec->rcRestore.isValid();
        if (shown == 0 && (bFromMaximised || (bWindowManagers && (change->oldState() & kPlaced)))) {
          // Null: the rectangle the window manager gave it.
          const QRect r = bFromMaximised ? rec->rcRestore : QRect();
          rec->rcRestore = QRect();
          const HWND hWnd = m_hWnd;
          QMetaObject::invokeMethod(
              w,
              [hWnd, r, kPlaced] {
                WndRecord* placed = Rec(hWnd);
                if (placed == nullptr || !placed->frame || (placed->frame->windowState() & kPlaced)) return;
                const QRect now(placed->frame->pos(), placed->frame->size());
                const QRect fitted = FittedToWorkArea(placed->frame, r.isValid() ? r : now);
                if (fitted != now)
                  ::MoveWindow(hWnd, fitted.x(), fitted.y(), fitted.width(), fitted.height(), TRUE);
              },
              Qt::QueuedConnection);
        }
        return false;
      }
      default:
        return false;
    }
  }

 private:
  bool Mouse(WndRecord* rec, QWidget* w, QMouseEvent* me) {
    NoteModifiers(me->modifiers());
    QPoint global = me->globalPosition().toPoint();
    NoteCursorPos(global);
    if (me->type() != QEvent::MouseMove || (me->buttons() & Qt::LeftButton))
      if (TakenByTitleBurst(m_hWnd, me)) return true;
    // A window a modal waits over takes no mouse input, as on Windows; a press
    // there brings the modal to the front.
    if (const HWND hWaiting = WaitingTopLevel(m_hWnd)) {
      if (me->type() == QEvent::MouseButtonPress || me->type() == QEvent::MouseButtonDblClick)
        NoteClickOnWaitingWindow(hWaiting);
      return true;
    }
    UINT flags = MouseFlags(me->buttons(), me->modifiers());
    UINT message = me->type() == QEvent::MouseMove ? WM_MOUSEMOVE : MouseMessage(me->type(), me->button());
    if (message == 0) return false;
    if (me->type() == QEvent::MouseButtonPress || me->type() == QEvent::MouseButtonDblClick) NoteClickActivation(m_hWnd);
    if (me->type() == QEvent::MouseButtonRelease) {
      // The released button is no longer down.
      if (me->button() == Qt::LeftButton) flags &= ~static_cast<UINT>(MK_LBUTTON);
      if (me->button() == Qt::RightButton) flags &= ~static_cast<UINT>(MK_RBUTTON);
      if (me->button() == Qt::MiddleButton) flags &= ~static_cast<UINT>(MK_MBUTTON);
    }
    QWidget* client = rec->widget;
    if (client == nullptr) return false;
    // The frame of a top-level window only sees what its client area let pass; the
    // client was told already, and the frame is no descendant of it to map from.
    bool bClient = w == client;
    if (!bClient && !client->isAncestorOf(w)) return false;
    // The mouse belongs to a caption drag until its button comes up.
    if (g_drag.hWnd && FollowCaptionDrag(me)) return true;
    bool bOwnWindow = rec->control == nullptr;
    HWND hTarget = m_hWnd;
    QPoint pt = bClient ? me->position().toPoint() : w->mapTo(client, me->position().toPoint());
    HWND hCapture = ::GetCapture();
    // Where the window's hit test says "caption", a press starts moving the window
    // (as Windows does for borderless windows that answer HTCAPTION) instead of
    // reaching it as a click.
    if (message == WM_LBUTTONDOWN && hCapture == nullptr) {
      LRESULT hit = port::win::CallWndProc(rec->pWnd, WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y()));
      if (!Rec(hTarget)) return true;
      if (hit == HTCAPTION && BeginCaptionDrag(hTarget, global)) return true;
    }
    const bool bHeld = me->type() == QEvent::MouseMove ? (me->buttons() & Qt::LeftButton) != 0
                                                       : message == WM_LBUTTONUP;
    if (hCapture == nullptr && bHeld && FollowsCursorWhilePressed(rec) && !client->rect().contains(pt)) {
      WndRecord* under = RecordUnder(m_hWnd, global);
      if (under != nullptr && under->hWnd != m_hWnd && under->pWnd != nullptr) {
        hTarget = under->hWnd;
        POINT p{global.x(), global.y()};
        ::ScreenToClient(hTarget, &p);
        pt = QPoint(p.x, p.y);
      }
    }
    if (hCapture && hCapture != m_hWnd) {
      hTarget = hCapture;
      POINT p{global.x(), global.y()};
      ::ScreenToClient(hCapture, &p);
      pt = QPoint(p.x, p.y);
    }
    if (message == WM_MOUSEMOVE && hCapture == nullptr) {
      // (the window under the cursor chooses the cursor)
      WndRecord* target = Rec(hTarget);
      if (target && target->pWnd)
        port::win::CallWndProc(target->pWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      if (!Rec(hTarget)) return true;
    }
    bool bEaten = SendInput(hTarget, message, flags, MAKELPARAM(pt.x(), pt.y()));
    // A mouse message goes to one window: what a window of our own leaves to the
    // default does not travel on to its parent, as Qt would pass an ignored event.
    if (bClient && bOwnWindow) return true;
    return bEaten || hTarget != m_hWnd;
  }

  bool Key(WndRecord* rec, QKeyEvent* ke) {
    NoteModifiers(ke->modifiers());
    UINT vk = VirtualKey(ke->key(), ke->text());
    bool bDown = ke->type() == QEvent::KeyPress;
    NoteKey(static_cast<int>(vk), bDown);
    if (vk == 0) return false;
    // Enter ends the person's typing into a control, before the dialog takes it.
    if (vk == VK_RETURN && bDown) {
      FinishTyping(rec);
      if (!Rec(m_hWnd)) return true;
    }
    bool bAlt = (ke->modifiers() & Qt::AltModifier) != 0;
    LPARAM lParam = 1 | (ke->isAutoRepeat() ? (1 << 30) : 0) | (bDown ? 0 : (3u << 30)) | (bAlt ? (1 << 29) : 0);
    UINT message = bDown ? (bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bAlt ? WM_SYSKEYUP : WM_KEYUP);
    HWND hWnd = m_hWnd;
    if (SendInput(hWnd, message, vk, lParam)) return true;
    if (!bDown || !Rec(hWnd)) return !Rec(hWnd);
    QString text = ke->text();
    for (QChar ch : text) {
      if (SendInput(hWnd, bAlt ? WM_SYSCHAR : WM_CHAR, ch.unicode(), lParam)) return true;
      if (!Rec(hWnd)) return true;
    }
    return false;
  }

  HWND m_hWnd;
};

}  // namespace

QCursor CursorOf(HCURSOR hCursor) {
  bool bKnown = false;
  Qt::CursorShape shape = CursorShape(hCursor, &bKnown);
  if (bKnown) return QCursor(shape);
  QImage img = IconImage(hCursor);
  if (img.isNull()) return QCursor(Qt::ArrowCursor);
  auto it = HotSpots().find(hCursor);
  QPoint hot = it != HotSpots().end() ? it->second : QPoint(img.width() / 2, img.height() / 2);
  return QCursor(QPixmap::fromImage(img), hot.x(), hot.y());
}

void InstallEventFilter(WndRecord* rec, QWidget* w) {
  auto* filter = new EventFilter(rec->hWnd, w);
  w->installEventFilter(filter);
  if (rec->frame && rec->frame != w) rec->frame->installEventFilter(filter);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    area->viewport()->installEventFilter(filter);
    area->viewport()->setMouseTracking(true);
  }
  for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->property("portHwnd").isValid()) continue;
    if (qobject_cast<QScrollBar*>(child)) continue;
    child->installEventFilter(filter);
  }
}

void NoteModifiers(Qt::KeyboardModifiers mods) { g_mods = mods; }

void NoteKey(int vk, bool bDown) {
  if (bDown)
    g_keysDown.insert(vk);
  else
    g_keysDown.erase(vk);
}

void NoteCursorPos(const QPoint& global) { g_cursorPos = global; }

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  UINT f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

namespace {
const std::pair<int, UINT> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},       {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Help, VK_HELP},
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},       {Qt::Key_Comma, 0xBC},         {Qt::Key_Slash, VK_DIVIDE},
};
}  // namespace

UINT VirtualKey(int qtKey, const QString&) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<UINT>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const auto& k : kKeys)
    if (k.first == qtKey) return k.second;
  return qtKey > 0 && qtKey < 0x80 ? static_cast<UINT>(qtKey) : 0;
}

int QtKey(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  for (const auto& k : kKeys)
    if (k.second == vk) return k.first;
  return 0;
}

}  // namespace port::qt

using namespace port::qt;

SHORT GetAsyncKeyState(int vKey) {
  bool bDown = false;
  Qt::KeyboardModifiers mods = g_mods;
  if (!port::win::NoUserCanAnswer() && QGuiApplication::instance()) mods |= QGuiApplication::queryKeyboardModifiers();
  switch (vKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      bDown = (mods & Qt::ShiftModifier) != 0;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      bDown = (mods & Qt::ControlModifier) != 0;
      break;
    case VK_MENU:
      bDown = (mods & Qt::AltModifier) != 0;
      break;
    case VK_LBUTTON:
      bDown = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
      break;
    case VK_RBUTTON:
      bDown = (QGuiApplication::mouseButtons() & Qt::RightButton) != 0;
      break;
    default:
      bDown = g_keysDown.count(vKey) > 0;
  }
  return bDown ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int vKey) { return GetAsyncKeyState(vKey); }

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr) return FALSE;
  QPoint p = port::win::NoUserCanAnswer() ? g_cursorPos : QCursor::pos();
  *lpPoint = POINT{p.x(), p.y()};
  return TRUE;
}

DWORD GetMessagePos() {
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(g_cursorPos.x())),
                  static_cast<WORD>(static_cast<SHORT>(g_cursorPos.y())));
}

BOOL SetCursorPos(int X, int Y) {
  g_cursorPos = QPoint(X, Y);
  if (!port::win::NoUserCanAnswer()) QCursor::setPos(X, Y);
  return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  if (lpCursorName == nullptr) return nullptr;
  bool bKnown = false;
  if (IS_INTRESOURCE(lpCursorName)) CursorShape(reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(lpCursorName)), &bKnown);
  // Standard cursors are their own handles.
  if (bKnown) return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(lpCursorName));
  // A cursor resource: the given module first, then the resource search order.
  // Each resource gives one handle, made on first use.
  if (const port::CursorTemplate* tmpl =
          port::FindCursorTemplate(lpCursorName, nullptr, reinterpret_cast<HMODULE>(hInstance))) {
    if (tmpl->hLoaded_ == nullptr) {
      port::qt::EnsureApplication();
      HCURSOR h = CreateIconFromImage(CursorPicture(*tmpl));
      if (h == nullptr) return reinterpret_cast<HCURSOR>(IDC_ARROW);
      HotSpots()[h] = QPoint(tmpl->xHotSpot, tmpl->yHotSpot);
      tmpl->hLoaded_ = h;
    }
    return tmpl->hLoaded_;
  }
  // Unknown cursors fall back to the arrow.
  return reinterpret_cast<HCURSOR>(IDC_ARROW);
}

HCURSOR port::ShownCursor(CWnd* pWnd, HICON* phPicture, POINT* pptHotSpot) {
  if (phPicture) *phPicture = nullptr;
  WndRecord* rec = Rec(pWnd);
  if (rec == nullptr || !rec->widget) return nullptr;
  if (!rec->widget->testAttribute(Qt::WA_SetCursor)) return reinterpret_cast<HCURSOR>(IDC_ARROW);
  QCursor cursor = rec->widget->cursor();
  if (cursor.shape() == Qt::BitmapCursor) {
    if (phPicture) *phPicture = CreateIconFromImage(cursor.pixmap().toImage());
    if (pptHotSpot) *pptHotSpot = POINT{cursor.hotSpot().x(), cursor.hotSpot().y()};
    return nullptr;
  }
  for (uintptr_t id = 32512; id <= 32651; ++id) {
    bool bKnown = false;
    Qt::CursorShape shape = CursorShape(reinterpret_cast<HCURSOR>(id), &bKnown);
    if (bKnown && shape == cursor.shape()) return reinterpret_cast<HCURSOR>(id);
  }
  return nullptr;
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  if (IS_INTRESOURCE(lpIconName)) {
    uintptr_t id = reinterpret_cast<uintptr_t>(lpIconName);
    if (id >= 32512 && id <= 32516) {
      port::qt::EnsureApplication();
      static const QStyle::StandardPixmap kinds[] = {QStyle::SP_DesktopIcon, QStyle::SP_MessageBoxCritical,
                                                     QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                                     QStyle::SP_MessageBoxInformation};
      static HICON s_icons[5] = {};
      HICON& h = s_icons[id - 32512];
      if (h == nullptr) h = CreateIconFromImage(QApplication::style()->standardIcon(kinds[id - 32512]).pixmap(32, 32).toImage());
      return h;
    }
  }
  return static_cast<HICON>(LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

HCURSOR SetCursor(HCURSOR hCursor) {
  HCURSOR hOld = g_hCursor;
  g_hCursor = hCursor;
  // The cursor shows over the window that handles the mouse now (the capture window
  // or the one under the pointer).
  HWND hWnd = ::GetCapture();
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) {
    const port::win::MsgFrame* f = port::win::CurrentMsg();
    rec = f ? Rec(f->hWnd) : nullptr;
  }
  if (rec && rec->widget) {
    if (hCursor)
      rec->widget->setCursor(CursorOf(hCursor));
    else
      rec->widget->setCursor(Qt::BlankCursor);
  }
  return hOld;
}

HCURSOR GetCursor() { return g_hCursor; }
BOOL DestroyCursor(HCURSOR) { return TRUE; }
int ShowCursor(BOOL bShow) { return bShow ? 0 : -1; }
UINT GetDoubleClickTime() {
  port::qt::EnsureApplication();
  return static_cast<UINT>(QGuiApplication::styleHints() ? QApplication::doubleClickInterval() : 500);
}

int GetSystemMetrics(int nIndex) {
  port::qt::EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return g.width();
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
      return g.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

BOOL MessageBeep(UINT) {
  if (!port::win::NoUserCanAnswer()) QApplication::beep();
  return TRUE;
}
