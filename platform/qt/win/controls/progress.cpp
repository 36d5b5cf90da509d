// The progress bar ("msctls_progress32") over QProgressBar: range, position,
// steps (which wrap to the start past the end, as Windows does) and colours.
//
// A position change is not painted at once: QProgressBar::setValue repaints
// synchronously, which a long run stepping the bar hundreds of times pays for
// at every step. The new position is kept, GetPos answers it at once, and the
// bar takes it when a short timer has run out, at the next pump of the event
// loop after that, so a run that pumps still sees its bar move several times
// a second while the steps in between cost nothing to paint.
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {

extern const ControlClass kProgressControl;

namespace {

struct ProgressData {
  int nStep = 10;
};

// The time a position change may wait before the bar shows it.
constexpr int kShowPositionMs = 30;

class ProgressBar : public QProgressBar {
 public:
  explicit ProgressBar(QWidget* parent) : QProgressBar(parent) {
    m_show.setSingleShot(true);
    m_show.setInterval(kShowPositionMs);
    QObject::connect(&m_show, &QTimer::timeout, this, [this] { ShowPosition(); });
  }

  // The position as set last, shown yet or not.
  int Position() const { return m_bPending ? m_nPending : std::max(value(), minimum()); }

  // nPos (within the range) shown when the timer runs out.
  void SetPosition(int nPos) {
    m_nPending = nPos;
    m_bPending = true;
    if (!m_show.isActive()) m_show.start();
  }

  // A new range moves a position outside it to the start, as setRange does
  // with the value it shows.
  void SetRange(int nLower, int nUpper) {
    if (nLower == minimum() && nUpper == maximum()) return;
    const int nPos = Position();
    setRange(nLower, nUpper);
    if (m_bPending) m_nPending = (nPos < minimum() || nPos > maximum()) ? minimum() : nPos;
  }

 private:
  void ShowPosition() {
    if (!m_bPending) return;
    m_bPending = false;
    setValue(m_nPending);
  }

  QTimer m_show;
  int m_nPending = 0;
  bool m_bPending = false;
};

ProgressData* ProgressOf(const CWnd* pWnd) {
  WndRecord* rec = RecOfKind(pWnd, kProgressControl);
  return rec ? ExtraOf<ProgressData>(rec) : nullptr;
}

ProgressBar* Progress(const CWnd* pWnd) { return dynamic_cast<ProgressBar*>(PeerOf<QProgressBar>(pWnd)); }

QWidget* CreateProgress(WndRecord* rec, QWidget* parent) {
  auto* p = new ProgressBar(parent);
  p->setRange(0, 100);
  p->setValue(0);
  p->setTextVisible(false);
  p->setOrientation((rec->dwStyle & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  return p;
}

}  // namespace

extern const ControlClass kProgressControl{
    .className = PROGRESS_CLASS,
    .newObject = NewObject<CProgressCtrl>,
    .createPeer = CreateProgress,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CProgressCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

CProgressCtrl::~CProgressCtrl() = default;
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  if (ProgressBar* p = Progress(this)) p->SetRange(nLower, nUpper);
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  ProgressBar* p = Progress(this);
  nLower = p ? p->minimum() : 0;
  nUpper = p ? p->maximum() : 0;
}
int CProgressCtrl::GetPos() const {
  ProgressBar* p = Progress(this);
  return p ? p->Position() : 0;
}
int CProgressCtrl::SetPos(int nPos) {
  ProgressBar* p = Progress(this);
  if (!p) return 0;
  int nOld = GetPos();
  p->SetPosition(std::clamp(nPos, p->minimum(), p->maximum()));
  return nOld;
}
int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }
int CProgressCtrl::SetStep(int nStep) {
  ProgressData* d = ProgressOf(this);
  if (!d) return 0;
  int nOld = d->nStep;
  d->nStep = nStep;
  return nOld;
}
int CProgressCtrl::StepIt() {
  ProgressData* d = ProgressOf(this);
  ProgressBar* p = Progress(this);
  if (!d || !p) return 0;
  int nOld = GetPos();
  int next = nOld + d->nStep;
  // Windows wraps to the start when a step passes the end.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  p->SetPosition(std::clamp(next, p->minimum(), p->maximum()));
  return nOld;
}
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  ProgressBar* p = Progress(this);
  return p ? SetPaletteColor(p, QPalette::Highlight, clrBar) : CLR_DEFAULT;
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
  ProgressBar* p = Progress(this);
  return p ? SetPaletteColor(p, QPalette::Base, clrNew) : CLR_DEFAULT;
}

