// The tree control ("SysTreeView32") over QTreeWidget: items under items with
// item data, images, check boxes, expansion and selection, and the
// notifications (TVN_SELCHANGED, TVN_ITEMEXPANDED, NM_CLICK, ...). An HTREEITEM
// is the QTreeWidgetItem it stands for.
#include <QTreeWidget>
#include <algorithm>

#include "gdi/qtdc.h"
#include "win/controls/control.h"

namespace port::qt {

// Puts the MFC-style tree API on a QTreeWidget, with the widget items themselves holding text,
// data, check state and expansion. Each handle is a bare item pointer, so the methods turn handles
// into items, act on the widget and turn the results back. Calls that create items or touch image
// lists also go through the window record, whose extra data holds the image list pointers. In the
// other direction, Qt signals connected when the widget is created become notifications to the
// parent window. A handle is valid only while its item exists: deleting an item, an ancestor of it
// or the whole tree leaves it dangling.
extern const ControlClass kTreeViewControl;

namespace {

// Kept with the window record and indexed by the TVSIL_ type, 0 to 2. The pointers are borrowed:
// nothing here deletes an image list, so a list has to outlive its use by the tree.
struct TreeData {
  CImageList* imageLists[3]{nullptr, nullptr, nullptr};
};

TreeData* TreeDataOf(WndRecord* rec) { return rec ? ExtraOf<TreeData>(rec) : nullptr; }

QTreeWidget* TreeWidgetOf(const CWnd* pWnd) { return PeerOf<QTreeWidget>(pWnd); }

// A null item, as when there was no previous selection, gives a zero handle, lParam and state. The
// mask still names all three fields, so a receiver has to test hItem.
TVITEMW TreeItemOf(QTreeWidgetItem* it) {
  TVITEMW tv{};
  tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  tv.hItem = reinterpret_cast<HTREEITEM>(it);
  tv.lParam = it ? static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qulonglong>()) : 0;
  tv.state = it && it->isSelected() ? TVIS_SELECTED : 0;
  return tv;
}

// The TVI_ constants are marker values and not addresses, so they must become null before anything
// dereferences them. Callers read that null by context: as a parent it means the top level, as an
// insertion point "no particular sibling", and for most item methods failure.
QTreeWidgetItem* TI(HTREEITEM h) {
  return h == nullptr || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT ? nullptr
                                                                                          : reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM TH(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }

QWidget* CreateTreeView(WndRecord* rec, QWidget* parent) {
  HWND hWnd = rec->hWnd;
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  t->setRootIsDecorated((rec->dwStyle & TVS_LINESATROOT) != 0);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The lambdas keep the window handle and not the record, and look the record up at each signal;
  // a signal that comes once the record is gone is dropped. This one follows Qt's current item, so
  // a selection made by SelectItem notifies the parent just as a click does.
  QObject::connect(t, &QTreeWidget::currentItemChanged, [hWnd](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    WndRecord* r = Rec(hWnd);
    if (r == nullptr) return;
    NMTREEVIEW nm{};
    nm.action = TVC_UNKNOWN;
    nm.itemOld = TreeItemOf(before);
    nm.itemNew = TreeItemOf(now);
    NotifyParent(r, &nm.hdr, TVN_SELCHANGED);
  });
  // Qt signals after the item has opened or closed, so the parent hears of a finished change. Both
  // connections below hold their own copy of this lambda, which therefore outlives the function.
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

bool TreeViewProc(WndRecord* rec, UINT message, WPARAM, LPARAM, LRESULT* pResult) {
  // With the widget gone, or of another kind, the cast gives null and every message is left
  // unhandled.
  if (!qobject_cast<QTreeWidget*>(rec->widget.data())) return false;
  switch (message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP: {
      NMHDR hdr{};
      return NotifyClick(rec, message, &hdr, pResult);
    }
    case WM_GETDLGCODE:
      // Tells a dialog's keyboard handling to leave arrow keys and characters to the tree, which
      // needs them to move between items.
      return Answer(pResult, DLGC_WANTARROWS | DLGC_WANTCHARS);
    default:
      return false;
  }
}

}  // namespace

// A const object at namespace scope has internal linkage unless declared extern. RecOfKind is
// given this object to find the tree's record.
extern const ControlClass kTreeViewControl{
    .className = WC_TREEVIEW,
    .newObject = NewObject<CTreeCtrl>,
    .createPeer = CreateTreeView,
    .proc = TreeViewProc,
    .nBackground = COLOR_WINDOW,
};

}  // namespace port::qt

// ---------------------------------------------------------------------------
// CTreeCtrl

using namespace port::qt;

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The other overloads all end here. The item is filled in completely while it stands alone, then
// placed among its siblings, and its expansion is set last.
HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
  WndRecord* rec = RecOfKind(this, kTreeViewControl);
  QTreeWidget* t = TreeWidgetOf(this);
  if (!rec || !t || !lpInsertStruct) return nullptr;
  const TVITEMW& tv = lpInsertStruct->item;
  auto* it = new QTreeWidgetItem;
  // This replaces Qt's default flags, which include ItemIsUserCheckable. GetItemState and
  // SetItemState take that flag as the sign of a check box, so it may be set only on items that
  // have one.
  it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if ((tv.mask & TVIF_TEXT) && tv.pszText) it->setText(0, Q(tv.pszText));
  // The data travels as an unsigned 64-bit value and is cast back on reading, so an lParam of -1
  // returns as -1. Without TVIF_PARAM the item holds 0.
  it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>((tv.mask & TVIF_PARAM) ? static_cast<qulonglong>(tv.lParam) : 0));
  TreeData* d = TreeDataOf(rec);
  if ((tv.mask & TVIF_IMAGE) && d->imageLists[TVSIL_NORMAL])
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(d->imageLists[TVSIL_NORMAL]->GetSafeHandle(), tv.iImage))));
  if (rec->dwStyle & TVS_CHECKBOXES) {
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, Qt::Unchecked);
  }
  QTreeWidgetItem* parent = TI(lpInsertStruct->hParent);
  int count = parent ? parent->childCount() : t->topLevelItemCount();
  auto child = [&](int i) { return parent ? parent->child(i) : t->topLevelItem(i); };
  // The end is the default place. It serves TVI_LAST, a null handle and a sibling that is not
  // found under this parent.
  int pos = count;
  HTREEITEM after = lpInsertStruct->hInsertAfter;
  if (after == TVI_FIRST) {
    pos = 0;
  } else if (after == TVI_SORT) {
    // Walks past every sibling whose text sorts before or equal to the new one, ignoring case.
    // With "a" and "C" present, "B" passes "a", stops at "C" and gets position 1; a second "a"
    // would land after the first. The result is in order only if the siblings already were.
    pos = 0;
    while (pos < count && QString::compare(child(pos)->text(0), it->text(0), Qt::CaseInsensitive) <= 0) ++pos;
  } else if (TI(after)) {
    for (int i = 0; i < count; ++i)
      if (child(i) == TI(after)) pos = i + 1;
  }
  // Keeps the insertion and the initial expansion from reaching the parent window as
  // notifications.
  QSignalBlocker block(t);
  if (parent)
    parent->insertChild(pos, it);
  else
    t->insertTopLevelItem(pos, it);
  // Has to follow the insertion, because expansion is kept by the tree view and an item outside a
  // tree has none to set.
  if ((tv.mask & TVIF_STATE) && (tv.stateMask & TVIS_EXPANDED)) it->setExpanded((tv.state & TVIS_EXPANDED) != 0);
  return TH(it);
}

// Only TVIF_TEXT is in the mask, so the zeros passed for the other fields are never read.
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
  // The cast only satisfies the struct's type: the insertion reads the text and does not write to
  // it.
  ins.item.pszText = const_cast<LPTSTR>(lpszItem);
  ins.item.iImage = nImage;
  ins.item.iSelectedImage = nSelectedImage;
  ins.item.state = nState;
  ins.item.stateMask = nStateMask;
  ins.item.lParam = lParam;
  return InsertItem(&ins);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  QTreeWidget* t = TreeWidgetOf(this);
  if (!t) return FALSE;
  // Must come before TI, which would turn TVI_ROOT into the same null as a failed lookup.
  if (hItem == TVI_ROOT || hItem == nullptr) return DeleteAllItems();
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  // The item's destructor takes it out of the tree and deletes its children too. Signals are not
  // blocked here, so deleting the current item can send TVN_SELCHANGED, unlike DeleteAllItems.
  delete it;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  QTreeWidget* t = TreeWidgetOf(this);
  if (!t) return FALSE;
  // Without the blocker, clearing a tree that has a current item could send TVN_SELCHANGED in the
  // middle of the removal.
  QSignalBlocker block(t);
  t->clear();
  return TRUE;
}

UINT CTreeCtrl::GetCount() const {
  QTreeWidget* t = TreeWidgetOf(this);
  if (!t) return 0;
  UINT n = 0;
  // The iterator goes through the whole tree depth first, so children of collapsed items count as
  // well.
  QTreeWidgetItemIterator iter(t);
  while (*iter) {
    ++n;
    ++iter;
  }
  return n;
}

// Gives the first of possibly several top-level items; the rest are reached through
// GetNextSiblingItem.
HTREEITEM CTreeCtrl::GetRootItem() const {
  QTreeWidget* t = TreeWidgetOf(this);
  return t && t->topLevelItemCount() ? TH(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
  if (hItem == TVI_ROOT || hItem == nullptr) return GetRootItem();
  QTreeWidgetItem* it = TI(hItem);
  return it && it->childCount() ? TH(it->child(0)) : nullptr;
}

// An item does not know its own position, so its index is looked up in the parent, or in the tree
// for a top-level item whose parent() is null. The last sibling gives null, as does an index of
// -1.
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
  QTreeWidget* t = TreeWidgetOf(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it) return nullptr;
  QTreeWidgetItem* p = it->parent();
  int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
  int n = p ? p->childCount() : t->topLevelItemCount();
  if (i < 0 || i + 1 >= n) return nullptr;
  return TH(p ? p->child(i + 1) : t->topLevelItem(i + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
  QTreeWidget* t = TreeWidgetOf(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it) return nullptr;
  QTreeWidgetItem* p = it->parent();
  int i = p ? p->indexOfChild(it) : t->indexOfTopLevelItem(it);
  // Covers both the first sibling (0) and an item that was not found (-1).
  if (i <= 0) return nullptr;
  return TH(p ? p->child(i - 1) : t->topLevelItem(i - 1));
}

// A top-level item gives null and not TVI_ROOT, so a loop climbing the parents ends there.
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
    case TVGN_NEXTVISIBLE: {
      QTreeWidget* t = TreeWidgetOf(this);
      QTreeWidgetItem* it = TI(hItem);
      // itemBelow follows the rows as displayed: it enters the children of expanded items and
      // skips those of collapsed ones.
      return t && it ? TH(t->itemBelow(it)) : nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      QTreeWidget* t = TreeWidgetOf(this);
      QTreeWidgetItem* it = TI(hItem);
      return t && it ? TH(t->itemAbove(it)) : nullptr;
    }
    default: return nullptr;
  }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  QTreeWidget* t = TreeWidgetOf(this);
  return t ? TH(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it && it->childCount() > 0;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
  QTreeWidget* t = TreeWidgetOf(this);
  if (!t) return FALSE;
  if (nCode == TVGN_CARET) {
    QTreeWidgetItem* it = TI(hItem);
    if (it) {
      // Opens every ancestor so that the selected row can be seen. Each one that was closed sends
      // TVN_ITEMEXPANDED, before the TVN_SELCHANGED of the selection itself.
      for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
      t->setCurrentItem(it);
    } else {
      // Current item and selection are separate in Qt: GetSelectedItem reads the first and
      // GetItemState the second, so both are cleared.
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

// Fills only the fields named in the mask and leaves the others as the caller set them.
BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
  QTreeWidgetItem* it = pItem ? TI(pItem->hItem) : nullptr;
  if (!it) return FALSE;
  if ((pItem->mask & TVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    std::wstring s = it->text(0).toStdWString();
    // One place is kept for the terminator: with cchTextMax 4, "Hello" gives n = 3 and the buffer
    // holds "Hel" and a zero.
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

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return 0;
  UINT s = 0;
  if (it->isSelected()) s |= TVIS_SELECTED;
  if (it->isExpanded()) s |= TVIS_EXPANDED;
  if (it->font(0).bold()) s |= TVIS_BOLD;
  // The check box is reported as a state image index in bits 12 to 15: 1 for unchecked (0x1000), 2
  // for checked (0x2000). Items without a check box report 0 there.
  if (it->flags() & Qt::ItemIsUserCheckable) s |= static_cast<UINT>(INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1));
  return s & nStateMask;
}

// Only states named in nStateMask change; a bit set in nState alone has no effect.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  if (nStateMask & TVIS_EXPANDED) it->setExpanded((nState & TVIS_EXPANDED) != 0);
  if (nStateMask & TVIS_SELECTED) it->setSelected((nState & TVIS_SELECTED) != 0);
  if (nStateMask & TVIS_BOLD) {
    // font() returns a copy, so the changed font has to be given back to the item.
    QFont f = it->font(0);
    f.setBold((nState & TVIS_BOLD) != 0);
    it->setFont(0, f);
  }
  // The reverse of GetItemState: 0x2000 >> 12 is 2 and checks the box, any other index unchecks
  // it. An item without a check box is left alone, whereas SetCheck would give it one.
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

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  WndRecord* rec = RecOfKind(this, kTreeViewControl);
  QTreeWidgetItem* it = TI(hItem);
  if (!rec || !it) return FALSE;
  // Both indices are stored beside the item data, in the next two roles, for GetItemImage to read.
  // The icon itself is made from nImage alone, and only if a normal image list is set.
  it->setData(0, Qt::UserRole + 1, nImage);
  it->setData(0, Qt::UserRole + 2, nSelectedImage);
  if (CImageList* il = TreeDataOf(rec)->imageLists[TVSIL_NORMAL])
    it->setIcon(0, QIcon(QPixmap::fromImage(ImageListImage(il->GetSafeHandle(), nImage))));
  return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
  QTreeWidgetItem* it = TI(hItem);
  return it && it->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
  QTreeWidgetItem* it = TI(hItem);
  if (!it) return FALSE;
  // Makes the call work in a tree without TVS_CHECKBOXES too; from then on GetItemState reports a
  // state image for this item.
  if (!(it->flags() & Qt::ItemIsUserCheckable)) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL) const {
  QTreeWidget* t = TreeWidgetOf(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it || !lpRect) return FALSE;
  // Qt gives the rectangle relative to the viewport; adding the viewport's offset in the widget
  // makes it relative to the tree. HitTest converts the other way.
  QRect r = t->visualItemRect(it).translated(t->viewport()->mapTo(t, QPoint(0, 0)));
  // An item that is not laid out, such as one under a collapsed parent, has an empty rectangle and
  // counts as a failure.
  if (r.isEmpty()) return FALSE;
  *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  // QRect's right() and bottom() are the last pixels inside while a RECT's edges lie just outside,
  // hence the + 1 above: left 0 and width 100 give right() 99 and a RECT right of 100.
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  QTreeWidget* t = TreeWidgetOf(this);
  if (!t) return nullptr;
  QTreeWidgetItem* it = t->itemAt(t->viewport()->mapFrom(t, QPoint(pt.x, pt.y)));
  if (pFlags) *pFlags = it ? TVHT_ONITEMLABEL : TVHT_NOWHERE;
  return TH(it);
}

// Writes both results, item and flags, into the caller's struct; on a miss hItem becomes null.
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
  if (!pHitTestInfo) return nullptr;
  pHitTestInfo->hItem = HitTest(CPoint(pHitTestInfo->pt), &pHitTestInfo->flags);
  return pHitTestInfo->hItem;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  QTreeWidget* t = TreeWidgetOf(this);
  QTreeWidgetItem* it = TI(hItem);
  if (!t || !it) return FALSE;
  // The ancestors are opened first, since a row under a collapsed parent has no place to scroll
  // to.
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
  t->scrollToItem(it);
  return TRUE;
}

// Hands back the previous list without deleting it, so its owner can dispose of it. The range
// check keeps the type within the three slots of TreeData.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  WndRecord* rec = RecOfKind(this, kTreeViewControl);
  if (!rec || nImageListType < 0 || nImageListType > 2) return nullptr;
  CImageList* pOld = TreeDataOf(rec)->imageLists[nImageListType];
  TreeDataOf(rec)->imageLists[nImageListType] = pImageList;
  return pOld;
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const {
  WndRecord* rec = RecOfKind(this, kTreeViewControl);
  return rec && nImageList >= 0 && nImageList <= 2 ? TreeDataOf(rec)->imageLists[nImageList] : nullptr;
}

// TVI_ROOT and null both become a null item and so sort from the top of the tree.
BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
  QTreeWidget* t = TreeWidgetOf(this);
  if (!t) return FALSE;
  if (QTreeWidgetItem* it = TI(hItem))
    it->sortChildren(0, Qt::AscendingOrder);
  else
    t->sortItems(0, Qt::AscendingOrder);
  return TRUE;
}

