// Selecting a combo item by its text, and hiding all-zero columns of the grid
// and of the report list that the capacity-table and report pages show.
#include <gtest/gtest.h>

#include <initializer_list>

#include "GridCtrl.h"
#include "Numbers.h"
#include "ReportCtrl.h"

namespace {

class ZeroColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 480, 240,
                                  nullptr, nullptr));
  }
  void TearDown() override { m_parent.DestroyWindow(); }
  CWnd m_parent;
};

TEST_F(ZeroColumns, SetComboxSelectsTheFirstExactMatch) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 120, 200), &m_parent, 101));
  EXPECT_EQ(SetCombox(L"R410A", combo), 0);  // no items: nothing to select
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  for (const wchar_t* sz : {L"R410A", L"r410a", L"R32", L"R410A"}) combo.AddString(sz);

  const struct {
    const wchar_t* szText;
    int nResult, nSelected;
  } cases[] = {
      {L"r410a", 1, 1},   // letter case counts
      {L"R32", 1, 2},
      {L"R410A", 1, 0},   // the first of two equal items
      {L"R22", 0, 0},     // no match: the first item
      {L"R32 ", 0, 0},    // nor does a trailing blank match
      {L"", 0, 0},
  };
  for (const auto& c : cases) {
    combo.SetCurSel(3);
    EXPECT_EQ(SetCombox(c.szText, combo), c.nResult) << CStringA(c.szText).GetString();
    EXPECT_EQ(combo.GetCurSel(), c.nSelected) << CStringA(c.szText).GetString();
  }
}

TEST_F(ZeroColumns, GridHidesAColumnWhoseDataRowsAreAllZero) {
  // Row 0 is the heading; its texts are not read.
  const wchar_t* cells[4][6] = {
      {L"Model", L"7", L"Heating", L"Tiny", L"Limit", L"Return"},
      {L"M1", L"0", L"0.5", L"1e-14", L"2e-14", L"-3"},
      {L"M2", L"0.00", L"0", L"0", L"0", L"0"},
      {L"M3", L"", L"abc", L"0", L"0", L"0"},
  };
  CGridCtrl grid(4, 6, 1, 0);
  ASSERT_TRUE(grid.Create(CRect(0, 0, 480, 120), &m_parent, 102));
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 6; c++) grid.SetItemText(r, c, cells[r][c]);
  for (int c = 0; c < 6; c++) grid.SetColumnWidth(c, 70);

  // One value keeps a column (2e-14 is above the limit, -3 is a value); so does
  // asking for a column the grid does not have.
  for (int c : {2, 4, 5, -1, 6}) HideAllZeroColumn(grid, c);
  for (int c : {2, 4, 5}) EXPECT_EQ(grid.GetColumnWidth(c), 70) << c;
  EXPECT_TRUE(grid.IsEditable());

  HideAllZeroColumn(grid, 1);  // 0, 0.00 and an empty cell
  EXPECT_EQ(grid.GetColumnWidth(1), 0);
  EXPECT_FALSE(grid.IsEditable());
  HideAllZeroColumn(grid, 3);  // 1e-14 is not above the limit
  EXPECT_EQ(grid.GetColumnWidth(3), 0);
  // Hiding never widens another column, and a column with a value stays as it is
  // even when the grid is asked again.
  HideAllZeroColumn(grid, 2);
  EXPECT_EQ(grid.GetColumnWidth(2), 70);
  EXPECT_EQ(grid.GetColumnWidth(0), 70);
}

TEST_F(ZeroColumns, ReportListShowsAColumnWithAValueAt120Pixels) {
  CReportCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 480, 200), &m_parent, 103));
  CStringArray headers;
  for (const wchar_t* sz : {L"Model", L"Cooling", L"Heating", L"Return", L"Tiny"}) headers.Add(sz);
  list.SetColumnHeader(headers, 90);
  // Row 0 is not read: a value there alone does not keep a column.
  const wchar_t* rows[3][5] = {
      {L"M1", L"4.5", L"5", L"0", L"0"},
      {L"M2", L"0", L"0", L"-2", L"1e-14"},
      {L"M3", L"0.0", L"5.6", L"0", L"0"},
  };
  for (const auto& row : rows) {
    CStringArray cells;
    for (const wchar_t* sz : row) cells.Add(sz);
    list.InsertItemText(cells);
  }
  HideAllZeroColumn(list, 1);
  HideAllZeroColumn(list, 2);
  HideAllZeroColumn(list, 3);
  HideAllZeroColumn(list, 4);
  EXPECT_EQ(list.GetColumnWidth(1), 0);
  EXPECT_EQ(list.GetColumnWidth(2), 120);
  EXPECT_EQ(list.GetColumnWidth(3), 120);
  EXPECT_EQ(list.GetColumnWidth(4), 0);
  HideAllZeroColumn(list, 5);  // no such column
  HideAllZeroColumn(list, -1);
  EXPECT_EQ(list.GetColumnWidth(0), 90);

  // A column hidden before comes back at 120 once it holds a value; with fewer
  // than two rows nothing is read and the column is hidden.
  list.SetItemText(2, 1, L"3.2");
  HideAllZeroColumn(list, 1);
  EXPECT_EQ(list.GetColumnWidth(1), 120);
  list.DeleteItem(2);
  list.DeleteItem(1);
  HideAllZeroColumn(list, 2);
  EXPECT_EQ(list.GetColumnWidth(2), 0);
}

}  // namespace
