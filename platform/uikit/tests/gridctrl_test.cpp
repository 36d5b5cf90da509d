// The grid: editing in place and its end-of-edit notification, read-only and
// fixed cells, merged cells drawn and hit as one, picture cells, click
// notifications with their cell, list mode and sorting by a heading.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "GridCtrl.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"

namespace {

const UINT kGridId = 6540;

struct Notice {
  UINT nCode;
  int nRow;
  int nCol;
  CString strText;  // the cell's text when the notice came
};

// A parent that records the grid's notifications; answers GVN_ENDLABELEDIT
// with m_nEndEditResult.
class CGridParent : public CWnd {
 public:
  std::vector<Notice> m_notices;
  CGridCtrl* m_pGrid = nullptr;
  LRESULT m_nEndEditResult = 0;

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (nm->hdr.idFrom != kGridId) return FALSE;
    m_notices.push_back({nm->hdr.code, nm->iRow, nm->iColumn, m_pGrid->GetItemText(nm->iRow, nm->iColumn)});
    *pResult = nm->hdr.code == GVN_ENDLABELEDIT ? m_nEndEditResult : 0;
    return TRUE;
  }
};

class Grid : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 240, nullptr,
                                  nullptr));
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 400, 240), &m_parent, kGridId));
    m_parent.m_pGrid = &m_grid;
    m_grid.SetRowCount(5);
    m_grid.SetColumnCount(4);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    for (int r = 0; r < 5; r++)
      for (int c = 0; c < 4; c++) {
        CString s;
        s.Format(L"r%dc%d", r, c);
        m_grid.SetItemText(r, c, s);
      }
  }
  void TearDown() override { m_parent.DestroyWindow(); }

  CPoint Centre(int nRow, int nCol) {
    CRect rc;
    m_grid.GetCellRect(nRow, nCol, &rc);
    return rc.CenterPoint();
  }
  void DoubleClick(int nRow, int nCol) {
    const CPoint pt = Centre(nRow, nCol);
    port::user::Mouse(&m_grid, WM_LBUTTONDOWN, pt, MK_LBUTTON);
    port::user::Mouse(&m_grid, WM_LBUTTONUP, pt);
    port::user::Mouse(&m_grid, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
    port::user::Mouse(&m_grid, WM_LBUTTONUP, pt);
  }
  CWnd* Editor() {
    CWnd* p = m_grid.GetDlgItem(IDC_INPLACE_CONTROL);
    return p != nullptr && p->IsWindowVisible() ? p : nullptr;
  }
  std::vector<Notice> Notices(UINT nCode) {
    std::vector<Notice> v;
    for (const auto& n : m_parent.m_notices)
      if (n.nCode == nCode) v.push_back(n);
    return v;
  }
  COLORREF PixelAt(CPoint pt) {
    const CString strPng = Win("grid.png");
    if (!port::GrabWindow(&m_grid, strPng)) return CLR_INVALID;
    Gdiplus::Bitmap grab(strPng);
    HBITMAP hbm = nullptr;
    if (grab.GetHBITMAP(0xFFFFFFFF, &hbm) != Gdiplus::Ok) return CLR_INVALID;
    HDC screen = port::CreateDisplayDC();
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, hbm);
    const COLORREF cr = CDC::FromHandle(dc)->GetPixel(pt.x, pt.y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteDC(screen);
    DeleteObject(hbm);
    return cr;
  }

  CGridParent m_parent;
  CGridCtrl m_grid;
};

TEST_F(Grid, EnterEndsAnEditWithTheNewTextAndOneNotice) {
  DoubleClick(2, 1);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(m_grid.IsEditing());
  CString strStart;
  Editor()->GetWindowText(strStart);
  EXPECT_EQ(strStart, L"r2c1");  // the editor starts with the cell's text
  port::user::Key(Editor(), 'A', MK_CONTROL);
  port::user::Type(Editor(), L"22,5");
  port::user::Key(Editor(), VK_RETURN);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(m_grid.GetItemText(2, 1), L"22,5");
  const auto ends = Notices(GVN_ENDLABELEDIT);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].nRow, 2);
  EXPECT_EQ(ends[0].nCol, 1);
  EXPECT_EQ(ends[0].strText, L"22,5");  // the cell holds the new text when the parent hears of it
  EXPECT_TRUE(m_grid.GetItemState(2, 1) & GVIS_MODIFIED);
}

TEST_F(Grid, EscapeAnUnchangedTextAndARefusalLeaveTheCell) {
  // Escape: the typed text is dropped, nothing is told.
  DoubleClick(1, 2);
  ASSERT_NE(Editor(), nullptr);
  port::user::Type(Editor(), L"x");
  port::user::Key(Editor(), VK_ESCAPE);
  EXPECT_EQ(m_grid.GetItemText(1, 2), L"r1c2");
  // The same text again: no notice either.
  DoubleClick(1, 2);
  port::user::Key(Editor(), VK_RETURN);
  EXPECT_TRUE(Notices(GVN_ENDLABELEDIT).empty());
  // The parent refuses the new text: the old one comes back.
  m_parent.m_nEndEditResult = -1;
  DoubleClick(1, 2);
  port::user::Key(Editor(), 'A', MK_CONTROL);
  port::user::Type(Editor(), L"abc");
  port::user::Key(Editor(), VK_RETURN);
  ASSERT_EQ(Notices(GVN_ENDLABELEDIT).size(), 1u);
  EXPECT_EQ(Notices(GVN_ENDLABELEDIT)[0].strText, L"abc");
  EXPECT_EQ(m_grid.GetItemText(1, 2), L"r1c2");
}

TEST_F(Grid, LeavingTheEditorEndsTheEditAsEnterDoes) {
  DoubleClick(3, 3);
  ASSERT_NE(Editor(), nullptr);
  port::user::Key(Editor(), 'A', MK_CONTROL);
  port::user::Type(Editor(), L"7");
  port::user::Mouse(&m_grid, WM_LBUTTONDOWN, Centre(1, 1), MK_LBUTTON);  // a click elsewhere
  port::user::Mouse(&m_grid, WM_LBUTTONUP, Centre(1, 1));
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(m_grid.GetItemText(3, 3), L"7");
  EXPECT_EQ(Notices(GVN_ENDLABELEDIT).size(), 1u);
}

TEST_F(Grid, TypingOnTheFocusCellStartsAnEditWithThatCharacter) {
  port::user::Mouse(&m_grid, WM_LBUTTONDOWN, Centre(2, 2), MK_LBUTTON);
  port::user::Mouse(&m_grid, WM_LBUTTONUP, Centre(2, 2));
  port::user::Type(&m_grid, L"5");
  ASSERT_NE(Editor(), nullptr);
  port::user::Type(Editor(), L"0");
  port::user::Key(Editor(), VK_RETURN);
  EXPECT_EQ(m_grid.GetItemText(2, 2), L"50");
}

struct NoEditCase {
  const char* name;
  int nRow, nCol;
  bool bGridEditable;
  UINT nState;
  bool bPicture;
};

class GridNoEdit : public Grid, public ::testing::WithParamInterface<NoEditCase> {};

TEST_P(GridNoEdit, ADoubleClickOpensNoEditor) {
  const NoEditCase& c = GetParam();
  m_grid.SetEditable(c.bGridEditable ? TRUE : FALSE);
  m_grid.SetItemState(c.nRow, c.nCol, c.nState);
  if (c.bPicture) {
    testsupport::WriteGif(Native("red.gif"), 4, 4, {{0, 0}});
    ASSERT_TRUE(m_grid.SetItemPicture(c.nRow, c.nCol, Win("red.gif")));
  }
  EXPECT_FALSE(m_grid.IsCellEditable(c.nRow, c.nCol));
  DoubleClick(c.nRow, c.nCol);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(m_grid.EditCell(c.nRow, c.nCol));
  ASSERT_EQ(Notices(NM_DBLCLK).size(), 1u);  // the double click is still told
  EXPECT_EQ(Notices(NM_DBLCLK)[0].nRow, c.nRow);
}

INSTANTIATE_TEST_SUITE_P(Cells, GridNoEdit,
                         ::testing::Values(NoEditCase{"ReadOnlyCell", 2, 2, true, GVIS_READONLY, false},
                                           NoEditCase{"FixedRow", 0, 2, true, 0, false},
                                           NoEditCase{"FixedColumn", 2, 0, true, 0, false},
                                           NoEditCase{"GridNotEditable", 2, 2, false, 0, false},
                                           NoEditCase{"PictureCell", 3, 1, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, ClicksTellTheirCellAndMinusOneOutside) {
  struct {
    UINT nDown, nUp, nCode;
  } const kinds[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, NM_CLICK}, {WM_RBUTTONDOWN, WM_RBUTTONUP, NM_RCLICK}};
  for (const auto& k : kinds) {
    port::user::Mouse(&m_grid, k.nDown, Centre(3, 2), k.nDown == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON);
    port::user::Mouse(&m_grid, k.nUp, Centre(3, 2));
    port::user::Mouse(&m_grid, k.nUp, CPoint(390, 230));  // below and right of every cell
    const auto v = Notices(k.nCode);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].nRow, 3);
    EXPECT_EQ(v[0].nCol, 2);
    EXPECT_EQ(v[1].nRow, -1);
    EXPECT_EQ(v[1].nCol, -1);
  }
  EXPECT_EQ(m_grid.GetFocusCell(), CPoint(2, 3));
  ASSERT_EQ(Notices(GVN_SELCHANGED).size(), 1u);
}

TEST_F(Grid, AMergeIsDrawnHitAndEditedAsOneCell) {
  m_grid.SetEditable(TRUE);
  m_grid.SetItemText(1, 1, L"Capacity");
  ASSERT_TRUE(m_grid.MergeCells(1, 1, 3, 2));
  CRect rcFirst, rcInside;
  m_grid.GetCellRect(1, 1, &rcFirst);
  m_grid.GetCellRect(3, 2, &rcInside);
  EXPECT_EQ(rcFirst, rcInside);
  EXPECT_EQ(rcFirst.Width(), m_grid.GetColumnWidth(1) + m_grid.GetColumnWidth(2));
  EXPECT_EQ(rcFirst.Height(), m_grid.GetRowHeight(1) + m_grid.GetRowHeight(2) + m_grid.GetRowHeight(3));
  // A click in the merge's last cell is a click on its first.
  const CPoint ptLast(rcInside.right - 3, rcInside.bottom - 3);
  EXPECT_EQ(m_grid.GetCellFromPt(ptLast), CPoint(1, 1));
  port::user::Mouse(&m_grid, WM_RBUTTONDOWN, ptLast, MK_RBUTTON);
  port::user::Mouse(&m_grid, WM_RBUTTONUP, ptLast);
  ASSERT_EQ(Notices(NM_RCLICK).size(), 1u);
  EXPECT_EQ(Notices(NM_RCLICK)[0].nRow, 1);
  EXPECT_EQ(Notices(NM_RCLICK)[0].nCol, 1);
  // Editing it edits its first cell; the editor covers the whole merge.
  port::user::Mouse(&m_grid, WM_LBUTTONDBLCLK, ptLast, MK_LBUTTON);
  ASSERT_NE(Editor(), nullptr);
  CRect rcEdit;
  Editor()->GetWindowRect(&rcEdit);
  m_grid.ScreenToClient(&rcEdit);
  EXPECT_GT(rcEdit.Height(), m_grid.GetRowHeight(1) * 2);
  port::user::Key(Editor(), VK_ESCAPE);
  // Selected, the whole merge shows as selected; else in its first cell's colour.
  EXPECT_EQ(m_grid.GetFocusCell(), CPoint(1, 1));
  EXPECT_EQ(PixelAt(CPoint(rcInside.right - 4, rcInside.bottom - 4)), GetSysColor(COLOR_HIGHLIGHT));
  m_grid.SetFocusCell(-1, -1);
  m_grid.SetItemBkColour(1, 1, RGB(0, 200, 0));
  EXPECT_EQ(PixelAt(CPoint(rcInside.right - 4, rcInside.bottom - 4)), RGB(0, 200, 0));
  EXPECT_TRUE(testsupport::SavePicture(&m_parent, "grid_merged.png"));
}

TEST_F(Grid, MergesReplaceTheOnesTheyOverlapAndFollowTheGridsSize) {
  m_grid.MergeCells(1, 0, 2, 0);
  m_grid.MergeCells(3, 0, 4, 0);
  m_grid.MergeCells(2, 0, 2, 2);  // overlaps the first only
  ASSERT_EQ(m_grid.GetMerges().size(), 2u);
  EXPECT_EQ(m_grid.GetMergedRange(1, 0), CCellRange(1, 0, 1, 0));
  EXPECT_EQ(m_grid.GetMergedRange(2, 1), CCellRange(2, 0, 2, 2));
  EXPECT_TRUE(m_grid.IsMergedCell(4, 0));
  EXPECT_FALSE(m_grid.MergeCells(3, 0, 9, 0));  // beyond the grid
  m_grid.SetRowCount(4);                        // the merge of rows 3-4 no longer fits
  EXPECT_FALSE(m_grid.IsMergedCell(3, 0));
  EXPECT_TRUE(m_grid.IsMergedCell(2, 2));
  m_grid.DeleteRow(1);  // the remaining merge moves up with its row
  EXPECT_EQ(m_grid.GetMergedRange(1, 1), CCellRange(1, 0, 1, 2));
  m_grid.SetRowCount(0);
  EXPECT_TRUE(m_grid.GetMerges().empty());
}

TEST_F(Grid, APictureCellDrawsItsFileAndRefusesWhatIsNoPicture) {
  testsupport::WriteGif(Native("blue.gif"), 8, 8, {{1, 0}});
  Write("notes.txt", "not a picture");
  m_grid.SetRowHeight(2, 60);
  EXPECT_FALSE(m_grid.SetItemPicture(2, 2, Win("notes.txt")));
  EXPECT_FALSE(m_grid.SetItemPicture(2, 2, Win("missing.bmp")));
  EXPECT_TRUE(m_grid.GetItemPicture(2, 2).IsEmpty());
  ASSERT_TRUE(m_grid.SetItemPicture(2, 2, Win("blue.gif")));
  EXPECT_EQ(m_grid.GetItemPicture(2, 2), Win("blue.gif"));
  EXPECT_EQ(PixelAt(Centre(2, 2)), RGB(0, 0, 255));
  EXPECT_TRUE(testsupport::SavePicture(&m_parent, "grid_picture.png"));
  ASSERT_TRUE(m_grid.SetItemPicture(2, 2, L""));  // a text cell again
  EXPECT_NE(PixelAt(Centre(2, 2)), RGB(0, 0, 255));
}

// Cells that show one file show the file as it was when each cell was set: a
// file rewritten since (the same size, at once) shows anew in the cell set
// after, while the cell set before keeps its picture; a file gone is refused.
TEST_F(Grid, APictureFileIsShownAsItIsWhenTheCellIsSet) {
  m_grid.SetRowHeight(1, 60);
  m_grid.SetRowHeight(2, 60);
  testsupport::WriteGif(Native("tick.gif"), 8, 8, {{1, 0}});  // blue
  ASSERT_TRUE(m_grid.SetItemPicture(1, 2, Win("tick.gif")));
  ASSERT_TRUE(m_grid.SetItemPicture(2, 2, Win("tick.gif")));
  EXPECT_EQ(PixelAt(Centre(2, 2)), RGB(0, 0, 255));
  testsupport::WriteGif(Native("tick.gif"), 8, 8, {{2, 0}});  // green, the same size
  ASSERT_TRUE(m_grid.SetItemPicture(2, 2, Win("tick.gif")));
  EXPECT_EQ(PixelAt(Centre(2, 2)), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(Centre(1, 2)), RGB(0, 0, 255));
  ASSERT_TRUE(m_grid.SetItemPicture(3, 2, Win("tick.gif")));
  EXPECT_EQ(PixelAt(Centre(3, 2)), RGB(0, 255, 0));
  std::filesystem::remove(Native("tick.gif"));
  EXPECT_FALSE(m_grid.SetItemPicture(4, 2, Win("tick.gif")));
  EXPECT_EQ(PixelAt(Centre(1, 2)), RGB(0, 0, 255));
}

TEST_F(Grid, ListModeSelectsTheRowAndAHeadingClickSortsBothWays) {
  m_grid.SetListMode(TRUE);
  m_grid.SetHeaderSort(TRUE);
  const wchar_t* texts[] = {L"b", L"d", L"a", L"c"};
  for (int r = 1; r < 5; r++) m_grid.SetItemText(r, 2, texts[r - 1]);
  m_grid.SetItemText(3, 1, L"row of a");
  port::user::Mouse(&m_grid, WM_LBUTTONDOWN, Centre(0, 2), MK_LBUTTON);
  port::user::Mouse(&m_grid, WM_LBUTTONUP, Centre(0, 2));
  std::vector<CString> column;
  for (int r = 1; r < 5; r++) column.push_back(m_grid.GetItemText(r, 2));
  EXPECT_EQ(column, (std::vector<CString>{L"a", L"b", L"c", L"d"}));
  EXPECT_EQ(m_grid.GetItemText(1, 1), L"row of a");  // rows move whole
  port::user::Mouse(&m_grid, WM_LBUTTONDOWN, Centre(0, 2), MK_LBUTTON);
  EXPECT_EQ(m_grid.GetItemText(1, 2), L"d");
  EXPECT_FALSE(m_grid.GetSortAscending());
  EXPECT_EQ(m_grid.GetItemText(0, 2), L"r0c2");  // the heading stays
  // A click in list mode shows the whole row as selected.
  port::user::Mouse(&m_grid, WM_LBUTTONDOWN, Centre(2, 1), MK_LBUTTON);
  EXPECT_EQ(PixelAt(Centre(2, 3) + CPoint(0, 8)), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(PixelAt(Centre(3, 3) + CPoint(0, 8)), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Grid, RowsAndColumnsBeyondTheWindowScrollUnderTheFixedOnes) {
  m_grid.SetRowCount(40);
  m_grid.SetColumnCount(9);
  for (int r = 0; r < 40; r++) {
    CString s;
    s.Format(L"row %d", r);
    m_grid.SetItemText(r, 0, s);
  }
  m_grid.SetItemText(0, 8, L"last");
  const int nRowHeight = m_grid.GetRowHeight(1);
  // The wheel scrolls three rows; the fixed row and column stay where they are.
  port::user::Wheel(&m_grid, CPoint(200, 100), -WHEEL_DELTA);
  EXPECT_EQ(m_grid.GetScrollOffset(), CPoint(0, 3 * nRowHeight));
  CRect rcFixed, rcFirst;
  m_grid.GetCellRect(0, 1, &rcFixed);
  m_grid.GetCellRect(4, 0, &rcFirst);
  EXPECT_EQ(rcFixed.top, 0);
  EXPECT_EQ(rcFirst.top, nRowHeight);  // row 4 now follows the fixed row
  port::user::Mouse(&m_grid, WM_RBUTTONUP, CPoint(120, nRowHeight + 3));
  ASSERT_EQ(Notices(NM_RCLICK).size(), 1u);
  EXPECT_EQ(Notices(NM_RCLICK)[0].nRow, 4);
  EXPECT_EQ(Notices(NM_RCLICK)[0].nCol, 1);
  // Editing a cell out of view brings it into view first.
  ASSERT_TRUE(m_grid.EditCell(39, 8));
  CRect rcCell, rcClient;
  m_grid.GetCellRect(39, 8, &rcCell);
  m_grid.GetClientRect(&rcClient);
  EXPECT_LE(rcCell.bottom, rcClient.bottom);
  EXPECT_LE(rcCell.right, rcClient.right);
  EXPECT_GT(m_grid.GetScrollOffset().x, 0);
  m_grid.EndEditing(TRUE);
  // Removing rows brings a scroll position past the end back.
  m_grid.SetRowCount(3);
  EXPECT_EQ(m_grid.GetScrollOffset().y, 0);
  EXPECT_TRUE(testsupport::SavePicture(&m_parent, "grid_scrolled.png"));
}

}  // namespace

namespace {

// Each row lies below the ones above it laid end to end, and the scroll range
// covers them all, after every change of the rows: heights changed, rows
// inserted, deleted, added and cut, sorted.
TEST_F(Grid, RowsStayEndToEndThroughEveryChangeOfTheRows) {
  const struct {
    const char* pszChange;
    void (*change)(CGridCtrl&);
  } changes[] = {
      {"a height above", [](CGridCtrl& g) { g.SetRowHeight(2, 40); }},
      {"a row of no height", [](CGridCtrl& g) { g.SetRowHeight(3, 0); }},
      {"a row inserted", [](CGridCtrl& g) { g.InsertRow(L"new", 1); }},
      {"a row deleted", [](CGridCtrl& g) { g.DeleteRow(2); }},
      {"rows added", [](CGridCtrl& g) { g.SetRowCount(60); }},
      {"a height below", [](CGridCtrl& g) { g.SetRowHeight(50, 35); }},
      {"rows cut", [](CGridCtrl& g) { g.SetRowCount(30); }},
      {"sorted", [](CGridCtrl& g) { g.SortTextItems(1, FALSE); }},
      {"every row again", [](CGridCtrl& g) {
         for (int r = 1; r < g.GetRowCount(); r++) g.SetRowHeight(r, 18 + r % 3);
       }},
  };
  m_grid.SetRowCount(40);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.pszChange);
    c.change(m_grid);
    int nTop = 0;
    for (int r = 0; r < m_grid.GetRowCount(); r++) {
      CRect rc;
      ASSERT_TRUE(m_grid.GetCellRect(r, 2, &rc));
      EXPECT_EQ(rc.top, nTop) << r;
      EXPECT_EQ(rc.Height(), m_grid.GetRowHeight(r)) << r;
      if (m_grid.GetRowHeight(r) > 0) {
        EXPECT_EQ(m_grid.GetCellFromPt(CPoint(rc.left + 2, rc.top)).y, r) << r;
      }
      nTop += m_grid.GetRowHeight(r);
    }
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE;
    ASSERT_TRUE(m_grid.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nMax + 1, nTop - m_grid.GetRowHeight(0));
  }
}

// A merge that begins above the rows in view is drawn where it shows, as one
// cell in its first cell's colour.
TEST_F(Grid, AMergeBeganAboveTheRowsInViewIsDrawn) {
  m_grid.SetRowCount(60);
  m_grid.SetItemBkColour(2, 1, RGB(0, 200, 0));
  ASSERT_TRUE(m_grid.MergeCells(2, 1, 50, 1));
  port::user::Wheel(&m_grid, CPoint(200, 100), -4 * WHEEL_DELTA);
  ASSERT_GT(m_grid.GetScrollOffset().y, 6 * m_grid.GetRowHeight(1));
  CRect rcCell;
  m_grid.GetCellRect(30, 1, &rcCell);
  EXPECT_EQ(PixelAt(CPoint(rcCell.left + 5, m_grid.GetRowHeight(0) + 5)), RGB(0, 200, 0));
  EXPECT_EQ(PixelAt(CPoint(rcCell.left + 5, 200)), RGB(0, 200, 0));
}

TEST_F(Grid, CheckBoxCellsToggleOnAClickUnlessReadOnlyAndRowsOfNoHeightAreNeverHit) {
  m_grid.SetCellCheckBox(1, 1);
  m_grid.SetCellCheckBox(2, 1);
  m_grid.SetItemState(2, 1, GVIS_READONLY);
  m_grid.SetCellCheckBox(0, 2);  // a fixed cell
  EXPECT_FALSE(m_grid.IsCellEditable(1, 1));
  EXPECT_TRUE(port::user::ClickCell(&m_grid, 1, 1));
  EXPECT_TRUE(m_grid.GetCheck(1, 1));
  EXPECT_TRUE(port::user::ClickCell(&m_grid, 2, 1));
  EXPECT_FALSE(m_grid.GetCheck(2, 1));
  EXPECT_TRUE(port::user::ClickCell(&m_grid, 0, 2));
  EXPECT_FALSE(m_grid.GetCheck(0, 2));
  EXPECT_TRUE(port::user::ClickCell(&m_grid, 1, 1));
  EXPECT_FALSE(m_grid.GetCheck(1, 1));
  // Each click tells the parent with its cell, after the box changed.
  std::vector<std::pair<int, int>> clicks;
  for (const Notice& n : m_parent.m_notices)
    if (n.nCode == NM_CLICK) clicks.emplace_back(n.nRow, n.nCol);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {0, 2}, {1, 1}}));

  CRect rc;
  m_grid.GetCellRect(2, 1, &rc);
  m_grid.SetRowHeight(2, 0);
  EXPECT_EQ(m_grid.GetCellFromPt(CPoint(rc.left + 2, rc.top)), CPoint(1, 3));
  EXPECT_FALSE(port::user::ClickCell(&m_grid, 2, 1));
}

}  // namespace
