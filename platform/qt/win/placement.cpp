// Showing, enabling and placing windows (rectangles, client and screen points,
// centring, placements), activation, and focus, capture and painting requests.
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/wndrecord.h"

using namespace port::qt;

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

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
      if (nCmdShow == SW_SHOWMAXIMIZED) rec->frame->setWindowState(Qt::WindowMaximized);
      else if (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE)
        rec->frame->setWindowState(Qt::WindowMinimized);
      else if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL)
        rec->frame->setWindowState(Qt::WindowNoState);
      if (!bWasVisible) ActivateTopLevel(rec);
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
    rec->frame->move(g.topLeft());
    rec->frame->resize(g.size().expandedTo(QSize(1, 1)));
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
  if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, SW_SHOWNA);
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
  if (IsTopLevel(rec)) return rec->frame->pos() + rec->widget->mapTo(rec->frame, QPoint(0, 0));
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
  CRect rcArea;
  CWnd* pOwner = pAlternateOwner ? pAlternateOwner : GetParent();
  if (!IsTopLevel(rec)) {
    GetParent()->GetClientRect(&rcArea);
  } else if (pOwner && pOwner->m_hWnd) {
    pOwner->GetWindowRect(&rcArea);
  } else {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect a = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    rcArea = CRect(a.left(), a.top(), a.right() + 1, a.bottom() + 1);
  }
  int x = rcArea.left + (rcArea.Width() - rcMe.Width()) / 2;
  int y = rcArea.top + (rcArea.Height() - rcMe.Height()) / 2;
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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
  if (rec->bNoRedraw) return TRUE;
  if (lpRect)
    rec->widget->update(QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top));
  else
    rec->widget->update();
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) return FALSE;
  if (rec->widget->isVisible()) rec->widget->repaint();
  return TRUE;
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn*, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, flags);
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) UpdateWindow(hWnd);
  return TRUE;
}

void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, bRedraw, 0); }

