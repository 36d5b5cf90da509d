/*
 * A window that draws a header and a tree of items with two texts each. m_items owns the items,
 * while m_roots and the children lists only point to them, and a handle is simply an item's
 * address, checked by ItemOf before use. Shown flattens the open part of the tree into rows;
 * painting, GetItemRect and HitTest all use that order, with row i drawn at i + 1 row heights
 * because the header takes the first. Changes to what is drawn invalidate the window, and the
 * mouse handlers select before they notify the parent.
 */
#include "TreeListCtrl.h"

#include <algorithm>


IMPLEMENT_DYNAMIC(CTreeListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTreeListCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

BOOL CTreeListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The class has no background brush; OnPaint fills the whole client area itself.
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
  return CWnd::Create(lpszClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CTreeListCtrl::InsertColumn(int nCol, LPCTSTR lpszHeading, int /*nFormat*/, int nWidth) {
  // An index out of range is moved to the nearest end, so 99 with two columns becomes 2. The
  // caller gets the index really used. Item texts are not shifted by a new column.
  nCol = std::clamp(nCol, 0, GetColumnCount());
  m_columns.insert(m_columns.begin() + nCol, Column{lpszHeading ? lpszHeading : L"", nWidth});
  if (GetSafeHwnd()) Invalidate();
  return nCol;
}

CString CTreeListCtrl::GetColumnHeading(int nCol) const {
  return nCol >= 0 && nCol < GetColumnCount() ? m_columns[static_cast<size_t>(nCol)].szHeading : CString();
}

BOOL CTreeListCtrl::SetColumnHeading(int nCol, LPCTSTR lpszHeading) {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  m_columns[static_cast<size_t>(nCol)].szHeading = lpszHeading ? lpszHeading : L"";
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

int CTreeListCtrl::GetColumnWidth(int nCol) const {
  // A missing column counts as 0 wide, which lets OnPaint ask for column 0 before there is one.
  return nCol >= 0 && nCol < GetColumnCount() ? m_columns[static_cast<size_t>(nCol)].nWidth : 0;
}

// Compares the handle with the address of each item without reading through it, so a handle that
// matches no item yields nullptr. The search is linear in the number of items, and nearly every
// public method pays for it.
CTreeListCtrl::Item* CTreeListCtrl::ItemOf(HTREEITEM h) const {
  if (h == nullptr || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT) return nullptr;
  for (const auto& p : m_items)
    if (reinterpret_cast<HTREEITEM>(p.get()) == h) return p.get();
  return nullptr;
}

HTREEITEM CTreeListCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM /*hInsertAfter*/) {
  Item* pParent = ItemOf(hParent);
  // Both nullptr and TVI_ROOT mean a top-level item. Another handle that matches no item is
  // refused, not taken as the root.
  if (pParent == nullptr && hParent != nullptr && hParent != TVI_ROOT) return nullptr;
  auto p = std::make_unique<Item>();
  p->arText[0] = lpszItem ? lpszItem : L"";
  p->pParent = pParent;
  // The plain pointer is taken before the move, which leaves p empty. The item stays at its
  // address when m_items grows, so handles given out earlier remain valid.
  Item* pItem = p.get();
  m_items.push_back(std::move(p));
  (pParent ? pParent->children : m_roots).push_back(pItem);
  if (GetSafeHwnd()) Invalidate();
  return reinterpret_cast<HTREEITEM>(pItem);
}

BOOL CTreeListCtrl::DeleteAllItems() {
  // The root list and the selection hold plain addresses, so they have to be emptied together with
  // the items they point to.
  m_roots.clear();
  m_items.clear();
  m_hSelected = nullptr;
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

CString CTreeListCtrl::GetItemText(HTREEITEM hItem, int nCol) const {
  const Item* p = ItemOf(hItem);
  // The limit is the two texts an item holds, not the number of columns, so a text can be set
  // before its column exists.
  return p && nCol >= 0 && nCol < 2 ? p->arText[nCol] : CString();
}

BOOL CTreeListCtrl::SetItemText(HTREEITEM hItem, int nCol, LPCTSTR lpszText) {
  Item* p = ItemOf(hItem);
  if (p == nullptr || nCol < 0 || nCol >= 2) return FALSE;
  p->arText[nCol] = lpszText ? lpszText : L"";
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

BOOL CTreeListCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  Item* p = ItemOf(hItem);
  if (p == nullptr) return FALSE;
  p->dwData = dwData;
  return TRUE;
}

DWORD_PTR CTreeListCtrl::GetItemData(HTREEITEM hItem) const {
  const Item* p = ItemOf(hItem);
  // An unknown handle gives 0, which the caller cannot tell from a stored 0.
  return p ? p->dwData : 0;
}

BOOL CTreeListCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  Item* p = ItemOf(hItem);
  if (p == nullptr) return FALSE;
  // A code other than TVE_EXPAND or TVE_COLLAPSE toggles the item.
  p->bExpanded = nCode == TVE_EXPAND ? true : nCode == TVE_COLLAPSE ? false : !p->bExpanded;
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

BOOL CTreeListCtrl::IsExpanded(HTREEITEM hItem) const {
  const Item* p = ItemOf(hItem);
  return p && p->bExpanded;
}

HTREEITEM CTreeListCtrl::GetRootItem() const {
  return m_roots.empty() ? nullptr : reinterpret_cast<HTREEITEM>(m_roots.front());
}

HTREEITEM CTreeListCtrl::GetChildItem(HTREEITEM hItem) const {
  const Item* p = ItemOf(hItem);
  return p && !p->children.empty() ? reinterpret_cast<HTREEITEM>(p->children.front()) : nullptr;
}

HTREEITEM CTreeListCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
  Item* p = ItemOf(hItem);
  if (p == nullptr) return nullptr;
  // Top-level items have no parent, so their siblings are the roots.
  const std::vector<Item*>& siblings = p->pParent ? p->pParent->children : m_roots;
  auto it = std::find(siblings.begin(), siblings.end(), p);
  return it != siblings.end() && it + 1 != siblings.end() ? reinterpret_cast<HTREEITEM>(*(it + 1)) : nullptr;
}

HTREEITEM CTreeListCtrl::GetParentItem(HTREEITEM hItem) const {
  const Item* p = ItemOf(hItem);
  return p && p->pParent ? reinterpret_cast<HTREEITEM>(p->pParent) : nullptr;
}

// A null handle clears the selection. The parent is not notified from here; the mouse handlers do
// that themselves.
BOOL CTreeListCtrl::SelectItem(HTREEITEM hItem) {
  if (hItem != nullptr && ItemOf(hItem) == nullptr) return FALSE;
  m_hSelected = hItem;
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

// Lists each item before its children, with its depth. An open A holding B and C, followed by a
// root D, gives (A,0), (B,1), (C,1), (D,0). Children of a closed item are left out even if they
// are open themselves.
void CTreeListCtrl::Shown(std::vector<std::pair<Item*, int>>& out) const {
  // A lambda cannot name itself, so it is handed to itself as a parameter in order to recurse.
  auto walk = [&out](auto&& self, const std::vector<Item*>& items, int nDepth) -> void {
    for (Item* p : items) {
      out.emplace_back(p, nDepth);
      if (p->bExpanded) self(self, p->children, nDepth + 1);
    }
  };
  walk(walk, m_roots, 0);
}

// Fails for an item hidden under a closed parent and then leaves pRect untouched. The rectangle
// may lie below the visible client area.
BOOL CTreeListCtrl::GetItemRect(HTREEITEM hItem, LPRECT pRect) const {
  std::vector<std::pair<Item*, int>> shown;
  Shown(shown);
  CRect rcClient;
  GetClientRect(&rcClient);
  for (size_t i = 0; i < shown.size(); i++) {
    if (reinterpret_cast<HTREEITEM>(shown[i].first) != hItem) continue;
    const int nTop = m_nRowHeight * static_cast<int>(i + 1);
    *pRect = CRect(rcClient.left, nTop, rcClient.right, nTop + m_nRowHeight);
    return TRUE;
  }
  return FALSE;
}

HTREEITEM CTreeListCtrl::HitTest(CPoint pt) const {
  if (pt.y < m_nRowHeight) return nullptr;
  std::vector<std::pair<Item*, int>> shown;
  Shown(shown);
  // The inverse of the row placing in GetItemRect: with rows 20 high, y = 45 gives 45 / 20 - 1 =
  // 1, the second row shown. Only y counts.
  const size_t nIndex = static_cast<size_t>(pt.y / m_nRowHeight - 1);
  return nIndex < shown.size() ? reinterpret_cast<HTREEITEM>(shown[nIndex].first) : nullptr;
}

// Reports the background as erased, since OnPaint covers it all; erasing here as well would
// flicker.
BOOL CTreeListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTreeListCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  dc.FillSolidRect(&rcClient, GetSysColor(COLOR_WINDOW));
  CFont* pOldFont = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  // The header row.
  int x = 0;
  for (const Column& col : m_columns) {
    CRect rc(x, 0, x + col.nWidth, m_nRowHeight);
    dc.FillSolidRect(&rc, RGB(236, 236, 236));
    dc.Draw3dRect(&rc, RGB(255, 255, 255), RGB(160, 160, 160));
    CRect rcText = rc;
    rcText.DeflateRect(4, 0);
    dc.DrawText(col.szHeading, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    x += col.nWidth;
  }
  std::vector<std::pair<Item*, int>> shown;
  Shown(shown);
  const int nFirstWidth = GetColumnWidth(0);
  for (size_t i = 0; i < shown.size(); i++) {
    const auto& [pItem, nDepth] = shown[i];
    const int nTop = m_nRowHeight * static_cast<int>(i + 1);
    CRect rcRow(0, nTop, rcClient.right, nTop + m_nRowHeight);
    const bool bSelected = reinterpret_cast<HTREEITEM>(pItem) == m_hSelected;
    if (bSelected) dc.FillSolidRect(&rcRow, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Each level moves 16 pixels right: depth 2 starts at 4 + 32 = 36, and its text 14 further on
    // at 50. Items without a box keep the same gap, so the texts of one level line up.
    const int nIndent = 4 + nDepth * 16;
    if (!pItem->children.empty()) {
      // The expansion box: minus when open, plus when closed.
      CRect rcBox(nIndent, nTop + m_nRowHeight / 2 - 4, nIndent + 9, nTop + m_nRowHeight / 2 + 5);
      dc.FrameRect(&rcBox, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
      // LineTo leaves out its end point, so in the 9-pixel box the stroke covers offsets 2 to 6,
      // centred on 4. The upright stroke of the plus is measured the same way.
      dc.MoveTo(rcBox.left + 2, rcBox.top + 4);
      dc.LineTo(rcBox.right - 2, rcBox.top + 4);
      if (!pItem->bExpanded) {
        dc.MoveTo(rcBox.left + 4, rcBox.top + 2);
        dc.LineTo(rcBox.left + 4, rcBox.bottom - 2);
      }
    }
    // The right edge is that of the first column, so a long or deeply indented text is cut with an
    // ellipsis before the second.
    CRect rcText(nIndent + 14, nTop, nFirstWidth, nTop + m_nRowHeight);
    dc.DrawText(pItem->arText[0], &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (GetColumnCount() > 1) {
      CRect rc2(nFirstWidth + 4, nTop, nFirstWidth + GetColumnWidth(1), nTop + m_nRowHeight);
      dc.DrawText(pItem->arText[1], &rc2, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
  }
  if (pOldFont) dc.SelectObject(pOldFont);
}

void CTreeListCtrl::Notify(UINT nCode) {
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return;
  NMHDR hdr{};
  hdr.hwndFrom = GetSafeHwnd();
  hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  hdr.code = nCode;
  // SendMessage returns only after the parent has handled the notice, so the header may live on
  // the stack. Both callers notify as their last step, because the parent's handler may change the
  // tree.
  pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&hdr));
}

void CTreeListCtrl::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  HTREEITEM hItem = HitTest(point);
  // A click on the header or below the last row only takes the focus; the parent is not told.
  if (hItem == nullptr) return;
  Item* p = ItemOf(hItem);
  const int nIndent = 4 + (p->pParent ? 16 : 0);
  if (!p->children.empty() && point.x >= nIndent && point.x < nIndent + 12) Expand(hItem, TVE_TOGGLE);
  SelectItem(hItem);
  Notify(NM_CLICK);
}

void CTreeListCtrl::OnRButtonUp(UINT, CPoint point) {
  HTREEITEM hItem = HitTest(point);
  // Off the rows the selection stays as it was, but the parent still gets NM_RCLICK, unlike with a
  // left click.
  if (hItem != nullptr) SelectItem(hItem);
  Notify(NM_RCLICK);
}

// Clicks the middle of the item's row, so the item must be among the rows shown.
BOOL port::user::RightClickItem(CTreeListCtrl* pTree, HTREEITEM hItem) {
  CRect rc;
  if (pTree == nullptr || pTree->GetSafeHwnd() == nullptr || !pTree->GetItemRect(hItem, &rc)) return FALSE;
  const POINT pt{rc.CenterPoint().x, rc.CenterPoint().y};
  if (!port::user::Mouse(pTree, WM_RBUTTONDOWN, pt, MK_RBUTTON)) return FALSE;
  // Handling the press may destroy the window; that counts as success and the release is then not
  // sent. The object behind pTree must still exist.
  return pTree->GetSafeHwnd() == nullptr || port::user::Mouse(pTree, WM_RBUTTONUP, pt);
}
