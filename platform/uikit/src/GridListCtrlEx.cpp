/*
 * Lets the user change a list cell by picking from a drop-down list laid over it. A column may own
 * a trait, looked up by column number; a click on a cell whose column has a combo trait leads to
 * EditCell, which fills and shows the one combo box that the cells share. A choice there is
 * written to the cell and reported to the parent as LVN_ENDLABELEDIT, while loss of focus hides
 * the box and leaves the cell alone. m_nEditRow and m_nEditCol hold the cell being edited, -1
 * meaning none.
 */
#include "GridListCtrlEx.h"

IMPLEMENT_DYNAMIC(CGridListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CGridListCtrlEx, CListCtrl)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &CGridListCtrlEx::OnClickCell)
  ON_CBN_SELCHANGE(IDC_GRIDLIST_INPLACE_COMBO, &CGridListCtrlEx::OnComboSelChange)
  ON_CBN_KILLFOCUS(IDC_GRIDLIST_INPLACE_COMBO, &CGridListCtrlEx::OnComboKillFocus)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CGridListCtrlEx::CGridListCtrlEx() = default;

CGridListCtrlEx::~CGridListCtrlEx() = default;

int CGridListCtrlEx::InsertColumnTrait(int nCol, LPCTSTR lpszHeading, int nFormat, int nWidth, int nSubItem,
                                       CGridColumnTrait* pTrait) {
  // The trait is owned from here on, even if the insert fails: a return of -1 has already deleted
  // it, so the caller must not.
  std::unique_ptr<CGridColumnTrait> owned(pTrait);
  const int nIndex = InsertColumn(nCol, lpszHeading, nFormat, nWidth, nSubItem);
  if (nIndex < 0) return -1;
  // Columns right of the new one move up by one.
  for (ColumnTrait& t : m_traits)
    if (t.nCol >= nIndex) t.nCol++;
  // The new entry goes in after the shift: inserting at column 1 turns an old entry for 1 into 2,
  // and the new one would move too if it were already listed.
  if (owned) m_traits.push_back({nIndex, std::move(owned)});
  return nIndex;
}

CGridColumnTrait* CGridListCtrlEx::GetColumnTrait(int nCol) const {
  for (const ColumnTrait& t : m_traits)
    if (t.nCol == nCol) return t.pTrait.get();
  return nullptr;
}

CComboBox* CGridListCtrlEx::EditCell(int nRow, int nCol) {
  auto* pCombo = dynamic_cast<CGridColumnTraitCombo*>(GetColumnTrait(nCol));
  if (pCombo == nullptr || GetSafeHwnd() == nullptr || nRow < 0 || nRow >= GetItemCount()) return nullptr;
  EndEditing();
  CRect rc;
  if (!GetSubItemRect(nRow, nCol, LVIR_BOUNDS, rc)) return nullptr;
  // For column 0 the list view gives the bounds of the whole row, so the width is cut to that
  // column.
  if (nCol == 0) rc.right = rc.left + GetColumnWidth(0);
  if (!m_pCombo) m_pCombo = std::make_unique<CComboBox>();
  if (m_pCombo->GetSafeHwnd() == nullptr &&
      !m_pCombo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, rc, this, IDC_GRIDLIST_INPLACE_COMBO))
    return nullptr;
  if (GetFont()) m_pCombo->SetFont(GetFont());
  m_pCombo->MoveWindow(&rc);
  m_pCombo->ResetContent();
  const CString szText = GetItemText(nRow, nCol);
  int nCurrent = -1;
  for (const CGridColumnTraitCombo::Item& item : pCombo->GetItems()) {
    const int i = m_pCombo->AddString(item.szText);
    m_pCombo->SetItemData(i, item.nValue);
    if (item.szText == szText) nCurrent = i;
  }
  m_pCombo->SetCurSel(nCurrent);
  m_nEditRow = nRow;
  m_nEditCol = nCol;
  m_pCombo->ShowWindow(SW_SHOW);
  m_pCombo->SetFocus();
  return m_pCombo.get();
}

void CGridListCtrlEx::EndEditing() {
  if (m_nEditRow < 0) return;
  // Cleared before hiding, since hiding the focused box can bring on OnComboKillFocus, which calls
  // back here and must find nothing to do.
  m_nEditRow = m_nEditCol = -1;
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->ShowWindow(SW_HIDE);
}

BOOL CGridListCtrlEx::OnClickCell(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
  *pResult = 0;
  if (pItem->iItem >= 0 && dynamic_cast<CGridColumnTraitCombo*>(GetColumnTrait(pItem->iSubItem)) != nullptr)
    EditCell(pItem->iItem, pItem->iSubItem);
  return FALSE;  // the parent hears of the click as well
}

void CGridListCtrlEx::OnComboSelChange() {
  if (m_nEditRow < 0 || !m_pCombo) return;
  // The cell is copied because EndEditing resets it to -1 before the text is written.
  const int nRow = m_nEditRow, nCol = m_nEditCol;
  const int nSel = m_pCombo->GetCurSel();
  if (nSel < 0) return;
  CString szText;
  m_pCombo->GetLBText(nSel, szText);
  const DWORD_PTR nValue = m_pCombo->GetItemData(nSel);
  EndEditing();
  SetItemText(nRow, nCol, szText);
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return;
  NMLVDISPINFO info{};
  info.hdr.hwndFrom = GetSafeHwnd();
  info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = nRow;
  info.item.iSubItem = nCol;
  info.item.pszText = szText.GetBuffer();
  info.item.lParam = static_cast<LPARAM>(nValue);
  pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  szText.ReleaseBuffer();
}

void CGridListCtrlEx::OnComboKillFocus() { EndEditing(); }

void CGridListCtrlEx::OnDestroy() {
  m_nEditRow = m_nEditCol = -1;
  if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->DestroyWindow();
  CListCtrl::OnDestroy();
}
