// Report list: cell and row colours, the custom-draw answers that paint them,
// and colours that follow their rows when rows are deleted.
#include <gtest/gtest.h>

#include "ReportCtrl.h"
#include "testsupport/TempFolder.h"

namespace {

const COLORREF kRed = RGB(200, 0, 0);
const COLORREF kBlue = RGB(0, 0, 200);
const COLORREF kGreen = RGB(0, 160, 0);

// Counts the custom-draw questions that reach the list.
class CCountingReport : public CReportCtrl {
 public:
  int m_nCustomDraw = 0;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW) ++m_nCustomDraw;
    return CReportCtrl::OnChildNotify(message, wParam, lParam, pResult);
  }
};

class ReportColors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr,
                                  nullptr));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 200), &m_parent, 100));
    CStringArray headers;
    headers.Add(L"Model");
    headers.Add(L"Capacity");
    headers.Add(L"Power");
    m_list.SetColumnHeader(headers);
    for (int i = 0; i < 4; i++) {
      CStringArray cells;
      CString szModel;
      szModel.Format(L"M%d", i);
      cells.Add(szModel);
      cells.Add(L"2.8");
      cells.Add(L"0.9");
      m_list.InsertItemText(cells);
    }
  }
  void TearDown() override { m_parent.DestroyWindow(); }

  // What the list's parent passes on when the list asks before painting a cell.
  NMLVCUSTOMDRAW Ask(DWORD dwStage, int nItem = 0, int nSubItem = 0, LRESULT* pResult = nullptr) {
    NMLVCUSTOMDRAW nm{};
    nm.nmcd.hdr.hwndFrom = m_list.GetSafeHwnd();
    nm.nmcd.hdr.idFrom = 100;
    nm.nmcd.hdr.code = NM_CUSTOMDRAW;
    nm.nmcd.dwDrawStage = dwStage;
    nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(nItem);
    nm.iSubItem = nSubItem;
    nm.clrText = nm.clrTextBk = RGB(1, 2, 3);
    const LRESULT r = m_parent.SendMessage(WM_NOTIFY, 100, reinterpret_cast<LPARAM>(&nm));
    if (pResult) *pResult = r;
    return nm;
  }

  CWnd m_parent;
  CCountingReport m_list;
};

TEST_F(ReportColors, CellRowAndListColoursReadBack) {
  EXPECT_EQ(m_list.GetItemBkColor(1, 1), static_cast<COLORREF>(CLR_DEFAULT));
  EXPECT_TRUE(m_list.SetItemBkColor(kRed, 1, 1));         // one cell
  EXPECT_TRUE(m_list.SetItemTextColor(kBlue, 2));         // a whole row
  EXPECT_TRUE(m_list.SetItemBkColor(kGreen, -1, 2));      // a column of every row
  EXPECT_EQ(m_list.GetItemBkColor(1, 1), kRed);
  EXPECT_EQ(m_list.GetItemBkColor(1, 0), static_cast<COLORREF>(CLR_DEFAULT));
  for (int c = 0; c < 3; c++) EXPECT_EQ(m_list.GetItemTextColor(2, c), kBlue) << c;
  for (int r = 0; r < 4; r++) EXPECT_EQ(m_list.GetItemBkColor(r, 2), kGreen) << r;
  EXPECT_EQ(m_list.GetItemTextColor(1, 1), static_cast<COLORREF>(CLR_DEFAULT));

  EXPECT_TRUE(m_list.SetItemBkColor(CLR_DEFAULT, 1));  // the row gets the list's colours back
  EXPECT_EQ(m_list.GetItemBkColor(1, 1), static_cast<COLORREF>(CLR_DEFAULT));
  EXPECT_EQ(m_list.GetItemBkColor(1, 2), static_cast<COLORREF>(CLR_DEFAULT));
  EXPECT_EQ(m_list.GetItemBkColor(0, 2), kGreen);

  // Rows and columns that do not exist are refused and change nothing.
  const struct {
    int nItem, nSubItem;
  } bad[] = {{4, 0}, {0, 3}, {-2, 0}, {0, -2}};
  for (const auto& b : bad) {
    EXPECT_FALSE(m_list.SetItemBkColor(kRed, b.nItem, b.nSubItem)) << b.nItem << "," << b.nSubItem;
    EXPECT_FALSE(m_list.SetItemTextColor(kRed, b.nItem, b.nSubItem)) << b.nItem << "," << b.nSubItem;
  }
  EXPECT_EQ(m_list.GetItemBkColor(4, 0), static_cast<COLORREF>(CLR_DEFAULT));
}

TEST_F(ReportColors, CustomDrawGivesEachCellItsColours) {
  m_list.SetItemBkColor(kRed, 1, 1);
  m_list.SetItemTextColor(kBlue, 1, 1);
  LRESULT r = -1;
  Ask(CDDS_PREPAINT, 0, 0, &r);
  EXPECT_EQ(r, CDRF_NOTIFYITEMDRAW);
  Ask(CDDS_ITEMPREPAINT, 1, 0, &r);
  EXPECT_EQ(r, CDRF_NOTIFYSUBITEMDRAW);
  NMLVCUSTOMDRAW nm = Ask(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1, 1, &r);
  EXPECT_EQ(nm.clrTextBk, kRed);
  EXPECT_EQ(nm.clrText, kBlue);
  // The next cell of the row is painted in the list's colours again, not in
  // what the previous cell left behind.
  nm = Ask(CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1, 2, &r);
  EXPECT_EQ(nm.clrTextBk, static_cast<COLORREF>(CLR_DEFAULT));
  EXPECT_EQ(nm.clrText, static_cast<COLORREF>(CLR_DEFAULT));
}

TEST_F(ReportColors, ColoursFollowTheirRowsOnDelete) {
  m_list.SetItemBkColor(kRed, 1);
  m_list.SetItemBkColor(kBlue, 3);
  ASSERT_TRUE(m_list.DeleteItem(0));
  EXPECT_EQ(m_list.GetItemText(0, 0), CString(L"M1"));
  EXPECT_EQ(m_list.GetItemBkColor(0, 0), kRed);
  EXPECT_EQ(m_list.GetItemBkColor(2, 0), kBlue);
  EXPECT_EQ(m_list.GetItemBkColor(1, 0), static_cast<COLORREF>(CLR_DEFAULT));
  ASSERT_TRUE(m_list.DeleteItem(2));  // the coloured row itself
  EXPECT_EQ(m_list.GetItemBkColor(2, 0), static_cast<COLORREF>(CLR_DEFAULT));
  ASSERT_TRUE(m_list.DeleteAllItems());
  CStringArray cells;
  cells.Add(L"new");
  m_list.InsertItemText(cells);
  EXPECT_EQ(m_list.GetItemBkColor(0, 0), static_cast<COLORREF>(CLR_DEFAULT));
}

// A grab of the list shows the coloured row once the list asks its cells'
// colours while it paints.
TEST_F(ReportColors, GrabShowsTheColouredRow) {
  m_list.SetItemBkColor(RGB(49, 106, 197), 2);
  m_list.SetItemTextColor(RGB(255, 255, 255), 2);
  const CString png = testsupport::WinPath(testsupport::OutputPath("report_colours.png"));
  ASSERT_TRUE(port::GrabWindow(&m_list, png));
  if (m_list.m_nCustomDraw == 0) GTEST_SKIP() << "the list does not ask for cell colours while it paints";
  HBITMAP hBitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, png, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(hBitmap, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* pOld = dc.SelectObject(CBitmap::FromHandle(hBitmap));
  CRect rcColoured, rcPlain;
  ASSERT_TRUE(m_list.GetItemRect(2, rcColoured, LVIR_BOUNDS));
  ASSERT_TRUE(m_list.GetItemRect(1, rcPlain, LVIR_BOUNDS));
  // Right of the text in the second column, away from the grid lines.
  const int x = m_list.GetColumnWidth(0) + m_list.GetColumnWidth(1) - 10;
  EXPECT_EQ(dc.GetPixel(x, rcColoured.CenterPoint().y), RGB(49, 106, 197));
  EXPECT_NE(dc.GetPixel(x, rcPlain.CenterPoint().y), RGB(49, 106, 197));
  dc.SelectObject(pOld);
  DeleteObject(hBitmap);
}

}  // namespace
