// Emptying a project and deleting its systems with the pages and diagrams
// open: the piping and wiring editors, their pages and the controller page
// forget what they showed.
#include <gtest/gtest.h>

#include <memory>

#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricSelectionDlg.h"
#include "EquipmentSymbols.h"
#include "Project.h"

namespace {

// The diagrams and pages that a new project empties.
class ProjectWithPages : public ::testing::Test {
 protected:
  // Both editors need a container before a test calls AddObject, because the tests count the
  // objects in m_PipingData and m_WiringData. The two global page pointers are set by hand, so
  // code that reaches a page through its global finds this fixture's page.
  void SetUp() override {
    m_pProject = std::make_unique<CProject>();
    m_pPiping = std::make_unique<CDrawEquipmentEditor>();
    m_pPiping->SetDiagramEntityContainer(&m_PipingData);
    m_pPage = std::make_unique<CDrawingDlg>();
    g_pDrawingDlg = m_pPage.get();  // as the page's initialisation does
    m_pWiringPage = std::make_unique<CElectricDrawDlg>();
    g_pElectriDrawDlg = m_pWiringPage.get();
    m_pWiring = std::make_unique<CElectricDrawEditor>();
    m_pWiring->SetDiagramEntityContainer(&m_WiringData);
    m_pControllers = std::make_unique<CElectricSelectionDlg>();
  }
  // The project goes first, while the editors and pages are still alive. Both editors go before
  // the containers they were given, since those are plain members and last until the fixture
  // itself is destroyed.
  void TearDown() override {
    m_pProject.reset();
    m_pControllers.reset();
    m_pWiring.reset();
    m_pWiringPage.reset();
    m_pPage.reset();
    m_pPiping.reset();
  }

  // The system goes straight into the project's array with no check of the name, so two systems
  // may share one. The returned pointer must not be used once the project has deleted the system.
  CUnitSystem* AddSystem(const wchar_t* szName) {
    auto* pSystem = new CUnitSystem(2);
    pSystem->SetSystemName(szName);
    m_pProject->m_ArrayUnitSystem.Add(pSystem);
    return pSystem;
  }

  std::unique_ptr<CProject> m_pProject;
  CContainer m_PipingData, m_WiringData;
  std::unique_ptr<CDrawEquipmentEditor> m_pPiping;
  std::unique_ptr<CDrawingDlg> m_pPage;
  std::unique_ptr<CElectricDrawDlg> m_pWiringPage;
  std::unique_ptr<CElectricDrawEditor> m_pWiring;
  std::unique_ptr<CElectricSelectionDlg> m_pControllers;
};

// The state is first set to values that differ from the ones expected after a reset, so a check
// can tell a field that was reset from one that was never touched.
TEST_F(ProjectWithPages, DeleteAllEmptiesTheProjectAndItsDiagrams) {
  CProject& p = *m_pProject;
  p.AddFloor();
  p.m_ListRowData.AddTail(new CRowData);
  CUnitSystem* pSystem = AddSystem(L"S1");
  auto* pOut = new COutUnitMap;
  pSystem->AddEquipmentMap(pOut);
  // The drawing object can now be reached from the unit and from the piping container, so
  // DeleteAll has to cope with both paths to it.
  pOut->m_pDrawOutMap = new CDrawOutMap(pOut);
  m_pPiping->AddObject(pOut->m_pDrawOutMap);
  m_pPiping->AddObject(new CDrawMp2Map(nullptr));
  // Four separate pointers name the same system. Each one would dangle after the deletion if it
  // were not cleared, so each is checked on its own below.
  m_pPiping->m_pUnitSystem = pSystem;
  m_pPage->m_pUnitSystem = pSystem;
  m_pWiring->m_pUnitSystem = pSystem;
  m_pWiringPage->m_pUnitSystem = pSystem;
  m_pWiring->AddObject(new CEquipmentEntity);
  // The null entry checks that emptying the array copes with an element that has no object behind
  // it.
  m_pWiring->m_EntityArray.Add(nullptr);
  auto* pGroup = new CCenterControlGroup;
  // The system sits in a group of the list and in the project's own central group. The list must
  // lose its groups, while the central group is a member that stays and only loses its systems.
  pGroup->AddUnitSystem(pSystem);
  p.m_CenterControllers.Add(pGroup);
  p.m_CenterControlGroup.AddUnitSystem(pSystem);
  CControlStyle style;
  m_pControllers->m_ControlSystemCatalogue.m_ControllerArray.Add(style);

  p.m_bPipeDraw = p.m_bEnd = 1;
  p.m_dbSummerDry = 100;
  p.m_dbWinterWet = 30;
  p.m_szProjectFilePath = L"/tmp/a.vrf";
  p.m_nLoadCalculation = 0;
  p.m_nUnit_Temp = p.m_nUnit_Load = 0;
  p.m_nUnit_AirFlowRate = p.m_nUnit_WaterFlowRate = 5;
  p.m_nHumidity = p.m_nSelectByCoolOrHeat = 1;
  p.m_szIndoorUnitPrefix = L"I";
  p.m_szRoomPrefix = L"R";
  // Kept: texts, selection, unit preset, indoor design conditions, pressure and site.
  p.m_szProjectName = L"Tower";
  p.m_nSelection = 0;
  p.m_nUnitMode = 2;
  p.m_dbCoolTemp = 77;
  p.m_dbCoolRH = 55;
  p.m_dbCoolWaterFlowRate = 60;
  p.m_szPress = L"90000";
  p.m_szLatitude = L"40";
  p.m_szSystemNamePrefix = L"Sys";

  p.DeleteAll();
  EXPECT_EQ(p.GetFloorCount(), 0);
  EXPECT_EQ(p.m_ArrayUnitSystem.GetSize(), 0);
  EXPECT_EQ(p.m_ListRowData.GetCount(), 0);
  EXPECT_EQ(m_PipingData.GetSize(), 0);
  EXPECT_EQ(m_pPiping->m_pUnitSystem, nullptr);
  EXPECT_EQ(m_pPage->m_pUnitSystem, nullptr);
  EXPECT_EQ(m_WiringData.GetSize(), 0);
  EXPECT_EQ(m_pWiring->m_pUnitSystem, nullptr);
  EXPECT_EQ(m_pWiringPage->m_pUnitSystem, nullptr);
  EXPECT_EQ(m_pWiring->m_EntityArray.GetSize(), 0);
  EXPECT_EQ(m_pControllers->m_ControlSystemCatalogue.m_ControllerArray.GetSize(), 0);  // reloaded
  EXPECT_EQ(p.m_CenterControllers.GetSize(), 0);
  EXPECT_EQ(p.m_CenterControlGroup.GetSysQuantity(), 0);

  EXPECT_EQ(p.m_bPipeDraw + p.m_bEnd, 0);
  EXPECT_DOUBLE_EQ(p.m_dbSummerDry, 95);
  EXPECT_DOUBLE_EQ(p.m_dbWinterWet, 42.8);
  EXPECT_TRUE(p.m_szProjectFilePath.IsEmpty());
  EXPECT_EQ(p.m_nLoadCalculation, 1);
  EXPECT_EQ(p.m_nUnit_Temp + p.m_nUnit_Load, 2);
  EXPECT_EQ(p.m_nUnit_AirFlowRate, 2);
  EXPECT_EQ(p.m_nUnit_WaterFlowRate, 1);  // 1, not the 3 of a new project
  EXPECT_EQ(p.m_nHumidity + p.m_nSelectByCoolOrHeat, 0);
  EXPECT_EQ(p.m_szIndoorUnitPrefix + p.m_szRoomPrefix, CString(L"IDUROOM"));
  EXPECT_EQ(p.m_szProjectName, CString(L"Tower"));
  EXPECT_EQ(p.m_nSelection, 0);
  EXPECT_EQ(p.m_nUnitMode, 2);
  EXPECT_DOUBLE_EQ(p.m_dbCoolTemp, 77);
  EXPECT_DOUBLE_EQ(p.m_dbCoolRH, 55);
  EXPECT_DOUBLE_EQ(p.m_dbCoolWaterFlowRate, 60);
  EXPECT_EQ(p.m_szPress, CString(L"90000"));
  EXPECT_EQ(p.m_szLatitude, CString(L"40"));
  // The system name prefix is kept, unlike the indoor unit and room prefixes checked above.
  EXPECT_EQ(p.m_szSystemNamePrefix, CString(L"Sys"));
}

TEST_F(ProjectWithPages, SystemsByNameAndTheirDeletion) {
  CUnitSystem* pFirst = AddSystem(L"North");
  CUnitSystem* pSecond = AddSystem(L"South");
  CUnitSystem* pTwin = AddSystem(L"North");
  CProject& p = *m_pProject;
  // Two systems are called North; the search returns the one added first, and it respects case.
  EXPECT_EQ(p.GetUnitSystem(L"North"), pFirst);
  EXPECT_EQ(p.GetUnitSystem(L"north"), nullptr);
  EXPECT_EQ(p.IsHaveUntiSystem(L"South"), 1);
  EXPECT_EQ(p.IsHaveUntiSystem(L"South", pSecond), 0);  // renaming a system to its own name
  EXPECT_EQ(p.IsHaveUntiSystem(L"North", pFirst), 1);   // the twin has it
  EXPECT_EQ(p.IsHaveUntiSystem(L"West"), 0);

  // Labels follow the position in the array, counted from 0, so the third system becomes System2.
  p.InitSystemName();
  EXPECT_EQ(pTwin->m_szSystemLabel, CString(L"System2"));
  auto* pGroup = new CCenterControlGroup;
  pGroup->AddUnitSystem(pFirst);
  pGroup->AddUnitSystem(pSecond);
  p.m_CenterControllers.Add(pGroup);
  m_pPiping->m_pUnitSystem = pFirst;
  // One call has to update the array, the groups, the piping editor and the labels. South moves
  // from position 1 to 0 and the twin from 2 to 1, and their labels follow.
  p.DeleteUnitSystem(pFirst);
  EXPECT_EQ(p.m_ArrayUnitSystem.GetSize(), 2);
  EXPECT_EQ(pGroup->GetSysQuantity(), 1);
  EXPECT_EQ(pGroup->GetUnitSystem(0), pSecond);
  EXPECT_EQ(m_pPiping->m_pUnitSystem, nullptr);
  EXPECT_EQ(pSecond->m_szSystemLabel, CString(L"System0"));
  EXPECT_EQ(pTwin->m_szSystemLabel, CString(L"System1"));

  // A system that is not in the project only leaves the groups.
  auto pLoose = std::make_unique<CUnitSystem>(2);
  pGroup->AddUnitSystem(pLoose.get());
  // The unique_ptr still owns this system, so DeleteUnitSystem must not free it; otherwise it
  // would be freed twice.
  p.DeleteUnitSystem(pLoose.get());
  EXPECT_EQ(pGroup->IsHaveUnitSystem(pLoose.get()), 0);
  EXPECT_EQ(p.m_ArrayUnitSystem.GetSize(), 2);

  // The group object survives this call and can still be read; it only loses South, its last
  // system.
  p.DeleteAllUnitSystem();
  EXPECT_EQ(p.m_ArrayUnitSystem.GetSize(), 0);
  EXPECT_EQ(pGroup->GetSysQuantity(), 0);
}

}  // namespace
