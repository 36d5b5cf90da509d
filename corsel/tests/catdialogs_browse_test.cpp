// The product-database browser on the demo database: the tree of families,
// the grid of a series table with its rows, merges and widths, read-only and
// editable use, and edits, additions and deletions seen by a fresh query.
#include <algorithm>
#include <utility>
#include <vector>

#include "BrowseDlg.h"
#include "ProductDbFixture.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"

namespace {

// A null hParent lists the roots. The texts come in sibling order, so a comparison with a vector
// checks order as well as content.
std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM hParent) {
  std::vector<CString> v;
  for (HTREEITEM h = hParent ? tree.GetChildItem(hParent) : tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
    v.push_back(tree.GetItemText(h));
  return v;
}

// Walks one level per path entry and takes the first sibling with that text; a step without a
// match, or an empty path, gives null. Children reads null as the top level, so a wrong path
// passed straight to it lists the families instead of nothing.
HTREEITEM Find(CTreeCtrl& tree, std::initializer_list<const wchar_t*> path) {
  HTREEITEM hParent = nullptr;
  for (const wchar_t* szText : path) {
    HTREEITEM h = hParent ? tree.GetChildItem(hParent) : tree.GetRootItem();
    while (h && tree.GetItemText(h) != szText) h = tree.GetNextSiblingItem(h);
    if (!h) return nullptr;
    hParent = h;
  }
  return hParent;
}

// Each test queues a handler for the modal dialog; it runs inside DoModal, works the tree and grid
// there, and returns the code that closes the dialog. What was stored is read after DoModal
// through Records, on a recordset of its own, so those checks do not depend on what the grid
// shows.
class Browser : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    // A fatal failure here makes GoogleTest skip the test body, so no dialog is opened on a
    // catalogue that was not read.
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
  }
  static CBrowseDlg* Dlg(port::CModalRequest& r) { return static_cast<CBrowseDlg*>(r.pWnd); }
  // ASSERT_NE leaves only this helper, not the handler that called it: after a wrong path the
  // failure is recorded and the handler goes on with the table shown before.
  static void Show(CBrowseDlg* pDlg, std::initializer_list<const wchar_t*> path) {
    HTREEITEM h = Find(pDlg->m_Tree, path);
    ASSERT_NE(h, nullptr);
    pDlg->m_Tree.SelectItem(h);
  }
  // The index in m_ArrayField serves as the grid row. A field that the browser leaves out has no
  // entry and gives -1.
  static int RowOf(CBrowseDlg* pDlg, const wchar_t* szField) {
    for (int r = 0; r < pDlg->m_ArrayField.GetSize(); r++)
      if (pDlg->m_ArrayField[r] == szField) return r;
    return -1;
  }
  // Model names stand in row 0 from column 3 on, after the three heading columns. Of two models
  // with one name the leftmost is found, which the delete test relies on.
  static int ColumnOf(CBrowseDlg* pDlg, const wchar_t* szModel) {
    for (int c = 3; c < pDlg->m_Grid.GetColumnCount(); c++)
      if (pDlg->m_Grid.GetItemText(0, c) == szModel) return c;
    return -1;
  }
  static CPoint Centre(CGridCtrl& grid, int nRow, int nCol) {
    CRect rc;
    grid.GetCellRect(nRow, nCol, &rc);
    return rc.CenterPoint();
  }
  // Replaces a cell's text through the in-place editor, as a user would, with Return to end the
  // edit. When the cell cannot be edited, ASSERT_TRUE leaves only this helper.
  static void Edit(CGridCtrl& grid, int nRow, int nCol, const wchar_t* szText) {
    ASSERT_TRUE(grid.EditCell(nRow, nCol));
    CWnd* pEdit = grid.GetDlgItem(IDC_INPLACE_CONTROL);
    port::user::Key(pEdit, 'A', MK_CONTROL);
    // Backspace clears the selected text by itself, because typing an empty string would not
    // replace it; the edit of _PRICE to nothing needs this.
    port::user::Key(pEdit, VK_BACK);
    port::user::Type(pEdit, szText);
    port::user::Key(pEdit, VK_RETURN);
  }
  // Each record of IDU_WALL in table order, by a fresh query: its model and
  // the value of a field.
  std::vector<std::pair<CString, CString>> Records(const wchar_t* szField) {
    std::vector<std::pair<CString, CString>> v;
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    // A query that does not open gives an empty list, so Models comes back empty and Stored
    // answers "?".
    if (!rs.Open(L"select * From IDU_WALL")) return v;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szModel, szValue;
      rs.GetValueString(szModel, L"Model+Model+Model");
      rs.GetValueString(szValue, szField);
      v.emplace_back(szModel, szValue);
    }
    return v;
  }
  std::vector<CString> Models() {
    std::vector<CString> v;
    for (const auto& record : Records(L"Model+Model+Model")) v.push_back(record.first);
    return v;
  }
  // Gives the first record of that model in table order. "?" means no such record, and so stays
  // apart from a stored empty text, which the edit test expects for _PRICE.
  CString Stored(const wchar_t* szModel, const wchar_t* szField) {
    for (const auto& record : Records(szField))
      if (record.first == szModel) return record.second;
    return L"?";
  }
};

TEST_F(Browser, TheTreeHoldsTheThreeFamiliesWithoutHiddenSeries) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
    CTreeCtrl& tree = Dlg(r)->m_Tree;
    EXPECT_EQ(r.strCaption, L"Database");
    EXPECT_EQ(g_pBrowseDlg, Dlg(r));
    EXPECT_EQ(Children(tree, nullptr), (std::vector<CString>{L"VRF", L"MULTI", L"UNITARY"}));
    EXPECT_EQ(Children(tree, Find(tree, {L"VRF"})),
              (std::vector<CString>{L"Heat Pump", L"Heat Recovery", L"Water Source", L"Mini"}));
    EXPECT_EQ(Children(tree, Find(tree, {L"VRF", L"Heat Pump"})),
              (std::vector<CString>{L"Outdoor Units", L"Indoor Units"}));
    const auto indoor = Children(tree, Find(tree, {L"VRF", L"Heat Pump", L"Indoor Units"}));
    EXPECT_EQ(indoor.size(), 9u);
    EXPECT_EQ(std::count(indoor.begin(), indoor.end(), CString(L"Wall mounted unit (previous)")), 0);
    EXPECT_EQ(Children(tree, Find(tree, {L"MULTI", L"Multi Split", L"Outdoor Units"})).size(), 1u);
    EXPECT_EQ(Children(tree, Find(tree, {L"UNITARY", L"Unitary", L"Outdoor Units"})),
              (std::vector<CString>{L"Unitary outdoor unit"}));
    return IDCANCEL;
  });
  {
    // The block destroys the dialog before g_pBrowseDlg is checked: it must point to the dialog
    // while that is open and be null once it is gone.
    CBrowseDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(g_pBrowseDlg, nullptr);
}

TEST_F(Browser, ReadOnlyTablesShowTheirFieldsAsRowsUnderMergedHeadersWithoutMenuOrEditor) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
    CBrowseDlg* pDlg = Dlg(r);
    CGridCtrl& grid = pDlg->m_Grid;
    Show(pDlg, {L"VRF", L"Heat Pump", L"Indoor Units", L"Wall mounted unit"});
    EXPECT_EQ(pDlg->m_szTableName, L"IDU_WALL");
    // 38 fields less the record number and "_BMP"; five models after three heading columns.
    EXPECT_EQ(grid.GetRowCount(), 36);
    EXPECT_EQ(grid.GetColumnCount(), 8);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(RowOf(pDlg, L"_BMP"), -1);
    EXPECT_EQ(RowOf(pDlg, L"_DWG"), RowOf(pDlg, L"_PRICE") + 1);  // no gap where "_BMP" was
    EXPECT_EQ(grid.GetItemText(0, 3), L"WAL-22");
    EXPECT_EQ(grid.GetMergedRange(0, 1), CCellRange(0, 0, 0, 2));  // "Model+Model+Model"
    // "ModelCapacity" has fewer than three parts: its name across the three
    // cells, merged; a name of two parts puts its second part last.
    const int nModelCapacity = RowOf(pDlg, L"ModelCapacity");
    EXPECT_EQ(grid.GetItemText(nModelCapacity, 0), L"Model capacity");
    EXPECT_EQ(grid.GetMergedRange(nModelCapacity, 2), CCellRange(nModelCapacity, 0, nModelCapacity, 2));
    for (int nRow = 1; nRow < grid.GetRowCount(); nRow++) EXPECT_NE(grid.GetItemText(nRow, 2), L"") << nRow;
    // The six capacity rows share their first level; the fourth part of "+Mid" is not shown.
    const int nCapacity = RowOf(pDlg, L"Capacity+Cooling+kW");
    EXPECT_EQ(grid.GetMergedRange(nCapacity + 3, 0), CCellRange(nCapacity, 0, nCapacity + 5, 0));
    EXPECT_EQ(grid.GetItemText(nCapacity + 1, 2), L"kW");
    // "PowerSupply+PowerSupply+V_ph_Hz": the first two levels merged.
    const int nPower = RowOf(pDlg, L"PowerSupply+PowerSupply+V_ph_Hz");
    EXPECT_EQ(grid.GetMergedRange(nPower, 1), CCellRange(nPower, 0, nPower, 1));
    EXPECT_EQ(grid.GetColumnWidth(2), 80);
    EXPECT_EQ(grid.GetColumnWidth(3), 120);
    EXPECT_EQ(grid.GetRowHeight(5), 30);
    EXPECT_TRUE(grid.GetItemState(5, 1) & GVIS_READONLY);
    // Read-only: no editor, and a right click shows no menu (an unscripted one would fail).
    EXPECT_FALSE(grid.IsCellEditable(5, 4));
    port::user::Mouse(&grid, WM_LBUTTONDBLCLK, Centre(grid, 5, 4), MK_LBUTTON);
    EXPECT_EQ(grid.GetDlgItem(IDC_INPLACE_CONTROL), nullptr);
    port::user::Mouse(&grid, WM_RBUTTONUP, Centre(grid, 5, 4));
    // The right click still records its column, although no menu follows.
    EXPECT_EQ(pDlg->m_nSelCol, 4);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "browse_indoor.png"));

    // An outdoor table with "_BMP" and "PERMITTEDCALRULE" among its fields.
    Show(pDlg, {L"VRF", L"Heat Pump", L"Outdoor Units", L"Heat pump outdoor unit"});
    EXPECT_EQ(pDlg->m_szTableName, L"ODU_HPX_COMBINATION");
    EXPECT_EQ(RowOf(pDlg, L"PERMITTEDCALRULE"), -1);
    EXPECT_EQ(RowOf(pDlg, L"_OUTBMP"), RowOf(pDlg, L"PIPE_LIMIT") + 1);
    EXPECT_EQ(grid.GetItemText(RowOf(pDlg, L"BRANCH"), 3 + 5), L"BJM-01");  // the sixth model, HPX-504
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "browse_outdoor.png"));
    // A node with children shows nothing new.
    Show(pDlg, {L"VRF", L"Mini"});
    EXPECT_EQ(pDlg->m_szTableName, L"ODU_HPX_COMBINATION");
    return IDCANCEL;
  });
  CBrowseDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Browser, EditsAreStoredAsTypedAndANonNumberIsRefused) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
    CBrowseDlg* pDlg = Dlg(r);
    CGridCtrl& grid = pDlg->m_Grid;
    Show(pDlg, {L"VRF", L"Heat Pump", L"Indoor Units", L"Wall mounted unit"});
    // With m_bEdit set the grid has no fixed row, while the read-only browser fixes one; the model
    // names still stand in row 0, where ColumnOf looks for them.
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    const int nCol = ColumnOf(pDlg, L"WAL-28");
    // The decimal comma is accepted and stored as a point: "3,1" is read back as "3.1" below.
    Edit(grid, RowOf(pDlg, L"Capacity+Cooling+kW"), nCol, L"3,1");
    Edit(grid, RowOf(pDlg, L"Performance+NoiseLevel+dB(A)"), nCol, L"O'Neil \u00FC \u0448\u0443\u043C");
    Edit(grid, RowOf(pDlg, L"_PRICE"), nCol, L"");
    // nCooling is the row of Capacity+Heating+kW, which no edit above touched. Its text is read
    // before the refused edit, to be compared with the cell afterwards.
    const int nCooling = RowOf(pDlg, L"Capacity+Heating+kW");
    const CString szBefore = grid.GetItemText(nCooling, nCol);
    Edit(grid, nCooling, nCol, L"3.5 kW");  // refused: "Database error", the cell shows the stored value
    EXPECT_EQ(grid.GetItemText(nCooling, nCol), szBefore);
    return IDCANCEL;
  });
  // Answers the single error box of the refused edit. The box opens while the dialog runs, so it
  // comes second in Shown, at index 1.
  script.OnMessageBox(IDOK);
  CBrowseDlg dlg;
  dlg.m_bEdit = 1;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, L"Database error");
  // The dialog ended with IDCANCEL and the values are stored all the same: Cancel takes no
  // accepted edit back.
  EXPECT_EQ(Stored(L"WAL-28", L"Capacity+Cooling+kW"), L"3.1");
  EXPECT_EQ(Stored(L"WAL-28", L"Performance+NoiseLevel+dB(A)"), L"O'Neil \u00FC \u0448\u0443\u043C");
  EXPECT_EQ(Stored(L"WAL-28", L"_PRICE"), L"");
  EXPECT_NE(Stored(L"WAL-28", L"Capacity+Heating+kW"), L"3.5 kW");
}

TEST_F(Browser, AddTakesTheFirstFreeModelNameAndDeleteRemovesTheFirstOfTwo) {
  // Seven records, and "Model8" (their count plus one) is taken; a second
  // "WAL-36" follows the first.
  Execute(L"INSERT INTO IDU_WALL ([Model+Model+Model]) VALUES ('Model8')");
  // The 99 marks the second WAL-36, so that the last check can tell which of the two was deleted.
  Execute(L"INSERT INTO IDU_WALL ([Model+Model+Model], ModelCapacity) VALUES ('WAL-36', 99)");
  port::CScriptedResponder script;
  script.OnDialog(IDD_BROWSE, [&](port::CModalRequest& r) {
    CBrowseDlg* pDlg = Dlg(r);
    CGridCtrl& grid = pDlg->m_Grid;
    Show(pDlg, {L"VRF", L"Heat Pump", L"Indoor Units", L"Wall mounted unit"});
    EXPECT_EQ(grid.GetColumnCount(), 10);
    port::user::Mouse(&grid, WM_RBUTTONUP, Centre(grid, 3, 4));  // menu: Add
    EXPECT_EQ(grid.GetColumnCount(), 11);
    // Three heading columns and seven models fill columns 0 to 9, so the added model is column 10.
    // Its name starts from 7 + 1 = 8 and moves on to 9 because Model8 exists.
    EXPECT_EQ(grid.GetItemText(0, 10), L"Model9");
    // ColumnOf finds the leftmost WAL-36, so the column clicked belongs to the first of the two
    // records.
    port::user::Mouse(&grid, WM_RBUTTONUP, Centre(grid, 3, ColumnOf(pDlg, L"WAL-36")));  // menu: Delete
    EXPECT_EQ(pDlg->m_nSelCol, -1);
    EXPECT_EQ(grid.GetColumnCount(), 10);
    // The menu opens over a heading column too and uses up the third scripted answer, yet no model
    // is deleted.
    port::user::Mouse(&grid, WM_RBUTTONUP, Centre(grid, 3, 1));  // Delete on a heading column: nothing
    EXPECT_EQ(grid.GetColumnCount(), 10);
    return IDCANCEL;
  });
  // The three right clicks above take these answers in order: Add, Delete on WAL-36, Delete on the
  // heading column.
  script.OnPopupMenu(ID_MENU_ADDMODEL);
  script.OnPopupMenu(ID_MENU_DELMODEL);
  script.OnPopupMenu(ID_MENU_DELMODEL);
  CBrowseDlg dlg;
  dlg.m_bEdit = 1;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 4u);
  std::vector<CString> texts;
  for (const auto& item : script.Shown()[1].menu) texts.push_back(item.strText);
  EXPECT_EQ(texts, (std::vector<CString>{L"Add", L"Delete"}));
  // Seven records again, after one addition and one deletion. The WAL-36 that remains follows
  // Model8, where the second one was inserted.
  EXPECT_EQ(Models(), (std::vector<CString>{L"WAL-22", L"WAL-28", L"WAL-45", L"WAL-56", L"Model8", L"WAL-36",
                                            L"Model9"}));
  EXPECT_EQ(Stored(L"WAL-36", L"ModelCapacity"), L"99");
}

}  // namespace
