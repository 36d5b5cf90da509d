// The common controls: list control (report view) and tree control over
// QTreeWidget, tab control over QTabBar, date-time picker, progress bar, slider
// and spin button, with the notifications Windows sends for them.
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "gdi/qtdc.h"
#include "afxcmn.h"
#include "wndrecord.h"

namespace port::qt {

namespace {

// One struct serves every control kind here: list and tree views use the item and image fields, a
// progress bar uses nStep, and a spin button uses the buddy, range and position. It hangs on the
// WndRecord through Data(), so the CWnd wrapper classes below hold no state of their own in the
// code here.
struct CommonData {
  // One LVCOLUMN format per column, in column order. It has to grow and shrink in step with the
  // widget's column count, because GetColumn and SetColumn index it after checking only the
  // widget's count.
  std::vector<int> colFormat;
  std::set<const QTreeWidgetItem*> selected;  // the selection last reported
  // The last known check state of a row, keyed by item pointer. An entry must go when its item
  // goes; otherwise a new row allocated at the same address would inherit the old state.
  std::map<const QTreeWidgetItem*, bool> checks;
  // Borrowed pointers, indexed by the LVSIL_ or TVSIL_ type from 0 to 2. Nothing in this struct
  // deletes them, so the caller has to keep an image list alive for as long as it is set.
  CImageList* imageLists[3]{nullptr, nullptr, nullptr};
  DWORD dwExStyle = 0;
  // The row last reported as newly selected, or whatever SetSelectionMark stored; -1 means no row.
  int nSelectionMark = -1;
  // progress bar
  int nStep = 10;
  // spin button
  HWND hBuddy = nullptr;
  // The lower bound starts above the upper one, as in a Windows up-down control. Until a range is
  // set, SpinStep therefore sees a reversed range and the up arrow counts down.
  int nLower = 100;
  int nUpper = 0;
  int nPos = 0;
  bool bInSync = false;
  HTREEITEM hLastSel = nullptr;
};

// Creates the extra state on first use and returns the same object afterwards. pExtra is an
// untyped pointer, so the matching deleter is stored beside it; the two must be set together. rec
// must not be null, which is why callers test the record first.
CommonData* Data(WndRecord* rec) {
  if (rec->pExtra == nullptr) {
    rec->pExtra = new CommonData;
    rec->pfnFreeExtra = [](void* p) { delete static_cast<CommonData*>(p); };
  }
  return static_cast<CommonData*>(rec->pExtra);
}

WndRecord* RecOf(const CWnd* pWnd) { return Rec(pWnd); }

// Gives null both when the window has no record and when its widget is not a QTreeWidget, so a
// single null test covers a destroyed control and a control of the wrong kind.
QTreeWidget* Tree(const CWnd* pWnd) {
  WndRecord* rec = RecOf(pWnd);
  return rec ? qobject_cast<QTreeWidget*>(rec->widget.data()) : nullptr;
}

// Accepts a null tree and any index, so callers can chain Row(Tree(this), n) and test just the
// result. A non-null row also proves that the tree exists.
QTreeWidgetItem* Row(QTreeWidget* t, int n) {
  return t && n >= 0 && n < t->topLevelItemCount() ? t->topLevelItem(n) : nullptr;
}

// The two controls keep the checkbox switch in different places: a list view in its extended
// style, held in CommonData, and a tree view in its ordinary window style.
bool HasChecks(WndRecord* rec) {
  if (rec->kind == Kind::ListView) return (Data(rec)->dwExStyle & LVS_EX_CHECKBOXES) != 0;
  return (rec->dwStyle & TVS_CHECKBOXES) != 0;
}

// LVN_ITEMCHANGED for every row whose selection changed since the last report.
void ReportListSelection(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return;
  auto* t = qobject_cast<QTreeWidget*>(rec->widget.data());
  CommonData* d = Data(rec);
  // Qt says that the selection changed but not for which rows, so the new set is compared with the
  // stored one. With rows 1 and 2 selected before and 2 and 3 now, the changes are row 1 off and
  // row 3 on; row 2 is not reported.
  std::set<const QTreeWidgetItem*> now;
  for (QTreeWidgetItem* it : t->selectedItems()) now.insert(it);
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = t->topLevelItem(i);
    bool was = d->selected.count(it) > 0, is = now.count(it) > 0;
    if (was != is) changes.emplace_back(i, is);
  }
  // Stored before the first notification goes out. If a handler changes the selection, this
  // function runs again inside NotifyParent and must compare against the state that is being
  // reported now, or it would report the same rows twice.
  d->selected = now;
  for (auto [i, is] : changes) {
    // A handler may destroy the control, so the record is looked up again by handle before each
    // notification, and the rest of the changes are dropped once it is gone.
    if ((rec = Rec(hWnd)) == nullptr) return;
    // The handler of an earlier change may have removed rows, so the index can now be out of
    // range. The notification still goes out in that case, with a zero lParam.
    QTreeWidgetItem* it = Row(t, i);
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = is ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
    nm.uOldState = is ? 0 : (LVIS_SELECTED | LVIS_FOCUSED);
    nm.lParam = it ? static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
    // Changes run in ascending row order, so selecting rows 2 to 5 in one go leaves the mark on 5.
    if (is) d->nSelectionMark = i;
    NotifyParent(rec, &nm.hdr, LVN_ITEMCHANGED);
  }
}

// Runs for any change to column 0 of a row, including its text or icon, because Qt's itemChanged
// does not say what changed. The stored state filters these out: a notification goes out only when
// the row is already known and its check state differs from the stored one.
void ReportListCheck(HWND hWnd, QTreeWidgetItem* item) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !HasChecks(rec)) return;
  CommonData* d = Data(rec);
  bool is = item->checkState(0) == Qt::Checked;
  auto found = d->checks.find(item);
  bool was = found != d->checks.end() && found->second;
  if (found != d->checks.end() && was == is) return;
  // Assigning through the map leaves the iterator found valid, and an end iterator stays the end
  // iterator after an insertion. The test on the next line thus still tells whether the row was
  // known before. The old value was copied to was earlier, since this line overwrites it.
  d->checks[item] = is;
  if (found == d->checks.end()) return;  // a new row's first state
  auto* t = item->treeWidget();
  NMLISTVIEW nm{};
  nm.iItem = t->indexOfTopLevelItem(item);
  nm.uChanged = LVIF_STATE;
  // Windows reports a checkbox as a state image: index 1 is unchecked and 2 is checked, shifted
  // into bits 12 to 15. Ticking a row gives an old state of 0x1000 and a new state of 0x2000.
  nm.uNewState = static_cast<UINT>(INDEXTOSTATEIMAGEMASK(is ? 2 : 1));
  nm.uOldState = static_cast<UINT>(INDEXTOSTATEIMAGEMASK(was ? 2 : 1));
  nm.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).value<qulonglong>());
  NotifyParent(rec, &nm.hdr, LVN_ITEMCHANGED);
}

// Fills the item part of a tree notification. A null item is normal here, as Qt passes null for
// the previous item at the first selection and for the new one when the selection is cleared;
// handle, lParam and state are then zero.
TVITEMW TreeItemOf(QTreeWidgetItem* it) {
  TVITEMW tv{};
  tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  tv.hItem = reinterpret_cast<HTREEITEM>(it);
  tv.lParam = it ? static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
  tv.state = it && it->isSelected() ? TVIS_SELECTED : 0;
  return tv;
}

// Translates a Windows date picture to Qt's syntax. Just the AM/PM marker t needs changing; the
// other letters are copied as they are. For example, "h:mm tt" becomes "h:mm AP".
QString QtDateFormat(const QString& win) {
  QString out;
  for (int i = 0; i < win.size(); ++i) {
    QChar c = win[i];
    if (c == QLatin1Char('\'')) {
      int j = win.indexOf(QLatin1Char('\''), i + 1);
      // A quote without a partner makes the rest of the string literal. Quoted text is copied
      // together with its quotes, so a t inside it is not taken for a time marker.
      if (j < 0) j = win.size();
      out += win.mid(i, j - i + 1);
      i = j;
    } else if (c == QLatin1Char('t')) {
      int n = 1;
      while (i + n < win.size() && win[i + n] == QLatin1Char('t')) ++n;
      out += n > 1 ? QStringLiteral("AP") : QStringLiteral("A");
      // Moves to the last t of the run; the loop's own increment then steps past it.
      i += n - 1;
    } else {
      out += c;
    }
  }
  return out;
}

// Writes the position into the buddy window as decimal text. Without UDS_SETBUDDYINT or without a
// buddy it does nothing, so callers can use it after any change of position.
void SpinSync(WndRecord* rec) {
  CommonData* d = Data(rec);
  if (!(rec->dwStyle & UDS_SETBUDDYINT) || d->hBuddy == nullptr) return;
  d->bInSync = true;
  CString s;
  s.Format(L"%d", d->nPos);
  SetWindowTextW(d->hBuddy, s);
  if ((rec = Rec(rec->hWnd))) Data(rec)->bInSync = false;
}

// One click of an arrow: take the position from the buddy, ask the parent, move within the range,
// update the buddy, then send the scroll messages. Each of these steps can run foreign code, so
// the record is fetched again by handle between them.
void SpinStep(HWND hWnd, bool bUp) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return;
  CommonData* d = Data(rec);
  // The user may have typed a new number into the buddy since the last step, so its text wins over
  // the stored position. Empty or blank text keeps the stored value; text that does not start with
  // a number counts as 0, which is what _wtoi returns.
  if (d->hBuddy && (rec->dwStyle & UDS_SETBUDDYINT)) {
    CString s;
    CWnd::FromHandle(d->hBuddy)->GetWindowText(s);
    if (!s.Trim().IsEmpty()) d->nPos = _wtoi(s);
  }
  // The up arrow moves towards nUpper, even when that is the smaller bound. With a range of 100 to
  // 0, a click on up gives a delta of -1.
  int dir = d->nUpper >= d->nLower ? 1 : -1;
  NMUPDOWN nm{};
  nm.iPos = d->nPos;
  nm.iDelta = bUp ? dir : -dir;
  if (NotifyParent(rec, &nm.hdr, UDN_DELTAPOS)) return;  // the parent refused the change
  if ((rec = Rec(hWnd)) == nullptr) return;
  d = Data(rec);
  int lo = std::min(d->nLower, d->nUpper), hi = std::max(d->nLower, d->nUpper);
  // The parent may have rewritten iDelta while handling UDN_DELTAPOS, for instance to step by 10,
  // so the delta is read back from the structure rather than computed again.
  int pos = d->nPos + nm.iDelta;
  // Wrapping lands on the opposite bound whatever the overshoot. With a range of 0 to 10 and
  // UDS_WRAP, going up from 10 gives 11 and then 0; without the style it stays at 10.
  if (pos > hi) pos = (rec->dwStyle & UDS_WRAP) ? lo : hi;
  if (pos < lo) pos = (rec->dwStyle & UDS_WRAP) ? hi : lo;
  d->nPos = pos;
  SpinSync(rec);
  if ((rec = Rec(hWnd)) == nullptr) return;
  // The parent gets the same pair of messages as from a scroll bar: the new position first, then
  // the end of the scroll, with the control's handle in lParam so that the handler can tell which
  // control sent it.
  UINT msg = (rec->dwStyle & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageW(rec->hParent, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(hWnd));
  if ((rec = Rec(hWnd))) SendMessageW(rec->hParent, msg, MAKEWPARAM(SB_ENDSCROLL, pos), reinterpret_cast<LPARAM>(hWnd));
}

// Custom draw of a list in report view: before a cell is painted the parent is
// asked (NM_CUSTOMDRAW, reflected to the control) for the colours of the list,
// the row and the cell, in Windows' order of stages.
class CustomDrawDelegate : public QStyledItemDelegate {
 public:
  CustomDrawDelegate(HWND hWnd, QObject* parent) : QStyledItemDelegate(parent), m_hWnd(hWnd) {}

  // Applies the parent's colours and leaves the actual drawing to Qt. CLR_DEFAULT means that the
  // parent chose no colour, and the palette's own then stays in force.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    COLORREF text = CLR_DEFAULT, back = CLR_DEFAULT;
    if (AskColours(index, text, back)) {
      auto qcolor = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
      // The background has to be filled before the base class paints, or it would cover the text.
      if (back != CLR_DEFAULT) painter->fillRect(option.rect, qcolor(back));
      if (text != CLR_DEFAULT) {
        opt.palette.setColor(QPalette::Text, qcolor(text));
        // Qt draws selected rows with HighlightedText, so it is set as well to keep the parent's
        // text colour on a selected row.
        opt.palette.setColor(QPalette::HighlightedText, qcolor(text));
      }
    }
    QStyledItemDelegate::paint(painter, opt, index);
  }

 private:
  // Asks the parent in up to three stages and returns false if it does not want to be asked about
  // rows. Qt paints cell by cell, so the whole sequence runs anew for each cell, and handlers must
  // be quick and must not rely on one CDDS_PREPAINT per repaint.
  bool AskColours(const QModelIndex& index, COLORREF& text, COLORREF& back) const {
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr) return false;
    NMLVCUSTOMDRAW nm{};
    nm.nmcd.dwDrawStage = CDDS_PREPAINT;
    if (!(NotifyParent(rec, &nm.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_NOTIFYITEMDRAW)) return false;
    if ((rec = Rec(m_hWnd)) == nullptr) return false;
    // Starts from a fresh structure so that nothing a handler wrote during the first stage carries
    // over into the row stage.
    nm = NMLVCUSTOMDRAW{};
    nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index.row());
    // The application's value lives in column 0 of the row whichever cell is being painted, hence
    // the step to the sibling index.
    nm.nmcd.lItemlParam = static_cast<LPARAM>(index.siblingAtColumn(0).data(Qt::UserRole).value<qulonglong>());
    nm.clrText = nm.clrTextBk = CLR_DEFAULT;
    LRESULT result = NotifyParent(rec, &nm.nmcd.hdr, NM_CUSTOMDRAW);
    // The same structure goes on to the cell stage, so colours chosen for the row remain unless
    // the handler changes them for this cell. A handler that colours a single column has to set
    // its colours for the other columns too if the row stage set some.
    if ((result & CDRF_NOTIFYSUBITEMDRAW) && (rec = Rec(m_hWnd)) != nullptr) {
      nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      nm.iSubItem = index.column();
      NotifyParent(rec, &nm.nmcd.hdr, NM_CUSTOMDRAW);
    }
    text = nm.clrText;
    back = nm.clrTextBk;
    return true;
  }

  HWND m_hWnd;
};

}  // namespace

// Builds the Qt widget for one control and wires its signals to Windows notifications. The lambdas
// capture the window handle, not rec, because a signal can arrive after the record has gone; each
// one looks the record up and returns quietly when there is none.
QWidget* CreateCommonControlWidget(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  switch (rec->kind) {
    case Kind::ListView: {
      auto* t = new QTreeWidget(parent);
      t->setRootIsDecorated(false);
      t->setUniformRowHeights(true);
      // QTreeWidget starts with one column. A list view starts with none, and InsertColumn takes
      // the widget's count as the number of columns inserted so far.
      t->setColumnCount(0);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      t->setSelectionMode((rec->dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      t->header()->setStretchLastSection(false);
      t->header()->setSectionsClickable(!(rec->dwStyle & LVS_NOSORTHEADER));
      t->setHeaderHidden((rec->dwStyle & LVS_NOCOLUMNHEADER) != 0);
      // The delegate gets the tree as its parent because setItemDelegate does not take ownership;
      // it is deleted together with the tree.
      t->setItemDelegate(new CustomDrawDelegate(hWnd, t));
      QObject::connect(t, &QTreeWidget::itemSelectionChanged, [hWnd]() { ReportListSelection(hWnd); });
      QObject::connect(t, &QTreeWidget::itemChanged, [hWnd](QTreeWidgetItem* it, int col) {
        // Check state is kept in column 0, so changes in other columns cannot be check changes.
        if (col == 0) ReportListCheck(hWnd, it);
      });
      QObject::connect(t->header(), &QHeaderView::sectionClicked, [hWnd](int col) {
        WndRecord* r = Rec(hWnd);
        if (r == nullptr) return;
        NMLISTVIEW nm{};
        // A click on a header belongs to no row, which the notification shows as item -1; iSubItem
        // carries the column.
        nm.iItem = -1;
        nm.iSubItem = col;
        NotifyParent(r, &nm.hdr, LVN_COLUMNCLICK);
      });
      return t;
    }
    case Kind::TreeView: {
      auto* t = new QTreeWidget(parent);
      t->setHeaderHidden(true);
      t->setColumnCount(1);
      t->setRootIsDecorated((rec->dwStyle & TVS_LINESATROOT) != 0);
      t->setSelectionMode(QAbstractItemView::SingleSelection);
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      // Tree selection follows Qt's current item, so both a user's click and a call to SelectItem
      // end up here and send TVN_SELCHANGED. Code that must stay silent has to block the tree's
      // signals, as InsertItem and DeleteAllItems do.
      QObject::connect(t, &QTreeWidget::currentItemChanged, [hWnd](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        WndRecord* r = Rec(hWnd);
        if (r == nullptr) return;
        NMTREEVIEW nm{};
        nm.action = TVC_UNKNOWN;
        nm.itemOld = TreeItemOf(before);
        nm.itemNew = TreeItemOf(now);
        Data(r)->hLastSel = reinterpret_cast<HTREEITEM>(now);
        NotifyParent(r, &nm.hdr, TVN_SELCHANGED);
      });
      // Shared by the two connections below; the flag chooses between TVE_EXPAND and TVE_COLLAPSE.
      // Calls that expand items from the program also arrive here unless the tree's signals are
      // blocked.
      auto expanded = [hWnd](QTreeWidgetItem* it, bool bExpand) {
        WndRecord* r = Rec(hWnd);
        if (r == nullptr) return;
        NMTREEVIEW nm{};
        nm.action = bExpand ? TVE_EXPAND : TVE_COLLAPSE;
        nm.itemNew = TreeItemOf(it);
        NotifyParent(r, &nm.hdr, TVN_ITEMEXPANDED);
      };
      QObject::connect(t, &QTreeWidget::itemExpanded, [expanded](QTreeWidgetItem* it) { expanded(it, true); });
      QObject::connect(t, &QTreeWidget::itemCollapsed, [expanded](QTreeWidgetItem* it) { expanded(it, false); });
      return t;
    }
    case Kind::Tab: {
      auto* tb = new QTabBar(parent);
      tb->setDrawBase(true);
      tb->setExpanding(false);
      // tabBarClicked reports user clicks, so a call to SetCurSel does not pass through here. A
      // click beside the tabs gives -1 and is dropped, as is a click on the tab that is already
      // current.
      QObject::connect(tb, &QTabBar::tabBarClicked, [hWnd](int index) {
        WndRecord* r = Rec(hWnd);
        auto* bar = r ? qobject_cast<QTabBar*>(r->widget.data()) : nullptr;
        if (!bar || index < 0 || index == bar->currentIndex()) return;
        NMHDR hdr{};
        // A non-zero answer ends the handler before it changes the index or sends TCN_SELCHANGE.
        if (NotifyParent(r, &hdr, TCN_SELCHANGING)) return;
        if ((r = Rec(hWnd)) == nullptr) return;
        {
          // The index is changed before TCN_SELCHANGE, because a handler will normally call
          // GetCurSel to learn which page to show. The blocker ends with this scope, so the bar's
          // signals work again while that handler runs.
          QSignalBlocker block(bar);
          bar->setCurrentIndex(index);
        }
        NMHDR hdr2{};
        NotifyParent(r, &hdr2, TCN_SELCHANGE);
      });
      return tb;
    }
    case Kind::DateTime: {
      auto* dt = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
      dt->setCalendarPopup(!(rec->dwStyle & DTS_UPDOWN));
      // Keeps the style bits that select the display format. DTS_TIMEFORMAT includes the
      // DTS_UPDOWN bit, so a time picker also gets arrows instead of the popup calendar above.
      UINT fmt = rec->dwStyle & 0x000D;
      if (fmt == DTS_TIMEFORMAT) dt->setDisplayFormat(QStringLiteral("HH:mm:ss"));
      else if (fmt == DTS_LONGDATEFORMAT) dt->setDisplayFormat(QStringLiteral("dddd, MMMM d, yyyy"));
      else dt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      QObject::connect(dt, &QDateTimeEdit::dateTimeChanged, [hWnd](const QDateTime& v) {
        WndRecord* r = Rec(hWnd);
        if (r == nullptr) return;
        NMDATETIMECHANGE nm{};
        nm.dwFlags = GDT_VALID;
        nm.st.wYear = static_cast<WORD>(v.date().year());
        nm.st.wMonth = static_cast<WORD>(v.date().month());
        nm.st.wDay = static_cast<WORD>(v.date().day());
        // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0 to Saturday as 6.
        // The remainder turns 7 into 0 and leaves the rest unchanged.
        nm.st.wDayOfWeek = static_cast<WORD>(v.date().dayOfWeek() % 7);
        nm.st.wHour = static_cast<WORD>(v.time().hour());
        nm.st.wMinute = static_cast<WORD>(v.time().minute());
        nm.st.wSecond = static_cast<WORD>(v.time().second());
        NotifyParent(r, &nm.nmhdr, DTN_DATETIMECHANGE);
      });
      return dt;
    }
    case Kind::Progress: {
      auto* p = new QProgressBar(parent);
      p->setRange(0, 100);
      p->setValue(0);
      p->setTextVisible(false);
      p->setOrientation((rec->dwStyle & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
      return p;
    }
    case Kind::Trackbar: {
      bool bVert = (rec->dwStyle & TBS_VERT) != 0;
      auto* s = new QSlider(bVert ? Qt::Vertical : Qt::Horizontal, parent);
      s->setRange(0, 100);
      s->setTickPosition((rec->dwStyle & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
      // Translates Qt's slider actions to scroll codes for the parent. Adding to the value is
      // "down" in Windows terms, so SliderSingleStepAdd becomes TB_LINEDOWN and the maximum
      // becomes TB_BOTTOM.
      QObject::connect(s, &QAbstractSlider::actionTriggered, [hWnd, s, bVert](int action) {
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
          default: return;
        }
        // Qt emits actionTriggered when the slider position has already moved but the value has
        // not yet followed, so the message carries sliderPosition. It travels in the high word of
        // wParam and is limited to 16 bits.
        SendMessageW(r->hParent, bVert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, s->sliderPosition()),
                     reinterpret_cast<LPARAM>(hWnd));
      });
      return s;
    }
    case Kind::UpDown: {
      // Qt has no bare pair of arrows, so the control is a plain widget holding two tool buttons.
      // The position is not in the widget but in CommonData, and SpinStep does the counting.
      auto* w = new QWidget(parent);
      bool bHorz = (rec->dwStyle & UDS_HORZ) != 0;
      QBoxLayout* l = bHorz ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
      l->setContentsMargins(0, 0, 0, 0);
      l->setSpacing(0);
      auto* up = new QToolButton(w);
      auto* down = new QToolButton(w);
      up->setArrowType(bHorz ? Qt::RightArrow : Qt::UpArrow);
      down->setArrowType(bHorz ? Qt::LeftArrow : Qt::DownArrow);
      // A held button repeats its clicked signal, so holding an arrow runs SpinStep again and
      // again.
      up->setAutoRepeat(true);
      down->setAutoRepeat(true);
      up->setObjectName(QStringLiteral("up"));
      down->setObjectName(QStringLiteral("down"));
      up->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      down->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      // A horizontal control has the decreasing arrow on the left, a vertical one has the
      // increasing arrow on top, hence the two orders.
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
    default: {
      auto* w = new QWidget(parent);
      // Tells Qt not to clear the background before painting, which means that whoever paints this
      // widget has to cover its whole area.
      w->setAttribute(Qt::WA_OpaquePaintEvent);
      return w;
    }
  }
}

// Brings an existing list view into line with the current dwStyle. The settings repeated here are
// the selection mode and the header's visibility; the other style bits are read when the widget is
// created.
void ApplyCommonControlStyle(WndRecord* rec) {
  if (rec->kind == Kind::ListView) {
    auto* t = qobject_cast<QTreeWidget*>(rec->widget.data());
    if (!t) return;
    t->setSelectionMode((rec->dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
    t->setHeaderHidden((rec->dwStyle & LVS_NOCOLUMNHEADER) != 0);
  }
}

// Gives the control a first look at a message. True means handled, with the result in *pResult;
// false lets normal processing go on. Mouse messages are turned into NM_ notifications for list
// and tree views on the way.
bool CommonControlProc(WndRecord* rec, UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto done = [&](LRESULT v) {
    if (pResult) *pResult = v;
    return true;
  };
  if (rec->kind != Kind::ListView && rec->kind != Kind::TreeView) {
    if (rec->kind == Kind::UpDown && message == WM_GETDLGCODE) return done(DLGC_WANTARROWS);
    return false;
  }
  auto* t = qobject_cast<QTreeWidget*>(rec->widget.data());
  if (!t) return false;
  bool bList = rec->kind == Kind::ListView;
  auto itemAt = [&](LPARAM lp, int* pCol) -> QTreeWidgetItem* {
    QPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    // The message holds coordinates relative to the whole control, while Qt looks items up
    // relative to the viewport, which starts below the header and inside the frame. Without the
    // mapping, clicks in a list with a header would hit a lower row.
    QPoint vp = t->viewport()->mapFrom(t, p);
    if (pCol) *pCol = t->columnAt(vp.x());
    return t->itemAt(vp);
  };
  switch (message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP: {
      int col = -1;
      QTreeWidgetItem* it = itemAt(lParam, &col);
      // The click notifications are sent when the button is released, and a double click when its
      // second press arrives.
      UINT code = message == WM_LBUTTONUP ? NM_CLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RCLICK;
      LRESULT r = 0;
      if (bList) {
        NMITEMACTIVATE nm{};
        nm.iItem = it ? t->indexOfTopLevelItem(it) : -1;
        // columnAt gives -1 to the right of the last column, which is turned into column 0. A
        // click on no row reports item -1 and sub-item 0.
        nm.iSubItem = it ? std::max(col, 0) : 0;
        nm.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        nm.lParam = it ? static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
        r = NotifyParent(rec, &nm.hdr, code);
      } else {
        NMHDR hdr{};
        r = NotifyParent(rec, &hdr, code);
      }
      if (message == WM_RBUTTONUP && r == 0) return false;  // then WM_CONTEXTMENU
      // Left clicks return false even after the notification, so that Qt still does its own
      // selection handling. Neither rec nor t is used after NotifyParent, as the handler may have
      // closed the window.
      return message == WM_RBUTTONUP ? done(0) : false;
    }
    case WM_KEYDOWN:
      return false;
    case WM_GETDLGCODE:
      // Tells the dialog code that arrow keys and characters belong to the control, so they move
      // within the list or tree instead of changing the focus.
      return done(DLGC_WANTARROWS | DLGC_WANTCHARS);
    default:
      return false;
  }
}

}  // namespace port::qt

using namespace port::qt;

// Gives the classes the run-time type information that IsKindOf and DYNAMIC_DOWNCAST rely on, each
// with CWnd as its base.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

// ---------------------------------------------------------------------------
// CListCtrl

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CListCtrl::GetExtendedStyle() const {
  WndRecord* rec = RecOf(this);
  return rec ? Data(rec)->dwExStyle : 0;
}

// Replaces the whole extended style and returns the old one; there is no mask, so a caller that
// wants to add one bit has to combine it with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  WndRecord* rec = RecOf(this);
  if (rec == nullptr) return 0;
  CommonData* d = Data(rec);
  DWORD dwOld = d->dwExStyle;
  d->dwExStyle = dwNewStyle;
  QTreeWidget* t = Tree(this);
  t->setStyleSheet((dwNewStyle & LVS_EX_GRIDLINES) ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }")
                                                   : QString());
  // The exclusive or is non-zero just when the checkbox bit changes, so setting the style again
  // with checkboxes already on does not clear the ticks of existing rows.
  if ((dwOld ^ dwNewStyle) & LVS_EX_CHECKBOXES) {
    // Giving the rows a check state would otherwise fire itemChanged for each of them. The stored
    // states are set by hand instead, so a later tick is recognised as a change and not as a row's
    // first state.
    QSignalBlocker block(t);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = t->topLevelItem(i);
      if (dwNewStyle & LVS_EX_CHECKBOXES) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        d->checks[it] = false;
      } else {
        it->setData(0, Qt::CheckStateRole, QVariant());
      }
    }
  }
  return dwOld;
}

// Stores the list and returns the previous one. Icons are made from the list when a row is
// inserted or its image is set, so rows that already exist keep the icons they have; set the image
// list before filling the control.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  WndRecord* rec = RecOf(this);
  if (rec == nullptr || nImageListType < 0 || nImageListType > 2) return nullptr;
  CImageList* pOld = Data(rec)->imageLists[nImageListType];
  Data(rec)->imageLists[nImageListType] = pImageList;
  // Report view shows the small images, so that list alone decides the icon size.
  if (pImageList && nImageListType == LVSIL_SMALL) {
    QSize s = ImageListIconSize(pImageList->GetSafeHandle());
    if (s.isValid()) Tree(this)->setIconSize(s);
  }
  return pOld;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
  WndRecord* rec = RecOf(this);
  return rec && nImageListType >= 0 && nImageListType <= 2 ? Data(rec)->imageLists[nImageListType] : nullptr;
}

// Qt adds new columns at the end, so an insertion in the middle is done by hand: labels, widths
// and formats are collected, the new entry is placed among them, one column is added, and
// everything is written back in the new order. Returns the real index, or -1 on failure.
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (rec == nullptr || t == nullptr || pColumn == nullptr) return -1;
  int n = t->columnCount();
  // An index out of range, including -1, appends the column.
  if (nCol < 0 || nCol > n) nCol = n;
  CommonData* d = Data(rec);
  QStringList labels;
  for (int i = 0; i < n; ++i) labels << t->headerItem()->text(i);
  std::vector<int> widths;
  for (int i = 0; i < n; ++i) widths.push_back(t->columnWidth(i));
  labels.insert(nCol, (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? Q(pColumn->pszText) : QString());
  int fmt = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
  d->colFormat.insert(d->colFormat.begin() + nCol, fmt);
  // A missing or negative width becomes 50 pixels.
  widths.insert(widths.begin() + nCol, (pColumn->mask & LVCF_WIDTH) && pColumn->cx >= 0 ? pColumn->cx : 50);
  t->setColumnCount(n + 1);
  t->setHeaderLabels(labels);
  // Existing rows move their sub-items one column on.
  for (int r = 0; r < t->topLevelItemCount(); ++r) {
    QTreeWidgetItem* it = t->topLevelItem(r);
    // Runs from right to left so that no text is overwritten before it has been copied. Inserting
    // at 1 into three columns moves text 2 to 3 and text 1 to 2, after which column 1 is emptied.
    for (int c = n; c > nCol; --c) it->setText(c, it->text(c - 1));
    if (nCol < n) it->setText(nCol, QString());
  }
  // All widths and header alignments are set again, because the columns right of the insertion now
  // show what their left neighbours showed before.
  for (int i = 0; i <= n; ++i) {
    t->setColumnWidth(i, widths[static_cast<size_t>(i)]);
    int f = d->colFormat[static_cast<size_t>(i)] & LVCFMT_JUSTIFYMASK;
    Qt::Alignment a = f == LVCFMT_RIGHT ? Qt::AlignRight : f == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    t->headerItem()->setTextAlignment(i, a | Qt::AlignVCenter);
  }
  return nCol;
}

// Packs its arguments into an LVCOLUMN. A width of -1 means not given: the mask bit stays clear
// and the other overload falls back to its default of 50.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  col.fmt = nFormat;
  if (nWidth != -1) {
    col.mask |= LVCF_WIDTH;
    col.cx = nWidth;
  }
  if (nSubItem != -1) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &col);
}

// The reverse of InsertColumn: texts to the right of the column move one place left, then the last
// column is dropped. The row's lParam and check state belong to the row, not to a column, and stay
// in column 0 even when that column is deleted.
BOOL CListCtrl::DeleteColumn(int nCol) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (rec == nullptr || !t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
  int n = t->columnCount();
  QStringList labels;
  std::vector<int> widths;
  for (int i = 0; i < n; ++i)
    if (i != nCol) {
      labels << t->headerItem()->text(i);
      widths.push_back(t->columnWidth(i));
    }
  for (int r = 0; r < t->topLevelItemCount(); ++r) {
    QTreeWidgetItem* it = t->topLevelItem(r);
    // Runs from left to right, since each cell takes the text of its right neighbour. Deleting
    // column 1 of four copies 2 to 1 and 3 to 2, and column 3 goes with the smaller count.
    for (int c = nCol; c < n - 1; ++c) it->setText(c, it->text(c + 1));
  }
  CommonData* d = Data(rec);
  d->colFormat.erase(d->colFormat.begin() + nCol);
  t->setColumnCount(n - 1);
  t->setHeaderLabels(labels);
  for (int i = 0; i < n - 1; ++i) t->setColumnWidth(i, widths[static_cast<size_t>(i)]);
  return TRUE;
}

// Fills only the fields that the caller names in mask. The text needs a buffer with its size in
// cchTextMax and is cut to fit.
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
  if (pColumn->mask & LVCF_FMT) pColumn->fmt = Data(rec)->colFormat[static_cast<size_t>(nCol)];
  if (pColumn->mask & LVCF_WIDTH) pColumn->cx = t->columnWidth(nCol);
  if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
    std::wstring s = t->headerItem()->text(nCol).toStdWString();
    // One place is kept for the terminator: with cchTextMax 4, the heading "Name" comes back as
    // "Nam".
    size_t n = std::min(s.size(), static_cast<size_t>(pColumn->cchTextMax - 1));
    wmemcpy(pColumn->pszText, s.c_str(), n);
    pColumn->pszText[n] = 0;
  }
  if (pColumn->mask & LVCF_SUBITEM) pColumn->iSubItem = nCol;
  return TRUE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
  if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText) t->headerItem()->setText(nCol, Q(pColumn->pszText));
  if (pColumn->mask & LVCF_WIDTH) t->setColumnWidth(nCol, pColumn->cx);
  // InsertItem reads this stored format when it aligns the cells of a new row.
  if (pColumn->mask & LVCF_FMT) Data(rec)->colFormat[static_cast<size_t>(nCol)] = pColumn->fmt;
  return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  QTreeWidget* t = Tree(this);
  return t && nCol >= 0 && nCol < t->columnCount() ? t->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  QTreeWidget* t = Tree(this);
  if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
  // Both automatic widths use the same Qt call. They are negative constants, so they must be
  // caught before the value is used as a width in pixels.
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
    t->resizeColumnToContents(nCol);
  else
    t->setColumnWidth(nCol, cx);
  return TRUE;
}

int CListCtrl::GetColumnCount_() const {
  QTreeWidget* t = Tree(this);
  return t ? t->columnCount() : 0;
}

int CListCtrl::GetItemCount() const {
  QTreeWidget* t = Tree(this);
  return t ? t->topLevelItemCount() : 0;
}

// Builds a row completely before it joins the tree, so that setting its text, data and icon raises
// no itemChanged. Returns the row's index, or -1 if the structure describes a sub-item, which has
// to be set with SetItem or SetItemText afterwards.
int CListCtrl::InsertItem(const LVITEM* pItem) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !pItem || pItem->iSubItem != 0) return -1;
  int n = t->topLevelItemCount();
  int i = pItem->iItem;
  // An index outside the list appends the row, so callers can pass a large number to add at the
  // end.
  if (i < 0 || i > n) i = n;
  auto* it = new QTreeWidgetItem;
  it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if ((pItem->mask & LVIF_TEXT) && pItem->pszText) it->setText(0, Q(pItem->pszText));
  // The application's value is kept in column 0 under Qt::UserRole as an unsigned 64-bit number.
  // The rest of the file reads it back the same way and casts it to LPARAM or DWORD_PTR, so role
  // and type must not be changed in one place alone.
  it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>((pItem->mask & LVIF_PARAM) ? static_cast<qulonglong>(pItem->lParam) : 0));
  CommonData* d = Data(rec);
  if ((pItem->mask & LVIF_IMAGE) && d->imageLists[LVSIL_SMALL])
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(d->imageLists[LVSIL_SMALL]->GetSafeHandle(), pItem->iImage))));
  // Qt aligns text per item, not per column, so a new row has to take over the format of each
  // column. Left is the default and needs no call.
  for (int c = 0; c < t->columnCount(); ++c) {
    int f = c < static_cast<int>(d->colFormat.size()) ? d->colFormat[static_cast<size_t>(c)] & LVCFMT_JUSTIFYMASK : 0;
    if (f == LVCFMT_RIGHT) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    if (f == LVCFMT_CENTER) it->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
  }
  {
    QSignalBlocker block(t);
    if (d->dwExStyle & LVS_EX_CHECKBOXES) {
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(0, Qt::Unchecked);
      // Recording the first state here means that the user's first tick is reported as a change
      // from unchecked to checked.
      d->checks[it] = false;
    }
    // The tree owns the item from here on.
    t->insertTopLevelItem(i, it);
  }
  // Done after the blocker has ended and the row is in place, so a row inserted as selected sends
  // LVN_ITEMCHANGED like any other selection.
  if ((pItem->mask & LVIF_STATE) && (pItem->stateMask & LVIS_SELECTED)) SetItemState(i, pItem->state, pItem->stateMask);
  return i;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}

// Notifies first and deletes afterwards, so a handler of LVN_DELETEITEM can still read the row and
// free what its lParam refers to.
BOOL CListCtrl::DeleteItem(int nItem) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!rec || !it) return FALSE;
  CommonData* d = Data(rec);
  NMLISTVIEW nm{};
  nm.iItem = nItem;
  nm.lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>());
  NotifyParent(rec, &nm.hdr, LVN_DELETEITEM);
  // The handler may have destroyed the control or removed rows, so record, tree and row are all
  // fetched again before anything is deleted.
  if ((rec = RecOf(this)) == nullptr || (t = Tree(this)) == nullptr) return FALSE;
  it = Row(t, nItem);
  if (!it) return FALSE;
  // Both containers hold raw item pointers and have to forget this one before it is deleted.
  d->checks.erase(it);
  d->selected.erase(it);
  {
    QSignalBlocker block(t);
    // takeTopLevelItem hands ownership back, so the row has to be deleted here. With signals
    // blocked, losing a selected row is not reported as a selection change.
    delete t->takeTopLevelItem(nItem);
  }
  // With five rows and the mark on 4, deleting one leaves four rows and the mark pointing past the
  // end, so it is reset.
  if (d->nSelectionMark >= t->topLevelItemCount()) d->nSelectionMark = -1;
  return TRUE;
}

// Sends one LVN_DELETEALLITEMS while the rows still exist, then clears the tree together with the
// states that refer to its items. No selection changes are reported, because the signals are
// blocked.
BOOL CListCtrl::DeleteAllItems() {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (!rec || !t) return FALSE;
  NMLISTVIEW nm{};
  nm.iItem = -1;
  NotifyParent(rec, &nm.hdr, LVN_DELETEALLITEMS);
  if ((rec = RecOf(this)) == nullptr) return FALSE;
  CommonData* d = Data(rec);
  QSignalBlocker block(t);
  t->clear();
  d->checks.clear();
  d->selected.clear();
  d->nSelectionMark = -1;
  return TRUE;
}

// Text is read from the sub-item named in the structure, but lParam and state belong to the row as
// a whole. Only the state bits in stateMask are returned.
BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  QTreeWidgetItem* it = pItem ? Row(Tree(this), pItem->iItem) : nullptr;
  if (!it) return FALSE;
  if ((pItem->mask & LVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    std::wstring s = it->text(pItem->iSubItem).toStdWString();
    size_t n = std::min(s.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    wmemcpy(pItem->pszText, s.c_str(), n);
    pItem->pszText[n] = 0;
  }
  if (pItem->mask & LVIF_PARAM) pItem->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>());
  if (pItem->mask & LVIF_STATE) pItem->state = GetItemState(pItem->iItem, pItem->stateMask);
  return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  if (pItem == nullptr) return FALSE;
  return SetItem(pItem->iItem, pItem->iSubItem, pItem->mask, pItem->pszText, pItem->iImage, pItem->state, pItem->stateMask,
                 pItem->lParam);
}

// Changes just the parts named in nMask. lParam and state apply to the whole row whatever nSubItem
// says.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  // At least one column is allowed for, so the text of column 0 can be set before any column has
  // been inserted.
  if (!rec || !it || nSubItem < 0 || nSubItem >= std::max(1, t->columnCount())) return FALSE;
  if ((nMask & LVIF_TEXT) && lpszItem) it->setText(nSubItem, Q(lpszItem));
  if (nMask & LVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
  CommonData* d = Data(rec);
  if ((nMask & LVIF_IMAGE) && d->imageLists[LVSIL_SMALL])
    it->setIcon(nSubItem, QIcon(QPixmap::fromImage(ImageListImage(d->imageLists[LVSIL_SMALL]->GetSafeHandle(), nImage))));
  if (nMask & LVIF_STATE) SetItemState(nItem, nState, nStateMask);
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  QTreeWidgetItem* it = Row(Tree(this), nItem);
  return it ? C(it->text(nSubItem)) : CString();
}

// nLen counts the terminator, the return value does not: "Hello" with nLen 4 gives "Hel" and
// returns 3.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  if (lpszText == nullptr || nLen <= 0) return 0;
  CString s = GetItemText(nItem, nSubItem);
  int n = std::min(s.GetLength(), nLen - 1);
  wmemcpy(lpszText, s.GetString(), static_cast<size_t>(n));
  lpszText[n] = 0;
  return n;
}

// Blocks signals because setting text in column 0 would otherwise run the check-state handler for
// nothing.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it || nSubItem < 0 || nSubItem >= std::max(1, t->columnCount())) return FALSE;
  QSignalBlocker block(t);
  it->setText(nSubItem, Q(lpszText));
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  QTreeWidgetItem* it = Row(Tree(this), nItem);
  return it ? static_cast<DWORD_PTR>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it) return FALSE;
  QSignalBlocker block(t);
  it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(dwData));
  return TRUE;
}

// Puts the state together from Qt's own flags, so it is right even between a change and its
// notification. A checkable row adds 0x1000 when unchecked and 0x2000 when checked; other rows add
// no state image.
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it) return 0;
  UINT s = 0;
  if (it->isSelected()) s |= LVIS_SELECTED;
  if (t->currentItem() == it) s |= LVIS_FOCUSED;
  if (it->flags() & Qt::ItemIsUserCheckable) s |= static_cast<UINT>(INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1));
  return s & nMask;
}

// Sets the bits named in nMask and leaves the rest alone. The tree's signals are not blocked, so
// real changes reach the parent as LVN_ITEMCHANGED through the handlers connected at creation.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  auto apply = [&](QTreeWidgetItem* it) {
    if (nMask & LVIS_FOCUSED) {
      // NoUpdate moves the focus without touching the selection; the default behaviour of
      // setCurrentItem would select the row as well.
      if (nState & LVIS_FOCUSED) t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    }
    if (nMask & LVIS_SELECTED) it->setSelected((nState & LVIS_SELECTED) != 0);
    // State image 2 means checked and other indexes count as unchecked: 0x2000 shifted right by 12
    // is 2. Rows without a checkbox ignore this part.
    if ((nMask & LVIS_STATEIMAGEMASK) && (it->flags() & Qt::ItemIsUserCheckable))
      it->setCheckState(0, ((nState & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
  };
  // Index -1 addresses every row, the usual way to select or deselect the whole list.
  if (nItem == -1) {
    for (int i = 0; i < t->topLevelItemCount(); ++i) apply(t->topLevelItem(i));
    return TRUE;
  }
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it) return FALSE;
  apply(it);
  return TRUE;
}

BOOL CListCtrl::GetCheck(int nItem) const {
  QTreeWidgetItem* it = Row(Tree(this), nItem);
  return it && it->checkState(0) == Qt::Checked;
}

// Makes the row checkable if it is not so yet. With the checkbox style on, a changed state is
// reported to the parent, so a handler that calls SetCheck will be entered again; setting the same
// state again sends nothing.
BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
  QTreeWidgetItem* it = Row(Tree(this), nItem);
  if (!it) return FALSE;
  if (!(it->flags() & Qt::ItemIsUserCheckable)) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

UINT CListCtrl::GetSelectedCount() const {
  QTreeWidget* t = Tree(this);
  return t ? static_cast<UINT>(t->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const {
  WndRecord* rec = RecOf(this);
  return rec ? Data(rec)->nSelectionMark : -1;
}

int CListCtrl::SetSelectionMark(int iIndex) {
  WndRecord* rec = RecOf(this);
  if (!rec) return -1;
  int nOld = Data(rec)->nSelectionMark;
  Data(rec)->nSelectionMark = iIndex;
  return nOld;
}

// Searches the rows after nItem, so -1 starts at row 0. Several state flags together must all
// hold, and with no flags the very next row is returned.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  QTreeWidget* t = Tree(this);
  if (!t) return -1;
  int n = t->topLevelItemCount();
  // Above and below are plain neighbours; the selected and focused flags are not looked at in
  // these two cases.
  if (nFlags & LVNI_ABOVE) return nItem > 0 ? nItem - 1 : -1;
  if (nFlags & LVNI_BELOW) return nItem + 1 < n ? nItem + 1 : -1;
  for (int i = nItem + 1; i < n; ++i) {
    QTreeWidgetItem* it = t->topLevelItem(i);
    if ((nFlags & LVNI_SELECTED) && !it->isSelected()) continue;
    if ((nFlags & LVNI_FOCUSED) && t->currentItem() != it) continue;
    return i;
  }
  return -1;
}

// A POSITION here is the row index plus one, so that row 0 differs from null, which marks the end
// of the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(i + 1));
}

// Returns the row that pos stands for and moves pos to the next selected row. It must be called
// with a non-null position. Since positions are indexes, deleting rows during the walk shifts what
// the next position refers to; collect the rows first or delete from the end.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(next + 1));
  return i;
}

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
  QTreeWidget* t = Tree(this);
  if (!t || !pFindInfo) return -1;
  int n = t->topLevelItemCount();
  // Starts behind nStart and looks at up to n rows. With LVFI_WRAP, five rows and nStart 3, the
  // order is 4, 0, 1, 2, 3, so the starting row comes last. With nStart -1 it runs from 0 to 4.
  for (int k = 1; k <= n; ++k) {
    int i = nStart + k;
    if (i >= n) {
      if (!(pFindInfo->flags & LVFI_WRAP)) break;
      i -= n;
    }
    QTreeWidgetItem* it = t->topLevelItem(i);
    // A search by lParam takes precedence over the text. Text is compared with column 0 regardless
    // of case, and LVFI_PARTIAL accepts a matching beginning.
    if (pFindInfo->flags & LVFI_PARAM) {
      if (static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) == pFindInfo->lParam) return i;
    } else if (pFindInfo->psz) {
      QString s = Q(pFindInfo->psz);
      bool match = (pFindInfo->flags & LVFI_PARTIAL) ? it->text(0).startsWith(s, Qt::CaseInsensitive)
                                                     : QString::compare(it->text(0), s, Qt::CaseInsensitive) == 0;
      if (match) return i;
    }
  }
  return -1;
}

// Takes a point relative to the control and fills in row, column and flags. A point in a row but
// right of the last column counts as column 0; off the rows the result is -1 with LVHT_NOWHERE.
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
  QTreeWidget* t = Tree(this);
  if (!t || !pHitTestInfo) return -1;
  QPoint vp = t->viewport()->mapFrom(t, QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y));
  QTreeWidgetItem* it = t->itemAt(vp);
  pHitTestInfo->iItem = it ? t->indexOfTopLevelItem(it) : -1;
  pHitTestInfo->iSubItem = it ? std::max(0, t->columnAt(vp.x())) : 0;
  pHitTestInfo->flags = it ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  return pHitTestInfo->iItem;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info{};
  info.pt = pt;
  int i = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return i;
}

int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return HitTest(pInfo); }

// Gives the rectangle in the control's coordinates, not the viewport's, so it can be compared with
// points from mouse messages.
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it || !lpRect) return FALSE;
  QRect r = t->visualItemRect(it);
  QPoint o = t->viewport()->mapTo(t, QPoint(0, 0));
  r.translate(o);
  // Adds up the column widths so that the rectangle covers the full row even if Qt reports a
  // narrower one.
  int right = o.x();
  for (int c = 0; c < t->columnCount(); ++c) right += t->columnWidth(c);
  *lpRect = RECT{r.left(), r.top(), std::max(right, r.right() + 1), r.bottom() + 1};
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int, CRect& ref) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, iItem);
  if (!it || iSubItem < 0 || iSubItem >= t->columnCount()) return FALSE;
  QRect r = t->visualItemRect(it);
  QPoint o = t->viewport()->mapTo(t, QPoint(0, 0));
  int x = t->columnViewportPosition(iSubItem) + o.x();
  // The bottom of a QRect is its last pixel, while a Windows rectangle ends one past it, hence the
  // extra 1. The column position already takes horizontal scrolling into account.
  ref = CRect(x, r.top() + o.y(), x + t->columnWidth(iSubItem), r.bottom() + 1 + o.y());
  return TRUE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it) return FALSE;
  t->scrollToItem(it);
  return TRUE;
}

int CListCtrl::GetTopIndex() const {
  QTreeWidget* t = Tree(this);
  // itemAt uses viewport coordinates, so a point just inside the top left corner finds the first
  // visible row. An empty list gives 0.
  QTreeWidgetItem* it = t ? t->itemAt(QPoint(1, 1)) : nullptr;
  return it ? t->indexOfTopLevelItem(it) : 0;
}

int CListCtrl::GetCountPerPage() const {
  QTreeWidget* t = Tree(this);
  if (!t) return 0;
  // Rows have uniform height, so the first one stands for all. An empty list has none to measure
  // and uses the font height plus 4 as an estimate. A viewport of 200 pixels with rows of 18 gives
  // 11 full rows.
  int h = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : t->fontMetrics().height() + 4;
  return h > 0 ? t->viewport()->height() / h : 0;
}

// Sorts by the application's own comparison, which receives the lParam values of two rows, not
// their indexes. It has to be consistent for the same pair, as std::stable_sort requires. Rows
// that compare equal keep their order.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  QTreeWidget* t = Tree(this);
  if (!t || !pfnCompare) return FALSE;
  QSignalBlocker block(t);
  std::vector<QTreeWidgetItem*> items;
  while (t->topLevelItemCount()) items.push_back(t->takeTopLevelItem(0));
  std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return pfnCompare(static_cast<LPARAM>(a->data(0, Qt::UserRole).value<qulonglong>()),
                      static_cast<LPARAM>(b->data(0, Qt::UserRole).value<qulonglong>()), static_cast<LPARAM>(dwData)) < 0;
  });
  // The same item objects go back in, so the check states stored by item pointer still belong to
  // the right rows after sorting. Between taking and adding, the vector alone holds the items, so
  // the code must not leave early.
  for (QTreeWidgetItem* it : items) t->addTopLevelItem(it);
  return TRUE;
}

// The row range is ignored and the whole visible area is repainted.
BOOL CListCtrl::RedrawItems(int, int) {
  if (QTreeWidget* t = Tree(this)) t->viewport()->update();
  return TRUE;
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  QPalette p = t->palette();
  p.setColor(QPalette::Base, ToQColor(cr));
  t->setPalette(p);
  return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  QPalette p = t->palette();
  p.setColor(QPalette::Text, ToQColor(cr));
  t->setPalette(p);
  return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF) { return TRUE; }
CEdit* CListCtrl::EditLabel(int) { return nullptr; }

// ---------------------------------------------------------------------------
// CTreeCtrl

namespace {
// A tree handle is simply the item's address, so it becomes invalid once the item is deleted. The
// TVI_ constants are marker values and not addresses; they become null here and must never be
// dereferenced.
QTreeWidgetItem* TI(HTREEITEM h) {
  return h == nullptr || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT ? nullptr
                                                                                          : reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM TH(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }
}  // namespace

CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Prepares the item, works out its place among its siblings, and inserts it with signals blocked,
// so filling a tree sends no selection or expansion notifications. A null parent or TVI_ROOT means
// the top level.
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
  WndRecord* rec = RecOf(this);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !lpInsertStruct) return nullptr;
  const TVITEMW& tv = lpInsertStruct->item;
  auto* it = new QTreeWidgetItem;
  it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if ((tv.mask & TVIF_TEXT) && tv.pszText) it->setText(0, Q(tv.pszText));
  it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>((tv.mask & TVIF_PARAM) ? static_cast<qulonglong>(tv.lParam) : 0));
  CommonData* d = Data(rec);
  if ((tv.mask & TVIF_IMAGE) && d->imageLists[TVSIL_NORMAL])
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(d->imageLists[TVSIL_NORMAL]->GetSafeHandle(), tv.iImage))));
  if (rec->dwStyle & TVS_CHECKBOXES) {
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, Qt::Unchecked);
  }
  QTreeWidgetItem* parent = TI(lpInsertStruct->hParent);
  int count = parent ? parent->childCount() : t->topLevelItemCount();
  auto child = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
  // The end is the default place. It serves TVI_LAST, a null hInsertAfter and a sibling that is
  // not found under this parent.
  int pos = count;
  HTREEITEM after = lpInsertStruct->hInsertAfter;
  if (after == TVI_FIRST) {
    pos = 0;
  } else if (after == TVI_SORT) {
    // Finds the place by stepping over siblings that sort before or equal to the new text,
    // ignoring case. Inserting "Bee" among "Ant" and "cat" passes "Ant" and stops at position 1.
    // This relies on the siblings being in order already.
    pos = 0;
    while (pos < count && QString::compare(child(pos)->text(0), it->text(0), Qt::CaseInsensitive) <= 0) ++pos;
  } else if (TI(after)) {
    for (int i = 0; i < count; ++i)
      if (child(i) == TI(after)) pos = i + 1;
  }
  QSignalBlocker block(t);
  if (parent)
    parent->insertChild(pos, it);
  else
    t->insertTopLevelItem(pos, it);
  // Expansion is a property of the view, so it can be set only after the item is in the tree.
  if ((tv.mask & TVIF_STATE) && (tv.stateMask & TVIS_EXPANDED)) it->setExpanded((tv.state & TVIS_EXPANDED) != 0);
  return TH(it);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                                LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT ins{};
  ins.hParent = hParent;
  ins.hInsertAfter = hInsertAfter;
  ins.item.mask = nMask;
  ins.item.pszText = const_cast<LPTSTR>(lpszItem);
  ins.item.iImage = nImage;
  ins.item.iSelectedImage = nSelectedImage;
  ins.item.state = nState;
  ins.item.stateMask = nStateMask;
  ins.item.lParam = lParam;
  return InsertItem(&ins);
}

// Deleting an item removes its whole subtree, and handles to its children become invalid too. A
// null handle or TVI_ROOT empties the tree. Signals are left on here, so if Qt moves the current
// item because of the deletion, the parent gets TVN_SELCHANGED.
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  if (hItem == TVI_ROOT || hItem == nullptr) return DeleteAllItems();
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  delete it;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  QSignalBlocker block(t);
  t->clear();
  return TRUE;
}

// Walks the complete tree, so children of collapsed items are counted as well.
UINT CTreeCtrl::GetCount() const {
  QTreeWidget* t = Tree(this);
  if (!t) return 0;
  UINT n = 0;
  QTreeWidgetItemIterator iter(t);
  while (*iter) {
    ++n;
    ++iter;
  }
  return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  QTreeWidget* t = Tree(this);
  return t && t->topLevelItemCount() ? TH(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
  if (hItem == TVI_ROOT || hItem == nullptr) return GetRootItem();
  QTreeWidgetItem* it = TI(hItem);
  return it && it->childCount() ? TH(it->child(0)) : nullptr;
}

// A top-level item has no parent item, so its index and the number of siblings come from the tree
// instead. The last sibling gives null, which ends the usual loop over children.
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it) return nullptr;
  QTreeWidgetItem* p = it->parent();
  int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
  int n = p ? p->childCount() : t->topLevelItemCount();
  if (i < 0 || i + 1 >= n) return nullptr;
  return TH(p ? p->child(i + 1) : t->topLevelItem(i + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it) return nullptr;
  QTreeWidgetItem* p = it->parent();
  int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
  if (i <= 0) return nullptr;
  return TH(p ? p->child(i - 1) : t->topLevelItem(i - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it ? TH(it->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
  switch (nCode) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(hItem);
    case TVGN_PARENT: return GetParentItem(hItem);
    case TVGN_CHILD: return GetChildItem(hItem);
    case TVGN_CARET: return GetSelectedItem();
    case TVGN_FIRSTVISIBLE: return GetRootItem();
    // itemBelow follows the rows as displayed: it enters expanded items and skips the children of
    // collapsed ones.
    case TVGN_NEXTVISIBLE: {
      QTreeWidget* t = Tree(this);
      QTreeWidgetItem* it = TI(hItem);
      return t && it ? TH(t->itemBelow(it)) : nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      QTreeWidget* t = Tree(this);
      QTreeWidgetItem* it = TI(hItem);
      return t && it ? TH(t->itemAbove(it)) : nullptr;
    }
    default: return nullptr;
  }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  QTreeWidget* t = Tree(this);
  return t ? TH(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it && it->childCount() > 0;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }

// TVGN_CARET makes the item current, which sends TVN_SELCHANGED when the item differs from the
// current one. Its ancestors are opened first, and opening a collapsed one can send
// TVN_ITEMEXPANDED.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  if (nCode == TVGN_CARET) {
    QTreeWidgetItem* it = TI(hItem);
    if (it) {
      for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
      t->setCurrentItem(it);
    } else {
      // Clearing the current item does not clear Qt's selection by itself, so both are done.
      t->setCurrentItem(nullptr);
      t->clearSelection();
    }
    return TRUE;
  }
  if (nCode == TVGN_FIRSTVISIBLE && TI(hItem)) t->scrollToItem(TI(hItem), QAbstractItemView::PositionAtTop);
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  if (nCode == TVE_EXPAND) it->setExpanded(true);
  else if (nCode == TVE_COLLAPSE) it->setExpanded(false);
  else if (nCode == TVE_TOGGLE) it->setExpanded(!it->isExpanded());
  return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it ? C(it->text(0)) : CString();
}

// The tree view connects no itemChanged handler, so its setters need no signal blocker, unlike
// those of the list.
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  it->setText(0, Q(lpszItem));
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it ? static_cast<DWORD_PTR>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(dwData));
  return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
  QTreeWidgetItem* it = pItem ? TI(pItem->hItem) : nullptr;
  if (!it) return FALSE;
  if ((pItem->mask & TVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    std::wstring s = it->text(0).toStdWString();
    size_t n = std::min(s.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    wmemcpy(pItem->pszText, s.c_str(), n);
    pItem->pszText[n] = 0;
  }
  if (pItem->mask & TVIF_PARAM) pItem->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>());
  if (pItem->mask & TVIF_STATE) pItem->state = GetItemState(pItem->hItem, pItem->stateMask);
  if (pItem->mask & TVIF_CHILDREN) pItem->cChildren = it->childCount();
  return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
  QTreeWidgetItem* it = pItem ? TI(pItem->hItem) : nullptr;
  if (!it) return FALSE;
  if ((pItem->mask & TVIF_TEXT) && pItem->pszText) it->setText(0, Q(pItem->pszText));
  if (pItem->mask & TVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(pItem->lParam)));
  if (pItem->mask & TVIF_STATE) SetItemState(pItem->hItem, pItem->state, pItem->stateMask);
  if (pItem->mask & TVIF_IMAGE) SetItemImage(pItem->hItem, pItem->iImage, pItem->iSelectedImage);
  return TRUE;
}

// Bold is not a state in Qt; it is read from the item's font, where SetItemState puts it.
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return 0;
  UINT s = 0;
  if (it->isSelected()) s |= TVIS_SELECTED;
  if (it->isExpanded()) s |= TVIS_EXPANDED;
  if (it->font(0).bold()) s |= TVIS_BOLD;
  if (it->flags() & Qt::ItemIsUserCheckable) s |= static_cast<UINT>(INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1));
  return s & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  if (nStateMask & TVIS_EXPANDED) it->setExpanded((nState & TVIS_EXPANDED) != 0);
  if (nStateMask & TVIS_SELECTED) it->setSelected((nState & TVIS_SELECTED) != 0);
  if (nStateMask & TVIS_BOLD) {
    // font() returns a copy, so the change has to be written back with setFont. Other attributes
    // of the font are kept.
    QFont f = it->font(0);
    f.setBold((nState & TVIS_BOLD) != 0);
    it->setFont(0, f);
  }
  if ((nStateMask & TVIS_STATEIMAGEMASK) && (it->flags() & Qt::ItemIsUserCheckable))
    it->setCheckState(0, ((nState & TVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  nImage = it->data(0, Qt::UserRole + 1).toInt();
  nSelectedImage = it->data(0, Qt::UserRole + 2).toInt();
  return TRUE;
}

// Stores both image indexes in the two roles after Qt::UserRole, which holds the application's
// value, so that GetItemImage can return them. The icon is drawn from nImage and needs the normal
// image list; without one, just the numbers are kept.
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  WndRecord* rec = RecOf(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!rec || !it) return FALSE;
  it->setData(0, Qt::UserRole + 1, nImage);
  it->setData(0, Qt::UserRole + 2, nSelectedImage);
  if (CImageList* il = Data(rec)->imageLists[TVSIL_NORMAL])
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(il->GetSafeHandle(), nImage))));
  return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it && it->checkState(0) == Qt::Checked;
}

// Works without the checkbox style too, as it adds the checkable flag itself. No notification
// follows from the handlers set up for a tree view.
BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  if (!(it->flags() & Qt::ItemIsUserCheckable)) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it || !lpRect) return FALSE;
  QRect r = t->visualItemRect(it).translated(t->viewport()->mapTo(t, QPoint(0, 0)));
  // An item inside a collapsed parent has no place on screen. Qt gives an empty rectangle for it,
  // which becomes FALSE here.
  if (r.isEmpty()) return FALSE;
  *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  QTreeWidget* t = Tree(this);
  if (!t) return nullptr;
  QTreeWidgetItem* it = t->itemAt(t->viewport()->mapFrom(t, QPoint(pt.x, pt.y)));
  if (pFlags) *pFlags = it ? TVHT_ONITEMLABEL : TVHT_NOWHERE;
  return TH(it);
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
  if (!pHitTestInfo) return nullptr;
  pHitTestInfo->hItem = HitTest(CPoint(pHitTestInfo->pt), &pHitTestInfo->flags);
  return pHitTestInfo->hItem;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it) return FALSE;
  // The ancestors are opened first so that the item has a row to scroll to.
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
  t->scrollToItem(it);
  return TRUE;
}

// The list is borrowed. Existing items keep their icons; the new list is used by later insertions
// and calls to SetItemImage.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  WndRecord* rec = RecOf(this);
  if (!rec || nImageListType < 0 || nImageListType > 2) return nullptr;
  CImageList* pOld = Data(rec)->imageLists[nImageListType];
  Data(rec)->imageLists[nImageListType] = pImageList;
  return pOld;
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const {
  WndRecord* rec = RecOf(this);
  return rec && nImageList >= 0 && nImageList <= 2 ? Data(rec)->imageLists[nImageList] : nullptr;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  if (QTreeWidgetItem* it = TI(hItem))
    it->sortChildren(0, Qt::AscendingOrder);
  else
    t->sortItems(0, Qt::AscendingOrder);
  return TRUE;
}

// ---------------------------------------------------------------------------
// CTabCtrl

namespace {
QTabBar* Tabs(const CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  return rec ? qobject_cast<QTabBar*>(rec->widget.data()) : nullptr;
}
}  // namespace

CTabCtrl::~CTabCtrl() = default;
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

// An index outside the bar appends the tab. The application's lParam is stored as tab data in a
// signed 64-bit value, the type in which GetItem reads it back.
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || !pTabCtrlItem) return -1;
  QSignalBlocker block(tb);
  if (nItem < 0 || nItem > tb->count()) nItem = tb->count();
  int i = tb->insertTab(nItem, (pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText ? Q(pTabCtrlItem->pszText) : QString());
  tb->setTabData(i, QVariant::fromValue<qlonglong>((pTabCtrlItem->mask & TCIF_PARAM) ? pTabCtrlItem->lParam : 0));
  return i;
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || nItem < 0 || nItem >= tb->count()) return FALSE;
  QSignalBlocker block(tb);
  tb->removeTab(nItem);
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  QTabBar* tb = Tabs(this);
  if (!tb) return FALSE;
  QSignalBlocker block(tb);
  while (tb->count()) tb->removeTab(0);
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  QTabBar* tb = Tabs(this);
  return tb ? tb->count() : 0;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
  QTabBar* tb = Tabs(this);
  if (!tb || !pTabCtrlItem || nItem < 0 || nItem >= tb->count()) return FALSE;
  if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText && pTabCtrlItem->cchTextMax > 0) {
    std::wstring s = tb->tabText(nItem).toStdWString();
    size_t n = std::min(s.size(), static_cast<size_t>(pTabCtrlItem->cchTextMax - 1));
    wmemcpy(pTabCtrlItem->pszText, s.c_str(), n);
    pTabCtrlItem->pszText[n] = 0;
  }
  if (pTabCtrlItem->mask & TCIF_PARAM) pTabCtrlItem->lParam = static_cast<LPARAM>(tb->tabData(nItem).toLongLong());
  return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || !pTabCtrlItem || nItem < 0 || nItem >= tb->count()) return FALSE;
  if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText) tb->setTabText(nItem, Q(pTabCtrlItem->pszText));
  if (pTabCtrlItem->mask & TCIF_PARAM) tb->setTabData(nItem, QVariant::fromValue<qlonglong>(pTabCtrlItem->lParam));
  return TRUE;
}

int CTabCtrl::GetCurSel() const {
  QTabBar* tb = Tabs(this);
  return tb ? tb->currentIndex() : -1;
}

// Returns the index that was current before, or -1 if nItem is out of range. It sends neither
// TCN_SELCHANGING nor TCN_SELCHANGE, so the caller has to switch the page itself.
int CTabCtrl::SetCurSel(int nItem) {
  QTabBar* tb = Tabs(this);
  if (!tb || nItem < 0 || nItem >= tb->count()) return -1;
  int nOld = tb->currentIndex();
  QSignalBlocker block(tb);
  tb->setCurrentIndex(nItem);
  return nOld;
}

int CTabCtrl::GetCurFocus() const { return GetCurSel(); }
void CTabCtrl::SetCurFocus(int nItem) { SetCurSel(nItem); }

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
  QTabBar* tb = Tabs(this);
  if (!tb || !lpRect || nItem < 0 || nItem >= tb->count()) return FALSE;
  QRect r = tb->tabRect(nItem);
  *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return TRUE;
}

// Converts between the control's rectangle and the area for the page. With a bar 24 high, (0, 0,
// 200, 100) becomes (2, 26, 198, 98), and bLarger turns that back into the first rectangle. The
// two branches must stay exact opposites.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
  QTabBar* tb = Tabs(this);
  if (!tb || !lpRect) return;
  int h = tb->sizeHint().height();
  if (bLarger) {
    lpRect->top -= h;
    InflateRect(lpRect, 2, 2);
  } else {
    lpRect->top += h;
    InflateRect(lpRect, -2, -2);
  }
}

CImageList* CTabCtrl::SetImageList(CImageList*) { return nullptr; }

// ---------------------------------------------------------------------------
// CDateTimeCtrl

namespace {
QDateTimeEdit* DateTime(const CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  return rec ? qobject_cast<QDateTimeEdit*>(rec->widget.data()) : nullptr;
}
// The day of the week is ignored, since the date determines it. An impossible date such as 30
// February gives an invalid QDateTime, which callers can test.
QDateTime FromSystemTime(const SYSTEMTIME& st) {
  return QDateTime(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}
void ToSystemTime(const QDateTime& v, SYSTEMTIME* st) {
  st->wYear = static_cast<WORD>(v.date().year());
  st->wMonth = static_cast<WORD>(v.date().month());
  st->wDay = static_cast<WORD>(v.date().day());
  // Sunday is 7 in Qt and 0 in SYSTEMTIME, hence the remainder.
  st->wDayOfWeek = static_cast<WORD>(v.date().dayOfWeek() % 7);
  st->wHour = static_cast<WORD>(v.time().hour());
  st->wMinute = static_cast<WORD>(v.time().minute());
  st->wSecond = static_cast<WORD>(v.time().second());
  st->wMilliseconds = static_cast<WORD>(v.time().msec());
}
}  // namespace

CDateTimeCtrl::~CDateTimeCtrl() = default;
BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat) {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return FALSE;
  dt->setDisplayFormat(pstrFormat && *pstrFormat ? QtDateFormat(Q(pstrFormat)) : QStringLiteral("yyyy-MM-dd"));
  return TRUE;
}

// GDT_VALID is zero, so success must be tested by comparing with it and not as a true value.
DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt || !pTimeDest) return static_cast<DWORD>(GDT_ERROR);
  ToSystemTime(dt->dateTime(), pTimeDest);
  return GDT_VALID;
}

// Signals are blocked, so setting the time from the program sends no DTN_DATETIMECHANGE. A null
// pointer leaves the shown time as it is and returns TRUE; an invalid date changes nothing and
// returns FALSE.
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew) {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return FALSE;
  QSignalBlocker block(dt);
  if (pTimeNew == nullptr) return TRUE;
  QDateTime v = FromSystemTime(*pTimeNew);
  if (!v.isValid()) return FALSE;
  dt->setDateTime(v);
  return TRUE;
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME st{};
  DWORD r = GetTime(&st);
  if (r == GDT_VALID) timeDest = CTime(st);
  return r;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  // The cast picks the SYSTEMTIME overload; a bare nullptr would fit both.
  if (pTimeNew == nullptr) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
  SYSTEMTIME st{};
  if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

// A null bound leaves that limit unchanged. Signals are not blocked here, so if a new limit forces
// the shown time to move, the parent is notified.
BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange) {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return FALSE;
  if (pMinRange) dt->setMinimumDateTime(FromSystemTime(*pMinRange));
  if (pMaxRange) dt->setMaximumDateTime(FromSystemTime(*pMaxRange));
  return TRUE;
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const {
  QDateTimeEdit* dt = DateTime(this);
  if (!dt) return 0;
  if (pMinRange) ToSystemTime(dt->minimumDateTime(), pMinRange);
  if (pMaxRange) ToSystemTime(dt->maximumDateTime(), pMaxRange);
  // Qt has a minimum and a maximum at all times, so both are reported as set.
  return 3;  // GDTR_MIN | GDTR_MAX
}

// ---------------------------------------------------------------------------
// CProgressCtrl, CSliderCtrl, CSpinButtonCtrl

namespace {
QProgressBar* Progress(const CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  return rec ? qobject_cast<QProgressBar*>(rec->widget.data()) : nullptr;
}
QSlider* Slider(const CWnd* pWnd) {
  WndRecord* rec = Rec(pWnd);
  return rec ? qobject_cast<QSlider*>(rec->widget.data()) : nullptr;
}
}  // namespace

CProgressCtrl::~CProgressCtrl() = default;
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  // Qt shows a busy indicator instead of a bar when both bounds are 0.
  if (QProgressBar* p = Progress(this)) p->setRange(nLower, nUpper);
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  QProgressBar* p = Progress(this);
  nLower = p ? p->minimum() : 0;
  nUpper = p ? p->maximum() : 0;
}
int CProgressCtrl::GetPos() const {
  QProgressBar* p = Progress(this);
  // QProgressBar holds a value one below its minimum while it has been reset, so with a range from
  // 0 it can return -1. The caller then sees the minimum.
  return p ? std::max(p->value(), p->minimum()) : 0;
}
int CProgressCtrl::SetPos(int nPos) {
  QProgressBar* p = Progress(this);
  if (!p) return 0;
  int nOld = GetPos();
  // QProgressBar ignores values outside its range, so 150 in a range to 100 would leave the bar
  // where it was; clamping moves it to the end.
  p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
  return nOld;
}
int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }
int CProgressCtrl::SetStep(int nStep) {
  WndRecord* rec = Rec(this);
  if (!rec) return 0;
  int nOld = Data(rec)->nStep;
  Data(rec)->nStep = nStep;
  return nOld;
}
int CProgressCtrl::StepIt() {
  WndRecord* rec = Rec(this);
  QProgressBar* p = Progress(this);
  if (!rec || !p) return 0;
  int nOld = GetPos();
  int next = nOld + Data(rec)->nStep;
  // Windows wraps to the start when a step passes the end.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  p->setValue(std::clamp(next, p->minimum(), p->maximum()));
  return nOld;
}
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  QProgressBar* p = Progress(this);
  if (!p) return CLR_DEFAULT;
  QPalette pal = p->palette();
  COLORREF old = FromQColor(pal.color(QPalette::Highlight));
  // The bar's colour is the palette's Highlight entry. Whether it shows depends on the widget
  // style honouring the palette.
  pal.setColor(QPalette::Highlight, ToQColor(clrBar));
  p->setPalette(pal);
  return old;
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
  QProgressBar* p = Progress(this);
  if (!p) return CLR_DEFAULT;
  QPalette pal = p->palette();
  COLORREF old = FromQColor(pal.color(QPalette::Base));
  pal.setColor(QPalette::Base, ToQColor(clrNew));
  p->setPalette(pal);
  return old;
}

CSliderCtrl::~CSliderCtrl() = default;
BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSliderCtrl::GetPos() const {
  QSlider* s = Slider(this);
  return s ? s->value() : 0;
}
// Blocked so that moving the slider from the program raises no signals. Qt itself keeps the value
// within the range.
void CSliderCtrl::SetPos(int nPos) {
  if (QSlider* s = Slider(this)) {
    QSignalBlocker block(s);
    s->setValue(nPos);
  }
}
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
  if (QSlider* s = Slider(this)) {
    QSignalBlocker block(s);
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
// Changes one bound and passes the other along. Order matters when both move: if the minimum rises
// above the current maximum, Qt raises the maximum to match, so set both with SetRange in that
// case.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { SetRange(nMin, GetRangeMax(), bRedraw); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { SetRange(GetRangeMin(), nMax, bRedraw); }
int CSliderCtrl::SetPageSize(int nSize) {
  QSlider* s = Slider(this);
  if (!s) return 0;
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
  if (QSlider* s = Slider(this)) s->setTickInterval(nFreq);
}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // The automatic buddy is the window before this one in the z-order, usually the one created just
  // before it. The search needs the control's own handle, so it has to follow creation.
  if (dwStyle & UDS_AUTOBUDDY) SetBuddy(GetWindow(GW_HWNDPREV));
  return TRUE;
}

// Attaches the window whose text shows the position and returns the former buddy. With an
// alignment style the buddy is made narrower and the arrows take the space gained; at the end the
// current position is written into the buddy.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  WndRecord* rec = Rec(this);
  if (!rec) return nullptr;
  CWnd* pOld = FromHandle(Data(rec)->hBuddy);
  Data(rec)->hBuddy = pWndBuddy->GetSafeHwnd();
  if (pWndBuddy && (rec->dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
    // The arrows sit inside the buddy's edge, as Windows places them.
    CRect rcBuddy;
    pWndBuddy->GetWindowRect(&rcBuddy);
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent's
    // client area.
    GetParent()->ScreenToClient(&rcBuddy);
    // The arrows keep their present width but get at least 16 pixels. For a buddy from x 100 to
    // 200 and a width of 16, right alignment leaves the buddy 84 wide and puts the arrows at 184.
    int w = std::max(16, rec->frame ? rec->frame->width() : 16);
    if (rec->dwStyle & UDS_ALIGNRIGHT) {
      pWndBuddy->MoveWindow(rcBuddy.left, rcBuddy.top, rcBuddy.Width() - w, rcBuddy.Height());
      MoveWindow(rcBuddy.right - w, rcBuddy.top, w, rcBuddy.Height());
    } else {
      pWndBuddy->MoveWindow(rcBuddy.left + w, rcBuddy.top, rcBuddy.Width() - w, rcBuddy.Height());
      MoveWindow(rcBuddy.left, rcBuddy.top, w, rcBuddy.Height());
    }
  }
  SpinSync(rec);
  return pOld;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  WndRecord* rec = Rec(this);
  return rec ? FromHandle(Data(rec)->hBuddy) : nullptr;
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  WndRecord* rec = Rec(this);
  if (!rec) return;
  CommonData* d = Data(rec);
  d->nLower = nLower;
  d->nUpper = nUpper;
  // The bounds may come in either order, and their order decides the direction of the arrows in
  // SpinStep, so they are stored as given. std::clamp needs the smaller one first, hence the min
  // and max.
  d->nPos = std::clamp(d->nPos, std::min(nLower, nUpper), std::max(nLower, nUpper));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  WndRecord* rec = Rec(this);
  lower = rec ? Data(rec)->nLower : 0;
  upper = rec ? Data(rec)->nUpper : 0;
}

int CSpinButtonCtrl::SetPos(int nPos) { return SetPos32(nPos); }
int CSpinButtonCtrl::GetPos() const { return GetPos32(); }

// Clamps to the range, updates the buddy's text and returns the previous position. The parent is
// not asked or told, unlike for a click on an arrow.
int CSpinButtonCtrl::SetPos32(int nPos) {
  WndRecord* rec = Rec(this);
  if (!rec) return 0;
  CommonData* d = Data(rec);
  int nOld = d->nPos;
  d->nPos = std::clamp(nPos, std::min(d->nLower, d->nUpper), std::max(d->nLower, d->nUpper));
  SpinSync(rec);
  return nOld;
}

// With UDS_SETBUDDYINT the buddy's text is the source, as the user may have edited it, and the
// number read becomes the stored position. If the text is no number, the last stored position is
// returned and *lpbError is set to TRUE.
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
  WndRecord* rec = Rec(this);
  if (lpbError) *lpbError = rec == nullptr;
  if (!rec) return 0;
  CommonData* d = Data(rec);
  if (d->hBuddy && (rec->dwStyle & UDS_SETBUDDYINT)) {
    CString s;
    FromHandle(d->hBuddy)->GetWindowText(s);
    BOOL bOk = FALSE;
    // Looks the buddy up by control ID in this control's parent, so the buddy has to be a sibling
    // with an ID of its own. The last argument allows negative numbers.
    int v = static_cast<int>(::GetDlgItemInt(GetParent()->GetSafeHwnd(), FromHandle(d->hBuddy)->GetDlgCtrlID(), &bOk, TRUE));
    if (bOk) d->nPos = v;
    else if (lpbError) *lpbError = TRUE;
  }
  return d->nPos;
}
