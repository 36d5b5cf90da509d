// CTreeListCtrl: a tree whose items carry a second column of text, drawn by
// itself under a header row: columns with headers and widths, items with item
// data, expansion, a selected item chosen by clicking, and NM_RCLICK to the
// parent on a right click.
#pragma once

#include <memory>
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"

class CTreeListCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeListCtrl)

 public:
  CTreeListCtrl() = default;
  ~CTreeListCtrl() override = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Columns: their header texts and widths; column 0 is the tree column.
  int InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = 100);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  CString GetColumnHeading(int nCol) const;
  BOOL SetColumnHeading(int nCol, LPCTSTR lpszHeading);
  int GetColumnWidth(int nCol) const;

  // Items: appended under the parent (TVI_ROOT or null for the top level).
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
  BOOL DeleteAllItems();
  CString GetItemText(HTREEITEM hItem, int nCol = 0) const;
  BOOL SetItemText(HTREEITEM hItem, int nCol, LPCTSTR lpszText);
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL IsExpanded(HTREEITEM hItem) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
  HTREEITEM GetParentItem(HTREEITEM hItem) const;
  HTREEITEM GetSelectedItem() const { return m_hSelected; }
  BOOL SelectItem(HTREEITEM hItem);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The item shown at a client point, null outside the items.
  HTREEITEM HitTest(CPoint pt) const;
  // The client rectangle of a shown item's row; FALSE when it is not shown.
  BOOL GetItemRect(HTREEITEM hItem, LPRECT pRect) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Item {
    CString arText[2];
    DWORD_PTR dwData = 0;
    Item* pParent = nullptr;
    bool bExpanded = false;
    std::vector<Item*> children;
  };
  struct Column {
    CString szHeading;
    int nWidth = 100;
  };
  Item* ItemOf(HTREEITEM h) const;
  // The items shown, top to bottom, with their depth.
  void Shown(std::vector<std::pair<Item*, int>>& out) const;
  void Notify(UINT nCode);

  std::vector<std::unique_ptr<Item>> m_items;
  std::vector<Item*> m_roots;
  std::vector<Column> m_columns;
  HTREEITEM m_hSelected = nullptr;
  int m_nRowHeight = 20;
};

namespace port::user {
// A right click in the middle of a shown item's row, as a user makes it.
BOOL RightClickItem(CTreeListCtrl* pTree, HTREEITEM hItem);
}  // namespace port::user
