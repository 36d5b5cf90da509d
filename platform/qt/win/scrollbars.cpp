// Scroll bars of windows: the bars the layer puts along a window's edges for
// WS_HSCROLL / WS_VSCROLL (their actions become WM_HSCROLL / WM_VSCROLL to the
// window), and the Win32 scroll calls on windows and scroll bar controls.
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/wndrecord.h"

namespace port::qt {

// Keeps a scroll range, page and position per window and direction in the record's `si`, and lets
// the QScrollBar only mirror them. A user action on a bar is translated into a scroll code and
// sent to the window procedure, while the stored position stays as it was. The window answers
// through SetScrollPos or SetScrollInfo, which store the values, clamp the position and push the
// result back to the bar with signals blocked. The CWnd methods mostly forward to the global
// calls, and ScrollWindow moves the contents.
bool ScrollCodeOfAction(int action, UINT& code) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; return true;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; return true;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; return true;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; return true;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; return true;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; return true;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; return true;
    default: return false;
  }
}

// Leaves the corner free when both bars show: in a 200 by 100 widget with an extent of 16, the
// vertical bar is 84 high and the horizontal one 184 wide. Call it again after changing
// bScrollShown, since visibility is applied here.
void LayoutScrollBars(WndRecord* rec) {
  if (!rec->widget) return;
  int w = rec->widget->width(), h = rec->widget->height();
  int sbw = rec->pScroll[SB_VERT] || rec->pScroll[SB_HORZ]
                ? rec->widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                : 0;
  bool bV = rec->pScroll[SB_VERT] && rec->bScrollShown[SB_VERT];
  bool bH = rec->pScroll[SB_HORZ] && rec->bScrollShown[SB_HORZ];
  if (rec->pScroll[SB_VERT]) {
    rec->pScroll[SB_VERT]->setGeometry(w - sbw, 0, sbw, h - (bH ? sbw : 0));
    rec->pScroll[SB_VERT]->setVisible(bV);
  }
  if (rec->pScroll[SB_HORZ]) {
    rec->pScroll[SB_HORZ]->setGeometry(0, h - sbw, w - (bV ? sbw : 0), sbw);
    rec->pScroll[SB_HORZ]->setVisible(bH);
  }
}

void SyncScrollBar(WndRecord* rec, int nBar) {
  if (QScrollBar* sb = rec->pScroll[nBar]) ShowScrollInfo(sb, rec->si[nBar]);
}

// Does nothing if the bar exists, so callers may repeat it and the signals are connected once. The
// widget is the bar's Qt parent and deletes it.
void EnsureScrollBar(WndRecord* rec, int nBar) {
  if (rec->pScroll[nBar] || !rec->widget) return;
  auto* sb = new QScrollBar(nBar == SB_VERT ? Qt::Vertical : Qt::Horizontal, rec->widget);
  sb->setProperty(kHandleProperty, QVariant());
  // Hidden until the layout shows it: a bar that is not needed must not appear at
  // the widget's default place when the window is shown.
  sb->hide();
  rec->pScroll[nBar] = sb;
  // The handlers keep the handle rather than the record and look the record up on each signal,
  // because the window may be gone by then.
  HWND hWnd = rec->hWnd;
  UINT msg = nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  QObject::connect(sb, &QAbstractSlider::actionTriggered, [hWnd, msg, sb](int action) {
    WndRecord* r = Rec(hWnd);
    if (!r || !r->pWnd) return;
    UINT code = SB_ENDSCROLL;
    // Qt emits actionTriggered after moving the slider but before changing the value, so this is
    // the position the action asks for.
    int pos = sb->sliderPosition();
    if (!ScrollCodeOfAction(action, code)) return;
    int nBar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
    // MAKEWPARAM keeps only 16 bits of the position, so 70000 arrives as 4464; the full number can
    // be read with SIF_TRACKPOS.
    r->si[nBar].nTrackPos = pos;
    // The window decides the new position (SetScrollPos); the bar shows the old one until then.
    {
      // Blocked so that putting the slider back is not announced as another move.
      QSignalBlocker b(sb);
      sb->setSliderPosition(r->si[nBar].nPos);
    }
    port::win::CallWndProc(r->pWnd, msg, MAKEWPARAM(code, pos), 0);
  });
  QObject::connect(sb, &QAbstractSlider::sliderReleased, [hWnd, msg, sb]() {
    WndRecord* r = Rec(hWnd);
    if (!r || !r->pWnd) return;
    port::win::CallWndProc(r->pWnd, msg, MAKEWPARAM(SB_THUMBPOSITION, sb->sliderPosition()), 0);
    // Looked up again, since handling SB_THUMBPOSITION may have destroyed the window.
    if ((r = Rec(hWnd)) && r->pWnd) port::win::CallWndProc(r->pWnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  });
  SyncScrollBar(rec, nBar);
  LayoutScrollBars(rec);
}

// Qt's maximum is the highest position, while nMax is the last unit of the content: 0 to 100 with
// a page of 10 gives a maximum of 91. The range must be set before the value, which Qt clamps to
// it.
void ShowScrollInfo(QScrollBar* sb, const SCROLLINFO& si) {
  QSignalBlocker block(sb);
  int maxPos = si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
  sb->setRange(si.nMin, std::max(si.nMin, maxPos));
  sb->setPageStep(std::max<int>(1, static_cast<int>(si.nPage)));
  sb->setValue(si.nPos);
}

}  // namespace port::qt

using namespace port::qt;

namespace {
// Sets *pRec even when it returns false. SB_CTL is accepted only for a scroll bar control, and
// SB_BOTH is refused.
bool ScrollTarget(HWND hWnd, int nBar, WndRecord** pRec) {
  WndRecord* rec = Rec(hWnd);
  *pRec = rec;
  if (rec == nullptr) return false;
  if (nBar == SB_CTL) return IsControlClass(rec, L"ScrollBar");
  return nBar == SB_HORZ || nBar == SB_VERT;
}
}  // namespace

// Returns the resulting position, so 0 can mean either failure or position 0. Fields outside fMask
// keep their stored values.
BOOL SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL) {
  WndRecord* rec = nullptr;
  if (!ScrollTarget(hWnd, nBar, &rec) || lpsi == nullptr) return FALSE;
  int idx = nBar == SB_CTL ? (rec->dwStyle & SBS_VERT ? SB_VERT : SB_HORZ) : nBar;
  SCROLLINFO& si = rec->si[idx];
  if (lpsi->fMask & SIF_RANGE) {
    si.nMin = lpsi->nMin;
    si.nMax = lpsi->nMax;
  }
  if (lpsi->fMask & SIF_PAGE) si.nPage = lpsi->nPage;
  if (lpsi->fMask & SIF_POS) si.nPos = lpsi->nPos;
  // Windows keeps the position inside the range the page leaves.
  int maxPos = si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
  // Runs whatever the mask, so shrinking the range alone can move the position: with 0 to 100 and
  // a page of 10, a stored 95 becomes 91. A page larger than the range leaves nMin.
  si.nPos = std::max(si.nMin, std::min(si.nPos, std::max(si.nMin, maxPos)));
  if (nBar == SB_CTL) {
    ControlProc(rec, SBM_SYNC_, 0, 0, nullptr);
    return static_cast<BOOL>(si.nPos);
  }
  if (rec->control) return static_cast<BOOL>(si.nPos);
  EnsureScrollBar(rec, nBar);
  // A page that covers the whole range needs no bar: for 0 to 99, a page of 100 fails the test and
  // 99 passes.
  bool bNeeded = si.nMax > si.nMin && (si.nPage == 0 || static_cast<int>(si.nPage) <= si.nMax - si.nMin);
  bool bShow = bNeeded || (lpsi->fMask & SIF_DISABLENOSCROLL);
  if (bShow != rec->bScrollShown[nBar]) {
    rec->bScrollShown[nBar] = bShow;
    DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (bShow) rec->dwStyle |= bit; else rec->dwStyle &= ~bit;
    LayoutScrollBars(rec);
    // The bar takes room inside the widget without resizing it, so the window has to be told here
    // that its layout changed.
    if (rec->widget && rec->widget->size() == rec->lastSize) SendSizeMessages(rec);
  }
  // A bar kept only by SIF_DISABLENOSCROLL is shown disabled.
  if (rec->pScroll[nBar]) rec->pScroll[nBar]->setEnabled(bNeeded);
  SyncScrollBar(rec, nBar);
  return static_cast<BOOL>(si.nPos);
}

// Answers from the record, so it works before a bar exists; fields outside fMask are left
// untouched.
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
  WndRecord* rec = nullptr;
  if (!ScrollTarget(hWnd, nBar, &rec) || lpsi == nullptr) return FALSE;
  int idx = nBar == SB_CTL ? (rec->dwStyle & SBS_VERT ? SB_VERT : SB_HORZ) : nBar;
  const SCROLLINFO& si = rec->si[idx];
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = si.nMin;
    lpsi->nMax = si.nMax;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = si.nPage;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = si.nPos;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = si.nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  // Must be read before the new position is stored; it is 0 if the call fails.
  int nOld = GetScrollPos(hWnd, nBar);
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return nOld;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  return SetScrollInfo(hWnd, nBar, &si, bRedraw) || TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hWnd, nBar, &si)) return FALSE;
  if (lpMinPos) *lpMinPos = si.nMin;
  if (lpMaxPos) *lpMaxPos = si.nMax;
  return TRUE;
}

// The choice lasts until the next SetScrollInfo for that bar, which decides visibility anew from
// range and page.
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  if (wBar == SB_CTL) return ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE) || TRUE;
  for (int nBar : {SB_HORZ, SB_VERT}) {
    if (wBar != nBar && wBar != SB_BOTH) continue;
    EnsureScrollBar(rec, nBar);
    rec->bScrollShown[nBar] = bShow != 0;
    DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (bShow) rec->dwStyle |= bit; else rec->dwStyle &= ~bit;
  }
  LayoutScrollBars(rec);
  return TRUE;
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  // Position 0 would read as failure, so an existing window also counts as success.
  return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw) || Rec(m_hWnd) != nullptr;
}
// Overwrites the caller's fMask with nMask.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  if (lpScrollInfo == nullptr) return FALSE;
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}
// The highest reachable position: 0 to 100 with a page of 10 gives 91.
int CWnd::GetScrollLimit(int nBar) {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
  return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) { ::ShowScrollBar(m_hWnd, nBar, bEnable); }

// Both rectangles are ignored: all children and the whole backing move.
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT, LPCRECT) {
  WndRecord* rec = Rec(m_hWnd);
  if (rec == nullptr) return;
  for (HWND h : rec->children) {
    WndRecord* c = Rec(h);
    if (c && c->frame) c->frame->move(c->frame->pos() + QPoint(xAmount, yAmount));
  }
  // (a context drawing on the backing keeps it; the paint below redraws all)
  if (!rec->backing.isNull() && rec->pOutsidePainter == nullptr) {
    // Drawn into a fresh image filled with the class background, so the uncovered strip holds no
    // old pixels: a yAmount of -20 leaves the bottom 20 rows plain.
    QImage moved(rec->backing.size(), rec->backing.format());
    moved.fill(ToQColor(ClassBackground(rec)));
    QPainter p(&moved);
    p.drawImage(xAmount, yAmount, rec->backing);
    p.end();
    rec->backing = moved;
  }
  Invalidate();
}

