// The spin button ("msctls_updown32"): two arrow buttons that step a position
// within a range (wrapping with UDS_WRAP), ask the parent first (UDN_DELTAPOS),
// show the position in the buddy window (UDS_SETBUDDYINT) and tell the parent
// with WM_VSCROLL / WM_HSCROLL.
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "win/controls/control.h"

namespace port::qt {

// Keeps a position and a range for two arrow buttons and shares the position with a buddy window.
// A click runs SpinStep, which takes over what the buddy shows, lets the parent refuse or alter
// the step, limits or wraps the result, writes it to the buddy and then sends the scroll messages.
// The state lives in the window's record. Messages can run program code that destroys the window,
// so SpinStep finds the record again by its handle after them.
extern const ControlClass kUpDownControl;

namespace {

struct SpinData {
  HWND hBuddy = nullptr;
  // The range starts reversed, 100 down to 0, so until SetRange changes it the up arrow lowers the
  // position.
  int nLower = 100;
  int nUpper = 0;
  int nPos = 0;
};

SpinData* SpinOf(WndRecord* rec) { return ExtraOf<SpinData>(rec); }

// Shows the position in the buddy window.
void SpinSync(WndRecord* rec) {
  SpinData* d = SpinOf(rec);
  if (!(rec->dwStyle & UDS_SETBUDDYINT) || d->hBuddy == nullptr) return;
  CString s;
  s.Format(L"%d", d->nPos);
  SetWindowTextW(d->hBuddy, s);
}

void SpinStep(HWND hWnd, bool bUp) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return;
  SpinData* d = SpinOf(rec);
  // The user may have typed in the buddy, so its number is the starting point. An empty text keeps
  // the stored position; a text that does not start with a number counts as 0.
  if (d->hBuddy && (rec->dwStyle & UDS_SETBUDDYINT)) {
    CString s;
    CWnd::FromHandle(d->hBuddy)->GetWindowText(s);
    if (!s.Trim().IsEmpty()) d->nPos = _wtoi(s);
  }
  // Up moves towards nUpper: +1 for a range of 0 to 10, -1 for 100 to 0.
  int dir = d->nUpper >= d->nLower ? 1 : -1;
  NMUPDOWN nm{};
  nm.iPos = d->nPos;
  nm.iDelta = bUp ? dir : -dir;
  if (NotifyParent(rec, &nm.hdr, UDN_DELTAPOS)) return;  // the parent refused the change
  // The parent's handler may have destroyed the window, so both the record and its data are
  // fetched afresh.
  if ((rec = Rec(hWnd)) == nullptr) return;
  d = SpinOf(rec);
  int lo = std::min(d->nLower, d->nUpper), hi = std::max(d->nLower, d->nUpper);
  // iDelta is read after the notification, so a step size the parent wrote there is the one used.
  int pos = d->nPos + nm.iDelta;
  // With 0 to 10 at position 10, a step of +1 gives 11, which becomes 0 with UDS_WRAP and 10
  // without. A larger overshoot also lands on the end itself; nothing is carried over.
  if (pos > hi) pos = (rec->dwStyle & UDS_WRAP) ? lo : hi;
  if (pos < lo) pos = (rec->dwStyle & UDS_WRAP) ? hi : lo;
  d->nPos = pos;
  SpinSync(rec);
  // Changing the buddy's text can run program code too.
  if ((rec = Rec(hWnd)) == nullptr) return;
  UINT msg = (rec->dwStyle & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageW(rec->hParent, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(hWnd));
  if ((rec = Rec(hWnd))) SendMessageW(rec->hParent, msg, MAKEWPARAM(SB_ENDSCROLL, pos), reinterpret_cast<LPARAM>(hWnd));
}

QWidget* CreateUpDown(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* w = new QWidget(parent);
  bool bHorz = (rec->dwStyle & UDS_HORZ) != 0;
  // The cast gives both arms of the conditional one common type.
  QBoxLayout* l = bHorz ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* up = new QToolButton(w);
  auto* down = new QToolButton(w);
  up->setArrowType(bHorz ? Qt::RightArrow : Qt::UpArrow);
  down->setArrowType(bHorz ? Qt::LeftArrow : Qt::DownArrow);
  // A button held down repeats its click, so the position keeps stepping.
  up->setAutoRepeat(true);
  down->setAutoRepeat(true);
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  up->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  down->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The lowering arrow is on the left when horizontal; the raising arrow is on top when vertical.
  if (bHorz) {
    l->addWidget(down);
    l->addWidget(up);
  } else {
    l->addWidget(up);
    l->addWidget(down);
  }
  QObject::connect(up, &QToolButton::clicked, [hWnd]() { SpinStep(hWnd, true); });
  QObject::connect(down, &QToolButton::clicked, [hWnd]() { SpinStep(hWnd, false); });
  return w;
}

bool UpDownProc(WndRecord*, UINT message, WPARAM, LPARAM, LRESULT* pResult) {
  // Asks the dialog to leave the arrow keys to this control.
  return message == WM_GETDLGCODE && Answer(pResult, DLGC_WANTARROWS);
}

// UDS_AUTOBUDDY in a template takes the control before it as the buddy.
void FinishUpDownFromTemplate(CWnd* pCtrl, const port::DlgItem& item) {
  // The cast below relies on pCtrl being the CSpinButtonCtrl that newObject of this kind makes.
  if ((item.dwStyle | WS_CHILD) & UDS_AUTOBUDDY)
    static_cast<CSpinButtonCtrl*>(pCtrl)->SetBuddy(pCtrl->GetWindow(GW_HWNDPREV));
}

}  // namespace

extern const ControlClass kUpDownControl{
    .className = UPDOWN_CLASS,
    .newObject = NewObject<CSpinButtonCtrl>,
    .createPeer = CreateUpDown,
    .proc = UpDownProc,
    .fromTemplate = FinishUpDownFromTemplate,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CSpinButtonCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

CSpinButtonCtrl::~CSpinButtonCtrl() = default;
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // The buddy is the sibling just before this window, so it must be created first.
  if (dwStyle & UDS_AUTOBUDDY) SetBuddy(GetWindow(GW_HWNDPREV));
  return TRUE;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  WndRecord* rec = RecOfKind(this, kUpDownControl);
  if (!rec) return nullptr;
  CWnd* pOld = FromHandle(SpinOf(rec)->hBuddy);
  // A null buddy detaches the current one.
  SpinOf(rec)->hBuddy = GetSafeHwnd(pWndBuddy);
  if (pWndBuddy && (rec->dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
    // The arrows sit inside the buddy's edge, as Windows places them.
    CRect rcBuddy;
    pWndBuddy->GetWindowRect(&rcBuddy);
    // Child windows are moved in the parent's client coordinates, while GetWindowRect answers in
    // screen coordinates.
    GetParent()->ScreenToClient(&rcBuddy);
    int w = std::max(16, rec->frame ? rec->frame->width() : 16);
    // Both moves use the rectangle from before the buddy shrank. With a buddy from 10 to 110 and w
    // = 16, the buddy keeps 10 to 94 and the arrows take 94 to 110.
    if (rec->dwStyle & UDS_ALIGNRIGHT) {
      pWndBuddy->MoveWindow(rcBuddy.left, rcBuddy.top, rcBuddy.Width() - w, rcBuddy.Height());
      MoveWindow(rcBuddy.right - w, rcBuddy.top, w, rcBuddy.Height());
    } else {
      pWndBuddy->MoveWindow(rcBuddy.left + w, rcBuddy.top, rcBuddy.Width() - w, rcBuddy.Height());
      MoveWindow(rcBuddy.left, rcBuddy.top, w, rcBuddy.Height());
    }
  }
  // A new buddy shows the current position at once.
  SpinSync(rec);
  return pOld;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  WndRecord* rec = RecOfKind(this, kUpDownControl);
  return rec ? FromHandle(SpinOf(rec)->hBuddy) : nullptr;
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  WndRecord* rec = RecOfKind(this, kUpDownControl);
  if (!rec) return;
  SpinData* d = SpinOf(rec);
  d->nLower = nLower;
  d->nUpper = nUpper;
  // The ends may come reversed and std::clamp needs them in order. Position 50 becomes 10 for both
  // 0 to 10 and 10 to 0.
  d->nPos = std::clamp(d->nPos, std::min(nLower, nUpper), std::max(nLower, nUpper));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  WndRecord* rec = RecOfKind(this, kUpDownControl);
  lower = rec ? SpinOf(rec)->nLower : 0;
  upper = rec ? SpinOf(rec)->nUpper : 0;
}

int CSpinButtonCtrl::SetPos(int nPos) { return SetPos32(nPos); }
int CSpinButtonCtrl::GetPos() const { return GetPos32(); }

int CSpinButtonCtrl::SetPos32(int nPos) {
  WndRecord* rec = RecOfKind(this, kUpDownControl);
  if (!rec) return 0;
  SpinData* d = SpinOf(rec);
  // This is the stored position; a number typed in the buddy since then is not read here.
  int nOld = d->nPos;
  d->nPos = std::clamp(nPos, std::min(d->nLower, d->nUpper), std::max(d->nLower, d->nUpper));
  SpinSync(rec);
  return nOld;
}

int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
  WndRecord* rec = RecOfKind(this, kUpDownControl);
  if (lpbError) *lpbError = rec == nullptr;
  if (!rec) return 0;
  SpinData* d = SpinOf(rec);
  if (d->hBuddy && (rec->dwStyle & UDS_SETBUDDYINT)) {
    CString s;
    FromHandle(d->hBuddy)->GetWindowText(s);
    BOOL bOk = FALSE;
    // The number is read through the parent by the buddy's control ID, with a sign allowed. A
    // valid number is stored as the position, so this const method does change the record.
    int v = static_cast<int>(::GetDlgItemInt(GetSafeHwnd(GetParent()), FromHandle(d->hBuddy)->GetDlgCtrlID(), &bOk, TRUE));
    if (bOk) d->nPos = v;
    else if (lpbError) *lpbError = TRUE;
  }
  return d->nPos;
}
