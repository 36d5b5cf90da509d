// The outdoor unit's symbol with the title block and the signal wiring, and
// the AHU kit, AHU and AHU branch joint symbols.
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "SymbolFixture.h"

namespace {

namespace fs = std::filesystem;
using symbols::Entities;
using symbols::Num;
using symbols::Pt;
using symbols::SymbolTest;
using Lines = std::vector<std::string>;

const AcGePoint3d kZero(0, 0, 0);

// The outdoor unit gets a number, a model and a load here, so an expected list shows which of them
// a drawing leaves out. It points at the system's own m_OutUnit, because a unit without that
// record draws no piping symbol.
class OutdoorSymbolTest : public SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    m_system.m_szSystemName = L"System1";
    m_project.m_szProjectName = L"Demo office";
    m_pOutdoor = Add(new COutUnitMap);
    m_pOutdoor->m_pOutUnit = &m_system.m_OutUnit;
    m_pOutdoor->m_szNo = L"ODU1";
    m_pOutdoor->m_szModel = L"HPX-280";
    m_pOutdoor->m_szActiveLoad = L"28.0kW";
    // The columns and the last kit are static members that placing a symbol changes. Without this
    // reset a test would start from the positions the test before it left behind.
    CEquipmentMap::s_dbUnitColumnX = CEquipmentMap::s_dbMP4ColumnX = CEquipmentMap::s_dbMSColumnX = kZero;
    CEquipmentMap::s_pLastAHUBox = nullptr;
  }
  // Runs SQL against the test's block database through the sqlite3 command line tool. The
  // statements go through a file, so their quotes never meet the shell's. With -bail the first
  // failing statement ends the run with a non-zero status. ASSERT_EQ returns from this helper
  // alone, so the calling test goes on after a failure.
  void Rows(const std::string& sql) {
    const std::string file = m_program.Native("rows.sql");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(file) << sql;
    const std::string command = "sqlite3 -bail '" + m_program.Native("block.mdb") + "' < '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << sql;
  }
  COutUnitMap* m_pOutdoor = nullptr;
};

// The generic block is 1000 wide and drawn at scale 1.8, so it reaches 900 to each side of the
// position, and the outlet is its right end. The texts start 5 percent of the width inside the
// left end: -900 + 90 = -810.
TEST_F(OutdoorSymbolTest, GenericBlockTextsAndTitle) {
  m_pOutdoor->PlaceAt(kZero);
  EXPECT_EQ(Pt(m_pOutdoor->m_ptOutlet), "900,0");  // no "DWG" drawing of the model
  CAHUGeoPlotter plotter;
  m_pOutdoor->DrawPipingSymbol(&plotter);
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "TEXT @-810,0 h150 ODU1",
                                   "TEXT @-810,312 h100 HPX-280",
                                   "TEXT @-810,512 h100 28.0kW",
                                   "TEXT @-810,1070 h150 System Name:System1",
                                   "TEXT @-810,1320 h150 Project Name:Demo office",
                                   "LINE -810,1570 2190,1570",
                                   "TEXT @-810,1670 h200 Piping Diagram",
                                   "BLOCK In @0,0 s1.8,0.917 Block.dxf",
                               }));
  // Drawing must not move the outlet, because the first pipe starts from it.
  EXPECT_EQ(Pt(m_pOutdoor->m_ptOutlet), "900,0");
  WriteDrawing(plotter, "outdoor_generic");

  COutUnitMap bare;  // no unit record: no piping symbol
  CAHUGeoPlotter none;
  bare.DrawPipingSymbol(&none);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(OutdoorSymbolTest, BlockChoice) {
  Rows("INSERT INTO Block (BLOCK, Length, Width) VALUES ('rec1600', 1600, 800), ('twin', 5, 5), ('twin', 5, 5),"
       " ('flat', 1600, 0), ('o''brien', 1600, 800);");
  // A block is scaled by the smaller of 1800 / length and 917 / width, so it fits both ways. For
  // 1600 x 800 these are 1.125 and 1.146, which gives 1800 x 900. Two equal records keep the name
  // but fall back to 800 x 600: 917 / 600 = 1.528, and 800 times that is cut to 1222. The generic
  // block has a separate scale for each direction and leaves both sizes alone.
  struct Case {
    const char* what;
    const wchar_t* dwg;
    const char* ini;  // ODU_NAME
    const wchar_t* name;
    const char* scale;
    int lb, hb;
    const wchar_t* file;
  } cases[] = {
      {"a record of 1600 x 800", L"rec1600.dwg", "", L"rec1600", "1.125", 1800, 900, L"Block.dxf"},
      {"two records keep 800 x 600", L"twin.dwg", "", L"twin", "1.528333333", 1222, 917, L"Block.dxf"},
      {"the settings name the block", L"rec1600.dwg", "odu3.dwg", L"odu3", "0.5394117647", 1618, 917, L"odu3.dxf"},
      {"a zero size", L"flat.dwg", "", L"In", "1.8", 1000, 1000, L"Block.dxf"},
      {"an apostrophe", L"o'brien.dwg", "", L"o'brien", "1.125", 1800, 900, L"Block.dxf"},
      {"no record", L"odu9.dwg", "", L"In", "1.8", 1000, 1000, L"Block.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(m_program.Native("Block.ini")) << "[BlockInfo]\nODU_NAME=" << c.ini << "\nIDU_NAME=\n";
    m_pOutdoor->m_szDWGFile = c.dwg;
    // These go in as well as out: the generic cases expect the 1000 they started with, and the
    // file stays Block.dxf unless the block has a drawing of its own.
    int hb = 1000, lb = 1000;
    double sx = 1, sy = 1;
    CString file = GetBlockFile();
    EXPECT_EQ(m_pOutdoor->FindBlock(hb, lb, sx, sy, file), CString(c.name));
    EXPECT_EQ(Num(sx), c.scale);
    EXPECT_EQ(lb, c.lb);
    EXPECT_EQ(hb, c.hb);
    EXPECT_EQ(file.Mid(file.ReverseFind(L'\\') + 1), CString(c.file));
  }
  // Clears the block name in the settings, so the drawing below doesn't depend on which case came
  // last.
  std::ofstream(m_program.Native("Block.ini")) << "[BlockInfo]\nODU_NAME=\nIDU_NAME=\n";
  m_pOutdoor->m_szDWGFile = L"rec1600.dwg";
  m_pOutdoor->PlaceAt(kZero);
  CAHUGeoPlotter plotter;
  m_pOutdoor->DrawPipingSymbol(&plotter);
  // With a block from the database the texts move above it: the block is 900 high and the first
  // text stands at 920. The title keeps its own steps of 250, 250 and 100, as over the generic
  // block.
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "TEXT @-900,920 h150 ODU1",
                                   "TEXT @-900,1120 h100 HPX-280",
                                   "TEXT @-900,1320 h100 28.0kW",
                                   "TEXT @-900,2140 h150 System Name:System1",
                                   "TEXT @-900,2390 h150 Project Name:Demo office",
                                   "LINE -900,2640 2100,2640",
                                   "TEXT @-900,2740 h200 Piping Diagram",
                                   "BLOCK rec1600 @900,0 s1.125,1.125 Block.dxf",
                               }));
  EXPECT_EQ(Pt(m_pOutdoor->m_ptOutlet), "900,0");
}

// The pipe leaves the outlet, turns after 300 and ends at the unit's inlet. The corner's height is
// the distance between the two heights, cut to a whole number and taken downwards, so 800.6 gives
// -800. The label stands 80 right of the corner and takes its number from the brackets in
// "(1)6.0m". In AutoCAD text %%C is the diameter sign.
TEST_F(OutdoorSymbolTest, FirstPipeAndItsLabel) {
  auto* unit = Add(new CInUnitMap);
  unit->m_strLabelLength = L"(1)6.0m";
  unit->m_strLabelDN = L"%%C12.7,%%C6.35";
  unit->pipe.m_dbLength = 6.0;
  m_pOutdoor->SetOutlet(0, unit);
  m_pOutdoor->PlaceAt(kZero);
  m_pOutdoor->LayoutChildren();
  EXPECT_EQ(Pt(unit->m_ptInlet), "3000,0");
  unit->m_ptInlet = AcGePoint3d(3000, 800.6, 0);  // above the outlet: the corner still goes down
  CAHUGeoPlotter plotter;
  m_pOutdoor->DrawPipes(&plotter);
  EXPECT_EQ(Entities(plotter),
            (Lines{"TEXT @1280,30 h100 P1 %%C12.7,%%C6.35 6.0m", "PLINE 900,0 1200,0 1200,-800 3000,800.6"}));
}

// The signal line runs from terminal to terminal in one chain: outdoor unit, indoor unit, mode
// box. The joint between them has no terminal of its own, and the box's empty outlets add nothing.
// The chain starts at the outlet the layout has set, so PlaceAt and LayoutChildren come first.
TEST_F(OutdoorSymbolTest, WiringSymbolWithSignalWiringThroughEveryTerminal) {
  m_pOutdoor->m_szPowersupply = L"380V";
  auto* joint = Add(new CMP2Map);
  auto* unit = Add(new CInUnitMap);
  auto* box = Add(new CMSMap);
  m_pOutdoor->SetOutlet(0, joint);
  joint->SetOutlet(0, unit);
  joint->SetOutlet(1, box);
  m_pOutdoor->PlaceAt(kZero);
  m_pOutdoor->LayoutChildren();
  EXPECT_EQ(Pt(unit->m_ptInlet), "5160,0");       // level with the outlet
  EXPECT_EQ(Pt(box->m_ptInlet), "5460,-1075");  // the box's terminal lies 200 right of its inlet
  CAHUGeoPlotter plotter;
  m_pOutdoor->DrawWiringSymbol(&plotter);
  // The step between the last two terminals goes out 728 to the left and 150 towards the other
  // end: 5160 - 728 = 4432 and 5660 - 728 = 4932. On the first step both middle points are 1500,0
  // because its ends are level. The load text is not part of this drawing, and the title comes
  // after the wiring.
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "TEXT @-810,0 h150 ODU1",
                                   "TEXT @-810,312 h100 HPX-280",
                                   "BLOCK In @0,0 s1.8,0.917 Block.dxf",
                                   "CIRCLE @-770,-418 r19.4",
                                   "PLINE -770,-418 -770,-606 -525,-606",
                                   "TEXT @-505,-636 h100 380V",
                                   "CIRCLE @900,0 r11.5",
                                   "CIRCLE @900,0 r19.4",
                                   "PLINE 900,0 1500,0 1500,0 5160,0",
                                   "TEXT @1200,25 h100 PQE",
                                   "CIRCLE @5160,0 r11.5",
                                   "CIRCLE @5160,0 r19.4",
                                   "PLINE 5160,0 4432,-150 4932,-925 5660,-1075",
                                   "TEXT @4132,-275 h100 PQE",
                                   "CIRCLE @5660,-1075 r11.5",
                                   "CIRCLE @5660,-1075 r19.4",
                                   "TEXT @-900,917 h150 System Name:System1",
                                   "TEXT @-900,1167 h150 Project Name:Demo office",
                                   "LINE -900,1417 2100,1417",
                                   "TEXT @-900,1517 h200 Wiring Diagram",
                               }));
  // Drawn after the comparison, so these two symbols go into the written drawing without being
  // part of the expected list.
  unit->DrawWiringSymbol(&plotter);
  box->DrawWiringSymbol(&plotter);
  WriteDrawing(plotter, "outdoor_wiring");
}

// ---------------------------------------------------------------------------
// AHU symbols

class AhuSymbolTest : public SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    // PlaceAt stores a pointer to the kit placed last, and some kits here are local objects. The
    // pointer has to be cleared before another test places a kit. The mode is set again because a
    // test below switches it to 0.
    CEquipmentMap::s_dbUnitColumnX = kZero;
    CEquipmentMap::s_pLastAHUBox = nullptr;
    CEquipmentMap::s_bPipingMode = 1;
  }
};

// A kit is 1340 wide, so its position is 670 and its outlet 1340 right of the inlet. The second
// kit asks for 500 but is moved to the first kit's inlet at 1000, while its height stays as asked.
TEST_F(AhuSymbolTest, KitsNeverLeftOfTheKitBeforeAndTheirOffsets) {
  CAHUBoxMap first, second;
  first.PlaceAt(AcGePoint3d(1000, 0, 0));
  second.PlaceAt(AcGePoint3d(500, -1000, 0));
  EXPECT_EQ(Pt(second.m_ptInlet), "1000,-1000");
  EXPECT_EQ(Pt(second.m_ptPosition), "1670,-1000");
  EXPECT_EQ(Pt(second.m_ptOutlet), "2340,-1000");
  EXPECT_EQ(CEquipmentMap::s_pLastAHUBox, &second);
  EXPECT_EQ(CEquipmentMap::s_dbUnitColumnX.x, 1670);
  CEquipmentMap::s_bPipingMode = 0;  // the wiring layout does not widen the column
  CAHUBoxMap third;
  third.PlaceAt(AcGePoint3d(9000, 0, 0));
  EXPECT_EQ(CEquipmentMap::s_dbUnitColumnX.x, 1670);
  // Type 6 is not the kit's, so it stays. Type 5 moves it to 400, left of the other kits: the
  // limit belongs to PlaceAt and not to aligning.
  third.AlignToColumn(AcGePoint3d(400, 0, 0), 6);
  EXPECT_EQ(Pt(third.m_ptPosition), "9670,0");
  third.AlignToColumn(AcGePoint3d(400, 0, 0), 5);
  EXPECT_EQ(Pt(third.m_ptPosition) + " " + Pt(third.m_ptInlet), "400,0 -270,0");

  struct Case {
    CEquipmentMap* next;
    const char* at;
  } cases[] = {{new CInUnitMap, "3040,0"}, {new CAHUMap, "3340,0"}, {new CMP2Map, "3340,0"}};
  for (const Case& c : cases) {
    // The kit of the round before no longer exists, so the pointer to it must go before PlaceAt
    // looks at it.
    CEquipmentMap::s_pLastAHUBox = nullptr;
    CAHUBoxMap kit;
    kit.SetOutlet(0, c.next);
    kit.PlaceAt(kZero);
    // An indoor unit lands 1700 right of the kit's outlet, an AHU or a joint 2000 right of it.
    kit.LayoutChildren();
    EXPECT_EQ(Pt(c.next->m_ptInlet), c.at) << c.next->m_nStyle;
    // The kit lets go of the node first, so it holds no pointer to a deleted object when its own
    // destructor runs.
    kit.SetOutlet(0, nullptr);
    delete c.next;
  }
}

TEST_F(AhuSymbolTest, KitsJointAndAhuPipesAndSymbols) {
  m_system.m_nConnectPipeStyle = -1;
  auto* right = Add(new CAHUBoxMap);
  auto* left = Add(new CAHUBoxMap);
  auto* joint = Add(new CAHUMP2Map);
  auto* ahu = Add(new CAHUMap);
  right->SetModel(L"AHK-90");
  right->m_OutPipe.m_strLabelLength = L"(4)3.0m";
  right->m_OutPipe.m_strLabelDN = L"@19.05,@9.52";
  left->m_OutPipe.m_strLabelLength = L"3.0m";  // no number: "(0)"
  left->m_OutPipe.m_strLabelDN = L"@19.05,@9.52";
  joint->m_nNo = 5;
  joint->m_strLabelLength = L"(6)2.0m";
  joint->m_strLabelDN = L"%%C22.22,%%C9.52";
  joint->pipe.m_dbLength = 2.0;
  // Two kits feed one joint, so the joint knows them by side: the right kit's pipe ends at the
  // right inlet, the left kit's 75 lower at the left inlet.
  joint->m_pLastRight = right;
  joint->m_pLastLeft = left;
  joint->SetOutlet(0, ahu);
  right->SetOutlet(0, joint);
  left->SetOutlet(0, joint);
  ahu->m_szStyle = L"AHU-22";
  ahu->m_szNo = L"AHU south";
  ahu->m_szActiveLoad = L"22.0kW";
  ahu->m_pLast[0] = joint;

  right->PlaceAt(kZero);
  right->LayoutChildren();
  left->PlaceAt(AcGePoint3d(0, -1000, 0));  // the left kit does not place the joint again
  left->LayoutChildren();
  EXPECT_EQ(Pt(joint->m_ptRightInlet) + " " + Pt(joint->m_ptLeftInlet) + " " + Pt(joint->m_ptPosition),
            "3340,0 3340,-75 3800,0");
  EXPECT_EQ(Pt(ahu->m_ptInlet) + " " + Pt(ahu->m_ptPosition), "5800,0 6470,0");

  CAHUGeoPlotter plotter;
  for (CEquipmentMap* node : std::initializer_list<CEquipmentMap*>{right, left, joint, ahu}) node->DrawPipingSymbol(&plotter);
  for (CEquipmentMap* node : std::initializer_list<CEquipmentMap*>{right, left, joint}) node->DrawPipes(&plotter);
  // The symbols come first and the pipes after them, in the order of the two loops. A kit's pipe
  // label shows just the last size of its list and no length, while the joint's label shows both
  // sizes and the length. A kit without a model still draws an empty text.
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "BLOCK In @670,0 s1.34,0.606 Block.dxf",
                                   "TEXT @67,90 h100 AHK-90",
                                   "BLOCK In @670,-1000 s1.34,0.606 Block.dxf",
                                   "TEXT @67,-910 h100 ",
                                   "BLOCK MP2 @3800,0 s-1,1 Block.dxf",
                                   "TEXT @3650,150 h100 B5",
                                   "BLOCK In @6470,0 s1.34,0.606 Block.dxf",
                                   "TEXT @5867,90 h100 AHU AHU-22",
                                   "TEXT @5867,-110 h100 AHU south",
                                   "TEXT @7240,100 h100 22.0kW",
                                   "TEXT @1420,30 h100 P4 %%C9.52",
                                   "PLINE 1340,0 3340,0",
                                   "TEXT @3420,-1130 h100 (0) %%C9.52",  // no number in its label
                                   "PLINE 1340,-1000 3340,-1000 3340,-75",  // corner at the left inlet x
                                   "TEXT @3880,30 h100 P6 %%C22.22,%%C9.52 2.0m",
                                   "PLINE 3800,0 5800,0",
                               }));
  WriteDrawing(plotter, "ahu_piping");

  // Collections: from outside a kit lists itself; from the kit, the AHU it feeds.
  AcArray<CEquipmentMap*> list;
  right->CollectTerminals(nullptr, list);
  right->CollectTerminals(right, list);
  joint->CollectTerminals(joint, list);
  joint->CollectTerminals(ahu, list);
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list[0], right);
  EXPECT_EQ(list[1], ahu);
}

// Lane 0 runs 728 right of the terminals and lane 1 another 300 further, so links in the two lanes
// don't lie on each other. The slope stays the same: 150 * 1028 / 728 = 211.8, drawn as 211. A
// terminal shared by two links appears once in the list, and a link without a kit before it adds
// nothing to it.
TEST_F(AhuSymbolTest, WiringKitsTheirAhuAndLinks) {
  CAHUBoxMap top, next, third;
  CAHUMap ahu;
  ahu.m_szStyle = L"AHU-22";
  top.SetModel(L"AHK-90");
  top.m_szPowersupply = L"220V";
  top.PlaceAt(kZero);
  next.PlaceAt(AcGePoint3d(0, -1000, 0));
  third.PlaceAt(AcGePoint3d(0, -2000, 0));
  CAHUGeoPlotter plotter;
  top.DrawWiringSymbol(&plotter);
  top.DrawLinkedAHU(&plotter, &ahu);
  next.DrawKitLink(&plotter, &top, 0);
  third.DrawKitLink(&plotter, &next, 1);
  third.DrawKitLink(&plotter, nullptr, 0);
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "BLOCK In @670,0 s1.34,0.606 Block.dxf",
                                   "TEXT @67,90 h100 AHK-90",
                                   "CIRCLE @46,-303 r11.5",
                                   "CIRCLE @46,-303 r19.4",
                                   "PLINE 46,-303 46,-491 291,-491",
                                   "TEXT @311,-521 h100 220V",
                                   "BLOCK In @4610,0 s1.34,0.606 Block.dxf",
                                   "LINE 1340,0 3940,0",
                                   "TEXT @4007,90 h100 AHU-22",
                                   "TEXT @4007,-110 h90 AHU",
                                   "CIRCLE @1340,0 r11.5",
                                   "CIRCLE @1340,0 r19.4",
                                   "PLINE 1340,0 2068,-150 2068,-850 1340,-1000",
                                   "CIRCLE @1340,-1000 r11.5",
                                   "CIRCLE @1340,-1000 r19.4",
                                   "PLINE 1340,-1000 2368,-1211 2368,-1789 1340,-2000",
                                   "CIRCLE @1340,-2000 r11.5",
                                   "CIRCLE @1340,-2000 r19.4",
                               }));
  WriteDrawing(plotter, "ahu_wiring");
}

}  // namespace
