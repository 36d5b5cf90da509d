// The scroll bar control ("ScrollBar") over QScrollBar. Its range, page and
// position are the SB_CTL scroll information of the window (SetScrollInfo);
// the parent gets WM_HSCROLL / WM_VSCROLL and decides the new position.
#include <QScrollBar>
#include <algorithm>

#include "win/controls/control.h"

namespace port::qt {
namespace {

// Turns the user's actions on a QScrollBar into scroll messages for the parent. The position in
// the record's scroll information rules: the bar is put back to it before the parent is told, and
// moves once the parent sets a new position. ScrollBarProc carries such changes back to the bar.
QWidget* CreateScrollBarControl(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  bool bVert = (rec->dwStyle & SBS_VERT) != 0;
  auto* sb = new QScrollBar(bVert ? Qt::Vertical : Qt::Horizontal, parent);
  int idx = bVert ? SB_VERT : SB_HORZ;
  rec->si[idx].nMax = 100;
  QObject::connect(sb, &QAbstractSlider::actionTriggered, [hWnd, sb, bVert, idx](int action) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    UINT code;
    if (!ScrollCodeOfAction(action, code)) return;
    // Qt has already moved the slider position here, but not yet the value.
    int pos = sb->sliderPosition();
    // Keeps the full position; the message carries its low 16 bits.
    r->si[idx].nTrackPos = pos;
    {
      // Blocked so that putting the bar back sends no signals of its own.
      QSignalBlocker b(sb);
      sb->setSliderPosition(r->si[idx].nPos);
    }
    SendMessageW(r->hParent, bVert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hWnd));
  });
  return sb;
}

bool ScrollBarProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* sb = qobject_cast<QScrollBar*>(rec->widget.data());
  int idx = (rec->dwStyle & SBS_VERT) ? SB_VERT : SB_HORZ;
  SCROLLINFO& si = rec->si[idx];
  switch (message) {
    case SBM_SYNC_:
      if (sb) ShowScrollInfo(sb, si);
      return Answer(pResult, 0);
    case SBM_SETPOS: {
      // Read first, because si refers to the record that SetScrollPos changes.
      int nOld = si.nPos;
      SetScrollPos(rec->hWnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
      return Answer(pResult, nOld);
    }
    case SBM_GETPOS:
      return Answer(pResult, si.nPos);
    default:
      return false;
  }
}

}  // namespace

extern const ControlClass kScrollBarControl{
    .className = L"ScrollBar",
    .newObject = NewObject<CScrollBar>,
    .createPeer = CreateScrollBarControl,
    .proc = ScrollBarProc,
};

}  // namespace port::qt
