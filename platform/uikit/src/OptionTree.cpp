/*
 * Shows groups and their items in rows, an item having a label on the left and a value on the
 * right, with an optional box below describing the focused row. Inserting items, creating their
 * controls or toggling a group ends in UpdatedItems, which has Layout set the row rectangles and
 * place the child controls, then repaints. OnPaint and FindByPoint rely on those rectangles.
 * Messages from the edit and combo controls come back through OnCommand, which moves the focus or
 * notifies the chosen window. The tree owns its items, and an item must be inserted before its
 * control can be created.
 */
#include "OptionTree.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COptionTree, CWnd)

BEGIN_MESSAGE_MAP(COptionTree, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const COLORREF kShade = RGB(236, 233, 216);
const COLORREF kGrid = RGB(192, 192, 192);
const COLORREF kInfoBack = RGB(255, 255, 240);
}  // namespace

// ---------------------------------------------------------------------------
// Items

COptionTreeItem::COptionTreeItem() = default;

// Deleting an item deletes its whole subtree. It does not take itself out of its parent's list, so
// items are to be freed through the parent or the tree.
COptionTreeItem::~COptionTreeItem() {
  for (COptionTreeItem* p : m_arChildren) delete p;
  m_arChildren.clear();
}

// Searches the parent's list for this item and steps one on; the last child and an item without a
// parent give null.
COptionTreeItem* COptionTreeItem::GetSibling() const {
  if (m_pParent == nullptr) return nullptr;
  const auto& list = m_pParent->m_arChildren;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end() || ++it == list.end()) return nullptr;
  return *it;
}

void COptionTreeItem::PlaceValue(const CRect&, BOOL) {}

void COptionTreeItem::DrawValue(CDC*, const CRect&) {}

COptionTreeItemEdit::~COptionTreeItemEdit() {
  if (GetSafeHwnd()) DestroyWindow();
}

// Fails if the item is not in a tree yet, the tree has no window, or the control already exists.
// The control starts hidden with an empty rectangle; the layout run by UpdatedItems gives it its
// place and shows it.
BOOL COptionTreeItemEdit::CreateEditItem(DWORD dwOptions, DWORD dwAddStyle) {
  (void)dwOptions;
  if (m_pTree == nullptr || !m_pTree->GetSafeHwnd() || GetSafeHwnd()) return FALSE;
  if (!CEdit::Create(WS_CHILD | ES_AUTOHSCROLL | WS_TABSTOP | dwAddStyle, CRect(0, 0, 0, 0), m_pTree,
                     m_pTree->NextControlID()))
    return FALSE;
  SetFont(m_pTree->GetFont());
  m_pTree->UpdatedItems();
  return TRUE;
}

CString COptionTreeItemEdit::GetValueText() const {
  CString str;
  if (GetSafeHwnd()) GetWindowText(str);
  return str;
}

void COptionTreeItemEdit::PlaceValue(const CRect& rcValue, BOOL bVisible) {
  if (!GetSafeHwnd()) return;
  CRect rc(rcValue);
  rc.DeflateRect(2, 2);
  MoveWindow(&rc);
  ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
}

COptionTreeItemComboBox::~COptionTreeItemComboBox() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL COptionTreeItemComboBox::CreateComboItem(DWORD dwAddStyle) {
  if (m_pTree == nullptr || !m_pTree->GetSafeHwnd() || GetSafeHwnd()) return FALSE;
  DWORD dwStyle = WS_CHILD | WS_VSCROLL | WS_TABSTOP | dwAddStyle;
  // The low two bits hold the combo box type. If the caller names none, as with CBS_SORT alone,
  // the box becomes a plain drop-down list.
  if ((dwStyle & 0x3) == 0) dwStyle |= CBS_DROPDOWNLIST;
  if (!CComboBox::Create(dwStyle, CRect(0, 0, 0, 200), m_pTree, m_pTree->NextControlID())) return FALSE;
  SetFont(m_pTree->GetFont());
  m_pTree->UpdatedItems();
  return TRUE;
}

// A selected entry is read from the list; without a selection the window text is taken, which
// covers text typed into an editable box.
CString COptionTreeItemComboBox::GetValueText() const {
  CString str;
  if (!GetSafeHwnd()) return str;
  const int nSel = GetCurSel();
  if (nSel >= 0)
    GetLBText(nSel, str);
  else
    GetWindowText(str);
  return str;
}

void COptionTreeItemComboBox::PlaceValue(const CRect& rcValue, BOOL bVisible) {
  if (!GetSafeHwnd()) return;
  // The window layer's combo box opens its list by itself: the window takes
  // the row's height only.
  CRect rc(rcValue);
  rc.DeflateRect(1, 1);
  MoveWindow(&rc);
  ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
}

// The bitmaps handed to AddBitmap belong to this item and are deleted here, so the caller must not
// delete them or add one handle twice.
COptionTreeItemImage::~COptionTreeItemImage() {
  for (auto& pic : m_arImages)
    if (pic.hBitmap) DeleteObject(pic.hBitmap);
}

BOOL COptionTreeItemImage::CreateImageItem(DWORD dwOptions, CSize sImageSizes, int nNumberColumns) {
  (void)dwOptions;
  if (m_pTree == nullptr || sImageSizes.cx <= 0 || sImageSizes.cy <= 0) return FALSE;
  m_sizeImage = sImageSizes;
  // At least one column, because Layout and DrawValue divide by this number.
  m_nColumns = std::max(1, nNumberColumns);
  m_bCreated = TRUE;
  m_pTree->UpdatedItems();
  return TRUE;
}

void COptionTreeItemImage::SetNumberColumns(int nColumns) {
  m_nColumns = std::max(1, nColumns);
  if (m_pTree) m_pTree->UpdatedItems();
}

void COptionTreeItemImage::AddBitmap(HBITMAP hBitmap, COLORREF rgbTransparent, CString strCaption) {
  m_arImages.push_back({hBitmap, rgbTransparent, strCaption});
  if (m_pTree) m_pTree->UpdatedItems();
}

void COptionTreeItemImage::DrawValue(CDC* pDC, const CRect& rcValue) {
  if (!m_bCreated) return;
  int i = 0;
  for (const auto& pic : m_arImages) {
    const int col = i % m_nColumns, row = i / m_nColumns;
    // Pictures fill the grid row by row, with 4 pixels between cells and a margin of 2. With 2
    // columns of 32 by 32 pictures, the fifth (i = 4) falls in column 0, row 2, and starts 2 + 2 *
    // 36 = 74 pixels below the top.
    CRect rc(rcValue.left + 2 + col * (m_sizeImage.cx + 4), rcValue.top + 2 + row * (m_sizeImage.cy + 4), 0, 0);
    rc.right = rc.left + m_sizeImage.cx;
    rc.bottom = rc.top + m_sizeImage.cy;
    BITMAP bm{};
    if (pic.hBitmap && GetObject(pic.hBitmap, sizeof(bm), &bm)) {
      CDC dcMem;
      if (dcMem.CreateCompatibleDC(pDC)) {
        HGDIOBJ hOld = dcMem.SelectObject(static_cast<HGDIOBJ>(pic.hBitmap));
        // A colour of -1 means no transparency, so the bitmap is copied whole. Either way it is
        // stretched to the cell size.
        if (pic.crTransparent == (COLORREF)-1)
          pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        else
          pDC->TransparentBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcMem, 0, 0, bm.bmWidth, bm.bmHeight,
                              pic.crTransparent);
        // The bitmap must be out of the memory DC before the item can delete it, so the old object
        // goes back in.
        dcMem.SelectObject(hOld);
      }
    }
    pDC->Draw3dRect(&rc, kGrid, kGrid);
    if (!pic.strCaption.IsEmpty()) {
      CRect rcText(rc.left, rc.bottom - 14, rc.right, rc.bottom);
      pDC->DrawText(pic.strCaption, &rcText, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    ++i;
  }
}

// ---------------------------------------------------------------------------
// The tree

COptionTree::COptionTree() { m_Root.m_pTree = this; }

COptionTree::~COptionTree() {
  DeleteAllItems();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL COptionTree::Create(DWORD dwStyle, RECT rcRect, CWnd* pParentWnd, DWORD dwTreeOptions, UINT nID) {
  m_dwOptions = dwTreeOptions;
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CWnd::Create(lpszClass, L"", dwStyle | WS_CHILD, rcRect, pParentWnd, nID)) return FALSE;
  if (pParentWnd) SetFont(pParentWnd->GetFont(), FALSE);
  LOGFONT lf{};
  // The bold font is a copy of the window's font, which therefore has to be set first. Without a
  // font m_fontBold stays empty and OnPaint draws titles in the normal one.
  if (CFont* pFont = GetFont(); pFont && pFont->GetLogFont(&lf)) {
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
  }
  return TRUE;
}

// Takes ownership of the item and puts it last under the parent, or among the groups if the parent
// is null. An item may be inserted only once, since each list entry is deleted when the tree is
// emptied.
COptionTreeItem* COptionTree::InsertItem(COptionTreeItem* otiItem, COptionTreeItem* otiParent) {
  if (otiItem == nullptr) return nullptr;
  COptionTreeItem* pParent = otiParent ? otiParent : &m_Root;
  otiItem->m_pTree = this;
  otiItem->m_pParent = pParent;
  pParent->m_arChildren.push_back(otiItem);
  UpdatedItems();
  return otiItem;
}

void COptionTree::Free(COptionTreeItem* pItem) {
  for (COptionTreeItem* p : pItem->m_arChildren) delete p;
  pItem->m_arChildren.clear();
}

void COptionTree::DeleteAllItems() {
  // The focus points into the items about to be deleted, so it is dropped first.
  m_pFocused = nullptr;
  Free(&m_Root);
  if (GetSafeHwnd()) Invalidate();
}

void COptionTree::ExpandAllItems() {
  for (COptionTreeItem* p : m_Root.m_arChildren) {
    p->m_bExpanded = TRUE;
    for (COptionTreeItem* c : p->m_arChildren) c->m_bExpanded = TRUE;
  }
  UpdatedItems();
}

void COptionTree::SetNotify(BOOL bNotify, CWnd* pWnd) {
  m_bNotify = bNotify;
  m_pNotifyWnd = pWnd;
}

void COptionTree::SetFocusedItem(COptionTreeItem* pItem) {
  if (m_pFocused == pItem) return;
  m_pFocused = pItem;
  if (GetSafeHwnd()) Invalidate();
}

void COptionTree::UpdatedItems() {
  if (!GetSafeHwnd()) return;
  Layout();
  Invalidate();
}

// Sends the change synchronously as WM_NOTIFY. The header names the tree but not the item, so the
// receiver has to read the values it cares about itself.
void COptionTree::NotifyItemChanged(COptionTreeItem* pItem) {
  if (!m_bNotify || m_pNotifyWnd == nullptr || !m_pNotifyWnd->GetSafeHwnd()) return;
  NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(OT_NOTIFY_ITEMCHANGED)};
  (void)pItem;
  m_pNotifyWnd->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&nm));
}

// The label column ends two fifths of the way across the space right of the expand column: with
// 100 pixels there, 40 go to labels and 60 to values.
int COptionTree::LabelWidth() const {
  CRect rc;
  GetClientRect(&rc);
  return kExpandColumn + (rc.Width() - kExpandColumn) * 2 / 5;
}

// Walks the groups and their direct children from the top, giving each a row rectangle; deeper
// levels get none. It must run after any change of items, expansion or size, before painting or
// hit testing.
void COptionTree::Layout() {
  CRect rcClient;
  GetClientRect(&rcClient);
  const int nBottom = rcClient.bottom - ((m_dwOptions & OT_OPTIONS_SHOWINFOWINDOW) ? kInfoHeight : 0);
  const int nLabel = LabelWidth();
  int y = 0;
  for (COptionTreeItem* pGroup : m_Root.m_arChildren) {
    pGroup->m_rcRow.SetRect(0, y, rcClient.right, y + kRowHeight);
    y += kRowHeight;
    for (COptionTreeItem* pItem : pGroup->m_arChildren) {
      int h = kRowHeight;
      if (pItem->GetItemType() == OT_ITEM_IMAGE) {
        auto* pImage = static_cast<COptionTreeItemImage*>(pItem);
        // The division rounds up: 5 pictures in 2 columns need (5 + 2 - 1) / 2 = 3 rows. At a
        // picture height of 32 that makes 3 * 36 + 4 = 112 pixels, unless a plain row is taller.
        const int nRows = std::max(1, (pImage->GetImageCount() + pImage->GetNumberColumns() - 1) /
                                          pImage->GetNumberColumns());
        h = std::max<int>(kRowHeight, nRows * (pImage->GetImageSize().cy + 4) + 4);
      }
      // A control is shown only if its row fits wholly above the info box, because a child window
      // would otherwise cover the box.
      const BOOL bVisible = pGroup->m_bExpanded && y + h <= nBottom;
      if (pGroup->m_bExpanded) {
        pItem->m_rcRow.SetRect(0, y, rcClient.right, y + h);
        y += h;
      } else {
        // An empty rectangle contains no point, so FindByPoint cannot hit an item of a collapsed
        // group.
        pItem->m_rcRow.SetRectEmpty();
      }
      pItem->PlaceValue(CRect(nLabel + 1, pItem->m_rcRow.top, rcClient.right, pItem->m_rcRow.bottom), bVisible);
    }
  }
}

// Erasing is skipped because OnPaint fills the whole client area itself, which avoids flicker.
BOOL COptionTree::OnEraseBkgnd(CDC*) { return TRUE; }

void COptionTree::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

void COptionTree::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  const int nInfo = (m_dwOptions & OT_OPTIONS_SHOWINFOWINDOW) ? kInfoHeight : 0;
  const int nBottom = rcClient.bottom - nInfo;
  dc.FillSolidRect(&rcClient, GetSysColor(COLOR_WINDOW));
  if (m_dwOptions & OT_OPTIONS_SHADEEXPANDCOLUMN)
    dc.FillSolidRect(0, 0, kExpandColumn, nBottom, kShade);
  CFont* pOldFont = dc.SelectObject(GetFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  CPen penGrid(PS_SOLID, 1, kGrid);
  CPen* pOldPen = dc.SelectObject(&penGrid);
  const int nLabel = LabelWidth();
  for (COptionTreeItem* pGroup : m_Root.m_arChildren) {
    CRect rc = pGroup->m_rcRow;
    // Rows run downwards in order, so the first one below the visible part ends the loop.
    if (rc.top >= nBottom) break;
    if (m_dwOptions & OT_OPTIONS_SHADEROOTITEMS) dc.FillSolidRect(&rc, kShade);
    // The expand box: a small square with a minus (expanded) or a plus.
    CRect rcBox(3, rc.top + (rc.Height() - 9) / 2, 12, rc.top + (rc.Height() - 9) / 2 + 9);
    dc.Draw3dRect(&rcBox, RGB(128, 128, 128), RGB(128, 128, 128));
    // The box is 9 pixels square, so a 5-pixel bar placed 2 in and 4 down lies in its centre; the
    // upright bar turns the minus into a plus.
    dc.FillSolidRect(rcBox.left + 2, rcBox.top + 4, 5, 1, RGB(0, 0, 0));
    if (!pGroup->m_bExpanded) dc.FillSolidRect(rcBox.left + 4, rcBox.top + 2, 1, 5, RGB(0, 0, 0));
    if (m_fontBold.GetSafeHandle()) dc.SelectObject(&m_fontBold);
    CRect rcText(kExpandColumn + 4, rc.top, rc.right - 4, rc.bottom);
    dc.DrawText(pGroup->GetLabelText(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(GetFont());
    dc.MoveTo(0, rc.bottom - 1);
    dc.LineTo(rc.right, rc.bottom - 1);
    if (!pGroup->m_bExpanded) continue;
    for (COptionTreeItem* pItem : pGroup->m_arChildren) {
      CRect rcRow = pItem->m_rcRow;
      if (rcRow.top >= nBottom) break;
      if (pItem == m_pFocused)
        dc.FillSolidRect(kExpandColumn, rcRow.top, nLabel - kExpandColumn, rcRow.Height(), GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(GetSysColor(pItem == m_pFocused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      // In a tall picture row the label keeps to the height of one plain row, level with the top
      // of the pictures.
      CRect rcLabel(kExpandColumn + 4, rcRow.top, nLabel - 2, std::min<int>(rcRow.top + kRowHeight, rcRow.bottom));
      dc.DrawText(pItem->GetLabelText(), &rcLabel, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      // Back to the normal colour, so that the value and later rows are not drawn in the highlight
      // text colour.
      dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
      pItem->DrawValue(&dc, CRect(nLabel + 1, rcRow.top, rcClient.right, rcRow.bottom));
      dc.MoveTo(kExpandColumn, rcRow.bottom - 1);
      dc.LineTo(rcClient.right, rcRow.bottom - 1);
      dc.MoveTo(nLabel, rcRow.top);
      dc.LineTo(nLabel, rcRow.bottom);
    }
  }
  // Drawn after the rows so that it covers the part of a row reaching below nBottom.
  if (nInfo) {
    CRect rcInfo(0, nBottom, rcClient.right, rcClient.bottom);
    dc.FillSolidRect(&rcInfo, kInfoBack);
    dc.Draw3dRect(&rcInfo, RGB(128, 128, 128), RGB(128, 128, 128));
    if (m_pFocused) {
      rcInfo.DeflateRect(6, 4);
      if (m_fontBold.GetSafeHandle()) dc.SelectObject(&m_fontBold);
      CRect rcTitle(rcInfo.left, rcInfo.top, rcInfo.right, rcInfo.top + 16);
      dc.DrawText(m_pFocused->GetLabelText(), &rcTitle, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      dc.SelectObject(GetFont());
      CRect rcBody(rcInfo.left, rcInfo.top + 18, rcInfo.right, rcInfo.bottom);
      dc.DrawText(m_pFocused->GetInfoText(), &rcBody, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    }
  }
  // The local pen is destroyed before the DC, so it must be deselected here.
  dc.SelectObject(pOldPen);
  dc.SelectObject(pOldFont);
}

COptionTreeItem* COptionTree::FindByControl(COptionTreeItem* pFrom, HWND hWnd) const {
  for (COptionTreeItem* p : pFrom->m_arChildren) {
    if (auto* pEdit = dynamic_cast<COptionTreeItemEdit*>(p); pEdit && pEdit->GetSafeHwnd() == hWnd) return p;
    if (auto* pCombo = dynamic_cast<COptionTreeItemComboBox*>(p); pCombo && pCombo->GetSafeHwnd() == hWnd) return p;
    if (COptionTreeItem* pFound = FindByControl(p, hWnd)) return pFound;
  }
  return nullptr;
}

// Returns the row under the point, groups as well as items, or null for the empty space below
// them.
COptionTreeItem* COptionTree::FindByPoint(COptionTreeItem* pFrom, CPoint point) const {
  for (COptionTreeItem* p : pFrom->m_arChildren) {
    if (p->m_rcRow.PtInRect(point)) return p;
    if (COptionTreeItem* pFound = FindByPoint(p, point)) return pFound;
  }
  return nullptr;
}

void COptionTree::OnLButtonDown(UINT nFlags, CPoint point) {
  COptionTreeItem* pItem = FindByPoint(&m_Root, point);
  // Only a group's expand column toggles it; a click elsewhere on a row just moves the focus. The
  // item stays valid after UpdatedItems, which changes rectangles but deletes nothing.
  if (pItem && pItem->m_pParent == &m_Root && point.x < kExpandColumn) {
    pItem->m_bExpanded = !pItem->m_bExpanded;
    UpdatedItems();
  }
  if (pItem) SetFocusedItem(pItem);
  CWnd::OnLButtonDown(nFlags, point);
}

// Control notifications arrive here with the control's handle in lParam, which is matched to its
// item. The edit and combo box codes have different values, so one switch serves both kinds.
// Commands from other sources go on to CWnd.
BOOL COptionTree::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nCode = HIWORD(wParam);
  COptionTreeItem* pItem = FindByControl(&m_Root, reinterpret_cast<HWND>(lParam));
  if (pItem == nullptr) return CWnd::OnCommand(wParam, lParam);
  switch (nCode) {
    case EN_SETFOCUS:
    case CBN_SETFOCUS:
      SetFocusedItem(pItem);
      break;
    case EN_CHANGE:
    case CBN_SELCHANGE:
      NotifyItemChanged(pItem);
      break;
    default:
      break;
  }
  return TRUE;
}

void COptionTree::OnDestroy() {
  // A parent gets WM_DESTROY before its children are destroyed, so the items can still destroy
  // their own controls here. The destructor's later call then finds an empty list.
  DeleteAllItems();
  CWnd::OnDestroy();
}
