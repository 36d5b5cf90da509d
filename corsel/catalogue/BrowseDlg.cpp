/*
 * Lets the user browse and edit product tables: a tree of families and products on the left, and
 * on the right a grid showing the chosen product's table turned on its side, with fields as rows
 * and models as columns. Selecting a product finds its index record by the displayed texts,
 * remembers the table name and fills the grid. Edits, additions and deletions reopen the table by
 * that name, so a selection has to come first. m_ArrayField leads from a grid row back to its
 * field, and three label columns come first, so record k stands in column k + 3.
 */
#include "BrowseDlg.h"

#include <algorithm>
#include <vector>

#include "BCMenu.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "ProductCatalogue.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "port/resources.h"
#include "win/crt.h"

// Set in OnInitDialog and cleared by the destructor; it does not own the dialog.
CBrowseDlg* g_pBrowseDlg = nullptr;

namespace {
using namespace port::rc;

// The template holds the tree only; InitGrid creates the grid window in code.
const port::ResourceModule s_BrowseDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_BROWSE, 0, 0, 520, 300, L"Database",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX,
               {
                   CONTROL(L"", IDC_LIST_TREE, WC_TREEVIEW,
                           TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
                           0, 0, 150, 300),
               }),
    },
    {
        MENU(IDR_MENU_BROWSE, {POPUP(L"Browse", {MENUITEM(L"Add", ID_MENU_ADDMODEL), MENUITEM(L"Delete", ID_MENU_DELMODEL)})}),
    });

const COLORREF kBrowseFixedColour = RGB(52, 174, 204);

// Gives back the key itself while no language object exists or the key is empty, so callers need
// not test g_pLanguage.
CString Tr(const CString& szKey) {
  return g_pLanguage != nullptr && !szKey.IsEmpty() ? g_pLanguage->_GETString(szKey, L"") : szKey;
}

// These fields get no grid row. A row number is therefore no field index, and SaveData has to look
// its field up by name.
bool IsHiddenField(const CString& szName) { return szName == L"_BMP" || szName == L"PERMITTEDCALRULE"; }

void ShowDatabaseError() { _TRS_AfxMessageBox(Tr(L"Database error"), 0); }

// The outdoor and indoor nodes of one family entry under its parent.
void AddEntry(CTreeCtrl& tree, HTREEITEM hParent, const CString& szContents, const CIndexContentArray& indoor,
              const std::vector<CString>& outdoor) {
  // Families and products in the language (the selection finds their
  // records by these texts).
  HTREEITEM hEntry = tree.InsertItem(Tr(szContents), hParent);
  HTREEITEM hOut = tree.InsertItem(Tr(L"Outdoor Units"), hEntry);
  HTREEITEM hIn = tree.InsertItem(Tr(L"Indoor Units"), hEntry);
  for (INT_PTR i = 0; i < indoor.GetSize(); i++) tree.InsertItem(GetProductNameText(indoor[i].m_szProductName), hIn);
  for (const CString& szName : outdoor) tree.InsertItem(GetProductNameText(szName), hOut);
}
}  // namespace

BEGIN_MESSAGE_MAP(CBrowseDlg, CMyDialog)
  ON_WM_SIZE()
  ON_NOTIFY(TVN_SELCHANGED, IDC_LIST_TREE, &CBrowseDlg::OnSelchangedListTree)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID_BROWSE, &CBrowseDlg::OnGridEndEdit)
  ON_NOTIFY(NM_RCLICK, IDC_GRID_BROWSE, &CBrowseDlg::OnGridRClick)
  ON_COMMAND(ID_MENU_ADDMODEL, &CBrowseDlg::OnMenuAddmodel)
  ON_COMMAND(ID_MENU_DELMODEL, &CBrowseDlg::OnMenuDelmodel)
END_MESSAGE_MAP()

CBrowseDlg::CBrowseDlg(CWnd* pParent) : CMyDialog(IDD_BROWSE, 0, pParent) {}

CBrowseDlg::~CBrowseDlg() {
  // Another dialog may have registered itself since, and its pointer must survive this one's end.
  if (g_pBrowseDlg == this) g_pBrowseDlg = nullptr;
}

void CBrowseDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_TREE, m_Tree);
}

BOOL CBrowseDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  g_pBrowseDlg = this;
  EnsureProductDatabaseOpen(GetProductDatabaseVersion());  // nothing without a main window
  InitTree();
  InitGrid();
  SetWindowText(Tr(L"Database"));
  ShowWindow(SW_SHOWMAXIMIZED);
  CRect rc;
  GetClientRect(&rc);
  // Lays out the tree and grid for the client area as it is now; OnSize ignores any size message
  // that comes before the tree has a window.
  OnSize(SIZE_MAXIMIZED, rc.Width(), rc.Height());
  return TRUE;
}

void CBrowseDlg::OnSize(UINT nType, int cx, int cy) {
  CMyDialog::OnSize(nType, cx, cy);
  if (m_Tree.GetSafeHwnd() == nullptr) return;
  // The tree takes a third of the width, up to 300 pixels: a width of 600 gives it 200, a width of
  // 1200 gives it 300.
  const int nTree = std::min(cx / 3, 300);
  m_Tree.MoveWindow(CRect(0, 0, nTree, cy));
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(CRect(nTree + 2, 0, cx, cy));
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Builds four levels: root, family, kind, product. OnSelchangedListTree climbs exactly this depth
// and compares the root texts, which are left untranslated for that reason, so a change here must
// be matched there.
void CBrowseDlg::InitTree() {
  m_Tree.DeleteAllItems();
  if (g_pProductCatalogue == nullptr) return;
  const CMultiProductCatalogue& multi = g_pProductCatalogue->m_MultiProductCatalogue;
  HTREEITEM hVrf = m_Tree.InsertItem(L"VRF");
  for (INT_PTR i = 0; i < multi.m_arrMultiProduct.GetSize(); i++) {
    const CMultiProduct* p = multi.m_arrMultiProduct[i];
    std::vector<CString> outdoor;
    for (INT_PTR k = 0; k < p->m_arrOutdoor.GetSize(); k++) outdoor.push_back(p->m_arrOutdoor[k].m_szProductName);
    AddEntry(m_Tree, hVrf, p->m_szContents, p->m_arrIndoor, outdoor);
  }
  m_Tree.Expand(hVrf, TVE_EXPAND);
  if (multi.m_arrMultiVariableProduct.GetSize() > 0) {
    HTREEITEM hMulti = m_Tree.InsertItem(L"MULTI");
    for (INT_PTR i = 0; i < multi.m_arrMultiVariableProduct.GetSize(); i++) {
      const CMultiVariableProduct* p = multi.m_arrMultiVariableProduct[i];
      AddEntry(m_Tree, hMulti, p->m_szContents, p->m_arrIndoor, {p->m_szOutdoorProductName});
    }
    m_Tree.Expand(hMulti, TVE_EXPAND);
  }
  const CUnitaryCatalogue& unitary = g_pProductCatalogue->m_UnitaryCatalogue;
  if (unitary.m_arrUnitary.GetSize() > 0) {
    HTREEITEM hUnit = m_Tree.InsertItem(L"UNITARY");
    for (INT_PTR i = 0; i < unitary.m_arrUnitary.GetSize(); i++) {
      const CUnitary* p = unitary.m_arrUnitary[i];
      AddEntry(m_Tree, hUnit, p->m_szContents, p->m_arrIndoor, {p->m_szOutdoorProductName});
    }
    m_Tree.Expand(hUnit, TVE_EXPAND);
  }
}

void CBrowseDlg::InitGrid() {
  // The window is created on the first call only; a further call just restores the settings below.
  if (m_Grid.GetSafeHwnd() == nullptr) {
    CRect rc;
    GetClientRect(&rc);
    rc.left += rc.Width() / 3;
    m_Grid.Create(rc, this, IDC_GRID_BROWSE, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  }
  m_Grid.SetListMode(FALSE);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetSingleRowSelection(FALSE);
  m_Grid.SetEditable(m_bEdit == 1);
  m_Grid.SetRowCount(25);
  m_Grid.SetColumnCount(3);
  // While browsing, row 0 with the model names is a fixed header. In edit mode it is an ordinary
  // row, so that models can be renamed.
  m_Grid.SetFixedRowCount(m_bEdit == 0 ? 1 : 0);
  m_Grid.SetFixedColumnCount(0);
  m_Grid.SetFixedBkColor(kBrowseFixedColour);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  m_Grid.SetGridLineColor(RGB(0, 0, 0));
}

void CBrowseDlg::OnSelchangedListTree(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pTree = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
  // A notification without a new item falls back on the tree's current selection.
  HTREEITEM hItem = pTree->itemNew.hItem != nullptr ? pTree->itemNew.hItem : m_Tree.GetSelectedItem();
  if (hItem == nullptr || m_Tree.ItemHasChildren(hItem)) return;
  HTREEITEM hKind = m_Tree.GetParentItem(hItem);
  HTREEITEM hEntry = hKind ? m_Tree.GetParentItem(hKind) : nullptr;
  HTREEITEM hRoot = hEntry ? m_Tree.GetParentItem(hEntry) : nullptr;
  // A kind node without products has no children either, but it sits one level higher, so hRoot
  // comes out null and the click is ignored here.
  if (hRoot == nullptr || g_pProductCatalogue == nullptr) return;
  const CString szProduct = m_Tree.GetItemText(hItem);
  const CString szKind = m_Tree.GetItemText(hKind) == Tr(L"Outdoor Units") ? L"OUT" : L"IN";
  const CString szContents = m_Tree.GetItemText(hEntry);
  const CString szRoot = m_Tree.GetItemText(hRoot);
  // The index records call the third family "UNIT", although its root reads "UNITARY".
  const CString szFamily = szRoot == L"VRF" ? L"VRF" : szRoot == L"MULTI" ? L"MULTI" : L"UNIT";
  CString szTable;
  const CIndexContentArray& records = g_pProductCatalogue->m_arrIndexContent;
  for (INT_PTR i = 0; i < records.GetSize(); i++) {
    const CIndexContent& r = records[i];
    // Tree items carry nothing but their displayed text, so the record's names go through the same
    // translation before they are compared. The tree must be rebuilt after a language change, or
    // the texts no longer match. The first fitting record wins.
    if (Tr(r.m_szContents) == szContents && r.m_szInOrOut == szKind &&
        GetProductNameText(r.m_szProductName) == szProduct &&
        r.m_szStyle == szFamily) {
      szTable = r.m_szTableName;
      break;
    }
  }
  // Without a match the grid and m_szTableName stay as they were.
  if (szTable.IsEmpty()) return;
  m_szTableName = szTable;
  try {
    CAdoRecordSet rs;
    if (!OpenTable(rs)) return;
    SetGridRcd(rs);
  } catch (const _com_error&) {
    ShowDatabaseError();
  }
}

// Each load or edit opens a fresh record set here and so sees the table's present rows. FALSE
// tells the caller to stop before it touches the grid; a _com_error is left to the caller's own
// catch.
BOOL CBrowseDlg::OpenTable(CAdoRecordSet& rs) {
  if (OpenProductTable(rs, m_szTableName)) return TRUE;
  if (CAdoConnection* pConnection = GetProductConnection()) pConnection->GetLastError();
  UpdateData(FALSE);
  return FALSE;
}

// Refills the grid from the record set. A table of 12 fields, one of them hidden, and 5 records
// gives 10 rows (field 0 is skipped as well) and 8 columns, three of them labels.
void CBrowseDlg::SetGridRcd(CAdoRecordSet& rs) {
  m_ArrayField.RemoveAll();
  m_Grid.SetRowCount(0);
  m_Grid.SetColumnCount(0);
  m_Grid.Refresh();
  const long nFields = rs.GetFieldsCount();
  std::vector<long> kept;
  // Field 0, which GetNo reads as a number, is not shown. Starting at field 1 puts the model names
  // in row 0, where OnMenuDelmodel reads them.
  for (long i = 1; i < nFields; i++)
    if (!IsHiddenField(rs.GetFieldName(i))) kept.push_back(i);
  const long nRecords = rs.GetRecordCount();
  m_Grid.SetRowCount(static_cast<int>(kept.size()));
  m_Grid.SetColumnCount(static_cast<int>(nRecords) + 3);
  for (size_t r = 0; r < kept.size(); r++) {
    const CString szName = rs.GetFieldName(kept[r]);
    // Added in step with the grid rows, so that m_ArrayField[r] names the field behind row r;
    // SaveData relies on this.
    m_ArrayField.Add(szName);
    CString szFirst, szSecond, szThird;
    SplitCString(szFirst, szSecond, szThird, szName, L"+");
    if (szFirst.IsEmpty() && szSecond.IsEmpty() && szThird.IsEmpty()) {
      // A name of one or two parts ("ModelCapacity", "BaseRefr+kg") still
      // gets its label: the first part over the first levels, the last part
      // as the unit, so the merged cells show it once.
      CStringArray arParts;
      SplitCString(arParts, szName, L"+");
      if (arParts.GetSize() == 1) szFirst = szSecond = szThird = arParts[0];
      if (arParts.GetSize() == 2) szFirst = szSecond = arParts[0], szThird = arParts[1];
    }
    m_Grid.SetItemText(static_cast<int>(r), 0, Tr(szFirst));
    m_Grid.SetItemText(static_cast<int>(r), 1, Tr(szSecond));
    m_Grid.SetItemText(static_cast<int>(r), 2, Tr(szThird));
  }
  if (nRecords > 0) rs.MoveFirst();
  // The limit on k keeps the writes inside the columns set up above.
  for (int k = 0; !rs.IsEOF() && k < nRecords; rs.MoveNext(), k++)
    for (size_t r = 0; r < kept.size(); r++) m_Grid.SetItemText(static_cast<int>(r), k + 3, FieldText(rs, kept[r]));
  SetMergeCell();
  m_Grid.Refresh();
}

// Merges the label cells in two passes, first down column 0 and then across each row. It compares
// the displayed texts, so the labels must be in place before it runs.
void CBrowseDlg::SetMergeCell() {
  const int nRows = m_Grid.GetRowCount();
  if (m_Grid.GetColumnCount() < 3 || nRows == 0) return;
  m_Grid.MergeCells(0, 0, 0, 2);
  // Finds runs of equal first labels: if rows 1 to 3 read the same and row 4 differs, rows 1 to 3
  // are merged and the search goes on at row 4.
  for (int i = 1; i < nRows;) {
    int j = i;
    while (j + 1 < nRows && m_Grid.GetItemText(j + 1, 0) == m_Grid.GetItemText(i, 0)) j++;
    m_Grid.MergeCells(i, 0, j, 0);
    i = j + 1;
  }
  // A one-part field name has three equal labels and spans all three columns; a two-part name
  // spans the first two and keeps its unit apart.
  for (int r = 1; r < nRows; r++) {
    const CString a = m_Grid.GetItemText(r, 0), b = m_Grid.GetItemText(r, 1), c = m_Grid.GetItemText(r, 2);
    if (a == b && b == c)
      m_Grid.MergeCells(r, 0, r, 2);
    else if (a == b)
      m_Grid.MergeCells(r, 0, r, 1);
  }
  for (int r = 0; r < nRows; r++) {
    m_Grid.SetRowHeight(r, 30);
    // Labels come from field names, not from record values, so they stay read-only even in edit
    // mode.
    for (int c = 0; c < 3; c++) m_Grid.SetItemState(r, c, m_Grid.GetItemState(r, c) | GVIS_READONLY);
  }
  for (int c = 0; c < m_Grid.GetColumnCount(); c++) m_Grid.SetColumnWidth(c, c < 3 ? 80 : 120);
  m_Grid.SetFixedRowCount(m_bEdit == 0 ? 1 : 0);
  m_Grid.Refresh();
}

void CBrowseDlg::OnGridEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
  // The label columns belong to no record. After them column 5, for example, is record 2.
  if (pItem->iColumn < 3) return;
  // A value the database refuses is not kept in the grid either.
  if (!SaveData(pItem->iColumn - 3, pItem->iRow, m_Grid.GetItemText(pItem->iRow, pItem->iColumn))) *pResult = -1;
}

// Writes one grid cell back to the table. The record is found by counting from the first row, so
// the table must return its rows in the same order as when the grid was filled.
BOOL CBrowseDlg::SaveData(long nRecord, int nRow, const CString& szText) {
  // The grid starts with 25 blank rows before a table is chosen, and these have no field behind
  // them.
  if (nRow < 0 || nRow >= m_ArrayField.GetSize()) return FALSE;
  try {
    CAdoRecordSet rs;
    if (!OpenTable(rs)) return FALSE;
    long k = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), k++) {
      if (k != nRecord) continue;
      for (long i = 1; i < rs.GetFieldsCount(); i++) {
        const CString szName = rs.GetFieldName(i);
        if (szName == L"_BMP" || szName != m_ArrayField[nRow]) continue;
        rs.PutCollect(i, szText);
        rs.Update();
      }
      return TRUE;
    }
    return FALSE;
  } catch (const _com_error&) {
    ShowDatabaseError();
    return FALSE;
  }
}

void CBrowseDlg::OnGridRClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
  // Kept for OnMenuDelmodel, because the menu command that arrives later carries no grid position.
  m_nSelCol = pItem->iColumn;
  if (m_bEdit == 0) return;
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MENU_BROWSE)) return;
  BCMenu* pPopup = menu.GetSubMenu(0);
  if (pPopup == nullptr) return;
  pPopup->ModifyODMenu(Tr(L"Add"), ID_MENU_ADDMODEL, kBrowseFixedColour, 0);
  pPopup->ModifyODMenu(Tr(L"Delete"), ID_MENU_DELMODEL, kBrowseFixedColour, 0);
  CPoint pt;
  GetCursorPos(&pt);
  // The choice reaches OnMenuAddmodel or OnMenuDelmodel through the message map, as this window is
  // the menu's owner.
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

void CBrowseDlg::OnMenuAddmodel() {
  try {
    CAdoRecordSet rs;
    if (!OpenTable(rs)) return;
    // The first "Model%d" from the record count plus one that no model carries:
    // lookups take the first model of a name, so a second one could never be found.
    long n = rs.GetRecordCount() + 1;
    CString szName;
    // With 5 records, one of them named "MODEL6", the search starts at 6, finds that name taken
    // because case is ignored, and settles on "Model7".
    for (;; n++) {
      szName.Format(L"Model%d", static_cast<int>(n));
      bool bTaken = false;
      for (rs.MoveFirst(); !rs.IsEOF() && !bTaken; rs.MoveNext()) bTaken = FieldText(rs, 1L).CompareNoCase(szName) == 0;
      if (!bTaken) break;
    }
    if (rs.GetRecordCount() > 0) rs.MoveLast();
    rs.AddNew();
    // Only the name is written here; the other values can then be entered through the grid.
    rs.PutCollect(1L, szName);
    rs.Update();
    SetGridRcd(rs);
  } catch (const _com_error&) {
    ShowDatabaseError();
  }
}

void CBrowseDlg::OnMenuDelmodel() {
  // Covers the label columns as well as the -1 that a finished deletion leaves behind.
  if (m_nSelCol < 3) return;
  // The record is looked up by its name in row 0, not by its position, and the loop stops after
  // the first match.
  const CString szModel = m_Grid.GetItemText(0, m_nSelCol);
  try {
    CAdoRecordSet rs;
    if (!OpenTable(rs)) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      if (FieldText(rs, 1L) != szModel) continue;
      rs.Delete();
      rs.Update();
      break;
    }
    SetGridRcd(rs);
    // The remaining columns have moved, so the old number could now mean another model; -1 makes
    // the next deletion wait for a new right click.
    m_nSelCol = -1;
  } catch (const _com_error&) {
    ShowDatabaseError();
  }
}

// Finds the first gap in the numbers of field 0 in a single pass: 1, 2, 4 gives 3, and an unbroken
// 1, 2, 3 gives 4. This needs the rows in ascending order. The record set is left on its first
// row.
long CBrowseDlg::GetNo(CAdoRecordSet& rs) {
  long nNo = 1;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    if (_wtol(FieldText(rs, 0L)) == nNo) nNo++;
  rs.MoveFirst();
  return nNo;
}
