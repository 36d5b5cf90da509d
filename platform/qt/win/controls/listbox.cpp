// The list box ("ListBox") over QListWidget: single, multiple and extended
// selection, sorted items with item data, and the LBN_ notifications of
// LBS_NOTIFY.
#include <QListWidget>

#include "win/controls/control.h"

namespace port::qt {
namespace {

// Answers the Windows list box messages from a QListWidget, which holds the texts, the selection
// and, under Qt::UserRole, the item data. Messages enter through ListBoxProc, which checks row
// numbers against the current count and hands selection and insertion to small helpers. Changes
// made in the widget go the other way, from Qt signals to parent notifications. Items from a
// dialog template are sent as ordinary messages, so they follow the same path as items added at
// run time.
QStringList ListItems(QListWidget* lw) {
  QStringList l;
  for (int i = 0; i < lw->count(); ++i) l << lw->item(i)->text();
  return l;
}

QWidget* CreateListBox(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* lw = new QListWidget(parent);
  // The order of the tests decides when several style bits are set: extended selection wins over
  // multiple, and multiple over none.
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
    // The style is read when the signal arrives, so a later change of LBS_NOTIFY in the record
    // takes effect at once.
    if (r && (r->dwStyle & LBS_NOTIFY)) NotifyParent(r, LBN_SELCHANGE);
  });
  QObject::connect(lw, &QListWidget::itemDoubleClicked, [hWnd](QListWidgetItem*) {
    WndRecord* r = Rec(hWnd);
    if (r && (r->dwStyle & LBS_NOTIFY)) NotifyParent(r, LBN_DBLCLK);
  });
  return lw;
}

void ApplyListBoxColors(WndRecord* rec) { ApplyParentColors(rec, WM_CTLCOLORLISTBOX, kWindowRoles); }

void FinishListBoxFromTemplate(CWnd* pCtrl, const port::DlgItem& item) {
  // Going through LB_ADDSTRING lets LBS_SORT place the template's items too.
  for (const CString& s : item.initItems) pCtrl->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.GetString()));
}

LRESULT SetCurSel(QListWidget* lw, QListWidgetItem* it) {
  Quiet q(lw);
  lw->clearSelection();
  // No item means "select nothing", and LB_ERR is the answer even though the selection was
  // cleared, as Windows does for index -1.
  if (!it) {
    // NoUpdate moves only the current row and leaves the selection, already cleared, untouched.
    lw->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    return LB_ERR;
  }
  lw->setCurrentItem(it);
  it->setSelected(true);
  lw->scrollToItem(it);
  return lw->row(it);
}

LRESULT SetSel(QListWidget* lw, QListWidgetItem* it, bool bAll, bool bSelect) {
  Quiet q(lw);
  // The all-rows form comes before the null test because index -1 also yields a null item.
  if (bAll) {
    for (int i = 0; i < lw->count(); ++i) lw->item(i)->setSelected(bSelect);
    return 0;
  }
  if (!it) return LB_ERR;
  it->setSelected(bSelect);
  return 0;
}

LRESULT InsertItem(QListWidget* lw, int i, const QString& text) {
  Quiet q(lw);
  auto* it = new QListWidgetItem(text);
  // The data starts at 0, so LB_GETITEMDATA has a defined answer before LB_SETITEMDATA is used.
  it->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
  // The list widget takes ownership of the item. The caller has already brought the index into 0
  // to count.
  lw->insertItem(i, it);
  return i;
}

bool ListBoxProc(WndRecord* rec, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* lw = qobject_cast<QListWidget*>(rec->widget.data());
  if (!lw) return false;
  int n = lw->count();
  bool bMulti = lw->selectionMode() == QAbstractItemView::MultiSelection ||
                lw->selectionMode() == QAbstractItemView::ExtendedSelection;
  auto item = [&](WPARAM i) -> QListWidgetItem* {
    // Going through the signed type turns an all-ones WPARAM into -1, which the range test then
    // rejects instead of reading as a huge row number.
    int k = static_cast<int>(static_cast<INT_PTR>(i));
    return k >= 0 && k < n ? lw->item(k) : nullptr;
  };
  switch (message) {
    case LB_GETCOUNT: return Answer(pResult, n);
    case LB_GETCURSEL:
      // With multiple selection the answer is the current row, whether or not it is selected; with
      // single selection it is the selected row.
      if (bMulti) return Answer(pResult, lw->currentRow() < 0 ? LB_ERR : lw->currentRow());
      return Answer(pResult, lw->selectedItems().isEmpty() ? LB_ERR : lw->row(lw->selectedItems().front()));
    case LB_SETCURSEL:
      return Answer(pResult, SetCurSel(lw, item(wParam)));
    case LB_GETSEL: {
      QListWidgetItem* it = item(wParam);
      return Answer(pResult, it ? (it->isSelected() ? 1 : 0) : LB_ERR);
    }
    case LB_SETSEL:
      // This message carries the row in lParam and the on/off flag in wParam, the reverse of what
      // the neighbouring cases suggest.
      return Answer(pResult, SetSel(lw, item(static_cast<WPARAM>(lParam)), static_cast<int>(static_cast<INT_PTR>(lParam)) == -1,
                                    wParam != 0));
    case LB_GETSELCOUNT: return Answer(pResult, bMulti ? lw->selectedItems().size() : LB_ERR);
    case LB_GETSELITEMS: {
      int nMax = static_cast<int>(wParam);
      auto* out = reinterpret_cast<int*>(lParam);
      int k = 0;
      // Rows are written in ascending order up to the caller's capacity: with rows 1, 3 and 4
      // selected and room for two, it writes 1 and 3 and returns 2.
      for (int i = 0; i < n && k < nMax; ++i)
        if (lw->item(i)->isSelected()) out[k++] = i;
      return Answer(pResult, k);
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      // Only LB_ADDSTRING honours LBS_SORT; LB_INSERTSTRING keeps the caller's index.
      if (message == LB_ADDSTRING) i = (rec->dwStyle & LBS_SORT) ? SortedIndex(ListItems(lw), text) : n;
      // An index of -1, or one past the end, appends.
      if (i < 0 || i > n) i = n;
      return Answer(pResult, InsertItem(lw, i, text));
    }
    case LB_DELETESTRING: {
      QListWidgetItem* it = item(wParam);
      if (!it) return Answer(pResult, LB_ERR);
      Quiet q(lw);
      // takeItem hands ownership back to the caller, so the item must be deleted here or it would
      // leak.
      delete lw->takeItem(lw->row(it));
      return Answer(pResult, lw->count());
    }
    case LB_RESETCONTENT: {
      Quiet q(lw);
      lw->clear();
      return Answer(pResult, 0);
    }
    case LB_GETTEXT: {
      QListWidgetItem* it = item(wParam);
      return Answer(pResult, it ? CopyText(it->text(), lParam) : LB_ERR);
    }
    case LB_GETTEXTLEN: {
      QListWidgetItem* it = item(wParam);
      // The length is counted in wchar_t units, since that is what a caller's buffer is made of.
      return Answer(pResult, it ? static_cast<LRESULT>(it->text().toStdWString().size()) : LB_ERR);
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      int i = FindItem(ListItems(lw), static_cast<int>(static_cast<INT_PTR>(wParam)), Q(reinterpret_cast<LPCWSTR>(lParam)),
                       message == LB_FINDSTRINGEXACT);
      // The search is shared by the three messages; only LB_SELECTSTRING also selects what it
      // found, and a failed search leaves the selection as it was.
      if (message == LB_SELECTSTRING && i >= 0) SetCurSel(lw, lw->item(i));
      return Answer(pResult, i < 0 ? LB_ERR : i);
    }
    case LB_GETITEMDATA: {
      QListWidgetItem* it = item(wParam);
      return Answer(pResult, it ? static_cast<LRESULT>(it->data(Qt::UserRole).value<qulonglong>()) : LB_ERR);
    }
    case LB_SETITEMDATA: {
      QListWidgetItem* it = item(wParam);
      if (!it) return Answer(pResult, LB_ERR);
      it->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
      return Answer(pResult, 0);
    }
    case LB_GETTOPINDEX: {
      // The top row is found by probing a point just inside the upper left corner; an empty list
      // has no item there and answers 0.
      QListWidgetItem* it = lw->itemAt(2, 2);
      return Answer(pResult, it ? lw->row(it) : 0);
    }
    case LB_SETTOPINDEX: {
      QListWidgetItem* it = item(wParam);
      if (!it) return Answer(pResult, LB_ERR);
      lw->scrollToItem(it, QAbstractItemView::PositionAtTop);
      return Answer(pResult, 0);
    }
    case LB_GETITEMRECT: {
      QListWidgetItem* it = item(wParam);
      if (!it || !lParam) return Answer(pResult, LB_ERR);
      // QRect's right and bottom are the last pixels inside, while RECT's lie one beyond: a row at
      // left 0 and 100 wide has right() 99 and is returned as 100.
      QRect r = lw->visualItemRect(it);
      *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
      return Answer(pResult, 0);
    }
    case LB_SETITEMHEIGHT: return Answer(pResult, 0);
    case LB_GETITEMHEIGHT: return Answer(pResult, lw->fontMetrics().height() + 2);
    case WM_GETDLGCODE: return Answer(pResult, DLGC_WANTARROWS | DLGC_WANTCHARS);
    default: return false;
  }
}

}  // namespace

extern const ControlClass kListBoxControl{
    .className = L"ListBox",
    .newObject = NewObject<CListBox>,
    .createPeer = CreateListBox,
    .proc = ListBoxProc,
    .focus = {LBN_SETFOCUS, LBN_KILLFOCUS, LBS_NOTIFY},
    .nBackground = COLOR_WINDOW,
    .applyColors = ApplyListBoxColors,
    .fromTemplate = FinishListBoxFromTemplate,
};

}  // namespace port::qt
