// The slider ("msctls_trackbar32") over QSlider: range, position, page and line
// sizes, tick marks, and WM_HSCROLL / WM_VSCROLL with the TB_ codes to the
// parent when the user moves it.
#include <QSlider>

#include "win/controls/control.h"

namespace port::qt {
namespace {

// Lets a QSlider hold the range, position and step sizes itself, so the CSliderCtrl methods read
// and write the widget directly. User moves travel the other way: the signals connected in
// CreateTrackbar become scroll messages and a release notification for the parent. Without a
// widget the getters return 0 and the setters do nothing.
QSlider* Slider(const CWnd* pWnd) { return PeerOf<QSlider>(pWnd); }

QWidget* CreateTrackbar(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  bool bVert = (rec->dwStyle & TBS_VERT) != 0;
  auto* s = new QSlider(bVert ? Qt::Vertical : Qt::Horizontal, parent);
  s->setRange(0, 100);
  s->setTickPosition((rec->dwStyle & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
  QObject::connect(s, &QAbstractSlider::actionTriggered, [hWnd, s, bVert](int action) {
    // The handler holds the handle and looks the record up again, so a window that is gone ends it
    // here.
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    UINT code = TB_ENDTRACK;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = TB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = TB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = TB_THUMBTRACK; break;
      // Actions without a TB_ code send nothing.
      default: return;
    }
    // Uses the slider position because Qt updates it before this signal, and the value after it.
    SendMessageW(r->hParent, bVert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, s->sliderPosition()),
                 reinterpret_cast<LPARAM>(hWnd));
  });
  // Releasing the thumb ends the mouse capture: the parent hears NM_RELEASEDCAPTURE.
  QObject::connect(s, &QAbstractSlider::sliderReleased, [hWnd]() {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    NMHDR hdr{};
    NotifyParent(r, &hdr, NM_RELEASEDCAPTURE);
  });
  return s;
}

}  // namespace

extern const ControlClass kTrackbarControl{
    .className = TRACKBAR_CLASS,
    .newObject = NewObject<CSliderCtrl>,
    .createPeer = CreateTrackbar,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CSliderCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

CSliderCtrl::~CSliderCtrl() = default;
BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSliderCtrl::GetPos() const {
  QSlider* s = Slider(this);
  return s ? s->value() : 0;
}
void CSliderCtrl::SetPos(int nPos) {
  if (QSlider* s = Slider(this)) {
    // No value signals go out for a change made by the program. Qt limits the value to the range:
    // with 0 to 100, 150 becomes 100, so the range has to be set first.
    QSignalBlocker block(s);
    s->setValue(nPos);
  }
}
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
  if (QSlider* s = Slider(this)) {
    QSignalBlocker block(s);
    // Qt pulls the current value into the new range, and raises a maximum below the minimum to the
    // minimum.
    s->setRange(nMin, nMax);
  }
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  QSlider* s = Slider(this);
  nMin = s ? s->minimum() : 0;
  nMax = s ? s->maximum() : 0;
}
int CSliderCtrl::GetRangeMin() const {
  QSlider* s = Slider(this);
  return s ? s->minimum() : 0;
}
int CSliderCtrl::GetRangeMax() const {
  QSlider* s = Slider(this);
  return s ? s->maximum() : 0;
}
// The other end is read back and kept. As SetRange lifts a maximum that is too low, a new minimum
// of 120 on 0 to 100 gives 120 to 120.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { SetRange(nMin, GetRangeMax(), bRedraw); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { SetRange(GetRangeMin(), nMax, bRedraw); }
int CSliderCtrl::SetPageSize(int nSize) {
  QSlider* s = Slider(this);
  if (!s) return 0;
  // Read before the change, because the caller gets the previous size.
  int nOld = s->pageStep();
  s->setPageStep(nSize);
  return nOld;
}
int CSliderCtrl::SetLineSize(int nSize) {
  QSlider* s = Slider(this);
  if (!s) return 0;
  int nOld = s->singleStep();
  s->setSingleStep(nSize);
  return nOld;
}
void CSliderCtrl::SetTicFreq(int nFreq) {
  // The interval is in slider values, not pixels: 10 on a range of 0 to 100 puts a mark at each
  // tenth value.
  if (QSlider* s = Slider(this)) s->setTickInterval(nFreq);
}

