// CGridListCtrlEx: a list control in report view whose columns may carry a
// trait. A column with a combo trait (CGridColumnTraitCombo) is edited in
// place: a click on one of its cells opens a drop-down list of the trait's
// fixed items over the cell; choosing an item puts its text into the cell and
// tells the parent with LVN_ENDLABELEDIT (NMLVDISPINFO with the row, the
// column, the new text and the item's value in lParam). Leaving the list
// without a choice ends the edit with nothing changed.
#pragma once

#include <memory>
#include <vector>

#include "afxcmn.h"
#include "afxwin.h"

// The id of the drop-down list that edits a cell (a child of the list).
#define IDC_GRIDLIST_INPLACE_COMBO 9

class CGridColumnTrait {
 public:
  virtual ~CGridColumnTrait() = default;
};

class CGridColumnTraitCombo : public CGridColumnTrait {
 public:
  struct Item {
    DWORD_PTR nValue;
    CString szText;
  };
  // Appends an item the drop-down list offers.
  void AddItem(DWORD_PTR nItemData, LPCTSTR lpszItemText) { m_items.push_back({nItemData, lpszItemText}); }
  const std::vector<Item>& GetItems() const { return m_items; }

 private:
  std::vector<Item> m_items;
};

class CGridListCtrlEx : public CListCtrl {
  DECLARE_DYNAMIC(CGridListCtrlEx)

 public:
  CGridListCtrlEx();
  ~CGridListCtrlEx() override;
  CGridListCtrlEx(const CGridListCtrlEx&) = delete;
  CGridListCtrlEx& operator=(const CGridListCtrlEx&) = delete;

  // Inserts a column that carries the trait (owned by the list from now on;
  // null: a plain column). The index of the new column or -1.
  int InsertColumnTrait(int nCol, LPCTSTR lpszHeading, int nFormat, int nWidth, int nSubItem,
                        CGridColumnTrait* pTrait);
  CGridColumnTrait* GetColumnTrait(int nCol) const;
  // Opens the drop-down list over the cell of a combo column, its current text
  // chosen; the list's window, or null when the cell cannot be edited.
  CComboBox* EditCell(int nRow, int nCol);
  BOOL IsEditing() const { return m_nEditRow >= 0; }
  // Ends an edit under way without a change.
  void EndEditing();

 protected:
  afx_msg BOOL OnClickCell(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnComboSelChange();
  afx_msg void OnComboKillFocus();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct ColumnTrait {
    int nCol;
    std::unique_ptr<CGridColumnTrait> pTrait;
  };
  std::vector<ColumnTrait> m_traits;
  std::unique_ptr<CComboBox> m_pCombo;
  int m_nEditRow = -1;
  int m_nEditCol = -1;
};
