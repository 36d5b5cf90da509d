// The compositions: the order of nodes by height, the controller zones'
// lanes, and the piping and wiring drawings of small systems entity by entity.
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "Composition.h"
#include "SymbolFixture.h"

namespace {

namespace fs = std::filesystem;
using symbols::Entities;
using symbols::SymbolTest;
using Lines = std::vector<std::string>;

// Builds the path from DRAWMILL_FIXTURE_DIR and passes it through WinPath, since OpenProjectData
// is called with a CString rather than a std::filesystem path.
CString CompositionFixture(const char* szFile) {
  return testsupport::WinPath(fs::path(DRAWMILL_FIXTURE_DIR) / szFile);
}

// Indoor units from the top down, one row apart, with the given zones.
std::vector<CEquipmentMap*> ZonedUnits(std::vector<std::unique_ptr<CInUnitMap>>& owner, std::vector<int> zones) {
  // The returned vector holds raw pointers only. The units belong to owner, so the caller has to
  // keep owner alive for as long as it uses the result.
  std::vector<CEquipmentMap*> units;
  for (size_t i = 0; i < zones.size(); ++i) {
    owner.push_back(std::make_unique<CInUnitMap>());
    // Index 0 lies at y 0 and each further unit 1000 lower, so the zones read from the top down in
    // the order given and no two units tie in height.
    owner.back()->m_ptPosition = AcGePoint3d(0, -1000.0 * static_cast<double>(i), 0);
    owner.back()->m_nControlZoneNo = zones[i];
    units.push_back(owner.back().get());
  }
  // The flag makes the sort number the units through m_nSequence as well. SortByHeightTest below
  // pins this: with false a unit keeps its -1.
  return SortByHeight(units, true);
}

// Runs the lane assignment in its three steps: take the zones narrowest first, give each a level
// in that order, then read the level back. In {1, 2, 2, 1} zone 2 spans neighbouring rows and gets
// lane 0, while zone 1 reaches around it and gets lane 1. A foreign unit in between is enough to
// push a zone outwards, even one without a zone: {1, 0, 1} gives zone 1 lane 1, where a single
// unit gets lane 0.
TEST(ZoneLaneTest, NarrowZonesFirstEnclosingZonesFurtherOut) {
  struct Case {
    const char* what;
    std::vector<int> zones;  // from the top down
    std::vector<ZoneLevel> expected;  // in processing order
  } cases[] = {
      {"nested: B inside A", {1, 2, 2, 1}, {{2, 0}, {1, 1}}},
      {"interleaved: A first, then B around A's unit", {1, 2, 1, 2}, {{1, 1}, {2, 2}}},
      {"a single unit", {0, 3, 0}, {{3, 0}}},
      {"a unit without zone between", {1, 0, 1}, {{1, 1}}},
      {"nested two deep: C inside B inside A", {1, 2, 3, 3, 2, 1}, {{3, 0}, {2, 1}, {1, 2}}},
  };
  // In the interleaved case {1, 2, 1, 2} both zones reach over two rows. Zone 1 is taken first and
  // gets lane 1 because a unit of zone 2 lies inside it. Zone 2 then has a unit of zone 1 inside,
  // whose lane 1 is already in use, and goes to lane 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<CInUnitMap>> owner;
    const std::vector<CEquipmentMap*> units = ZonedUnits(owner, c.zones);
    std::vector<int> zones;
    // Collects each zone once, in the order of its first unit from the top. Zone numbers of 0 and
    // below mean no zone and are left out.
    for (int z : c.zones)
      if (z > 0 && std::find(zones.begin(), zones.end(), z) == zones.end()) zones.push_back(z);
    std::vector<ZoneLevel> records;
    // The count is taken before the loop because each call uses up one zone of the list. Levels
    // start at -1, meaning not assigned yet.
    for (size_t k = 0, n = zones.size(); k < n; ++k) records.push_back({TakeNarrowestZone(units, zones), -1});
    // Once the list is used up, the result is -1 instead of a zone number.
    EXPECT_EQ(TakeNarrowestZone(units, zones), -1);
    ASSERT_EQ(records.size(), c.expected.size());
    // The order matters here: a zone's level builds on the levels of the zones it encloses, so the
    // records have to be handled narrowest first. AssignZoneLevel returns the level and also
    // stores it in records, which is why FindZoneLevel finds the same value right after.
    for (size_t k = 0; k < records.size(); ++k) {
      EXPECT_EQ(records[k].nZone, c.expected[k].nZone);
      EXPECT_EQ(AssignZoneLevel(units, records, records[k].nZone), c.expected[k].nLevel);
      EXPECT_EQ(FindZoneLevel(records, records[k].nZone), c.expected[k].nLevel);
    }
  }
  // The range is given in unit indexes: zone 1 holds the first and the last of four units, so it
  // runs from 0 to 3.
  std::vector<std::unique_ptr<CInUnitMap>> owner;
  const std::vector<CEquipmentMap*> units = ZonedUnits(owner, {1, 2, 2, 1});
  int nMax = 0, nMin = 0;
  EXPECT_TRUE(GetZoneRange(units, 1, nMax, nMin));
  EXPECT_EQ(nMax, 3);
  EXPECT_EQ(nMin, 0);
  // For a zone that no unit has, the function returns false but still overwrites both outputs,
  // with 0 as maximum and 9999 as minimum. A caller that ignores the return value would work with
  // an inverted range.
  EXPECT_FALSE(GetZoneRange(units, 7, nMax, nMin));
  EXPECT_EQ(nMax, 0);
  EXPECT_EQ(nMin, 9999);
  // The span of an absent zone is 0, not the difference of the two values above.
  EXPECT_EQ(GetZoneSpan(units, 7), 0);
  // A zone missing from the records reads as level 0, the innermost lane, and not as -1.
  EXPECT_EQ(FindZoneLevel({}, 7), 0);
}

// Pins the order of units at equal height, which is not that of a stable sort. Both {a, b} giving
// b, a and {a, b, c} giving a, b, c have to hold, so neither a stable sort nor one that always
// reverses ties can replace SortByHeight without failing here.
TEST(SortByHeightTest, TopDownWithTiesAndIndexes) {
  CInUnitMap a, b, c;
  // a and b keep their default position and so share one height; c alone is lower.
  c.m_ptPosition.y = -1000;
  // The last two at one height: the later one is taken first.
  std::vector<CEquipmentMap*> sorted = SortByHeight({&a, &b}, true);
  EXPECT_EQ(sorted, (std::vector<CEquipmentMap*>{&b, &a}));
  EXPECT_EQ(b.m_nSequence, 1);
  EXPECT_EQ(a.m_nSequence, 0);
  // A lower unit after them: the earlier of the two first.
  sorted = SortByHeight({&a, &b, &c}, false);
  EXPECT_EQ(sorted, (std::vector<CEquipmentMap*>{&a, &b, &c}));
  EXPECT_EQ(c.m_nSequence, -1);  // not numbered
}

// The empty subclass gives these tests their own suite name. The system most of them build by
// hand, m_system, is inherited.
class CompositionTest : public SymbolTest {};

// Compares the complete entity list, so a changed order, a shifted coordinate or an extra entity
// fails the test just as a missing one does.
TEST_F(CompositionTest, SingleModuleWithOneIndoorUnitEntityByEntity) {
  CProject project;
  {
    // The braces end the scripted answer's lifetime as soon as the file is open, so it covers the
    // loading and not the drawing that follows.
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);  // the fixture's second "Beta" opens as "Beta (2)"
    ASSERT_TRUE(project.OpenProjectData(CompositionFixture("three-pipe.vrf")));
  }
  project.m_szProjectName = L"Fixture";
  CUnitSystem* beta = project.GetUnitSystemAt(2);
  ASSERT_NE(beta, nullptr);
  // The count check comes first because the next line fetches node 1 and casts it to an indoor
  // unit without a check of its type.
  ASSERT_EQ(beta->GetEquipmentMapCount(), 2);
  auto* unit = static_cast<CInUnitMap*>(beta->GetEquipmentMap(1));
  // The number in brackets becomes the pipe's symbol and the rest its length. Here that gives P1
  // in the drawing and in the pipe list, with 6.0 m shown as 6.0 / 0.3048 = 19.7 ft.
  unit->m_strLabelLength = L"(1)6.0m";  // the fixture's label carries no pipe number
  CAHUGeoPlotter plotter;
  // The blocks are placed by their middle. The unit's block at 5670 with x scale 1.34 reaches 670
  // to each side, so its left end is at 5000, 3000 from the origin, and the pipe ends there. The
  // outdoor block with scale 1.8 reaches 900, so the pipe starts at 2900. The gas size comes first
  // in the pipe label, but the list shows liquid before gas.
  ComposePipingDrawing(beta, AcGePoint3d(2000, -2000, 0), &plotter);
  // The outdoor unit at the origin with the generic block, its unit 3000 to
  // the right, the first pipe labelled in feet (the fixture's length unit),
  // then the branch list (headers only: one module) and one pipe-list row.
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "TEXT @1190,-2000 h150 ",
                                   "TEXT @1190,-1688 h100 HPX-140",
                                   "TEXT @1190,-1488 h100 ODU:0.00/0.00 kW         IDU Total:0.00/0.00/0.00 kW",
                                   "TEXT @1190,-930 h150 System Name:Beta",
                                   "TEXT @1190,-680 h150 Project Name:Fixture",
                                   "LINE 1190,-430 4190,-430",
                                   "TEXT @1190,-330 h200 Piping Diagram",
                                   "BLOCK In @2000,-2000 s1.8,0.917 Block.dxf",
                                   "BLOCK In @5670,-2000 s1.34,0.606 Block.dxf",
                                   "TEXT @5067,-1910 h100 WAL-28",
                                   "TEXT @5067,-2110 h100 IDU1",
                                   "TEXT @6440,-1900 h100 TC:0.00 kW/SC:0.00 kW/TH:0.00 kW",
                                   "TEXT @6440,-2100 h100 3001 0.00(0.0%)/0.00(0.0%)/0.00(0.0%) kW",
                                   "TEXT @3280,-1970 h100 P1 %%C12.7,%%C6.35 19.7ft",
                                   "PLINE 2900,-2000 3200,-2000 3200,-2000 5000,-2000",
                                   "TEXT @1190,-2758 h100 Branch list",
                                   "LINE 1190,-2838 2790,-2838",
                                   "TEXT @1190,-3018 h100 SYMBOL",
                                   "TEXT @1990,-3018 h100 MODEL",
                                   "TEXT @1190,-3418 h100 Pipe list",
                                   "LINE 1190,-3498 3790,-3498",
                                   "TEXT @1190,-3678 h100 SYMBOL",
                                   "TEXT @1840,-3678 h100 LIQUID",
                                   "TEXT @2490,-3678 h100 GAS",
                                   "TEXT @3140,-3678 h100 LENGTH",
                                   "TEXT @1190,-3858 h100 P1",
                                   "TEXT @1840,-3858 h100 %%C6.35",
                                   "TEXT @2490,-3858 h100 %%C12.7",
                                   "TEXT @3140,-3858 h100 19.7ft",
                               }));
  WriteDrawing(plotter, "composition_single");
}

// Checks how the two lists are filled and stacked. Rows are 180 apart, and the pipe list's title
// follows 400 below the last branch row: three rows end at -1558, so it stands at -1958.
TEST_F(CompositionTest, BranchListRowsAndTheThreePipeTable) {
  auto* outdoor = Add(new COutUnitMap);
  outdoor->m_pOutUnit = &m_system.m_OutUnit;
  // With several modules the branch list opens with a row for the outdoor unit's own branch model,
  // here L+M with OJ-3. The single-module test above has no such row.
  for (const wchar_t* szModule : {L"HPX-140", L"HPX-140", L"HPX-140"}) m_system.m_OutUnit.m_ArrayModule.Add(szModule);
  m_system.m_OutUnit.m_szBranchModel = L"OJ-3";
  auto* second = new CMP2Map;
  auto* first = new CMP2Map;
  second->m_nNo = 9;  // joints are listed in node-list order, not by number
  second->m_szModel = L"BJ-9";
  first->m_nNo = 2;
  first->m_szModel = L"BJ-2";
  // The joint with number 9 is added before the one with number 2, and this order of adding is
  // what puts B9 above B2 in the expected list.
  outdoor->SetOutlet(0, Add(second));
  second->SetOutlet(0, Add(first));
  auto* unit = Add(new CInUnitMap);
  first->SetOutlet(0, unit);
  // Only this joint gets a pipe label, so the pipe list has a single row, P2.
  first->m_strLabelLength = L"(2)3.0m";
  // The three sizes stand in the order low-pressure gas, high-pressure gas, liquid. The list turns
  // them round: 9.52 under LIQUID, 19.05 under GAS(Hi) and 15.88 under GAS(Low).
  first->m_strLabelDN = L"%%C15.88,%%C19.05,%%C9.52";
  // With this style the pipe list has five columns, 720 apart, instead of four columns 650 apart.
  m_system.m_nConnectPipeStyle = 1;
  CAHUGeoPlotter plotter;
  ComposePipingDrawing(&m_system, AcGePoint3d(0, 0, 0), &plotter);
  Lines lines = Entities(plotter);
  // Only the lists are compared, from the branch list's title to the end of the drawing, so
  // nothing may be drawn after the pipe list. The title lies 810 left of the origin and 758 below
  // it, as in the single-module test.
  const auto list = std::find(lines.begin(), lines.end(), "TEXT @-810,-758 h100 Branch list");
  ASSERT_NE(list, lines.end());
  EXPECT_EQ(Lines(list, lines.end()), (Lines{
                                          "TEXT @-810,-758 h100 Branch list",
                                          "LINE -810,-838 790,-838",
                                          "TEXT @-810,-1018 h100 SYMBOL",
                                          "TEXT @-10,-1018 h100 MODEL",
                                          "TEXT @-810,-1198 h100 L+M",
                                          "TEXT @-10,-1198 h100 OJ-3",
                                          "TEXT @-810,-1378 h100 B9",
                                          "TEXT @-10,-1378 h100 BJ-9",
                                          "TEXT @-810,-1558 h100 B2",
                                          "TEXT @-10,-1558 h100 BJ-2",
                                          "TEXT @-810,-1958 h100 Pipe list",
                                          "LINE -810,-2038 2790,-2038",
                                          "TEXT @-810,-2218 h100 SYMBOL",
                                          "TEXT @-90,-2218 h100 LIQUID",
                                          "TEXT @630,-2218 h100 GAS(Hi)",
                                          "TEXT @1350,-2218 h100 GAS(Low)",
                                          "TEXT @2070,-2218 h100 LENGTH",
                                          "TEXT @-810,-2398 h100 P2",
                                          "TEXT @-90,-2398 h100 %%C9.52",
                                          "TEXT @630,-2398 h100 %%C19.05",
                                          "TEXT @1350,-2398 h100 %%C15.88",
                                          "TEXT @2070,-2398 h100 3.0m",
                                      }));
  WriteDrawing(plotter, "composition_lists");
}

// Two kits feeding one AHU joint; the left kit stands further right, so the
// joint moves 2000 right of it, level with the right kit. Each kit lists its
// own pipe and its outgoing pipe.
TEST_F(CompositionTest, AhuJointPlacedAgainAndKitsListTwoPipes) {
  auto* outdoor = Add(new COutUnitMap);
  outdoor->m_pOutUnit = &m_system.m_OutUnit;
  auto* j1 = Add(new CMP2Map);
  auto* kitR = Add(new CAHUBoxMap);
  auto* j2 = Add(new CMP2Map);
  auto* kitL = Add(new CAHUBoxMap);
  auto* joint = Add(new CAHUMP2Map);
  auto* ahu = Add(new CAHUMap);
  outdoor->SetOutlet(0, j1);
  j1->SetOutlet(0, kitR);
  // The left kit hangs behind one joint more than the right kit, which is why it ends up further
  // right.
  j1->SetOutlet(1, j2);
  j2->SetOutlet(0, kitL);
  kitR->SetOutlet(0, joint);
  kitL->SetOutlet(0, joint);
  // Both kits have the joint as their outlet, so the joint keeps a separate link to each of them.
  // The placing depends on which is which: the right kit gives the joint its height, the left kit
  // its x.
  joint->m_pLastRight = kitR;
  joint->m_pLastLeft = kitL;
  joint->SetOutlet(0, ahu);
  ahu->m_pLast[0] = joint;
  int nPipe = 0;
  // The running number gives a kit two numbers in a row, its own pipe and then its outgoing pipe:
  // j1 is 1, kitR 2 and 3, j2 4, kitL 5 and 6, joint 7. The pipe list has to show the same
  // sequence.
  for (CEquipmentMap* node : std::initializer_list<CEquipmentMap*>{j1, kitR, j2, kitL, joint}) {
    node->m_strLabelLength.Format(L"(%d)3.0m", ++nPipe);
    node->m_strLabelDN = L"%%C15.88,%%C9.52";
    if (auto* kit = dynamic_cast<CAHUBoxMap*>(node)) {
      kit->m_OutPipe.m_strLabelLength.Format(L"(%d)2.0m", ++nPipe);
      // The outgoing pipe's sizes are written with @ and differ from the kit's own 15.88 and 9.52.
      // The list shows them with %%C, the diameter sign of AutoCAD text, so the checks below can
      // tell the two pipes of a kit apart.
      kit->m_OutPipe.m_strLabelDN = L"@12.7,@6.35";
      kit->m_OutPipe.m_dbLength = 2.0;
    }
  }
  CAHUGeoPlotter plotter;
  ComposePipingDrawing(&m_system, AcGePoint3d(0, 0, 0), &plotter);
  EXPECT_EQ(symbols::Pt(kitR->m_ptPosition), "6130,0");
  EXPECT_EQ(symbols::Pt(kitL->m_ptPosition), "8590,-1075");
  // 8590 + 2000 = 10590 from the left kit, and y 0 from the right kit.
  EXPECT_EQ(symbols::Pt(joint->m_ptRightInlet), "10590,0");
  EXPECT_EQ(symbols::Pt(ahu->m_ptInlet), "13050,0");
  const Lines lines = Entities(plotter);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("PLINE 6800,0 10590,0"));                      // the right kit straight on
  // The line leaves the kit's right end at 8590 + 670 = 9260, turns up at the joint's x and stops
  // 75 below the joint's middle.
  EXPECT_TRUE(has("PLINE 9260,-1075 10590,-1075 10590,-75"));    // the left kit round the corner
  const auto list = std::find(lines.begin(), lines.end(), "TEXT @-810,-758 h100 Branch list");
  ASSERT_NE(list, lines.end());
  std::vector<std::string> rows;
  // The rows' symbols are the texts in the first column that begin with P. The title "Pipe list"
  // does so too and is left out by its word "list". What follows the last space is the symbol
  // itself.
  for (auto it = list; it != lines.end(); ++it)
    if (it->rfind("TEXT @-810,", 0) == 0 && it->find(" h100 P") != std::string::npos && it->find("list") == std::string::npos)
      rows.push_back(it->substr(it->rfind(' ') + 1));
  EXPECT_EQ(rows, (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6", "P7"}));
  // The branch list has two rows here, down to -1378, so the pipe list's title is at -1778, its
  // headers at -2038 and its rows at -2218, -2398 and -2578. The third one is the right kit's
  // outgoing pipe.
  EXPECT_TRUE(has("TEXT @-810,-2578 h100 P3"));
  EXPECT_TRUE(has("TEXT @-160,-2578 h100 %%C6.35"));  // the kit's outgoing pipe: its own sizes
  EXPECT_TRUE(has("TEXT @1140,-2578 h100 2.0m"));
  WriteDrawing(plotter, "composition_ahu");
}

// The fixture's AHU fed by two kits: the kits move onto the unit column, the
// AHU does not; the AHU is drawn once, beside the top kit, and the kits are
// linked on lane 0.
TEST_F(CompositionTest, WiringAlignsKitsNotAhusAndChainsTheKits) {
  CProject project;
  ASSERT_TRUE(project.OpenProjectData(CompositionFixture("two-pipe.vrf")));
  CUnitSystem* kits = project.GetUnitSystem(L"AHU kits");
  ASSERT_NE(kits, nullptr);
  CAHUGeoPlotter plotter;
  ComposeWiringDrawing(kits, AcGePoint3d(0, 0, 0), &plotter);
  CEquipmentMap* first = kits->GetEquipmentMap(2);
  CEquipmentMap* second = kits->GetEquipmentMap(3);
  CEquipmentMap* ahu = kits->GetEquipmentMap(4);
  // The styles confirm that the fixed indexes above still point at a kit and at the AHU, should
  // the fixture's node order change.
  ASSERT_EQ(first->m_nStyle, 5);
  ASSERT_EQ(ahu->m_nStyle, 6);
  EXPECT_EQ(first->m_ptPosition.x, 5000);
  EXPECT_EQ(second->m_ptPosition.x, 5000);
  EXPECT_NE(ahu->m_ptPosition.x, 5000);
  const Lines lines = Entities(plotter);
  // Both kits lead to the same AHU, so drawing it once per kit would give a count of 2.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" h90 AHU"); }), 1);
  // Which kit stands higher is left open, so the link is always described from the upper one to
  // the lower one.
  CEquipmentMap* top = first->m_ptPosition.y >= second->m_ptPosition.y ? first : second;
  CEquipmentMap* low = top == first ? second : first;
  // The link leaves the upper kit's right end at 5000 + 670 = 5670, runs down on lane 0 at 5670 +
  // 728 = 6398 and comes back to the lower kit. Its corners lie 150 inside the two heights.
  const std::string link = "PLINE 5670," + symbols::Num(top->m_ptPosition.y) + " 6398," +
                           symbols::Num(top->m_ptPosition.y - 150) + " 6398," +
                           symbols::Num(low->m_ptPosition.y + 150) + " 5670," + symbols::Num(low->m_ptPosition.y);
  EXPECT_NE(std::find(lines.begin(), lines.end(), link), lines.end()) << link;
  WriteDrawing(plotter, "composition_ahu_wiring");
}

// All calls draw into the same plotter, so one check at the end covers them all: a system without
// nodes, one whose first node is an indoor unit, and a null system for the piping drawing.
TEST_F(CompositionTest, NothingWithoutAnOutdoorRoot) {
  CAHUGeoPlotter plotter;
  ComposePipingDrawing(&m_system, AcGePoint3d(0, 0, 0), &plotter);
  ComposeWiringDrawing(&m_system, AcGePoint3d(0, 0, 0), &plotter);
  Add(new CInUnitMap);
  ComposePipingDrawing(&m_system, AcGePoint3d(0, 0, 0), &plotter);
  ComposeWiringDrawing(&m_system, AcGePoint3d(0, 0, 0), &plotter);
  ComposePipingDrawing(nullptr, AcGePoint3d(0, 0, 0), &plotter);
  EXPECT_EQ(plotter.GetSize(), 0);
}

TEST_F(CompositionTest, WiringDrawingOfZonedUnits) {
  m_system.m_szSystemName = L"Zones";
  auto* outdoor = Add(new COutUnitMap);
  outdoor->m_pOutUnit = &m_system.m_OutUnit;
  auto* joint = Add(new CMP2Map);
  auto* inner = Add(new CMP2Map);
  outdoor->SetOutlet(0, joint);
  joint->SetOutlet(0, inner);
  CInUnitMap* units[3];
  // The units are added in the order in which they will stand from the top down: two on the inner
  // joint, then one on the outer joint.
  for (auto*& u : units) u = Add(new CInUnitMap);
  inner->SetOutlet(0, units[0]);
  inner->SetOutlet(1, units[1]);
  joint->SetOutlet(1, units[2]);
  // Zone 1 holds the first and the third unit and so reaches around zone 2's only unit.
  units[0]->m_nControlZoneNo = 1;
  units[1]->m_nControlZoneNo = 2;
  units[2]->m_nControlZoneNo = 1;
  // Only the top unit of zone 1 names a controller model. Zone 2 has none, so its controller is
  // drawn with an empty model text.
  units[0]->m_szControlModel = L"WRC-1";
  outdoor->m_szNo = L"ODU1";
  outdoor->m_szModel = L"HPX-224";
  const wchar_t* models[] = {L"WAL-28", L"CS4-56", L"WAL-36"};
  for (int i = 0; i < 3; ++i) {
    units[i]->m_szModel = models[i];
    units[i]->m_szNo.Format(L"IDU%d", i + 1);
  }
  // A supply voltage on this unit alone shows that the terminal with its short line and text is
  // drawn for units that have one.
  units[1]->m_szPowersupply = L"220V";
  CAHUGeoPlotter plotter;
  ComposeWiringDrawing(&m_system, AcGePoint3d(2000, -2000, 0), &plotter);
  // Units on the column 5000 right of the origin, rows 1000 apart.
  EXPECT_EQ(symbols::Pt(units[0]->m_ptPosition), "7000,-2000");
  // The heights set the corners of the signal chain: it leaves the first unit's left end at 6330,
  // runs down at 6330 - 728 = 5602 from -2000 - 150 = -2150 to -3075 + 150 = -2925, and reaches
  // the second unit at -3075.
  EXPECT_EQ(symbols::Pt(units[1]->m_ptPosition), "7000,-3075");
  EXPECT_EQ(symbols::Pt(units[2]->m_ptPosition), "7000,-4275");
  // The outdoor unit's signal chain down the unit column's left side, the
  // units with their numbers and the second unit's power-supply terminal,
  // then one controller per zone beside its top unit (3940 right of it; zone
  // 2 has no controller model of its own or in its zone), and zone 1's link,
  // which encloses zone 2's unit and so runs on lane 1, 1028 out.
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "TEXT @1190,-2000 h150 ODU1",
                                   "TEXT @1190,-1688 h100 HPX-224",
                                   "BLOCK In @2000,-2000 s1.8,0.917 Block.dxf",
                                   "CIRCLE @2900,-2000 r11.5",
                                   "CIRCLE @2900,-2000 r19.4",
                                   "PLINE 2900,-2000 3500,-2000 3500,-2000 6330,-2000",
                                   "TEXT @3200,-1975 h100 PQE",
                                   "CIRCLE @6330,-2000 r11.5",
                                   "CIRCLE @6330,-2000 r19.4",
                                   "PLINE 6330,-2000 5602,-2150 5602,-2925 6330,-3075",
                                   "TEXT @5302,-2275 h100 PQE",
                                   "CIRCLE @6330,-3075 r11.5",
                                   "CIRCLE @6330,-3075 r19.4",
                                   "PLINE 6330,-3075 5602,-3225 5602,-4125 6330,-4275",
                                   "TEXT @5302,-3350 h100 PQE",
                                   "CIRCLE @6330,-4275 r11.5",
                                   "CIRCLE @6330,-4275 r19.4",
                                   "TEXT @1100,-1083 h150 System Name:Zones",
                                   "TEXT @1100,-833 h150 Project Name:New Project",
                                   "LINE 1100,-583 4100,-583",
                                   "TEXT @1100,-483 h200 Wiring Diagram",
                                   "BLOCK In @7000,-2000 s1.34,0.606 Block.dxf",
                                   "TEXT @6397,-1910 h100 WAL-28",
                                   "TEXT @6397,-2110 h100 IDU1",
                                   "BLOCK In @7000,-3075 s1.34,0.606 Block.dxf",
                                   "TEXT @6397,-2985 h100 CS4-56",
                                   "TEXT @6397,-3185 h100 IDU2",
                                   "CIRCLE @6376,-3378 r11.5",
                                   "CIRCLE @6376,-3378 r19.4",
                                   "PLINE 6376,-3378 6376,-3566 6621,-3566",
                                   "TEXT @6641,-3596 h100 220V",
                                   "BLOCK In @7000,-4275 s1.34,0.606 Block.dxf",
                                   "TEXT @6397,-4185 h100 WAL-36",
                                   "TEXT @6397,-4385 h100 IDU3",
                                   "BLOCK In @10940,-2000 s1.34,0.606 Block.dxf",
                                   "LINE 7670,-2000 10270,-2000",
                                   "TEXT @10337,-1910 h100 WRC-1",
                                   "TEXT @10337,-2110 h90 Controller Zone No.:1",
                                   "CIRCLE @7670,-2000 r11.5",
                                   "CIRCLE @7670,-2000 r19.4",
                                   "BLOCK In @10940,-3075 s1.34,0.606 Block.dxf",
                                   "LINE 7670,-3075 10270,-3075",
                                   "TEXT @10337,-2985 h100 ",
                                   "TEXT @10337,-3185 h90 Controller Zone No.:2",
                                   "CIRCLE @7670,-3075 r11.5",
                                   "CIRCLE @7670,-3075 r19.4",
                                   "PLINE 7670,-2000 8698,-2211 8698,-4064 7670,-4275",
                                   "CIRCLE @7670,-4275 r11.5",
                                   "CIRCLE @7670,-4275 r19.4",
                               }));
  WriteDrawing(plotter, "composition_wiring");
}

// The wiring links of units on the unit column, from the top down in zones
// 0, 1, 2, 3, 3, 2, 1 and -1: the units of zone 0 and below draw no controller
// and no link; zones 1, 2 and 3 one controller each, and their links run on
// lanes 2, 1 and 0 (728 + 300 * lane right of the units), zone 1 enclosing
// zone 2, which encloses zone 3.
TEST_F(CompositionTest, ZonesNestedTwoDeepAndUnitsWithoutZone) {
  auto* outdoor = Add(new COutUnitMap);
  outdoor->m_pOutUnit = &m_system.m_OutUnit;
  const int zones[] = {0, 1, 2, 3, 3, 2, 1, -1};
  // A drawn link carries no zone number, so it is matched to its zone by the height of the unit it
  // ends at. This needs a different height for each unit.
  std::map<long, int> zoneAtHeight;
  for (size_t i = 0; i < std::size(zones); ++i) {
    auto* unit = Add(new CInUnitMap);
    unit->m_ptPosition = AcGePoint3d(5000, -1000.0 * static_cast<double>(i), 0);
    unit->m_nControlZoneNo = zones[i];
    zoneAtHeight[std::lround(unit->m_ptPosition.y)] = zones[i];
  }
  CAHUGeoPlotter plotter;
  // The links are drawn directly, without composing the drawing, so the positions set above are
  // the ones used.
  DrawWiringLinks(&m_system, &plotter);
  const Lines lines = Entities(plotter);
  std::map<int, int> controllers;  // zone -> its controllers
  std::map<int, std::vector<long>> runs;  // zone -> how far right of its units each link runs
  for (const std::string& line : lines) {
    const std::string caption = " h90 Controller Zone No.:";
    if (const size_t at = line.find(caption); at != std::string::npos) controllers[std::stoi(line.substr(at + caption.size()))]++;
    if (line.rfind("PLINE ", 0) != 0) continue;
    std::vector<std::pair<long, long>> pts;
    std::istringstream in(line.substr(6));
    // std::stol stops at the comma, so the first call reads x and the second, started behind the
    // comma, reads y.
    for (std::string pt; in >> pt;) pts.emplace_back(std::stol(pt), std::stol(pt.substr(pt.find(',') + 1)));
    // Every polyline in this drawing has to be a zone link with four points; the controllers are
    // joined with plain lines.
    ASSERT_EQ(pts.size(), 4u) << line;
    // The second point lies on the lane, the first on the unit's right end, so their difference is
    // the lane's distance. A link ending at a height without a unit makes at() throw, which fails
    // the test.
    runs[zoneAtHeight.at(pts.back().second)].push_back(pts[1].first - pts[0].first);
  }
  EXPECT_EQ(controllers, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
  // Each zone has two units and therefore one link. The vectors keep duplicates, so a link drawn
  // twice would show.
  EXPECT_EQ(runs, (std::map<int, std::vector<long>>{{1, {728 + 600}}, {2, {728 + 300}}, {3, {728}}}));
  WriteDrawing(plotter, "composition_zones_two_deep");
}

// The fixture's zoned system read from its file: nested zones (2 inside 1),
// interleaved ones (3 and 4) and a zone around a unit without zone (5). Each
// zone link runs 728 + 300 * lane right of the units' right ends.
TEST_F(CompositionTest, ZoneLanesOfTheFixtureSystem) {
  CProject project;
  ASSERT_TRUE(project.OpenProjectData(CompositionFixture("more.vrf")));
  CUnitSystem* zoned = project.GetUnitSystem(L"Zones");
  ASSERT_NE(zoned, nullptr);
  CAHUGeoPlotter plotter;
  ComposeWiringDrawing(zoned, AcGePoint3d(0, 0, 0), &plotter);
  std::vector<CInUnitMap*> units;
  for (int i = 0; i < zoned->GetEquipmentMapCount(); ++i)
    if (auto* unit = dynamic_cast<CInUnitMap*>(zoned->GetEquipmentMap(i))) units.push_back(unit);
  // The units are put in height order here, so the zones can be compared from the top down
  // whatever the node order in the file.
  std::sort(units.begin(), units.end(), [](CInUnitMap* a, CInUnitMap* b) { return a->m_ptPosition.y > b->m_ptPosition.y; });
  std::vector<int> zones;
  std::map<long, int> zoneAtHeight;
  for (CInUnitMap* unit : units) {
    EXPECT_EQ(unit->m_ptPosition.x, 5000);
    zones.push_back(unit->m_nControlZoneNo);
    zoneAtHeight[std::lround(unit->m_ptPosition.y)] = unit->m_nControlZoneNo;
  }
  // Stops the test if the fixture's zones or their order changed, since the lanes expected below
  // hold for this arrangement only.
  ASSERT_EQ(zones, (std::vector<int>{1, 2, 2, 1, 3, 4, 3, 4, 5, 0, 5}));
  // Links: a polyline of four points leaving a unit's right end (5670).
  std::map<int, std::set<long>> runs;  // zone -> x of its vertical runs
  int nLinks = 0;
  for (const std::string& line : Entities(plotter)) {
    // Keeps the links and skips other polylines: a link starts at the units' right end and, as
    // checked below, has four points and returns to the same x.
    if (line.rfind("PLINE 5670,", 0) != 0) continue;
    std::vector<std::pair<long, long>> pts;
    std::istringstream in(line.substr(6));
    std::string pt;
    while (in >> pt) pts.emplace_back(std::stol(pt), std::stol(pt.substr(pt.find(',') + 1)));
    if (pts.size() != 4 || pts.back().first != 5670) continue;
    ++nLinks;
    runs[zoneAtHeight.at(pts.back().second)].insert(pts[1].first);
  }
  EXPECT_EQ(nLinks, 5);  // one per unit after the first of its zone
  // Zone 2 lies inside zone 1, so they get lanes 0 and 1. Zones 3 and 4 interleave and get lanes 1
  // and 2. Zone 5 gets lane 1 because of the unit without zone between its two. Separate groups of
  // zones can share a lane, as zones 1, 3 and 5 do.
  const std::map<int, std::set<long>> expected = {
      {1, {5670 + 728 + 300}}, {2, {5670 + 728}}, {3, {5670 + 728 + 300}}, {4, {5670 + 728 + 600}}, {5, {5670 + 728 + 300}}};
  EXPECT_EQ(runs, expected);
  const Lines lines = Entities(plotter);
  for (int zone = 1; zone <= 5; ++zone) {
    const std::string caption = " h90 Controller Zone No.:" + std::to_string(zone);
    // One controller per zone, however many units the zone has.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(caption); }), 1)
        << zone;
  }
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" h100 WRC-10"); }), 2);
  WriteDrawing(plotter, "composition_zone_lanes");
}

}  // namespace
