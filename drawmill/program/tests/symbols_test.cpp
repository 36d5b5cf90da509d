// The equipment symbols: where each one places itself and its outlets, which
// block an indoor unit takes, and what each draws, compared entity by entity
// with lists worked out from the symbols' sizes. Every drawing is also written
// through the document to build/test-output/drawmill/symbols_*.dxf, which the
// ezdxf check reads.
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "SymbolFixture.h"

namespace {

namespace fs = std::filesystem;
using symbols::Entities;
using symbols::Pt;
using symbols::SymbolTest;
using Lines = std::vector<std::string>;

const AcGePoint3d kO(0, 0, 0);

CString SymbolFixturePath(const char* szFile) {
  return testsupport::WinPath(fs::path(DRAWMILL_FIXTURE_DIR) / szFile);
}

// Call this before the first PlaceAt of a layout. The columns are static and keep the farthest
// position seen, so an earlier layout would otherwise show in the values checked.
void ResetLayout() {
  CEquipmentMap::s_dbUnitColumnX = CEquipmentMap::s_dbMP4ColumnX = CEquipmentMap::s_dbMSColumnX = kO;
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(SymbolTest, IndoorUnitPlacesItsLeftEndAndAligns) {
  // The symbol is 1340 wide and PlaceAt takes its left end, so the position is 670 further right.
  // AlignToColumn acts on a matching type, which is 1 for an indoor unit, and takes just the
  // column's x: the 77 is ignored and the inlet follows to 5000 - 670 = 4330.
  ResetLayout();
  CInUnitMap unit;
  unit.PlaceAt(kO);
  EXPECT_EQ(Pt(unit.m_ptPosition), "670,0");
  EXPECT_EQ(Pt(unit.m_ptInlet), "0,0");
  EXPECT_EQ(CEquipmentMap::s_dbUnitColumnX.x, 670);
  unit.AlignToColumn(AcGePoint3d(5000, 77, 0), 4);  // another type: stays
  EXPECT_EQ(Pt(unit.m_ptPosition), "670,0");
  unit.AlignToColumn(AcGePoint3d(5000, 77, 0), 1);
  EXPECT_EQ(Pt(unit.m_ptPosition), "5000,0");
  EXPECT_EQ(Pt(unit.m_ptInlet), "4330,0");
}

// A unit lands 1700 right of the joint's port. The left one also goes down by the rows of the
// right one, here a single row of 1000: -75 - 1000 = -1075. The ports of both boxes are numbered
// from right to left, 222 apart on the distributor box and 161 apart on the mode box.
TEST_F(SymbolTest, JointAndBoxPortsAndOutlets) {
  ResetLayout();
  CMP2Map joint;
  auto* right = new CInUnitMap;
  auto* left = new CInUnitMap;
  joint.SetOutlet(0, right);
  joint.SetOutlet(1, left);
  joint.PlaceAt(kO);
  joint.LayoutChildren();
  EXPECT_EQ(Pt(joint.m_ptRightPort), "460,0");
  EXPECT_EQ(Pt(joint.m_ptLeftPort), "460,-75");
  EXPECT_EQ(Pt(right->m_ptInlet), "2160,0");
  EXPECT_EQ(Pt(left->m_ptInlet), "2160,-1075");
  EXPECT_EQ(Pt(left->m_ptPosition), "2830,-1075");

  CMP4Map box;
  box.PlaceAt(kO);
  EXPECT_EQ(Pt(box.m_ptPosition), "556,0");
  EXPECT_EQ(Pt(box.m_ptPort[0]) + " " + Pt(box.m_ptPort[1]) + " " + Pt(box.m_ptPort[2]) + " " + Pt(box.m_ptPort[3]),
            "889,-262 667,-262 445,-262 223,-262");
  EXPECT_EQ(CEquipmentMap::s_dbMP4ColumnX.x, 556);

  CMSMap ms;
  ms.PlaceAt(kO);
  EXPECT_EQ(Pt(ms.m_ptPosition), "764,0");
  std::string ports;
  for (const auto& p : ms.m_ptPort) ports += Pt(p) + " ";
  EXPECT_EQ(ports, "1168,-262 1007,-262 846,-262 685,-262 524,-262 363,-262 ");
  EXPECT_EQ(CEquipmentMap::s_dbMSColumnX.x, 764);

  delete right;
  delete left;
}

// The fixture projects' trees laid out from (0, 0): a joint with a
// distributor box on its right outlet, a mode-selection box and a mini
// system's distributor box with a count of 2.
TEST_F(SymbolTest, FixtureTreesLayOut) {
  // Row counts move whole branches here. The distributor box has three outlets and counts 3 rows
  // plus 0.6, so the joint's left unit lands at -75 - 3600 = -3675. The first outlet's unit stands
  // at 2460 + 889 + 1700 = 5049, and its middle, 5719, becomes the unit column.
  CProject project;
  ASSERT_TRUE(project.OpenProjectData(SymbolFixturePath("two-pipe.vrf")));
  ResetLayout();
  CUnitSystem* two = project.GetUnitSystem(L"Two");
  ASSERT_NE(two, nullptr);
  CEquipmentMap* joint = two->GetEquipmentMap(1);
  joint->PlaceAt(kO);
  joint->LayoutChildren();
  auto at = [](CUnitSystem* s, int i) { return Pt(s->GetEquipmentMap(i)->m_ptInlet); };
  EXPECT_EQ(at(two, 3), "2460,0");    // the box: 2000 right of the right port
  EXPECT_EQ(at(two, 4), "5049,-662");  // its outlets 400, 1400, 2400 below their ports
  EXPECT_EQ(at(two, 5), "4827,-1662");
  EXPECT_EQ(at(two, 6), "4605,-2662");
  EXPECT_EQ(at(two, 2), "2160,-3675");  // the left unit below the box's 3.6 rows
  EXPECT_EQ(CEquipmentMap::s_dbUnitColumnX.x, 5719);
  EXPECT_EQ(CEquipmentMap::s_dbMP4ColumnX.x, 3016);
  // Every node gets the call, but type 1 moves the indoor units alone. Afterwards their inlets
  // share one x, 5719 - 670 = 5049.
  for (int i = 0; i < two->GetEquipmentMapCount(); ++i)
    two->GetEquipmentMap(i)->AlignToColumn(CEquipmentMap::s_dbUnitColumnX, 1);
  for (int i : {2, 4, 5, 6}) EXPECT_EQ(two->GetEquipmentMap(i)->m_ptInlet.x, 5049) << i;

  CProject three;
  {
    // The responder lives just for this block, so it answers the message box of this one
    // OpenProjectData call.
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);  // the fixture's second "Beta" opens as "Beta (2)"
    ASSERT_TRUE(three.OpenProjectData(SymbolFixturePath("three-pipe.vrf")));
  }
  ResetLayout();
  CUnitSystem* ms = three.GetUnitSystem(L"Three");
  ms->GetEquipmentMap(1)->PlaceAt(kO);
  ms->GetEquipmentMap(1)->LayoutChildren();
  // A mode box's units line up at one x whatever their port: the box's right end at 200 + 1129 =
  // 1329, plus 1700. The first stands 200 below the ports and the next one row of 1000 lower.
  EXPECT_EQ(at(ms, 2), "3029,-462");
  EXPECT_EQ(at(ms, 3), "3029,-1462");
  CUnitSystem* mini = three.GetUnitSystem(L"Mini");
  mini->GetEquipmentMap(1)->PlaceAt(kO);
  mini->GetEquipmentMap(1)->LayoutChildren();
  // A distributor box places each unit 1700 right of its own port instead, so the x falls by 222
  // from one outlet to the next: 889 + 1700 = 2589, then 667 + 1700 = 2367.
  EXPECT_EQ(at(mini, 2), "2589,-662");
  EXPECT_EQ(at(mini, 3), "2367,-1662");
}

TEST_F(SymbolTest, RowsCountsAndEmptyOutlets) {
  ResetLayout();
  // A joint whose right outlet is a joint with two units: the left outlet
  // goes 2200 below the left port; a box or joint outlet goes 2000 right.
  CMP2Map joint;
  auto* inner = new CMP2Map;
  auto* left = new CMSMap;
  joint.SetOutlet(0, inner);
  joint.SetOutlet(1, left);
  inner->SetOutlet(0, new CInUnitMap);
  inner->SetOutlet(1, new CInUnitMap);
  // The inner joint counts its two units plus 0.2. That 2.2 alone pushes the left outlet down, to
  // -75 - 2200 = -2275, because a branch's own rows lie below its port.
  EXPECT_DOUBLE_EQ(joint.GetRowCount(), 2.2 + 2.5);  // the box's two empty outlets and 0.5
  joint.PlaceAt(kO);
  joint.LayoutChildren();
  EXPECT_EQ(Pt(inner->m_ptInlet), "2460,0");
  EXPECT_EQ(Pt(left->m_ptInlet), "2460,-2275");

  // A distributor box: an empty outlet keeps its 1000, a link without node
  // takes none, outlets above the count are left alone; the pipe to an
  // empty outlet ends where it was made.
  CMP4Map box;
  auto* a = new CInUnitMap;
  auto* b = new CInUnitMap;
  box.SetOutlet(0, a);
  box.SetOutlet(2, nullptr);
  box.SetOutlet(3, b);
  box.PlaceAt(kO);
  box.LayoutChildren();
  EXPECT_EQ(Pt(a->m_ptInlet), "2589,-662");
  // The first unit and the empty outlet take 1000 each and the missing node nothing, so the fourth
  // outlet is two rows below the first: -662 - 2000 = -2662. Its x still comes from its own port,
  // 223 + 1700 = 1923.
  EXPECT_EQ(Pt(b->m_ptInlet), "1923,-2662");
  EXPECT_EQ(Pt(box.m_pOutlet[1]->m_ptInlet), "0,0");
  box.m_nCount = 2;
  // Moved back to the origin so that a second layout would show if it still placed an outlet above
  // the count.
  b->m_ptInlet = kO;
  box.LayoutChildren();
  EXPECT_EQ(Pt(b->m_ptInlet), "0,0");
  // The count is held between 0 and the 4 outlets, which gives 0.6 and 4.6 rows. The rows follow
  // the count and not the nodes: the third outlet has no node and still counts.
  for (int nCount : {-3, 9}) {  // only existing outlets count
    box.m_nCount = nCount;
    box.LayoutChildren();
    CMP2Map rows;
    rows.SetOutlet(0, &box);
    EXPECT_DOUBLE_EQ(rows.GetNodeRows(&box), (nCount < 0 ? 0 : 4) + 0.6);
    // The box outlives this joint, so it is taken out before the joint is destroyed.
    rows.SetOutlet(0, nullptr);
  }
  CAHUGeoPlotter plotter;
  box.m_nCount = 2;
  box.DrawPipes(&plotter);
  EXPECT_EQ(Entities(plotter), (Lines{"PLINE 889,-262 889,-662 2589,-662", "PLINE 667,-262 667,0 0,0"}));

  // The empty outlet itself.
  CNILUnitMap empty;
  // An empty outlet ignores PlaceAt and keeps its position. Its type for aligning is -1; then it
  // takes the column's x, keeps its own height and puts the inlet 50 to the left.
  empty.m_ptPosition = AcGePoint3d(300, 400, 0);
  empty.PlaceAt(AcGePoint3d(9000, 9000, 0));
  EXPECT_EQ(Pt(empty.m_ptPosition) + " " + Pt(empty.m_ptInlet), "300,400 0,0");
  empty.AlignToColumn(AcGePoint3d(5000, 0, 0), 1);
  EXPECT_EQ(Pt(empty.m_ptPosition), "300,400");
  empty.AlignToColumn(AcGePoint3d(5000, 0, 0), -1);
  EXPECT_EQ(Pt(empty.m_ptPosition) + " " + Pt(empty.m_ptInlet), "5000,400 4950,400");
  delete a;
  delete b;
  // The inner joint's units are reached through its own pointers, so they are deleted before the
  // joint itself.
  delete inner->m_pRight;
  delete inner->m_pLeft;
  delete inner;
  delete left;
}

// Outlet 2 starts from -462 and goes down by what stands on outlet 1: 1000 for a unit, 800 for a
// missing node, 2200 for a joint with its two empty outlets, and nothing for a distributor box.
// Where the count leaves outlet 2 out, its unit stays at the origin it was made with.
TEST_F(SymbolTest, ModeBoxOutletsRowsAndColumns) {
  struct Case {
    const char* what;
    CEquipmentMap* first;  // outlet 1 (null: no node)
    int nCount;
    const char* second;  // where outlet 2's unit lands
  } cases[] = {
      {"unit on outlet 1", new CInUnitMap, 2, "3029,-1462"},
      {"no node on outlet 1", nullptr, 2, "3029,-1262"},
      {"distributor box on outlet 1 counts no rows", new CMP4Map, 2, "3029,-462"},
      {"joint on outlet 1 pushes outlet 2 down", new CMP2Map, 2, "3029,-2662"},
      {"count 1 leaves outlet 2 alone", new CInUnitMap, 1, "0,0"},
      {"negative count lays nothing out", new CInUnitMap, -1, "0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLayout();
    CMSMap box;
    box.SetOutlet(0, c.first);
    auto* second = new CInUnitMap;
    box.SetOutlet(1, second);
    box.SetCount(c.nCount);
    box.PlaceAt(kO);
    box.LayoutChildren();
    EXPECT_EQ(Pt(second->m_ptInlet), c.second);
    delete second;
    // The cast also gives null for the case without a node, so that case skips this block, and
    // deleting a null pointer below does nothing.
    if (auto* joint = dynamic_cast<CMP2Map*>(c.first)) {
      // The 2000 is counted from the box's right end at 1329, which gives 3329.
      EXPECT_EQ(Pt(joint->m_ptInlet), "3329,-462");  // 2000 right of its port
      EXPECT_EQ(Pt(joint->m_pRight->m_ptInlet), "0,0");  // empty outlets are not placed
    }
    delete c.first;
  }

  // Rows before an outlet count every outlet before it, whatever the count;
  // outlets 4 to 6 stand one unit right of 1 to 3.
  ResetLayout();
  CMSMap box;
  CInUnitMap units[6];
  for (int i = 0; i < 6; ++i) box.SetOutlet(i, &units[i]);
  box.SetCount(6);
  box.PlaceAt(kO);
  box.LayoutChildren();
  EXPECT_EQ(Pt(units[2].m_ptInlet), "3029,-2462");
  EXPECT_EQ(Pt(units[3].m_ptInlet), "3030,-3462");
  EXPECT_EQ(Pt(units[5].m_ptInlet), "3030,-5462");
  box.SetCount(3);
  // With a count of 3 the box itself has 3 rows. GetRowsBefore counts outlets from 1, so 6 asks
  // for the five units before the last outlet and still finds them all.
  EXPECT_DOUBLE_EQ(box.GetRowCount(), 3);
  EXPECT_DOUBLE_EQ(box.GetRowsBefore(6), 5);

  // Aligned to a column, the box moves and lays its outlets out again,
  // widening the column.
  box.AlignToColumn(AcGePoint3d(5000, 0, 0), 3);
  EXPECT_EQ(Pt(box.m_ptPosition), "764,0");
  // The whole box moves by 4236, from 764 to 5000, and its outlets with it: the first unit goes
  // from 3029 to 7265. That unit's middle, 7265 + 670 = 7935, is the new unit column, so columns
  // read before this call are out of date after it.
  box.AlignToColumn(AcGePoint3d(5000, 0, 0), 4);
  EXPECT_EQ(Pt(box.m_ptPosition) + " " + Pt(box.m_ptInlet) + " " + Pt(box.m_ptPort[0]), "5000,0 4236,0 5404,-262");
  EXPECT_EQ(Pt(units[0].m_ptInlet), "7265,-462");
  EXPECT_EQ(CEquipmentMap::s_dbMSColumnX.x, 5000);
  EXPECT_EQ(CEquipmentMap::s_dbUnitColumnX.x, 7935);
  // The units are declared after the box and so destroyed before it. Clearing the outlets keeps
  // the box from holding pointers to them by then.
  for (int i = 0; i < 6; ++i) box.SetOutlet(i, nullptr);

  CMP4Map mp4;
  mp4.PlaceAt(kO);
  // The distributor box answers to type 3 and keeps the column's fraction; its inlet and ports
  // move by the same amount.
  mp4.AlignToColumn(AcGePoint3d(3000.5, 0, 0), 3);
  EXPECT_EQ(Pt(mp4.m_ptPosition) + " " + Pt(mp4.m_ptInlet) + " " + Pt(mp4.m_ptPort[0]), "3000.5,0 2444.5,0 3333.5,-262");
}

TEST_F(SymbolTest, JointTakesTheFarthestUnitColumnWhenUnitsAreLinedUp) {
  ResetLayout();
  // This unit hangs on no outlet of the joint. It is there to show that the farthest position is
  // looked for beyond the joint's own branch. Its x, 7300.7, is cut to 7300 and becomes the
  // inlet's x of the joint's unit.
  auto* far = Add(new CInUnitMap);
  far->m_ptPosition = AcGePoint3d(7300.7, 0, 0);
  auto* joint = Add(new CMP2Map);
  auto* right = Add(new CInUnitMap);
  auto* box = Add(new CMSMap);
  joint->SetOutlet(0, right);
  joint->SetOutlet(1, box);
  // The setting is read during the layout, so it has to be in place before LayoutChildren.
  m_project.m_nAlignInUnits = 1;
  joint->PlaceAt(kO);
  joint->LayoutChildren();
  EXPECT_EQ(Pt(right->m_ptInlet), "7300,0");   // on the column, its own y
  EXPECT_EQ(Pt(box->m_ptInlet), "2460,-1075");  // only indoor units move
}

// ---------------------------------------------------------------------------
// Block choice

class BlockChoiceTest : public SymbolTest {
 protected:
  // Adds block records to the test's own copy of the data, so each test can bring the odd rows it
  // needs. A failing statement is reported with its SQL, as the tool's exit status alone doesn't
  // say which one it was.
  void Sql(const std::string& sql) {
    const std::string file = m_program.Native("rows.sql");
    std::ofstream(file) << sql;
    const std::string command = "sqlite3 -bail '" + m_program.Native("block.mdb") + "' < '" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << sql;
  }
};

TEST_F(BlockChoiceTest, IniRecordsFilesAndDatabase) {
  // The rows cover a normal record, a name used twice, a name with an apostrophe (doubled as SQL
  // wants it), a length of zero and a length that is text.
  Sql("INSERT INTO Block (BLOCK, Length, Width) VALUES ('rec40', 40, 20), ('twin', 30, 10), ('twin', 30, 10),"
      " ('o''neil', 30, 10), ('flat', 0, 20), ('odd', 'x', 20);");
  // Slightly below 25.4, and this shows after cutting to whole numbers: 40 inches give 1015.999
  // and so 1015, where 25.4 would give 1016.
  const double mm = 25.399986284007404;
  // Works out the expected size by hand: the smaller scale that fits the block into 1340 x 606,
  // then both sides cut to whole numbers. For 888 x 304 that is 1340 / 888 = 1.509, which gives
  // 1340 x 458; for 838 x 838 the height decides, with 606 / 838 = 0.723.
  auto scaled = [](int l, int w, int& sl, int& sw) {
    const double s = std::min(1340.0 / l, 606.0 / w);
    sl = static_cast<int>(std::trunc(l * s));
    sw = static_cast<int>(std::trunc(w * s));
    return s;
  };
  struct Case {
    const char* what;
    const wchar_t* dwg;
    const char* ini;  // IDU_NAME, or null for no Block.ini
    const wchar_t* name;
    int l, w;  // before scaling; 0: the generic box
    const wchar_t* file;
  } cases[] = {
      {"a record and its drawing", L"idu_wall.dwg", "", L"idu_wall", 888, 304, L"idu_wall.dxf"},
      {"the settings name every unit's block", L"idu_wall.dwg", "idu_cs4.dwg", L"idu_cs4", 838, 838, L"idu_cs4.dxf"},
      {"no settings file", L"idu_wall.dwg", nullptr, L"idu_wall", 888, 304, L"idu_wall.dxf"},
      {"40 x 20 inches without a drawing", L"rec40.dwg", "", L"rec40", 1015, 507, L"Block.dxf"},
      {"no record", L"idu_cns.dwg", "", L"In", 0, 0, L"Block.dxf"},
      {"no drawing name", L"", "", L"In", 0, 0, L"Block.dxf"},
      {"two records: the default size", L"twin.dwg", "", L"twin", 800, 600, L"Block.dxf"},
      {"an apostrophe in the name", L"o'neil.dwg", "", L"o'neil", static_cast<int>(30 * mm),
       static_cast<int>(10 * mm), L"Block.dxf"},
      {"a zero size", L"flat.dwg", "", L"In", 0, 0, L"Block.dxf"},
      {"a size that is no number", L"odd.dwg", "", L"In", 0, 0, L"Block.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed in each round, because a file left by the case before would stand in for the missing
    // one. Removing a file that isn't there is no error.
    fs::remove(m_program.Path() / "Block.ini");
    if (c.ini != nullptr) std::ofstream(m_program.Native("Block.ini")) << "[BlockInfo]\nODU_NAME=\nIDU_NAME=" << c.ini << "\n";
    CInUnitMap unit;
    unit.m_szDWGFile = c.dwg;
    int w = 1000, l = 1000;
    double sx = 1, sy = 1;
    CString ref = GetBlockFile();
    EXPECT_EQ(unit.FindSymbolBlock(w, l, sx, sy, ref), CString(c.name));
    EXPECT_EQ(ref.Mid(ref.ReverseFind(L'\\') + 1), CString(c.file));
    // The generic block has its own scale in each direction and leaves the sizes passed in as they
    // were, which is why they start at 1000.
    if (c.l == 0) {
      EXPECT_EQ(w, 1000);
      EXPECT_EQ(l, 1000);
      EXPECT_DOUBLE_EQ(sx, 1.34);
      EXPECT_DOUBLE_EQ(sy, 0.606);
    } else {
      int sl = 0, sw = 0;
      const double s = scaled(c.l, c.w, sl, sw);
      EXPECT_DOUBLE_EQ(sx, s);
      EXPECT_DOUBLE_EQ(sy, s);
      EXPECT_EQ(l, sl);
      EXPECT_EQ(w, sw);
    }
    // When the settings name a block, the unit takes over that name as its own drawing name.
    if (c.ini != nullptr && *c.ini != '\0') {
      EXPECT_EQ(unit.m_szDWGFile, CString(L"idu_cs4.dwg"));  // kept
    }
  }
  EXPECT_EQ(IsBlockInDatabase(L"idu_wall_controller.dwg"), 1);
  // The lookup ignores case and also works without the .dwg ending.
  EXPECT_EQ(IsBlockInDatabase(L"IDU_WALL"), 1);
  // The quotes are part of the name looked for, so the text matches no record.
  EXPECT_EQ(IsBlockInDatabase(L"x' OR '1'='1"), 0);

  // This comes last because the cases above need the database. A missing file and a file that is
  // no database both count as "not found", and the unit falls back to the generic block.
  fs::remove(m_program.Path() / "block.mdb");
  CInUnitMap unit;
  unit.m_szDWGFile = L"idu_wall.dwg";
  int w = 1000, l = 1000;
  double sx = 1, sy = 1;
  CString ref = GetBlockFile();
  EXPECT_EQ(unit.FindSymbolBlock(w, l, sx, sy, ref), CString(L"In"));
  EXPECT_EQ(IsBlockInDatabase(L"idu_wall.dwg"), 0);
  std::ofstream(m_program.Native("block.mdb")) << "not a database";
  EXPECT_EQ(IsBlockInDatabase(L"idu_wall.dwg"), 0);
}

// ---------------------------------------------------------------------------
// Drawings

class SymbolDrawingTest : public SymbolTest {};

// Fills in the texts an indoor symbol shows, with the same loads and room for all units. It
// returns the unit so that the call can stand inside Add or Piped.
CInUnitMap* MakeUnit(CInUnitMap* unit, const wchar_t* szModel, const wchar_t* szNo) {
  unit->m_szModel = szModel;
  unit->m_szNo = szNo;
  unit->m_szActiveLoad = L"2.8kW";
  unit->RoomName = L"Office";
  unit->m_szRoomLoad = L"3.0kW";
  return unit;
}

// The generic block is inserted at its middle and carries the model and number inside. A block
// from a drawing is inserted at the inlet, and these two texts go above it: half of 458 plus 120
// is 349, so the first stands at -1000 + 349 = -651 and the second 120 higher. The loads stay 100
// right of the symbol in both cases.
TEST_F(SymbolDrawingTest, IndoorUnitPipingSymbolWithAndWithoutItsBlock) {
  ResetLayout();
  CInUnitMap* generic = Add(MakeUnit(new CInUnitMap, L"WAL-28", L"IDU1"));
  CInUnitMap* wall = Add(MakeUnit(new CInUnitMap, L"WAL-36", L"IDU2"));
  wall->m_szDWGFile = L"idu_wall.dwg";
  generic->PlaceAt(kO);
  wall->PlaceAt(AcGePoint3d(0, -1000, 0));
  CAHUGeoPlotter plotter;
  generic->DrawPipingSymbol(&plotter);
  wall->DrawPipingSymbol(&plotter);
  // idu_wall: 888 x 304 mm, scaled by 1340 / 888 to a width of 458.
  const double s = 1340.0 / 888;
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "BLOCK In @670,0 s1.34,0.606 Block.dxf",
                                   "TEXT @67,90 h100 WAL-28",
                                   "TEXT @67,-110 h100 IDU1",
                                   "TEXT @1440,100 h100 2.8kW",
                                   "TEXT @1440,-100 h100 Office 3.0kW",
                                   "BLOCK idu_wall @0,-1000 s" + symbols::Num(s) + "," + symbols::Num(s) + " idu_wall.dxf",
                                   "TEXT @0,-651 h100 WAL-36",
                                   "TEXT @0,-531 h100 IDU2",
                                   "TEXT @1440,-900 h100 2.8kW",
                                   "TEXT @1440,-1100 h100 Office 3.0kW",
                               }));
  WriteDrawing(plotter, "indoor_piping");
}

// The three units share zone 3, and just the second names a controller model. The first still
// draws that model, so the name is looked up across the zone. The links go from each unit to the
// one before it, and the first unit has none before it. A longer link uses the next lane, so that
// it passes outside the shorter one.
TEST_F(SymbolDrawingTest, IndoorUnitWiringSymbolZoneControllerAndLinks) {
  ResetLayout();
  CInUnitMap* first = Add(MakeUnit(new CInUnitMap, L"WAL-28", L"IDU1"));
  CInUnitMap* second = Add(MakeUnit(new CInUnitMap, L"WAL-36", L"IDU2"));
  CInUnitMap* third = Add(MakeUnit(new CInUnitMap, L"WAL-45", L"IDU3"));
  for (CInUnitMap* u : {first, second, third}) u->m_nControlZoneNo = 3;
  second->m_szControlModel = L"WRC-1";  // the zone's model, named by another unit
  first->m_szPowersupply = L"220V";
  first->PlaceAt(kO);
  second->PlaceAt(AcGePoint3d(0, -1000, 0));
  third->PlaceAt(AcGePoint3d(0, -2000, 0));
  CAHUGeoPlotter plotter;
  first->DrawWiringSymbol(&plotter);
  second->DrawWiringSymbol(&plotter);
  first->DrawZoneController(&plotter);
  first->DrawZoneLink(&plotter, nullptr, 0);
  second->DrawZoneLink(&plotter, first, 0);
  third->DrawZoneLink(&plotter, second, 1);
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "BLOCK In @670,0 s1.34,0.606 Block.dxf",
                                   "TEXT @67,90 h100 WAL-28",
                                   "TEXT @67,-110 h100 IDU1",
                                   "CIRCLE @46,-303 r11.5",
                                   "CIRCLE @46,-303 r19.4",
                                   "PLINE 46,-303 46,-491 291,-491",
                                   "TEXT @311,-521 h100 220V",
                                   "BLOCK In @670,-1000 s1.34,0.606 Block.dxf",  // no power supply: no terminal
                                   "TEXT @67,-910 h100 WAL-36",
                                   "TEXT @67,-1110 h100 IDU2",
                                   "BLOCK In @4610,0 s1.34,0.606 Block.dxf",
                                   "LINE 1340,0 3940,0",
                                   "TEXT @4007,90 h100 WRC-1",
                                   "TEXT @4007,-110 h90 Controller Zone No.:3",
                                   "CIRCLE @1340,0 r11.5",
                                   "CIRCLE @1340,0 r19.4",
                                   "PLINE 1340,0 2068,-150 2068,-850 1340,-1000",  // lane 0
                                   "CIRCLE @1340,-1000 r11.5",
                                   "CIRCLE @1340,-1000 r19.4",
                                   "PLINE 1340,-1000 2368,-1211 2368,-1789 1340,-2000",  // lane 1: 1028 out, 211 down
                                   "CIRCLE @1340,-2000 r11.5",
                                   "CIRCLE @1340,-2000 r19.4",
                               }));
  WriteDrawing(plotter, "indoor_wiring");

  second->m_szControlModel.Empty();  // no model anywhere in the zone
  CAHUGeoPlotter empty;
  first->DrawZoneController(&empty);
  // The block and the line come before the texts, so index 2 is the model. It is drawn even when
  // empty.
  EXPECT_EQ(Entities(empty)[2], "TEXT @4007,90 h100 ");
}

// A two-pipe system for the branch symbols: every node carries its pipe.
class BranchDrawingTest : public SymbolDrawingTest {
 protected:
  // Gives a node the pipe that leads to it: 3 and 3.0 become the label "(3)3.0m", from which the
  // drawing takes the pipe's number. Being a template, it returns the node in its own type, so the
  // caller can go on setting that type's members without a cast.
  template <class T>
  T* Piped(T* node, int nPipe, const wchar_t* szSizes, double dbLength) {
    Add(node);
    node->m_strLabelLength.Format(L"(%d)%.1fm", nPipe, dbLength);
    node->m_strLabelDN = szSizes;
    node->pipe.m_dbLength = dbLength;
    return node;
  }
};

// The joint draws the two pipes that leave it and labels them from the units at their ends; its
// own pipe, number 1, is not in the list. The left pipe comes first. It turns 300 right of its
// port, and its label stands 80 right of that corner and 130 below the lower run. The level right
// pipe has its label 30 above the line.
TEST_F(BranchDrawingTest, JointSymbolAndPipes) {
  ResetLayout();
  auto* joint = Piped(new CMP2Map, 1, L"%%C19.05,%%C9.52", 12.5);
  joint->m_nNo = 7;
  auto* right = Piped(MakeUnit(new CInUnitMap, L"WAL-28", L"IDU1"), 3, L"%%C12.7,%%C6.35", 3.0);
  auto* left = Piped(MakeUnit(new CInUnitMap, L"WAL-36", L"IDU2"), 2, L"%%C12.7,%%C6.35", 4.5);
  joint->SetOutlet(0, right);
  joint->SetOutlet(1, left);
  joint->PlaceAt(kO);
  joint->LayoutChildren();
  CAHUGeoPlotter plotter;
  joint->DrawPipingSymbol(&plotter);
  joint->DrawPipes(&plotter);
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "BLOCK MP2 @0,0 s1,1 Block.dxf",
                                   "TEXT @50,150 h100 B7",
                                   "TEXT @840,-1205 h100 P2 %%C12.7,%%C6.35 4.5m",
                                   "PLINE 460,-75 760,-75 760,-1075 2160,-1075",
                                   "TEXT @840,30 h100 P3 %%C12.7,%%C6.35 3.0m",
                                   "PLINE 460,0 2160,0",
                               }));
  right->DrawPipingSymbol(&plotter);
  left->DrawPipingSymbol(&plotter);
  WriteDrawing(plotter, "joint");
}

// With a count of 2 the other two ports draw no pipe. Each pipe goes straight down from its port
// and then across. Both labels start at 1269, which is 380 right of the first port, so they line
// up although the second port is 222 further left.
TEST_F(BranchDrawingTest, DistributorBoxSymbolAndPipes) {
  ResetLayout();
  auto* box = Piped(new CMP4Map, 1, L"%%C15.88,%%C9.52", 6.0);
  box->m_nNo = 3;
  box->m_nCount = 2;
  auto* a = Piped(MakeUnit(new CInUnitMap, L"WAL-28", L"IDU1"), 2, L"%%C12.7,%%C6.35", 5.0);
  auto* b = Piped(MakeUnit(new CInUnitMap, L"WAL-36", L"IDU2"), 3, L"%%C12.7,%%C6.35", 7.5);
  box->SetOutlet(0, a);
  box->SetOutlet(1, b);
  box->PlaceAt(kO);
  box->LayoutChildren();
  CAHUGeoPlotter plotter;
  box->DrawPipingSymbol(&plotter);
  box->DrawPipes(&plotter);
  EXPECT_EQ(Entities(plotter), (Lines{
                                   "BLOCK In @556,0 s1.112,0.525 Block.dxf",
                                   "TEXT @56,78 h100 MP4(3)",
                                   "TEXT @56,-102 h100 DB4-R410A",
                                   "TEXT @1269,-632 h100 P2 %%C12.7,%%C6.35 5.0m",
                                   "PLINE 889,-262 889,-662 2589,-662",
                                   "TEXT @1269,-1632 h100 P3 %%C12.7,%%C6.35 7.5m",
                                   "PLINE 667,-262 667,-1662 2367,-1662",
                               }));
  CAHUGeoPlotter wiring;
  box->DrawWiringSymbol(&wiring);
  const Lines drawn = Entities(plotter);
  // The plotter's first three entities are the box and its two texts; the pipes come after them.
  // So the wiring symbol must match exactly this beginning.
  EXPECT_EQ(Entities(wiring), Lines(drawn.begin(), drawn.begin() + 3));  // the same box and texts
  a->DrawPipingSymbol(&plotter);
  b->DrawPipingSymbol(&plotter);
  WriteDrawing(plotter, "distributor");
}

// The joint lands at 3329 and its units at 3329 + 460 + 1700 = 5489. The piping symbol uses the MS
// block while the wiring symbol uses the generic one at the same size: 600 * 1129 / 600 and 1000 *
// 1.129 are both 1129.
TEST_F(BranchDrawingTest, ModeBoxSymbolsPipesAndSignalWiring) {
  ResetLayout();
  m_system.m_nConnectPipeStyle = 1;
  auto* box = Piped(new CMSMap, 1, L"%%C19.05,%%C22.22,%%C9.52", 9.0);
  box->m_nNo = 2;
  box->m_szModel = L"MS-2";
  box->m_szPowersupply = L"220V";
  auto* joint = Piped(new CMP2Map, 2, L"%%C15.88,%%C19.05,%%C9.52", 3.0);
  auto* right = Piped(MakeUnit(new CInUnitMap, L"WAL-28", L"IDU1"), 3, L"%%C12.7,%%C6.35", 4.0);
  auto* left = Piped(MakeUnit(new CInUnitMap, L"WAL-36", L"IDU2"), 4, L"%%C12.7,%%C6.35", 4.0);
  box->SetOutlet(0, joint);
  joint->SetOutlet(0, right);
  joint->SetOutlet(1, left);
  box->PlaceAt(kO);
  box->LayoutChildren();
  EXPECT_EQ(Pt(joint->m_ptInlet), "3329,-462");
  EXPECT_EQ(Pt(right->m_ptInlet), "5489,-462");
  EXPECT_EQ(Pt(left->m_ptInlet), "5489,-1537");

  CAHUGeoPlotter piping;
  box->DrawPipingSymbol(&piping);
  box->DrawPipes(&piping);
  EXPECT_EQ(Entities(piping), (Lines{
                                  "BLOCK MS @764,0 s" + symbols::Num(1129.0 / 600) + ",0.875 Block.dxf",
                                  "TEXT @256,78 h100 CS Box(2)",
                                  "TEXT @256,-122 h100 MS-2",
                                  "TEXT @1548,-432 h100 P2 %%C15.88,%%C19.05,%%C9.52 3.0m",
                                  "PLINE 1168,-262 1168,-462 3329,-462",
                                  // outlet 2 holds the box's own empty outlet, never placed
                                  "PLINE 1007,-262 1007,0 0,0",
                              }));
  joint->DrawPipingSymbol(&piping);
  joint->DrawPipes(&piping);
  right->DrawPipingSymbol(&piping);
  left->DrawPipingSymbol(&piping);
  WriteDrawing(piping, "mode_box_piping");

  CAHUGeoPlotter wiring;
  box->DrawWiringSymbol(&wiring);
  box->DrawSignalWiring(&wiring, 0);
  // The power terminal sits on the box's upper edge, so its line goes up by 188, where a unit's
  // goes down by the same amount. The signal line starts at the first port and goes through the
  // joint without a stop to the right unit, then on to the left one by way of a lane 728 to the
  // left: 5489 - 728 = 4761.
  EXPECT_EQ(Entities(wiring), (Lines{
                                  "BLOCK In @764,0 s1.129,0.525 Block.dxf",
                                  "TEXT @256,78 h100 CS Box(2)",
                                  "TEXT @256,-122 h100 MS-2",
                                  "CIRCLE @246,262 r11.5",
                                  "CIRCLE @246,262 r19.4",
                                  "PLINE 246,262 246,450 491,450",
                                  "TEXT @511,420 h100 220V",
                                  "CIRCLE @1168,-262 r11.5",
                                  "CIRCLE @1168,-262 r19.4",
                                  "PLINE 1168,-262 1168,-462 5489,-462",
                                  "TEXT @1548,-432 h100 PQE",
                                  "CIRCLE @5489,-462 r11.5",
                                  "CIRCLE @5489,-462 r19.4",
                                  "PLINE 5489,-462 4761,-612 4761,-1387 5489,-1537",
                                  "TEXT @4461,-737 h100 PQE",
                                  "CIRCLE @5489,-1537 r11.5",
                                  "CIRCLE @5489,-1537 r19.4",
                              }));
  right->DrawWiringSymbol(&wiring);
  left->DrawWiringSymbol(&wiring);
  WriteDrawing(wiring, "mode_box_wiring");

  CAHUGeoPlotter none;
  // Outlets are counted from 1 to 6 here, so 0 and 7 lie just outside the range and must draw
  // nothing.
  box->DrawOutletSignalWiring(0, &none, 0);
  box->DrawOutletSignalWiring(7, &none, 0);
  box->DrawOutletSignalWiring(2, &none, 0);  // an empty outlet has no terminal
  EXPECT_EQ(Entities(none), Lines{});
}

}  // namespace
