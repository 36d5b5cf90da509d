// The progress bar ("msctls_progress32") over QProgressBar: range, position,
// steps (which wrap to the start past the end, as Windows does) and colours.
#include <QProgressBar>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {

extern const ControlClass kProgressControl;

namespace {

struct ProgressData {
  int nStep = 10;
};

ProgressData* ProgressOf(const CWnd* pWnd) {
  WndRecord* rec = RecOfKind(pWnd, kProgressControl);
  return rec ? ExtraOf<ProgressData>(rec) : nullptr;
}

QProgressBar* Progress(const CWnd* pWnd) { return PeerOf<QProgressBar>(pWnd); }

QWidget* CreateProgress(WndRecord* rec, QWidget* parent) {
  auto* p = new QProgressBar(parent);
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
  if (QProgressBar* p = Progress(this)) p->setRange(nLower, nUpper);
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  QProgressBar* p = Progress(this);
  nLower = p ? p->minimum() : 0;
  nUpper = p ? p->maximum() : 0;
}
int CProgressCtrl::GetPos() const {
  QProgressBar* p = Progress(this);
  return p ? std::max(p->value(), p->minimum()) : 0;
}
int CProgressCtrl::SetPos(int nPos) {
  QProgressBar* p = Progress(this);
  if (!p) return 0;
  int nOld = GetPos();
  p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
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
  QProgressBar* p = Progress(this);
  if (!d || !p) return 0;
  int nOld = GetPos();
  int next = nOld + d->nStep;
  // Windows wraps to the start when a step passes the end.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  p->setValue(std::clamp(next, p->minimum(), p->maximum()));
  return nOld;
}
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  QProgressBar* p = Progress(this);
  return p ? SetPaletteColor(p, QPalette::Highlight, clrBar) : CLR_DEFAULT;
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
  QProgressBar* p = Progress(this);
  return p ? SetPaletteColor(p, QPalette::Base, clrNew) : CLR_DEFAULT;
}

