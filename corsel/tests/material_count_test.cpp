// The bill of materials counted from hand-built systems of the demo
// catalogue's heat-pump series, and the project's totals over two systems.
// Outdoor combinations of the demo: HPX-504 (modules HPX-224+HPX-280, joint
// BJM-01, unit pipes 19.05,9.52 and 22.22,9.52) and HPX-1065 (three modules,
// joints BJM-01+BJM-02, four unit pipes); each unit pipe is 1.0 m long.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AhuWalks.h"
#include "ControlSystemCatalogue.h"
#include "DatabaseVersion.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Material.h"
#include "PipingSystemBuilder.h"
#include "ProductCatalogue.h"
#include "ProductDbHeadless.h"

namespace material_count_test {

const CString kMark(L"\u00D8");

using Pipes = std::vector<std::pair<CString, double>>;
using Counts = std::vector<std::pair<CString, int>>;

CString Marked(const wchar_t* szInch) { return kMark + szInch; }

Pipes PipesOf(const CArray<CGasPipe*, CGasPipe*>& arPipes) {
  Pipes result;
  for (const CGasPipe* pPipe : arPipes) result.emplace_back(pPipe->GetDN(), pPipe->m_dbLength);
  return result;
}

template <class T>
Counts CountsOf(const CArray<T*, T*>& arItems) {
  Counts result;
  for (const T* pItem : arItems) result.emplace_back(pItem->m_szModel, pItem->m_nCount);
  return result;
}

// The controller page's catalogue, as far as the counting reads it: a kind
// and a display name per model. The page exists but its window is not open.
class TestControllerPage : public HControllerCatalogueOwner {
 public:
  TestControllerPage() : m_pSaved(g_pControllerCatalogueOwner) {
    g_pControllerCatalogueOwner = this;
    for (auto [szModel, nType, szName] : {std::tuple{L"IRC-10", 0, L"Wireless remote controller"},
                                          std::tuple{L"WRC-10", 1, L"Wired remote controller"},
                                          std::tuple{L"ACC-1", 2, L"Accessory"},
                                          std::tuple{L"GRC-16", 4, L"Group controller"},
                                          std::tuple{L"ODD-7", 7, L"Controller of another kind"}})
      m_catalogue.m_ControllerArray.Add(Style(szModel, nType, szName));
    m_catalogue.m_ZPNArray.Add(Style(L"CCM-64", 2, L"Central controller"));
    m_catalogue.m_BMSArray.Add(Style(L"GTW-128", 2, L"BMS gateway"));
  }
  ~TestControllerPage() override { g_pControllerCatalogueOwner = m_pSaved; }
  TestControllerPage(const TestControllerPage&) = delete;
  TestControllerPage& operator=(const TestControllerPage&) = delete;

  CControlSystemCatalogue& GetControllerCatalogue() override { return m_catalogue; }
  bool IsControllerPageOpen() const override { return false; }

 private:
  static CControlStyle Style(const wchar_t* szModel, int nType, const wchar_t* szName) {
    CControlStyle style;
    style.m_szModel = szModel;
    style.m_nType = nType;
    style.m_szControlName = szName;
    return style;
  }
  CControlSystemCatalogue m_catalogue;
  HControllerCatalogueOwner* m_pSaved;
};

HController Entry(const wchar_t* szModel, int nType, int nNum, int bStandard = 0) {
  HController entry;
  entry.m_szModel = szModel;
  entry.m_nType = nType;
  entry.m_nNum = nNum;
  entry.m_bIsStandard = bStandard;
  entry.m_bCheck = false;  // not consulted
  return entry;
}

class MaterialCountTest : public HeadlessProductDbTest {
 protected:
  void SetUp() override {
    HeadlessProductDbTest::SetUp();
    ASSERT_EQ(m_catalogue.ReadFromDatabase(), 1);
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_builders.clear();
    m_pProject.reset();
    HeadlessProductDbTest::TearDown();
  }

  PipingSystemBuilder& Builder(const wchar_t* szOutdoorModel) {
    m_builders.push_back(std::make_unique<PipingSystemBuilder>(*m_pProject, szOutdoorModel));
    return *m_builders.back();
  }

  // A two-way joint of the model into the slot, with its pipe (mm, m).
  static CMP2Map* Joint(PipingSystemBuilder& b, CEquipmentMap*& slot, CEquipmentMap* pHolder, const wchar_t* szModel,
                        const wchar_t* szGas, const wchar_t* szLiquid, double dbLength) {
    CMP2Map* pJoint = PutNode(*b.m_pSystem, slot, pHolder, new CMP2Map(), dbLength, szLiquid, szGas);
    pJoint->Model = szModel;
    return pJoint;
  }
  static CInUnitMap* Indoor(PipingSystemBuilder& b, CEquipmentMap*& slot, CEquipmentMap* pHolder,
                            const wchar_t* szModel, const wchar_t* szGas, const wchar_t* szLiquid, double dbLength) {
    CInUnitMap* pUnit = b.Indoor(slot, pHolder, szModel, dbLength, 0);
    pUnit->pipe.m_szGasPipe = szGas;
    pUnit->pipe.m_szLiquitPipe = szLiquid;
    return pUnit;
  }
  static CAHUBoxMap* Kit(PipingSystemBuilder& b, CEquipmentMap*& slot, CEquipmentMap* pHolder, double dbPipe,
                         double dbOutPipe) {
    CAHUBoxMap* pKit = PutNode(*b.m_pSystem, slot, pHolder, new CAHUBoxMap(nullptr), dbPipe, L"6.35", L"15.88");
    pKit->Model = L"AK-1";
    pKit->OutPipe.m_szGasPipe = L"15.88";
    pKit->OutPipe.m_szLiquitPipe = L"6.35";
    pKit->OutPipe.m_dbLength = dbOutPipe;
    return pKit;
  }
  // An AHU of the name in the holder's outlet; its pipe is never counted.
  static CAHUMap* Ahu(PipingSystemBuilder& b, CEquipmentMap*& slot, CEquipmentMap* pHolder, const wchar_t* szName) {
    CAHUMap* pAhu = PutNode(*b.m_pSystem, slot, pHolder, new CAHUMap(nullptr), 7, L"19.05", L"41.28");
    pAhu->AhuName = szName;
    pAhu->m_Unit.m_szModel = L"AHU record";
    pAhu->m_Unit.m_szProductName = L"Air handler";
    pAhu->m_Unit.m_szContents = L"Heat Pump";
    pAhu->m_Unit.m_szRefrigerant = L"R410A";
    pAhu->m_Unit.m_szSeries = L"VRF_2";
    return pAhu;
  }

  CProductCatalogue m_catalogue;
  std::unique_ptr<CProject> m_pProject;
  std::vector<std::unique_ptr<PipingSystemBuilder>> m_builders;
};

TEST_F(MaterialCountTest, OutdoorUnitAloneGivesItsUnitsJointsAndUnitPipes) {
  PipingSystemBuilder& b = Builder(L"HPX-1065");
  CMaterial& m = b.m_pSystem->m_Material;
  const int nRows = b.m_pSystem->Count();
  // Unit pipes 22.22,9.52 + 25.4,12.7 + 28.58,12.7 + 34.92,15.88.
  const Pipes pipes{{Marked(L"1-3/8"), 1}, {Marked(L"1-1/8"), 1}, {Marked(L"1"), 1}, {Marked(L"7/8"), 1},
                    {Marked(L"5/8"), 1},   {Marked(L"1/2"), 2},   {Marked(L"3/8"), 1}};
  EXPECT_EQ(PipesOf(m.m_PipeAr), pipes);
  EXPECT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJM-01", 1}, {L"BJM-02", 1}}));
  ASSERT_EQ(CountsOf(m.m_UnitAr), (Counts{{L"HPX-1065", 1}}));
  EXPECT_EQ(m.m_UnitAr[0]->m_szCombination, CString(L"HPX-280+HPX-335+HPX-450"));
  EXPECT_EQ(m.m_UnitAr[0]->m_szKind, CString(L"Outdoor Unit"));
  EXPECT_EQ(m.m_UnitAr[0]->m_szProductName, CString(L"Heat pump outdoor unit"));
  EXPECT_EQ(nRows, 7 + 2 + 1);

  // Counting again starts from empty lists.
  EXPECT_EQ(b.m_pSystem->Count(), nRows);
  EXPECT_EQ(PipesOf(m.m_PipeAr), pipes);
  EXPECT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJM-01", 1}, {L"BJM-02", 1}}));
  EXPECT_EQ(CountsOf(m.m_UnitAr), (Counts{{L"HPX-1065", 1}}));

  // A copy of the system is counted as it is made.
  {
    CUnitSystem copy(2);
    copy = *b.m_pSystem;
    EXPECT_EQ(copy.m_Material.m_pUnitSystem, &copy);
    EXPECT_EQ(PipesOf(copy.m_Material.m_PipeAr), pipes);
    EXPECT_EQ(CountsOf(copy.m_Material.m_UnitAr), (Counts{{L"HPX-1065", 1}}));
  }

  // Modules chosen one by one: one item per module model, no combination;
  // the custom rule's joints and pipes (19.05,9.52 twice, 22.22,9.52 and 34.92,15.88).
  b.m_pSystem->SetCustomSelectMode(1);
  for (const wchar_t* szModule : {L"HPX-224", L"HPX-224", L"HPX-280"}) b.m_pSystem->m_OutUnit.m_szUnitModelAr.Add(szModule);
  EXPECT_EQ(b.m_pSystem->Count(), 5 + 2 + 2);
  EXPECT_EQ(CountsOf(m.m_UnitAr), (Counts{{L"HPX-224", 2}, {L"HPX-280", 1}}));
  for (const CMUnit* pItem : m.m_UnitAr) {
    EXPECT_EQ(pItem->m_szKind, CString(L"Outdoor Unit"));
    EXPECT_EQ(pItem->m_szCombination, CString());
  }
  EXPECT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJM-01", 1}, {L"BJM-02", 1}}));
  EXPECT_EQ(PipesOf(m.m_PipeAr), (Pipes{{Marked(L"1-3/8"), 1},
                                        {Marked(L"7/8"), 1},
                                        {Marked(L"3/4"), 2},
                                        {Marked(L"5/8"), 1},
                                        {Marked(L"3/8"), 3}}));
}

// The outdoor unit's combination row is read again whenever the database
// changed since the last count, through the program's own connection or any
// other; an unchanged database gives the same lists.
TEST_F(MaterialCountTest, RecountFollowsTheCombinationRowWhenTheDatabaseChanges) {
  PipingSystemBuilder& b = Builder(L"HPX-504");
  CMaterial& m = b.m_pSystem->m_Material;
  b.m_pSystem->Count();
  ASSERT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJM-01", 1}}));
  ASSERT_EQ(m.m_UnitAr[0]->m_szCombination, CString(L"HPX-224+HPX-280"));

  CAdoConnection other;
  ASSERT_TRUE(other.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                               CDatabaseVersion::GetDefaultVersionDatabaseFile() + L";Jet OLEDB:Database Password=x"));
  struct Case {
    bool bOwnConnection;
    const wchar_t* szSet;  // columns of HPX-504's row
    Counts branches;
    const wchar_t* szCombination;
    Pipes pipes;
  };
  const Case cases[] = {
      {true, L"BRANCH = 'BJM-02+BJM-03'", {{L"BJM-02", 1}, {L"BJM-03", 1}}, L"HPX-224+HPX-280",
       {{Marked(L"7/8"), 1}, {Marked(L"3/4"), 1}, {Marked(L"3/8"), 2}}},
      {false, L"_Model = 'HPX-280+HPX-224', PIPE = '28.58,12.7'", {{L"BJM-02", 1}, {L"BJM-03", 1}},
       L"HPX-280+HPX-224", {{Marked(L"1-1/8"), 1}, {Marked(L"1/2"), 1}}},
      {true, L"BRANCH = ''", {}, L"HPX-280+HPX-224", {{Marked(L"1-1/8"), 1}, {Marked(L"1/2"), 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bOwnConnection ? "own connection: " : "other connection: ")
                                    << CStringA(c.szSet).GetString());
    const CString szSQL =
        CString(L"UPDATE ODU_HPX_COMBINATION SET ") + c.szSet + L" WHERE [Model+Model+Model] = 'HPX-504'";
    (c.bOwnConnection ? m_connection : other).Execute(szSQL);
    for (int nCount = 0; nCount < 2; nCount++) {
      b.m_pSystem->Count();
      EXPECT_EQ(CountsOf(m.m_BranchAr), c.branches);
      ASSERT_EQ(m.m_UnitAr.GetSize(), 1);
      EXPECT_EQ(m.m_UnitAr[0]->m_szCombination, CString(c.szCombination));
      EXPECT_EQ(PipesOf(m.m_PipeAr), c.pipes);
    }
  }
}

TEST_F(MaterialCountTest, TreeOfJointsBoxesUnitsAndReducers) {
  PipingSystemBuilder& b = Builder(L"HPX-504");
  CMP2Map* pJ1 = Joint(b, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, L"BJ-22", L"22.22", L"9.52", 10);
  pJ1->pipe.SetStartGasZjtModels(L"RG-1", DOWNPIPE_NONE);
  pJ1->pipe.SetStartLiquidZjtModels(L"RL-1", DOWNPIPE_NONE);
  pJ1->pipe.SetStartHighGasZjtModels(L"RH-1", DOWNPIPE_NONE);
  pJ1->pipe.SetEndGasZjtModels(L"RG-1");
  pJ1->pipe.SetEndLiquidZjtModels(L"RL-2");
  pJ1->pipe.SetEndHighGasZjtModels(L"RH-2");
  Indoor(b, pJ1->LEFT_EQUIPMENT, pJ1, L"CS4-56", L"12.7", L"6.35", 4);
  CMP2Map* pJ2 = Joint(b, pJ1->RIGHT_EQUIPMENT, pJ1, L"BJ-22", L"19.05", L"9.52", 5);
  pJ2->GetModel2() = L"BJ-11";
  CInUnitMap* pU2 = Indoor(b, pJ2->LEFT_EQUIPMENT, pJ2, L"CS4-56", L"12.7", L"6.35", 6);
  pU2->pipe.SetEndLiquidZjtModels(L"RL-2");
  // The same model in another series is another product.
  CInUnitMap* pU3 = Indoor(b, pJ2->RIGHT_EQUIPMENT, pJ2, L"CS4-56", L"12.7", L"6.35", 2);
  pU3->m_pUnit->m_szSeries = L"VRF_X";
  // Boxes are counted wherever they hang; these hang nowhere, with no pipe sizes.
  auto* pBox = new CMSMap(1);
  pBox->Model = L"MSB-4";
  b.m_pSystem->AddEquipmentMap(pBox);
  auto* pDistributor = new CMP4Map();
  pDistributor->Model = L"MP4-2";
  b.m_pSystem->AddEquipmentMap(pDistributor);
  b.m_pSystem->AddEquipmentMap(new CInUnitMap());  // without a unit record

  const int nRows = b.m_pSystem->Count();
  CMaterial& m = b.m_pSystem->m_Material;
  // Unit pipes 19.05,9.52 and 22.22,9.52 of 1.0 m each.
  EXPECT_EQ(PipesOf(m.m_PipeAr), (Pipes{{Marked(L"7/8"), 10 + 1},
                                        {Marked(L"3/4"), 5 + 1},
                                        {Marked(L"1/2"), 4 + 6 + 2},
                                        {Marked(L"3/8"), 10 + 5 + 2},
                                        {Marked(L"1/4"), 4 + 6 + 2}}));
  EXPECT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJ-22", 2}, {L"BJ-11", 1}, {L"BJM-01", 1}}));
  EXPECT_EQ(CountsOf(m.m_ZJTAr), (Counts{{L"RG-1", 2}, {L"RL-1", 1}, {L"RL-2", 2}}));
  EXPECT_EQ(CountsOf(m.m_MSBoxAr), (Counts{{L"MSB-4", 1}}));
  EXPECT_EQ(CountsOf(m.m_MP4Ar), (Counts{{L"MP4-2", 1}}));
  EXPECT_EQ(m.m_AhuBoxAr.GetSize(), 0);
  EXPECT_EQ(m.m_ControllerAr.GetSize(), 0);
  ASSERT_EQ(CountsOf(m.m_UnitAr), (Counts{{L"HPX-504", 1}, {L"CS4-56", 2}, {L"CS4-56", 1}}));
  EXPECT_EQ(m.m_UnitAr[0]->m_szCombination, CString(L"HPX-224+HPX-280"));
  EXPECT_EQ(m.m_UnitAr[1]->m_szSeries, CString(L"VRF_2"));
  EXPECT_EQ(m.m_UnitAr[2]->m_szSeries, CString(L"VRF_X"));
  EXPECT_EQ(m.m_UnitAr[1]->m_szKind, CString(L"Indoor Unit"));
  EXPECT_EQ(nRows, 5 + 3 + 3 + 1 + 1 + 3);
}

// A joint under the outdoor unit whose two kits feed one AHU through an AHU
// branch joint: the joint's gas line runs on to the AHU.
TEST_F(MaterialCountTest, AhuSubsystemJointAddsItsGasLineToTheAhu) {
  PipingSystemBuilder& b = Builder(L"HPX-504");
  CUnitSystem& s = *b.m_pSystem;
  CMP2Map* pJoint = Joint(b, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, L"BJ-AHU", L"28.58", L"12.7", 10);
  CAHUBoxMap* pK1 = Kit(b, pJoint->LEFT_EQUIPMENT, pJoint, 2, 3);
  CAHUBoxMap* pK2 = Kit(b, pJoint->RIGHT_EQUIPMENT, pJoint, 5, 1);
  CAHUMP2Map* pMerge = PutNode(s, pK2->NEXTEQUIPMENT, pK2, new CAHUMP2Map(), 6, L"9.52", L"22.22");
  CEquipmentMap::DeleteEmptyOutlet(pK1->NEXTEQUIPMENT);
  pK1->NEXTEQUIPMENT = pMerge;
  pMerge->LAST_LEFT_EQUIPMENT = pK1;
  pMerge->LAST_RIGHT_EQUIPMENT = pK2;
  CAHUMap* pAhu = Ahu(b, pMerge->NEXTEQUIPMENT, pMerge, L"AHU-East");
  ASSERT_EQ(IsAhuSystemMp2(pJoint), 1);
  // To the AHU: kit 1 2 + 3 + 6 + 0.5, kit 2 5 + 1 + 6 + 0.5; the longer, plus 0.5.
  ASSERT_DOUBLE_EQ(GetMaxPipeLengthToLastAhu(pJoint), 13.0);

  const int nRows = s.Count();
  CMaterial& m = s.m_Material;
  EXPECT_EQ(PipesOf(m.m_PipeAr), (Pipes{{Marked(L"1-1/8"), 10 + 13.0},
                                        {Marked(L"7/8"), 6 + 1},
                                        {Marked(L"3/4"), 1},  // the AHU's own pipe is not counted
                                        {Marked(L"5/8"), 2 + 3 + 5 + 1},
                                        {Marked(L"1/2"), 10},
                                        {Marked(L"3/8"), 6 + 2},
                                        {Marked(L"1/4"), 2 + 3 + 5 + 1}}));
  EXPECT_EQ(CountsOf(m.m_AhuBoxAr), (Counts{{L"AK-1", 2}}));
  EXPECT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJ-AHU", 1}, {L"BJM-01", 1}}));
  ASSERT_EQ(CountsOf(m.m_UnitAr), (Counts{{L"HPX-504", 1}, {L"AHU-East", 1}}));
  EXPECT_EQ(m.m_UnitAr[1]->m_szProductName, CString(L"AHU Indoor Unit"));
  EXPECT_EQ(m.m_UnitAr[1]->m_szKind, CString(L"AHU Indoor Unit"));
  EXPECT_EQ(nRows, 7 + 1 + 2 + 2);
  // The AHU's record keeps the name as its model.
  EXPECT_EQ(pAhu->m_Unit.m_szModel, CString(L"AHU-East"));
  EXPECT_EQ(pAhu->m_Unit.m_szProductName, CString(L"AHU Indoor Unit"));
}

// Two AHUs of one name, each behind its own kit: one unit item of count 2, and
// the joint above them is no AHU subsystem joint, so it adds no gas line.
TEST_F(MaterialCountTest, TwoAhusOfOneNameAreOneItem) {
  PipingSystemBuilder& b = Builder(L"HPX-504");
  CMP2Map* pJoint = Joint(b, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, L"BJ-AHU", L"28.58", L"12.7", 10);
  CAHUBoxMap* pK1 = Kit(b, pJoint->LEFT_EQUIPMENT, pJoint, 2, 3);
  CAHUBoxMap* pK2 = Kit(b, pJoint->RIGHT_EQUIPMENT, pJoint, 5, 1);
  CAHUMap* pA1 = Ahu(b, pK1->NEXTEQUIPMENT, pK1, L"AHU-N");
  CAHUMap* pA2 = Ahu(b, pK2->NEXTEQUIPMENT, pK2, L"AHU-N");
  pA2->m_Unit.m_szModel = L"another record";  // replaced by the name
  ASSERT_EQ(IsAhuSystemMp2(pJoint), 0);

  b.m_pSystem->Count();
  CMaterial& m = b.m_pSystem->m_Material;
  EXPECT_EQ(CountsOf(m.m_UnitAr), (Counts{{L"HPX-504", 1}, {L"AHU-N", 2}}));
  EXPECT_EQ(PipesOf(m.m_PipeAr).front(), std::make_pair(Marked(L"1-1/8"), 10.0));
  EXPECT_EQ(pA1->m_Unit.m_szModel, CString(L"AHU-N"));
  EXPECT_EQ(pA2->m_Unit.m_szModel, CString(L"AHU-N"));
}

// Unit pipes of one or four sizes, or of a length that reads as nothing, add
// nothing; a tree whose outlet points back up is counted without hanging.
TEST_F(MaterialCountTest, OddUnitPipesAndALoopAddNothing) {
  Execute(L"UPDATE ODU_HPX_COMBINATION SET PIPE = '22.22+22.22,9.52,6.35,12.7+19.05,9.52+28.58,15.88,12.7+15.88,6.35' "
          L"WHERE [Model+Model+Model] = 'HPX-504'");
  PipingSystemBuilder& b = Builder(L"HPX-504");
  COutUnit& out = b.m_pSystem->m_OutUnit;
  out.m_UnitPipeAr[2].szLength = L"none";
  out.m_UnitPipeAr[3].szLength = L"2,5";  // a decimal comma reads as 2.5
  out.m_UnitPipeAr[4].szLength = L"0";
  CMP2Map* pJoint = Joint(b, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, L"BJ-22", L"none", L"", 4);
  CAHUBoxMap* pKit = Kit(b, pJoint->LEFT_EQUIPMENT, pJoint, 0, -2);
  CEquipmentMap::DeleteEmptyOutlet(pKit->NEXTEQUIPMENT);
  pKit->NEXTEQUIPMENT = pJoint;  // back up the tree

  const int nRows = b.m_pSystem->Count();
  pKit->NEXTEQUIPMENT = nullptr;
  CMaterial& m = b.m_pSystem->m_Material;
  EXPECT_EQ(PipesOf(m.m_PipeAr), (Pipes{{Marked(L"1-1/8"), 2.5}, {Marked(L"5/8"), 2.5}, {Marked(L"1/2"), 2.5}}));
  EXPECT_EQ(CountsOf(m.m_BranchAr), (Counts{{L"BJ-22", 1}, {L"BJM-01", 1}}));
  EXPECT_EQ(CountsOf(m.m_AhuBoxAr), (Counts{{L"AK-1", 1}}));
  EXPECT_EQ(nRows, 3 + 2 + 1 + 1);
}

TEST_F(MaterialCountTest, ControllersComeGroupedByKind) {
  PipingSystemBuilder& b = Builder(L"HPX-504");
  CMP2Map* pJoint = Joint(b, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, L"BJ-22", L"22.22", L"9.52", 10);
  CInUnitMap* pU1 = Indoor(b, pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", L"12.7", L"6.35", 4);
  CInUnitMap* pU2 = Indoor(b, pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-28", L"12.7", L"6.35", 4);
  Controller own;
  own.m_szControlModel = L"WRC-10";
  own.m_nNum = 5;  // not used: one per entry
  pU1->ControllAr.Add(own);
  pU1->m_ArrayGroupController.Add(Entry(L"ACC-1", 2, 2));
  pU1->m_ArrayStandardController.Add(Entry(L"IRC-10", 0, 3, 1));  // two beyond the one that comes with the unit
  pU1->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 1, 1));  // nothing beyond it: no item
  pU1->m_ArrayGroupController.Add(Entry(L"NONE-0", 3, 0));
  pU1->m_ArrayGroupController.Add(Entry(L"NEG-1", 3, -4));
  pU2->m_ArrayGroupController.Add(Entry(L"IRC-20", 0, 1));  // kind 0 on a later unit before kind 2 of the first
  pU2->m_ArrayGroupController.Add(Entry(L"BAD-9", 9, 4));   // no such kind: not counted
  pU2->m_ArrayStandardController.Add(Entry(L"GRC-16", 4, 1));

  const Counts expected{{L"WRC-10", 1}, {L"IRC-10", 2}, {L"IRC-20", 1}, {L"ACC-1", 2}, {L"GRC-16", 1}};
  CMaterial& m = b.m_pSystem->m_Material;
  {
    TestControllerPage page;
    const int nRows = b.m_pSystem->Count();
    EXPECT_EQ(CountsOf(m.m_ControllerAr), expected);
    std::vector<CString> names;
    for (const CController* pItem : m.m_ControllerAr) names.push_back(pItem->m_szControlName);
    EXPECT_EQ(names, (std::vector<CString>{L"Wired remote controller", L"Wireless remote controller", CString(),
                                           L"Accessory", L"Group controller"}));
    EXPECT_EQ(nRows, 5 + 2 + 5 + 3);  // 7/8, 3/8, 1/2, 1/4, 3/4; two joints; controllers; three units
  }
  // Without the controller page the names stay empty and the counting goes on.
  b.m_pSystem->Count();
  EXPECT_EQ(CountsOf(m.m_ControllerAr), expected);
  for (const CController* pItem : m.m_ControllerAr) EXPECT_EQ(pItem->m_szControlName, CString());
}

class ProjectMaterialTest : public MaterialCountTest {
 protected:
  // Two systems on HPX-504 with one and two indoor units.
  void BuildTwoSystems() {
    PipingSystemBuilder& b1 = Builder(L"HPX-504");
    CMP2Map* pJ1 = Joint(b1, b1.m_pOdu->NEXTEQUIPMENT, b1.m_pOdu, L"BJ-22", L"22.22", L"9.52", 10);
    CInUnitMap* pU1 = Indoor(b1, pJ1->LEFT_EQUIPMENT, pJ1, L"CS4-56", L"12.7", L"6.35", 4);
    CInUnitMap* pU2 = Indoor(b1, pJ1->RIGHT_EQUIPMENT, pJ1, L"CS4-28", L"12.7", L"6.35", 3);
    pU1->m_ArrayGroupController.Add(Entry(L"WRC-10", 1, 1));
    pU1->m_ArrayGroupController.Add(Entry(L"ODD-7", 1, 2));  // of kind 7 in the catalogue
    pU2->m_ArrayStandardController.Add(Entry(L"IRC-10", 0, 2, 1));
    m_pProject->m_ArrayUnitSystem.Add(nullptr);

    PipingSystemBuilder& b2 = Builder(L"HPX-504");
    CMP2Map* pJ2 = Joint(b2, b2.m_pOdu->NEXTEQUIPMENT, b2.m_pOdu, L"BJ-22", L"22.22", L"9.52", 8);
    CInUnitMap* pU3 = Indoor(b2, pJ2->LEFT_EQUIPMENT, pJ2, L"CS4-56", L"15.88", L"9.52", 2);
    pU3->m_pUnit->m_szSeries = L"VRF_X";
    pU3->m_pUnit->m_szProductName = L"Four-way cassette of another series";
    pU3->m_ArrayGroupController.Add(Entry(L"GRC-16", 4, 1));
    pU3->m_ArrayGroupController.Add(Entry(L"MISSING-1", 0, 1));  // not in the catalogue
    pU3->m_ArrayStandardController.Add(Entry(L"WRC-10", 1, 3, 1));
  }
};

TEST_F(ProjectMaterialTest, TotalsMergeTheSystemsByModelAndSize) {
  TestControllerPage page;
  BuildTwoSystems();
  m_pProject->m_CenterControlGroup.m_ArrayController.Add(Entry(L"CCM-64", 0, 2));
  m_pProject->m_CenterControlGroup.m_ArrayController.Add(Entry(L"GTW-128", 0, 0));  // nothing counted: purged
  m_pProject->m_CenterControlGroup.m_ArrayController.Add(Entry(L"WRC-10", 0, 1));
  auto* pGroup = new CCenterControlGroup;  // ignored outside the Brio series
  pGroup->m_ArrayController.Add(Entry(L"CCM-64", 0, 5));
  m_pProject->m_CenterControllers.Add(pGroup);
  ASSERT_EQ(m_pProject->IsAllBrioSystem(), 0);

  CProjectMaterial& totals = m_pProject->m_ProjectMaterial;
  const int nRows = totals.Collect();
  ASSERT_EQ(CountsOf(totals.m_UnitAr), (Counts{{L"HPX-504", 2}, {L"CS4-56", 2}, {L"CS4-28", 1}}));
  const CMUnit& cassette = *totals.m_UnitAr[1];
  EXPECT_EQ(cassette.m_szProductName, CString(L"Four-way cassette"));  // the first system's
  EXPECT_EQ(cassette.m_szSeries, CString());
  EXPECT_EQ(cassette.m_szKind, CString(L"Indoor Unit"));
  EXPECT_EQ(cassette.m_szPrefix, CString(L"CS4"));
  EXPECT_EQ(totals.m_UnitAr[0]->m_szCombination, CString(L"HPX-224+HPX-280"));
  EXPECT_EQ(CountsOf(totals.m_BranchAr), (Counts{{L"BJ-22", 2}, {L"BJM-01", 2}}));
  // Each system: the joint's pipe, its units' pipes and the unit pipes
  // 19.05,9.52 and 22.22,9.52 of 1.0 m.
  EXPECT_EQ(PipesOf(totals.m_PipeAr), (Pipes{{Marked(L"7/8"), (10 + 1) + (8 + 1)},
                                             {Marked(L"3/4"), 1 + 1},
                                             {Marked(L"5/8"), 2},
                                             {Marked(L"1/2"), 4 + 3},
                                             {Marked(L"3/8"), (10 + 2) + (8 + 2 + 2)},
                                             {Marked(L"1/4"), 4 + 3}}));
  // Controllers by catalogue kind within each system, a model of another kind
  // after them, then the central controllers.
  EXPECT_EQ(CountsOf(totals.m_ControllerAr), (Counts{{L"IRC-10", 1},
                                                     {L"WRC-10", 1 + 2 + 1},
                                                     {L"ODD-7", 2},
                                                     {L"MISSING-1", 1},
                                                     {L"GRC-16", 1},
                                                     {L"CCM-64", 2}}));
  std::vector<CString> names;
  for (const CController* pItem : totals.m_ControllerAr) names.push_back(pItem->m_szControlName);
  EXPECT_EQ(names[2], CString(L"Controller of another kind"));
  EXPECT_EQ(names[3], CString());
  EXPECT_EQ(names[5], CString(L"Central controller"));
  EXPECT_EQ(totals.m_MSBoxAr.GetSize() + totals.m_MP4Ar.GetSize() + totals.m_AhuBoxAr.GetSize() +
                totals.m_ZJTAr.GetSize(),
            0);
  EXPECT_EQ(nRows, 3 + 2 + 6 + 6);

  // Collecting again gives the same totals.
  EXPECT_EQ(totals.Collect(), nRows);
  EXPECT_EQ(CountsOf(totals.m_UnitAr), (Counts{{L"HPX-504", 2}, {L"CS4-56", 2}, {L"CS4-28", 1}}));
  EXPECT_EQ(totals.m_ControllerAr.GetSize(), 6);
}

TEST_F(ProjectMaterialTest, BrioProjectsTakeTheCentralGroupsInstead) {
  TestControllerPage page;
  // A project without systems counts as all Brio.
  m_pProject->m_CenterControlGroup.m_ArrayController.Add(Entry(L"WRC-10", 0, 4));
  for (int nGroup = 0; nGroup < 2; nGroup++) {
    auto* pGroup = new CCenterControlGroup;
    pGroup->m_ArrayController.Add(Entry(L"CCM-64", 3, nGroup == 0 ? 5 : 1));
    if (nGroup == 1) pGroup->m_ArrayController.Add(Entry(L"GTW-128", 0, 3));
    if (nGroup == 1) pGroup->m_ArrayController.Add(Entry(L"CCM-64", 0, -3));  // takes nothing away
    pGroup->m_ArrayController.Add(Entry(L"IRC-10", 0, 0));
    m_pProject->m_CenterControllers.Add(pGroup);
  }
  m_pProject->m_CenterControllers.InsertAt(1, static_cast<CCenterControlGroup*>(nullptr));
  ASSERT_EQ(m_pProject->IsAllBrioSystem(), 1);
  CProjectMaterial& totals = m_pProject->m_ProjectMaterial;
  EXPECT_EQ(totals.Collect(), 2);
  EXPECT_EQ(CountsOf(totals.m_ControllerAr), (Counts{{L"CCM-64", 6}, {L"GTW-128", 3}}));
  EXPECT_EQ(totals.m_ControllerAr[1]->m_szControlName, CString(L"BMS gateway"));
  m_pProject->m_CenterControllers.RemoveAt(1);
}

TEST(ProjectMaterialAlone, CollectWithoutAProjectIsEmpty) {
  CProject* pSaved = g_pProject;
  g_pProject = nullptr;
  CProjectMaterial totals;
  EXPECT_EQ(totals.Collect(), 0);
  EXPECT_EQ(totals.m_UnitAr.GetSize(), 0);
  g_pProject = pSaved;
}

}  // namespace material_count_test
