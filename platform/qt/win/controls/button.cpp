// The button control ("Button"): push buttons over QPushButton, check boxes and
// radio buttons over QCheckBox and QRadioButton (with the automatic kinds and
// radio groups), group boxes over QGroupBox, pictures and owner drawing.
#include <QCheckBox>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {

extern const ControlClass kButtonControl;

namespace {

UINT ButtonType(const WndRecord* rec) { return rec->dwStyle & BS_TYPEMASK; }
bool IsCheckType(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

void UncheckGroupRadios(WndRecord* rec) {
  WndRecord* parent = Rec(rec->hParent);
  if (parent == nullptr) return;
  const auto& v = parent->children;
  auto it = std::find(v.begin(), v.end(), rec->hWnd);
  if (it == v.end()) return;
  size_t i = static_cast<size_t>(it - v.begin());
  size_t first = i;
  while (first > 0 && !(Rec(v[first])->dwStyle & WS_GROUP)) --first;
  size_t last = i + 1;
  while (last < v.size() && !(Rec(v[last])->dwStyle & WS_GROUP)) ++last;
  for (size_t k = first; k < last; ++k) {
    WndRecord* r = Rec(v[k]);
    if (r == rec || r->control != &kButtonControl || !IsRadioType(ButtonType(r))) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(r->widget.data())) {
      Quiet q(b);
      b->setChecked(false);
    }
  }
}

// A group box drawn by the style in bands of rows. The style stretches a small
// picture into the frame; Qt spreads a stretch over 95 rows or more across
// worker threads, which it starts at the first paint and then waits for. A
// band of fewer rows is drawn in the painting thread, and the pixels are the
// same: each is worked out from the same stretch, only clipped. (Each band
// draws the whole box clipped, so bands are as tall as that allows.)
class PortGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect area = e->rect();
    constexpr int kBandRows = 90;
    for (int y = area.top(); y <= area.bottom(); y += kBandRows) {
      const QRegion band = e->region() & QRect(area.left(), y, area.width(), kBandRows);
      if (band.isEmpty()) continue;  // (a paint of parts of the box)
      QStylePainter painter(this);
      painter.setClipRegion(band);
      painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
  }
};

QWidget* CreateButton(WndRecord* rec, QWidget* parent) {
  UINT t = ButtonType(rec);
  HWND hWnd = rec->hWnd;
  QAbstractButton* b = nullptr;
  if (t == BS_GROUPBOX) {
    auto* g = new PortGroupBox(WithoutMnemonics(rec->strText), parent);
    g->setFlat(false);
    return g;
  }
  if ((IsCheckType(t) || IsRadioType(t)) && (rec->dwStyle & BS_PUSHLIKE)) {
    b = new QPushButton(Q(rec->strText), parent);
    b->setCheckable(true);
  } else if (IsCheckType(t)) {
    auto* c = new QCheckBox(Q(rec->strText), parent);
    c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
    b = c;
  } else if (IsRadioType(t)) {
    auto* r = new QRadioButton(Q(rec->strText), parent);
    r->setAutoExclusive(false);
    b = r;
  } else {
    auto* p = new QPushButton(Q(rec->strText), parent);
    p->setDefault(t == BS_DEFPUSHBUTTON);
    p->setAutoDefault(false);
    if (t == BS_OWNERDRAW) p->setFlat(true);
    b = p;
  }
  QObject::connect(b, &QAbstractButton::clicked, [hWnd, b]() {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    UINT type = ButtonType(r);
    if (type == BS_CHECKBOX || type == BS_3STATE || type == BS_RADIOBUTTON) {
      // Plain check boxes and radio buttons change only when the program says so.
      Quiet q(b);
      b->setChecked(!b->isChecked());
    } else if (type == BS_AUTORADIOBUTTON) {
      Quiet q(b);
      b->setChecked(true);
      UncheckGroupRadios(r);
    }
    NotifyParent(r, BN_CLICKED);
  });
  return b;
}

void ApplyButtonStyle(WndRecord* rec) {
  if (auto* p = qobject_cast<QPushButton*>(rec->widget.data())) p->setDefault(ButtonType(rec) == BS_DEFPUSHBUTTON);
}

void SetButtonText(WndRecord* rec, const CString& text) {
  QWidget* w = rec->widget;
  if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(WithoutMnemonics(text));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(text));
}

void ApplyButtonColors(WndRecord* rec) {
  UINT t = ButtonType(rec);
  UINT message = (IsCheckType(t) || IsRadioType(t) || t == BS_GROUPBOX) ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN;
  ApplyParentColors(rec, message, ColourRoles{QPalette::WindowText, QPalette::Window, true});
}

UINT ButtonCheck(QWidget* w) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (auto* c = qobject_cast<QCheckBox*>(w); c && c->isTristate())
    return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : c->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void SetButtonCheck(QWidget* w, WPARAM wParam) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b) return;
  Quiet q(b);
  if (auto* c = qobject_cast<QCheckBox*>(w); c && c->isTristate())
    c->setCheckState(wParam == BST_INDETERMINATE ? Qt::PartiallyChecked : wParam ? Qt::Checked : Qt::Unchecked);
  else if (b->isCheckable())
    b->setChecked(wParam != 0);
}

LRESULT SetButtonImage(WndRecord* rec, QAbstractButton* b, WPARAM wParam, LPARAM lParam) {
  HANDLE hOld = wParam == IMAGE_ICON ? static_cast<HANDLE>(rec->hImageIcon) : static_cast<HANDLE>(rec->hBitmap);
  if (wParam == IMAGE_ICON) rec->hImageIcon = reinterpret_cast<HICON>(lParam);
  else rec->hBitmap = reinterpret_cast<HBITMAP>(lParam);
  if (b) {
    QPixmap pm = wParam == IMAGE_ICON ? QPixmap::fromImage(IconImage(rec->hImageIcon)) : BitmapPixmap(rec->hBitmap);
    b->setIcon(QIcon(pm));
    b->setIconSize(pm.size());
  }
  return reinterpret_cast<LRESULT>(hOld);
}

UINT ButtonDlgCode(const WndRecord* rec) {
  UINT t = ButtonType(rec);
  UINT code = DLGC_BUTTON;
  if (t == BS_DEFPUSHBUTTON) code |= DLGC_DEFPUSHBUTTON;
  else if (t == BS_PUSHBUTTON) code |= DLGC_UNDEFPUSHBUTTON;
  if (IsRadioType(t)) code |= DLGC_RADIOBUTTON;
  return code;
}

bool ButtonProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  QWidget* w = rec->widget;
  auto* b = qobject_cast<QAbstractButton*>(w);
  switch (message) {
    case BM_GETCHECK:
      return Answer(pResult, ButtonCheck(w));
    case BM_SETCHECK:
      SetButtonCheck(w, wParam);
      return Answer(pResult, 0);
    case BM_GETSTATE:
      return Answer(pResult, (b && b->isDown() ? BST_PUSHED : 0) | (b && b->isChecked() ? BST_CHECKED : 0) |
                                 (FocusHandle() == rec->hWnd ? BST_FOCUS : 0));
    case BM_SETSTATE:
      if (b) b->setDown(wParam != 0);
      return Answer(pResult, 0);
    case BM_SETSTYLE:
      rec->dwStyle = (rec->dwStyle & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
      ApplyControlStyle(rec);
      return Answer(pResult, 0);
    case BM_CLICK:
      if (b && b->isEnabled()) b->click();
      return Answer(pResult, 0);
    case BM_SETIMAGE:
      return Answer(pResult, SetButtonImage(rec, b, wParam, lParam));
    case BM_GETIMAGE:
      return Answer(pResult, wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(rec->hImageIcon)
                                                  : reinterpret_cast<LRESULT>(rec->hBitmap));
    case WM_GETDLGCODE:
      return Answer(pResult, ButtonDlgCode(rec));
    case WM_PAINT:
      if (ButtonType(rec) == BS_OWNERDRAW && rec->pWnd) {
        UINT nState = 0;
        if (b && b->isDown()) nState |= ODS_SELECTED;
        if (FocusHandle() == rec->hWnd) nState |= ODS_FOCUS;
        if (rec->dwStyle & WS_DISABLED) nState |= ODS_DISABLED;
        SendOwnerDraw(rec, ODT_BUTTON, nState);
        return Answer(pResult, 0);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

extern const ControlClass kButtonControl{
    .className = L"Button",
    .newObject = NewObject<CButton>,
    .createPeer = CreateButton,
    .proc = ButtonProc,
    .focus = {BN_SETFOCUS, BN_KILLFOCUS, BS_NOTIFY},
    .applyStyle = ApplyButtonStyle,
    .setText = SetButtonText,
    .applyColors = ApplyButtonColors,
};

}  // namespace port::qt
