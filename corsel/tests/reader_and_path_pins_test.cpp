// Branches of the project reader that a round trip of default values never
// takes (values other than the defaults, keys that are missing), and the
// pipe-size operations on the way between an indoor unit and the first
// branch joint: their start and stop rules, the skipped sizes of two-pipe
// systems and the high-pressure gas size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "IDPEx.h"
#include "Metric.h"
#include "ProductDbFixture.h"
#include "ProjectSamples.h"

namespace {

void DeleteKey(CIDPEx& tree, std::string key) { tree.GetData()->DeleteSubKey(key.data()); }

// A project written into a tree, with one key changed or taken out, read
// into a project whose fields were changed first.
TEST(ProjectReaderKeys, ValuesOtherThanTheDefaultsAndMissingKeys) {
  testsupport::TempProgramFolder folder;
  CProject written;
  written.m_szRevision = L"R2";
  CIDPEx tree;
  ASSERT_EQ(written.SaveProjectData(tree), 1);

  for (int nSelectBy : {1, 2}) {
    tree.SetSubValue(L"m_nSelectByCoolOrHeat", nSelectBy);
    CProject read;
    ASSERT_EQ(read.OpenProjectData(tree), 1);
    EXPECT_EQ(read.m_nSelectByCoolOrHeat, nSelectBy);
    CIDPEx again;
    ASSERT_EQ(read.SaveProjectData(again), 1);
    int nStored = -1;
    again.GetSubValue(L"m_nSelectByCoolOrHeat", nStored);
    EXPECT_EQ(nStored, nSelectBy);
  }

  // Missing keys: an int keeps what emptying the project left (the selection
  // basis 0, the water-flow unit 1), or what the project held when emptying
  // does not touch it (the selection method); a text becomes empty.
  for (const char* szKey : {"m_nSelectByCoolOrHeat", "m_nUnit_WaterFlowRate", "m_nSelection", "m_szRevision", "m_Date"})
    DeleteKey(tree, szKey);
  CProject read;
  read.m_Date = CTime(2001, 2, 3, 4, 5, 6);
  read.m_nSelectByCoolOrHeat = 1;
  read.m_nUnit_WaterFlowRate = 2;
  read.m_nSelection = 0;
  read.m_szRevision = L"kept?";
  ASSERT_EQ(read.OpenProjectData(tree), 1);
  EXPECT_EQ(read.m_nSelectByCoolOrHeat, 0);
  EXPECT_EQ(read.m_nUnit_WaterFlowRate, 1);
  EXPECT_EQ(read.m_nSelection, 0);
  EXPECT_EQ(read.m_szRevision, CString());
  // Without a date the project is dated now.
  const CTime now = CTime::GetCurrentTime();
  EXPECT_LE(std::llabs(static_cast<long long>((now - read.m_Date).GetTotalSeconds())), 60);
}

// ---------------------------------------------------------------------------
// The way from an indoor unit up to the first branch joint F: F, joints A
// and B below it on main outlets, the unit U on B's branch outlet.

// Sizes as the model holds them, from their millimetres.
CString Inch(const wchar_t* szMillimetre) { return GetBritishPipeSize(szMillimetre); }

class FirstBranchPathTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    m_pProject = std::make_unique<CProject>();
    m_pSystem = AddTestSystem(*m_pProject, L"S");
    m_pSystem->SetConnectPipeStyle(1);
    auto* pOdu = new COutUnitMap;
    m_pSystem->AddEquipmentMap(pOdu);
    m_pFirst = samples::Put(*m_pSystem, pOdu->NEXTEQUIPMENT, pOdu, new CMP2Map);
    m_pA = samples::Put(*m_pSystem, m_pFirst->RIGHT_EQUIPMENT, m_pFirst, new CMP2Map);
    m_pB = samples::Put(*m_pSystem, m_pA->RIGHT_EQUIPMENT, m_pA, new CMP2Map);
    m_pUnit = samples::Put(*m_pSystem, m_pB->LEFT_EQUIPMENT, m_pB, new CInUnitMap);
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  static void Sizes(CEquipmentMap* pNode, const wchar_t* szGas, const wchar_t* szLiquid,
                    const wchar_t* szGas1 = L"") {
    pNode->pipe.m_szGasPipe = Inch(szGas);
    pNode->pipe.m_szLiquitPipe = Inch(szLiquid);
    pNode->pipe.m_szGasPipe1 = *szGas1 ? Inch(szGas1) : CString();
  }
  std::unique_ptr<CProject> m_pProject;
  CUnitSystem* m_pSystem = nullptr;
  CMP2Map* m_pFirst = nullptr;
  CMP2Map* m_pA = nullptr;
  CMP2Map* m_pB = nullptr;
  CInUnitMap* m_pUnit = nullptr;
};

TEST_F(FirstBranchPathTest, PathStartsWithTheUnitOnlyAndEndsBelowTheFirstBranch) {
  const struct {
    const char* szName;
    CEquipmentMap* pStart;
    std::vector<CEquipmentMap*> path;
  } cases[] = {
      {"from the unit", m_pUnit, {m_pUnit, m_pB, m_pA}},
      {"from a joint", m_pB, {m_pA}},  // a joint itself is not on its own path
      {"from the joint below the first branch", m_pA, {}},
  };
  for (const auto& c : cases) {
    CArray<CEquipmentMap*, CEquipmentMap*> path;
    m_pSystem->FindAmplifyEquipment(m_pFirst, c.pStart, path);
    ASSERT_EQ(path.GetSize(), static_cast<INT_PTR>(c.path.size())) << c.szName;
    for (size_t i = 0; i < c.path.size(); i++) EXPECT_EQ(path[i], c.path[i]) << c.szName << " " << i;
  }
  // A first branch that is not above the start: the walk ends at the top.
  CArray<CEquipmentMap*, CEquipmentMap*> path;
  m_pSystem->FindAmplifyEquipment(m_pUnit, m_pB, path);
  EXPECT_EQ(path.GetSize(), 3);  // A, F and the outdoor unit
}

// A two-pipe system skips the sizes its table marks (25.4 mm): 22.22 mm grows
// to 28.58 mm, where a three-pipe system takes 25.4 mm. The high-pressure gas
// size grows only where there is one.
TEST_F(FirstBranchPathTest, AmplifySkipsMarkedSizesOnlyOutsideThreePipeSystems) {
  for (int nStyle : {-1, 1}) {
    SCOPED_TRACE(nStyle);
    m_pSystem->SetConnectPipeStyle(nStyle);
    Sizes(m_pUnit, L"22.22", L"9.52");
    Sizes(m_pB, L"22.22", L"9.52", L"19.05");
    Sizes(m_pA, L"28.58", L"12.7");
    CArray<CEquipmentMap*, CEquipmentMap*> done;
    m_pSystem->AmplifyPipeDNEquipmentToFirstBranch(m_pUnit, m_pFirst, done);
    const CString szNext = Inch(nStyle == -1 ? L"28.58" : L"25.4");
    EXPECT_EQ(m_pUnit->pipe.m_szGasPipe, szNext);
    EXPECT_EQ(m_pB->pipe.m_szGasPipe, szNext);
    EXPECT_EQ(m_pUnit->pipe.m_szLiquitPipe, Inch(L"12.7"));
    EXPECT_TRUE(m_pUnit->pipe.m_szGasPipe1.IsEmpty());
    EXPECT_EQ(m_pB->pipe.m_szGasPipe1, Inch(L"22.22"));
    EXPECT_EQ(m_pA->pipe.m_szLiquitPipe, Inch(L"15.88"));
    EXPECT_EQ(done.GetSize(), 3);  // unit, B and A, not the first branch
  }
}

// The check walks the path from its top down: each pipe larger than the one
// above it is one size smaller; the high-pressure gas size is compared only
// where the pipe has one (against 0 when the pipe above has none); a pipe
// already done is left.
TEST_F(FirstBranchPathTest, CheckComparesEachSizeWithThePipeAbove) {
  Sizes(m_pFirst, L"15.88", L"9.52", L"12.7");
  Sizes(m_pA, L"19.05", L"9.52", L"15.88");
  Sizes(m_pB, L"15.88", L"12.7", L"");
  Sizes(m_pUnit, L"15.88", L"12.7", L"12.7");
  CArray<CEquipmentMap*, CEquipmentMap*> path, done;
  m_pSystem->FindAmplifyEquipment(m_pFirst, m_pUnit, path);
  m_pSystem->CheckPipeDNEquipmentToFirstBranch(m_pFirst, path, done);
  EXPECT_EQ(m_pA->pipe.m_szGasPipe, Inch(L"15.88"));
  EXPECT_EQ(m_pA->pipe.m_szGasPipe1, Inch(L"12.7"));
  EXPECT_EQ(m_pA->pipe.m_szLiquitPipe, Inch(L"9.52"));  // equal sizes stay
  EXPECT_EQ(m_pB->pipe.m_szLiquitPipe, Inch(L"9.52"));  // against A's 9.52
  EXPECT_TRUE(m_pB->pipe.m_szGasPipe1.IsEmpty());
  EXPECT_EQ(m_pUnit->pipe.m_szGasPipe1, Inch(L"9.52"));  // B has none, which counts as 0
  EXPECT_EQ(m_pUnit->pipe.m_szLiquitPipe, Inch(L"9.52"));
  // With the same done array nothing is checked again.
  Sizes(m_pA, L"22.22", L"9.52", L"15.88");
  m_pSystem->CheckPipeDNEquipmentToFirstBranch(m_pFirst, path, done);
  EXPECT_EQ(m_pA->pipe.m_szGasPipe, Inch(L"22.22"));
  // The top of the path is compared with the reference, whatever its parent.
  CMP2Map reference;
  Sizes(&reference, L"22.22", L"12.7");
  CArray<CEquipmentMap*, CEquipmentMap*> other;
  Sizes(m_pA, L"19.05", L"12.7");
  m_pSystem->CheckPipeDNEquipmentToFirstBranch(&reference, path, other);
  EXPECT_EQ(m_pA->pipe.m_szGasPipe, Inch(L"19.05"));  // F above it has 15.88
  EXPECT_EQ(m_pA->pipe.m_szLiquitPipe, Inch(L"12.7"));
  // Nothing happens without a reference.
  CArray<CEquipmentMap*, CEquipmentMap*> fresh;
  m_pSystem->CheckPipeDNEquipmentToFirstBranch(nullptr, path, fresh);
  EXPECT_EQ(fresh.GetSize(), 0);
}

}  // namespace
