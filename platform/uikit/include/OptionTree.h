// COptionTree: a property list. Top-level items are shaded group rows; each
// child shows its label on the left and its value (an edit, a drop-down list
// or a picture) on the right. The info pane at the bottom shows the info text
// of the item whose value has the focus (or of the last item clicked).
#pragma once

#include <vector>

#include "afxwin.h"

// Tree options
#define OT_OPTIONS_SHADEROOTITEMS 0x0001
#define OT_OPTIONS_SHADEEXPANDCOLUMN 0x0008
#define OT_OPTIONS_SHOWINFOWINDOW 0x0010
// Item kinds
#define OT_ITEM_STATIC 0
#define OT_ITEM_EDIT 1
#define OT_ITEM_COMBOBOX 2
#define OT_ITEM_IMAGE 4
// Notification sent to the notify window (WM_NOTIFY) when a value changed.
#define OT_NOTIFY_ITEMCHANGED (WM_USER + 1001)

class COptionTree;

class COptionTreeItem {
 public:
  COptionTreeItem();
  virtual ~COptionTreeItem();
  COptionTreeItem(const COptionTreeItem&) = delete;
  COptionTreeItem& operator=(const COptionTreeItem&) = delete;

  void SetLabelText(CString strLabel) { m_strLabel = strLabel; }
  const CString& GetLabelText() const { return m_strLabel; }
  void SetInfoText(CString strInfo) { m_strInfo = strInfo; }
  const CString& GetInfoText() const { return m_strInfo; }
  void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
  DWORD_PTR GetItemData() const { return m_dwData; }
  virtual int GetItemType() const { return OT_ITEM_STATIC; }

  COptionTreeItem* GetParent() const { return m_pParent; }
  COptionTreeItem* GetChild() const { return m_arChildren.empty() ? nullptr : m_arChildren.front(); }
  COptionTreeItem* GetSibling() const;
  int GetChildCount() const { return static_cast<int>(m_arChildren.size()); }
  COptionTree* GetOptionTree() const { return m_pTree; }
  BOOL IsExpanded() const { return m_bExpanded; }
  void Expand(BOOL bExpand = TRUE) { m_bExpanded = bExpand; }
  const CRect& GetRowRect() const { return m_rcRow; }

  // The value shown, as text (empty for pictures and group rows).
  virtual CString GetValueText() const { return CString(); }

 protected:
  friend class COptionTree;
  // Places the item's value window in the value column.
  virtual void PlaceValue(const CRect& rcValue, BOOL bVisible);
  virtual void DrawValue(CDC* pDC, const CRect& rcValue);

  CString m_strLabel;
  CString m_strInfo;
  DWORD_PTR m_dwData = 0;
  COptionTree* m_pTree = nullptr;
  COptionTreeItem* m_pParent = nullptr;
  std::vector<COptionTreeItem*> m_arChildren;  // owned
  BOOL m_bExpanded = FALSE;
  CRect m_rcRow;
};

class COptionTreeItemEdit : public CEdit, public COptionTreeItem {
 public:
  COptionTreeItemEdit() = default;
  ~COptionTreeItemEdit() override;
  // Makes the edit window below the tree; the item must be inserted first.
  BOOL CreateEditItem(DWORD dwOptions, DWORD dwAddStyle);
  int GetItemType() const override { return OT_ITEM_EDIT; }
  CString GetValueText() const override;

 protected:
  void PlaceValue(const CRect& rcValue, BOOL bVisible) override;
};

class COptionTreeItemComboBox : public CComboBox, public COptionTreeItem {
 public:
  COptionTreeItemComboBox() = default;
  ~COptionTreeItemComboBox() override;
  // dwAddStyle: CBS_DROPDOWNLIST (3) lets the user only pick a choice.
  BOOL CreateComboItem(DWORD dwAddStyle);
  int GetItemType() const override { return OT_ITEM_COMBOBOX; }
  CString GetValueText() const override;

 protected:
  void PlaceValue(const CRect& rcValue, BOOL bVisible) override;
};

class COptionTreeItemImage : public COptionTreeItem {
 public:
  COptionTreeItemImage() = default;
  ~COptionTreeItemImage() override;
  BOOL CreateImageItem(DWORD dwOptions, CSize sImageSizes, int nNumberColumns);
  void SetNumberColumns(int nColumns);
  // The item takes the bitmap (may be null: an empty frame is shown).
  void AddBitmap(HBITMAP hBitmap, COLORREF rgbTransparent, CString strCaption);
  int GetItemType() const override { return OT_ITEM_IMAGE; }
  int GetImageCount() const { return static_cast<int>(m_arImages.size()); }
  int GetNumberColumns() const { return m_nColumns; }
  CSize GetImageSize() const { return m_sizeImage; }

 protected:
  void DrawValue(CDC* pDC, const CRect& rcValue) override;

  struct Picture {
    HBITMAP hBitmap;
    COLORREF crTransparent;
    CString strCaption;
  };
  std::vector<Picture> m_arImages;
  CSize m_sizeImage{0, 0};
  int m_nColumns = 1;
  BOOL m_bCreated = FALSE;
};

class COptionTree : public CWnd {
  DECLARE_DYNAMIC(COptionTree)

 public:
  COptionTree();
  ~COptionTree() override;

  BOOL Create(DWORD dwStyle, RECT rcRect, CWnd* pParentWnd, DWORD dwTreeOptions, UINT nID);
  // Takes the item (nullptr parent: a top-level item); returns it.
  COptionTreeItem* InsertItem(COptionTreeItem* otiItem, COptionTreeItem* otiParent = nullptr);
  void DeleteAllItems();
  void ExpandAllItems();
  void SetNotify(BOOL bNotify, CWnd* pWnd);
  // The invisible root: its children are the top-level items.
  COptionTreeItem* GetRootItem() { return &m_Root; }
  DWORD GetTreeOptions() const { return m_dwOptions; }
  // The item whose info text the info pane shows.
  COptionTreeItem* GetFocusedItem() const { return m_pFocused; }
  void SetFocusedItem(COptionTreeItem* pItem);
  // Lays the rows out again and repaints.
  void UpdatedItems();
  // Tells the notify window that an item's value changed.
  void NotifyItemChanged(COptionTreeItem* pItem);

  static constexpr int kRowHeight = 22;
  static constexpr int kInfoHeight = 56;
  static constexpr int kExpandColumn = 16;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  void Layout();
  void Free(COptionTreeItem* pItem);
  COptionTreeItem* FindByControl(COptionTreeItem* pFrom, HWND hWnd) const;
  COptionTreeItem* FindByPoint(COptionTreeItem* pFrom, CPoint point) const;
  int LabelWidth() const;

  COptionTreeItem m_Root;
  DWORD m_dwOptions = 0;
  BOOL m_bNotify = FALSE;
  CWnd* m_pNotifyWnd = nullptr;
  COptionTreeItem* m_pFocused = nullptr;
  UINT m_nNextControlID = 1000;
  CFont m_fontBold;

  friend class COptionTreeItemEdit;
  friend class COptionTreeItemComboBox;
  UINT NextControlID() { return m_nNextControlID++; }
};
