// Acting on windows as the user does (keys, clicks, choices) through their Qt peers,
// and grabbing a window's picture.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

#include "port/inputhold.h"
#include "win/files.h"
#include "win/wndrecord.h"

using namespace port::qt;

namespace {

// Where the keyboard goes: the open list of a combo box, else its edit field.
QWidget* KeyTarget(WndRecord* rec) {
  if (auto* cb = qobject_cast<QComboBox*>(rec->widget.data())) {
    // While the list is open it takes the keys even from an editable combo box, so it is asked
    // first; a closed one without an edit field takes them itself.
    if (cb->view()->isVisible()) return cb->view();
    if (cb->lineEdit()) return cb->lineEdit();
  }
  return rec->widget;
}

// A destroyed window (null record) or one without a peer is turned away before its handle is used.
// IsWindowVisible climbs to the parents, so a control on a hidden page is refused; IsWindowEnabled
// looks only at the window's own style.
bool Usable(WndRecord* rec) { return rec && rec->widget && IsWindowEnabled(rec->hWnd) && IsWindowVisible(rec->hWnd); }

// Usable, for the acts that reach the window without an input event (a
// button's click, a row chosen, the focus moved): while work holds the input
// for its own window (port::HoldInputFor) they are refused as the event
// filter refuses a person's mouse and keys there. The acts that are input
// events (keys, mouse, wheel, a drag, an input method's text) are given to
// the window system's path, where the hold drops them (a press brings the
// work's window forward), and answer FALSE as the others do.
bool Reachable(WndRecord* rec) { return Usable(rec) && !InputHeldFrom(rec->hWnd); }

// The press may destroy the window, so the record is looked up again by its handle; it may also
// open or close a combo box's list, so the release picks its target afresh. A window gone after
// the press still counts as success.
bool SendKey(WndRecord* rec, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
  HWND hWnd = rec->hWnd;
  QWidget* target = KeyTarget(rec);
  QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
  QCoreApplication::sendEvent(target, &press);
  if ((rec = Rec(hWnd)) == nullptr) return true;
  QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
  QCoreApplication::sendEvent(KeyTarget(rec), &release);
  return true;
}

// pt is in w's own coordinates. button is the one that changed, buttons those down after the
// event: a release of the left button names it in the first and leaves it out of the second.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
  QPointF local(pt);
  QPointF global(w->mapToGlobal(pt));
  QMouseEvent e(type, local, local, global, button, buttons, mods);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

BOOL port::user::Click(CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  if (!Reachable(rec)) return FALSE;
  ChangeFocus(rec->hWnd);
  // ChangeFocus runs the focus handlers of both windows before it returns, and either may destroy
  // this one, so the old record pointer is not used again.
  if ((rec = Rec(pWnd)) == nullptr) return FALSE;
  if (auto* b = qobject_cast<QAbstractButton*>(rec->widget.data())) {
    b->click();
    return TRUE;
  }
  return Mouse(pWnd, WM_LBUTTONDOWN, POINT{2, 2}, MK_LBUTTON) && Mouse(pWnd, WM_LBUTTONUP, POINT{2, 2}, 0);
}

// TRUE says that the change was asked for, not that the focus stayed: a WM_KILLFOCUS handler may
// have moved it elsewhere.
BOOL port::user::SetFocus(CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  if (!Reachable(rec)) return FALSE;
  ChangeFocus(rec->hWnd);
  return TRUE;
}

// If a character destroys the window before the text is through, the rest is not typed and the
// answer is FALSE, though the earlier characters have had their effect.
BOOL port::user::Type(CWnd* pWnd, LPCTSTR lpszText) {
  WndRecord* rec = Rec(pWnd);
  if (!Reachable(rec) || lpszText == nullptr) return FALSE;
  HWND hWnd = rec->hWnd;
  ChangeFocus(hWnd);
  for (QChar ch : Q(lpszText)) {
    if ((rec = Rec(hWnd)) == nullptr) return FALSE;
    // Qt's codes for the letter keys are those of the capitals, so 'a' and 'A' both give Key_A and
    // differ in modifier and text. The next line gives anything outside A to Z its own code: '5'
    // is 0x35.
    int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
    if (ch.toUpper().unicode() < 'A' || ch.toUpper().unicode() > 'Z') key = ch.unicode();
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) key = Qt::Key_Return;
    Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    SendKey(rec, key, mods, QString(ch));
  }
  return TRUE;
}

// Unlike Type, this leaves the focus alone and still sends the key while the input is held. The
// hold is read before sending, since the window and its record may be gone afterwards. A virtual
// key for which QtKey gives 0 is refused with nothing sent.
BOOL port::user::Key(CWnd* pWnd, UINT nVirtKey, UINT nModifiers) {
  WndRecord* rec = Rec(pWnd);
  if (!Usable(rec)) return FALSE;
  const bool bHeld = InputHeldFrom(rec->hWnd);
  int key = QtKey(nVirtKey);
  if (key == 0) return FALSE;
  Qt::KeyboardModifiers mods;
  if (nModifiers & MK_SHIFT) mods |= Qt::ShiftModifier;
  if (nModifiers & MK_CONTROL) mods |= Qt::ControlModifier;
  QString text;
  // Only these five keys carry text. A letter sent this way has none, so an edit field inserts
  // nothing for it; Type is the way to enter characters.
  if (nVirtKey == VK_RETURN) text = QStringLiteral("\r");
  else if (nVirtKey == VK_ESCAPE) text = QString(QChar(0x1B));
  else if (nVirtKey == VK_BACK) text = QString(QChar(0x08));
  else if (nVirtKey == VK_TAB) text = QStringLiteral("\t");
  else if (nVirtKey == VK_SPACE) text = QStringLiteral(" ");
  return SendKey(rec, key, mods, text) && !bHeld;
}

// The whole text arrives as one commit, with no composing stage before it, at the same target the
// keys would reach.
BOOL port::user::Compose(CWnd* pWnd, LPCTSTR lpszText) {
  WndRecord* rec = Rec(pWnd);
  if (!Usable(rec) || lpszText == nullptr) return FALSE;
  const bool bHeld = InputHeldFrom(rec->hWnd);
  QInputMethodEvent commit;
  commit.setCommitString(Q(lpszText));
  QCoreApplication::sendEvent(KeyTarget(rec), &commit);
  return !bHeld;
}

// nIndex counts from zero, in a tree over the top-level items only. A closed combo box and a list
// widget are set directly, an open combo list and a tree get mouse events, and a tab bar only has
// its signal emitted. A bad index or another kind of peer gives FALSE, but the focus has moved by
// then.
BOOL port::user::SelectItem(CWnd* pWnd, int nIndex) {
  WndRecord* rec = Rec(pWnd);
  if (!Reachable(rec)) return FALSE;
  ChangeFocus(rec->hWnd);
  if ((rec = Rec(pWnd)) == nullptr) return FALSE;
  QWidget* w = rec->widget;
  if (auto* cb = qobject_cast<QComboBox*>(w)) {
    if (nIndex < 0 || nIndex >= cb->count()) return FALSE;
    if (QAbstractItemView* view = cb->view(); view->isVisible()) {
      // The list is open: a click on the item.
      const QPoint pt = view->visualRect(cb->model()->index(nIndex, cb->modelColumn())).center();
      SendMouse(view->viewport(), QEvent::MouseMove, pt, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      SendMouse(view->viewport(), QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      // The press may close the list or destroy the window; the record is tested first because
      // view may be gone along with the window.
      if (Rec(pWnd) && view->isVisible())
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      return TRUE;
    }
    cb->setCurrentIndex(nIndex);
    // setCurrentIndex does not emit activated, which Qt keeps for a person's choice, so it is
    // emitted here, even when the item was already the current one.
    emit cb->activated(nIndex);
    return TRUE;
  }
  if (auto* lw = qobject_cast<QListWidget*>(w)) {
    QListWidgetItem* it = lw->item(nIndex);
    if (!it) return FALSE;
    lw->setCurrentItem(it, QItemSelectionModel::ClearAndSelect);
    return TRUE;
  }
  if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    QTreeWidgetItem* it = t->topLevelItem(nIndex);
    if (!it) return FALSE;
    QRect r = t->visualItemRect(it);
    QPoint pt = t->viewport()->mapTo(t, r.center());
    // An empty rectangle means that the view has no place for the item: there is nothing to click,
    // so it is made current directly.
    if (r.isEmpty()) {
      t->setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      return TRUE;
    }
    SendMouse(t->viewport(), QEvent::MouseButtonPress, r.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (!Rec(pWnd)) return TRUE;
    SendMouse(t->viewport(), QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    (void)pt;
    return TRUE;
  }
  if (auto* tb = qobject_cast<QTabBar*>(w)) {
    if (nIndex < 0 || nIndex >= tb->count()) return FALSE;
    emit tb->tabBarClicked(nIndex);
    return TRUE;
  }
  return FALSE;
}

// For a tree, SelectItem's press and release are the first click, and the double click and its
// release complete the order Qt expects. A combo box or tab bar gets FALSE although SelectItem has
// already made the choice.
BOOL port::user::DoubleClickItem(CWnd* pWnd, int nIndex) {
  WndRecord* rec = Rec(pWnd);
  if (!Reachable(rec)) return FALSE;
  if (!SelectItem(pWnd, nIndex) || (rec = Rec(pWnd)) == nullptr) return FALSE;
  QWidget* w = rec->widget;
  if (auto* lw = qobject_cast<QListWidget*>(w)) {
    emit lw->itemDoubleClicked(lw->item(nIndex));
    return TRUE;
  }
  if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    QRect r = t->visualItemRect(t->topLevelItem(nIndex));
    SendMouse(t->viewport(), QEvent::MouseButtonDblClick, r.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (Rec(pWnd)) SendMouse(t->viewport(), QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    return TRUE;
  }
  return FALSE;
}

// The close event is handled before the return, and TRUE says that it was delivered, not that the
// window closed. Usable is not asked, so a disabled window gets the event too; a frame without a
// native window gives FALSE.
BOOL port::user::CloseBox(CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  if (rec == nullptr || rec->frame == nullptr || rec->frame->windowHandle() == nullptr) return FALSE;
  QCloseEvent close;
  QCoreApplication::sendEvent(rec->frame->windowHandle(), &close);
  return TRUE;
}

// A scroll area's mouse events belong to its viewport, so the point is carried over: with the
// viewport at (1,1), (10,10) becomes (9,9). A message outside the switch gives FALSE with nothing
// sent.
BOOL port::user::Mouse(CWnd* pWnd, UINT nMessage, POINT ptClient, UINT nFlags) {
  WndRecord* rec = Rec(pWnd);
  if (!Usable(rec)) return FALSE;
  const bool bHeld = InputHeldFrom(rec->hWnd);
  QWidget* w = rec->widget;
  QPoint pt(ptClient.x, ptClient.y);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    pt = area->viewport()->mapFrom(w, pt);
    w = area->viewport();
  }
  Qt::KeyboardModifiers mods;
  if (nFlags & MK_SHIFT) mods |= Qt::ShiftModifier;
  if (nFlags & MK_CONTROL) mods |= Qt::ControlModifier;
  Qt::MouseButtons buttons;
  if (nFlags & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (nFlags & MK_RBUTTON) buttons |= Qt::RightButton;
  if (nFlags & MK_MBUTTON) buttons |= Qt::MiddleButton;
  QEvent::Type type;
  Qt::MouseButton button = Qt::NoButton;
  switch (nMessage) {
    case WM_MOUSEMOVE: type = QEvent::MouseMove; break;
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::RightButton; break;
    case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::MiddleButton; break;
    case WM_MBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::MiddleButton; break;
    default: return FALSE;
  }
  // A press adds its own button to those in nFlags, so WM_LBUTTONDOWN with nFlags 0 still reports
  // the left button down. A release takes nFlags as given, without the button let go.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) buttons |= button;
  SendMouse(w, type, pt, button, buttons, mods);
  return !bHeld;
}

// The events are only queued, so the call returns before any handler has run. Qt owns them from
// then on and discards them if the widget is deleted first. The position is fixed now, at the
// centre when pptClient is null.
BOOL port::user::QueueClick(CWnd* pWnd, const POINT* pptClient) {
  WndRecord* rec = Rec(pWnd);
  if (!Usable(rec)) return FALSE;
  QWidget* w = rec->widget;
  QPoint pt = pptClient != nullptr ? QPoint(pptClient->x, pptClient->y) : w->rect().center();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    pt = area->viewport()->mapFrom(w, pt);
    w = area->viewport();
  }
  const QPointF local(pt);
  const QPointF global(w->mapToGlobal(pt));
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton,
                                                 Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                                                 Qt::NoButton, Qt::NoModifier));
  return TRUE;
}

BOOL port::user::QueueCloseBox(CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  if (rec == nullptr || rec->frame == nullptr) return FALSE;
  // Going through window() reaches the top-level window that holds a child, which CloseBox does
  // not do.
  QWindow* window = rec->frame->window()->windowHandle();
  if (window == nullptr) return FALSE;
  QCoreApplication::postEvent(window, new QCloseEvent);
  return TRUE;
}

// Every event goes to the widget where the drag began, as Qt leaves the mouse with the pressed
// widget until the release; the end point is therefore carried over through screen coordinates.
// From (100,100) to (300,200) the first move is at (200,150).
BOOL port::user::Drag(CWnd* pFrom, POINT ptFrom, CWnd* pTo, POINT ptTo) {
  WndRecord* from = Rec(pFrom);
  WndRecord* to = Rec(pTo);
  if (!Usable(from) || !Usable(to)) return FALSE;
  const bool bHeld = InputHeldFrom(from->hWnd) || InputHeldFrom(to->hWnd);
  QWidget* w = from->widget;
  QWidget* target = to->widget;
  QPoint start(ptFrom.x, ptFrom.y);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    start = area->viewport()->mapFrom(w, start);
    w = area->viewport();
  }
  QPointF globalEnd(target->mapToGlobal(QPoint(ptTo.x, ptTo.y)));
  QPointF globalStart(w->mapToGlobal(start));
  auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QPointF local = QPointF(w->mapFromGlobal(global.toPoint()));
    QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  };
  HWND hFrom = from->hWnd;
  send(QEvent::MouseButtonPress, globalStart, Qt::LeftButton, Qt::LeftButton);
  // A handler may destroy the source at any step. Then w must not be touched again, and the drag
  // counts as done.
  if (!Rec(hFrom)) return TRUE;
  send(QEvent::MouseMove, (globalStart + globalEnd) / 2, Qt::NoButton, Qt::LeftButton);
  if (!Rec(hFrom)) return TRUE;
  send(QEvent::MouseMove, globalEnd, Qt::NoButton, Qt::LeftButton);
  if (!Rec(hFrom)) return TRUE;
  send(QEvent::MouseButtonRelease, globalEnd, Qt::LeftButton, Qt::NoButton);
  return !bHeld;
}

namespace {

// The style's description of a slider, as the slider makes it for itself.
QStyleOptionSlider SliderOption(const QSlider* s) {
  QStyleOptionSlider opt;
  opt.initFrom(s);
  opt.subControls = QStyle::SC_None;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = s->orientation();
  opt.maximum = s->maximum();
  opt.minimum = s->minimum();
  opt.tickPosition = s->tickPosition();
  opt.tickInterval = s->tickInterval();
  // True when the minimum lies at the right or the bottom. A plain horizontal slider has it at the
  // left, and right-to-left layout or inversion flips that, both together cancelling out; a plain
  // vertical slider has it at the bottom. The direction comes from initFrom, which must run first.
  opt.upsideDown = s->orientation() == Qt::Horizontal ? s->invertedAppearance() != (opt.direction == Qt::RightToLeft)
                                                      : !s->invertedAppearance();
  opt.sliderPosition = s->sliderPosition();
  opt.sliderValue = s->value();
  opt.singleStep = s->singleStep();
  opt.pageStep = s->pageStep();
  if (s->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return opt;
}

}  // namespace

BOOL port::user::DragSlider(CWnd* pSlider, int nPos) {
  WndRecord* rec = Rec(pSlider);
  if (!Reachable(rec)) return FALSE;
  auto* s = qobject_cast<QSlider*>(rec->widget.data());
  if (s == nullptr || nPos < s->minimum() || nPos > s->maximum()) return FALSE;
  const HWND hWnd = rec->hWnd;
  QStyleOptionSlider opt = SliderOption(s);
  const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
  const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
  const bool bHorz = s->orientation() == Qt::Horizontal;
  const int nLength = bHorz ? handle.width() : handle.height();
  // How far the thumb's leading edge can travel. With a groove 110 long at 0, a thumb of 10 and a
  // range of 0 to 200, the span is 100 and position 50 lies at 25; a thumb now at 10 has to move
  // by 15.
  const int nSpan = (bHorz ? groove.width() : groove.height()) - nLength;
  // Where the thumb's leading edge lies at the position, and the move that takes it there.
  const int nTo = (bHorz ? groove.x() : groove.y()) +
                  QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), nPos, nSpan, opt.upsideDown);
  const int nDelta = nTo - (bHorz ? handle.x() : handle.y());
  const QPoint start = handle.center();
  auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(s->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &e);
    return Rec(hWnd) != nullptr;
  };
  auto along = [&](int d) { return bHorz ? start + QPoint(d, 0) : start + QPoint(0, d); };
  if (!send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton)) return FALSE;
  if (!send(QEvent::MouseMove, along(nDelta / 2), Qt::NoButton, Qt::LeftButton)) return FALSE;
  QPoint end = along(nDelta);
  if (!send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton)) return FALSE;
  // A pixel or two on where the pixels and the positions round differently.
  for (int d = 1; d <= 3 && s->sliderPosition() != nPos; d++) {
    // Tries offsets +1, -1, +2, -2, +3, -3 from the computed end and stops at the first that gives
    // nPos.
    for (int sign : {1, -1}) {
      end = along(nDelta + sign * d);
      if (!send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton)) return FALSE;
      if (s->sliderPosition() == nPos) break;
    }
  }
  // Read before the release, whose handlers may move the thumb or destroy the slider.
  const bool bReached = s->sliderPosition() == nPos;
  if (!send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton)) return FALSE;
  return bReached ? TRUE : FALSE;
}

// Windows and Qt both count 120 for a notch of the wheel, so nDelta passes through unchanged. A
// point over something other than the viewport, such as a scroll bar, leaves the event with the
// peer itself.
BOOL port::user::Wheel(CWnd* pWnd, POINT ptClient, int nDelta, UINT nFlags) {
  WndRecord* rec = Rec(pWnd);
  if (!Usable(rec)) return FALSE;
  const bool bHeld = InputHeldFrom(rec->hWnd);
  QWidget* w = rec->widget;
  QPointF local(ptClient.x, ptClient.y);
  // The window system gives the wheel to the widget under the mouse: a list's
  // rows are its viewport's.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
    if (QWidget* under = area->childAt(local.toPoint()); under == area->viewport()) {
      local = QPointF(area->viewport()->mapFrom(area, local.toPoint()));
      w = under;
    }
  }
  Qt::KeyboardModifiers mods;
  if (nFlags & MK_SHIFT) mods |= Qt::ShiftModifier;
  if (nFlags & MK_CONTROL) mods |= Qt::ControlModifier;
  QWheelEvent e(local, QPointF(w->mapToGlobal(local.toPoint())), QPoint(), QPoint(0, nDelta), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
  return !bHeld;
}

BOOL port::GrabWindow(CWnd* pWnd, LPCTSTR lpszPngPath) {
  WndRecord* rec = Rec(pWnd);
  if (rec == nullptr || !rec->frame || lpszPngPath == nullptr) return FALSE;
  // A layout change still pending is carried out first, so that the picture shows the final
  // places.
  if (rec->frame->layout()) rec->frame->layout()->activate();
  QPixmap pm = rec->frame->grab();
  if (pm.isNull()) return FALSE;
  // A combo box with its list dropped down: the list shows below the face.
  auto* cb = qobject_cast<QComboBox*>(rec->widget.data());
  if (cb && cb->view() && cb->view()->isVisible()) {
    // The list is a window of its own, so the frame's picture lacks it. A face of 120x20 and a
    // list of 150x80 give 150x100, white to the right of the face.
    QPixmap list = cb->view()->window()->grab();
    QPixmap both(std::max(pm.width(), list.width()), pm.height() + list.height());
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, pm);
    painter.drawPixmap(0, pm.height(), list);
    painter.end();
    pm = both;
  }
  // Encoded in memory and written whole in place of an older picture.
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !pm.save(&buffer, "PNG")) return FALSE;
  const DWORD error = port::WriteFileAtomically(port::NativePath(lpszPngPath), png.constData(), static_cast<size_t>(png.size()));
  // Set on success as well; the earlier FALSE returns do not set it.
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}
