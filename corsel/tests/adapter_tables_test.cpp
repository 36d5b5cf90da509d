// The branch-joint adapter tables over fixture rows: the "ZJT" lookup and the
// adapter chains of "tb_zjt" with pipe sizes written in millimetres and as
// the British texts the pipe sizing writes.
#include <memory>
#include <vector>

#include "Metric.h"
#include "ProductDbFixture.h"
#include "ZjtTables.h"

namespace {

class AdapterTablesTest : public ProductDbTest {
 protected:
  // Replaces the adapters by the given "model=interfaces" entries and the
  // ranges of joint "TJ" (type 0, interface 0, pipe type 0) by one row.
  void SetAdapters(std::vector<const wchar_t*> adapters, const wchar_t* szMin, const wchar_t* szMax) {
    Execute(L"DELETE FROM tb_zjt");
    for (const wchar_t* szEntry : adapters) {
      CString szModel = szEntry, szDiameter;
      int nAt = szModel.Find(L'=');
      szDiameter = szModel.Mid(nAt + 1);
      szModel = szModel.Left(nAt);
      Execute(L"INSERT INTO tb_zjt (model, diameter) VALUES ('" + szModel + L"', '" + szDiameter + L"')");
    }
    Execute(L"DELETE FROM tb_zjt_cal_items WHERE model = 'TJ'");
    AddRange(szMin, szMax);
    m_adapters.reset(new CNewZJTArray());
    m_adapters->ReadNewZjtTable();
  }
  void AddRange(const wchar_t* szMin, const wchar_t* szMax, int nInterfaceType = 0) {
    CString szSQL;
    szSQL.Format(L"INSERT INTO tb_zjt_cal_items (model, type, iterface_type, pipe_type, min_diameter, max_diameter) "
                 L"VALUES ('TJ', 0, %d, 0, '%s', '%s')",
                 nInterfaceType, szMin, szMax);
    Execute(szSQL);
  }
  CString Models(const CString& szPipe, int nInterfaceType = 0) const {
    return m_adapters->GetNewZjtModels(szPipe, L"TJ", 0, nInterfaceType, 0);
  }

  std::unique_ptr<CNewZJTArray> m_adapters;
};

TEST_F(AdapterTablesTest, ChainsInMillimetreAndBritishTexts) {
  const struct {
    std::vector<const wchar_t*> adapters;
    const wchar_t* szMin;
    const wchar_t* szMax;
    const wchar_t* szPipe;     // millimetres
    const wchar_t* szBritish;  // the same pipe as the pipe sizing writes it
    const wchar_t* szResult;
  } cases[] = {
      // The pipe lies in the joint's range: no adapter.
      {{L"A=OD15.88+ID19.05"}, L"12.7", L"15.88", L"15.88", L"\u00D85/8", L""},
      {{L"A=OD15.88+ID19.05"}, L"12.7", L"15.88", L"12.7", L"\u00D81/2", L""},
      // Above the joint's maximum: one adapter; the one behind it is not needed.
      {{L"A=OD15.88+ID19.05", L"B=OD19.05+ID22.22"}, L"12.7", L"15.88", L"19.05", L"\u00D83/4", L"A"},
      // A chain of two.
      {{L"A=OD15.88+ID22.2", L"B=OD22.2+ID28.58"}, L"12.7", L"15.88", L"28.58", L"\u00D81-1/8", L"A+B"},
      // A second adapter that fits the limit is taken after the chain was found.
      {{L"A1=OD15.88+ID19.05", L"A2=OD15.88+ID22.2"}, L"12.7", L"15.88", L"19.05", L"\u00D83/4", L"A1+A2"},
      // An adapter starting with an inside end is never chosen; interfaces in any case.
      {{L"X=ID15.88+OD19.05", L"L=od15.88+id19.05"}, L"12.7", L"15.88", L"19.05", L"\u00D83/4", L"L"},
      // Below the joint's minimum: the chain starts at the minimum.
      {{L"R=OD22.22+ID15.88"}, L"22.22", L"28.58", L"15.88", L"\u00D85/8", L"R"},
      // An inch size within 0.1 mm of the joint's limit fits the joint.
      {{L"A=OD28.58+ID34.92"}, L"22.22", L"28.58", L"28.58", L"\u00D81-1/8", L""},
      {{L"A=OD28.58+ID34.92"}, L"28.6", L"34.92", L"28.58", L"\u00D81-1/8", L""},
  };
  for (const auto& c : cases) {
    SetAdapters(c.adapters, c.szMin, c.szMax);
    SCOPED_TRACE(CStringA(CString(c.szPipe) + L" in " + c.szMin + L".." + c.szMax).GetString());
    EXPECT_EQ(Models(c.szPipe), CString(c.szResult));
    EXPECT_EQ(Models(c.szBritish), CString(c.szResult));
  }
}

TEST_F(AdapterTablesTest, OnlyOneRangeOfTheJointInletCounts) {
  SetAdapters({L"A=OD15.88+ID19.05"}, L"12.7", L"15.88");
  EXPECT_EQ(Models(L"19.05", 1), CString());  // an outlet never gets adapters
  AddRange(L"12.7", L"15.88", 1);
  EXPECT_EQ(Models(L"19.05", 1), CString());
  EXPECT_EQ(Models(L"19.05"), CString(L"A"));
  AddRange(L"12.7", L"15.88");  // two ranges for the same keys
  EXPECT_EQ(Models(L"19.05"), CString());
  EXPECT_EQ(m_adapters->GetNewZjtModels(L"19.05", L"NOJOINT", 0, 0, 0), CString());

  CArray<CZjtCalItemDiameter, const CZjtCalItemDiameter&> arItems;
  Execute(L"INSERT INTO tb_zjt_cal_items (model, type, iterface_type, pipe_type, min_diameter, max_diameter) "
          L"VALUES ('O''J', 0, 0, 2, '9.52', '12.7')");
  EXPECT_EQ(ReadZjtCalItems(L"O'J", 0, 0, 2, arItems), 1);
  ASSERT_EQ(arItems.GetSize(), 1);
  EXPECT_EQ(arItems[0].m_szMaxDiameter, CString(L"12.7"));
  EXPECT_EQ(ReadZjtCalItems(L"O'J", 0, 0, 1, arItems), 0);
}

TEST_F(ProductDbTest, DemoAdapterChain) {
  CNewZJTArray adapters;
  adapters.ReadNewZjtTable();
  ASSERT_EQ(adapters.GetSize(), 5);
  // BJ-01 takes gas pipes of 12.7 to 15.88 at its inlet.
  for (const wchar_t* szPipe : {L"28.58", L"\u00D81-1/8"})
    EXPECT_EQ(adapters.GetNewZjtModels(szPipe, L"BJ-01", 0, 0, 0), CString(L"ADP-1619+ADP-1622+ADP-2228"));
  EXPECT_EQ(adapters.GetNewZjtModels(L"\u00D85/8", L"BJ-01", 0, 0, 0), CString());
}

TEST(AdapterInterfaces, KindAndSizeFromTheText) {
  const struct {
    const wchar_t* szText;
    const wchar_t* szDiameter;
    int nKind;
  } cases[] = {{L"OD12.7", L"12.7", 1}, {L"od12.7", L"12.7", 1}, {L"ID9.52", L"9.52", 0},
               {L"Id9.52", L"9.52", 0}, {L"X9", L"", 0},         {L"", L"", 0}};
  for (const auto& c : cases) {
    CInterface face(c.szText);
    EXPECT_EQ(face.m_szDiameter, CString(c.szDiameter)) << CStringA(c.szText).GetString();
    EXPECT_EQ(face.m_nKind, c.nKind) << CStringA(c.szText).GetString();
  }
  CNewZJT adapter;
  for (const wchar_t* szText : {L"OD15.88", L"ID19.05", L"OD9", L"ID12.7"}) adapter.m_InterfaceAr.Add(new CInterface(szText));
  EXPECT_EQ(adapter.GetOutsideDiameter(), CString(L"15.88"));
  CArray<CInterface*, CInterface*> arInside;
  arInside.Add(nullptr);
  EXPECT_EQ(adapter.GetInsideInterfaces(arInside), 3);
  EXPECT_EQ(arInside[2]->m_szDiameter, CString(L"12.7"));
  CNewZJT inside;
  inside.m_InterfaceAr.Add(new CInterface(L"ID15.88"));
  EXPECT_EQ(inside.GetOutsideDiameter(), CString());
}

TEST_F(ProductDbTest, OlderAdapterTableByOutletAndDiameter) {
  Execute(L"INSERT INTO ZJT (BranchModel, ZJTModel, Min, Max, Style) VALUES "
          L"('TJ', 'Z1', 10, 20, 'G_U'), ('TJ', 'Z2', 10, 20, 'g_u'), ('TJ', 'Z3', 0, 0, 'L_D'), "
          L"('TJ', 'Z4', 5, 8, 'L_D'), ('TJ', 'Z5', 5, 8, 'L_D')");
  CZjtQueryArray rows;
  rows.ReadZjtQueryTable();
  bool bLowerCaseLoaded = false;
  for (const CZjtQuery& row : rows) bLowerCaseLoaded |= row.m_szZJTModel == L"Z2";
  EXPECT_FALSE(bLowerCaseLoaded);
  const struct {
    const wchar_t* szBranch;
    double dbDiameter;
    int nStyle;
    const wchar_t* szModel;
  } cases[] = {{L"TJ", 15, 3, L"Z1"}, {L"TJ", 10, 3, L""},  {L"TJ", 20, 3, L""}, {L"TJ", 15, 2, L""},
               {L"tj", 15, 3, L""},   {L"TJ", 6, 0, L"Z4"}, {L"TJ", 0, 0, L""},  {L"BJ-01", 18, 3, L"RDC-1916"}};
  for (const auto& c : cases)
    EXPECT_EQ(rows.FindZjtModel(c.szBranch, c.dbDiameter, c.nStyle), CString(c.szModel))
        << CStringA(c.szBranch).GetString() << " " << c.dbDiameter << " style " << c.nStyle;
}

}  // namespace
