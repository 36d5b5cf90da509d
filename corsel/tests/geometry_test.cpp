// Points and rectangles, link polylines, report-row selection and model look-ups.
#include <gtest/gtest.h>

#include <vector>

#include "AHUSymbols.h"
#include "EquipmentSymbols.h"
#include "Geometry.h"
#include "NodeDrawing.h"
#include "Project.h"
#include "ReportCtrl.h"

namespace {

// Copies the list into a vector, which GoogleTest can compare and print. GetNext returns the
// current element and moves pos on, so the loop has no step of its own; an empty list starts with
// a null position and gives an empty vector.
std::vector<CPoint> Points(CList<CPoint, CPoint>& list) {
  std::vector<CPoint> v;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) v.push_back(list.GetNext(pos));
  return v;
}

TEST(Geometry, PointsAndRectangles) {
  EXPECT_EQ(Polar_Right(CPoint(10, 20), 5), CPoint(15, 20));
  EXPECT_EQ(Polar_Right(CPoint(10, 20), 5.9), CPoint(15, 20));
  // The offset loses its fraction before it is added: -5.9 becomes -5 and x is 10 - 5 = 5.
  // Truncating the sum 4.1 would give 4.
  EXPECT_EQ(Polar_Right(CPoint(10, 20), -5.9), CPoint(5, 20));
  EXPECT_EQ(Polar_Down(CPoint(10, 20), 7), CPoint(10, 27));
  EXPECT_EQ(Polar_Down(CPoint(10, 20), 7.99), CPoint(10, 27));
  EXPECT_EQ(RectTo(CRect(0, 0, 100, 50), 5), CRect(5, 5, 95, 45));
  // An odd size keeps its full width, with the spare pixel to the right and below: 9 / 2 is 4, so
  // the square runs from 96 to 96 + 9 = 105.
  EXPECT_EQ(CalRect(CPoint(100, 100), 9), CRect(96, 96, 105, 105));
  EXPECT_EQ(CalRect(CPoint(100, 100), 10), CRect(95, 95, 105, 105));
}

// The expected rectangles leave a margin of one pixel, so an area of 102 x 52 offers 100 x 50. A
// picture of 400 x 100 is scaled by 1/4 to 100 x 25; of the 25 spare rows 12 go above it, which
// puts the top at 1 + 12 = 13 and the bottom at 38. With no size at all the result is an empty
// rectangle at the centre.
TEST(Geometry, StretchRectFitsAndCentres) {
  const struct {
    CRect area;
    int w, h;
    CRect expected;
  } cases[] = {
      {CRect(0, 0, 102, 52), 100, 50, CRect(1, 1, 101, 51)},  // fits already
      {CRect(0, 0, 102, 52), 50, 50, CRect(26, 1, 76, 51)},   // a small picture grows
      {CRect(0, 0, 102, 52), 400, 100, CRect(1, 13, 101, 38)},  // a large one shrinks
      {CRect(10, 10, 112, 62), 101, 51, CRect(11, 11, 111, 61)},  // within one pixel
      {CRect(0, 0, 102, 52), 0, 0, CRect(51, 26, 51, 26)},    // nothing to fit
  };
  for (const auto& c : cases)
    EXPECT_EQ(StretchRect(c.area, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(Geometry, LinkPolylines) {
  const CRect r1(80, 90, 120, 110);
  // A horizontal link runs 15 above its ends with slanted corners, 200 - 15 = 185, and is listed
  // from left to right whichever end comes first. A vertical link passes 10 outside r1: x = 120 +
  // 10 = 130 on the right, 80 - 10 = 70 on the left. Pairs that cannot be linked expect an empty
  // list.
  const struct {
    CPoint p1, p2;
    bool bRight;
    int bVertical;
    std::vector<CPoint> expected;
  } cases[] = {
      {CPoint(100, 200), CPoint(300, 200), true, 1, {{100, 200}, {115, 185}, {285, 185}, {300, 200}}},
      {CPoint(300, 200), CPoint(100, 200), true, 1, {{100, 200}, {115, 185}, {285, 185}, {300, 200}}},
      {CPoint(100, 100), CPoint(100, 300), true, 1,
       {{100, 100}, {115, 85}, {125, 85}, {130, 90}, {130, 280}, {125, 285}, {115, 285}, {100, 300}}},
      {CPoint(100, 100), CPoint(100, 300), false, 1,
       {{100, 100}, {85, 85}, {75, 85}, {70, 90}, {70, 280}, {75, 285}, {85, 285}, {100, 300}}},
      {CPoint(100, 100), CPoint(100, 300), true, 0, {}},  // vertical not allowed
      {CPoint(100, 300), CPoint(100, 100), true, 1, {}},  // p2 above p1
      {CPoint(100, 100), CPoint(200, 300), true, 1, {}},  // diagonal
      {CPoint(100, 100), CPoint(100, 100), true, 1, {}},  // the same point
  };
  for (const auto& c : cases) {
    CList<CPoint, CPoint> list;
    // For the rows that expect no points, this entry shows that the list is cleared even when no
    // link is drawn.
    list.AddTail(CPoint(1, 1));  // emptied first
    LinkPtList(list, c.p1, r1, c.p2, CRect(), c.bRight, c.bVertical);
    EXPECT_EQ(Points(list), c.expected) << c.p1.x << "," << c.p1.y << " -> " << c.p2.x << "," << c.p2.y;
  }
}

TEST(Geometry, ScreenScaleIsDesktopWidthOver1280) {
  const int nWidth = GetSystemMetrics(SM_CXSCREEN);
  // GetSystemMetrics returns 0 on failure, and a scale of 0 could then match 0 / 1280 and pass. A
  // screen 1920 wide gives 1.5.
  ASSERT_GT(nWidth, 0);
  EXPECT_DOUBLE_EQ(GetSreecScale(), nWidth / 1280.0);
}

class ReportSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 100));
    CStringArray headers;
    headers.Add(L"Model");
    headers.Add(L"Capacity");
    m_list.SetColumnHeader(headers);
    for (const auto& row : {std::pair{L"A", L"2.5"}, {L"B", L"3.4"}, {L"C", L"3.6"}, {L"D", L"3.4"}}) {
      CStringArray cells;
      cells.Add(row.first);
      cells.Add(row.second);
      m_list.InsertItemText(cells);
    }
  }
  // Destroying the parent window also destroys the list window inside it, while both C++ objects
  // still exist.
  void TearDown() override { m_parent.DestroyWindow(); }
  int Selected() { return m_list.GetNextItem(-1, LVNI_SELECTED); }

  CWnd m_parent;
  CReportCtrl m_list;
};

TEST_F(ReportSelection, NearestNumberWinsFirstOfEqualDistances) {
  SetSelectedColor(m_list, 3.0, 1);
  EXPECT_EQ(Selected(), 1);  // distances 0.5, 0.4, 0.6, 0.4
  // The numeric search selects the row but leaves the focus alone, unlike the text search further
  // down.
  EXPECT_EQ(m_list.GetItemState(1, LVIS_FOCUSED), 0u);
}

TEST_F(ReportSelection, NearestRowIsColouredAndResetWithoutSelecting) {
  // With a fourth argument the row is coloured instead of selected: 0 highlights the nearest row
  // and 1 resets it. Both columns are checked because the colour applies to the whole row.
  SetSelectedColor(m_list, 3.0, 1, 0);
  for (int nCol = 0; nCol < 2; nCol++) {
    EXPECT_EQ(m_list.GetItemBkColor(1, nCol), RGB(49, 106, 197)) << nCol;
    EXPECT_EQ(m_list.GetItemTextColor(1, nCol), RGB(255, 255, 255)) << nCol;
    EXPECT_EQ(m_list.GetItemBkColor(3, nCol), static_cast<COLORREF>(CLR_DEFAULT)) << nCol;  // equal distance, later
  }
  EXPECT_EQ(Selected(), -1);
  SetSelectedColor(m_list, 3.0, 1, 1);
  for (int nCol = 0; nCol < 2; nCol++) {
    // The reset writes explicit white and black; it does not return the cells to CLR_DEFAULT.
    EXPECT_EQ(m_list.GetItemBkColor(1, nCol), RGB(255, 255, 255)) << nCol;
    EXPECT_EQ(m_list.GetItemTextColor(1, nCol), RGB(0, 0, 0)) << nCol;
  }
  EXPECT_EQ(Selected(), -1);
  m_list.DeleteAllItems();
  SetSelectedColor(m_list, 3.0, 1, 0);  // an empty list: nothing to colour
  EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(ReportSelection, ExactTextSelectsAndFocuses) {
  SetSelectedColor(m_list, CString(L"C"), 0);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(m_list.GetItemState(2, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));
  // Clears the earlier hit, otherwise row 2 would still be selected and the next check could not
  // tell that "c" matched nothing.
  m_list.SetItemState(2, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetSelectedColor(m_list, CString(L"c"), 0);  // case counts: nothing changes
  EXPECT_EQ(Selected(), -1);
}

TEST(ModelLookups, RowOfUnitAndEntityOfNode) {
  EXPECT_EQ(GetRowData(nullptr), nullptr);
  CUnit loose;
  {
    // The inner scope ends the project's life before the last look-up, which has to cope with
    // there being no project.
    CProject project;
    auto* pRow1 = new CRowData;
    auto* pRow2 = new CRowData;
    project.m_ListRowData.AddTail(pRow1);
    project.m_ListRowData.AddTail(pRow2);
    // The unit is matched by its address, not its contents: two new rows hold like units, yet each
    // look-up returns its own row.
    EXPECT_EQ(GetRowData(&pRow2->m_Unit), pRow2);
    EXPECT_EQ(GetRowData(&pRow1->m_Unit), pRow1);
    EXPECT_EQ(GetRowData(&loose), nullptr);  // an equal record elsewhere is not the row's
  }
  EXPECT_EQ(GetRowData(&loose), nullptr);  // no project

  EXPECT_EQ(TranslateDiagramEntity(nullptr), nullptr);
}

// Each kind keeps its piping symbol in a field of its own.
TEST(ModelLookups, EntityOfEachNodeKind) {
  CNILUnitMap nil(nullptr);
  COutUnitMap out;
  CInUnitMap in;
  CMP2Map mp2;
  CMP4Map mp4;
  CMSMap ms(1);
  CAHUBoxMap box(nullptr);
  CAHUMap ahu(nullptr);
  CAHUMP2Map ahuJoint;
  CDrawNILUnitMap nilSymbol(&nil);
  CDrawOutMap outSymbol(&out);
  CDrawInMap inSymbol(&in);
  CDrawMp2Map mp2Symbol(&mp2);
  CDrawMp4Map mp4Symbol(&mp4);
  CDrawMSMap msSymbol(&ms);
  CDrawAHUBoxMap boxSymbol(&box);
  CDrawAHUMap ahuSymbol(&ahu);
  CDrawAHUMP2Map ahuJointSymbol(&ahuJoint);
  // The test links each node to its symbol by hand, and the look-up has to return exactly the
  // pointer stored in the field for that node's kind.
  nil.m_pDrawNILUnitMap = &nilSymbol;
  out.m_pDrawOutMap = &outSymbol;
  in.m_pDrawInMap = &inSymbol;
  mp2.m_pDrawMp2Map = &mp2Symbol;
  mp4.m_pDrawMp4Map = &mp4Symbol;
  ms.m_pDrawMSMap = &msSymbol;
  box.m_pDrawAHUBoxMap = &boxSymbol;
  ahu.m_pDrawAHUMap = &ahuSymbol;
  ahuJoint.m_pDrawAHUMP2Map = &ahuJointSymbol;
  const struct {
    CEquipmentMap* pNode;
    CEntity* pSymbol;
  } cases[] = {{&nil, &nilSymbol}, {&out, &outSymbol}, {&in, &inSymbol},       {&mp2, &mp2Symbol},
               {&mp4, &mp4Symbol}, {&ms, &msSymbol},   {&box, &boxSymbol},     {&ahu, &ahuSymbol},
               {&ahuJoint, &ahuJointSymbol}};
  for (const auto& c : cases) EXPECT_EQ(TranslateDiagramEntity(c.pNode), c.pSymbol) << c.pNode->getType();
  // A base node or a node whose code was changed to an unknown one has no symbol.
  CEquipmentMap base(2);
  EXPECT_EQ(TranslateDiagramEntity(&base), nullptr);
  // The look-up goes by the type code and not by the C++ class: ms is still a CMSMap with its
  // symbol set, but code 8 finds nothing. The code is put back before the node is destroyed.
  ms.m_nStyle = 8;
  EXPECT_EQ(TranslateDiagramEntity(&ms), nullptr);
  ms.m_nStyle = EQUIPMENT_MS;
}

}  // namespace
