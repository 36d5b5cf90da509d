// Decoration-panel totals and control zones of a system.
#include <gtest/gtest.h>

#include <vector>

#include "ModelBuilding.h"
#include "ProductCatalogue.h"
#include "Project.h"

namespace {

// Gives indoor units chosen zone numbers and checks how their system lists, fills and thins out
// control zones, then how it totals decoration panels. Every test starts with a project and system
// of its own. Unit appends to whatever system m_pSystem points to, so the order of the calls is
// the order of the units. The panel test adds no units: it fills the bill of materials and a
// catalogue reached through a global pointer.
class ZonesTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pSystem = AddTestSystem(m_project, L"S"); }
  CInUnitMap* Unit(int nZone) {
    auto* pNode = new CInUnitMap;
    pNode->m_nControlZoneNo = nZone;
    m_pSystem->AddEquipmentMap(pNode);
    return pNode;
  }
  CProject m_project;
  CUnitSystem* m_pSystem = nullptr;
};

TEST_F(ZonesTest, ZoneNumbersInUse) {
  for (int nZone : {3, 1, 3, 2}) Unit(nZone);
  CStringArray zones;
  // The two units of zone 3 count once and the texts come sorted, so four units give three zones.
  EXPECT_EQ(m_pSystem->FindAllZoneNo(zones), 3);
  EXPECT_EQ(zones[0], CString(L"1"));
  EXPECT_EQ(zones[2], CString(L"3"));
  // Two units hold zone 3, but the one passed in, the first added, is left out of the count.
  EXPECT_EQ(m_pSystem->GetQuantityInUnitOfNo(3, static_cast<CInUnitMap*>(m_pSystem->GetEquipmentMap(0))), 1);
  Unit(5);
  // With 1, 2, 3 and 5 in use the default is the gap at 4, not 6.
  EXPECT_EQ(m_pSystem->GetDefaultControlZoneNo(), 4);
}

TEST_F(ZonesTest, UnitsWithoutZoneTakeTheSmallestFreeZoneInOrder) {
  // Zones already given, -1 for none; what each unit holds afterwards.
  struct Case {
    std::vector<int> zones;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{-1, -1, -1}, {1, 2, 3}},
      {{2, -1, 4, -1, -1}, {2, 1, 4, 3, 5}},
      {{-1, 1, -1, 0, 7}, {2, 1, 3, 0, 7}},  // 0 and zones far beyond the units block nothing below them
      {{-1, 3, 2, 1, 3}, {4, 3, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    CProject project;
    // Unit adds to this system, so each case starts without the zones of the one before; the
    // pointer is good only while project lives.
    m_pSystem = AddTestSystem(project, L"S");
    std::vector<CInUnitMap*> units;
    for (int nZone : c.zones) units.push_back(Unit(nZone));
    m_pSystem->InitAllZoneNo();
    std::vector<int> zones;
    for (const CInUnitMap* pIn : units) zones.push_back(pIn->m_nControlZoneNo);
    EXPECT_EQ(zones, c.expected);
  }
}

TEST_F(ZonesTest, OnlyTheFirstUnitOfAZoneKeepsItsControllers) {
  CInUnitMap* pAlone = Unit(2);
  CInUnitMap* pFirst = Unit(1);
  CInUnitMap* pSecond = Unit(1);
  for (CInUnitMap* pIn : {pAlone, pFirst, pSecond}) {
    Controller controller;
    controller.m_szControlModel = L"WRC-1";
    pIn->ControllAr.Add(controller);
    pIn->m_szControlModel = L"WRC-1";
  }
  // pSecond shares zone 1 with pFirst, which was added before it, so it loses both its list and
  // its model text.
  m_pSystem->CheckControllerOfZone();
  EXPECT_EQ(pAlone->ControllAr.GetSize(), 1);
  EXPECT_EQ(pFirst->ControllAr.GetSize(), 1);
  EXPECT_EQ(pSecond->ControllAr.GetSize(), 0);
  EXPECT_EQ(pSecond->m_szControlModel, CString());
}

TEST_F(ZonesTest, PanelsOfTheUnitItems) {
  CProductCatalogue catalogue;
  auto record = [](const wchar_t* szProduct, const wchar_t* szSeries, const wchar_t* szPanel) {
    CIndexContent content;
    content.m_szProductName = szProduct;
    content.m_szSeries = szSeries;
    content.m_szCassetteDecoPanel = szPanel;
    return content;
  };
  catalogue.AddIndexContent(record(L"Four-way cassette", L"VRF_2", L"PNL-CS4"));
  catalogue.AddIndexContent(record(L"Four-way cassette", L"VRF_3", L"PNL-CS4"));
  catalogue.AddIndexContent(record(L"Wall mounted unit", L"VRF_2", L""));
  g_pProductCatalogue = &catalogue;
  auto* pCassettes = new CMUnit;  // the bill of materials owns its items
  pCassettes->m_szProductName = L"Four-way cassette";
  pCassettes->m_szSeries = L"VRF_2";
  pCassettes->m_nCount = 3;
  auto* pWalls = new CMUnit;
  pWalls->m_szProductName = L"Wall mounted unit";
  pWalls->m_szSeries = L"VRF_2";
  pWalls->m_nCount = 2;
  m_pSystem->m_Material.m_UnitAr.Add(pCassettes);
  m_pSystem->m_Material.m_UnitAr.Add(pWalls);
  m_pSystem->StatisPanelAr();
  // The cassette's panel is recorded for two series, which gives two entries; the wall unit's
  // empty panel text gives none.
  ASSERT_EQ(m_pSystem->m_PanelAr.GetSize(), 2);
  EXPECT_EQ(m_pSystem->m_PanelAr[0]->m_nQuantity, 3);
  EXPECT_EQ(m_pSystem->m_PanelAr[1]->m_nQuantity, 3);  // both entries of the panel count the item
  EXPECT_EQ(m_pSystem->GetPanelInfo(pCassettes), m_pSystem->m_PanelAr[0]);
  EXPECT_EQ(m_pSystem->GetPanelInfo(pWalls), nullptr);
  // The catalogue is a local, so the global pointer must not outlive it.
  g_pProductCatalogue = nullptr;
}

}  // namespace
