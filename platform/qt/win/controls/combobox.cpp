// The combo box ("ComboBox") over QComboBox: simple, drop-down and drop-down
// list boxes, sorted items with item data, the edit field's selection and the
// clipboard, owner drawing of the face and the open list, and the CBN_
// notifications. The open list's clicks and characters reach the combo box's
// window procedure first (port::WM_COMBOLISTINPUT); Escape and Return end in
// the open list, as on Windows.
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

#ifndef ODS_COMBOBOXEDIT
#define ODS_COMBOBOXEDIT 0x1000
#endif

namespace port::qt {
namespace {

bool IsOwnerDrawCombo(const WndRecord* rec) {
  return (rec->dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// Sends WM_DRAWITEM for one item (or the face, nItem == -1) of an owner-drawn
// combo box, drawing through the given painter.
void SendComboDrawItem(WndRecord* rec, QPainter* painter, const QRect& rcItem, int nItem, UINT nState,
                       qulonglong itemData) {
  if (rec == nullptr || rec->hParent == nullptr || painter == nullptr) return;
  painter->save();
  painter->setClipRect(rcItem);
  CDC dc;
  AttachPainter(dc, painter, QSize(painter->device()->width(), painter->device()->height()));
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = rec->nID;
  dis.itemID = static_cast<UINT>(nItem);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = nState;
  if (rec->dwStyle & WS_DISABLED) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = rec->hWnd;
  dis.hDC = dc.m_hDC;
  dis.rcItem = RECT{rcItem.left(), rcItem.top(), rcItem.right() + 1, rcItem.bottom() + 1};
  dis.itemData = static_cast<ULONG_PTR>(itemData);
  SendMessageW(rec->hParent, WM_DRAWITEM, rec->nID, reinterpret_cast<LPARAM>(&dis));
  DetachPainter(dc);
  painter->restore();
}

// The open list of an owner-drawn combo box: the parent measures
// (WM_MEASUREITEM) and draws (WM_DRAWITEM) every item.
class OwnerDrawComboDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawComboDelegate(HWND hWnd, QObject* parent) : QStyledItemDelegate(parent), m_hWnd(hWnd) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    UINT nState = 0;
    // The item under the mouse or the keyboard is the list's selection.
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) nState |= ODS_SELECTED | ODS_FOCUS;
    SendComboDrawItem(Rec(m_hWnd), painter, option.rect, index.row(), nState,
                      index.data(Qt::UserRole).value<qulonglong>());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr || rec->hParent == nullptr) return size;
    // Fixed-height lists are measured once, as item 0; variable ones item by item.
    const bool bFixed = (rec->dwStyle & CBS_OWNERDRAWVARIABLE) == 0;
    if (bFixed && m_nFixedHeight > 0) return QSize(size.width(), m_nFixedHeight);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = rec->nID;
    mis.itemID = bFixed ? 0 : static_cast<UINT>(index.row());
    mis.itemWidth = static_cast<UINT>(size.width());
    mis.itemHeight = static_cast<UINT>(option.fontMetrics.height());
    mis.itemData = static_cast<ULONG_PTR>(index.data(Qt::UserRole).value<qulonglong>());
    SendMessageW(rec->hParent, WM_MEASUREITEM, rec->nID, reinterpret_cast<LPARAM>(&mis));
    const int nHeight = mis.itemHeight > 0 ? static_cast<int>(mis.itemHeight) : size.height();
    if (bFixed) m_nFixedHeight = nHeight;
    return QSize(size.width(), nHeight);
  }

 private:
  HWND m_hWnd;
  mutable int m_nFixedHeight = 0;
};

// Escape and Return (either Enter key), which an open list keeps.
bool IsListKey(const QKeyEvent* ke) {
  return ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
}

// The open list of a combo box: left-button presses and releases in it and the
// characters typed into it go to the combo box first; Escape and Return end
// in it.
class ComboListFilter : public QObject {
 public:
  ComboListFilter(HWND hCombo, QComboBox* pCombo) : QObject(pCombo), m_hCombo(hCombo), m_pCombo(pCombo) {}

  bool eventFilter(QObject* obj, QEvent* e) override {
    // Only presses, releases, moves and keys are looked at: other events (the
    // focus leaving as the combo box is destroyed) may come when it is half gone.
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress &&
        type != QEvent::ShortcutOverride && type != QEvent::MouseMove)
      return false;
    QAbstractItemView* view = m_pCombo->view();
    if (type == QEvent::ShortcutOverride && obj == view) {
      // Return and Enter take the list's current item here, before their key press comes.
      const auto* ke = static_cast<QKeyEvent*>(e);
      if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) MarkChoice(view->currentIndex());
      return false;
    }
    if (type == QEvent::MouseMove && obj == view->viewport()) {
      // A release the list did not take as a choice is over once the mouse moves on.
      SetChoosing(false);
      return false;
    }
    if (type == QEvent::ShortcutOverride || type == QEvent::MouseMove) return false;
    if (type == QEvent::KeyPress && obj == view && IsListKey(static_cast<QKeyEvent*>(e))) {
      // The list keeps Escape and Return, as on Windows, whether the list
      // closed on the key already (Return takes its item before the key
      // comes) or closes now: the key never travels on to the dialog.
      if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) SetChoosing(false);
      if (view->isVisible()) m_pCombo->hidePopup();
      return true;
    }
    port::ComboListInput input{0, -1, 0};
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) && obj == view->viewport()) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() != Qt::LeftButton) return false;
      input.message = e->type() == QEvent::MouseButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      input.nItem = view->indexAt(me->position().toPoint()).row();
    } else if (e->type() == QEvent::KeyPress && obj == view) {
      const QString text = static_cast<QKeyEvent*>(e)->text();
      if (text.isEmpty()) return false;
      input.message = WM_CHAR;
      input.nItem = view->currentIndex().row();
      input.nChar = text[0].unicode();
    } else {
      return false;
    }
    if (::SendMessageW(m_hCombo, port::WM_COMBOLISTINPUT, 0, reinterpret_cast<LPARAM>(&input)) != 0) return true;
    // A release on an item that the list lets pass is the person's choice of it.
    if (input.message == WM_LBUTTONUP && input.nItem >= 0 && Rec(m_hCombo) != nullptr)
      MarkChoice(view->model()->index(input.nItem, m_pCombo->modelColumn()));
    return false;
  }

 private:
  // Notes that the list closes next on a choice of the item (when it can be chosen).
  void MarkChoice(const QModelIndex& index) {
    const Qt::ItemFlags need = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    SetChoosing(index.isValid() && (index.flags() & need) == need);
  }
  void SetChoosing(bool bChoosing) { m_pCombo->setProperty("portComboChoosing", bChoosing); }

  HWND m_hCombo;
  QComboBox* m_pCombo;
};

void WatchComboList(HWND hCombo, QComboBox* pCombo) {
  // Installed after the list's own handling, so it is asked first; the list's
  // view may be replaced, so it is checked each time the list opens.
  QAbstractItemView* view = pCombo->view();
  if (view->property("portComboList").toBool()) return;
  view->setProperty("portComboList", true);
  auto* filter = new ComboListFilter(hCombo, pCombo);
  view->installEventFilter(filter);
  view->viewport()->installEventFilter(filter);
}

// Two notifications in a row (the first left out when 0); the second only
// when the first left the control alive.
void NotifyTwice(HWND hWnd, UINT nFirst, UINT nSecond) {
  WndRecord* r = Rec(hWnd);
  if (r == nullptr) return;
  if (nFirst != 0) {
    NotifyParent(r, nFirst);
    if ((r = Rec(hWnd)) == nullptr) return;
  }
  NotifyParent(r, nSecond);
}

class PortComboBox : public QComboBox {
 public:
  PortComboBox(HWND hWnd, QWidget* parent) : QComboBox(parent), m_hWnd(hWnd) {}
  // An owner-drawn face: the frame and the arrow as the style draws them, the
  // selection field left to the owner. Returns the selection field.
  QRect PaintFrame(QPainter* painter) {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter->fillRect(rect(), palette().window());
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, painter, this);
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  }
  void showPopup() override {
    if (WndRecord* rec = Rec(m_hWnd)) NotifyParent(rec, CBN_DROPDOWN);
    if (!Rec(m_hWnd)) return;
    WatchComboList(m_hWnd, this);
    setProperty("portComboChoosing", false);
    m_nIndexAtOpen = currentIndex();
    m_strTextAtOpen = currentText();
    QComboBox::showPopup();
  }
  // Closed on a choice, the list's item comes next (activated); closed
  // otherwise (Escape, a click elsewhere, the program), the list ends
  // without a choice: CBN_SELENDCANCEL, then CBN_CLOSEUP, as on Windows.
  void hidePopup() override {
    const bool bChoice = property("portComboChoosing").toBool();
    setProperty("portComboChoosing", false);
    const bool bWasOpen = view() != nullptr && view()->isVisible();
    QComboBox::hidePopup();
    m_bChoiceFromList = bChoice;
    if (bWasOpen && !bChoice)
      if (WndRecord* rec = Rec(m_hWnd)) NotifyParent(rec, CBN_SELENDCANCEL);
    if (WndRecord* rec = Rec(m_hWnd)) NotifyParent(rec, CBN_CLOSEUP);
  }
  // An item taken: CBN_SELCHANGE only when the selection (or an editable
  // box's text) is another than before, as on Windows; CBN_SELENDOK always.
  // Taken from the open list, the same entry chosen again changes nothing,
  // and so does the entry whose text the box showed without a selection (an
  // editable box that shows a name: that entry is no new choice); any other
  // way (keys or the wheel over the closed box) takes an item only when it
  // moves the selection.
  // While the list is open and nothing was chosen, the toolkit itself may
  // take the item an editable box shows (its text typed or set, no item
  // selected): no choice of the person's, nothing is sent.
  void Activated() {
    if (!m_bChoiceFromList && view() != nullptr && view()->isVisible()) {
      m_nIndexAtOpen = currentIndex();
      if (currentText() == m_strTextAtOpen) return;
    }
    const bool bSameEntry =
        currentText() == m_strTextAtOpen && (currentIndex() == m_nIndexAtOpen || m_nIndexAtOpen < 0);
    const bool bChange = !m_bChoiceFromList || !bSameEntry;
    m_bChoiceFromList = false;
    NotifyTwice(m_hWnd, bChange ? CBN_SELCHANGE : 0, CBN_SELENDOK);
  }

 private:
  HWND m_hWnd;
  int m_nIndexAtOpen = -1;  // the selection and text when the list last opened
  QString m_strTextAtOpen;
  bool m_bChoiceFromList = false;  // the list closed last on a choice, whose item comes next
};

bool ListOpen(QComboBox* cb) { return cb->view() != nullptr && cb->view()->isVisible(); }

QStringList ComboItems(QComboBox* cb) {
  QStringList l;
  for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
  return l;
}

QWidget* CreateCombo(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* cb = new PortComboBox(hWnd, parent);
  UINT kind = rec->dwStyle & 3;
  cb->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  cb->setInsertPolicy(QComboBox::NoInsert);
  cb->setMaxVisibleItems(30);
  if (IsOwnerDrawCombo(rec)) cb->setItemDelegate(new OwnerDrawComboDelegate(hWnd, cb));
  QObject::connect(cb, QOverload<int>::of(&QComboBox::activated), [cb](int) { cb->Activated(); });
  if (cb->lineEdit()) {
    KeepOneLine(cb->lineEdit());
    QObject::connect(cb->lineEdit(), &QLineEdit::textEdited,
                     [hWnd](const QString&) { NotifyTwice(hWnd, CBN_EDITUPDATE, CBN_EDITCHANGE); });
  }
  return cb;
}

void SetComboText(WndRecord* rec, const CString& text) {
  auto* cb = qobject_cast<QComboBox*>(rec->widget.data());
  if (!cb) return;
  Quiet q(cb);
  if (cb->isEditable()) {
    SetProgramText(cb->lineEdit(), Q(text));
  } else {
    int i = FindItem(ComboItems(cb), -1, Q(text), true);
    if (i >= 0) cb->setCurrentIndex(i);
  }
}

CString GetComboText(WndRecord* rec) {
  auto* cb = qobject_cast<QComboBox*>(rec->widget.data());
  return cb ? C(cb->currentText()) : rec->strText;
}

// The template height of a combo box is its drop-down list; the box shows one
// line. The template's items fill the list.
void FinishComboFromTemplate(CWnd* pCtrl, const port::DlgItem& item) {
  WndRecord* rec = Rec(pCtrl);
  if (rec && rec->widget) {
    int h = std::min(port::DluToPixelY(item.cy), rec->widget->sizeHint().height());
    pCtrl->MoveWindow(port::DluToPixelX(item.x), port::DluToPixelY(item.y), port::DluToPixelX(item.cx), h);
  }
  for (const CString& s : item.initItems) pCtrl->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.GetString()));
}

// The owner draws the selection field of an owner-drawn drop-down list.
bool PaintOwnerDrawFace(WndRecord* rec, PortComboBox* cb) {
  if (!IsOwnerDrawCombo(rec) || cb->isEditable() || !rec->pWnd || !rec->pPaintPainter) return false;
  HWND hWnd = rec->hWnd;
  QPainter* painter = PaintPainter(rec);
  QRect rcEdit = cb->PaintFrame(painter);
  const int nCur = cb->currentIndex();
  UINT nState = ODS_COMBOBOXEDIT;
  if (FocusHandle() == hWnd) nState |= ODS_SELECTED | ODS_FOCUS;
  SendComboDrawItem(rec, painter, rcEdit, nCur, nState, nCur >= 0 ? cb->itemData(nCur).value<qulonglong>() : 0);
  port::win::ClearDefaulted(hWnd, WM_PAINT);
  return true;
}

// The edit field's selection (CB_GETEDITSEL, CB_SETEDITSEL) and clipboard.
bool ComboEditProc(QComboBox* cb, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  QLineEdit* le = cb->lineEdit();
  switch (message) {
    case CB_LIMITTEXT:
      if (le) le->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
      return Answer(pResult, TRUE);
    case CB_GETEDITSEL: {
      int s = 0, t = 0;
      if (le) {
        s = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
        t = le->hasSelectedText() ? le->selectionEnd() : s;
      }
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
      return Answer(pResult, MAKELONG(s, t));
    }
    case CB_SETEDITSEL:
      if (le) {
        int s = static_cast<short>(LOWORD(lParam)), t = static_cast<short>(HIWORD(lParam));
        if (s < 0) le->deselect();
        else le->setSelection(s, (t < 0 ? le->text().size() : t) - s);
      }
      return Answer(pResult, TRUE);
    case WM_CUT:
      if (le) le->cut();
      return Answer(pResult, 0);
    case WM_COPY:
      if (le) le->copy();
      return Answer(pResult, 0);
    case WM_PASTE:
      if (le) le->paste();
      return Answer(pResult, 0);
    case WM_CLEAR:
      if (le) le->del();
      return Answer(pResult, 0);
    default:
      return false;
  }
}

bool ComboProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* cb = dynamic_cast<PortComboBox*>(rec->widget.data());
  if (!cb) return false;
  if (ComboEditProc(cb, message, wParam, lParam, pResult)) return true;
  int n = cb->count();
  auto index = [&](WPARAM w) { return static_cast<int>(w); };
  switch (message) {
    case CB_GETCOUNT: return Answer(pResult, n);
    case CB_GETCURSEL: return Answer(pResult, cb->currentIndex() < 0 ? CB_ERR : cb->currentIndex());
    case CB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      Quiet q(cb);
      if (i < 0 || i >= n) {
        cb->setCurrentIndex(-1);
        if (cb->isEditable()) cb->setEditText(QString());
        return Answer(pResult, CB_ERR);
      }
      cb->setCurrentIndex(i);
      return Answer(pResult, i);
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (message == CB_ADDSTRING) i = (rec->dwStyle & CBS_SORT) ? SortedIndex(ComboItems(cb), text) : n;
      if (i < 0 || i > n) i = n;
      Quiet q(cb);
      int cur = cb->currentIndex();
      cb->insertItem(i, text, QVariant::fromValue<qulonglong>(0));
      if (cur < 0) cb->setCurrentIndex(-1);
      return Answer(pResult, i);
    }
    case CB_DELETESTRING: {
      int i = index(wParam);
      if (i < 0 || i >= n) return Answer(pResult, CB_ERR);
      Quiet q(cb);
      cb->removeItem(i);
      return Answer(pResult, cb->count());
    }
    case CB_RESETCONTENT: {
      Quiet q(cb);
      cb->clear();
      if (cb->isEditable()) cb->setEditText(QString());
      return Answer(pResult, CB_OKAY);
    }
    case CB_GETLBTEXT: {
      int i = index(wParam);
      if (i < 0 || i >= n) return Answer(pResult, CB_ERR);
      return Answer(pResult, CopyText(cb->itemText(i), lParam));
    }
    case CB_GETLBTEXTLEN: {
      int i = index(wParam);
      if (i < 0 || i >= n) return Answer(pResult, CB_ERR);
      return Answer(pResult, static_cast<LRESULT>(cb->itemText(i).toStdWString().size()));
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
      QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
      int i = FindItem(ComboItems(cb), static_cast<int>(static_cast<INT_PTR>(wParam)), text, message == CB_FINDSTRINGEXACT);
      if (message == CB_SELECTSTRING && i >= 0) {
        Quiet q(cb);
        cb->setCurrentIndex(i);
      }
      return Answer(pResult, i < 0 ? CB_ERR : i);
    }
    case CB_GETITEMDATA: {
      int i = index(wParam);
      if (i < 0 || i >= n) return Answer(pResult, CB_ERR);
      return Answer(pResult, static_cast<LRESULT>(cb->itemData(i).value<qulonglong>()));
    }
    case CB_SETITEMDATA: {
      int i = index(wParam);
      if (i < 0 || i >= n) return Answer(pResult, CB_ERR);
      cb->setItemData(i, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
      return Answer(pResult, CB_OKAY);
    }
    case CB_SHOWDROPDOWN:
      if (wParam) cb->showPopup(); else cb->hidePopup();
      return Answer(pResult, TRUE);
    case CB_GETDROPPEDSTATE:
      return Answer(pResult, ListOpen(cb));
    case CB_SETDROPPEDWIDTH:
      if (cb->view()) cb->view()->setMinimumWidth(static_cast<int>(wParam));
      return Answer(pResult, static_cast<LRESULT>(wParam));
    case CB_GETDROPPEDWIDTH:
      return Answer(pResult, cb->view() ? std::max(cb->view()->minimumWidth(), cb->width()) : cb->width());
    case CB_SETITEMHEIGHT:
      return Answer(pResult, 0);
    case CB_GETITEMHEIGHT:
      return Answer(pResult, cb->fontMetrics().height() + 2);
    case WM_PAINT:
      return PaintOwnerDrawFace(rec, cb) && Answer(pResult, 0);
    case WM_GETDLGCODE: {
      // An open list keeps Escape (closes it, the value unchanged) and Return
      // (takes its item), as on Windows: the dialog sees neither.
      const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
      const bool bListKey = pMsg != nullptr && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) &&
                            (wParam == VK_ESCAPE || wParam == VK_RETURN);
      return Answer(pResult, DLGC_WANTCHARS | DLGC_WANTARROWS | (bListKey && ListOpen(cb) ? DLGC_WANTMESSAGE : 0));
    }
    default:
      return false;
  }
}

}  // namespace

extern const ControlClass kComboBoxControl{
    .className = L"ComboBox",
    .newObject = NewObject<CComboBox>,
    .createPeer = CreateCombo,
    .proc = ComboProc,
    .focus = {CBN_SETFOCUS, CBN_KILLFOCUS},
    .setText = SetComboText,
    .getText = GetComboText,
    .fromTemplate = FinishComboFromTemplate,
    .bOwnContextMenu = true,
};

}  // namespace port::qt
