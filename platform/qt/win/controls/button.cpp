// The button control ("Button"): push buttons over QPushButton, check boxes and
// radio buttons over QCheckBox and QRadioButton (with the automatic kinds and
// radio groups), group boxes over QGroupBox, pictures and owner drawing.
#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// The frame picture the Fusion style stretches over a group box: corners kept,
// edges and middle stretched. The middle of the picture is one colour, and
// stretching one colour gives that colour whatever the filter, so the middle
// (nearly all of a box) is filled instead of stretched; the corners and edges
// are stretched as the style stretches them, piece by piece. The picture is
// read as PNG only, not by asking every image format plugin (which loads them
// all) what it is.
class GroupBoxFrame {
 public:
  static constexpr int kMargin = 6;

  static const GroupBoxFrame& Get() {
    static const GroupBoxFrame frame;
    return frame;
  }

  // Whether the frame can be drawn so: the picture was read and its middle is
  // one colour, which a fill gives.
  bool usable() const { return usable_; }

  // Draws the frame over `rect` (more than 2 * kMargin each way), only within
  // `clip`: each margin piece as the style's stretch draws it (the same target
  // and source rectangles, worked out alike), the middle filled.
  void Draw(QPainter& p, const QRect& rect, const QRect& clip) const {
    const int pw = picture_.width(), ph = picture_.height();
    const qreal x[4] = {qreal(rect.left()), qreal(rect.left() + kMargin), qreal(rect.right() + 1 - kMargin),
                        qreal(rect.left() + rect.width())};
    const qreal y[4] = {qreal(rect.top()), qreal(rect.top() + kMargin), qreal(rect.bottom() + 1 - kMargin),
                        qreal(rect.top() + rect.height())};
    const int sx[4] = {0, kMargin, pw - kMargin, pw}, sy[4] = {0, kMargin, ph - kMargin, ph};
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1) continue;
        const qreal sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
        const qreal w = (x[i + 1] - x[i]) / sw * sw, h = (y[j + 1] - y[j]) / sh * sh;
        const QRectF target(-0.5 * w + 0.5 * (x[i + 1] + x[i]), -0.5 * h + 0.5 * (y[j + 1] + y[j]), w, h);
        if (!target.intersects(clip)) continue;
        p.drawPixmap(target, picture_, QRectF(sx[i], sy[j], sw, sh));
      }
    }
    p.restore();
    const QRect middle = QRect(rect.left() + kMargin, rect.top() + kMargin, rect.width() - 2 * kMargin,
                               rect.height() - 2 * kMargin) &
                         clip;
    if (!middle.isEmpty() && middle_.alpha() != 0) p.fillRect(middle, middle_);
  }

 private:
  GroupBoxFrame() {
    QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage read = reader.read();
    if (read.width() <= 2 * kMargin || read.height() <= 2 * kMargin) return;
    // The style draws it as a pixmap made from the picture read.
    picture_ = QPixmap::fromImage(read);
    const QImage drawn = picture_.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb first = drawn.pixel(kMargin, kMargin);
    bool ok = true;
    for (int y = kMargin; y < drawn.height() - kMargin; ++y)
      for (int x = kMargin; x < drawn.width() - kMargin; ++x) ok = ok && drawn.pixel(x, y) == first;
    middle_ = QColor::fromRgba(read.convertToFormat(QImage::Format_ARGB32).pixel(kMargin, kMargin));
    usable_ = ok && Filled(middle_) == first;
  }

  // The premultiplied pixel a fill of `c` gives on a clear picture.
  static QRgb Filled(const QColor& c) {
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(Qt::transparent);
    QPainter p(&one);
    p.fillRect(QRect(0, 0, 1, 1), c);
    p.end();
    return one.pixel(0, 0);
  }

  QPixmap picture_;
  QColor middle_;
  bool usable_ = false;
};

// A group box. Qt spreads a draw over 95 rows or more across worker threads,
// which it starts at the first paint and then waits for; the box is drawn in
// bands of fewer rows, in the painting thread, each pixel once. A plain box in
// the Fusion style is drawn as that style draws it: its frame from the frame
// picture's parts (see GroupBoxFrame), clipped around the title, and the title
// over it, with the title's place worked out once a paint. Other boxes (another
// style, a check box, a scaled painter) are drawn by the style, band by band.
class PortGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  static constexpr int kBandRows = 90;

  void paintEvent(QPaintEvent* e) override {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QStylePainter painter(this);
    if (!PaintPlain(painter, option, e->region())) PaintByStyle(painter, option, e);
  }

 private:
  bool PaintPlain(QStylePainter& painter, const QStyleOptionGroupBox& option, const QRegion& area) {
    QStyle* s = style();
    if (std::strcmp(s->metaObject()->className(), "QFusionStyle") != 0) return false;
    if ((option.subControls & QStyle::SC_GroupBoxCheckBox) || (option.state & QStyle::State_HasFocus)) return false;
    if (!(option.subControls & QStyle::SC_GroupBoxFrame) || (option.features & QStyleOptionFrame::Flat)) return false;
    const QTransform& t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return false;
    if (painter.device()->devicePixelRatio() != 1.0 || painter.opacity() != 1.0) return false;
    // The style lowers the frame below the title's line (or by a little when
    // there is no title).
    constexpr int kTopMargin = 3;
    const int lowered = option.text.isEmpty() ? kTopMargin
                                              : std::max(s->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight),
                                                         option.fontMetrics.height()) + kTopMargin;
    const QRect frame =
        s->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this).adjusted(0, lowered, 0, 0);
    if (frame.width() <= 2 * GroupBoxFrame::kMargin || frame.height() <= 2 * GroupBoxFrame::kMargin) return false;
    const GroupBoxFrame& picture = GroupBoxFrame::Get();
    if (!picture.usable()) return false;

    const QRect textRect = s->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QRegion frameArea(option.rect);
    if (!option.text.isEmpty())
      frameArea -= textRect.adjusted(-2, 0, 2, 0).adjusted(0, 0, 0, 3 - textRect.height() / 2);
    frameArea &= area;
    const QRect bounds = frameArea.boundingRect();
    for (int y = bounds.top(); y <= bounds.bottom(); y += kBandRows) {
      const QRegion band = frameArea & QRect(bounds.left(), y, bounds.width(), kBandRows);
      for (const QRect& clip : band) picture.Draw(painter, frame, clip);
    }

    if ((option.subControls & QStyle::SC_GroupBoxLabel) && !option.text.isEmpty() && area.intersects(textRect)) {
      painter.setPen(QPen(option.palette.windowText(), 1));
      int alignment = int(option.textAlignment);
      if (!s->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) alignment |= Qt::TextHideMnemonic;
      s->drawItemText(&painter, textRect, Qt::TextShowMnemonic | Qt::AlignLeft | alignment, option.palette,
                      option.state & QStyle::State_Enabled, option.text, QPalette::NoRole);
    }
    return true;
  }

  // The style draws the whole box clipped to each band.
  void PaintByStyle(QStylePainter& painter, const QStyleOptionGroupBox& option, QPaintEvent* e) {
    const QRect area = e->rect();
    for (int y = area.top(); y <= area.bottom(); y += kBandRows) {
      const QRegion band = e->region() & QRect(area.left(), y, area.width(), kBandRows);
      if (band.isEmpty()) continue;  // (a paint of parts of the box)
      painter.save();
      painter.setClipRegion(band);
      painter.drawComplexControl(QStyle::CC_GroupBox, option);
      painter.restore();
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
