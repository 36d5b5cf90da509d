// Showing, enabling and placing windows (rectangles, client and screen points,
// centring, placements), activation, and focus, capture and painting requests.
#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "gdi/qtdc.h"
#include "port/pointscope.h"
#include "win/wndrecord.h"

using namespace port::qt;

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

namespace {
void PlaceWindow(WndRecord* rec, int x, int y, int cx, int cy, bool bMove, bool bSize);

// The smallest size a top-level window may take, as its WM_GETMINMAXINFO
// answers it (Windows asks whenever a window is sized): Qt keeps the window
// at least that large, whoever sizes it, and tells a window manager. The
// layer itself sets no minimum: a window that does not answer keeps none.
void ApplyMinimumTrackSize(WndRecord* rec) {
  // A window of fixed size has no size but the program's.
  if (!rec->pWnd || !rec->frame || !IsTopLevel(rec) || HasFixedSize(rec)) return;
  const RECT screen = ScreenRect();
  MINMAXINFO mmi{};
  mmi.ptMaxSize = POINT{screen.right - screen.left, screen.bottom - screen.top};
  mmi.ptMaxPosition = POINT{screen.left, screen.top};
  mmi.ptMaxTrackSize = POINT{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  port::win::CallWndProc(rec->pWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  const QSize minimum(std::max<int>(0, mmi.ptMinTrackSize.x), std::max<int>(0, mmi.ptMinTrackSize.y));
  if (rec->frame->minimumSize() != minimum) rec->frame->setMinimumSize(minimum);
}

// The window's state, set by the layer and noted as its own.
void SetPlacedState(WndRecord* rec, Qt::WindowStates state) {
  rec->stateGiven = state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
  rec->frame->setWindowState(state);
}

// A maximised window fills the available area of its screen. The layer places
// it itself, since without a window manager nobody else would; the rectangle
// it had comes back on restore.
void Maximise(WndRecord* rec) {
  if (!(rec->frame->windowState() & Qt::WindowMaximized)) {
    rec->rcRestore = QRect(rec->frame->pos(), rec->frame->size());
    QScreen* screen = rec->frame->screen() ? rec->frame->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    HWND hWnd = rec->hWnd;
    PlaceWindow(rec, area.x(), area.y(), area.width(), area.height(), true, true);
    if ((rec = Rec(hWnd)) == nullptr || !rec->frame) return;
  }
  SetPlacedState(rec, Qt::WindowMaximized);
}

void Restore(WndRecord* rec) {
  // A minimised window comes back as it was: maximised when it was.
  const Qt::WindowStates state = rec->frame->windowState();
  if (state & Qt::WindowMinimized) {
    SetPlacedState(rec, state & ~Qt::WindowMinimized);
    return;
  }
  const bool bWasMaximised = (state & Qt::WindowMaximized) != 0;
  // Taken before the state changes: the change is the layer's own, not a
  // window manager's restore to be followed.
  const QRect r = rec->rcRestore;
  rec->rcRestore = QRect();
  SetPlacedState(rec, Qt::WindowNoState);
  if (bWasMaximised && r.isValid()) PlaceWindow(rec, r.x(), r.y(), r.width(), r.height(), true, true);
}
}  // namespace

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  BOOL bWasVisible = (rec->dwStyle & WS_VISIBLE) != 0;
  bool bShow = nCmdShow != SW_HIDE;
  if (bShow != static_cast<bool>(bWasVisible) && rec->pWnd) {
    port::win::CallWndProc(rec->pWnd, WM_SHOWWINDOW, bShow, 0);
    if ((rec = Rec(hWnd)) == nullptr) return bWasVisible;
  }
  if (bShow)
    rec->dwStyle |= WS_VISIBLE;
  else
    rec->dwStyle &= ~static_cast<DWORD>(WS_VISIBLE);
  if (!rec->frame) return bWasVisible;
  if (IsTopLevel(rec)) {
    if (!bShow) {
      rec->frame->hide();
    } else {
      ApplyMinimumTrackSize(rec);
      if ((rec = Rec(hWnd)) == nullptr || !rec->frame) return bWasVisible;
      if (nCmdShow == SW_SHOWMAXIMIZED) {
        Maximise(rec);
        if ((rec = Rec(hWnd)) == nullptr || !rec->frame) return bWasVisible;
      } else if (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE) {
        // A maximised window stays maximised below: it comes back so, as on
        // Windows, not at the screen-sized rectangle the window manager kept.
        SetPlacedState(rec, (rec->frame->windowState() & Qt::WindowMaximized) | Qt::WindowMinimized);
      } else if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL) {
        Restore(rec);
        if ((rec = Rec(hWnd)) == nullptr || !rec->frame) return bWasVisible;
      }
      const bool bNoActivate = nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE ||
                               nCmdShow == SW_SHOWMINNOACTIVE || NeverActivated(rec);
      if (!bWasVisible && bNoActivate) {
        // Shown without taking the activation, above the windows it belongs to.
        SetTransientOwner(rec);
        rec->frame->show();
        if ((rec = Rec(hWnd)) && rec->frame) RaiseFrame(rec);
      } else if (!bWasVisible) {
        // Shown again, a window comes above the others, as a new one does:
        // without a window manager its place in the stack is where it was
        // hidden, below a window raised since (a property dialog shown again
        // after a modal dialog of the main window lay under the main window).
        ActivateTopLevel(rec);
        if ((rec = Rec(hWnd)) && rec->frame) RaiseFrame(rec);
      }
    }
  } else {
    rec->frame->setVisible(bShow);
    if (!bShow && FocusHandle() == hWnd) Windows().hFocus = nullptr;
  }
  return bWasVisible;
}

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || IsDesktop(rec)) return FALSE;
  BOOL bWasDisabled = (rec->dwStyle & WS_DISABLED) != 0;
  if (static_cast<bool>(bEnable) == !bWasDisabled) return bWasDisabled;
  if (bEnable)
    rec->dwStyle &= ~static_cast<DWORD>(WS_DISABLED);
  else
    rec->dwStyle |= WS_DISABLED;
  if (rec->widget) rec->widget->setEnabled(bEnable != 0);
  if (!bEnable && FocusHandle() == hWnd) Windows().hFocus = nullptr;
  if (rec->pWnd) port::win::CallWndProc(rec->pWnd, WM_ENABLE, bEnable, 0);
  return bWasDisabled;
}

namespace {
void PlaceWindow(WndRecord* rec, int x, int y, int cx, int cy, bool bMove, bool bSize) {
  if (!rec->frame) return;
  HWND hWnd = rec->hWnd;
  QRect g = rec->frame->geometry();
  if (IsTopLevel(rec)) g = QRect(rec->frame->pos(), rec->frame->size());
  if (bMove) g.moveTopLeft(QPoint(x, y));
  if (bSize) g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
  if (IsTopLevel(rec)) {
    if (bSize) {
      ApplyMinimumTrackSize(rec);
      if ((rec = Rec(hWnd)) == nullptr || !rec->frame) return;
      if (!HasFixedSize(rec)) g.setSize(g.size().expandedTo(rec->frame->minimumSize()));
    }
    rec->frame->move(g.topLeft());
    SizeFrame(rec, g.size().expandedTo(QSize(1, 1)));
    // A window of no width or height shows nothing, as on Windows: the 1x1
    // pixel Qt keeps of it is masked out (a mask outside the window).
    if (g.isEmpty())
      rec->frame->setMask(QRegion(-1, -1, 1, 1));
    else if (!rec->frame->mask().isEmpty())
      rec->frame->clearMask();
    if (rec->frame->layout()) rec->frame->layout()->activate();
  } else {
    rec->frame->setGeometry(g);
  }
  LayoutScrollBars(rec);
  // Windows tells the window at once, whether it is shown or not.
  if (rec->pWnd && rec->frame->pos() != rec->lastPos) {
    rec->lastPos = rec->frame->pos();
    port::win::CallWndProc(rec->pWnd, WM_MOVE, 0, MAKELPARAM(g.x(), g.y()));
  }
  if ((rec = Rec(hWnd)) && rec->pWnd && rec->widget && rec->widget->size() != rec->lastSize) {
    rec->lastSize = rec->widget->size();
    SendSizeMessages(rec);
  }
}
}  // namespace

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  PlaceWindow(rec, X, Y, nWidth, nHeight, true, true);
  return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  if (!(uFlags & SWP_NOZORDER) && rec->frame) {
    if (hWndInsertAfter == HWND_BOTTOM)
      rec->frame->lower();
    else if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST)
      rec->frame->raise();
    else if (WndRecord* after = Rec(hWndInsertAfter); after && after->frame)
      rec->frame->stackUnder(after->frame);
  }
  if (!(uFlags & SWP_NOMOVE) || !(uFlags & SWP_NOSIZE)) PlaceWindow(rec, X, Y, cx, cy, !(uFlags & SWP_NOMOVE), !(uFlags & SWP_NOSIZE));
  if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (uFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
  return TRUE;
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  WndRecord* rec = Rec(hWnd);
  if (IsDesktop(rec) && lpRect) {
    *lpRect = ScreenRect();
    return TRUE;
  }
  if (rec == nullptr || !rec->frame || lpRect == nullptr) return FALSE;
  QPoint tl = IsTopLevel(rec) ? rec->frame->pos() : rec->frame->mapToGlobal(QPoint(0, 0));
  QSize s = rec->frame->size();
  *lpRect = RECT{tl.x(), tl.y(), tl.x() + s.width(), tl.y() + s.height()};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  WndRecord* rec = Rec(hWnd);
  if (IsDesktop(rec) && lpRect) {
    RECT rc = ScreenRect();
    *lpRect = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
    return TRUE;
  }
  if (rec == nullptr || !rec->widget || lpRect == nullptr) return FALSE;
  int w = rec->widget->width(), h = rec->widget->height();
  if (rec->pScroll[SB_VERT] && rec->bScrollShown[SB_VERT]) w -= rec->pScroll[SB_VERT]->width();
  if (rec->pScroll[SB_HORZ] && rec->bScrollShown[SB_HORZ]) h -= rec->pScroll[SB_HORZ]->height();
  *lpRect = RECT{0, 0, std::max(w, 0), std::max(h, 0)};
  return TRUE;
}

namespace {
QPoint ClientOrigin(WndRecord* rec) {
  if (IsDesktop(rec)) {
    RECT rc = ScreenRect();
    return QPoint(rc.left, rc.top);
  }
  // Where the client area is on the screen, for a top-level window too: a
  // window manager's title bar lies between the window's frame position and
  // its client area.
  return rec->widget->mapToGlobal(QPoint(0, 0));
}
}  // namespace

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || (!rec->widget && !IsDesktop(rec)) || lpPoint == nullptr) return FALSE;
  QPoint o = ClientOrigin(rec);
  lpPoint->x += o.x();
  lpPoint->y += o.y();
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || (!rec->widget && !IsDesktop(rec)) || lpPoint == nullptr) return FALSE;
  QPoint o = ClientOrigin(rec);
  lpPoint->x -= o.x();
  lpPoint->y -= o.y();
  return TRUE;
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const { MapWindowPoints(pwndTo, reinterpret_cast<LPPOINT>(lpRect), 2); }

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  for (UINT i = 0; i < nCount; ++i) {
    if (m_hWnd) ClientToScreen(&lpPoint[i]);
    if (pwndTo && pwndTo->m_hWnd) pwndTo->ScreenToClient(&lpPoint[i]);
  }
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return;
  CRect rcMe;
  GetWindowRect(&rcMe);
  if (!IsTopLevel(rec)) {
    CRect rcArea;
    GetParent()->GetClientRect(&rcArea);
    const int x = rcArea.left + (rcArea.Width() - rcMe.Width()) / 2;
    const int y = rcArea.top + (rcArea.Height() - rcMe.Height()) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  HWND hOwner = pAlternateOwner ? pAlternateOwner->GetSafeHwnd() : rec->hParent;
  const QPoint at = CentredPosition(hOwner, m_hWnd, QSize(rcMe.Width(), rcMe.Height()));
  SetWindowPos(nullptr, at.x(), at.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Owners: where top-level windows open and which window they stay above

namespace port::qt {
namespace {

// Top-level windows in the order they were last activated, the latest last.
std::vector<HWND>& ActivationOrder() {
  static std::vector<HWND> s_order;
  return s_order;
}

// A window a person sees: shown, with a peer, not the desktop and not a 1x1
// stand-in (a hidden bridge window is never one).
bool SeenOnScreenRec(const WndRecord* rec) {
  return rec && !IsDesktop(rec) && (rec->dwStyle & WS_VISIBLE) && rec->frame && rec->frame->isVisible() &&
         rec->frame->width() > 1 && rec->frame->height() > 1 && !(rec->frame->windowState() & Qt::WindowMinimized);
}

bool OwnedBy(const WndRecord* rec, HWND hOwner) {
  for (int n = 0; rec && n < 64; ++n) {
    if (rec->hWnd == hOwner) return true;
    rec = Rec(rec->hParent);
  }
  return false;
}

// The window a new window of the owner is seen to belong to: the owner when a
// person sees it, else the window its last modal runs in, else the main window
// (or its last modal); null when none is on screen.
WndRecord* SeenOwner(HWND hOwner, HWND hSelf) {
  auto seen = [hSelf](HWND h) -> WndRecord* {
    WndRecord* rec = Rec(h);
    return h != hSelf && SeenOnScreenRec(rec) ? rec : nullptr;
  };
  HWND hTop = TopLevelOf(hOwner);
  if (WndRecord* rec = seen(hTop)) return rec;
  if (hTop != nullptr)
    if (WndRecord* rec = seen(LastActivePopup(hTop))) return rec;
  CWnd* pMain = AfxGetMainWnd();
  HWND hMain = TopLevelOf(CWnd::GetSafeHwnd(pMain));
  if (hMain != nullptr && hMain != hTop) {
    if (WndRecord* rec = seen(hMain)) return rec;
    if (WndRecord* rec = seen(LastActivePopup(hMain))) return rec;
  }
  return nullptr;
}

QRect AvailableAreaAt(const QPoint& point) {
  EnsureApplication();
  QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

HWND TopLevelOf(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  while (rec && !IsTopLevel(rec)) rec = Rec(rec->hParent);
  return rec ? rec->hWnd : nullptr;
}

bool SeenOnScreen(HWND hWnd) { return SeenOnScreenRec(Rec(hWnd)); }

bool CanBeActive(HWND hTop) {
  WndRecord* rec = Rec(hTop);
  return rec != nullptr && IsTopLevel(rec) && !IsDesktop(rec) && !(rec->dwStyle & WS_DISABLED) &&
         (rec->dwStyle & WS_VISIBLE) && rec->frame && !NeverActivated(rec);
}

void NoteClickActivation(HWND hWnd) {
  const HWND hTop = TopLevelOf(hWnd);
  if (!CanBeActive(hTop)) return;
  Windows().hActive = hTop;
  NoteActivated(hTop);
}

HWND OpenDialogOf(HWND hWnd) {
  const HWND hTop = TopLevelOf(hWnd);
  WndRecord* top = Rec(hTop);
  if (top == nullptr) return nullptr;
  const std::vector<HWND>& order = ActivationOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    WndRecord* rec = Rec(*it);
    if (*it == hTop || rec == nullptr || !rec->bDialog || (rec->dwStyle & WS_CAPTION) != WS_CAPTION ||
        !CanBeActive(*it) || !SeenOnScreenRec(rec))
      continue;
    // Its owner, or for a dialog without one the window it is seen to belong to.
    if (OwnedBy(rec, hTop) || (TopLevelOf(rec->hParent) == nullptr && SeenOwner(nullptr, *it) == top)) return *it;
  }
  return nullptr;
}

void NoteActivated(HWND hWnd) {
  std::vector<HWND>& order = ActivationOrder();
  order.erase(std::remove_if(order.begin(), order.end(), [hWnd](HWND h) { return h == hWnd || !Rec(h); }),
              order.end());
  order.push_back(hWnd);
}

namespace {

// The window the window system reported active last.
HWND g_hReportedActive = nullptr;
// At most one bringing of a modal to the front waits to run: for the disabled
// window reported last (null while none waits).
HWND g_hBringModalOf = nullptr;

// Set when the bringing that waits is for a click on the window, which brings
// the modal whichever window was reported active since.
bool g_bBringForClick = false;

void BringModalToFront() {
  const HWND hDisabled = g_hBringModalOf;
  const bool bClick = g_bBringForClick;
  g_hBringModalOf = nullptr;
  g_bBringForClick = false;
  WndRecord* rec = Rec(hDisabled);
  // Another window was reported active meanwhile (the modal itself, most often).
  if (rec == nullptr || !(rec->dwStyle & WS_DISABLED) || (!bClick && g_hReportedActive != hDisabled)) return;
  const HWND hPopup = LastActivePopup(hDisabled);
  if (hPopup != hDisabled) SetActiveWindow(hPopup);
}

// Posts one bringing of the disabled window's modal to the front.
void PostBringModal(HWND hDisabled, bool bClick) {
  const bool bWaiting = g_hBringModalOf != nullptr;
  if (g_hBringModalOf != hDisabled) g_bBringForClick = false;
  g_hBringModalOf = hDisabled;
  g_bBringForClick = g_bBringForClick || bClick;
  if (!bWaiting) QMetaObject::invokeMethod(qApp, &BringModalToFront, Qt::QueuedConnection);
}

}  // namespace

HWND WaitingTopLevel(HWND hWnd) {
  const HWND hTop = TopLevelOf(hWnd);
  WndRecord* rec = Rec(hTop);
  return rec != nullptr && !IsDesktop(rec) && (rec->dwStyle & WS_DISABLED) ? hTop : nullptr;
}

void NoteClickOnWaitingWindow(HWND hTop) {
  if (Rec(hTop) != nullptr) PostBringModal(hTop, true);
}

void NoteWindowActivated(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return;
  g_hReportedActive = hWnd;
  if (!(rec->dwStyle & WS_DISABLED)) {
    Windows().hActive = hWnd;
    NoteActivated(hWnd);
    return;
  }
  PostBringModal(hWnd, false);
}

HWND LastActivePopup(HWND hWnd) {
  const std::vector<HWND>& order = ActivationOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    WndRecord* rec = Rec(*it);
    if (*it != hWnd && rec && IsTopLevel(rec) && (rec->dwStyle & WS_VISIBLE) && OwnedBy(rec, hWnd)) return *it;
  }
  return hWnd;
}

QPoint CentredPosition(HWND hOwner, HWND hSelf, QSize size) {
  QRect area;
  if (WndRecord* owner = SeenOwner(hOwner, hSelf)) {
    area = QRect(owner->frame->pos(), owner->frame->size());
  } else {
    QScreen* screen = QGuiApplication::primaryScreen();
    area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  }
  QPoint at(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
  // Always inside the screen's available area; its top-left corner first when
  // the window is larger than the screen.
  const QRect screen = AvailableAreaAt(area.center());
  at.setX(std::max(screen.left(), std::min(at.x(), screen.left() + screen.width() - size.width())));
  at.setY(std::max(screen.top(), std::min(at.y(), screen.top() + screen.height() - size.height())));
  return at;
}

QWidget* SeenOwnerWindow(HWND hOwner) {
  WndRecord* owner = SeenOwner(hOwner, nullptr);
  return owner ? owner->frame.data() : nullptr;
}

void RaiseFrame(WndRecord* rec) {
  // Offscreen windows have no stacking order to change.
  if (rec && rec->frame && !port::win::NoUserCanAnswer()) rec->frame->raise();
}

void SetTransientOwner(WndRecord* rec) {
  if (!rec || !rec->frame || !IsTopLevel(rec)) return;
  WndRecord* owner = SeenOwner(rec->hParent, rec->hWnd);
  if (owner == nullptr || owner->frame == nullptr || owner->frame->window() == rec->frame->window()) return;
  QWindow* ownerWindow = owner->frame->windowHandle();
  if (ownerWindow == nullptr) return;
  rec->frame->winId();
  if (QWindow* window = rec->frame->windowHandle(); window && window->transientParent() != ownerWindow)
    window->setTransientParent(ownerWindow);
}

}  // namespace port::qt

void CWnd::BringWindowToTop() {
  if (WndRecord* rec = Rec(m_hWnd); rec && rec->frame) rec->frame->raise();
}

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

HWND GetActiveWindow() {
  if (Windows().hActive && !Rec(Windows().hActive)) Windows().hActive = nullptr;
  return Windows().hActive;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }
HWND GetDesktopWindow() { return DesktopHandle(); }

BOOL SetForegroundWindow(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  SetActiveWindow(hWnd);
  return TRUE;
}

HWND SetActiveWindow(HWND hWnd) {
  HWND hOld = GetActiveWindow();
  WndRecord* rec = Rec(hWnd);
  while (rec && !IsTopLevel(rec)) rec = Rec(rec->hParent);
  if (rec == nullptr || IsDesktop(rec)) return hOld;
  Windows().hActive = rec->hWnd;
  NoteActivated(rec->hWnd);
  if (rec->frame) {
    rec->frame->raise();
    rec->frame->activateWindow();
  }
  return hOld;
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr || lpwndpl == nullptr) return FALSE;
  lpwndpl->flags = 0;
  lpwndpl->showCmd = IsIconic() ? SW_SHOWMINIMIZED : IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  lpwndpl->ptMinPosition = POINT{-1, -1};
  lpwndpl->ptMaxPosition = POINT{-1, -1};
  GetWindowRect(&lpwndpl->rcNormalPosition);
  if (!IsTopLevel(rec)) {
    CWnd* p = GetParent();
    if (p) p->ScreenToClient(&lpwndpl->rcNormalPosition);
  }
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  if (!Rec(m_hWnd) || lpwndpl == nullptr) return FALSE;
  const RECT& r = lpwndpl->rcNormalPosition;
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (lpwndpl->showCmd != SW_HIDE && (GetStyle() & WS_VISIBLE)) ShowWindow(static_cast<int>(lpwndpl->showCmd));
  return TRUE;
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return nullptr;
  for (auto it = rec->children.rbegin(); it != rec->children.rend(); ++it) {
    WndRecord* c = Rec(*it);
    if (c && c->frame && (c->dwStyle & WS_VISIBLE) && c->frame->geometry().contains(QPoint(point.x, point.y))) return c->pWnd;
  }
  CRect rc;
  GetClientRect(&rc);
  return rc.PtInRect(point) ? const_cast<CWnd*>(this) : nullptr;
}

CWnd* CWnd::WindowFromPoint(POINT point) {
  QWidget* w = QApplication::widgetAt(QPoint(point.x, point.y));
  WndRecord* rec = RecOfWidget(w);
  return rec ? rec->pWnd : nullptr;
}

// ---------------------------------------------------------------------------
// Focus, capture, painting

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

HWND SetFocus(HWND hWnd) {
  HWND hOld = FocusHandle();
  // As on Windows, the focus given to a window of a top-level window that is
  // not the active one activates that window: a property dialog shown again
  // by a double-click on the diagram takes the keyboard from the window
  // clicked.
  const HWND hTop = TopLevelOf(hWnd);
  if (hTop != nullptr && hTop != GetActiveWindow() && CanBeActive(hTop)) SetActiveWindow(hTop);
  ChangeFocus(hWnd);
  return hOld;
}

HWND GetFocus() { return FocusHandle(); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

HWND SetCapture(HWND hWnd) {
  HWND hOld = GetCapture();
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return hOld;
  Windows().hCapture = hWnd;
  if (hOld && hOld != hWnd)
    if (WndRecord* o = Rec(hOld); o && o->pWnd) port::win::CallWndProc(o->pWnd, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return hOld;
}

BOOL ReleaseCapture() {
  HWND hOld = GetCapture();
  Windows().hCapture = nullptr;
  if (WndRecord* o = Rec(hOld); o && o->pWnd) port::win::CallWndProc(o->pWnd, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  if (Windows().hCapture && !Rec(Windows().hCapture)) Windows().hCapture = nullptr;
  return Windows().hCapture;
}

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT) {}
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) return FALSE;
  if (lpRect) {
    const QRect rc(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    InvalidateClient(rec, &rc);
  } else {
    InvalidateClient(rec, nullptr);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) return FALSE;
  if (rec->widget->isVisible()) rec->widget->repaint();
  return TRUE;
}

BOOL port::PaintNow(CWnd* pWnd) {
  WndRecord* rec = Rec(CWnd::GetSafeHwnd(pWnd));
  if (rec == nullptr || !rec->widget || !rec->widget->isVisible()) return FALSE;
  const HWND hWnd = rec->hWnd;
  // Only a top-level window just shown waits; a window system without a
  // screen (offscreen) shows nothing to wait for.
  const bool bWait = IsTopLevel(rec) && QGuiApplication::platformName() != QLatin1String("offscreen");
  QWindow* window = bWait ? rec->widget->window()->windowHandle() : nullptr;
  QElapsedTimer waited;
  waited.start();
  while (window != nullptr && !window->isExposed() && waited.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if ((rec = Rec(hWnd)) == nullptr || !rec->widget || !rec->widget->isVisible()) return FALSE;
    window = rec->widget->window()->windowHandle();
    if (window != nullptr && !window->isExposed()) QThread::usleep(1000);
  }
  QWidget* shown = rec->frame ? rec->frame.data() : rec->widget.data();
  shown->repaint();
  // A top-level window just shown is on the screen now, painted, not at the
  // next pass of the event loop that flushes it (work that holds the loop a
  // while after it would show nothing): the window system is synchronised,
  // its events taken, as the wait above takes them.
  if (bWait) {
    const port::PointNumbersSuspended language;  // the events taken are the person's
    QGuiApplication::sync();
  }
  return TRUE;
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn*, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, flags);
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  if (flags & RDW_INVALIDATE) {
    InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0);
    // With RDW_ALLCHILDREN the children inside the rectangle are invalidated too.
    if (flags & RDW_ALLCHILDREN) {
      std::vector<HWND> children = rec->children;
      for (HWND hChild : children) {
        WndRecord* c = Rec(hChild);
        if (c == nullptr || !c->frame || !(c->dwStyle & WS_CHILD)) continue;
        QRect rc = c->frame->geometry();
        if (lprcUpdate)
          rc &= QRect(lprcUpdate->left, lprcUpdate->top, lprcUpdate->right - lprcUpdate->left,
                      lprcUpdate->bottom - lprcUpdate->top);
        if (rc.isEmpty()) continue;
        rc.translate(-c->frame->pos());
        const RECT rcChild{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
        RedrawWindow(hChild, &rcChild, nullptr, flags & (RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN));
      }
    }
  }
  if (flags & RDW_UPDATENOW) UpdateWindow(hWnd);
  return TRUE;
}

void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, bRedraw, 0); }

