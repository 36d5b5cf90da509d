// The standard controls: static, button, edit, combo box, list box and scroll bar.
// Each keeps its items in its Qt peer and answers its Windows messages here; the
// MFC classes send those messages, as MFC does.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include "../gdi/qtdc.h"
#include "wndrecord.h"

namespace port::qt {

// Builds the Qt widget behind each standard Windows control and makes it behave as that control
// does. CreateControlWidget picks a creator by the record's kind, stores the widget in the record
// and applies the window style. User actions come out of Qt signals as WM_COMMAND or scroll
// messages to the parent, and messages sent to the control go through ControlProc, which reads or
// changes the widget. The WndRecord is the shared state; signal handlers keep the HWND and look
// the record up again, because a parent's handler may destroy the control. The MFC methods at the
// end turn calls into these messages.
QWidget* CreateCommonControlWidget(WndRecord* rec, QWidget* parent);
// Takes the kinds that ControlProc has no case for. It has the same contract: true means handled,
// with the result in pResult, and false leaves the message to default processing.
bool CommonControlProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
void ApplyCommonControlStyle(WndRecord* rec);

namespace {

// Windows shows "&x" as an underlined x; the label shows the text without the marks.
QString WithoutMnemonics(const CString& s) {
  QString out;
  QString in = Q(s);
  for (int i = 0; i < in.size(); ++i) {
    // The mark is skipped and the character after it is copied without being examined, so a
    // doubled mark yields one literal "&": "Save && E&xit" becomes "Save & Exit". A lone "&" at
    // the very end has nothing to mark and is kept.
    if (in[i] == QLatin1Char('&') && i + 1 < in.size()) {
      ++i;
    }
    out += in[i];
  }
  return out;
}

// Guards programmatic changes so that Qt's signals do not pose as user actions.
struct Quiet {
  // The blocker puts back the previous blocking state at the end of the scope, so a Quiet must
  // live in the same block as the change it covers.
  explicit Quiet(QObject* o) : block(o) {}
  QSignalBlocker block;
};

// The button type is a number in the low style bits, not a set of flags, so it has to be masked
// out and compared for equality.
UINT ButtonType(const WndRecord* rec) { return rec->dwStyle & BS_TYPEMASK; }
bool IsCheckType(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

#ifndef ODS_COMBOBOXEDIT
// Tells the owner that it is drawing the closed face and not a row of the open list; defined here
// for headers that lack it.
#define ODS_COMBOBOXEDIT 0x1000
#endif

// Either flag makes the combo box owner-drawn; the two differ in how OwnerDrawComboDelegate
// measures the rows.
bool IsOwnerDrawCombo(const WndRecord* rec) {
  return (rec->dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// Sends WM_DRAWITEM for one item (or the face, nItem == -1) of an owner-drawn
// combo box, drawing through the given painter.
void SendComboDrawItem(WndRecord* rec, QPainter* painter, const QRect& rcItem, int nItem, UINT nState,
                       qulonglong itemData) {
  // Without a parent there is nobody to draw the item, so the area is left as it is.
  if (rec == nullptr || rec->hParent == nullptr || painter == nullptr) return;
  // The owner may change pen, font, clip and other painter state, and Qt goes on using this
  // painter for the next rows, so the state is saved here and restored at the end.
  painter->save();
  // Keeps the owner's drawing inside this item, so that a long text cannot run over the
  // neighbouring rows or the arrow.
  painter->setClipRect(rcItem);
  CDC dc;
  AttachPainter(dc, painter, QSize(painter->device()->width(), painter->device()->height()));
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = rec->nID;
  // For the face without a selection, -1 becomes 0xFFFFFFFF, the value by which an owner
  // recognises "no item".
  dis.itemID = static_cast<UINT>(nItem);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = nState;
  if (rec->dwStyle & WS_DISABLED) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = rec->hWnd;
  dis.hDC = dc.m_hDC;
  // QRect's right and bottom lie inside the rectangle, while a RECT's lie just outside it. A QRect
  // at 0,0 of 100 by 20 has right 99 and bottom 19 and becomes {0, 0, 100, 20}.
  dis.rcItem = RECT{rcItem.left(), rcItem.top(), rcItem.right() + 1, rcItem.bottom() + 1};
  dis.itemData = static_cast<ULONG_PTR>(itemData);
  // The message is sent, not posted: dis and dc live on this stack frame and have to outlast the
  // parent's drawing.
  SendMessageW(rec->hParent, WM_DRAWITEM, rec->nID, reinterpret_cast<LPARAM>(&dis));
  // The DC lets go of the painter before the painter's state is restored and before dc itself goes
  // out of scope.
  DetachPainter(dc);
  painter->restore();
}

// The open list of an owner-drawn combo box: the parent measures
// (WM_MEASUREITEM) and draws (WM_DRAWITEM) every item.
class OwnerDrawComboDelegate : public QStyledItemDelegate {
 public:
  // Keeps the window handle and not the record, so that a paint or measure call arriving after the
  // record has gone finds null through Rec.
  OwnerDrawComboDelegate(HWND hWnd, QObject* parent) : QStyledItemDelegate(parent), m_hWnd(hWnd) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    UINT nState = 0;
    // The item under the mouse or the keyboard is the list's selection.
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) nState |= ODS_SELECTED | ODS_FOCUS;
    // The item data travels in the model's UserRole as a qulonglong, the form in which the CB_
    // messages in ControlProc store it.
    SendComboDrawItem(Rec(m_hWnd), painter, option.rect, index.row(), nState,
                      index.data(Qt::UserRole).value<qulonglong>());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Qt's own hint supplies the width in every case, and the height when the owner gives none.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr || rec->hParent == nullptr) return size;
    // Fixed-height lists are measured once, as item 0; variable ones item by item.
    const bool bFixed = (rec->dwStyle & CBS_OWNERDRAWVARIABLE) == 0;
    // The cached height is used from the second call on, so the parent gets one WM_MEASUREITEM for
    // the whole list. A height set by the parent later on is not picked up by this delegate.
    if (bFixed && m_nFixedHeight > 0) return QSize(size.width(), m_nFixedHeight);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = rec->nID;
    mis.itemID = bFixed ? 0 : static_cast<UINT>(index.row());
    mis.itemWidth = static_cast<UINT>(size.width());
    // The parent receives the font height as a starting value, so a handler that leaves itemHeight
    // alone still gets a usable row.
    mis.itemHeight = static_cast<UINT>(option.fontMetrics.height());
    mis.itemData = static_cast<ULONG_PTR>(index.data(Qt::UserRole).value<qulonglong>());
    SendMessageW(rec->hParent, WM_MEASUREITEM, rec->nID, reinterpret_cast<LPARAM>(&mis));
    // A height of 0 from the parent falls back to Qt's hint, so a row cannot collapse to nothing.
    // For example, an answer of 24 gives rows of 24, and an answer of 0 with a hint of 17 gives
    // rows of 17.
    const int nHeight = mis.itemHeight > 0 ? static_cast<int>(mis.itemHeight) : size.height();
    if (bFixed) m_nFixedHeight = nHeight;
    return QSize(size.width(), nHeight);
  }

 private:
  HWND m_hWnd;
  // 0 means not measured yet. It is mutable because sizeHint, which fills it, is const in Qt's
  // interface.
  mutable int m_nFixedHeight = 0;
};

// A combo box that tells its parent when the list opens and closes, and that can paint its frame
// apart from its contents. It has no Q_OBJECT macro, which is why ControlProc finds it with
// dynamic_cast and not qobject_cast.
class PortComboBox : public QComboBox {
 public:
  PortComboBox(HWND hWnd, QWidget* parent) : QComboBox(parent), m_hWnd(hWnd) {}
  // An owner-drawn face: the frame and the arrow as the style draws them, the
  // selection field left to the owner. Returns the selection field.
  QRect PaintFrame(QPainter* painter) {
    // Text and icon are emptied in the option, so the style has nothing of its own to put where
    // the owner is going to draw.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    // The background is filled first, because a style need not cover the corners around its frame.
    painter->fillRect(rect(), palette().window());
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, painter, this);
    // Uses the same option as the drawing above, so the field returned matches the frame just
    // painted.
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  }
  void showPopup() override {
    // CBN_DROPDOWN goes out before the list opens, so that a parent which fills the list in its
    // handler sees the new items in it.
    if (WndRecord* rec = Rec(m_hWnd)) NotifyParent(rec, CBN_DROPDOWN);
    // The parent's handler may have destroyed the control; in that case no list is opened.
    if (!Rec(m_hWnd)) return;
    WatchComboList(m_hWnd, this);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    // The list is hidden first, so the parent's CBN_CLOSEUP handler finds it already closed.
    QComboBox::hidePopup();
    if (WndRecord* rec = Rec(m_hWnd)) NotifyParent(rec, CBN_CLOSEUP);
  }
  bool bDropped = false;

 private:
  HWND m_hWnd;
};

// A one-line edit: after its own painting, a framed edit gets WM_NCPAINT, so
// that its owner may draw over the frame through a window DC.
class PortLineEdit : public QLineEdit {
 public:
  PortLineEdit(HWND hWnd, const QString& text, QWidget* parent) : QLineEdit(text, parent), m_hWnd(hWnd) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    // Qt paints the whole edit first; whatever the owner draws over the frame has to come after it
    // or it would be covered.
    QLineEdit::paintEvent(e);
    WndRecord* rec = Rec(m_hWnd);
    // An edit without a frame has no non-client area to redraw, and without a pWnd, or while the
    // window is being destroyed, no message is sent.
    if (rec == nullptr || rec->pWnd == nullptr || rec->bDestroying || !hasFrame()) return;
    QPainter painter(this);
    // The painter is published in the record for the length of the message, so that drawing code
    // can reach it there. The old value is kept because paints can be nested.
    QPainter* pOld = rec->pPaintPainter;
    rec->pPaintPainter = &painter;
    // A wParam of 1 stands for the whole window in WM_NCPAINT, in place of an update region.
    SendMessageW(m_hWnd, WM_NCPAINT, 1, 0);
    // The record is looked up again, because the handler may have destroyed the window. Restoring
    // the old value matters since this painter ends with the function.
    if ((rec = Rec(m_hWnd)) != nullptr) rec->pPaintPainter = pOld;
  }

 private:
  HWND m_hWnd;
};

// Sorted insertion position (case-insensitive, as the sorted Windows lists compare).
int SortedIndex(const QStringList& items, const QString& text) {
  // Steps past items that are smaller or equal, so an equal text goes after those already there:
  // adding "apple" to {"Apple", "Pear"} gives 1. An empty list gives 0, and a text greater than
  // all items gives the count.
  int i = 0;
  while (i < items.size() && QString::compare(items[i], text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

// Takes a snapshot of the texts, so that SortedIndex and FindItem can serve combo boxes and list
// boxes alike. Each call copies the whole list.
QStringList ComboItems(QComboBox* cb) {
  QStringList l;
  for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
  return l;
}

QStringList ListItems(QListWidget* lw) {
  QStringList l;
  for (int i = 0; i < lw->count(); ++i) l << lw->item(i)->text();
  return l;
}

// CB_FINDSTRING / LB_FINDSTRING: the first item after nStart that begins with (or
// equals) the text, searching on from the start; without regard to case.
int FindItem(const QStringList& items, int nStart, const QString& text, bool bExact) {
  int n = items.size();
  if (n == 0) return -1;
  // The search begins one past nStart, and the modulo below wraps it round. With 4 items and
  // nStart 2 the order is 3, 0, 1, 2, so the start item itself is tried last. A start of -1, or
  // one beyond the list, begins at item 0.
  int first = (nStart < 0 || nStart >= n) ? 0 : nStart + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    bool match = bExact ? QString::compare(items[i], text, Qt::CaseInsensitive) == 0
                        : items[i].startsWith(text, Qt::CaseInsensitive);
    if (match) return i;
  }
  return -1;
}

// Copies the text with its terminator and returns the length without it. Nothing here tells the
// size of the buffer: the caller must provide room for the length plus one, as ItemText does. A
// null buffer gets no copy, just the length.
int CopyText(const QString& text, LPARAM lParam) {
  auto* buf = reinterpret_cast<LPWSTR>(lParam);
  // The length is taken from the wide string, not from the QString. Where wchar_t has 32 bits, a
  // character outside the basic plane is one unit here but two in the QString.
  std::wstring w = text.toStdWString();
  if (buf) {
    wmemcpy(buf, w.c_str(), w.size());
    buf[w.size()] = 0;
  }
  return static_cast<int>(w.size());
}

// Clears the other radio buttons in the group of rec. The group is a run in the parent's child
// order, from the nearest WS_GROUP control at or before rec up to the next WS_GROUP control.
void UncheckGroupRadios(WndRecord* rec) {
  WndRecord* parent = Rec(rec->hParent);
  if (parent == nullptr) return;
  const auto& v = parent->children;
  auto it = std::find(v.begin(), v.end(), rec->hWnd);
  if (it == v.end()) return;
  size_t i = static_cast<size_t>(it - v.begin());
  // With WS_GROUP on children 1 and 4 and a click on child 2, first walks back to 1 and last walks
  // forward to 4, so children 1 to 3 are looked at. With no WS_GROUP before it, the group begins
  // at child 0.
  size_t first = i;
  while (first > 0 && !(Rec(v[first])->dwStyle & WS_GROUP)) --first;
  size_t last = i + 1;
  while (last < v.size() && !(Rec(v[last])->dwStyle & WS_GROUP)) ++last;
  for (size_t k = first; k < last; ++k) {
    WndRecord* r = Rec(v[k]);
    // The run may also hold labels, edits or check boxes, which are passed over; rec itself keeps
    // its check.
    if (r == rec || r->kind != Kind::Button || !IsRadioType(ButtonType(r))) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(r->widget.data())) {
      // The siblings change without signals, so the parent hears of the click on one button and
      // not of the buttons it cleared.
      Quiet q(b);
      b->setChecked(false);
    }
  }
}

QWidget* CreateButton(WndRecord* rec, QWidget* parent) {
  UINT t = ButtonType(rec);
  HWND hWnd = rec->hWnd;
  QAbstractButton* b = nullptr;
  if (t == BS_GROUPBOX) {
    // A group box is no QAbstractButton in Qt, so it leaves here without the click handling below,
    // and the BM_ cases in ControlProc see a null button for it.
    auto* g = new QGroupBox(WithoutMnemonics(rec->strText), parent);
    g->setFlat(false);
    return g;
  }
  // BS_PUSHLIKE gives a check box or radio button the look of a push button that stays down. This
  // test must come before the plain check and radio tests, which would match too.
  if ((IsCheckType(t) || IsRadioType(t)) && (rec->dwStyle & BS_PUSHLIKE)) {
    b = new QPushButton(Q(rec->strText), parent);
    b->setCheckable(true);
  } else if (IsCheckType(t)) {
    auto* c = new QCheckBox(Q(rec->strText), parent);
    c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
    b = c;
  } else if (IsRadioType(t)) {
    auto* r = new QRadioButton(Q(rec->strText), parent);
    // Qt would make all radio buttons under one parent exclusive. Windows groups them by WS_GROUP,
    // so Qt's rule is turned off and UncheckGroupRadios does the work.
    r->setAutoExclusive(false);
    b = r;
  } else {
    auto* p = new QPushButton(Q(rec->strText), parent);
    p->setDefault(t == BS_DEFPUSHBUTTON);
    // With auto-default on, Qt would let the default button follow the focus; here
    // BS_DEFPUSHBUTTON alone decides it.
    p->setAutoDefault(false);
    if (t == BS_OWNERDRAW) p->setFlat(true);
    b = p;
  }
  // The handler holds the HWND and asks for the record at the time of the click. The type is read
  // again as well, because BM_SETSTYLE may have changed it since creation.
  QObject::connect(b, &QAbstractButton::clicked, [hWnd, b]() {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    UINT type = ButtonType(r);
    if (type == BS_CHECKBOX || type == BS_3STATE || type == BS_RADIOBUTTON) {
      // Plain check boxes and radio buttons change only when the program says so.
      Quiet q(b);
      // Qt has already toggled the button when clicked arrives, so a second toggle takes a
      // two-state button back to where it was. The parent then sets the check itself in its
      // BN_CLICKED handler.
      b->setChecked(!b->isChecked());
    } else if (type == BS_AUTORADIOBUTTON) {
      Quiet q(b);
      // Without exclusivity, a click on a radio button that is already on would turn it off; it is
      // forced on again, as one button of the group has to stay chosen.
      b->setChecked(true);
      UncheckGroupRadios(r);
    }
    // Sent after the check states are settled, so a handler that reads them with BM_GETCHECK sees
    // the result of the click.
    NotifyParent(r, BN_CLICKED);
  });
  return b;
}

// Makes an empty label; CreateControlWidget adds alignment and text afterwards through
// ApplyControlStyle and SetControlText.
QWidget* CreateStatic(WndRecord*, QWidget* parent) {
  auto* l = new QLabel(parent);
  // Qt would otherwise guess the format and could take a text such as "<b>" for markup.
  l->setTextFormat(Qt::PlainText);
  return l;
}

// Sets everything on the label that depends on the style bits, starting from defaults, so it can
// be run again after a style change. The tests build on one another: a later one replaces what an
// earlier one has set.
void ApplyStaticStyle(WndRecord* rec) {
  auto* l = qobject_cast<QLabel*>(rec->widget.data());
  if (!l) return;
  UINT type = rec->dwStyle & SS_TYPEMASK;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  if (type == SS_CENTER) align = Qt::AlignHCenter | Qt::AlignTop;
  if (type == SS_RIGHT) align = Qt::AlignRight | Qt::AlignTop;
  // Keeps the horizontal part chosen above and replaces just the vertical part.
  if (rec->dwStyle & SS_CENTERIMAGE) align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  if (type == SS_BITMAP || type == SS_ICON) align = (rec->dwStyle & SS_CENTERIMAGE) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop);
  l->setAlignment(align);
  // The three plain text types wrap; others, such as SS_LEFTNOWORDWRAP, stay on one line.
  l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
  l->setFrameStyle(QFrame::NoFrame);
  if (type == SS_ETCHEDHORZ) l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  if (type == SS_ETCHEDVERT) l->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  if (type == SS_ETCHEDFRAME) l->setFrameStyle(QFrame::Box | QFrame::Sunken);
  if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  // SS_SUNKEN and the extended edge styles come last, so they win over a frame that the type has
  // chosen.
  if (rec->dwStyle & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (rec->dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAutoFillBackground(false);
  // An empty palette drops the colours of an earlier rectangle type, so the label inherits from
  // its parent again.
  l->setPalette(QPalette());
  if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT) {
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
    l->setPalette(pal);
  }
}

// Shows the picture recorded in rec. A bitmap wins if both a bitmap and an icon are recorded; with
// neither, the label is emptied.
void ShowStaticPicture(WndRecord* rec) {
  auto* l = qobject_cast<QLabel*>(rec->widget.data());
  if (!l) return;
  if (rec->hBitmap) {
    l->setPixmap(BitmapPixmap(rec->hBitmap));
  } else if (rec->hImageIcon) {
    l->setPixmap(QPixmap::fromImage(IconImage(rec->hImageIcon)));
  } else {
    l->setPixmap(QPixmap());
  }
}

QWidget* CreateEdit(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  if (rec->dwStyle & ES_MULTILINE) {
    auto* e = new QPlainTextEdit(parent);
    e->setLineWrapMode((rec->dwStyle & ES_AUTOHSCROLL) && !(rec->dwStyle & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                                                       : QPlainTextEdit::WidgetWidth);
    // With ES_AUTOHSCROLL a multi-line edit does not wrap, whether or not it also has a horizontal
    // scroll bar.
    if (rec->dwStyle & ES_AUTOHSCROLL) e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setVerticalScrollBarPolicy((rec->dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy((rec->dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The text is set before the signal is connected, so the initial contents neither mark the
    // edit as modified nor notify the parent.
    e->setPlainText(Q(rec->strText));
    // textChanged also fires for changes made by the program; a caller that wants silence holds a
    // Quiet, as SetControlText does.
    QObject::connect(e, &QPlainTextEdit::textChanged, [hWnd]() {
      WndRecord* r = Rec(hWnd);
      if (r == nullptr) return;
      r->bModify = true;
      NotifyParent(r, EN_UPDATE);
      // The EN_UPDATE handler may have destroyed the edit, so the record is fetched anew before
      // EN_CHANGE.
      if ((r = Rec(hWnd))) NotifyParent(r, EN_CHANGE);
    });
    return e;
  }
  auto* e = new PortLineEdit(hWnd, Q(rec->strText), parent);
  e->setFrame((rec->dwStyle & WS_BORDER) || (rec->dwExStyle & WS_EX_CLIENTEDGE));
  // textEdited stays silent on setText, unlike textChanged, so this handler follows the user's
  // typing; SetControlText sends the notifications for a new text itself.
  QObject::connect(e, &QLineEdit::textEdited, [hWnd](const QString&) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    r->bModify = true;
    NotifyParent(r, EN_UPDATE);
    if ((r = Rec(hWnd))) NotifyParent(r, EN_CHANGE);
  });
  return e;
}

// Carries the edit's state from the record to the widget. The EM_ messages change the record first
// and then call this, so the record stays the source and the widget a copy.
void ApplyEditStyle(WndRecord* rec) {
  DWORD s = rec->dwStyle;
  if (auto* e = qobject_cast<QLineEdit*>(rec->widget.data())) {
    e->setReadOnly((s & ES_READONLY) != 0);
    e->setEchoMode((s & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    Qt::Alignment a = (s & ES_RIGHT) ? Qt::AlignRight : (s & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    e->setAlignment(a | Qt::AlignVCenter);
    // A limit of 0 means that none was set, and 32767 takes its place. Qt cuts a text that is
    // already longer than the new limit.
    e->setMaxLength(rec->nLimitText ? static_cast<int>(rec->nLimitText) : 32767);
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(rec->widget.data())) {
    m->setReadOnly((s & ES_READONLY) != 0);
  }
}

QWidget* CreateCombo(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* cb = new PortComboBox(hWnd, parent);
  // The low two style bits hold the kind of combo box as a number. Simple and drop-down combos
  // have an edit field; a drop-down list has none.
  UINT kind = rec->dwStyle & 3;
  cb->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  // Qt would otherwise add typed text to the list when Enter is pressed; in Windows the list
  // changes by messages.
  cb->setInsertPolicy(QComboBox::NoInsert);
  cb->setMaxVisibleItems(30);
  // The combo box is the delegate's parent and deletes it along with itself.
  if (IsOwnerDrawCombo(rec)) cb->setItemDelegate(new OwnerDrawComboDelegate(hWnd, cb));
  // activated comes from a choice by the user, not from setCurrentIndex, so a CB_SETCURSEL does
  // not come back to the parent as CBN_SELCHANGE.
  QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), [hWnd](int) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    NotifyParent(r, CBN_SELCHANGE);
    if ((r = Rec(hWnd))) NotifyParent(r, CBN_SELENDOK);
  });
  // The line edit exists for editable combos alone, and this runs after setEditable has made it.
  if (cb->lineEdit()) {
    // The order is that of Windows: CBN_EDITUPDATE first, then CBN_EDITCHANGE, with a fresh look
    // at the record in between.
    QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, [hWnd](const QString&) {
      WndRecord* r = Rec(hWnd);
      if (r == nullptr) return;
      NotifyParent(r, CBN_EDITUPDATE);
      if ((r = Rec(hWnd))) NotifyParent(r, CBN_EDITCHANGE);
    });
  }
  return cb;
}

QWidget* CreateListBox(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* lw = new QListWidget(parent);
  // The flags are tried in this order, so LBS_EXTENDEDSEL wins where several are set. LB_GETCURSEL
  // and LB_GETSELCOUNT later look at the mode chosen here.
  if (rec->dwStyle & LBS_EXTENDEDSEL)
    lw->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (rec->dwStyle & LBS_MULTIPLESEL)
    lw->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (rec->dwStyle & LBS_NOSEL)
    lw->setSelectionMode(QAbstractItemView::NoSelection);
  else
    lw->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(lw, &QListWidget::itemSelectionChanged, [hWnd]() {
    WndRecord* r = Rec(hWnd);
    // A list box reports selection changes and double clicks to the parent if it was created with
    // LBS_NOTIFY, and is silent otherwise.
    if (r && (r->dwStyle & LBS_NOTIFY)) NotifyParent(r, LBN_SELCHANGE);
  });
  QObject::connect(lw, &QListWidget::itemDoubleClicked, [hWnd](QListWidgetItem*) {
    WndRecord* r = Rec(hWnd);
    if (r && (r->dwStyle & LBS_NOTIFY)) NotifyParent(r, LBN_DBLCLK);
  });
  return lw;
}

// Makes a scroll bar that reports the user's wish but does not move by itself. The position
// belongs to rec->si, in the vertical or horizontal slot, and returns to the widget through
// SBM_SYNC_.
QWidget* CreateScrollBarControl(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  bool bVert = (rec->dwStyle & SBS_VERT) != 0;
  auto* sb = new QScrollBar(bVert ? Qt::Vertical : Qt::Horizontal, parent);
  int idx = bVert ? SB_VERT : SB_HORZ;
  // A new scroll bar control runs from 0 to 100 until the program sets another range.
  rec->si[idx].nMax = 100;
  QObject::connect(sb, &QAbstractSlider::actionTriggered, [hWnd, sb, bVert, idx](int action) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    UINT code;
    // Qt actions without a Windows scroll code produce no message.
    if (!ScrollCodeOfAction(action, code)) return;
    // When actionTriggered arrives, sliderPosition already holds the wanted position while the
    // value is still the old one, so this is where the user wants to go.
    int pos = sb->sliderPosition();
    // The message below has just 16 bits for the position, so the full one is kept here. A
    // position of 70000 arrives in wParam as 4464, but stays 70000 in nTrackPos.
    r->si[idx].nTrackPos = pos;
    {
      QSignalBlocker b(sb);
      // Puts the thumb back to the recorded position, so that the bar moves when the parent
      // answers with a new one and not before. Signals are blocked so that this step is not taken
      // for another user action.
      sb->setSliderPosition(r->si[idx].nPos);
    }
    SendMessageW(r->hParent, bVert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hWnd));
  });
  return sb;
}

// The text of a list or combo item through its length and text messages; empty
// for an index that does not exist.
CString ItemText(CWnd* pWnd, UINT nLenMsg, UINT nTextMsg, int nIndex) {
  // The length is asked for first, because the text message cannot be told the size of the buffer.
  // LB_ERR and CB_ERR are negative, so a bad index ends in an empty string here.
  const auto n = static_cast<int>(pWnd->SendMessage(nLenMsg, static_cast<WPARAM>(nIndex)));
  if (n < 0) return CString();
  // One extra unit holds the terminator that CopyText writes, and the resize below drops it again.
  // A text of 5 units uses a buffer of 6 and ends as a string of 5.
  std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
  pWnd->SendMessage(nTextMsg, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(static_cast<size_t>(n));
  return CString(std::move(buf));
}

}  // namespace

// Creates the peer, then brings it in line with the record. The steps depend on their order:
// ApplyControlStyle and SetControlText work on rec->widget, so it has to be stored first.
QWidget* CreateControlWidget(WndRecord* rec, QWidget* parent) {
  QWidget* w = nullptr;
  switch (rec->kind) {
    case Kind::Button: w = CreateButton(rec, parent); break;
    case Kind::Static: w = CreateStatic(rec, parent); break;
    case Kind::Edit: w = CreateEdit(rec, parent); break;
    case Kind::Combo: w = CreateCombo(rec, parent); break;
    case Kind::ListBox: w = CreateListBox(rec, parent); break;
    case Kind::ScrollBar: w = CreateScrollBarControl(rec, parent); break;
    default: w = CreateCommonControlWidget(rec, parent); break;
  }
  rec->widget = w;
  ApplyControlStyle(rec);
  // Of the kinds created here, the label is made without its text; buttons and edits receive
  // theirs in their creator. It comes after the style, which decides on alignment and wrapping.
  if (rec->kind == Kind::Static) SetControlText(rec, rec->strText);
  // Qt reports mouse moves without a pressed button just for widgets that ask for it, while
  // Windows controls receive them at all times.
  w->setMouseTracking(true);
  return w;
}

// Re-applies the part of the style that can change on a living widget. Combo boxes, list boxes and
// scroll bars take their style at creation, so a later change of their bits does nothing here.
void ApplyControlStyle(WndRecord* rec) {
  if (!rec->widget) return;
  switch (rec->kind) {
    case Kind::Static: ApplyStaticStyle(rec); break;
    case Kind::Edit: ApplyEditStyle(rec); break;
    case Kind::Button:
      if (auto* p = qobject_cast<QPushButton*>(rec->widget.data()))
        p->setDefault(ButtonType(rec) == BS_DEFPUSHBUTTON);
      break;
    case Kind::Combo:
    case Kind::ListBox:
    case Kind::ScrollBar:
      break;
    default: ApplyCommonControlStyle(rec); break;
  }
}

// Shows a new text in the widget and, for a single-line edit, tells the parent. It writes to the
// widget and not to rec->strText. Before the widget exists, it does nothing.
void SetControlText(WndRecord* rec, const CString& text) {
  QWidget* w = rec->widget;
  if (!w) return;
  switch (rec->kind) {
    case Kind::Static:
      if (auto* l = qobject_cast<QLabel*>(w)) {
        UINT type = rec->dwStyle & SS_TYPEMASK;
        // A text would replace the picture in a QLabel, so picture controls ignore it.
        if (type == SS_BITMAP || type == SS_ICON) return;
        l->setText((rec->dwStyle & SS_NOPREFIX) ? Q(text) : WithoutMnemonics(text));
      }
      break;
    case Kind::Button:
      // One of the two casts matches: group boxes take a title without the marks, while real
      // buttons keep the "&", which Qt itself understands as a mnemonic.
      if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(WithoutMnemonics(text));
      if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(text));
      break;
    case Kind::Edit: {
      // EN_CHANGE follows a new text of a single-line edit, as in Windows.
      HWND hWnd = rec->hWnd;
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        {
          Quiet q(e);
          // The inner block ends the Quiet before the parent is told, so edits made by the
          // parent's handler produce their normal signals.
          e->setText(Q(text));
        }
        // Text set by the program counts as unmodified. The flag is cleared before the
        // notifications, so a handler that asks with EM_GETMODIFY gets 0.
        rec->bModify = false;
        NotifyParent(rec, EN_UPDATE);
        if ((rec = Rec(hWnd))) NotifyParent(rec, EN_CHANGE);
      } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        Quiet q(m);
        m->setPlainText(Q(text));
        rec->bModify = false;
      }
      break;
    }
    case Kind::Combo:
      if (auto* cb = qobject_cast<QComboBox*>(w)) {
        Quiet q(cb);
        if (cb->isEditable()) {
          cb->setEditText(Q(text));
        } else {
          // A drop-down list cannot show free text, so the item with exactly this text, apart from
          // case, is selected. If there is none, the selection stays as it was.
          int i = FindItem(ComboItems(cb), -1, Q(text), true);
          if (i >= 0) cb->setCurrentIndex(i);
        }
      }
      break;
    default:
      break;
  }
}

// Reads the text from the widget for the kinds whose text the user can change, and from the record
// for the rest or when there is no widget yet.
CString GetControlText(WndRecord* rec) {
  QWidget* w = rec->widget;
  if (!w) return rec->strText;
  switch (rec->kind) {
    case Kind::Edit:
      if (auto* e = qobject_cast<QLineEdit*>(w)) return C(e->text());
      if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        // Windows multi-line edits hold CR LF line ends.
        QString t = m->toPlainText();
        // Qt separates lines with a single LF, so "a\nb" of 3 characters is returned as 4. Code
        // that sizes a buffer should therefore measure this result and not the widget's text.
        t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return C(t);
      }
      break;
    case Kind::Combo:
      if (auto* cb = qobject_cast<QComboBox*>(w)) return C(cb->currentText());
      break;
    case Kind::DateTime:
      if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) return C(dt->text());
      break;
    default:
      break;
  }
  return rec->strText;
}

// Asks the parent for the control's colours with a WM_CTLCOLOR message and carries the answer over
// into the Qt palette: the text colour set on the DC and the background brush returned. Kinds
// without such a message return early.
void ApplyControlColors(WndRecord* rec) {
  UINT message = 0;
  switch (rec->kind) {
    case Kind::Static: {
      // Rectangles and frames keep their own colours; pictures have no background.
      UINT type = rec->dwStyle & SS_TYPEMASK;
      if ((type >= SS_ICON && type <= SS_WHITEFRAME) || type == SS_BITMAP || type == SS_ENHMETAFILE ||
          (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME))
        return;
      message = WM_CTLCOLORSTATIC;
      break;
    }
    case Kind::Button: {
      UINT t = ButtonType(rec);
      // Check boxes, radio buttons and group boxes draw their text on the parent's background and
      // ask as statics do; push buttons have a message of their own.
      message = (IsCheckType(t) || IsRadioType(t) || t == BS_GROUPBOX) ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN;
      break;
    }
    case Kind::Edit:
      // A read-only or disabled edit asks as a static. The style bits in the record decide this,
      // which is why EM_SETREADONLY changes them and not just the widget.
      message = (rec->dwStyle & ES_READONLY) || (rec->dwStyle & WS_DISABLED) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
      break;
    case Kind::ListBox: message = WM_CTLCOLORLISTBOX; break;
    default: return;
  }
  if (!rec->widget || rec->hParent == nullptr) return;
  // The parent needs a real DC to set colours on, but nothing is to be drawn yet, so a one-pixel
  // image stands in for the control.
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  CDC dc;
  AttachPainter(dc, &painter, QSize(1, 1));
  HWND hWnd = rec->hWnd;
  HBRUSH hbr = reinterpret_cast<HBRUSH>(SendMessageW(rec->hParent, message, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                      reinterpret_cast<LPARAM>(hWnd)));
  // The handler's SetTextColor lives in the DC, so it has to be read before the painter is
  // detached.
  COLORREF crText = dc.GetTextColor();
  DetachPainter(dc);
  painter.end();
  // The parent's handler may have destroyed the control, so the record is looked up again before
  // the widget is touched.
  if ((rec = Rec(hWnd)) == nullptr) return;
  QWidget* w = rec->widget;
  QPalette pal = w->palette();
  // Qt draws text in edits and lists with the Text role and in labels with WindowText; backRole
  // below makes the same split between Base and Window.
  QPalette::ColorRole textRole = rec->kind == Kind::Edit || rec->kind == Kind::ListBox ? QPalette::Text : QPalette::WindowText;
  // Setting a palette makes Qt repaint the widget, so it is done just when a colour really
  // differs.
  bool bChanged = false;
  QColor text = ToQColor(crText);
  if (pal.color(textRole) != text) {
    pal.setColor(textRole, text);
    if (rec->kind == Kind::Button) pal.setColor(QPalette::ButtonText, text);
    bChanged = true;
  }
  LOGBRUSH lb{};
  bool bFill = false;
  QColor back;
  // A null brush means that the parent's background is to show through, so it sets no fill, just
  // like a handler that returns no brush.
  if (hbr && CBrush::FromHandle(hbr)->GetLogBrush(&lb) && lb.lbStyle != BS_NULL) {
    bool bWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    COLORREF crDefault = GetSysColor(bWindow ? COLOR_WINDOW : COLOR_BTNFACE);
    if (lb.lbColor != crDefault || bWindow) {
      back = ToQColor(lb.lbColor);
      // A brush in the system's default colour needs no fill, since Qt already draws that
      // background. A yellow brush on a label, for example, differs from COLOR_BTNFACE and is
      // filled.
      bFill = lb.lbColor != crDefault;
    }
  }
  QPalette::ColorRole backRole = rec->kind == Kind::Edit || rec->kind == Kind::ListBox ? QPalette::Base : QPalette::Window;
  if (bFill && pal.color(backRole) != back) {
    pal.setColor(backRole, back);
    bChanged = true;
  }
  if (bChanged) w->setPalette(pal);
  // Labels and buttons need Qt's automatic fill to show a Window colour, and lose it again when
  // the parent goes back to the default. Edits and lists paint their Base themselves.
  if (bFill != w->autoFillBackground() && backRole == QPalette::Window) w->setAutoFillBackground(bFill);
}

// Answers a message for the control. True means handled, with the result in pResult if the caller
// gave one; false passes the message on to default processing. Positions and indexes arrive in
// wParam or lParam and are range-checked against the widget's present contents in the item
// messages.
bool ControlProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  QWidget* w = rec->widget;
  LRESULT r = 0;
  // Stores the result and returns true, so that each case can end in one statement; internal
  // callers may pass a null pResult.
  auto done = [&](LRESULT v) {
    if (pResult) *pResult = v;
    return true;
  };
  // Focus notifications of every control kind
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    bool bSet = message == WM_SETFOCUS;
    switch (rec->kind) {
      case Kind::Edit: NotifyParent(rec, bSet ? EN_SETFOCUS : EN_KILLFOCUS); break;
      case Kind::Combo: NotifyParent(rec, bSet ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
      case Kind::ListBox:
        // List boxes and buttons report focus when LBS_NOTIFY or BS_NOTIFY asks for it; edits and
        // combo boxes do so without a style bit.
        if (rec->dwStyle & LBS_NOTIFY) NotifyParent(rec, bSet ? LBN_SETFOCUS : LBN_KILLFOCUS);
        break;
      case Kind::Button:
        if (rec->dwStyle & BS_NOTIFY) NotifyParent(rec, bSet ? BN_SETFOCUS : BN_KILLFOCUS);
        break;
      default: {
        // The other kinds report focus by WM_NOTIFY. The header needs no filling in here, as
        // NotifyParent sets its fields.
        NMHDR hdr{};
        NotifyParent(rec, &hdr, static_cast<UINT>(bSet ? -7 : -8));  // NM_SETFOCUS, NM_KILLFOCUS
        break;
      }
    }
    return done(0);
  }
  switch (rec->kind) {
    case Kind::Button: {
      // Null for a group box, so the cases below test b before they use it.
      auto* b = qobject_cast<QAbstractButton*>(w);
      switch (message) {
        case BM_GETCHECK:
          // The third state exists on tri-state check boxes alone. They are asked first, because
          // isChecked cannot tell a partial check from a full one.
          if (auto* c = qobject_cast<QCheckBox*>(w); c && c->isTristate())
            return done(c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : c->isChecked() ? BST_CHECKED : BST_UNCHECKED);
          return done(b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED);
        case BM_SETCHECK:
          if (b) {
            Quiet q(b);
            // With Quiet held, setting the check from the program sends no BN_CLICKED. Only a
            // tri-state box can show BST_INDETERMINATE; on other checkable buttons any value but 0
            // means checked, and plain push buttons ignore the message.
            if (auto* c = qobject_cast<QCheckBox*>(w); c && c->isTristate())
              c->setCheckState(wParam == BST_INDETERMINATE ? Qt::PartiallyChecked : wParam ? Qt::Checked : Qt::Unchecked);
            else if (b->isCheckable())
              b->setChecked(wParam != 0);
          }
          return done(0);
        case BM_GETSTATE:
          // The bits are independent and are combined: a checked button that is held down with the
          // focus returns all three.
          return done((b && b->isDown() ? BST_PUSHED : 0) | (b && b->isChecked() ? BST_CHECKED : 0) |
                      (FocusHandle() == rec->hWnd ? BST_FOCUS : 0));
        case BM_SETSTATE:
          if (b) b->setDown(wParam != 0);
          return done(0);
        case BM_SETSTYLE:
          // The low word holds the button's own style and is replaced; the high word holds the WS_
          // bits and stays. A style of 0x50010000 with a wParam of 1 becomes 0x50010001.
          rec->dwStyle = (rec->dwStyle & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
          ApplyControlStyle(rec);
          return done(0);
        case BM_CLICK:
          // Goes through Qt's click, and so through the handler connected in CreateButton: the
          // check changes and BN_CLICKED is sent as for a mouse click. A disabled button does not
          // react.
          if (b && b->isEnabled()) b->click();
          return done(0);
        case BM_SETIMAGE: {
          // The previous handle goes back to the caller. The record holds the handle without
          // deleting the old one, so freeing it remains the caller's business.
          HANDLE hOld = wParam == IMAGE_ICON ? static_cast<HANDLE>(rec->hImageIcon) : static_cast<HANDLE>(rec->hBitmap);
          if (wParam == IMAGE_ICON) rec->hImageIcon = reinterpret_cast<HICON>(lParam);
          else rec->hBitmap = reinterpret_cast<HBITMAP>(lParam);
          if (b) {
            QPixmap pm = wParam == IMAGE_ICON ? QPixmap::fromImage(IconImage(rec->hImageIcon)) : BitmapPixmap(rec->hBitmap);
            b->setIcon(QIcon(pm));
            // Without this, Qt would scale the picture to the style's usual icon size.
            b->setIconSize(pm.size());
          }
          return done(reinterpret_cast<LRESULT>(hOld));
        }
        case BM_GETIMAGE:
          return done(wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(rec->hImageIcon) : reinterpret_cast<LRESULT>(rec->hBitmap));
        case WM_GETDLGCODE: {
          UINT t = ButtonType(rec);
          UINT code = DLGC_BUTTON;
          // Tells the dialog code which push button is the default and which may become it, so
          // that Enter can be led to the right button.
          if (t == BS_DEFPUSHBUTTON) code |= DLGC_DEFPUSHBUTTON;
          else if (t == BS_PUSHBUTTON) code |= DLGC_UNDEFPUSHBUTTON;
          if (IsRadioType(t)) code |= DLGC_RADIOBUTTON;
          return done(code);
        }
        case WM_PAINT:
          // Other button types return false and are painted by Qt. Owner-drawn ones need the CWnd,
          // because CPaintDC is built on it.
          if (ButtonType(rec) == BS_OWNERDRAW && rec->pWnd) {
            CPaintDC dc(rec->pWnd);
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = rec->nID;
            dis.itemAction = ODA_DRAWENTIRE;
            // ODS_SELECTED means pressed for a button, which differs from its meaning for a list
            // item.
            if (b && b->isDown()) dis.itemState |= ODS_SELECTED;
            if (FocusHandle() == rec->hWnd) dis.itemState |= ODS_FOCUS;
            if (rec->dwStyle & WS_DISABLED) dis.itemState |= ODS_DISABLED;
            dis.hwndItem = rec->hWnd;
            dis.hDC = dc.m_hDC;
            ::GetClientRect(rec->hWnd, &dis.rcItem);
            // The parent draws while dc is open. Both dc and dis end with this block, so the
            // parent must not keep pointers to them.
            SendMessageW(rec->hParent, WM_DRAWITEM, rec->nID, reinterpret_cast<LPARAM>(&dis));
            port::win::ClearDefaulted(rec->hWnd, WM_PAINT);
            return done(0);
          }
          return false;
        default:
          return false;
      }
    }
    case Kind::Static:
      switch (message) {
        case STM_SETIMAGE:
        case STM_SETICON: {
          // The two messages carry the handle in different places: STM_SETICON in wParam, and
          // STM_SETIMAGE in lParam with the picture type in wParam.
          bool bIcon = message == STM_SETICON || wParam == IMAGE_ICON;
          HANDLE hNew = message == STM_SETICON ? reinterpret_cast<HANDLE>(wParam) : reinterpret_cast<HANDLE>(lParam);
          HANDLE hOld;
          // The message is checked along with the type, because in STM_SETICON wParam is a handle
          // and comparing it with IMAGE_ENHMETAFILE alone would be meaningless.
          if (wParam == IMAGE_ENHMETAFILE && message == STM_SETIMAGE) {
            hOld = rec->hEnhMeta;
            rec->hEnhMeta = static_cast<HENHMETAFILE>(hNew);
          } else if (bIcon) {
            hOld = rec->hImageIcon;
            rec->hImageIcon = static_cast<HICON>(hNew);
          } else {
            hOld = rec->hBitmap;
            rec->hBitmap = static_cast<HBITMAP>(hNew);
          }
          // The label is redrawn from the record, after the new handle is in place.
          ShowStaticPicture(rec);
          return done(reinterpret_cast<LRESULT>(hOld));
        }
        case STM_GETIMAGE:
          if (wParam == IMAGE_ICON) return done(reinterpret_cast<LRESULT>(rec->hImageIcon));
          if (wParam == IMAGE_ENHMETAFILE) return done(reinterpret_cast<LRESULT>(rec->hEnhMeta));
          return done(reinterpret_cast<LRESULT>(rec->hBitmap));
        case STM_GETICON:
          return done(reinterpret_cast<LRESULT>(rec->hImageIcon));
        case WM_LBUTTONUP:
          // The parent is told, but the result is false, so the mouse message still gets its
          // default processing.
          if (rec->dwStyle & SS_NOTIFY) NotifyParent(rec, STN_CLICKED);
          return false;
        case WM_LBUTTONDBLCLK:
          if (rec->dwStyle & SS_NOTIFY) NotifyParent(rec, STN_DBLCLK);
          return false;
        case WM_NCHITTEST:
          // A static without SS_NOTIFY is transparent to the mouse: clicks on a label go to the
          // window beneath it. With SS_NOTIFY it takes them, and STN_CLICKED can be sent.
          return done((rec->dwStyle & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT);
        case WM_GETDLGCODE:
          return done(DLGC_STATIC);
        case WM_PAINT:
          if ((rec->dwStyle & SS_TYPEMASK) == SS_OWNERDRAW && rec->pWnd) {
            CPaintDC dc(rec->pWnd);
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_STATIC;
            dis.CtlID = rec->nID;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hwndItem = rec->hWnd;
            dis.hDC = dc.m_hDC;
            ::GetClientRect(rec->hWnd, &dis.rcItem);
            SendMessageW(rec->hParent, WM_DRAWITEM, rec->nID, reinterpret_cast<LPARAM>(&dis));
            port::win::ClearDefaulted(rec->hWnd, WM_PAINT);
            return done(0);
          }
          return false;
        default:
          return false;
      }
    case Kind::Edit: {
      auto* e = qobject_cast<QLineEdit*>(w);
      auto* m = qobject_cast<QPlainTextEdit*>(w);
      switch (message) {
        case WM_CHAR:
          // Number-only edits refuse other characters (control characters pass).
          if ((rec->dwStyle & ES_NUMBER) && wParam >= 0x20 && !(wParam >= L'0' && wParam <= L'9')) {
            MessageBeep(0);
            port::win::ClearDefaulted(rec->hWnd, WM_CHAR);
            return done(0);
          }
          return false;
        case EM_GETSEL: {
          int s = 0, t = 0;
          if (e) {
            // Without a selection both ends are the caret position, which lets a caller read the
            // caret with EM_GETSEL.
            s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            t = e->hasSelectedText() ? e->selectionEnd() : s;
          } else if (m) {
            s = m->textCursor().selectionStart();
            t = m->textCursor().selectionEnd();
          }
          if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
          if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
          // The packed result has 16 bits for each end; the pointers above receive the full
          // values, so positions beyond 65535 need them.
          return done(MAKELONG(s, t));
        }
        case EM_SETSEL: {
          int s = static_cast<int>(wParam), t = static_cast<int>(lParam);
          if (e) {
            int len = e->text().size();
            // A negative start removes the selection in a single-line edit, whatever the end is.
            if (s < 0) { e->deselect(); return done(0); }
            // A negative end means the end of the text, so the pair 0 and -1 selects everything.
            // In a text of 5 characters, 2 and -1 give t = 5 and a selection of 3 from position 2.
            if (t < 0 || t > len) t = len;
            if (s > len) s = len;
            // setSelection wants a start and a length, so ends given in reverse order are swapped:
            // 4 and 1 select 3 characters from position 1.
            e->setSelection(std::min(s, t), std::abs(t - s));
          } else if (m) {
            QTextCursor c = m->textCursor();
            int len = m->toPlainText().size();
            if (t < 0 || t > len) t = len;
            c.setPosition(std::min(std::max(s, 0), len));
            // The first setPosition places the anchor and this one moves the caret, which creates
            // the selection; setTextCursor then hands the changed copy back to the edit.
            c.setPosition(t, QTextCursor::KeepAnchor);
            m->setTextCursor(c);
          }
          return done(0);
        }
        case EM_REPLACESEL:
          // Both Qt calls replace the selected text or, without a selection, insert at the caret.
          // The undo flag in wParam is not looked at.
          if (e) e->insert(Q(reinterpret_cast<LPCWSTR>(lParam)));
          if (m) m->insertPlainText(Q(reinterpret_cast<LPCWSTR>(lParam)));
          return done(0);
        case EM_LIMITTEXT:
          // Kept in the record, so that later calls of ApplyEditStyle apply the same limit again.
          rec->nLimitText = static_cast<UINT>(wParam);
          ApplyEditStyle(rec);
          return done(0);
        case EM_GETLIMITTEXT:
          return done(rec->nLimitText ? rec->nLimitText : 30000);
        case EM_SETREADONLY:
          if (wParam) rec->dwStyle |= ES_READONLY; else rec->dwStyle &= ~static_cast<DWORD>(ES_READONLY);
          ApplyEditStyle(rec);
          return done(TRUE);
        case EM_GETMODIFY:
          return done(rec->bModify);
        case EM_SETMODIFY:
          rec->bModify = wParam != 0;
          return done(0);
        case EM_GETLINECOUNT:
          // A line here is a text block, that is, text up to a line break; a paragraph wrapped
          // over three rows counts once. The next two messages count the same way.
          return done(m ? m->document()->blockCount() : 1);
        case EM_LINEINDEX: {
          if (!m) return done(0);
          int line = static_cast<int>(wParam);
          // A negative line means the one with the caret. A line that does not exist gives -1
          // below.
          if (line < 0) line = m->textCursor().blockNumber();
          QTextBlock blk = m->document()->findBlockByNumber(line);
          return done(blk.isValid() ? blk.position() : -1);
        }
        case EM_LINEFROMCHAR: {
          if (!m) return done(0);
          int pos = static_cast<int>(wParam);
          // A negative position again stands for the caret; otherwise the block that holds the
          // position is looked up.
          return done(pos < 0 ? m->textCursor().blockNumber() : m->document()->findBlock(pos).blockNumber());
        }
        case EM_GETLINE: {
          QString text = e ? e->text() : m ? m->document()->findBlockByNumber(static_cast<int>(wParam)).text() : QString();
          auto* buf = reinterpret_cast<LPWSTR>(lParam);
          if (!buf) return done(0);
          // The caller puts the buffer's size into its first WORD. It has to be read before the
          // copy, which overwrites it.
          int nMax = *reinterpret_cast<WORD*>(buf);
          std::wstring ws = text.toStdWString();
          // Cuts the line to the buffer's size and adds no terminator: "hello" with a size of 3
          // copies "hel" and returns 3. The caller must use the returned count.
          int n = std::min(static_cast<int>(ws.size()), nMax);
          wmemcpy(buf, ws.c_str(), static_cast<size_t>(n));
          return done(n);
        }
        case EM_CANUNDO:
          return done(e ? e->isUndoAvailable() : m ? m->document()->isUndoAvailable() : 0);
        case EM_UNDO:
        case WM_UNDO:
          if (e) e->undo();
          if (m) m->undo();
          return done(TRUE);
        case WM_CUT:
          if (e) e->cut();
          if (m) m->cut();
          return done(0);
        case WM_COPY:
          if (e) e->copy();
          if (m) m->copy();
          return done(0);
        case WM_PASTE:
          if (e) e->paste();
          if (m) m->paste();
          return done(0);
        case WM_CLEAR:
          if (e) e->del();
          if (m) m->textCursor().removeSelectedText();
          return done(0);
        case EM_LINESCROLL:
          // Qt's vertical bar of a plain text edit counts in lines, so the number can be added
          // directly, negative for up. setValue keeps the result within the range.
          if (m) m->verticalScrollBar()->setValue(m->verticalScrollBar()->value() + static_cast<int>(lParam));
          return done(TRUE);
        case EM_SETPASSWORDCHAR:
          // Only whether the character is zero matters: it switches the ES_PASSWORD bit, and
          // ApplyEditStyle turns that into Qt's password mode, which chooses its own mask.
          if (wParam) rec->dwStyle |= ES_PASSWORD; else rec->dwStyle &= ~static_cast<DWORD>(ES_PASSWORD);
          ApplyEditStyle(rec);
          return done(0);
        case WM_GETDLGCODE: {
          UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
          // A multi-line edit with ES_WANTRETURN claims all keys, so that Enter makes a new line
          // and does not press the dialog's default button.
          if ((rec->dwStyle & ES_MULTILINE) && (rec->dwStyle & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
          return done(code);
        }
        case WM_RBUTTONUP:
          return done(0);  // the edit shows its own menu
        default:
          return false;
      }
    }
    case Kind::Combo: {
      // The cast goes to the derived class, because the WM_PAINT case needs PaintFrame.
      auto* cb = dynamic_cast<PortComboBox*>(w);
      if (!cb) return false;
      int n = cb->count();
      switch (message) {
        case CB_GETCOUNT: return done(n);
        case CB_GETCURSEL: return done(cb->currentIndex() < 0 ? CB_ERR : cb->currentIndex());
        case CB_SETCURSEL: {
          // The parameter is unsigned, so it is cast back through a signed type to make -1 arrive
          // as -1.
          int i = static_cast<int>(static_cast<INT_PTR>(wParam));
          Quiet q(cb);
          // An index of -1 is the normal way to clear the selection, and Windows returns CB_ERR
          // for it too, so the caller cannot tell it from a bad index.
          if (i < 0 || i >= n) {
            cb->setCurrentIndex(-1);
            if (cb->isEditable()) cb->setEditText(QString());
            return done(CB_ERR);
          }
          cb->setCurrentIndex(i);
          return done(i);
        }
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
          QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
          int i = static_cast<int>(static_cast<INT_PTR>(wParam));
          // CB_ADDSTRING ignores wParam: the item goes to its sorted place with CBS_SORT and to
          // the end without it. CB_INSERTSTRING uses the index as given, even in a sorted list.
          if (message == CB_ADDSTRING) i = (rec->dwStyle & CBS_SORT) ? SortedIndex(ComboItems(cb), text) : n;
          // An index of -1 or beyond the end appends; with 3 items, -1 becomes 3. The return value
          // is the place really used.
          if (i < 0 || i > n) i = n;
          Quiet q(cb);
          int cur = cb->currentIndex();
          // The data is stored as a qulonglong from the start, the type that CB_GETITEMDATA and
          // the drawing code read, so a fresh item has 0.
          cb->insertItem(i, text, QVariant::fromValue<qulonglong>(0));
          // Qt selects the first item put into an empty combo box, while in Windows adding a
          // string selects nothing. So a box that had no selection is put back to none.
          if (cur < 0) cb->setCurrentIndex(-1);
          return done(i);
        }
        case CB_DELETESTRING: {
          int i = static_cast<int>(wParam);
          if (i < 0 || i >= n) return done(CB_ERR);
          Quiet q(cb);
          cb->removeItem(i);
          // The result is the number of items left. n was read before the removal and is out of
          // date by now.
          return done(cb->count());
        }
        case CB_RESETCONTENT: {
          Quiet q(cb);
          cb->clear();
          if (cb->isEditable()) cb->setEditText(QString());
          return done(CB_OKAY);
        }
        case CB_GETLBTEXT: {
          int i = static_cast<int>(wParam);
          if (i < 0 || i >= n) return done(CB_ERR);
          return done(CopyText(cb->itemText(i), lParam));
        }
        case CB_GETLBTEXTLEN: {
          int i = static_cast<int>(wParam);
          if (i < 0 || i >= n) return done(CB_ERR);
          // Counted in wide characters as in CopyText, so a buffer of this length plus one fits
          // the text.
          return done(static_cast<LRESULT>(cb->itemText(i).toStdWString().size()));
        }
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
          QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
          // CB_SELECTSTRING matches the beginning of the item, like CB_FINDSTRING, and in addition
          // selects what it finds. If nothing matches, the selection stays.
          int i = FindItem(ComboItems(cb), static_cast<int>(static_cast<INT_PTR>(wParam)), text, message == CB_FINDSTRINGEXACT);
          if (message == CB_SELECTSTRING && i >= 0) {
            Quiet q(cb);
            cb->setCurrentIndex(i);
          }
          return done(i < 0 ? CB_ERR : i);
        }
        case CB_GETITEMDATA: {
          int i = static_cast<int>(wParam);
          if (i < 0 || i >= n) return done(CB_ERR);
          // Stored data of -1 looks the same as CB_ERR, so a caller that uses such values must
          // check the index itself.
          return done(static_cast<LRESULT>(cb->itemData(i).value<qulonglong>()));
        }
        case CB_SETITEMDATA: {
          int i = static_cast<int>(wParam);
          if (i < 0 || i >= n) return done(CB_ERR);
          cb->setItemData(i, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
          return done(CB_OKAY);
        }
        case CB_SHOWDROPDOWN:
          // Runs through the overridden methods of PortComboBox, so the parent also gets
          // CBN_DROPDOWN or CBN_CLOSEUP when the program opens or closes the list.
          if (wParam) cb->showPopup(); else cb->hidePopup();
          return done(TRUE);
        case CB_GETDROPPEDSTATE:
          return done(cb->view() && cb->view()->isVisible());
        case CB_LIMITTEXT:
          // 0 lifts the limit to 32767. A drop-down list has no edit field, and the message does
          // nothing there.
          if (cb->lineEdit()) cb->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
          return done(TRUE);
        case CB_GETEDITSEL: {
          int s = 0, t = 0;
          if (QLineEdit* le = cb->lineEdit()) {
            s = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
            t = le->hasSelectedText() ? le->selectionEnd() : s;
          }
          if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
          if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
          return done(MAKELONG(s, t));
        }
        case CB_SETEDITSEL:
          if (QLineEdit* le = cb->lineEdit()) {
            // Each end is a signed 16-bit half of lParam, so that 0xFFFF reads as -1. Start -1
            // removes the selection and end -1 means the end of the text; 0 and -1 select
            // everything.
            int s = static_cast<short>(LOWORD(lParam)), t = static_cast<short>(HIWORD(lParam));
            if (s < 0) le->deselect();
            else le->setSelection(s, (t < 0 ? le->text().size() : t) - s);
          }
          return done(TRUE);
        case CB_SETDROPPEDWIDTH:
          if (cb->view()) cb->view()->setMinimumWidth(static_cast<int>(wParam));
          return done(static_cast<LRESULT>(wParam));
        case CB_GETDROPPEDWIDTH:
          // The open list is at least as wide as the box itself, so a smaller width set earlier is
          // not reported.
          return done(cb->view() ? std::max(cb->view()->minimumWidth(), cb->width()) : cb->width());
        case CB_SETITEMHEIGHT:
          return done(0);
        case CB_GETITEMHEIGHT:
          return done(cb->fontMetrics().height() + 2);
        case WM_PAINT:
          // An owner-drawn drop-down list: the owner draws the selection field.
          if (IsOwnerDrawCombo(rec) && !cb->isEditable() && rec->pWnd && rec->pPaintPainter) {
            HWND hWnd = rec->hWnd;
            // The frame comes first and gives back the field the owner may fill; the reverse order
            // would paint over the owner's work.
            QRect rcEdit = cb->PaintFrame(rec->pPaintPainter);
            const int nCur = cb->currentIndex();
            UINT nState = ODS_COMBOBOXEDIT;
            if (FocusHandle() == hWnd) nState |= ODS_SELECTED | ODS_FOCUS;
            // Without a selection the index is -1 and the data 0; the owner still gets the
            // message, so that it can paint the empty field.
            SendComboDrawItem(rec, rec->pPaintPainter, rcEdit, nCur, nState,
                              nCur >= 0 ? cb->itemData(nCur).value<qulonglong>() : 0);
            port::win::ClearDefaulted(hWnd, WM_PAINT);
            return done(0);
          }
          return false;
        case WM_GETDLGCODE:
          return done(DLGC_WANTCHARS | DLGC_WANTARROWS);
        case WM_CUT:
          if (cb->lineEdit()) cb->lineEdit()->cut();
          return done(0);
        case WM_COPY:
          if (cb->lineEdit()) cb->lineEdit()->copy();
          return done(0);
        case WM_PASTE:
          if (cb->lineEdit()) cb->lineEdit()->paste();
          return done(0);
        case WM_CLEAR:
          if (cb->lineEdit()) cb->lineEdit()->del();
          return done(0);
        default:
          return false;
      }
    }
    case Kind::ListBox: {
      auto* lw = qobject_cast<QListWidget*>(w);
      if (!lw) return false;
      // Read once before the switch, so within the insert and delete cases it is the count before
      // the change.
      int n = lw->count();
      bool bMulti = lw->selectionMode() == QAbstractItemView::MultiSelection ||
                    lw->selectionMode() == QAbstractItemView::ExtendedSelection;
      // Turns a message parameter into an item, or null for an index outside 0 to n - 1. The
      // signed cast makes LB_ERR arrive as -1, and the callers turn null into LB_ERR.
      auto item = [&](WPARAM i) -> QListWidgetItem* {
        int k = static_cast<int>(static_cast<INT_PTR>(i));
        return k >= 0 && k < n ? lw->item(k) : nullptr;
      };
      switch (message) {
        case LB_GETCOUNT: return done(n);
        case LB_GETCURSEL:
          // With multiple selection the message means the item with the focus, selected or not;
          // with single selection it means the selected item, so a list with just a focus row
          // gives LB_ERR.
          if (bMulti) return done(lw->currentRow() < 0 ? LB_ERR : lw->currentRow());
          return done(lw->selectedItems().isEmpty() ? LB_ERR : lw->row(lw->selectedItems().front()));
        case LB_SETCURSEL: {
          // itemSelectionChanged would also fire for this change; blocking it keeps LBN_SELCHANGE
          // for the user's choices.
          Quiet q(lw);
          QListWidgetItem* it = item(wParam);
          lw->clearSelection();
          if (!it) {
            // NoUpdate moves the current row without touching the selection, which has already
            // been cleared.
            lw->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
            return done(LB_ERR);
          }
          lw->setCurrentItem(it);
          // Whether setCurrentItem also selects depends on the selection mode, so the item is
          // selected explicitly.
          it->setSelected(true);
          lw->scrollToItem(it);
          return done(lw->row(it));
        }
        case LB_GETSEL: {
          QListWidgetItem* it = item(wParam);
          return done(it ? (it->isSelected() ? 1 : 0) : LB_ERR);
        }
        case LB_SETSEL: {
          Quiet q(lw);
          // An index of -1 in lParam applies the state to the whole list. Note that the state is
          // in wParam and the index in lParam.
          if (static_cast<int>(static_cast<INT_PTR>(lParam)) == -1) {
            for (int i = 0; i < n; ++i) lw->item(i)->setSelected(wParam != 0);
            return done(0);
          }
          QListWidgetItem* it = item(static_cast<WPARAM>(lParam));
          if (!it) return done(LB_ERR);
          it->setSelected(wParam != 0);
          return done(0);
        }
        case LB_GETSELCOUNT: return done(bMulti ? lw->selectedItems().size() : LB_ERR);
        case LB_GETSELITEMS: {
          int nMax = static_cast<int>(wParam);
          auto* out = reinterpret_cast<int*>(lParam);
          int k = 0;
          // Runs through the rows from the top, so the indexes come out in ascending order, and
          // stops when the caller's array is full: rows 1, 4 and 6 with room for 2 give 1 and 4.
          for (int i = 0; i < n && k < nMax; ++i)
            if (lw->item(i)->isSelected()) out[k++] = i;
          return done(k);
        }
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
          QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
          int i = static_cast<int>(static_cast<INT_PTR>(wParam));
          // Follows the combo box: LB_ADDSTRING sorts with LBS_SORT or appends, while
          // LB_INSERTSTRING takes the index, and -1 appends.
          if (message == LB_ADDSTRING) i = (rec->dwStyle & LBS_SORT) ? SortedIndex(ListItems(lw), text) : n;
          if (i < 0 || i > n) i = n;
          Quiet q(lw);
          auto* it = new QListWidgetItem(text);
          it->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
          // From here the list widget owns the item and deletes it with the list or in clear.
          lw->insertItem(i, it);
          return done(i);
        }
        case LB_DELETESTRING: {
          QListWidgetItem* it = item(wParam);
          if (!it) return done(LB_ERR);
          Quiet q(lw);
          // takeItem hands the item back to the caller, so it has to be deleted here. Data that
          // the program stored with the item is not touched and remains the program's to free.
          delete lw->takeItem(lw->row(it));
          return done(lw->count());
        }
        case LB_RESETCONTENT: {
          Quiet q(lw);
          lw->clear();
          return done(0);
        }
        case LB_GETTEXT: {
          QListWidgetItem* it = item(wParam);
          return done(it ? CopyText(it->text(), lParam) : LB_ERR);
        }
        case LB_GETTEXTLEN: {
          QListWidgetItem* it = item(wParam);
          return done(it ? static_cast<LRESULT>(it->text().toStdWString().size()) : LB_ERR);
        }
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING: {
          int i = FindItem(ListItems(lw), static_cast<int>(static_cast<INT_PTR>(wParam)), Q(reinterpret_cast<LPCWSTR>(lParam)),
                           message == LB_FINDSTRINGEXACT);
          // Selects through LB_SETCURSEL, so the item is also scrolled into view and the parent is
          // not notified. The null pResult is allowed, as this case returns its own result.
          if (message == LB_SELECTSTRING && i >= 0) ControlProc(rec, LB_SETCURSEL, static_cast<WPARAM>(i), 0, nullptr);
          return done(i < 0 ? LB_ERR : i);
        }
        case LB_GETITEMDATA: {
          QListWidgetItem* it = item(wParam);
          return done(it ? static_cast<LRESULT>(it->data(Qt::UserRole).value<qulonglong>()) : LB_ERR);
        }
        case LB_SETITEMDATA: {
          QListWidgetItem* it = item(wParam);
          if (!it) return done(LB_ERR);
          it->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
          return done(0);
        }
        case LB_GETTOPINDEX: {
          // The item just inside the upper left corner is the top one; an empty list has none
          // there and gives 0.
          QListWidgetItem* it = lw->itemAt(2, 2);
          return done(it ? lw->row(it) : 0);
        }
        case LB_SETTOPINDEX: {
          QListWidgetItem* it = item(wParam);
          if (!it) return done(LB_ERR);
          lw->scrollToItem(it, QAbstractItemView::PositionAtTop);
          return done(0);
        }
        case LB_GETITEMRECT: {
          QListWidgetItem* it = item(wParam);
          if (!it || !lParam) return done(LB_ERR);
          // The rectangle is relative to the visible area, so it changes with scrolling. As in
          // SendComboDrawItem, 1 is added for the RECT's outer edges.
          QRect r = lw->visualItemRect(it);
          *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
          return done(0);
        }
        case LB_SETITEMHEIGHT: return done(0);
        case LB_GETITEMHEIGHT: return done(lw->fontMetrics().height() + 2);
        case WM_GETDLGCODE: return done(DLGC_WANTARROWS | DLGC_WANTCHARS);
        default: return false;
      }
    }
    case Kind::ScrollBar: {
      auto* sb = qobject_cast<QScrollBar*>(w);
      int idx = (rec->dwStyle & SBS_VERT) ? SB_VERT : SB_HORZ;
      // A reference into the record, so the cases below see the values as they are at that moment
      // and not a copy.
      SCROLLINFO& si = rec->si[idx];
      switch (message) {
        // Brings the widget in line with rec->si after the record has changed.
        case SBM_SYNC_:
          if (sb) {
            Quiet q(sb);
            // The last position is smaller than nMax, because a full page has to fit below it. A
            // range up to 100 with a page of 10 gives 91; a page of 0 or 1 gives 100.
            int maxPos = si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
            // A page larger than the range would put the maximum below the minimum, so it is held
            // at nMin. The range comes before the value, since Qt clamps a value to the current
            // range.
            sb->setRange(si.nMin, std::max(si.nMin, maxPos));
            sb->setPageStep(std::max<int>(1, static_cast<int>(si.nPage)));
            sb->setValue(si.nPos);
          }
          return done(0);
        case SBM_SETPOS: {
          // Saved first, because SetScrollPos changes the record that si refers to, and the
          // message returns the old position.
          int nOld = si.nPos;
          SetScrollPos(rec->hWnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
          return done(nOld);
        }
        case SBM_GETPOS:
          return done(si.nPos);
        default:
          return false;
      }
    }
    default:
      return CommonControlProc(rec, message, wParam, lParam, pResult);
  }
  (void)r;
}

// Sends a control notification as WM_COMMAND, with the ID in the low word and the code in the high
// word: EN_CHANGE (0x0300) from control 1001 gives 0x030003E9. The parent may destroy the control
// during the call, so callers that go on afterwards fetch the record again. Windows without
// WS_CHILD send nothing.
void NotifyParent(WndRecord* rec, UINT nCode) {
  if (rec == nullptr || rec->hParent == nullptr || !(rec->dwStyle & WS_CHILD)) return;
  SendMessageW(rec->hParent, WM_COMMAND, MAKEWPARAM(rec->nID, nCode), reinterpret_cast<LPARAM>(rec->hWnd));
}

// The WM_NOTIFY form for notifications with data. pHdr is the head of the caller's own structure,
// whose other fields the caller fills in. The call returns after the parent has answered, so the
// structure may be on the stack. The parent's answer is passed back, and it is 0 without a parent.
LRESULT NotifyParent(WndRecord* rec, NMHDR* pHdr, UINT nCode) {
  if (rec == nullptr || rec->hParent == nullptr) return 0;
  pHdr->hwndFrom = rec->hWnd;
  pHdr->idFrom = rec->nID;
  pHdr->code = nCode;
  return SendMessageW(rec->hParent, WM_NOTIFY, rec->nID, reinterpret_cast<LPARAM>(pHdr));
}

}  // namespace port::qt

using namespace port::qt;

// ---------------------------------------------------------------------------
// The MFC classes send the control messages.

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CStatic::~CStatic() = default;
// The window class name tells the system which control to make; the remaining Create methods in
// these classes differ from this one in that name and in the text.
BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"Static", lpszText, dwStyle, rect, pParentWnd, nID);
}
// Returns the bitmap shown before, or null. The control does not delete it, so the caller has to
// if it owns it.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  // SendMessage is not const in CWnd, so the const getters here and below cast it away; the
  // messages they send just read.
  return reinterpret_cast<HBITMAP>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
// STM_SETICON takes the handle in wParam, unlike the STM_SETIMAGE used for bitmaps and metafiles.
HICON CStatic::SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon))); }
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(const_cast<CStatic*>(this)->SendMessage(STM_GETICON)); }
HENHMETAFILE CStatic::SetEnhMetaFile(HENHMETAFILE hMetaFile) {
  return reinterpret_cast<HENHMETAFILE>(SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(hMetaFile)));
}
HENHMETAFILE CStatic::GetEnhMetaFile() const {
  return reinterpret_cast<HENHMETAFILE>(const_cast<CStatic*>(this)->SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE));
}

CButton::~CButton() = default;
BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
// Masks the same low word that BM_SETSTYLE replaces, so a value read here can be changed and given
// to SetButtonStyle.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}
HICON CButton::SetIcon(HICON hIcon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CButton::GetIcon() const { return reinterpret_cast<HICON>(const_cast<CButton*>(this)->SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
// Does nothing by default; a class derived for owner-drawn buttons overrides it and receives the
// item here through OnChildNotify.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
// Gives the button the first chance at a WM_DRAWITEM that was sent to its parent. ControlProc
// sends it on WM_PAINT, the parent reflects it, and it ends in the button's own DrawItem. TRUE
// tells the parent that the message is dealt with.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}

CEdit::~CEdit() = default;
BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_CANUNDO)); }
int CEdit::GetLineCount() const { return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINECOUNT)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(const_cast<CEdit*>(this)->SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, bModified); }
DWORD CEdit::GetSel() const { return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL)); }
// Uses the pointer form of EM_GETSEL, which returns the full positions and not the 16-bit halves
// of the other GetSel.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD s = 0, e = 0;
  const_cast<CEdit*>(this)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  nStartChar = static_cast<int>(s);
  nEndChar = static_cast<int>(e);
}
// Start and end are packed as 16-bit halves and widened with their sign, so that 0xFFFF becomes
// -1. A value of 0xFFFF0000 gives start 0 and end -1 and selects everything.
void CEdit::SetSel(DWORD dwSelection, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(dwSelection))), static_cast<short>(HIWORD(dwSelection)));
}
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  // The cast through INT_PTR keeps a start of -1 intact in the unsigned parameter, so ControlProc
  // reads it as -1 and removes the selection.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nStartChar)), nEndChar);
}
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
  SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
int CEdit::LineFromChar(int nIndex) const {
  return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex))));
}
int CEdit::LineIndex(int nLine) const {
  return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_LINEINDEX, static_cast<WPARAM>(static_cast<INT_PTR>(nLine))));
}
// Returns the number of characters copied and adds no terminator, so the caller has to end the
// string itself. The size goes into the first WORD of the buffer as EM_GETLINE expects, which is
// why a null buffer or a size of 0 is refused beforehand.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  if (lpszBuffer == nullptr || nMaxLength <= 0) return 0;
  *reinterpret_cast<WORD*>(lpszBuffer) = static_cast<WORD>(nMaxLength);
  return static_cast<int>(const_cast<CEdit*>(this)->SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
// The message has the parameters the other way round: characters in wParam and lines in lParam.
void CEdit::LineScroll(int nLines, int nChars) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
void CEdit::SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }

CComboBox::~CComboBox() = default;
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nSelect)))); }
int CComboBox::AddString(LPCTSTR lpszString) {
  // A null text is added as an empty item, so the message handler always gets a valid string;
  // InsertString does the same.
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : L"")));
}
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex)),
                                      reinterpret_cast<LPARAM>(lpszString ? lpszString : L"")));
}
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
// The caller's buffer must hold GetLBTextLen plus one characters, as the message is not told its
// size. The CString form below takes care of that and gives an empty string for a bad index.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  rString = ItemText(const_cast<CComboBox*>(this), CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}
// The search starts after nStartAfter and wraps round; -1 searches from the first item. The result
// is CB_ERR if no item begins with the text.
int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)),
                                                                    reinterpret_cast<LPARAM>(lpszString)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<INT_PTR>(nIndexStart)),
                                                                    reinterpret_cast<LPARAM>(lpszFind)));
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)), reinterpret_cast<LPARAM>(lpszString)));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// Pointer and number share the one data slot of the item. The control stores the value and does
// not own what it points to. For a bad index the result is CB_ERR turned into a pointer, that is,
// not null.
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDSTATE)); }
BOOL CComboBox::LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(const_cast<CComboBox*>(this)->SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  // Both ends are packed into 16 bits each, and CB_SETEDITSEL reads them back as signed, so -1
  // survives the trip.
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
int CComboBox::SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETDROPPEDWIDTH)); }
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}
void CComboBox::Clear() { SendMessage(WM_CLEAR); }
void CComboBox::Copy() { SendMessage(WM_COPY); }
void CComboBox::Cut() { SendMessage(WM_CUT); }
void CComboBox::Paste() { SendMessage(WM_PASTE); }

CListBox::~CListBox() = default;
BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nSelect)))); }
int CListBox::GetSel(int nIndex) const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
// Here the state goes into wParam and the index into lParam; an index of -1 selects or clears the
// whole list.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return static_cast<int>(SendMessage(LB_SETSEL, bSelect, nIndex)); }
int CListBox::GetSelCount() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSELCOUNT)); }
// rgIndex must have room for nMaxItems entries. The result is the number written, which can be
// smaller than the number of selected items.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}
int CListBox::AddString(LPCTSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem ? lpszItem : L""))); }
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex)), reinterpret_cast<LPARAM>(lpszItem ? lpszItem : L"")));
}
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
// ItemText asks for the length first, so the buffer fits, and an index that does not exist leaves
// rString empty.
void CListBox::GetText(int nIndex, CString& rString) const {
  rString = ItemText(const_cast<CListBox*>(this), LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}
int CListBox::GetTextLen(int nIndex) const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)), reinterpret_cast<LPARAM>(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<INT_PTR>(nIndexStart)), reinterpret_cast<LPARAM>(lpszFind)));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
  return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(nStartAfter)), reinterpret_cast<LPARAM>(lpszItem)));
}
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// As with combo boxes, the pointer lives in the item's data slot and is not freed when the item is
// deleted or the list is cleared.
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetTopIndex() const { return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
// lpRect is filled in when the index exists; otherwise, or with a null lpRect, the result is
// LB_ERR.
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CListBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(const_cast<CListBox*>(this)->SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

CScrollBar::~CScrollBar() = default;
BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(L"ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}
// The scroll bar methods call the window functions with SB_CTL, which means the control itself and
// not a bar at a window's edge. The leading "::" is needed, because the plain name would find this
// method again.
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  if (lpScrollInfo == nullptr) return FALSE;
  // The caller's mask is overwritten by nMask, so the parameter alone decides which fields are
  // filled in.
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
// Gives the greatest position the user can reach, by the same rule as SBM_SYNC_: a maximum of 100
// with a page of 10 gives 91. Without a page it is nMax itself.
int CScrollBar::GetScrollLimit() {
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, SB_CTL, &si);
  return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}
void CScrollBar::ShowScrollBar(BOOL bShow) { ShowWindow(bShow ? SW_SHOW : SW_HIDE); }
