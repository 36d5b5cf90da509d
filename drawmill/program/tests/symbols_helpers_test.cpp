// The symbols' shared services: point moves, the splitter, the settings
// path, pipe identifiers, size parts, length texts, the pipe texts found by
// number, the pipe label and where labels go, and the collections of terminal
// units and AHU kits.
#include "SymbolFixture.h"

namespace {

using symbols::Entities;
using symbols::SymbolTest;
using Lines = std::vector<std::string>;

TEST(PointMoveTest, DistancesAreTruncatedTowardZeroAndZIsDropped) {
  const AcGePoint3d from(10, 20, 5);
  struct Case {
    double d;
    double x;
  } cases[] = {{-670.5, -660}, {0.9, 10}, {-0.9, 10}, {0.45 * 1340, 613}, {1000, 1010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_EQ(MovePointRight(from, c.d), AcGePoint3d(c.x, 20, 0));
    EXPECT_EQ(MovePointDown(from, c.d), AcGePoint3d(10, 20 - (c.x - 10), 0));
  }
  EXPECT_EQ(MovePointRight(from, -670), AcGePoint3d(-660, 20, 0));
  EXPECT_EQ(MovePointDown(from, 30), AcGePoint3d(10, -10, 0));
}

TEST(SplitStringTest, OnlyNonEmptyPieces) {
  struct Case {
    const wchar_t* text;
    std::vector<CString> pieces;
  } cases[] = {{L"%%C12.7,%%C6.35", {L"%%C12.7", L"%%C6.35"}},
               {L"", {}},
               {L",a,,b,", {L"a", L"b"}},
               {L",,,", {}},
               {L"a", {L"a"}}};
  for (const Case& c : cases) {
    CStringArray out;
    out.Add(L"left over");
    SplitString(out, c.text, L',');
    std::vector<CString> got;
    for (int i = 0; i < out.GetSize(); ++i) got.push_back(out[i]);
    EXPECT_EQ(got, c.pieces) << CStringA(c.text).GetString();
  }
}

TEST_F(SymbolTest, BlockSettingsLieBesideTheProgram) {
  EXPECT_EQ(GetBlockIniPath(), testsupport::WinPath(m_program.Path()) + L"\\Block.ini");
  EXPECT_EQ(GetBlockConnectionText(), L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + FilePath() +
                                          L"\\block.mdb;Jet OLEDB:Database Password=blk7draws");
}

TEST(PipeIdTest, BracketedNumberGivesIdentifierAndNumber) {
  struct Case {
    const wchar_t* label;
    int n;
    const wchar_t* id;
  } cases[] = {{L"(12)3.5m,2", 12, L"P12"}, {L"(7)", 7, L"P7"}, {L"3.5m", -1, L"(4)"},
               {L")3.5m", -1, L"(4)"},      {L"", -1, L"(4)"},  {L"(x)1m", 0, L"Px"}};
  for (const Case& c : cases) {
    CInUnitMap unit;
    unit.pipe.m_nPipeNo = 4;
    unit.m_strLabelLength = c.label;
    CString id;
    EXPECT_EQ(unit.GetPipeId(id), c.n) << CStringA(c.label).GetString();
    EXPECT_EQ(id, CString(c.id));
    EXPECT_EQ(unit.GetSecondPipeId(id), -1);  // not an AHU kit
  }
  CAHUBoxMap kit;
  kit.m_OutPipe.m_strLabelLength = L"(9)2.0m";
  CString id;
  EXPECT_EQ(kit.GetSecondPipeId(id), 9);
  EXPECT_EQ(id, CString(L"P9"));
}

TEST(SizePartTest, TwoAndThreePartsOthersEmpty) {
  struct Case {
    const wchar_t* label;
    const wchar_t* gas;
    const wchar_t* liquid;
    const wchar_t* second;
  } cases[] = {{L"%%C15.88,%%C9.52", L"%%C15.88", L"%%C9.52", L""},
               {L"%%C12.7,%%C15.88,%%C9.52", L"%%C15.88", L"%%C9.52", L"%%C12.7"},
               {L"%%C,%%C9.52", L"", L"%%C9.52", L""},
               {L"%%C9.52", L"", L"", L""},
               {L"a,b,c,d", L"", L"", L""},
               {L"", L"", L"", L""},
               {L",%%C15.88,,%%C9.52,", L"%%C15.88", L"%%C9.52", L""}};
  for (const Case& c : cases) {
    CInUnitMap unit;
    unit.m_strLabelDN = c.label;
    CString gas, liquid, second;
    unit.GetGasSize(gas);
    unit.GetLiquidSize(liquid);
    unit.GetSecondGasSize(second);
    EXPECT_EQ(gas, CString(c.gas)) << CStringA(c.label).GetString();
    EXPECT_EQ(liquid, CString(c.liquid));
    EXPECT_EQ(second, CString(c.second));
  }
  CInUnitMap unit;
  unit.m_strLabelDN = L"@12.7,@15.88,@9.52";
  unit.SyncPipeSizes();
  EXPECT_EQ(unit.pipe.m_szGasPipe1, CString(L"\u00D812.7"));
  EXPECT_EQ(unit.pipe.m_szGasPipe, CString(L"\u00D815.88"));
  EXPECT_EQ(unit.pipe.m_szLiquitPipe, CString(L"\u00D89.52"));
}

TEST_F(SymbolTest, LengthTextInMetresAndFeetLeavesTheLengthAlone) {
  PIPE pipe;
  pipe.m_dbLength = 4.5;
  CString unit;
  EXPECT_EQ(pipe.GetLengthText(unit), CString(L"4.5m"));
  EXPECT_EQ(unit, CString(L"m"));
  m_project.m_nUnit_Length = 0;
  EXPECT_EQ(pipe.GetLengthText(unit), CString(L"14.8ft"));
  EXPECT_EQ(pipe.GetLengthText(unit), CString(L"14.8ft"));
  EXPECT_EQ(unit, CString(L"ft"));
  EXPECT_EQ(pipe.m_dbLength, 4.5);
  EXPECT_EQ(pipe.GetNumberText(), CString(L"(0)"));
}

// A two-pipe system: a joint feeding an indoor unit and an AHU kit whose
// outgoing pipe is pipe 5; the unit is the first equipment of an AHU system.
class PipeTextTest : public SymbolTest {
 protected:
  void SetUp() override {
    SymbolTest::SetUp();
    m_pJoint = Add(new CMP2Map);
    m_pJoint->m_strLabelLength = L"(1)10.0m";
    m_pJoint->m_strLabelDN = L"%%C22.22,%%C9.52";
    m_pUnit = Add(new CInUnitMap);
    m_pUnit->m_strLabelLength = L"(2)4.5m";
    m_pUnit->m_strLabelDN = L"@12.7,@6.35";
    m_pUnit->pipe.m_dbLength = 4.5;
    m_pKit = Add(new CAHUBoxMap);
    m_pKit->m_strLabelLength = L"(3)3.0m";
    m_pKit->m_strLabelDN = L"%%C15.88,%%C9.52";
    m_pKit->m_OutPipe.m_strLabelLength = L"(5)2.0m";
    m_pKit->m_OutPipe.m_strLabelDN = L"@15.88,@9.52";
    m_pKit->m_OutPipe.m_dbLength = 2.0;
  }
  CMP2Map* m_pJoint = nullptr;
  CInUnitMap* m_pUnit = nullptr;
  CAHUBoxMap* m_pKit = nullptr;
};

TEST_F(PipeTextTest, OwnPipeKitPipeAndTheFirstAhuSuffix) {
  CString id, liquid, gas, length;
  ASSERT_TRUE(m_pJoint->FindPipeTexts(2, id, liquid, gas, length));
  EXPECT_EQ(id, CString(L"P2"));
  EXPECT_EQ(liquid, CString(L"@6.35"));  // the label's parts as they stand
  EXPECT_EQ(gas, CString(L"@12.7"));
  EXPECT_EQ(length, CString(L"4.5m"));
  EXPECT_EQ(m_pUnit->pipe.m_szLiquitPipe, CString(L"\u00D86.35"));  // synchronised

  ASSERT_TRUE(m_pJoint->FindPipeTexts(5, id, liquid, gas, length));
  EXPECT_EQ(id, CString(L"P5"));
  EXPECT_EQ(liquid, CString(L"%%C9.52"));
  EXPECT_EQ(gas, CString(L"%%C15.88"));
  EXPECT_EQ(length, CString(L"2.0m"));

  m_pUnit->bIsFirstAhuEquipment = 1;
  m_pUnit->dbPipeLengthToAhu = -3.0;
  ASSERT_TRUE(m_pJoint->FindPipeTexts(2, id, liquid, gas, length));
  EXPECT_EQ(length, CString(L"4.5m(To IU/0.0m)"));
  m_pUnit->dbPipeLengthToAhu = 10.0;
  m_project.m_nUnit_Length = 0;
  ASSERT_TRUE(m_pJoint->FindPipeTexts(2, id, liquid, gas, length));
  EXPECT_EQ(length, CString(L"14.8ft(To IU/32.8ft)"));

  EXPECT_FALSE(m_pJoint->FindPipeTexts(42, id, liquid, gas, length));
  m_system.m_ArrayEquipmentMap[0] = nullptr;  // a null first entry finds nothing
  EXPECT_FALSE(m_pUnit->FindPipeTexts(2, id, liquid, gas, length));
  m_system.m_ArrayEquipmentMap[0] = m_pJoint;
}

TEST_F(PipeTextTest, ThreePipeTextsAndTheLabelInBothStyles) {
  m_pUnit->m_strLabelDN = L"%%C12.7,%%C15.88,%%C9.52";
  CString id, liquid, second, gas, length;
  ASSERT_TRUE(m_pJoint->FindPipeTexts3(2, id, liquid, second, gas, length));
  EXPECT_EQ(second, CString(L"%%C12.7"));
  EXPECT_EQ(gas, CString(L"%%C15.88"));
  EXPECT_EQ(liquid, CString(L"%%C9.52"));
  EXPECT_FALSE(m_pJoint->FindPipeTexts3(5, id, liquid, second, gas, length));  // no kit case

  struct Case {
    int style;
    const wchar_t* unitSizes;
    const wchar_t* label;
  } cases[] = {
      {-1, L"%%C12.7,%%C6.35", L"%%C12.7,%%C6.35 4.5m"},
      {2, L"%%C,%%C6.35", L"%%C6.35"},  // the gas part only the diameter code
      {-1, L"%%C12.7", L""},            // one part: no sizes
      {1, L"%%C12.7,%%C15.88,%%C9.52", L"%%C12.7,%%C15.88,%%C9.52 4.5m"},
      {1, L"%%C15.88,%%C9.52", L"%%C15.88,%%C9.52 4.5m"},
      {1, L"%%C,%%C,%%C9.52", L"%%C9.52"},
  };
  for (const Case& c : cases) {
    m_system.m_nConnectPipeStyle = c.style;
    m_pUnit->m_strLabelDN = c.unitSizes;
    EXPECT_EQ(m_pKit->GetPipeLabel(2), CString(c.label)) << c.style << " " << CStringA(c.unitSizes).GetString();
  }
}

// A composition looks pipes up through an index of their numbers: it finds
// the same node as the walk, the first of two that share a number and a
// kit's outgoing pipe before a later node's own pipe of that number.
TEST_F(PipeTextTest, TheNumberIndexFindsWhatTheWalkFinds) {
  auto* pLater = Add(new CInUnitMap);
  pLater->m_strLabelLength = L"(2)9.0m";  // the unit's number again
  pLater->m_strLabelDN = L"@22.2,@9.52";
  pLater->pipe.m_dbLength = 9.0;
  auto* pOwnFive = Add(new CInUnitMap);
  pOwnFive->m_strLabelLength = L"(5)7.0m";  // the kit's outgoing number
  pOwnFive->m_strLabelDN = L"@28.6,@12.7";
  pOwnFive->pipe.m_dbLength = 7.0;
  auto* pUnnumbered = Add(new CInUnitMap);
  pUnnumbered->m_strLabelLength = L"7.0m";

  struct Texts {
    bool found;
    CString id, liquid, gas, second, length;
    bool operator==(const Texts&) const = default;
  };
  auto lookUp = [&](int n, bool bThreePipe) {
    Texts t;
    t.found = bThreePipe ? m_pJoint->FindPipeTexts3(n, t.id, t.liquid, t.second, t.gas, t.length)
                         : m_pJoint->FindPipeTexts(n, t.id, t.liquid, t.gas, t.length);
    if (!t.found) t.id.Empty();
    return t;
  };
  for (bool bThreePipe : {false, true}) {
    for (int n : {-1, 0, 1, 2, 3, 5, 42}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " three-pipe " << bThreePipe);
      const Texts walked = lookUp(n, bThreePipe);
      const CPipeNumberIndex index(&m_system);
      EXPECT_EQ(lookUp(n, bThreePipe), walked);
    }
  }
  CString id, liquid, gas, length;
  const CPipeNumberIndex index(&m_system);
  ASSERT_TRUE(m_pJoint->FindPipeTexts(2, id, liquid, gas, length));
  EXPECT_EQ(length, CString(L"4.5m"));  // the first unit numbered 2
  ASSERT_TRUE(m_pJoint->FindPipeTexts(5, id, liquid, gas, length));
  EXPECT_EQ(length, CString(L"2.0m"));  // the kit's outgoing pipe
  CString second;
  ASSERT_TRUE(m_pJoint->FindPipeTexts3(5, id, liquid, second, gas, length));
  EXPECT_EQ(length, CString(L"7.0m"));  // no kit pipes in three-pipe lists
  EXPECT_TRUE(m_pJoint->FindPipeTexts(-1, id, liquid, gas, length));  // the unnumbered label, as the walk
}

TEST_F(PipeTextTest, LabelAnchorsBesidePolylines) {
  m_pUnit->m_strLabelDN = L"%%C12.7,%%C6.35";
  auto points = [](std::initializer_list<AcGePoint3d> list) {
    AcArray<AcGePoint3d> a;
    for (const auto& p : list) a.append(p);
    return a;
  };
  const AcGePoint3d p0(0, 0, 0), p1(300, -100, 0), p2(300, -1000, 0), p3(2000, -1000, 0);
  COutUnitMap outdoor;
  CMP4Map box;
  outdoor.SetUnitSystem(&m_system);
  box.SetUnitSystem(&m_system);
  struct Case {
    CEquipmentMap* self;
    AcArray<AcGePoint3d> pts;
    double minX;
    const char* labelAt;
    const char* noteAt;  // a note goes beside the second point when there are more than two
  } cases[] = {
      {m_pJoint, points({p0, p3}), 0, "80,30", "80,30"},                  // two points: above the first
      {m_pJoint, points({p0, p1, p2, p3}), 0, "380,-1130", "380,-230"},   // four: below the third
      {m_pJoint, points({p0, p1, p2}), 0, "380,-230", "380,-230"},        // three: below the second
      {&box, points({p0, p1, p2}), 0, "380,-70", "380,-70"},              // boxes: above
      {&outdoor, points({p0, p1, p2}), 0, "380,30", "380,30"},            // outdoor unit: 300 right of the first
      {m_pJoint, points({p0, p3}), 1000, "1080,30", "1080,30"},          // minX
      {m_pJoint, points({p0, p1, p2, p3}), 500, "580,-1130", "580,-230"},
  };
  for (const Case& c : cases) {
    CAHUGeoPlotter labels, notes;
    c.self->DrawPipeLabels(&labels, c.pts, m_pUnit, c.minX, 0);
    c.self->DrawPipeNote(&notes, c.pts, m_pUnit, c.minX, L"PQE");
    EXPECT_EQ(Entities(labels), Lines{std::string("TEXT @") + c.labelAt + " h100 P2 %%C12.7,%%C6.35 4.5m"});
    EXPECT_EQ(Entities(notes), Lines{std::string("TEXT @") + c.noteAt + " h100 PQE"});
  }
  // Fewer than two points, no number, and the kit's outgoing pipe.
  CAHUGeoPlotter plotter;
  m_pJoint->DrawPipeLabels(&plotter, points({p0}), m_pUnit, 0, 0);
  m_pJoint->DrawPipeNote(&plotter, points({p0}), m_pUnit, 0, L"PQE");
  m_pUnit->m_strLabelLength = L"4.5m";
  m_pJoint->DrawPipeLabels(&plotter, points({p0, p3}), m_pUnit, 0, 0);
  EXPECT_EQ(Entities(plotter), Lines{});
  m_pKit->m_OutPipe.m_strLabelLength = L"2.0m";
  m_pJoint->DrawPipeLabels(&plotter, points({p0, p3}), m_pKit, 0, 1);
  EXPECT_EQ(Entities(plotter), Lines{"TEXT @80,30 h100 (0) %%C9.52"});
}

TEST_F(SymbolTest, TerminalsBehindBranchesAndBoxes) {
  auto* pOutdoor = Add(new COutUnitMap);
  auto* pJoint = Add(new CMP2Map);
  auto* pBox = Add(new CMP4Map);
  auto* pMs = Add(new CMSMap);
  CInUnitMap* units[5];
  for (auto*& p : units) p = Add(new CInUnitMap);
  (void)pOutdoor;
  pJoint->SetOutlet(0, pBox);
  pJoint->SetOutlet(1, units[0]);
  pBox->SetOutlet(0, units[1]);
  pBox->SetOutlet(3, units[2]);  // beyond a count of 2
  pBox->m_nCount = 2;
  pMs->SetOutlet(0, units[3]);
  pMs->SetOutlet(5, units[4]);  // beyond a count of 2: still collected from the box itself
  pBox->SetOutlet(1, pMs);

  AcArray<CEquipmentMap*> list;
  pJoint->CollectTerminals(nullptr, list);
  ASSERT_EQ(list.length(), 3);
  EXPECT_EQ(list[0], units[1]);
  EXPECT_EQ(list[1], pMs);  // the box stands for its own units
  EXPECT_EQ(list[2], units[0]);

  list.removeAll();
  pJoint->CollectTerminals(pJoint, list);  // a collection that starts at a joint stops there
  EXPECT_EQ(list.length(), 0);
  pMs->CollectTerminals(pMs, list);
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list[0], units[3]);
  EXPECT_EQ(list[1], units[4]);
}

TEST_F(SymbolTest, AhuKitsByCapacityThroughJointsEachOnce) {
  auto kit = [&](double dbLoad) {
    auto* p = Add(new CAHUBoxMap);
    p->SetLoad(dbLoad);
    return p;
  };
  CAHUBoxMap* small = kit(5.6);
  CAHUBoxMap* large = kit(11.2);
  CAHUBoxMap* middle = kit(8.0);
  CAHUBoxMap* equal = kit(8.0);
  auto* pJoint = Add(new CAHUMP2Map);
  pJoint->m_pLastLeft = middle;
  pJoint->m_pLastRight = equal;
  auto* pAhu = Add(new CAHUMap);
  pAhu->m_pParent = small;  // also its first last link: listed once
  pAhu->m_pLast[0] = small;
  pAhu->m_pLast[1] = large;
  pAhu->m_pLast[2] = pJoint;

  AcArray<CEquipmentMap*> list;
  CollectAHUBoxes(pAhu, list);
  ASSERT_EQ(list.length(), 4);
  EXPECT_EQ(list[0], large);
  EXPECT_EQ(list[1], middle);
  EXPECT_EQ(list[2], equal);
  EXPECT_EQ(list[3], small);

  list.removeAll();
  CollectAHUBoxes(m_system.GetEquipmentMap(0), list);  // a kit lists itself
  ASSERT_EQ(list.length(), 1);
  list.removeAll();
  CInUnitMap unit;
  CollectAHUBoxes(&unit, list);
  CollectAHUBoxes(nullptr, list);
  EXPECT_EQ(list.length(), 0);
}

}  // namespace
