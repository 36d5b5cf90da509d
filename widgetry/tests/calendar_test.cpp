/*
 * Checks a calendar control from its dates down to its pixels: the grid in month and week view,
 * the ids and texts of entries, the charts and bands inside one cell, and the notifications sent
 * for mouse clicks. The date tests use the control without a window and the drawing test paints a
 * single cell into a memory bitmap; only the last test creates the control in a host that records
 * what it is told. Expected positions are derived from the scroll bar width and the client
 * rectangle, so they follow the system's metrics.
 */
#include "WMDateCtrl.h"
#include "widgetry_fixture.h"

namespace {

class CalendarTest : public WidgetryTest {};

// Mouse messages go straight to the control's window procedure.
void Send(CWnd& wnd, UINT nMessage, CPoint pt, UINT nFlags = 0) {
  // The position travels in client coordinates, x in the low word and y in the high one.
  // SendMessage returns only after the message is handled, so a test can look at the result at
  // once.
  wnd.SendMessage(nMessage, nFlags, MAKELPARAM(pt.x, pt.y));
}

COleDateTime Day(int y, int m, int d, int h = 0, int min = 0) { return COleDateTime(y, m, d, h, min, 0); }

// 1 March 2026 is a Sunday, so the grid reaches back six days to Monday 23 February. Cells count
// from 1, and cell n shows 23 February plus n - 1 days: cell 7 is 1 March and cell 42 is 5 April.
TEST_F(CalendarTest, MonthGridStartsOnTheMondayBeforeTheFirst) {
  CWMDateCtrl ctrl;
  ctrl.SetCurrentDate(Day(2026, 3, 15), FALSE, WMDATE_VIEW_MONTH);
  EXPECT_EQ(ctrl.GetView(), WMDATE_VIEW_MONTH);
  EXPECT_EQ(ctrl.GetCell(1)->GetCellDate(), Day(2026, 2, 23));
  EXPECT_EQ(ctrl.GetCell(7)->GetCellDate(), Day(2026, 3, 1));
  EXPECT_EQ(ctrl.GetCell(42)->GetCellDate(), Day(2026, 4, 5));
  // Cells 1 and 42 belong to the neighbouring months and share one colour; cell 7, in the current
  // month, has another.
  EXPECT_EQ(ctrl.GetCell(1)->GetBkColor(), RGB(255, 244, 188));
  EXPECT_EQ(ctrl.GetCell(7)->GetBkColor(), RGB(255, 255, 213));
  EXPECT_EQ(ctrl.GetCell(42)->GetBkColor(), RGB(255, 244, 188));
  COleDateTime first, last;
  ctrl.GetDateRange(&first, &last);
  EXPECT_EQ(first, Day(2026, 2, 23));
  EXPECT_EQ(last, Day(2026, 4, 5));
  // The date that was set stays current, although the range starts on the 23rd.
  EXPECT_EQ(ctrl.GetDay(), 15);
}

TEST_F(CalendarTest, WeekViewAndViewCodes) {
  struct Case {
    COleDateTime date;
    COleDateTime monday;
  } cases[] = {
      {Day(2026, 3, 15), Day(2026, 3, 9)},   // a Sunday ends its week
      {Day(2026, 3, 9), Day(2026, 3, 9)},    // a Monday starts it
      {Day(2026, 3, 11), Day(2026, 3, 9)},
  };
  CWMDateCtrl ctrl;
  for (const Case& c : cases) {
    ctrl.SetCurrentDate(c.date, FALSE, WMDATE_VIEW_WEEK);
    COleDateTime first, last;
    ctrl.GetDateRange(&first, &last);
    EXPECT_EQ(first, c.monday);
    EXPECT_EQ(last, c.monday + COleDateTimeSpan(6, 0, 0, 0));
  }
  // The loop has left the control in week view; code 1027 must keep it there, while code 0 must
  // lead to the month view.
  ctrl.SetView(1027, FALSE);
  EXPECT_EQ(ctrl.GetView(), WMDATE_VIEW_WEEK);
  ctrl.SetCurrentDate(Day(2026, 3, 15), FALSE, 0);
  EXPECT_EQ(ctrl.GetView(), WMDATE_VIEW_MONTH);
}

TEST_F(CalendarTest, EntriesGetRunningIdsAndLiveInTheirCell) {
  CWMDateCtrl ctrl;
  ctrl.SetCurrentDate(Day(2026, 3, 15), FALSE, WMDATE_VIEW_MONTH);
  EXPECT_EQ(ctrl.InsertItem(Day(2026, 3, 2, 9, 30), Day(2026, 3, 2, 10, 30), L"Meeting", -1), 1);
  EXPECT_EQ(ctrl.InsertItem(Day(2026, 3, 24, 8), Day(2026, 3, 24, 9), L"Service", -1), 2);
  ctrl.SetItemData(2, 77);
  // 24 March lies 29 days after the first cell's 23 February, which makes it cell 30.
  EXPECT_EQ(ctrl.GetCellByDate(Day(2026, 3, 24))->GetCellID(), 30);
  EXPECT_EQ(ctrl.GetItemData(2), 77u);
  // An unknown id reads as 0, the same as an entry without data.
  EXPECT_EQ(ctrl.GetItemData(99), 0u);
  ctrl.DeleteAllItems();
  // Deleting all entries does not restart the numbering, so the third insertion gets 3 although
  // the calendar is empty.
  EXPECT_EQ(ctrl.InsertItem(Day(2026, 3, 3), Day(2026, 3, 3), L"Again", -1), 3);
  // The grid ends on 5 April; a date outside it has no cell to live in and the insertion returns
  // -1.
  EXPECT_EQ(ctrl.InsertItem(Day(2026, 4, 26), Day(2026, 4, 26), L"Too late", -1), -1);
  EXPECT_FALSE(ctrl.DeleteItem(42));
  EXPECT_TRUE(ctrl.DeleteItem(3));
}

// Argument 1 shows only the start time, 0 the start and the end. Military time drops the colon and
// the AM suffix and puts a hyphen between the two times.
TEST_F(CalendarTest, EntryTextsFollowViewAndClock) {
  CWVCellDataItem item;
  item.SetStartTime(Day(2026, 3, 2, 9, 30));
  item.SetEndTime(Day(2026, 3, 2, 10, 30));
  item.SetItemText(L"Meeting");
  EXPECT_EQ(item.GetDisplayText(1), L"09:30AM  Meeting");
  EXPECT_EQ(item.GetDisplayText(0), L"09:30AM  10:30AM  Meeting");
  item.SetMilitaryTime(TRUE);
  EXPECT_EQ(item.GetDisplayText(1), L"0930  Meeting");
  EXPECT_EQ(item.GetDisplayText(0), L"0930 - 1030  Meeting");
}

// Draws a cell into a white memory bitmap and hands back the DC.
class CellCanvas {
 public:
  CellCanvas(int cx, int cy) {
    dc.CreateCompatibleDC(nullptr);
    // The bitmap is made with 32 bits explicitly: a new memory DC holds a monochrome bitmap, and
    // one made compatible with it would lose the colours the test looks for.
    bitmap.CreateBitmap(cx, cy, 1, 32, nullptr);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
  }
  // Members are destroyed in reverse order, the bitmap before the DC, and a bitmap still selected
  // into a DC cannot be deleted.
  ~CellCanvas() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
};

TEST_F(CalendarTest, ChartsAndEntriesAreLaidOutInTheCell) {
  const int hh = GetSystemMetrics(SM_CXVSCROLL);
  CWVCellData cell;
  cell.SetCellDate(Day(2026, 3, 2));
  cell.SetCellRect(CRect(0, 0, 140, 4 * hh + 3));
  cell.SetBkColor(RGB(255, 255, 213));
  for (int h = 8; h <= 17; ++h) cell.m_dOnShut[h] = 1;
  cell.m_dElectricCharge[3] = 2;
  cell.m_dElectricCharge[4] = 4;
  long ids[4];
  for (int i = 0; i < 4; ++i) ids[i] = cell.InsertCellItem(Day(2026, 3, 2, 8 + i), Day(2026, 3, 2, 9 + i), L"Entry", -1);
  // A cell filled directly numbers its entries from 0, whereas the control's own numbering starts
  // at 1.
  EXPECT_EQ(ids[3], 3);
  CellCanvas canvas(160, 4 * hh + 60);
  cell.DrawItems(&canvas.dc, 1);

  // Each hour is 3 pixels wide starting at x = 13, so hour 8 is probed at x = 37. A bar of 15
  // pixels covers the rows from base - 14 to base, and the probe hits its top row.
  const int base = hh + 3 + hh;  // baseline of the first chart
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(canvas.dc.GetPixel(13 + 3 * 8, base - 14), red);   // hour 8: 15 pixels
  EXPECT_EQ(canvas.dc.GetPixel(13 + 3 * 17, base - 14), red);  // hour 17
  EXPECT_NE(canvas.dc.GetPixel(13 + 3 * 18, base - 14), red);  // hour 18: no bar
  const int base2 = base + 30;
  EXPECT_EQ(canvas.dc.GetPixel(13 + 3 * 4, base2 - 14), red);  // the largest charge: 15 pixels
  // Bars are scaled to the largest charge: 2 of 4 gives half of 15, cut to 7 pixels. Row base2 - 6
  // is then the top of the bar and base2 - 9 lies above it.
  EXPECT_EQ(canvas.dc.GetPixel(13 + 3 * 3, base2 - 6), red);   // half of it: 7 pixels
  EXPECT_NE(canvas.dc.GetPixel(13 + 3 * 3, base2 - 9), red);

  // Bands: the first reaches to the second baseline, the others are hh high.
  CRect band;
  cell.GetItem(ids[0])->GetRectArea(band);
  EXPECT_EQ(band, CRect(1, hh + 3, 139, base2));
  cell.GetItem(ids[1])->GetRectArea(band);
  EXPECT_EQ(band, CRect(1, 2 * hh + 3, 139, 3 * hh + 3));
  // Four entries where two fit: the marker is drawn in the lower-right corner.
  CRect marker;
  cell.GetDNFRect(marker);
  EXPECT_EQ(marker, CRect(120, 4 * hh - 6, 140, 4 * hh + 3));

  // Hit test: the later of two overlapping bands wins.
  EXPECT_EQ(cell.HitItemTest(CPoint(10, 2 * hh + 6)), 1);
  EXPECT_EQ(cell.GetCurrentItem(), cell.GetItem(ids[1]));
  // x = 150 is outside the cell, which ends at 140; a miss also clears the current item.
  EXPECT_EQ(cell.HitItemTest(CPoint(150, 2 * hh + 6)), 0);
  EXPECT_EQ(cell.GetCurrentItem(), nullptr);

  cell.SetItemColor(ids[0], RGB(1, 2, 3));
  // Setting the cell's colour afterwards replaces the colour given to a single entry.
  cell.SetBkColor(RGB(9, 9, 9));
  EXPECT_EQ(cell.GetItem(ids[0])->GetBkColor(), RGB(9, 9, 9));
  EXPECT_EQ(cell.DeleteItem(1234), 0);
  EXPECT_EQ(cell.GetItemCount(), 4);
}

TEST_F(CalendarTest, MonthLayoutClicksAndPicture) {
  CHostWnd host;
  ASSERT_TRUE(host.CreateHost(720, 560));
  CWMDateCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_VISIBLE, CRect(0, 0, 700, 540), &host, 300));
  ctrl.SetCurrentDate(Day(2026, 3, 15), FALSE, WMDATE_VIEW_MONTH);
  ctrl.InsertItem(Day(2026, 3, 10, 9, 30), Day(2026, 3, 10, 10, 30), L"Meeting", -1);
  ctrl.GetCellByDate(Day(2026, 3, 10))->m_dOnShut[9] = 1;
  // Painting and pending messages are finished first, because the rectangles read below come from
  // the finished layout.
  ctrl.UpdateWindow();
  port::PumpMessages();

  const int hh = GetSystemMetrics(SM_CXVSCROLL);
  CRect rc;
  ctrl.GetClientRect(&rc);
  const int cw = rc.Width() / 7, ch = rc.Height() / 6 - 2;
  CRect cell9;
  ctrl.GetCell(9)->GetCellRect(cell9);
  // Cell 9 is the second column of the second row. Columns advance by cw + 1 and rows by ch, below
  // a header of hh pixels.
  EXPECT_EQ(cell9, CRect(cw + 2, hh + ch, 2 * (cw + 1), hh + 2 * ch));
  EXPECT_EQ(ctrl.GetCell(9)->GetCellDate(), Day(2026, 3, 3));

  // A click on an empty part of a cell: one NM_CLICK naming the cell.
  host.notifications.clear();
  Send(ctrl, WM_LBUTTONDOWN, CPoint(cell9.left + 5, cell9.bottom - 3), MK_LBUTTON);
  Send(ctrl, WM_LBUTTONUP, CPoint(cell9.left + 5, cell9.bottom - 3));
  ASSERT_EQ(host.notifications.size(), 1u);
  EXPECT_EQ(host.notifications[0].code, static_cast<UINT>(NM_CLICK));
  EXPECT_EQ(ctrl.GetSelectedCell(), ctrl.GetCell(9));

  // A click on an entry: two, the second naming the entry.
  CWVCellData* pCell = ctrl.GetCellByDate(Day(2026, 3, 10));
  CRect band;
  pCell->GetItemAt(0)->GetRectArea(band);
  host.notifications.clear();
  Send(ctrl, WM_LBUTTONDOWN, CPoint(band.left + 4, band.top + 2), MK_LBUTTON);
  Send(ctrl, WM_LBUTTONUP, CPoint(band.left + 4, band.top + 2));
  EXPECT_EQ(host.notifications.size(), 2u);
  EXPECT_TRUE(pCell->GetItemAt(0)->GetHighlight());

  // Right button: nothing on the way down, NM_RCLICK on the way up.
  host.notifications.clear();
  Send(ctrl, WM_RBUTTONDOWN, CPoint(cell9.left + 5, cell9.bottom - 3), MK_RBUTTON);
  EXPECT_TRUE(host.notifications.empty());
  Send(ctrl, WM_RBUTTONUP, CPoint(cell9.left + 5, cell9.bottom - 3));
  ASSERT_EQ(host.notifications.size(), 1u);
  EXPECT_EQ(host.notifications[0].code, static_cast<UINT>(NM_RCLICK));

  EXPECT_TRUE(testsupport::SavePicture(&ctrl, "calendar_month.png"));
  ctrl.SetView(WMDATE_VIEW_WEEK, TRUE);
  port::PumpMessages();
  EXPECT_TRUE(testsupport::SavePicture(&ctrl, "calendar_week.png"));
  CRect monday;
  // In week view Monday takes the left half and the top third of the client area.
  ctrl.GetCellByDate(Day(2026, 3, 9))->GetCellRect(monday);
  EXPECT_EQ(monday, CRect(0, 0, rc.Width() / 2, rc.Height() / 3));
}

}  // namespace
