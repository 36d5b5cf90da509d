// The list control ("SysListView32") in report view over QTreeWidget: columns
// with formats, rows with sub-items, item data, selection and check boxes,
// image lists, sorting, and the notifications (LVN_ITEMCHANGED for selection
// and checks, LVN_COLUMNCLICK, LVN_DELETEITEM, NM_CLICK, NM_CUSTOMDRAW).
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {

// Runs a report-style list on a QTreeWidget whose top-level items are the rows and whose columns
// are the sub-items. The tree holds texts, icons, check states and item data; a ListData beside it
// holds what Qt does not keep in Windows' form, such as column formats and the states last
// reported. Qt signals are compared with those reported states and become parent notifications,
// while several of the methods block the signals to stay silent. Columns and the small image list
// should be set before rows, because a row takes its alignment and icon when inserted. This early
// declaration lets Data compare a record's control with the table defined further down.
extern const ControlClass kListViewControl;

namespace {

// The list's own state, one per control. The set and the map are keyed by item address, so an
// entry must go before its item is deleted; otherwise a new row at the same address would inherit
// it.
struct ListData {
  // One LVCFMT_ value for each column, kept in step with the tree by InsertColumn and
  // DeleteColumn.
  std::vector<int> colFormat;
  std::set<const QTreeWidgetItem*> selected;  // the selection last reported
  // The check state last reported for each row; a row with no entry has not been seen yet.
  std::map<const QTreeWidgetItem*, bool> checks;
  // Indexed by the LVSIL_ type. The lists belong to the caller and are not deleted here.
  CImageList* imageLists[3]{nullptr, nullptr, nullptr};
  DWORD dwExStyle = 0;
  int nSelectionMark = -1;
};

ListData* Data(WndRecord* rec) {
  return rec && rec->control == &kListViewControl ? ExtraOf<ListData>(rec) : nullptr;
}

QTreeWidget* Tree(const CWnd* pWnd) { return PeerOf<QTreeWidget>(pWnd); }

QTreeWidgetItem* Row(QTreeWidget* t, int n) {
  // A null tree or an index out of range gives null, so callers can test the row alone.
  return t && n >= 0 && n < t->topLevelItemCount() ? t->topLevelItem(n) : nullptr;
}

// The check box of a row in the viewport's coordinates, where the item
// delegate draws it; empty when the row has none.
QRect CheckBoxRect(QTreeWidget* t, QTreeWidgetItem* it) {
  // InsertItem leaves this flag off unless the list has check boxes, so it tells whether the row
  // has one.
  if (!t || !it || !(it->flags() & Qt::ItemIsUserCheckable)) return QRect();
  QStyleOptionViewItem opt;
  opt.initFrom(t->viewport());
  opt.rect = t->visualItemRect(it);
  // The row's rectangle spans all columns but the box lies in column 0. The left edge is set
  // first, because setWidth then places the right edge from it.
  opt.rect.setLeft(t->header()->sectionViewportPosition(0));
  opt.rect.setWidth(t->columnWidth(0));
  // The style works out the box's place from these features and the text, so they must match what
  // the delegate uses when painting.
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  opt.features |= QStyleOptionViewItem::HasDisplay;
  opt.text = it->text(0);
  opt.widget = t;
  return t->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, t);
}

// LVN_ITEMCHANGED for every row whose selection changed since the last report.
void ReportListSelection(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  ListData* d = Data(rec);
  if (d == nullptr) return;
  auto* t = qobject_cast<QTreeWidget*>(rec->widget.data());
  std::set<const QTreeWidgetItem*> now;
  for (QTreeWidgetItem* it : t->selectedItems()) now.insert(it);
  // Changes are collected before anything is sent, since a handler may alter the selection or the
  // rows while the list is walked. Moving the selection from row 2 to row 5 gives two notices: row
  // 2 loses its state, then row 5 gains it.
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = t->topLevelItem(i);
    bool was = d->selected.count(it) > 0, is = now.count(it) > 0;
    if (was != is) changes.emplace_back(i, is);
  }
  // The new selection is stored before the first notice, so a handler that changes the selection
  // again is compared with the current state and not with the old one.
  d->selected = now;
  for (auto [i, is] : changes) {
    // The parent's handler may have destroyed the control during the previous notice.
    if ((rec = Rec(hWnd)) == nullptr) return;
    QTreeWidgetItem* it = Row(t, i);
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = is ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
    nm.uOldState = is ? 0 : (LVIS_SELECTED | LVIS_FOCUSED);
    nm.lParam = it ? static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
    if (is) d->nSelectionMark = i;
    NotifyParent(rec, &nm.hdr, LVN_ITEMCHANGED);
  }
}

// LVN_ITEMCHANGED for a check box the user changed.
void ReportListCheck(HWND hWnd, QTreeWidgetItem* item) {
  WndRecord* rec = Rec(hWnd);
  ListData* d = Data(rec);
  if (d == nullptr || !(d->dwExStyle & LVS_EX_CHECKBOXES)) return;
  bool is = item->checkState(0) == Qt::Checked;
  auto found = d->checks.find(item);
  bool was = found != d->checks.end() && found->second;
  // itemChanged also fires for a new text or icon in column 0; an unchanged check state ends the
  // matter here.
  if (found != d->checks.end() && was == is) return;
  // Stored before the notice, so a handler that touches the row does not cause the same change to
  // be reported twice. Inserting into a map leaves its iterators valid, so the test of found below
  // still holds.
  d->checks[item] = is;
  if (found == d->checks.end()) return;  // a new row's first state
  auto* t = item->treeWidget();
  NMLISTVIEW nm{};
  nm.iItem = t->indexOfTopLevelItem(item);
  nm.uChanged = LVIF_STATE;
  // Windows numbers the box images 1 for unchecked and 2 for checked, held from bit 12 up: ticking
  // a box reports old state 0x1000 and new state 0x2000.
  nm.uNewState = static_cast<UINT>(INDEXTOSTATEIMAGEMASK(is ? 2 : 1));
  nm.uOldState = static_cast<UINT>(INDEXTOSTATEIMAGEMASK(was ? 2 : 1));
  nm.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).value<qulonglong>());
  NotifyParent(rec, &nm.hdr, LVN_ITEMCHANGED);
}

// Custom draw of a list in report view: before a cell is painted the parent is
// asked (NM_CUSTOMDRAW, reflected to the control) for the colours of the list,
// the row and the cell, in Windows' order of stages.
class CustomDrawDelegate : public QStyledItemDelegate {
 public:
  CustomDrawDelegate(HWND hWnd, QObject* parent) : QStyledItemDelegate(parent), m_hWnd(hWnd) {}

  // The order of painting matters: the parent's background goes first, then the normal cell with
  // its text and icon, and the grid lines last so that nothing covers them.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The option passed in is const, so the colours are changed in a copy.
    QStyleOptionViewItem opt(option);
    COLORREF text = CLR_DEFAULT, back = CLR_DEFAULT;
    if (AskColours(index, text, back)) {
      auto qcolor = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
      if (back != CLR_DEFAULT) painter->fillRect(option.rect, qcolor(back));
      if (text != CLR_DEFAULT) {
        opt.palette.setColor(QPalette::Text, qcolor(text));
        // Both roles are set so that the parent's text colour also holds in a selected row.
        opt.palette.setColor(QPalette::HighlightedText, qcolor(text));
      }
    }
    QStyledItemDelegate::paint(painter, opt, index);
    // Grid lines round each cell. (A style sheet would draw them too, but
    // under a style sheet the list's header no longer shows the list's font.)
    WndRecord* rec = Rec(m_hWnd);
    if (rec != nullptr && (Data(rec)->dwExStyle & LVS_EX_GRIDLINES)) {
      painter->save();
      painter->setPen(QColor(0xd0, 0xd0, 0xd0));
      painter->setBrush(Qt::NoBrush);
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the cell is
      // shrunk by one to keep the lines inside it.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }

 private:
  // Asks in up to three stages, each one sent only if the answer to the stage before requested it.
  // It runs for each painted cell, so handlers are called often and must be quick. False means
  // that no colours were asked for and the cell is painted as usual.
  bool AskColours(const QModelIndex& index, COLORREF& text, COLORREF& back) const {
    WndRecord* rec = Rec(m_hWnd);
    if (rec == nullptr) return false;
    NMLVCUSTOMDRAW nm{};
    nm.nmcd.dwDrawStage = CDDS_PREPAINT;
    if (!(NotifyParent(rec, &nm.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_NOTIFYITEMDRAW)) return false;
    // A handler may destroy the control, so the record is looked up again before the next stage.
    if ((rec = Rec(m_hWnd)) == nullptr) return false;
    nm = NMLVCUSTOMDRAW{};
    nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index.row());
    // The item data lives in column 0, whichever cell is being painted.
    nm.nmcd.lItemlParam = static_cast<LPARAM>(index.siblingAtColumn(0).data(Qt::UserRole).value<qulonglong>());
    // CLR_DEFAULT marks "no colour given"; the zero left by the initialiser would mean black.
    nm.clrText = nm.clrTextBk = CLR_DEFAULT;
    LRESULT result = NotifyParent(rec, &nm.nmcd.hdr, NM_CUSTOMDRAW);
    if ((result & CDRF_NOTIFYSUBITEMDRAW) && (rec = Rec(m_hWnd)) != nullptr) {
      // The same structure goes on to the cell stage, so a cell starts with the colours chosen for
      // its row and the handler need only change what differs.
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

QWidget* CreateListView(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  t->setUniformRowHeights(true);
  // A new QTreeWidget starts with one column, which InsertColumn would count as a real one.
  t->setColumnCount(0);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode((rec->dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without this Qt would widen the last column to fill the view and override the width the
  // program set.
  t->header()->setStretchLastSection(false);
  t->header()->setSectionsClickable(!(rec->dwStyle & LVS_NOSORTHEADER));
  t->setHeaderHidden((rec->dwStyle & LVS_NOCOLUMNHEADER) != 0);
  // setItemDelegate does not take ownership; the tree, as parent, deletes the delegate.
  t->setItemDelegate(new CustomDrawDelegate(hWnd, t));
  QObject::connect(t, &QTreeWidget::itemSelectionChanged, [hWnd]() { ReportListSelection(hWnd); });
  QObject::connect(t, &QTreeWidget::itemChanged, [hWnd](QTreeWidgetItem* it, int col) {
    // The check box belongs to column 0, so changes in other columns cannot concern it.
    if (col == 0) ReportListCheck(hWnd, it);
  });
  QObject::connect(t->header(), &QHeaderView::sectionClicked, [hWnd](int col) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    NMLISTVIEW nm{};
    // A column click concerns no row, so iItem is -1 and the column goes into iSubItem.
    nm.iItem = -1;
    nm.iSubItem = col;
    NotifyParent(r, &nm.hdr, LVN_COLUMNCLICK);
  });
  return t;
}

void ApplyListViewStyle(WndRecord* rec) {
  auto* t = qobject_cast<QTreeWidget*>(rec->widget.data());
  if (!t) return;
  t->setSelectionMode((rec->dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
  t->setHeaderHidden((rec->dwStyle & LVS_NOCOLUMNHEADER) != 0);
}

bool ListViewProc(WndRecord* rec, UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* t = qobject_cast<QTreeWidget*>(rec->widget.data());
  if (!t) return false;
  switch (message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP: {
      // The message's point counts from the list's corner, but the viewport starts below the
      // header: with a header 20 pixels high, y 30 becomes y 10 in the viewport.
      QPoint vp = t->viewport()->mapFrom(t, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      QTreeWidgetItem* it = t->itemAt(vp);
      NMITEMACTIVATE nm{};
      nm.iItem = it ? t->indexOfTopLevelItem(it) : -1;
      // columnAt returns -1 beyond the last column; that is reported as sub-item 0.
      nm.iSubItem = it ? std::max(t->columnAt(vp.x()), 0) : 0;
      nm.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      nm.lParam = it ? static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
      return NotifyClick(rec, message, &nm.hdr, pResult);
    }
    case WM_GETDLGCODE:
      return Answer(pResult, DLGC_WANTARROWS | DLGC_WANTCHARS);
    default:
      return false;
  }
}

}  // namespace

extern const ControlClass kListViewControl{
    .className = WC_LISTVIEW,
    .newObject = NewObject<CListCtrl>,
    .createPeer = CreateListView,
    .proc = ListViewProc,
    .nBackground = COLOR_WINDOW,
    .applyStyle = ApplyListViewStyle,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CListCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CListCtrl::GetExtendedStyle() const {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  return rec ? Data(rec)->dwExStyle : 0;
}

// Replaces the whole extended style and returns the old one. To add a bit, a caller must pass it
// together with the bits already set.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  if (rec == nullptr) return 0;
  ListData* d = Data(rec);
  DWORD dwOld = d->dwExStyle;
  d->dwExStyle = dwNewStyle;
  QTreeWidget* t = Tree(this);
  // The delegate draws the grid lines.
  if ((dwOld ^ dwNewStyle) & LVS_EX_GRIDLINES) t->viewport()->update();
  // The exclusive or picks out changed bits, so setting the same style again does not reset the
  // ticks.
  if ((dwOld ^ dwNewStyle) & LVS_EX_CHECKBOXES) {
    // Blocks the tree's own signals, so giving the rows their boxes sends no LVN_ITEMCHANGED. The
    // model behind the tree is a separate object and still updates the view.
    QSignalBlocker block(t);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = t->topLevelItem(i);
      if (dwNewStyle & LVS_EX_CHECKBOXES) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        // Records the starting state, so that the first tick counts as a change and not as a new
        // row's first state.
        d->checks[it] = false;
      } else {
        it->setData(0, Qt::CheckStateRole, QVariant());
      }
    }
  }
  return dwOld;
}

// Returns the list used before, or null. Rows already present keep their icons, because an icon is
// drawn from the list when the row is inserted or set.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  if (rec == nullptr || nImageListType < 0 || nImageListType > 2) return nullptr;
  CImageList* pOld = Data(rec)->imageLists[nImageListType];
  Data(rec)->imageLists[nImageListType] = pImageList;
  if (pImageList && nImageListType == LVSIL_SMALL) {
    // Only the small list is used for row icons, so only it decides the icon size.
    QSize s = ImageListIconSize(pImageList->GetSafeHandle());
    if (s.isValid()) Tree(this)->setIconSize(s);
  }
  return pOld;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  return rec && nImageListType >= 0 && nImageListType <= 2 ? Data(rec)->imageLists[nImageListType] : nullptr;
}

namespace {

// A shown column is never narrower than its heading needs in the font the
// header shows it in: a heading is read whole in every language. A hidden
// column (no width) stays hidden.
int WidthForHeading(QTreeWidget* t, int nCol, int cx) {
  if (cx <= 0 || t->headerItem() == nullptr) return cx;
  QHeaderView* h = t->header();
  // The text's width plus the header's margin on both sides and two pixels more. A heading 60
  // pixels wide with a margin of 4 needs 70, so a requested 50 becomes 70 while 120 stays 120.
  const int need = QFontMetrics(h->font()).horizontalAdvance(t->headerItem()->text(nCol)) +
                   2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
  return std::max(cx, need);
}

}  // namespace

// Inserts a column and returns the index it really got, or -1 on failure. Headings and widths are
// read out first, changed in lists, and written back once the tree has its new column count,
// because Qt itself can only add columns at the end.
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  if (rec == nullptr || t == nullptr || pColumn == nullptr) return -1;
  int n = t->columnCount();
  // An index out of range appends the column.
  if (nCol < 0 || nCol > n) nCol = n;
  ListData* d = Data(rec);
  QStringList labels;
  for (int i = 0; i < n; ++i) labels << t->headerItem()->text(i);
  std::vector<int> widths;
  for (int i = 0; i < n; ++i) widths.push_back(t->columnWidth(i));
  labels.insert(nCol, (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? Q(pColumn->pszText) : QString());
  int fmt = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
  d->colFormat.insert(d->colFormat.begin() + nCol, fmt);
  // A column given no width, or a negative one, starts at 50 pixels before its heading is
  // measured.
  widths.insert(widths.begin() + nCol, (pColumn->mask & LVCF_WIDTH) && pColumn->cx >= 0 ? pColumn->cx : 50);
  t->setColumnCount(n + 1);
  t->setHeaderLabels(labels);
  // Existing rows move their sub-items one column on.
  for (int r = 0; r < t->topLevelItemCount(); ++r) {
    QTreeWidgetItem* it = t->topLevelItem(r);
    // Runs from the right so that no text is overwritten before it has moved: with three columns
    // and an insertion at 1, column 3 takes 2's text, 2 takes 1's, and then 1 is emptied.
    for (int c = n; c > nCol; --c) it->setText(c, it->text(c - 1));
    if (nCol < n) it->setText(nCol, QString());
  }
  // Measures the heading, so it must come after setHeaderLabels. Only the new column may be
  // widened; the others get back the widths they had.
  widths[static_cast<size_t>(nCol)] = WidthForHeading(t, nCol, widths[static_cast<size_t>(nCol)]);
  for (int i = 0; i <= n; ++i) {
    t->setColumnWidth(i, widths[static_cast<size_t>(i)]);
    int f = d->colFormat[static_cast<size_t>(i)] & LVCFMT_JUSTIFYMASK;
    Qt::Alignment a = f == LVCFMT_RIGHT ? Qt::AlignRight : f == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    t->headerItem()->setTextAlignment(i, a | Qt::AlignVCenter);
  }
  return nCol;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  col.fmt = nFormat;
  // The value -1 stands for "not given" here and for the sub-item below, and leaves the mask bit
  // unset so that the other overload applies its default.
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

// The reverse of InsertColumn: texts close the gap, the last column is dropped, and the remaining
// headings and widths are written back.
BOOL CListCtrl::DeleteColumn(int nCol) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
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
    // Runs from the left, the opposite of insertion: with four columns and column 1 removed, 1
    // takes 2's text and 2 takes 3's, and the spare last column goes with the new count.
    for (int c = nCol; c < n - 1; ++c) it->setText(c, it->text(c + 1));
  }
  ListData* d = Data(rec);
  // Must be erased along with the column, or each format to its right would apply to the wrong
  // one.
  d->colFormat.erase(d->colFormat.begin() + nCol);
  t->setColumnCount(n - 1);
  t->setHeaderLabels(labels);
  for (int i = 0; i < n - 1; ++i) t->setColumnWidth(i, widths[static_cast<size_t>(i)]);
  return TRUE;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
  if (pColumn->mask & LVCF_FMT) pColumn->fmt = Data(rec)->colFormat[static_cast<size_t>(nCol)];
  if (pColumn->mask & LVCF_WIDTH) pColumn->cx = t->columnWidth(nCol);
  if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
    std::wstring s = t->headerItem()->text(nCol).toStdWString();
    // cchTextMax counts the closing zero, so a buffer of 8 receives at most 7 characters and is
    // still terminated.
    size_t n = std::min(s.size(), static_cast<size_t>(pColumn->cchTextMax - 1));
    wmemcpy(pColumn->pszText, s.c_str(), n);
    pColumn->pszText[n] = 0;
  }
  if (pColumn->mask & LVCF_SUBITEM) pColumn->iSubItem = nCol;
  return TRUE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !pColumn || nCol < 0 || nCol >= t->columnCount()) return FALSE;
  // The heading changes before the width is worked out, so that a longer one can widen the column
  // even when no width was passed.
  if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText) t->headerItem()->setText(nCol, Q(pColumn->pszText));
  t->setColumnWidth(nCol, WidthForHeading(t, nCol, (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : t->columnWidth(nCol)));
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
  // The two automatic widths are negative codes and not pixels, so they must be caught before the
  // value is used as a width.
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
    t->resizeColumnToContents(nCol);
  else
    t->setColumnWidth(nCol, WidthForHeading(t, nCol, cx));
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

// Adds a row and returns its index, or -1 when the sub-item is not 0, since only a whole row can
// be inserted. The item is filled before it joins the tree, and its selection is set afterwards.
int CListCtrl::InsertItem(const LVITEM* pItem) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  if (!rec || !t || !pItem || pItem->iSubItem != 0) return -1;
  int n = t->topLevelItemCount();
  int i = pItem->iItem;
  if (i < 0 || i > n) i = n;
  auto* it = new QTreeWidgetItem;
  // A QTreeWidgetItem is user-checkable by default. Leaving that flag out lets its presence mean
  // that the row has a check box.
  it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if ((pItem->mask & LVIF_TEXT) && pItem->pszText) it->setText(0, Q(pItem->pszText));
  it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>((pItem->mask & LVIF_PARAM) ? static_cast<qulonglong>(pItem->lParam) : 0));
  ListData* d = Data(rec);
  if ((pItem->mask & LVIF_IMAGE) && d->imageLists[LVSIL_SMALL])
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(d->imageLists[LVSIL_SMALL]->GetSafeHandle(), pItem->iImage))));
  // A new item knows nothing of the column formats, so each cell gets its alignment here.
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
      // Seeds the reported state, so that the user's first tick is announced.
      d->checks[it] = false;
    }
    // From here on the tree owns the item.
    t->insertTopLevelItem(i, it);
  }
  // Comes after the insertion because SetItemState finds the row by its index, and outside the
  // blocker so that the selection is reported.
  if ((pItem->mask & LVIF_STATE) && (pItem->stateMask & LVIS_SELECTED)) SetItemState(i, pItem->state, pItem->stateMask);
  return i;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  // The cast only satisfies the structure's type; the other overload reads the text and does not
  // write to it.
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

// Tells the parent first, while the row and its data can still be read, and removes the row only
// after the handler has returned.
BOOL CListCtrl::DeleteItem(int nItem) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!rec || !it) return FALSE;
  ListData* d = Data(rec);
  NMLISTVIEW nm{};
  nm.iItem = nItem;
  nm.lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>());
  NotifyParent(rec, &nm.hdr, LVN_DELETEITEM);
  // The handler may have destroyed the control or changed its rows, so the record, the tree and
  // the row are all fetched again.
  if ((rec = RecOfKind(this, kListViewControl)) == nullptr || (t = Tree(this)) == nullptr) return FALSE;
  it = Row(t, nItem);
  if (!it) return FALSE;
  // Both entries must go before the item is deleted, while its address still stands for this row.
  d->checks.erase(it);
  d->selected.erase(it);
  {
    QSignalBlocker block(t);
    delete t->takeTopLevelItem(nItem);
  }
  // A mark past the new end would point at no row.
  if (d->nSelectionMark >= t->topLevelItemCount()) d->nSelectionMark = -1;
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  if (!rec || !t) return FALSE;
  NMLISTVIEW nm{};
  nm.iItem = -1;
  // One notice covers the whole list; no LVN_DELETEITEM is sent for the single rows.
  NotifyParent(rec, &nm.hdr, LVN_DELETEALLITEMS);
  if ((rec = RecOfKind(this, kListViewControl)) == nullptr) return FALSE;
  ListData* d = Data(rec);
  QSignalBlocker block(t);
  t->clear();
  d->checks.clear();
  d->selected.clear();
  d->nSelectionMark = -1;
  return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  // A null structure gives a null row, so a single test covers both failures.
  QTreeWidgetItem* it = pItem ? Row(Tree(this), pItem->iItem) : nullptr;
  if (!it) return FALSE;
  if ((pItem->mask & LVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    std::wstring s = it->text(pItem->iSubItem).toStdWString();
    size_t n = std::min(s.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    wmemcpy(pItem->pszText, s.c_str(), n);
    pItem->pszText[n] = 0;
  }
  if (pItem->mask & LVIF_PARAM) pItem->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>());
  // The state is limited to the bits in the caller's stateMask, so a mask of 0 returns 0.
  if (pItem->mask & LVIF_STATE) pItem->state = GetItemState(pItem->iItem, pItem->stateMask);
  return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  if (pItem == nullptr) return FALSE;
  return SetItem(pItem->iItem, pItem->iSubItem, pItem->mask, pItem->pszText, pItem->iImage, pItem->state, pItem->stateMask,
                 pItem->lParam);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  // The lower limit of one lets sub-item 0 be set even before the list has any columns.
  if (!rec || !it || nSubItem < 0 || nSubItem >= std::max(1, t->columnCount())) return FALSE;
  if ((nMask & LVIF_TEXT) && lpszItem) it->setText(nSubItem, Q(lpszItem));
  if (nMask & LVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
  ListData* d = Data(rec);
  if ((nMask & LVIF_IMAGE) && d->imageLists[LVSIL_SMALL])
    it->setIcon(nSubItem, QIcon(QPixmap::fromImage(ImageListImage(d->imageLists[LVSIL_SMALL]->GetSafeHandle(), nImage))));
  // Goes through SetItemState, whose signals are not blocked here, so a changed selection or check
  // is reported to the parent.
  if (nMask & LVIF_STATE) SetItemState(nItem, nState, nStateMask);
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  QTreeWidgetItem* it = Row(Tree(this), nItem);
  return it ? C(it->text(nSubItem)) : CString();
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  if (lpszText == nullptr || nLen <= 0) return 0;
  CString s = GetItemText(nItem, nSubItem);
  // One place is kept for the closing zero: a text of 10 characters and a buffer of 5 give 4
  // characters and the return value 4.
  int n = std::min(s.GetLength(), nLen - 1);
  wmemcpy(lpszText, s.GetString(), static_cast<size_t>(n));
  lpszText[n] = 0;
  return n;
}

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
  // A missing row also gives 0, so the result alone cannot tell it from a row whose data is 0.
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

// Builds the Windows state bits from Qt's selection, current item and check box, then keeps only
// those asked for. A row without a box has no state image bits at all.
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

// Changes only the bits named in nMask, on one row or, with index -1, on all of them. Signals stay
// on, so the changes reach the parent as the user's own would.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  auto apply = [&](QTreeWidgetItem* it) {
    if (nMask & LVIS_FOCUSED) {
      // NoUpdate moves the focus without touching the selection, which has its own bit below.
      if (nState & LVIS_FOCUSED) t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    }
    if (nMask & LVIS_SELECTED) it->setSelected((nState & LVIS_SELECTED) != 0);
    // The image index sits from bit 12 up: 0x2000 shifted down gives 2 and ticks the box, and
    // other values clear it. Rows without a box are passed over.
    if ((nMask & LVIS_STATEIMAGEMASK) && (it->flags() & Qt::ItemIsUserCheckable))
      it->setCheckState(0, ((nState & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
  };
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

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
  QTreeWidgetItem* it = Row(Tree(this), nItem);
  if (!it) return FALSE;
  // A row without a box is given one first, whatever the list's extended style. ReportListCheck
  // still sends nothing unless LVS_EX_CHECKBOXES is set.
  if (!(it->flags() & Qt::ItemIsUserCheckable)) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

UINT CListCtrl::GetSelectedCount() const {
  QTreeWidget* t = Tree(this);
  return t ? static_cast<UINT>(t->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  return rec ? Data(rec)->nSelectionMark : -1;
}

int CListCtrl::SetSelectionMark(int iIndex) {
  WndRecord* rec = RecOfKind(this, kListViewControl);
  if (!rec) return -1;
  int nOld = Data(rec)->nSelectionMark;
  // The index is stored without a range check; DeleteItem resets a mark that lies past the end.
  Data(rec)->nSelectionMark = iIndex;
  return nOld;
}

// Searches forward from the row after nItem, so -1 starts at the top. Selected and focused
// together must both hold, and with neither flag the next row is returned.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  QTreeWidget* t = Tree(this);
  if (!t) return -1;
  int n = t->topLevelItemCount();
  // Above and below are answered from the position alone, before any state is looked at.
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

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  // A POSITION holds the index plus one, so that row 0 is not mistaken for the null that ends the
  // walk.
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(i + 1));
}

// Returns the row that pos stands for and moves pos to the next selected one. With rows 2 and 5
// selected pos starts at 3; the first call returns 2 and sets 6, the second returns 5 and sets
// null. Callers must stop at null.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(next + 1));
  return i;
}

// Looks for a row by item data or by the text of column 0, starting after nStart; -1 searches from
// the top, and nStart must otherwise be an existing row.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
  QTreeWidget* t = Tree(this);
  if (!t || !pFindInfo) return -1;
  int n = t->topLevelItemCount();
  for (int k = 1; k <= n; ++k) {
    int i = nStart + k;
    if (i >= n) {
      if (!(pFindInfo->flags & LVFI_WRAP)) break;
      // With five rows and nStart 3 the order is 4, 0, 1, 2, 3, so the starting row is itself
      // tried last.
      i -= n;
    }
    QTreeWidgetItem* it = t->topLevelItem(i);
    // The item data takes precedence: when this flag is set the text is not compared.
    if (pFindInfo->flags & LVFI_PARAM) {
      if (static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) == pFindInfo->lParam) return i;
    } else if (pFindInfo->psz) {
      QString s = Q(pFindInfo->psz);
      // A partial match means the beginning of the text, not any part of it; case is ignored
      // either way.
      bool match = (pFindInfo->flags & LVFI_PARTIAL) ? it->text(0).startsWith(s, Qt::CaseInsensitive)
                                                     : QString::compare(it->text(0), s, Qt::CaseInsensitive) == 0;
      if (match) return i;
    }
  }
  return -1;
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
  QTreeWidget* t = Tree(this);
  if (!t || !pHitTestInfo) return -1;
  // The caller's point is relative to the whole control, header included, while Qt finds items by
  // viewport position.
  QPoint vp = t->viewport()->mapFrom(t, QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y));
  QTreeWidgetItem* it = t->itemAt(vp);
  pHitTestInfo->iItem = it ? t->indexOfTopLevelItem(it) : -1;
  pHitTestInfo->iSubItem = it ? std::max(0, t->columnAt(vp.x())) : 0;
  pHitTestInfo->flags = it ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  // The check box lies inside the row, so it is tested last and replaces the label flag.
  if (it && CheckBoxRect(t, it).contains(vp)) pHitTestInfo->flags = LVHT_ONITEMSTATEICON;
  return pHitTestInfo->iItem;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info{};
  info.pt = pt;
  int i = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return i;
}

// HitTest already fills in the sub-item, so the two calls share one answer.
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return HitTest(pInfo); }

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const {
  QTreeWidget* t = Tree(this);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it || !lpRect) return FALSE;
  QRect r = t->visualItemRect(it);
  // Moves the row from viewport to control coordinates, the reverse of the step in HitTest, so
  // that the result can be used with the same points.
  QPoint o = t->viewport()->mapTo(t, QPoint(0, 0));
  r.translate(o);
  int right = o.x();
  // The row is taken to reach at least across all columns: with the viewport at x 1 and columns of
  // 100 and 50, its right edge is no less than 151.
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
  // Qt's column position already allows for horizontal scrolling; only the viewport's offset has
  // to be added.
  int x = t->columnViewportPosition(iSubItem) + o.x();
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
  // Probes a point just inside the viewport's corner; an empty list has no row there and gives 0.
  QTreeWidgetItem* it = t ? t->itemAt(QPoint(1, 1)) : nullptr;
  return it ? t->indexOfTopLevelItem(it) : 0;
}

int CListCtrl::GetCountPerPage() const {
  QTreeWidget* t = Tree(this);
  if (!t) return 0;
  // The first row stands for all of them, since the rows have a uniform height. An empty list has
  // none to measure, so the height is estimated from the font.
  int h = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : t->fontMetrics().height() + 4;
  // Whole rows only: a viewport of 205 pixels with rows of 20 gives 10.
  return h > 0 ? t->viewport()->height() / h : 0;
}

// Sorts by the caller's function, which receives the item data of two rows and not their indexes.
// The rows are taken out, ordered and put back as the same objects, so the check states keyed by
// their addresses stay valid.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  QTreeWidget* t = Tree(this);
  if (!t || !pfnCompare) return FALSE;
  QSignalBlocker block(t);
  std::vector<QTreeWidgetItem*> items;
  while (t->topLevelItemCount()) items.push_back(t->takeTopLevelItem(0));
  // A negative answer puts the first row ahead. Rows that compare equal keep their order, so
  // sorting by one column and then another keeps the first order within equal values.
  std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return pfnCompare(static_cast<LPARAM>(a->data(0, Qt::UserRole).value<qulonglong>()),
                      static_cast<LPARAM>(b->data(0, Qt::UserRole).value<qulonglong>()), static_cast<LPARAM>(dwData)) < 0;
  });
  for (QTreeWidgetItem* it : items) t->addTopLevelItem(it);
  return TRUE;
}

BOOL CListCtrl::RedrawItems(int, int) {
  // The whole viewport is repainted whatever range was given.
  if (QTreeWidget* t = Tree(this)) t->viewport()->update();
  return TRUE;
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  SetPaletteColor(t, QPalette::Base, cr);
  return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
  QTreeWidget* t = Tree(this);
  if (!t) return FALSE;
  SetPaletteColor(t, QPalette::Text, cr);
  return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF) { return TRUE; }
CEdit* CListCtrl::EditLabel(int) { return nullptr; }

// Ticks a row's box by sending the tree real mouse events, so that the change takes the same path
// as a user's click and ends in ReportListCheck. It returns FALSE, without clicking, when the
// control cannot take input or the row has no box.
BOOL port::user::ClickCheckBox(CWnd* pList, int nItem) {
  using namespace port::qt;
  WndRecord* rec = RecOfKind(pList, kListViewControl);
  if (!rec || !IsWindowEnabled(rec->hWnd) || !IsWindowVisible(rec->hWnd) || InputHeldFrom(rec->hWnd)) return FALSE;
  QTreeWidget* t = Tree(pList);
  QTreeWidgetItem* it = Row(t, nItem);
  if (!it) return FALSE;
  // Scrolling comes first because the box is measured in viewport coordinates, which scrolling
  // changes.
  t->scrollToItem(it);
  QRect box = CheckBoxRect(t, it);
  if (box.isEmpty()) return FALSE;
  // The handle is copied now, since the record may be gone once the press has been handled.
  HWND hWnd = rec->hWnd;
  QWidget* vp = t->viewport();
  QPointF local(box.center());
  QPointF global(vp->mapToGlobal(box.center()));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(vp, &press);
  // A handler run by the press may have destroyed the control and its viewport with it, so the
  // release must not be sent then.
  if (Rec(hWnd) == nullptr) return TRUE;
  // The second button argument is the state after the event, so it is empty for a release; Qt's
  // delegate toggles the box on this event.
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(vp, &release);
  return TRUE;
}
