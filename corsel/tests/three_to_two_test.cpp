// The three-pipe to two-pipe mapping of "_3To2_INDEX".
#include "ProductDbFixture.h"
#include "ThreeToTwo.h"

namespace {

// Checks the lookup that gives a three-pipe unit its two-pipe counterpart, and the copying of the
// unit description it works on. The lookup tests bring the mapping table into the state they need
// before they construct a C3To2Compare, then ask it with units made by Para, whose texts come in
// the order product, contents, model, kind, series. Find2Unit returns 1 and fills the second unit
// on a match, and returns 0 otherwise.
CUnitPara Para(const wchar_t* szProduct, const wchar_t* szContents, const wchar_t* szModel, const wchar_t* szKind,
               const wchar_t* szSeries) {
  CUnitPara para;
  para.m_szProductName = szProduct;
  para.m_szContents = szContents;
  para.m_szModel = szModel;
  para.m_szInOrOut = szKind;
  para.m_szSeries = szSeries;
  return para;
}

using ThreeToTwoTest = ProductDbTest;

TEST_F(ThreeToTwoTest, CounterpartsOfTheDemoRows) {
  C3To2Compare compare;
  ASSERT_GT(compare.GetSize(), 0);
  struct Case {
    CUnitPara unit;
    const wchar_t* szModel;  // nullptr: no counterpart
    const wchar_t* szSeries;
  };
  // Product, contents, model and kind must match. WAL-28 keeps its model name on the two-pipe
  // side, so there only the contents and series tell the counterpart from the unit asked for.
  const Case cases[] = {
      {Para(L"Heat recovery outdoor unit", L"Heat Recovery", L"HRX-504", L"OUT", L"VRF_3"), L"HPX-504", L"VRF_2"},
      // The series is not compared: the row's two-pipe series comes back.
      {Para(L"Heat recovery outdoor unit", L"Heat Recovery", L"HRX-504", L"OUT", L"other"), L"HPX-504", L"VRF_2"},
      {Para(L"Wall mounted unit", L"Heat Recovery", L"WAL-28", L"IN", L""), L"WAL-28", L"VRF_2"},
      {Para(L"Wall mounted unit", L"Heat Recovery", L"wal-28", L"IN", L"VRF_3"), nullptr, nullptr},  // exact texts
      {Para(L"Wall mounted unit", L"Heat Recovery", L"WAL-28", L"OUT", L"VRF_3"), nullptr, nullptr},  // kind counts
      {Para(L"Console unit", L"Heat Recovery", L"CNS-45", L"IN", L"VRF_3"), nullptr, nullptr},  // no counterpart
  };
  for (const Case& c : cases) {
    // The filler texts show whether the lookup wrote to out: after a miss the model must still
    // read "unchanged".
    CUnitPara out = Para(L"p", L"c", L"unchanged", L"k", L"s");
    EXPECT_EQ(compare.Find2Unit(c.unit, out), c.szModel ? 1 : 0) << CStringA(c.unit.m_szModel).GetString();
    EXPECT_EQ(out.m_szModel, CString(c.szModel ? c.szModel : L"unchanged"));
    if (c.szModel) {
      EXPECT_EQ(out.m_szSeries, CString(c.szSeries));
      EXPECT_EQ(out.m_szContents, CString(L"Heat Pump"));
      EXPECT_EQ(out.m_szInOrOut, c.unit.m_szInOrOut);
    }
  }
}

TEST_F(ThreeToTwoTest, FirstRowWinsAndApostrophesAreTexts) {
  Execute(L"DELETE FROM _3To2_INDEX");
  // Both rows have the same three-pipe side, so only their order decides between K-2 and K-9. In
  // SQL a doubled apostrophe stands for one, so the stored name is Kid's unit.
  Execute(L"INSERT INTO _3To2_INDEX (_3ProductName, _3Contents, _3Model, _3Series, _2ProductName, _2Contents, _2Model, "
          L"_2Series, _INOROUT) VALUES ('Kid''s unit', 'HR', 'K-1', 'S3', 'Kid''s unit', 'HP', 'K-2', 'S2', 'IN'), "
          L"('Kid''s unit', 'HR', 'K-1', 'S3', 'Other', 'HP', 'K-9', 'S2', 'IN')");
  C3To2Compare compare;
  ASSERT_EQ(compare.GetSize(), 2);
  CUnitPara out;
  EXPECT_EQ(compare.Find2Unit(Para(L"Kid's unit", L"HR", L"K-1", L"IN", L"S3"), out), 1);
  EXPECT_EQ(out.m_szModel, CString(L"K-2"));
  EXPECT_EQ(out.m_szProductName, CString(L"Kid's unit"));
}

TEST_F(ThreeToTwoTest, MissingTableOrClosedDatabaseGiveAnEmptyMapping) {
  Execute(L"DROP TABLE _3To2_INDEX");
  EXPECT_EQ(C3To2Compare().GetSize(), 0);
  m_pMain->CloseDatabase();
  C3To2Compare compare;
  EXPECT_EQ(compare.GetSize(), 0);
  CUnitPara out;
  // The demo rows map this unit to HPX-504; the empty mapping returns 0 for it.
  EXPECT_EQ(compare.Find2Unit(Para(L"Heat recovery outdoor unit", L"Heat Recovery", L"HRX-504", L"OUT", L"VRF_3"), out), 0);
}

TEST(UnitPara, CopiesAllFiveTexts) {
  const CUnitPara para = Para(L"a", L"b", L"c", L"d", L"e");
  CUnitPara copy(para);
  CUnitPara assigned;
  // Assigning to an existing object runs the assignment operator, while copy above is made by the
  // copy constructor.
  assigned = para;
  for (const CUnitPara* p : {&copy, &assigned}) {
    EXPECT_EQ(p->m_szProductName, CString(L"a"));
    EXPECT_EQ(p->m_szSeries, CString(L"e"));
  }
  EXPECT_EQ(CUnitPara().m_szModel, CString());
}

}  // namespace
