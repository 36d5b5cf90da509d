// The pipe-dimension rules and the permitted limits over fixture rows added to
// a copy of the demo database.
#include "Metric.h"
#include "PipeCalRule.h"
#include "PipePermittedPara.h"
#include "ProductDbFixture.h"

namespace {

// The tests write expected sizes in millimetres and convert them here, because the lookups return
// the converted British text; an empty size is expected to stay empty.
CString Size(const wchar_t* szMillimetre) { return GetBritishPipeSize(szMillimetre); }

class PipeDimensionTest : public ProductDbTest {
 protected:
  // The base set-up runs first because the rows go into the database it prepares. Capacities are
  // in watts except in the "OUT" rows, which hold horsepower, while the lookups take kilowatts, so
  // 16.6 there meets 16600 here.
  void SetUp() override {
    ProductDbTest::SetUp();
    // Rows of the rule "TST", in the order the first-match rules need them.
    Add(L"MP2", 0, 16600, L"9.52", L"15.88", L"", L"BJ-01");
    // The minimum is inclusive and the maximum exclusive, so 16600, the end of the row above and
    // the start of this one, finds this row and returns gas 19.05 instead of 15.88.
    Add(L"MP2", 16600, 23000, L"9.52", L"19.05", L"", L"BJ-01");
    Add(L"MP2", 23000, 33000, L"9.52", L"22.22", L"", L"BJ-02");
    Add(L"IDU", 2000, 5000, L"6.35", L"9.52", L"6.35", L"", 0, 10);
    Add(L"IDU", 2000, 5000, L"6.35", L"12.7", L"9.52", L"", 10, 20);
    Add(L"IDU", 2000, 5000, L"9.52", L"15.88", L"12.7");
    // With minimum equal to maximum, a half-open range would hold nothing, so the lookup has to
    // treat this row as an exact match for 5600.
    Add(L"IDU", 5600, 5600, L"9.52", L"19.05", L"15.88");
    Add(L"mp2", 7000, 8000, L"9.52", L"22.22", L"", L"BJ-LOW");
    Add(L"OUT", 8, 10, L"9.52", L"19.05", L"15.88", L"", 0, 90);
    Add(L"OUT", 8, 10, L"12.7", L"22.22", L"19.05", L"", 90, 1000);
    // The window starts at 5 so that a tiny length can miss it: with 12 hp, length 0 ignores the
    // window and finds the row, while 0.000001 lies below 5 and finds none.
    Add(L"OUT", 10, 14, L"12.7", L"28.58", L"22.22", L"", 5, 90);
    Add(L"MS", 0, 14000, L"9.52", L"15.88", L"12.7", L"MSX-1R");
    Add(L"CS", 14000, 28000, L"9.52", L"19.05", L"15.88", L"MSX-2N");
    Add(L"MS", 28000, 45000, L"12.7", L"22.22", L"19.05", L"MSX-4R");
    Add(L"MP2_CS", 0, 23000, L"9.52", L"19.05", L"15.88", L"BJ3-01");
    // The rule reads its rows at this call, so it must follow the inserts; a row added or changed
    // later is seen only after another call.
    m_rule.SetSearchIndex(L"TST");
  }

  // Leaving both lengths at 0 makes a row without a length window. The texts are put between SQL
  // quotes as they are, so they must not contain an apostrophe.
  void Add(const wchar_t* szStyle, double dbMin, double dbMax, const wchar_t* szLiquid, const wchar_t* szGas,
           const wchar_t* szGas1, const wchar_t* szPart = L"", double dbLengthMin = 0, double dbLengthMax = 0) {
    CString szSQL;
    szSQL.Format(L"INSERT INTO _PipeDimension (PipeCalRule, STYLE, Capacity_MIN, Capacity_MAX, Liquid, Gas, Gas1, "
                 L"BranchPart, LiquidPipeLength_Min, LiquidPipeLength_Max, UNIT_PIPE_DN_AMPLIFY, "
                 L"FIRST_BRANCH2UNIT_PATH) VALUES ('TST', '%s', %g, %g, '%s', '%s', '%s', '%s', %g, %g, 'NO', 'NO')",
                 szStyle, dbMin, dbMax, szLiquid, szGas, szGas1, szPart, dbLengthMin, dbLengthMax);
    Execute(szSQL);
  }

  CPipeCalRule m_rule;
};

// One expected lookup. The style is the number from CPipeDimension::StyleCode, and the capacity is
// in kilowatts, except for style 0, where it is horsepower.
struct Lookup {
  int nStyle;
  double dbCapacity;
  double dbLength;
  int nFound;
  const wchar_t* szLiquid;  // null: the outputs keep the caller's texts
  const wchar_t* szGas;
  const wchar_t* szGas1;
  const wchar_t* szPart;
};

TEST_F(PipeDimensionTest, GeneralLookupByCapacityAndLength) {
  const Lookup cases[] = {
      // A capacity on the bound of two rows belongs to the upper row.
      {1, 16.6, 0, 1, L"9.52", L"19.05", L"", L"BJ-01"},
      {1, 23, 0, 1, L"9.52", L"22.22", L"", L"BJ-02"},
      {1, 0, 0, 1, L"9.52", L"15.88", L"", L"BJ-01"},
      {1, 33, 0, 0, nullptr, nullptr, nullptr, nullptr},
      // The row with minimum = maximum holds exactly 5.6 kW.
      {2, 5.6, 0, 1, L"9.52", L"19.05", L"", L""},
      {2, 5.59, 0, 0, nullptr, nullptr, nullptr, nullptr},
      {2, 5.61, 0, 0, nullptr, nullptr, nullptr, nullptr},
      // Without a length the second gas size stays empty; with one the
      // length window decides, a row without window holds every length.
      {2, 3, 0, 1, L"6.35", L"9.52", L"", L""},
      {2, 3, 0.000001, 1, L"6.35", L"9.52", L"", L""},
      {2, 3, 5, 1, L"6.35", L"9.52", L"6.35", L""},
      {2, 3, 12, 1, L"6.35", L"12.7", L"9.52", L""},
      {2, 3, 25, 1, L"9.52", L"15.88", L"12.7", L""},
      // "mp2" in lower case sizes indoor pipes, not branch joints.
      {2, 7.5, 0, 1, L"9.52", L"22.22", L"", L"BJ-LOW"},
      {1, 7.5, 0, 1, L"9.52", L"15.88", L"", L"BJ-01"},
      // Outdoor rows by horsepower; any length but exactly 0 is a length.
      {0, 8, 0, 1, L"9.52", L"19.05", L"", L""},
      {0, 8, 100, 1, L"12.7", L"22.22", L"19.05", L""},
      {0, 8, 0.000001, 1, L"9.52", L"19.05", L"15.88", L""},
      {0, 12, 0, 1, L"12.7", L"28.58", L"", L""},
      {0, 12, 0.000001, 0, nullptr, nullptr, nullptr, nullptr},
  };
  // The tiny length 0.000001 tells the styles apart: for indoor style 2 it still counts as no
  // length and the second gas size stays empty, while for outdoor style 0 it selects by window and
  // fills that size with 15.88.
  for (const Lookup& c : cases) {
    // Starting each text at "keep" separates an output that was written as empty from one that was
    // not written at all.
    CString szLiquid = L"keep", szGas = L"keep", szGas1 = L"keep", szPart = L"keep";
    SCOPED_TRACE(testing::Message() << "style " << c.nStyle << " capacity " << c.dbCapacity << " length "
                                    << c.dbLength);
    EXPECT_EQ(m_rule.GetPipeDiameter2(szLiquid, szGas, szGas1, szPart, c.nStyle, c.dbCapacity, c.dbLength),
              c.nFound);
    if (!c.szLiquid) {
      EXPECT_EQ(szLiquid + szGas + szGas1 + szPart, CString(L"keepkeepkeepkeep"));
      continue;
    }
    EXPECT_EQ(szLiquid, Size(c.szLiquid));
    EXPECT_EQ(szGas, Size(c.szGas));
    EXPECT_EQ(szGas1, Size(c.szGas1));
    EXPECT_EQ(szPart, CString(c.szPart));
  }
}

// The box lookup takes no length and answers for styles 3 and 4. Styles 1 and 2 get 0 here
// although the rule has rows for 10 kW and 5.6 kW that the general lookup would return. 45 kW
// fails because it equals the exclusive maximum of the last box row.
TEST_F(PipeDimensionTest, BoxLookupServesBoxStylesOnly) {
  const Lookup cases[] = {
      {3, 20, 0, 1, L"9.52", L"19.05", L"15.88", L"MSX-2N"},  // "CS" is a box row
      {3, 45, 0, 0, nullptr, nullptr, nullptr, nullptr},
      {4, 10, 0, 1, L"9.52", L"19.05", L"15.88", L"BJ3-01"},
      {1, 10, 0, 0, nullptr, nullptr, nullptr, nullptr},
      {2, 5.6, 0, 0, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Lookup& c : cases) {
    CString szLiquid = L"keep", szGas = L"keep", szGas1 = L"keep", szPart = L"keep";
    SCOPED_TRACE(testing::Message() << "style " << c.nStyle << " capacity " << c.dbCapacity);
    EXPECT_EQ(m_rule.GetPipeDiameter1(szLiquid, szGas, szGas1, szPart, c.nStyle, c.dbCapacity), c.nFound);
    // A miss empties the four texts here, so "keep" must be gone; GetPipeDiameter2 leaves them
    // alone on a miss. Callers cannot swap the two without minding this.
    EXPECT_EQ(szLiquid, c.szLiquid ? Size(c.szLiquid) : CString());
    EXPECT_EQ(szGas, c.szGas ? Size(c.szGas) : CString());
    EXPECT_EQ(szGas1, c.szGas1 ? Size(c.szGas1) : CString());
    EXPECT_EQ(szPart, CString(c.szPart ? c.szPart : L""));
  }
}

// The comparison is case-sensitive and does not trim, and a text it does not recognise becomes 2.
// "OUT " with its trailing space and the empty text therefore both count as indoor pipes.
TEST(PipeDimensionStyle, ExactStyleTexts) {
  const struct {
    const wchar_t* szText;
    int nCode;
  } cases[] = {{L"OUT", 0}, {L"MP2", 1}, {L"mp2", 2}, {L"MP2_MS", 4}, {L"MP2_CS", 4}, {L"MS", 3},
               {L"CS", 3},  {L"ms", 2},  {L"IDU", 2}, {L"", 2},       {L"OUT ", 2}};
  for (const auto& c : cases) EXPECT_EQ(CPipeDimension::StyleCode(c.szText), c.nCode) << CStringA(c.szText).GetString();
}

// Cells are split at "+", empty pieces are dropped and the first piece must be exactly "YES". The
// amplify cell needs one number after it and the path cell two; otherwise the flag is 0 and the
// lengths are 999. So "YES++15" gives 15, but "YES+15+3" has a number too many and is refused.
TEST_F(PipeDimensionTest, ParameterCellsOfTheLastRow) {
  const struct {
    const wchar_t* szAmplify;
    int bAmplify;
    double dbAmplify;
    const wchar_t* szPath;
    int bPath;
    double dbPath1, dbPath2;
  } cases[] = {
      {L"yes+15", 1, 15, L"YES+40+90", 1, 40, 90},   {L"YES", 0, 999, L"yes+40+90", 1, 40, 90},
      {L"NO+15", 0, 999, L"YES+40", 0, 999, 999},    {L"YES+15+3", 0, 999, L"NO+40+90", 0, 999, 999},
      {L"", 0, 999, L"", 0, 999, 999},               {L"YES++15", 1, 15, L"YES+40++90", 1, 40, 90},
  };
  for (const auto& c : cases) {
    // Earlier rows say otherwise: the last row of the rule decides.
    Execute(L"UPDATE _PipeDimension SET UNIT_PIPE_DN_AMPLIFY = 'YES+7', FIRST_BRANCH2UNIT_PATH = 'YES+1+2' "
            L"WHERE PipeCalRule = 'TST'");
    CString szSQL;
    szSQL.Format(L"UPDATE _PipeDimension SET UNIT_PIPE_DN_AMPLIFY = '%s', FIRST_BRANCH2UNIT_PATH = '%s' "
                 L"WHERE ID = (SELECT MAX(ID) FROM _PipeDimension WHERE PipeCalRule = 'TST')",
                 c.szAmplify, c.szPath);
    Execute(szSQL);
    // The same rule object serves every case, so a value left over from the previous load would
    // show: after "yes+15" gives 15, the plain "YES" must bring back 999.
    m_rule.SetSearchIndex(L"TST");
    SCOPED_TRACE(CStringA(CString(c.szAmplify) + L" / " + c.szPath).GetString());
    EXPECT_EQ(m_rule.m_bUnitPipeDNAmplify, c.bAmplify);
    EXPECT_DOUBLE_EQ(m_rule.m_dbUnitPipeDNAmplifyLength, c.dbAmplify);
    EXPECT_EQ(m_rule.m_bFirstBranch2UnitPath, c.bPath);
    EXPECT_DOUBLE_EQ(m_rule.m_dbFirstBranch2UnitPathLength1, c.dbPath1);
    EXPECT_DOUBLE_EQ(m_rule.m_dbFirstBranch2UnitPathLength2, c.dbPath2);
  }
}

TEST_F(PipeDimensionTest, ModelListsOfTheLoadedRule) {
  const CString branch[] = {L"BJ-01", L"BJ-02"};
  ASSERT_EQ(m_rule.m_BranchModelAr.GetSize(), 2);  // BJ-01 twice in the rows, once in the list
  for (int i = 0; i < 2; i++) EXPECT_EQ(m_rule.m_BranchModelAr[i], branch[i]);
  CStringArray arModels;
  // The old entry shows that the list is emptied before it is filled; if it were appended to, the
  // size below would be 3.
  arModels.Add(L"old");
  m_rule.GetBranchModelAr(arModels, 1);
  ASSERT_EQ(arModels.GetSize(), 2);
  EXPECT_EQ(arModels[1], CString(L"BJ-02"));
  // Style 4 has its own list, taken here from the "MP2_CS" row, and its model is not among the
  // style 1 joints checked above.
  m_rule.GetBranchModelAr(arModels, 4);
  ASSERT_EQ(arModels.GetSize(), 1);
  EXPECT_EQ(arModels[0], CString(L"BJ3-01"));
  // Rows of "MS" and "CS" feed one list in row order, which puts the "CS" model MSX-2N at index 1.
  m_rule.GetMSModelAr(arModels);
  ASSERT_EQ(arModels.GetSize(), 3);
  EXPECT_EQ(arModels[1], CString(L"MSX-2N"));
  EXPECT_EQ(m_rule.IsHave(arModels, L"MSX-4R"), 1);
  EXPECT_EQ(m_rule.IsHave(arModels, L"msx-4r"), 0);
  // The largest maximum among the box rows, 45000 W, returned in kilowatts.
  EXPECT_DOUBLE_EQ(m_rule.GetMSMaxLoad(), 45.0);

  CString szLiquid, szGas, szGas1, szPart;
  // This lookup goes by the box model instead of a capacity, and finds models of "MS" and "CS"
  // rows alike.
  EXPECT_EQ(m_rule.GetNewThreePipeMSPipeDiameter1(szLiquid, szGas, szGas1, szPart, L"MSX-4R"), 1);
  EXPECT_EQ(szGas1, Size(L"19.05"));
  EXPECT_EQ(m_rule.GetNewThreePipeMSPipeDiameter1(szLiquid, szGas, szGas1, szPart, L"MSX-2N"), 1);
  // BJ-01 is in the rule, but as a branch joint and not as a box, so it is a miss; the texts
  // filled by the two hits before it must come back empty.
  EXPECT_EQ(m_rule.GetNewThreePipeMSPipeDiameter1(szLiquid, szGas, szGas1, szPart, L"BJ-01"), 0);
  EXPECT_EQ(szLiquid + szGas + szGas1 + szPart, CString());

  // A copy keeps the name and the branch-joint models only.
  CPipeCalRule copy;
  // The copy has no dimension rows, so it cannot serve a size lookup until SetSearchIndex is
  // called on it.
  copy = m_rule;
  EXPECT_EQ(copy.m_szRuleName, CString(L"TST"));
  EXPECT_EQ(copy.m_BranchModelAr.GetSize(), 2);
  EXPECT_EQ(copy.m_MSModelAr.GetSize(), 0);
  EXPECT_EQ(copy.m_DimensionAr.GetSize(), 0);

  // Loading another series leaves only that series' models.
  m_rule.SetSearchIndex(L"HPX");
  EXPECT_EQ(m_rule.m_MSModelAr.GetSize(), 0);
  EXPECT_FALSE(m_rule.IsHave(m_rule.m_BranchModelAr, L"BJ-LOW"));
  // A rule without box rows reports 14 kW as its maximum box load, not 0.
  EXPECT_DOUBLE_EQ(m_rule.GetMSMaxLoad(), 14.0);
}

TEST_F(PipeDimensionTest, UnknownRuleOrTableGivesAnEmptyRuleSilently) {
  CString szLiquid = L"keep", szGas, szGas1, szPart;
  // SetUp has already loaded "TST", so this also proves that a failed search drops the rows loaded
  // before. The capacity 10 used below would otherwise find the first "MP2" row.
  m_rule.SetSearchIndex(L"tst");  // names compare exactly
  EXPECT_EQ(m_rule.m_DimensionAr.GetSize(), 0);
  EXPECT_EQ(m_rule.GetPipeDiameter2(szLiquid, szGas, szGas1, szPart, 1, 10), 0);
  EXPECT_EQ(szLiquid, CString(L"keep"));
  // With the table gone, loading must neither throw nor keep old rows; it ends in the same empty
  // state as an unknown name.
  Execute(L"DROP TABLE _PipeDimension");
  m_rule.SetSearchIndex(L"TST");
  EXPECT_EQ(m_rule.m_DimensionAr.GetSize(), 0);
  EXPECT_EQ(m_rule.m_BranchModelAr.GetSize(), 0);
  EXPECT_DOUBLE_EQ(m_rule.GetMSMaxLoad(), 14.0);
}

TEST_F(ProductDbTest, DemoRulesGiveBritishSizesAndTheirParameters) {
  CPipeCalRule rule;
  rule.SetSearchIndex(L"WSX");
  EXPECT_EQ(rule.m_bUnitPipeDNAmplify, 1);
  EXPECT_DOUBLE_EQ(rule.m_dbUnitPipeDNAmplifyLength, 15);
  EXPECT_DOUBLE_EQ(rule.m_dbFirstBranch2UnitPathLength2, 90);
  CString szLiquid, szGas, szGas1, szPart;
  ASSERT_EQ(rule.GetPipeDiameter2(szLiquid, szGas, szGas1, szPart, 2, 5.6), 1);
  // The text is the diameter sign followed by an inch fraction. The escape takes exactly four hex
  // digits, so the 5 after it is the first character of the fraction.
  EXPECT_EQ(szGas, CString(L"\u00D85/8"));
}

// The permitted limits.

class PermittedTest : public ProductDbTest {
 protected:
  // A rule row; the columns not given keep the table's defaults (empty).
  void AddRule(const wchar_t* szRule, const wchar_t* szColumns, const wchar_t* szValues) {
    // The column list comes before the rule name in the arguments, following the order of the
    // statement. The values are pasted in as SQL, so callers put their own quotes around texts.
    CString szSQL;
    szSQL.Format(L"INSERT INTO _PERMITTED (PipeCalRule, %s) VALUES ('%s', %s)", szColumns, szRule, szValues);
    Execute(szSQL);
  }
  // A capacity (kW) of the given horsepower for the total-length lookup.
  void AddHorsePower(double dbkW, double dbHorse) {
    CString szSQL;
    szSQL.Format(L"INSERT INTO _Metric (kW, Horse) VALUES (%g, %g)", dbkW, dbHorse);
    Execute(szSQL);
    // The horsepower lookup works on the table held by the language object, so it has to be read
    // again before the new row counts.
    g_pLanguage->m_Metric.Init();
  }
};

TEST_F(PermittedTest, IntervalsOfTheBreakpointLists) {
  AddHorsePower(29.6, 10.5);
  AddHorsePower(77.7, 25);
  // Each cell holds breakpoints, a "+", then as many limits. For the total length, 29.6 kW is 10.5
  // hp, which lies above 10 and not above 20, so the second limit, 500, applies.
  AddRule(L"P1", L"Pipe_Total_Length, Farthest_pipe_legth_actual, Farthest_pipe_legth_Equivalent",
          L"'0,10,20+300,500,1000', '0,30+120,150', '0,10,20+300,500,1000'");
  CPipePermittedPara para(L"P1");
  // Total length by the horsepower of the capacity: X[i] < hp <= X[i+1].
  const struct {
    const wchar_t* szCapacity;
    double dbLimit;
  } total[] = {{L"22.4", 300}, {L"28", 300}, {L"29.6", 500}, {L"56", 500}, {L"77.7", 1000}};
  for (const auto& c : total)
    EXPECT_DOUBLE_EQ(para.GetTotalLengthLimit(c.szCapacity), c.dbLimit) << CStringA(c.szCapacity).GetString();
  // Farthest lengths by the capacity itself; outside every interval 0, and
  // the last limit of a list is never reached.
  const struct {
    const wchar_t* szCapacity;
    double dbActual, dbEquivalent;
  } farthest[] = {{L"0", 0, 0},      {L"10", 120, 300}, {L"15", 120, 500}, {L"20", 120, 500},
                  {L"20.1", 120, 0}, {L"30", 120, 0},   {L"30.1", 0, 0},   {L"abc", 0, 0}};
  // The lower bound is exclusive, so capacity 0 falls outside the first interval and gives 0, and
  // "abc" gives the same. For the equivalent length, 10 still belongs to the first interval (300),
  // 15 to the second (500), and 20.1 is past the last breakpoint.
  for (const auto& c : farthest) {
    SCOPED_TRACE(CStringA(c.szCapacity).GetString());
    EXPECT_DOUBLE_EQ(para.GetFarthestActualLimit(c.szCapacity), c.dbActual);
    EXPECT_DOUBLE_EQ(para.GetFarthestEquivalentLimit(c.szCapacity), c.dbEquivalent);
  }
}

TEST_F(PermittedTest, FixedFarthestLengthsAndEmptyCells) {
  // A farthest-length cell with a single number is a fixed limit for every capacity, including 0,
  // which a breakpoint list would leave outside its intervals.
  AddRule(L"FIX", L"Farthest_pipe_legth_actual, Farthest_pipe_legth_Equivalent", L"'165', ''");
  CPipePermittedPara para(L"FIX");
  for (const wchar_t* szCapacity : {L"0", L"22.4", L"150"}) {
    EXPECT_DOUBLE_EQ(para.GetFarthestActualLimit(szCapacity), 165);
    EXPECT_DOUBLE_EQ(para.GetFarthestEquivalentLimit(szCapacity), 0);  // an empty cell is a limit of 0
  }
  EXPECT_DOUBLE_EQ(para.GetTotalLengthLimit(L"22.4"), 1000);  // an empty total cell: no limit
  EXPECT_DOUBLE_EQ(para.m_dbIdu2NearBranchMaxLength, 0);
  // Because the rule has a row, its empty cell is read as 0 and replaces the default of 1000 that
  // a rule without rows keeps.
  EXPECT_DOUBLE_EQ(para.m_dbDropDown, 0);
}

TEST_F(PermittedTest, AMalformedCellKeepsOnlyItsOwnDefaults) {
  // A single number is no breakpoint list: the total length keeps "no limit",
  // and every later column is still read.
  AddRule(L"BAD", L"Pipe_Total_Length, Farthest_pipe_legth_actual, Farthest_pipe_legth_Equivalent, "
          L"Equivalent_length_from_first_branch, Drop_Down, Drop_Up, Drop_IN_In, PIPE_DN_CHECK, "
          L"idu_2_nerar_branch_max_length, IsDoubleCalPipeLengthBetweenMP2",
          L"'150', '0,60+150', '190', 40, 50, 45, 15, '40+40,90+30,40+40', 12, 1");
  CPipePermittedPara para(L"BAD");
  EXPECT_EQ(para.m_TotalLengthHPAr.GetSize(), 0);
  EXPECT_DOUBLE_EQ(para.GetTotalLengthLimit(L"22.4"), 1000);
  // Two breakpoints but one limit: the actual limit keeps its default.
  EXPECT_EQ(para.m_FarthestActualCapacityAr.GetSize(), 0);
  EXPECT_DOUBLE_EQ(para.GetFarthestActualLimit(L"22.4"), 1000);
  // The same form, a lone number, is refused for the total length above but is valid here as a
  // fixed limit.
  EXPECT_DOUBLE_EQ(para.GetFarthestEquivalentLimit(L"22.4"), 190);
  EXPECT_DOUBLE_EQ(para.m_dbEquivalentLengthFromFirstBranch, 40);
  EXPECT_DOUBLE_EQ(para.m_dbDropDown, 50);
  EXPECT_DOUBLE_EQ(para.m_dbDropUp, 45);
  EXPECT_DOUBLE_EQ(para.m_dbDropInIn, 15);
  EXPECT_EQ(para.m_bPipeDNCheck, 1);
  EXPECT_DOUBLE_EQ(para.m_dbIdu2NearBranchMaxLength, 12);
  EXPECT_EQ(para.m_bDoubleCalPipeLengthBetweenMP2, 1);
}

// The cell is split at "+" first and at "," second, so the commas do not separate the groups.
// "40+40,90+30,40+40" has the parts 40, then 40 and 90, then 30 and 40, then 40, which fill A, B1
// and B2, C1 and C2, and D. There must be exactly four parts; A and D are then set even when a
// middle part fails, B before C, and the flag becomes 1 only if both middle parts hold two
// numbers.
TEST_F(PermittedTest, PipeSizeCheckCells) {
  const struct {
    const wchar_t* szCell;
    int bCheck;
    double A, B1, B2, C1, C2, D;
  } cases[] = {
      {L"40+40,90+30,40+40", 1, 40, 40, 90, 30, 40, 40},
      {L"40+90+30,30+40", 0, 40, 0, 0, 0, 0, 40},  // part 2 holds one number: A and D stay
      {L"40+40,90+30,40", 0, 0, 0, 0, 0, 0, 0},    // three parts
      {L"40+40,90+30+40", 0, 40, 40, 90, 0, 0, 40},  // part 3 holds one number
      {L"40+40,90+30,40+40+1", 0, 0, 0, 0, 0, 0, 0},
      {L"40+40,90+30,40,50+40", 0, 40, 40, 90, 0, 0, 40},
      {L"", 0, 0, 0, 0, 0, 0, 0},
      {L"x+40,90+30,40+y", 1, 0, 40, 90, 30, 40, 0},  // non-numeric pieces read as 0
  };
  int nRule = 0;
  for (const auto& c : cases) {
    CString szRule, szValue;
    // Each case gets a rule name of its own, because rows that share a name are all read into one
    // object and earlier cases would mix with later ones.
    szRule.Format(L"CHK%d", nRule++);
    szValue.Format(L"'%s'", c.szCell);
    AddRule(szRule, L"PIPE_DN_CHECK", szValue);
    CPipePermittedPara para(szRule);
    SCOPED_TRACE(CStringA(c.szCell).GetString());
    EXPECT_EQ(para.m_bPipeDNCheck, c.bCheck);
    const double values[] = {para.m_dbPipeDNCheckA,  para.m_dbPipeDNCheckB1, para.m_dbPipeDNCheckB2,
                             para.m_dbPipeDNCheckC1, para.m_dbPipeDNCheckC2, para.m_dbPipeDNCheckD};
    const double expected[] = {c.A, c.B1, c.B2, c.C1, c.C2, c.D};
    for (int i = 0; i < 6; i++) EXPECT_DOUBLE_EQ(values[i], expected[i]) << "value " << i;
  }
}

TEST_F(PermittedTest, RowsOfOneRuleAddUpAndOtherRulesStayApart) {
  AddRule(L"TWO", L"Pipe_Total_Length, Drop_Up, IsDoubleCalPipeLengthBetweenMP2", L"'0,10+300,500', 40, 1");
  AddRule(L"TWO", L"Pipe_Total_Length, Drop_Up, IsDoubleCalPipeLengthBetweenMP2", L"'10,20+600,700', 30, 'no'");
  // Differs only in case: if names were compared without case, this last row would turn the limit
  // below from 30 into 10.
  AddRule(L"two", L"Drop_Up", L"10");
  CPipePermittedPara para(L"TWO");
  EXPECT_EQ(para.m_TotalLengthHPAr.GetSize(), 4);  // lists are appended to
  EXPECT_DOUBLE_EQ(para.m_dbDropUp, 30);           // single values replaced
  // The text 'no' reads as 0 and replaces the 1 of the first row.
  EXPECT_EQ(para.m_bDoubleCalPipeLengthBetweenMP2, 0);

  // A rule without rows keeps the constructor's defaults: 1000 for the limits, which stands for no
  // limit, but 0 for the size check and for the distance to the near branch.
  CPipePermittedPara none(L"NONE");
  EXPECT_DOUBLE_EQ(none.m_dbEquivalentLengthFromFirstBranch, 1000);
  EXPECT_DOUBLE_EQ(none.m_dbDropDown, 1000);
  EXPECT_DOUBLE_EQ(none.m_dbDropUp, 1000);
  EXPECT_DOUBLE_EQ(none.m_dbDropInIn, 1000);
  EXPECT_DOUBLE_EQ(none.GetFarthestActualLimit(L"50"), 1000);
  EXPECT_DOUBLE_EQ(none.GetFarthestEquivalentLimit(L"50"), 1000);
  EXPECT_DOUBLE_EQ(none.GetTotalLengthLimit(L"50"), 1000);
  EXPECT_EQ(none.m_bPipeDNCheck, 0);
  EXPECT_DOUBLE_EQ(none.m_dbIdu2NearBranchMaxLength, 0);

  Execute(L"DROP TABLE _PERMITTED");
  // "TWO" gave 30 a moment ago; without the table the constructor falls back to the defaults and
  // raises no error.
  CPipePermittedPara missing(L"TWO");
  EXPECT_DOUBLE_EQ(missing.m_dbDropUp, 1000);
}

// These expectations come from the rows shipped in the demo database, not from rows added here, so
// a change to that data has to be matched in this test.
TEST_F(ProductDbTest, DemoPermittedRules) {
  CPipePermittedPara hpx(L"HPX");
  EXPECT_DOUBLE_EQ(hpx.GetTotalLengthLimit(L"61.5"), 500);
  EXPECT_DOUBLE_EQ(hpx.GetFarthestEquivalentLimit(L"61.5"), 190);
  CPipePermittedPara longRule(L"HPX_LONG");
  EXPECT_EQ(longRule.m_bPipeDNCheck, 1);
  EXPECT_DOUBLE_EQ(longRule.GetFarthestActualLimit(L"78.5"), 165);
  CPipePermittedPara hrx(L"HRX");
  EXPECT_DOUBLE_EQ(hrx.m_dbIdu2NearBranchMaxLength, 15);
}

}  // namespace
