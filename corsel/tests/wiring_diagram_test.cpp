// The wiring diagram: the symbols' rectangles and link points at two zoom
// factors, the bracket and label geometry of the wiring lines, the layout of
// the symbols and the lines built on hand-made trees.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "ElectricLineEntity.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MSMap.h"
#include "OutUnitMap.h"
#include "PipingTree.h"
#include "Project.h"
#include "Unit.h"
#include "WiringDraw.h"
#include "testsupport/TempFolder.h"

// Readable points and rectangles in failure messages.
inline void PrintTo(const CPoint& pt, std::ostream* os) { *os << "(" << pt.x << ", " << pt.y << ")"; }
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Paints an entity at a zoom into a small memory canvas and notes what it drew.
struct Painted {
  Painted(CEntity& entity, double z) {
    wiring::g_pTrace = &trace;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    entity.DrawObject(&dc, z);
    dc.SelectObject(pOld);
    wiring::g_pTrace = nullptr;
  }
  int Texts(const CString& szText) const {
    int n = 0;
    for (const auto& t : trace.texts) n += t.szText == szText;
    return n;
  }
  wiring::STrace trace;
};

TEST(WiringSymbols, LinkPointsAtTwoZooms) {
  const struct {
    double z;
    // The painted rectangle of a 90 × 38 symbol anchored at (497, 148): the
    // framework keeps a symbol at its size, half of it above the anchor.
    CRect rect;
    int ports[6];
    CPoint inMiddleBottom, inAnchor;
  } cases[] = {
      {1.0, {497, 129, 587, 167}, {131, 137, 143, 149, 155, 167}, {564, 167}, {497, 148}},
      {2.0, {994, 258, 1174, 334}, {262, 274, 286, 298, 310, 334}, {1129, 334}, {994, 296}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    const int cy = (c.rect.top + c.rect.bottom) / 2;
    CElectricMSEntity box(L"", L"");
    box.SetPoint(CPoint(497, 148));
    Painted paintedBox(box, c.z);
    for (int i = 0; i < 6; i++) EXPECT_EQ(box.GetPort(i), CPoint(c.rect.right, c.ports[i])) << i;
    EXPECT_EQ(box.GetPtLeftCent(), CPoint(c.rect.left, cy));
    EXPECT_EQ(box.GetPtRightCent(), CPoint(c.rect.right, cy));
    EXPECT_EQ(box.m_pt, CPoint(497, 148));  // diagram coordinates

    CElectricInEntity unit(L"U", L"");
    unit.SetPoint(CPoint(497, 148));
    Painted paintedUnit(unit, c.z);
    EXPECT_EQ(unit.GetPtLeftCent(), CPoint(c.rect.left, cy));
    EXPECT_EQ(unit.GetPtRightCent(), CPoint(c.rect.right, cy));
    EXPECT_EQ(unit.GetPtMidddleBottom(), c.inMiddleBottom);
    EXPECT_EQ(unit.m_pt, c.inAnchor);  // times the zoom
    EXPECT_EQ(paintedUnit.Texts(L"U"), 0);  // no picture: no title

    CElectricAhuBoxEntity kit(L"1", L"");
    kit.SetPoint(CPoint(497, 148));
    EXPECT_EQ(kit.GetPtMiddleBottom(), CPoint(542, 167));  // from the placing
    Painted paintedKit(kit, c.z);
    EXPECT_EQ(kit.GetPtMiddleBottom(), CPoint((c.rect.left + c.rect.right) / 2, c.rect.bottom));
    EXPECT_EQ(kit.GetPtLeftCent(), CPoint(c.rect.left, cy));

    CElectricAhuEntity ahu(L"", L"");
    ahu.SetPoint(CPoint(497, 148));
    Painted paintedAhu(ahu, c.z);
    EXPECT_EQ(ahu.GetPtLeftCent(), CPoint(c.rect.left, cy));
    EXPECT_TRUE(paintedAhu.trace.lines.empty());
  }
}

// A box painted into a rectangle 57 high at zoom 1 has its ports 9 apart from
// B − 54 down to B.
TEST(WiringSymbols, BoxPortsOfATallerRectangle) {
  CElectricMSEntity box(L"", L"");
  box.SetConstraints(CSize(-1, -1), CSize(-1, -1));
  box.SetPoint(CPoint(497, 148));
  ASSERT_EQ(box.GetRect(), CRect(497, 129, 587, 186));
  Painted painted(box, 1.0);
  EXPECT_EQ(box.GetPortSpacing(), 9);
  const int offsets[6] = {54, 45, 36, 27, 18, 0};
  for (int i = 0; i < 6; i++) EXPECT_EQ(box.GetPort(i), CPoint(587, 186 - offsets[i])) << i;
}

// Three modules: pictures 80·z apart, a dashed power line per module, two red
// links between them; the title and the note on the first module only.
TEST(WiringSymbols, OutdoorModules) {
  for (double z : {1.0, 2.0}) {
    SCOPED_TRACE(z);
    CStringArray pictures, links;
    pictures.Add(L"a.bmp");
    pictures.Add(L"b.bmp");
    pictures.Add(L"c.bmp");
    CElectricOutEntity out(L"ODU1", pictures, links);
    out.SetPoint(CPoint(150, 100));
    Painted painted(out, z);
    const CRect r(static_cast<int>(150 * z + 0.5), static_cast<int>(53 * z + 0.5), static_cast<int>(310 * z + 0.5),
                  static_cast<int>(148 * z + 0.5));
    EXPECT_EQ(out.GetPtRightBottom(), CPoint(r.right, r.bottom));
    std::vector<wiring::STrace::Line> dashed, red;
    for (const auto& line : painted.trace.lines) (line.nStyle == PS_DASH ? dashed : red).push_back(line);
    ASSERT_EQ(dashed.size(), 3u);
    ASSERT_EQ(red.size(), 2u);
    for (int i = 0; i < 3; i++) {
      const int y = r.top + static_cast<int>(80.0 * i * z);
      EXPECT_EQ(dashed[i].points.front(), CPoint(r.right, y));
      EXPECT_EQ(dashed[i].points.back(), CPoint(r.right + static_cast<int>(187 * z), y));
      EXPECT_EQ(dashed[i].cr, RGB(0, 0, 255));
    }
    EXPECT_EQ(red[0].points.front(), CPoint(r.left, r.bottom));
    EXPECT_EQ(red[0].points.back(), CPoint(r.left, r.bottom + static_cast<int>(80.0 * z)));
    EXPECT_EQ(red[0].cr, RGB(255, 0, 0));
    EXPECT_EQ(painted.Texts(L"ODU1"), 1);
    EXPECT_EQ(painted.Texts(L"Note:0.75mm*2 is for less than 1000 m of wiring length."), 1);
    EXPECT_EQ(painted.Texts(L"H1,H2,E"), 2);
    EXPECT_EQ(painted.Texts(L"L1,L2  "), 3);  // single phase, no supply text, a closing blank
  }
}

// The note gives its wiring length in the length the project shows: the
// whole feet below 1000 m where lengths are in feet, in its own words.
TEST(WiringSymbols, TheNotesLengthIsInTheProjectsUnit) {
  CString szFeet;
  szFeet.Format(L"Note:0.75mm*2 is for less than %.0f ft of wiring length.", std::floor(1000 / 0.3048));
  EXPECT_EQ(szFeet, CString(L"Note:0.75mm*2 is for less than 3280 ft of wiring length."));
  const struct {
    int nUnitLength;  // 1 metres, 0 feet
    CString szNote;
  } kCases[] = {{1, L"Note:0.75mm*2 is for less than 1000 m of wiring length."}, {0, szFeet}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.nUnitLength);
    CProject project;
    project.m_nUnit_Length = c.nUnitLength;
    CStringArray pictures, links;
    pictures.Add(L"a.bmp");
    CElectricOutEntity out(L"ODU1", pictures, links);
    out.SetPoint(CPoint(150, 100));
    Painted painted(out, 1.0);
    EXPECT_EQ(painted.Texts(c.szNote), 1);
  }
}

// An outdoor unit without picture and modules draws nothing and keeps its points.
TEST(WiringSymbols, EmptyOutdoorDrawsNothing) {
  CStringArray none;
  CElectricOutEntity out(L"ODU", none, none);
  out.SetPoint(CPoint(150, 100));
  out.m_pt = CPoint(1, 2);
  Painted painted(out, 1.0);
  EXPECT_TRUE(painted.trace.lines.empty());
  EXPECT_TRUE(painted.trace.texts.empty());
  EXPECT_EQ(out.m_pt, CPoint(1, 2));
  EXPECT_EQ(out.GetPtRightBottom(), CPoint());
}

TEST(WiringSymbols, PowerSupplies) {
  CElectricPower220Entity single(L"220V");
  single.SetPoint(CPoint(100, 100));  // rectangle (100, 88, 166, 125)
  Painted one(single, 1.0);
  EXPECT_EQ(single.m_ptJunction, CPoint(125, 118));
  ASSERT_EQ(one.trace.lines.size(), 1u);
  EXPECT_EQ(one.trace.lines[0].points, (std::vector<CPoint>{{117, 108}, {125, 118}, {132, 108}}));
  EXPECT_EQ(one.Texts(L"L"), 1);
  EXPECT_EQ(one.Texts(L"N"), 1);
  EXPECT_EQ(one.Texts(L"220V"), 1);
  EXPECT_EQ(one.trace.boxes.back(), CRect(147, 95, 157, 105));  // the circle

  CElectricPower380Entity three(L"380V");
  three.SetPoint(CPoint(100, 100));
  Painted many(three, 1.0);
  EXPECT_EQ(three.m_ptJunction, CPoint(140, 118));
  ASSERT_EQ(many.trace.lines.size(), 2u);
  EXPECT_EQ(many.trace.lines[0].points, (std::vector<CPoint>{{117, 108}, {140, 118}, {132, 108}}));
  EXPECT_EQ(many.trace.lines[1].points, (std::vector<CPoint>{{147, 108}, {140, 118}, {162, 108}}));
  EXPECT_EQ(many.trace.boxes.back(), CRect(177, 95, 187, 105));
  for (const wchar_t* szLetter : {L"A", L"B", L"C", L"N"}) EXPECT_EQ(many.Texts(szLetter), 1) << CStringA(szLetter);
}

// ---------------------------------------------------------------- lines

std::vector<CPoint> PointsOf(const CList<CPoint, CPoint>& list) {
  std::vector<CPoint> v;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) v.push_back(list.GetNext(pos));
  return v;
}

TEST(WiringLines, SideBracket) {
  const struct {
    int x1, y1, x2, y2, bLeft;
    double z;
    std::vector<CPoint> points;
  } cases[] = {
      {100, 100, 100, 300, 1, 1.0, {{100, 100}, {40, 110}, {40, 290}, {100, 300}}},
      {100, 100, 100, 300, 1, 2.0, {{100, 100}, {-20, 120}, {-20, 280}, {100, 300}}},
      {100, 100, 120, 300, 0, 1.0, {{120, 100}, {180, 110}, {180, 290}, {120, 300}}},
      {120, 100, 100, 300, 1, 1.0, {{100, 100}, {40, 110}, {40, 290}, {100, 300}}},
      {100, 300, 100, 100, 1, 1.5, {{100, 300}, {10, 115}, {10, 285}, {100, 100}}},
  };
  for (const auto& c : cases) {
    CList<CPoint, CPoint> list;
    list.AddTail(CPoint(9, 9));  // replaced
    CElectricDrawEditor::MakeSideBracket(c.x1, c.y1, c.x2, c.y2, c.bLeft, c.z, list);
    EXPECT_EQ(PointsOf(list), c.points) << c.x1 << "," << c.y1 << " z " << c.z;
  }
}

std::unique_ptr<CElectricLineEntity> MakeLine(const std::vector<CPoint>& points, int nStyle) {
  CList<CPoint, CPoint> list;
  for (const CPoint& pt : points) list.AddTail(pt);
  auto line = std::make_unique<CElectricLineEntity>(list);
  line->SetPipeLineStyle(nStyle);
  line->SetTitle(L"T");
  return line;
}

// Where each style puts its title, at zoom 1 and 2 (the boxes of the table
// standing on the line; drawn, each keeps clear of it by kLineClear).
TEST(WiringLines, TitleBoxes) {
  const std::vector<CPoint> path{{0, 0}, {100, 0}, {100, 50}, {130, 50}, {130, 120}};
  const struct {
    const char* szCase;
    int nStyle, nSite;
    bool bLabelPoint;
    double z;
    bool bShown;
    CRect box;
    UINT nFormat;
  } cases[] = {
      {"bus at the last horizontal's left end", 0, 0, false, 1.0, true, {-22, 37, 98, 50}, wiring::kLeftBottom},
      {"bus at zoom 2", 0, 0, false, 2.0, true, {-142, 24, 98, 50}, wiring::kLeftBottom},
      {"bus at its label point", 0, 0, true, 1.0, true, {-237, 17, -117, 30}, wiring::kLeftBottom},
      {"terminal", 2, 0, false, 1.0, true, {48, 37, 98, 50}, wiring::kLeftBottom},
      {"power, site 0: right end of the shortest", 1, 0, false, 1.0, true, {-72, 37, 128, 50}, wiring::kRightBottom},
      {"power, other site: left end", 1, 1, false, 1.0, true, {102, 37, 222, 50}, wiring::kLeftBottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    auto pLine = MakeLine(path, c.nStyle);
    CElectricLineEntity& line = *pLine;
    line.SetLabelSite(c.nSite);
    if (c.bLabelPoint) line.SetLabelPoint(CPoint(-115, 30));
    CRect box;
    UINT nFormat = 0;
    ASSERT_EQ(line.GetTitleBox(c.z, box, nFormat), c.bShown);
    CRect expected = c.box;
    expected.OffsetRect(0, -wiring::kLineClear);
    EXPECT_TRUE(box == expected) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    EXPECT_EQ(nFormat, c.nFormat);
  }
  // Without a horizontal segment and a label point: no title.
  auto vertical = MakeLine({{5, 0}, {5, 90}}, 0);
  CRect box;
  UINT nFormat = 0;
  EXPECT_FALSE(vertical->GetTitleBox(1.0, box, nFormat));
}

// Bus and terminal lines are red and solid whatever their colour state; power
// lines keep it and are dashed. The second label of a terminal line stands at
// its last vertex even when the title is switched off.
TEST(WiringLines, PensAndSecondLabel) {
  auto pBus = MakeLine({{0, 0}, {50, 0}}, 0);
  pBus->m_nColorMode = 1;
  Painted paintedBus(*pBus, 1.0);
  ASSERT_EQ(paintedBus.trace.lines.size(), 1u);
  EXPECT_EQ(paintedBus.trace.lines[0].cr, RGB(255, 0, 0));
  EXPECT_EQ(paintedBus.trace.lines[0].nStyle, PS_SOLID);

  auto pPower = MakeLine({{0, 0}, {50, 0}}, 1);
  pPower->m_nColorMode = 1;
  Painted paintedPower(*pPower, 1.0);
  EXPECT_EQ(paintedPower.trace.lines[0].cr, RGB(0, 90, 245));
  EXPECT_EQ(paintedPower.trace.lines[0].nStyle, PS_DASH);

  auto pTerminal = MakeLine({{0, 0}, {100, 0}, {100, 40}}, 2);
  pTerminal->SetLabelContent(L"GC:1");
  pTerminal->SetLabel(0);
  Painted paintedTerminal(*pTerminal, 2.0);
  ASSERT_EQ(paintedTerminal.trace.texts.size(), 1u);
  EXPECT_EQ(paintedTerminal.trace.texts[0].szText, L"GC:1");
  EXPECT_EQ(paintedTerminal.trace.texts[0].box, CRect(102, 14 - wiring::kLineClear, 262, 40 - wiring::kLineClear));
  EXPECT_EQ(paintedTerminal.trace.texts[0].nHeight, -24);
}

// ---------------------------------------------------------------- layout and lines

// A wiring editor without a window over the piping page's current system.
class WiringEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pDrawingDlg = &m_drawing;
    m_editor.SetDiagramEntityContainer(&m_container);
  }
  void TearDown() override {
    m_editor.RemoveAllEntity();
    g_pDrawingDlg = nullptr;
  }
  void Show(CUnitSystem* pSystem) {
    m_drawing.m_pUnitSystem = pSystem;
    m_editor.DrawAllEquipmentMap();
  }
  static CInUnitMap* Unit(int nZone) {
    auto* pUnit = new CInUnitMap();
    pUnit->m_pOwnUnit = new CUnit();
    pUnit->m_pUnit = pUnit->m_pOwnUnit;
    pUnit->m_nControlZoneNo = nZone;
    return pUnit;
  }
  static CRect At(int x, int y) { return CRect(x, y - 19, x + 90, y + 19); }
  // The lines as point lists, with their style and title.
  struct Line {
    std::vector<CPoint> points;
    int nStyle;
    CString szTitle, szContent;
    int bLabel;
  };
  std::vector<Line> Lines() const {
    std::vector<Line> lines;
    for (int i = 0; i < m_editor.m_LineArray.GetSize(); i++) {
      CElectricLineEntity* p = m_editor.m_LineArray[i];
      lines.push_back({PointsOf(p->m_PointList), p->m_nPipeLineStyle, p->GetTitle(), p->m_szLabelContent, p->m_bLabel});
    }
    return lines;
  }

  // A tree of the connect-pipe style that outlives the diagram built on it.
  PipingTree& Tree(int nStyle) {
    m_pTree = std::make_unique<PipingTree>(nStyle);
    return *m_pTree;
  }

  std::unique_ptr<PipingTree> m_pTree;
  CUnitSystem m_empty{0};
  testsupport::TempProgramFolder m_folder;
  CDrawingDlg m_drawing;
  CContainer m_container;
  CElectricDrawEditor m_editor;
};

// Two boxes, the first with three units: box 1 at y 148 with its units in the
// column beside it, box 2 one row below the last of them.
TEST_F(WiringEditorTest, LayoutWithBoxes) {
  PipingTree& tree = Tree(1);
  CMP2Map* pJoint = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
  CMSMap* pFirst = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new CMSMap(1));
  pFirst->SetCount(3);
  CInUnitMap* units[3];
  for (int i = 0; i < 3; i++) units[i] = tree.Put(*pFirst->GetPortSlot(i + 1), pFirst, Unit(i + 1));
  CMSMap* pSecond = tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, new CMSMap(1));
  pSecond->SetCount(1);
  CInUnitMap* pLast = tree.Put(*pSecond->GetPortSlot(1), pSecond, Unit(9));
  Show(&tree.m_system);

  ASSERT_EQ(m_editor.m_MSEntityArray.GetSize(), 2);
  EXPECT_EQ(m_editor.m_MSEntityArray[0]->GetRect(), At(497, 148));
  EXPECT_EQ(m_editor.m_MSEntityArray[1]->GetRect(), At(497, 448));
  for (int i = 0; i < 3; i++) EXPECT_EQ(units[i]->m_pElectricInEntity->GetRect(), At(857, 148 + 100 * i)) << i;
  EXPECT_EQ(pLast->m_pElectricInEntity->GetRect(), At(857, 448));
  ASSERT_NE(m_editor.m_pOutEntity, nullptr);
  EXPECT_EQ(m_editor.m_pOutEntity->GetRect().left, 150);

  // The feed ends at the first box's left centre; the second box hangs on a
  // left bracket; each port's first unit is joined to its port.
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  const CPoint m = m_editor.m_MSEntityArray[0]->GetPtLeftCent();
  EXPECT_EQ(lines[0].points.back(), m);
  EXPECT_EQ(lines[0].points.size(), 4u);
  EXPECT_EQ(lines[0].szTitle, L" PQE");
  EXPECT_EQ(lines[1].points.front(), m);
  EXPECT_EQ(lines[1].points.back(), m_editor.m_MSEntityArray[1]->GetPtLeftCent());
  EXPECT_EQ(lines[1].points[1].x, m.x - 60);
  // Port 1 is level with... not the unit's centre: a four-point riser.
  const CPoint port0 = m_editor.m_MSEntityArray[0]->GetPort(0);
  EXPECT_EQ(lines[2].points.front(), port0);
  EXPECT_EQ(lines[2].points.back(), units[0]->m_pElectricInEntity->GetPtLeftCent());
  EXPECT_EQ(lines[2].points[1].x, 857 - 60);
  // A rebuild of the lines leaves their number unchanged.
  const size_t nLines = lines.size();
  m_editor.DrawPipes();
  EXPECT_EQ(Lines().size(), nLines);
  m_editor.OnLButtonUp(0, CPoint(5, 5));
  EXPECT_EQ(Lines().size(), nLines);
  // The system about to be deleted takes its diagram along; its nodes forget
  // their symbols.
  m_editor.ForgetSystem(&tree.m_system);
  EXPECT_EQ(m_container.GetSize(), 0);
  EXPECT_EQ(pLast->m_pElectricInEntity, nullptr);
  EXPECT_EQ(pFirst->m_pElectricMSEntity, nullptr);
  EXPECT_EQ(m_editor.m_pUnitSystem, nullptr);
}

// Units A, B, C of one zone and an AHU fed by two kits, in node order A, AHU,
// B, C: the zone is placed together, the AHU row below it.
TEST_F(WiringEditorTest, LayoutWithoutBoxes) {
  PipingTree& tree = Tree(-1);
  CMP2Map* j1 = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMP2Map());
  CInUnitMap* a = tree.Put(j1->LEFT_EQUIPMENT, j1, Unit(1));
  CMP2Map* j2 = tree.Put(j1->RIGHT_EQUIPMENT, j1, new CMP2Map());
  CAHUBoxMap* k1 = tree.Put(j2->LEFT_EQUIPMENT, j2, new CAHUBoxMap(nullptr));
  CAHUMap* ahu = tree.Put(k1->NEXTEQUIPMENT, k1, new CAHUMap(nullptr));
  CMP2Map* j3 = tree.Put(j2->RIGHT_EQUIPMENT, j2, new CMP2Map());
  CAHUBoxMap* k2 = tree.Put(j3->LEFT_EQUIPMENT, j3, new CAHUBoxMap(nullptr));
  ahu->LAST_EQUIPMENT1 = k2;
  CEquipmentMap::DeleteEmptyOutlet(k2->NEXTEQUIPMENT);
  k2->NEXTEQUIPMENT = ahu;
  k2->m_bConnectNextAHUMapIsAssist = 1;
  CMP2Map* j4 = tree.Put(j3->RIGHT_EQUIPMENT, j3, new CMP2Map());
  CInUnitMap* b = tree.Put(j4->LEFT_EQUIPMENT, j4, Unit(1));
  CInUnitMap* c = tree.Put(j4->RIGHT_EQUIPMENT, j4, Unit(1));
  Show(&tree.m_system);

  EXPECT_EQ(a->m_pElectricInEntity->GetRect(), At(497, 148));
  EXPECT_EQ(b->m_pElectricInEntity->GetRect(), At(497, 248));
  EXPECT_EQ(c->m_pElectricInEntity->GetRect(), At(497, 348));
  ASSERT_EQ(m_editor.m_AhuBoxEntityArray.GetSize(), 2);
  std::vector<int> kitX;
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(m_editor.m_AhuBoxEntityArray[i]->GetRect().top, 448 - 19);
    kitX.push_back(m_editor.m_AhuBoxEntityArray[i]->GetRect().left);
  }
  EXPECT_EQ(kitX, (std::vector<int>{497, 697}));
  ASSERT_NE(ahu->m_pElectricAhuEntity, nullptr);
  EXPECT_EQ(ahu->m_pElectricAhuEntity->GetRect(), At(897, 448));

  // The feed in two parts, then a left bracket to each further symbol; the
  // AHU is reached at its first kit; one U link joins its two kits.
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u + 3u + 1u);
  EXPECT_EQ(lines[0].szTitle, L"2-core shielded cable");
  EXPECT_EQ(lines[1].szTitle, L" PQE");
  EXPECT_EQ(lines[1].points.back(), a->m_pElectricInEntity->GetPtLeftCent());
  const CPoint kitLeft = m_editor.m_AhuBoxEntityArray[0]->GetPtLeftCent();
  bool bReachesKit = false;
  for (const auto& line : lines) bReachesKit |= line.points.back() == kitLeft;
  EXPECT_TRUE(bReachesKit);
  const auto& link = lines.back();
  EXPECT_EQ(link.bLabel, 0);
  ASSERT_EQ(link.points.size(), 4u);
  EXPECT_EQ(link.points[1].y - link.points[0].y, 10);
}

// Nothing to show: no system, a system without nodes, no piping page.
TEST_F(WiringEditorTest, NothingToShow) {
  Show(nullptr);
  EXPECT_EQ(m_container.GetSize(), 0);
  CUnitSystem& empty = m_empty;
  Show(&empty);
  EXPECT_EQ(m_container.GetSize(), 0);
  EXPECT_EQ(m_editor.m_pOutEntity, nullptr);
  m_editor.DrawPipes();
  EXPECT_TRUE(m_editor.m_LineArray.IsEmpty());
  g_pDrawingDlg = nullptr;
  m_editor.DrawAllEquipmentMap();
  EXPECT_EQ(m_container.GetSize(), 0);
}

// Unit lists: joints below a port walked in node order, kits below joints
// skipped, ports beyond the count left out; zones grouped in list order.
TEST_F(WiringEditorTest, UnitLists) {
  PipingTree& tree = Tree(1);
  CMSMap* pBox = tree.Put(tree.m_pOdu->NEXTEQUIPMENT, tree.m_pOdu, new CMSMap(1));
  pBox->SetCount(2);
  CInUnitMap* u1 = tree.Put(*pBox->GetPortSlot(1), pBox, Unit(2));
  CMP2Map* pJoint = tree.Put(*pBox->GetPortSlot(2), pBox, new CMP2Map());
  CInUnitMap* u2 = tree.Put(pJoint->RIGHT_EQUIPMENT, pJoint, Unit(1));
  CMP2Map* pInner = tree.Put(pJoint->LEFT_EQUIPMENT, pJoint, new CMP2Map());
  CAHUBoxMap* pKit = tree.Put(pInner->LEFT_EQUIPMENT, pInner, new CAHUBoxMap(nullptr));
  CInUnitMap* u3 = tree.Put(pInner->RIGHT_EQUIPMENT, pInner, Unit(2));
  (void)pKit;

  CEquipmentMapArray port2;
  GetMSPortUnits(pBox, port2, 2);
  // u2 stands earlier in the node list than the inner joint.
  ASSERT_EQ(port2.GetSize(), 2);
  EXPECT_EQ(port2[0], u2);
  EXPECT_EQ(port2[1], u3);
  CEquipmentMapArray none;
  GetMSPortUnits(pBox, none, 5);
  EXPECT_TRUE(none.IsEmpty());

  CEquipmentMapArray all;
  all.Add(u1);
  all.Add(u2);
  all.Add(nullptr);
  all.Add(u3);
  GroupByControlZone(all);
  ASSERT_EQ(all.GetSize(), 3);
  EXPECT_EQ(all[0], u1);
  EXPECT_EQ(all[1], u3);
  EXPECT_EQ(all[2], u2);
  EXPECT_EQ(IsHaveEquipmentMap(u3, all), 1);
  EXPECT_EQ(IsHaveEquipmentMap(pBox, all), 0);

  // Not a three-pipe system: no group-control label.
  tree.m_system.SetConnectPipeStyle(0);
  CString szLabel;
  EXPECT_EQ(GetGroupControlLabel(u1, szLabel), 0);
}

}  // namespace
