// The mode-selection and distributor box models of "_MSModel".
#include <set>

#include "MSModel.h"
#include "Project.h"
#include "ProductDbFixture.h"

namespace {

using BoxModelTest = ProductDbTest;

TEST_F(BoxModelTest, EveryGetterHasItsOwnDemoBox) {
  const struct {
    CString (*getter)();
    const wchar_t* szModel;
  } cases[] = {{GetMS01, L"MSX-1R"},    {GetMS02, L"MSX-2R"},    {GetMS04, L"MSX-4R"},    {GetMS06, L"MSX-6R"},
               {GetMS02E, L"MSX-2E"},   {GetMS04E, L"MSX-4E"},   {GetMS02N1, L"MSX-2N"},  {GetMS04N1, L"MSX-4N"},
               {GetMP4, L"MPX-4"},      {GetM_MS06, L"MMX-06"},  {GetM_MS08, L"MMX-08"},  {GetM_MS10, L"MMX-10"},
               {GetM_MS16, L"MMX-16"},  {GetV_MS06, L"VMX-06"},  {GetV_MS08, L"VMX-08"},  {GetV_MS10, L"VMX-10"},
               {GetV_MS16, L"VMX-16"}};
  std::set<CString> models;
  for (const auto& c : cases) {
    EXPECT_EQ(c.getter(), CString(c.szModel));
    models.insert(c.getter());
  }
  EXPECT_EQ(models.size(), std::size(cases));
}

TEST_F(BoxModelTest, KeysAndCaseOfTheLookups) {
  Execute(L"INSERT INTO _MSModel (Model, MSModel, OstraModel, BaseModel, Min_Current, power) VALUES "
          L"('KEYED', 'K-M', 'K-O', 'K-B', '1.5', '150'), ('NOKEY', '', '', '', '7', '70'), "
          L"('', 'MSB-99', '', '', '8', '80')");
  const struct {
    const wchar_t* szBase;
    const wchar_t* szModel;
  } cases[] = {
      {L"MSB-04", L"MSX-4R"},  // found by OstraModel: its MSModel is empty
      {L"MSB-06", L"MSX-6R"},  // by BaseModel
      {L"msb-02", L"MSX-2R"},  // any case
      {L"K-M", L"KEYED"},      {L"K-O", L"K-O"}, {L"K-B", L"K-B"},  // all three keys: only MSModel counts
      {L"NOBOX", L"NOBOX"},    // unknown: unchanged
      {L"", L""},              // an empty base model matches no row, not even one without keys
      {L"MSB-99", L"MSB-99"},  // a row without model is no answer
  };
  for (const auto& c : cases) EXPECT_EQ(GetMSModel(c.szBase), CString(c.szModel)) << CStringA(c.szBase).GetString();

  EXPECT_EQ(GetMSPower(L"msx-2r"), CString(L"20"));
  EXPECT_EQ(GetMSMinCurrent(L"MSX-2E"), CString(L"0.2"));
  EXPECT_EQ(GetMSPower(L"NOBOX"), CString());
  EXPECT_EQ(GetMSPower(L""), CString());  // never the row without a model
  EXPECT_EQ(GetMSMinCurrent(L""), CString());
}

TEST_F(BoxModelTest, WithoutTheTableTheBaseModelsStay) {
  Execute(L"DROP TABLE _MSModel");
  EXPECT_EQ(GetMS02E(), CString(L"MSB-02E"));
  EXPECT_EQ(GetMP4(), CString(L"MP4-04"));
  EXPECT_EQ(GetMSPower(L"MSX-2R"), CString());
}

// Each mode-selection box of a system adds its model's minimum current to the
// system's total, beside the indoor units' own.
TEST_F(BoxModelTest, SystemMinimumCurrentCountsEveryBox) {
  Execute(L"INSERT INTO _MSModel (Model, MSModel, OstraModel, BaseModel, Min_Current, power) VALUES "
          L"('MCBOX', 'MC-B', '', '', '1.5', '150')");
  CUnitSystem system(2);
  auto* pBox = new CMSMap(1);
  pBox->Model = L"MCBOX";
  system.AddEquipmentMap(pBox);
  auto* pSecond = new CMSMap(1);
  pSecond->Model = L"MSX-2E";
  system.AddEquipmentMap(pSecond);
  auto* pIn = new CInUnitMap;
  CUnit unit;
  unit.m_szMinCurrent = L"0.3";
  pIn->m_pUnit = &unit;
  system.AddEquipmentMap(pIn);
  EXPECT_EQ(system.GetTotalMinCurrent(), CString(L"2.0"));  // 1.5 + 0.2 + 0.3
}

}  // namespace
