// The demo project as the build writes it: a calculated design of the demo
// catalogue that opens and calculates again without a message.
#include <filesystem>

#include "CenterControl.h"
#include "IDPEx.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "PipingCalculation.h"
#include "ProductDb.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "testsupport/Text.h"
#include "win/paths.h"

namespace {

using testsupport::Utf8;

class DemoProjectTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    const std::filesystem::path demo = std::filesystem::current_path() / "Projects" / "Demo.vrf";
    ASSERT_TRUE(std::filesystem::exists(demo)) << "build the data first";
    m_pProject = std::make_unique<CProject>();
    ASSERT_EQ(m_pProject->OpenProjectData(CString(port::WindowsPath(demo.string()).c_str())), 1);
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  double Value(const CString& szSQL, const wchar_t* szColumn) {
    CAdoRecordSet rs(&m_pMain->m_AdoConnection);
    if (!rs.Open(szSQL) || rs.IsEOF()) return -1;
    return _wtof(FieldText(rs, szColumn));
  }
  double ModelCapacity(const wchar_t* szTable, const CString& szModel) {
    return Value(CString(L"select * from ") + szTable + L" where [Model+Model+Model] = " + SqlQuoted(szModel),
                 L"ModelCapacity");
  }

  std::unique_ptr<CProject> m_pProject;
};

// Both systems: the saved design has every pipe sized and both joints'
// models; opened on the catalogue, each calculates again without a message
// (any message box fails the test), because the reader has reloaded the
// indoor units' capacity indexes, which the file does not keep.
TEST_F(DemoProjectTest, IsACalculatedDesignThatCalculatesAgainSilently) {
  const struct {
    const char* szName;
    int nNodes;
    const char* szOutdoor;
    const char* szRatio;  // the indoor over the outdoor capacity index
  } cases[] = {
      {"System1", 6, "ODU1", "Combination ratio: 70.09%"},
      {"System2", 9, "ODU2", "Combination ratio: 68.25%"},
  };
  ASSERT_EQ(m_pProject->m_ArrayUnitSystem.GetSize(), 2);
  for (int k = 0; k < 2; ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.szName);
    CUnitSystem* pSystem = m_pProject->m_ArrayUnitSystem[k];
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(Utf8(pSystem->GetSystemName()), c.szName);
    ASSERT_EQ(pSystem->GetEquipmentMapCount(), c.nNodes);
    double dbIndoor = 0;
    for (int i = 1; i < pSystem->GetEquipmentMapCount(); ++i) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      SCOPED_TRACE(i);
      EXPECT_FALSE(pNode->pipe.m_szGasPipe.IsEmpty());
      EXPECT_FALSE(pNode->pipe.m_szLiquitPipe.IsEmpty());
      if (auto* pJoint = dynamic_cast<CMP2Map*>(pNode)) {
        EXPECT_FALSE(pJoint->Model.IsEmpty());
      }
      if (auto* pUnit = dynamic_cast<CInUnitMap*>(pNode)) {
        const CString& szModel = pUnit->m_pUnit->m_szModel;
        dbIndoor += ModelCapacity(szModel.Left(3) == L"CS4" ? L"IDU_CS4" : L"IDU_WALL", szModel);
      }
    }
    const COutUnit& out = pSystem->m_OutUnit;
    EXPECT_EQ(Utf8(out.m_szNo), c.szOutdoor);
    const double dbOutdoor = ModelCapacity(L"ODU_HPX_COMBINATION", out.m_szModel);
    ASSERT_GT(dbOutdoor, 0);
    EXPECT_EQ(pSystem->m_bCalculated, 0);  // the flag is not stored

    CPipingCalculation calc;
    calc.m_pUnitSystem = pSystem;
    ASSERT_EQ(calc.Calculate(1), 1);
    CString szRatio;
    szRatio.Format(L"Combination ratio: %.2f%%", dbIndoor / dbOutdoor * 100);
    EXPECT_EQ(Utf8(szRatio), c.szRatio);
    bool bRatio = false, bCharge = false;
    for (INT_PTR i = 0; i < pSystem->m_CalResultAr.GetSize(); ++i) {
      const CString& szLine = pSystem->m_CalResultAr[i];
      bRatio = bRatio || szLine == szRatio;
      bCharge = bCharge || (szLine.Find(L"Additional refrigerant charge: ") == 0 && _wtof(szLine.Mid(31)) > 0);
    }
    EXPECT_TRUE(bRatio);
    EXPECT_TRUE(bCharge);
    EXPECT_DOUBLE_EQ(_wtof(out.m_szModelCapacity), dbOutdoor);
  }
  // The second system's cassettes each have a wired controller, their zone's
  // (one zone a unit), and no second one in their controller lists; the
  // central controller serves both systems.
  for (CEquipmentMap* pNode : m_pProject->m_ArrayUnitSystem[1]->m_EquipmentAr) {
    if (auto* pUnit = dynamic_cast<CInUnitMap*>(pNode)) {
      EXPECT_EQ(Utf8(pUnit->m_szControlModel), "WRC-10");
      EXPECT_GT(pUnit->m_nControlZoneNo, 0);
      EXPECT_EQ(pUnit->m_ArrayStandardController.GetSize(), 0);
    }
  }
  EXPECT_EQ(m_pProject->m_CenterControlGroup.GetSysQuantity(), 2);
  ASSERT_EQ(m_pProject->m_CenterControlGroup.m_ArrayController.GetSize(), 1);
  EXPECT_EQ(Utf8(m_pProject->m_CenterControlGroup.m_ArrayController[0].m_szModel), "CCM-64");
}

// A save reads each product table once for the whole save; the file is byte
// for byte the one a save writes when every catalogue lookup queries the
// database on its own. That save is made while a table run bound to a second
// connection to the same database is alive: the save's run is that one, and
// it holds no table for the main window's connection.
TEST_F(DemoProjectTest, SavedInOneTableRunItIsTheSaveOfLookupsMadeOneByOne) {
  const CString szOnce = m_folder.Win("once.vrf");
  const CString szEach = m_folder.Win("each.vrf");
  ASSERT_EQ(m_pProject->SaveProjectToFile(szOnce), 1);
  {
    auto pOther = std::make_unique<CMProjectDlg>();
    ASSERT_EQ(pOther->OpenDatabase(L""), 1);
    CProductTableRun run;
    ASSERT_NE(CProductTableRun::Find(L"_INDEX"), nullptr);
    g_pMProjectDlg = m_pMain.get();
    g_pProjectWindow = m_pMain.get();
    ASSERT_EQ(CProductTableRun::Find(L"_INDEX"), nullptr);
    ASSERT_EQ(m_pProject->SaveProjectToFile(szEach), 1);
  }
  EXPECT_EQ(g_pMProjectDlg, m_pMain.get());
  const std::string once = m_folder.Read("once.vrf");
  EXPECT_EQ(once, m_folder.Read("each.vrf"));
  // The lookups found something: the outdoor units' drawings from the
  // combination table.
  CIDPEx tree;
  ASSERT_EQ(tree.Open(szOnce), 1);
  CString szDrawing;
  ASSERT_EQ(tree.GetSubValue(L"UnitSystem\\System0\\EquipmentAr\\Equipment0\\m_szDWGFile", szDrawing), 1);
  EXPECT_FALSE(szDrawing.IsEmpty());
}

}  // namespace
