// The refrigerant system record: construction, the node list with its room
// rows, subtree deletion with the piping symbols, counts and tests, the deep
// copy, and the candidate list from the catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DiagramContainer.h"
#include "DrawEquipmentEditor.h"
#include "EquipmentSymbols.h"
#include "TestProjectWindow.h"
#include "ProductCatalogue.h"
#include "Project.h"
#include "TestCatalogue.h"

namespace {

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pMain = std::make_unique<TestProjectWindow>();
    m_pProject = std::make_unique<CProject>();
  }
  void TearDown() override {
    m_pProject.reset();
    m_pMain.reset();
  }

  // A system of the project, as the system manager makes it.
  CUnitSystem* NewSystem(const wchar_t* szName) {
    auto* pSystem = new CUnitSystem(2);
    pSystem->SetSystemName(szName);
    m_pProject->m_ArrayUnitSystem.Add(pSystem);
    return pSystem;
  }

  static void Link(CEquipmentMap*& pSlot, CEquipmentMap* pNode, CEquipmentMap* pParent) {
    CEquipmentMap::DeleteEmptyOutlet(pSlot);
    pSlot = pNode;
    pNode->m_pParent = pParent;
  }

  static CInUnitMap* NewIndoor(CUnit* pUnit, const wchar_t* szNo = L"") {
    auto* pIn = new CInUnitMap;
    pIn->m_pUnit = pUnit;
    pIn->m_szNo = szNo;
    return pIn;
  }

  std::unique_ptr<TestProjectWindow> m_pMain;  // the main window's answers, without a window
  std::unique_ptr<CProject> m_pProject;
};

TEST_F(SystemTest, NewSystemDefaults) {
  m_pProject->m_dbCoolWaterFlowRate = 50;
  auto pSystem = std::make_unique<CUnitSystem>(7);
  EXPECT_TRUE(pSystem->GetSystemName().IsEmpty());
  EXPECT_EQ(pSystem->m_nSystemStyle, 7);
  EXPECT_EQ(pSystem->GetConnectPipeStyle(), -1);
  EXPECT_EQ(pSystem->m_szEER, CString(L"3.2"));
  EXPECT_EQ(pSystem->getAhuType(), 1);
  EXPECT_EQ(pSystem->GetCalFirstBranchMedhod(), 2);
  EXPECT_EQ(pSystem->IsCustomSelectMode(), 0);
  EXPECT_EQ(pSystem->m_OutUnit.m_nCustomSelectMode, 0);
  EXPECT_EQ(pSystem->m_szSystemLabel, CString(L"System"));
  EXPECT_EQ(pSystem->GetEquipmentMapCount(), 0);
  EXPECT_EQ(pSystem->GetRowDataCount(), 0);
  EXPECT_EQ(pSystem->m_bCalculated, 0);
  EXPECT_DOUBLE_EQ(pSystem->m_dbCoolWaterFlowRate, 50);  // the project's water values
  EXPECT_DOUBLE_EQ(pSystem->m_dbCoolInletWaterTempature, 86);
  EXPECT_DOUBLE_EQ(pSystem->m_dbAllATH + pSystem->m_dbAllASH + pSystem->m_dbAllAHC + pSystem->m_dbODUATH, 0);
  for (double dbFactor : pSystem->m_dbCorrectFactor) EXPECT_DOUBLE_EQ(dbFactor, 1.0);
  EXPECT_DOUBLE_EQ(pSystem->m_dbHourFactorAr[YEAR_HOURS - 1], 0.7);
  EXPECT_EQ(pSystem->m_Material.m_pUnitSystem, pSystem.get());
  EXPECT_EQ(pSystem->Count(), 0);
  EXPECT_EQ(pSystem->StatisControlCount(), 0);

  const struct {
    int nStyle, nGroup;
  } groups[] = {{1, 2}, {-1, 0}, {2, 1}, {-1000, 1}};
  for (const auto& g : groups) {
    pSystem->SetConnectPipeStyle(g.nStyle);
    EXPECT_EQ(pSystem->get_groupType(), g.nGroup) << g.nStyle;
  }

  // Without a project a system takes the values a new project starts with.
  m_pProject.reset();
  auto pLoose = std::make_unique<CUnitSystem>(2);
  EXPECT_DOUBLE_EQ(pLoose->m_dbCoolInletWaterTempature, 86);
  EXPECT_DOUBLE_EQ(pLoose->m_dbHeatInletWaterTempature, 68);
  EXPECT_DOUBLE_EQ(pLoose->m_dbCoolWaterFlowRate, 45);
  EXPECT_DOUBLE_EQ(pLoose->m_dbHeatWaterFlowRate, 45);
}

TEST_F(SystemTest, CustomSelectModeReachesTheOutdoorRecords) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  pOut->SetOutUnit(&pSystem->m_OutUnit);
  pSystem->AddEquipmentMap(pOut);
  pSystem->SetCustomSelectMode(1);
  EXPECT_EQ(pSystem->IsCustomSelectMode(), 1);
  EXPECT_EQ(pSystem->m_OutUnit.m_nCustomSelectMode, 1);
  EXPECT_EQ(pSystem->getOutUnitMap(), pOut);
}

TEST_F(SystemTest, AddingNodesWithAndWithoutRoomRows) {
  const struct {
    int bRoomRows;
    bool bAhu;
    const wchar_t* szPrefix;
    const wchar_t* szRoom;  // null: no row is made
  } cases[] = {
      {1, false, L"ROOM", L"ROOM3"},
      {1, false, L"R-", L"R-3"},
      {1, true, L"R-", L"Room3"},  // an AHU's row takes the literal word
      {0, false, L"ROOM", nullptr},
      {0, true, L"ROOM", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szPrefix);
    m_pMain->m_bRoomRowMode = c.bRoomRows;
    m_pProject->m_szRoomPrefix = c.szPrefix;
    CUnitSystem* pSystem = NewSystem(L"North");
    for (int i = 0; i < 2; i++) {
      auto* pRow = new CRowData;
      m_pProject->m_ListRowData.AddTail(pRow);
      pSystem->AddRowData(pRow);
    }
    const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();
    pSystem->AddEquipmentMap(new COutUnitMap);

    CUnit unit;
    unit.m_szModel = L"W-28";
    unit.m_szCapacityTH = L"2.8";
    unit.m_szCapacityHC = L"3.2";
    CEquipmentMap* pNode = nullptr;
    CUnit** ppUnit = nullptr;
    if (c.bAhu) {
      auto* pAhu = new CAHUMap(nullptr);
      pAhu->m_Unit.CopyFrom(unit);
      ppUnit = &pAhu->m_pUnit;
      pNode = pAhu;
    } else {
      auto* pIn = NewIndoor(&unit);
      ppUnit = &pIn->m_pUnit;
      pNode = pIn;
    }
    EXPECT_EQ(pSystem->AddEquipmentMap(pNode), 2);
    EXPECT_EQ(pNode->m_nTemp, 1);
    EXPECT_EQ(pNode->GetUnitSystem(), pSystem);
    if (c.szRoom == nullptr) {
      EXPECT_EQ(pSystem->GetRowDataCount(), 2);
      EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows);
      continue;
    }
    ASSERT_EQ(pSystem->GetRowDataCount(), 3);
    CRowData* pRow = pSystem->GetRowData(2);
    EXPECT_EQ(pRow->m_szRoomName, CString(c.szRoom));
    EXPECT_EQ(pRow->m_szFloorName, CString(L"1"));
    EXPECT_EQ(pRow->m_szSystemName, CString(L"North"));
    EXPECT_EQ(pRow->m_Unit.m_szModel, CString(L"W-28"));
    EXPECT_EQ(pRow->m_szUnitCoolLoad + L"/" + pRow->m_szUnitHeatLoad, CString(L"2.8/3.2"));
    EXPECT_EQ(*ppUnit, &pRow->m_Unit);
    EXPECT_EQ(m_pProject->m_ListRowData.GetTail(), pRow);
    EXPECT_EQ(pSystem->GetUnitIndex(&pRow->m_Unit), 2);
    EXPECT_EQ(pSystem->GetRowDataByUnit(&pRow->m_Unit), pRow);
  }
  // An indoor unit without a unit record still gets its row.
  m_pMain->m_bRoomRowMode = 1;
  CUnitSystem* pSystem = NewSystem(L"Empty");
  auto* pIn = new CInUnitMap;
  pSystem->AddEquipmentMap(pIn);
  ASSERT_EQ(pSystem->GetRowDataCount(), 1);
  EXPECT_EQ(pIn->m_pUnit, &pSystem->GetRowData(0)->m_Unit);
  EXPECT_TRUE(pSystem->GetRowData(0)->m_szUnitCoolLoad.IsEmpty());
}

// A piping editor holding the symbols of a system's nodes.
class SystemWithEditor : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    m_pEditor = std::make_unique<CDrawEquipmentEditor>();
    m_pEditor->SetDiagramEntityContainer(&m_Container);
  }
  void TearDown() override {
    SystemTest::TearDown();
    m_pEditor.reset();
  }

  template <class Symbol, class Node>
  Symbol* Show(Node* pNode, Symbol*& pField) {
    pField = new Symbol(pNode);
    m_pEditor->AddObject(pField);
    return pField;
  }

  CContainer m_Container;
  std::unique_ptr<CDrawEquipmentEditor> m_pEditor;
};

TEST_F(SystemWithEditor, DeletingASubtreeTakesItsSymbolsAndRows) {
  m_pMain->m_bRoomRowMode = 1;
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  auto* pBox = new CMP4Map;
  auto* pLeft = new CInUnitMap;
  auto* pBelow = new CInUnitMap;
  auto* pOther = new CInUnitMap;
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, pBox, pLeft, pBelow, pOther})
    pSystem->AddEquipmentMap(pNode);
  ASSERT_EQ(pSystem->GetRowDataCount(), 3);
  Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
  Link(pJoint->RIGHT_EQUIPMENT, pBox, pJoint);
  Link(pJoint->LEFT_EQUIPMENT, pLeft, pJoint);
  Link(pBox->NEXTEQUIPMENT2, pBelow, pBox);
  CEntity* pOutSymbol = Show(pOut, pOut->m_pDrawOutMap);
  CEntity* pJointSymbol = Show(pJoint, pJoint->m_pDrawMp2Map);
  Show(pBox, pBox->m_pDrawMp4Map);
  Show(pLeft, pLeft->m_pDrawInMap);
  Show(pBelow, pBelow->m_pDrawInMap);
  Show(pOther, pOther->m_pDrawInMap);
  CEntity* pNilSymbol = Show(static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT1), static_cast<CNILUnitMap*>(pBox->NEXTEQUIPMENT1)->m_pDrawNILUnitMap);
  ASSERT_EQ(m_Container.GetSize(), 7);

  // Nothing happens for no symbol, the outdoor unit, or a symbol of no node of the system.
  CDrawMp2Map stranger(nullptr);
  for (CEntity* pEntity : {static_cast<CEntity*>(nullptr), pOutSymbol, static_cast<CEntity*>(&stranger)})
    EXPECT_EQ(pSystem->DeleteEquipmentMap(pEntity), 6);
  EXPECT_EQ(m_Container.GetSize(), 7);

  // The joint goes with the distributor, both indoor units and the empty
  // outlet's symbol; the rows leave the system but stay in the project.
  EXPECT_EQ(pSystem->DeleteEquipmentMap(pJointSymbol), 2);
  EXPECT_EQ(m_Container.GetSize(), 2);
  EXPECT_TRUE(m_pEditor->IsHave(pOutSymbol));
  EXPECT_FALSE(m_pEditor->IsHave(pNilSymbol));
  EXPECT_EQ(pSystem->GetEquipmentMap(0), pOut);
  EXPECT_EQ(pSystem->GetEquipmentMap(1), pOther);
  EXPECT_EQ(pSystem->GetRowDataCount(), 1);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 3);

  // An empty outlet's symbol: only the symbol goes.
  auto* pNil = static_cast<CNILUnitMap*>(pOut->NEXTEQUIPMENT = new CNILUnitMap(pOut));
  CEntity* pNilOfOut = Show(pNil, pNil->m_pDrawNILUnitMap);
  EXPECT_EQ(pSystem->DeleteEquipmentMap(pNilOfOut), 2);
  EXPECT_FALSE(m_pEditor->IsHave(pNilOfOut));
  pNil->m_pDrawNILUnitMap = nullptr;
}

TEST_F(SystemWithEditor, DeletingOneJointKeepsItsSubtree) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  auto* pIn = new CInUnitMap;
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, pIn}) pSystem->AddEquipmentMap(pNode);
  Link(pJoint->RIGHT_EQUIPMENT, pIn, pJoint);
  Link(pOut->NEXTEQUIPMENT, pIn, pOut);  // the editor moves the kept subtree up before deleting
  pJoint->RIGHT_EQUIPMENT = nullptr;
  Show(pJoint, pJoint->m_pDrawMp2Map);
  auto* pPlaceholder = static_cast<CNILUnitMap*>(pJoint->LEFT_EQUIPMENT);
  Show(pPlaceholder, pPlaceholder->m_pDrawNILUnitMap);  // goes with the joint that owns it
  EXPECT_EQ(pSystem->DeleteMP2EquipmentMap(pJoint), 2);
  EXPECT_EQ(m_Container.GetSize(), 0);
  EXPECT_EQ(pSystem->GetEquipmentMapIndex(pIn), 1);
  CMP2Map stranger;
  EXPECT_EQ(pSystem->DeleteMP2EquipmentMap(&stranger), 2);
  pSystem->RemoveEquipmentAt(5);  // out of range: nothing
  pSystem->RemoveEquipmentAt(&stranger);
  EXPECT_EQ(pSystem->GetEquipmentMapCount(), 2);
}

TEST_F(SystemTest, CountsAndTestsOverTheNodes) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  auto* pKit = new CAHUBoxMap(pJoint);
  auto* pAhu = new CAHUMap(pKit);
  auto* pBox = new CMSMap(1);
  auto* pMP4 = new CMP4Map;
  CInUnitMap* arIn[] = {NewIndoor(nullptr, L"IDU1"), NewIndoor(nullptr, L"IDU2"), NewIndoor(nullptr, L"IDU4")};
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, arIn[0], pKit, pAhu, arIn[1], pBox,
                                                                     pMP4, arIn[2]})
    pSystem->AddEquipmentMap(pNode);
  Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
  arIn[0]->MoveWindow(CPoint(300, 10));
  arIn[1]->MoveWindow(CPoint(420, 10));
  arIn[2]->MoveWindow(CPoint(-5, 10));
  pJoint->SetID(17);

  EXPECT_EQ(pSystem->GetInUnitCount(0), 3);
  EXPECT_EQ(pSystem->GetInUnitCount(1), 4);
  EXPECT_EQ(pSystem->GetBranchMapCount(), 1);
  EXPECT_EQ(pSystem->GetMP4BoxMapCount(), 1);
  EXPECT_EQ(pSystem->GetMSBoxMapCount(), 1);
  EXPECT_EQ(pSystem->getAHUKitQuantity(), 1);
  EXPECT_EQ(pSystem->GetPipeCount(), 8);  // not the outdoor unit and the AHU; the kit twice
  EXPECT_EQ(pSystem->IsHaveMP4(), 1);
  EXPECT_EQ(pSystem->IsHaveMSBox(), 1);
  EXPECT_EQ(pSystem->IsHaveAhuEquipment(), 1);
  EXPECT_EQ(pSystem->IsHaveAhuMp2(), 0);
  pAhu->LAST_EQUIPMENT3 = pJoint;
  EXPECT_EQ(pSystem->IsHaveAhuMp2(), 1);
  pAhu->LAST_EQUIPMENT3 = nullptr;
  EXPECT_EQ(pSystem->GetNextInUnitDefaultNo(), 3);
  m_pProject->m_szIndoorUnitPrefix = L"IU-";
  EXPECT_EQ(pSystem->GetNextInUnitDefaultNo(), 1);
  EXPECT_EQ(pSystem->GetNoIUAtSystem(arIn[1]), 1);
  CInUnitMap stranger;
  EXPECT_EQ(pSystem->GetNoIUAtSystem(&stranger), 2);
  EXPECT_EQ(pSystem->GetMaxRightAxisInUnitPoint(), 420);
  EXPECT_EQ(pSystem->getEquipmentByID(17), pJoint);
  EXPECT_EQ(pSystem->getEquipmentByID(-1), pOut);  // every node starts with -1
  EXPECT_EQ(pSystem->getEquipmentByID(99), nullptr);
  EXPECT_EQ(pSystem->GetFirstBranchMap(), pJoint);
  EXPECT_EQ(pSystem->GetOutUnitMap(), pOut);
  EXPECT_EQ(pSystem->GetEquipmentMap(9), nullptr);
  CUnit unit;
  arIn[2]->m_pUnit = &unit;
  EXPECT_EQ(pSystem->IsHaveLayeredUnit(&unit), 1);
  CUnit other;
  EXPECT_EQ(pSystem->IsHaveLayeredUnit(&other), 0);

  CUnitSystem* pEmpty = NewSystem(L"S2");
  EXPECT_EQ(pEmpty->GetMaxRightAxisInUnitPoint(), 0);
  EXPECT_EQ(pEmpty->GetFirstBranchMap(), nullptr);
  EXPECT_EQ(pEmpty->GetNoIUAtSystem(&stranger), -1);
  EXPECT_EQ(pEmpty->IsHaveAhuEquipment(), 0);
}

TEST_F(SystemTest, RowListOperations) {
  CUnitSystem* pSystem = NewSystem(L"S1");
  CRowData* arRows[3];
  for (CRowData*& pRow : arRows) {
    pRow = new CRowData;
    m_pProject->m_ListRowData.AddTail(pRow);
  }
  arRows[2]->m_Unit.m_nStyle = 1;
  arRows[2]->m_Unit.m_szContents = L"Heat Recovery";
  for (CRowData* pRow : arRows) pSystem->AddRowData(pRow);
  EXPECT_EQ(pSystem->m_nSystemStyle, 1);  // the style and contents of the last row added
  EXPECT_EQ(pSystem->m_szContents, CString(L"Heat Recovery"));
  EXPECT_EQ(pSystem->IsHaveRowData(arRows[1]), 1);
  pSystem->DeleteRowData(&arRows[1]->m_Unit);
  EXPECT_EQ(pSystem->IsHaveRowData(arRows[1]), 0);
  EXPECT_EQ(pSystem->GetRowData(1), arRows[2]);
  EXPECT_EQ(pSystem->GetRowData(2), nullptr);
  EXPECT_EQ(pSystem->GetRowData(-1), nullptr);
  pSystem->RemoveData(0);
  EXPECT_EQ(pSystem->GetRowData(0), arRows[2]);
  pSystem->DeleteRowData(arRows[2]);
  EXPECT_EQ(pSystem->GetRowDataCount(), 0);
  EXPECT_EQ(pSystem->GetUnitIndex(&arRows[0]->m_Unit), -1);
  EXPECT_EQ(pSystem->DeleteRowDataFromList(arRows[0], m_pProject->m_ListRowData), 2);
  delete arRows[0];
}

TEST_F(SystemTest, CandidatesFromTheCatalogue) {
  TestCatalogue catalogue;
  auto add = [&](const wchar_t* szProduct, const wchar_t* szContents, const wchar_t* szInOut, const wchar_t* szStyle,
                 const wchar_t* szCatalog) {
    CIndexContent& record = catalogue.Add(szProduct, szContents, L"HPX");
    record.m_szInOrOut = szInOut;
    record.m_szStyle = szStyle;
    record.m_szIduCatalog = szCatalog;
  };
  add(L"Wall", L"Heat Pump", L"IN", L"VRF", L"DC IDU");
  add(L"Duct", L"Heat Pump", L"IN", L"VRF", L"2nd DC IDU");
  add(L"Cassette", L"Heat Pump", L"IN", L"VRF", L"DC IDU");
  add(L"Console", L"Heat Pump", L"IN", L"VRF", L"");
  add(L"Outdoor", L"Heat Pump", L"OUT", L"VRF", L"DC IDU");
  add(L"Multi wall", L"Heat Pump", L"IN", L"MULTI", L"DC IDU");
  add(L"Recovery wall", L"Heat Recovery", L"IN", L"VRF", L"DC IDU");
  add(L"Lower case", L"heat pump", L"IN", L"VRF", L"DC IDU");

  CUnitSystem* pSystem = NewSystem(L"S1");
  pSystem->m_szContents = L"Heat Pump";
  pSystem->m_szRefrigerant = L"R410A";
  const struct {
    const wchar_t* szCatalog;
    std::vector<const wchar_t*> products;
  } cases[] = {
      {L"", {L"Wall", L"Duct", L"Cassette", L"Console"}},
      {L"DC IDU", {L"Wall", L"Cassette"}},
      {L"2nd DC IDU", {L"Duct"}},
      {L"dc idu", {}},
  };
  for (const auto& c : cases) {
    pSystem->RefreshUnitAr(c.szCatalog);
    ASSERT_EQ(pSystem->m_UnitAr.GetSize(), static_cast<INT_PTR>(c.products.size())) << CStringA(c.szCatalog).GetString();
    for (size_t i = 0; i < c.products.size(); i++) {
      const CUnit* pUnit = pSystem->m_UnitAr[static_cast<INT_PTR>(i)];
      EXPECT_EQ(pUnit->m_szProductName, CString(c.products[i]));
      EXPECT_EQ(pUnit->m_nStyle, 2);
      EXPECT_EQ(pUnit->m_szContents, CString(L"Heat Pump"));
      EXPECT_EQ(pUnit->m_szSeries, CString(L"HPX"));
      EXPECT_EQ(pUnit->m_szRefrigerant, CString(L"R410A"));
    }
  }
  EXPECT_EQ(pSystem->m_UnitAr.GetSize(), 0);

  CStringArray arCatalogs;
  arCatalogs.Add(L"stale");
  pSystem->RefreshUnitAr(L"");
  pSystem->RefreshUnitCatalogAr(arCatalogs);
  ASSERT_EQ(arCatalogs.GetSize(), 2);
  EXPECT_EQ(arCatalogs[0], CString(L"DC IDU"));
  EXPECT_EQ(arCatalogs[1], CString(L"2nd DC IDU"));
  EXPECT_EQ(pSystem->m_UnitAr.GetSize(), 0);
  g_pProductCatalogue = nullptr;
  pSystem->RefreshUnitAr(L"");
  EXPECT_EQ(pSystem->m_UnitAr.GetSize(), 0);
}

// The source of the deep copy: the outdoor unit, a joint with an indoor unit
// on the right and a box on the left; port 1 of the box an indoor unit, its
// main outlet a distributor with an indoor unit on outlet 2; and an AHU fed by
// a kit on the joint's branch and, through its extra link, by a second kit.
class SystemCopy : public SystemWithEditor {
 protected:
  void SetUp() override {
    SystemWithEditor::SetUp();
    m_pMain->m_bRoomRowMode = 1;
    m_pSource = NewSystem(L"Source");
    m_pSource->SetConnectPipeStyle(1);
    m_pSource->m_szContents = L"Heat Recovery";
    m_pSource->m_OutUnit.m_szModel = L"HRX-560";
    m_pSource->m_OutUnit.m_szUnitModelAr.Add(L"HRX-280");
    m_pSource->m_OutUnit.m_szNo = L"ODU1";
    auto* pCandidate = new CUnit;
    pCandidate->m_szProductName = L"Wall";
    m_pSource->m_UnitAr.Add(pCandidate);

    pOut = new COutUnitMap;
    pOut->SetOutUnit(&m_pSource->m_OutUnit);
    pJoint = new CMP2Map;
    pJoint->Model = L"BJ-02";
    pBox = new CMSMap(1);
    pBox->Model = L"MS-4";
    pBox->SetCount(4);
    pBox->MAIN_MS = 1;
    pMP4 = new CMP4Map;
    pMP4->Count = 2;
    for (int i = 0; i < 3; i++) {
      units[i].m_szModel.Format(L"W-%d", 22 + i);
      units[i].m_szCapacityTH = L"2.2";
      pIn[i] = NewIndoor(nullptr, L"IDU");
      pIn[i]->RoomName.Format(L"Office %d", i);
    }
    pKit = new CAHUBoxMap(nullptr);
    pKit2 = new CAHUBoxMap(nullptr);
    pKit2->m_bConnectNextAHUMapIsAssist = 1;
    pAhu = new CAHUMap(nullptr);
    pAhu->SetAhuName(L"Hall");
    for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{pOut, pJoint, pIn[0], pBox, pIn[1], pMP4, pIn[2],
                                                                       pKit, pAhu, pKit2})
      m_pSource->AddEquipmentMap(pNode);
    // The rows of the source's units were made as the nodes came in.
    for (int i = 0; i < 3; i++) {
      pIn[i]->m_pUnit->CopyFrom(units[i]);
      pIn[i]->pipe.m_dbLength = 5 + i;
    }
    Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
    Link(pJoint->RIGHT_EQUIPMENT, pIn[0], pJoint);
    Link(pJoint->LEFT_EQUIPMENT, pBox, pJoint);
    Link(pBox->NEXTEQUIPMENT1, pIn[1], pBox);
    Link(pBox->NEXTEQUIPMENT2, pKit, pBox);
    Link(pBox->NEXTEQUIPMENT_MAIN, pMP4, pBox);
    Link(pMP4->NEXTEQUIPMENT2, pIn[2], pMP4);
    Link(pKit->NEXTEQUIPMENT, pAhu, pKit);
    CEquipmentMap::DeleteEmptyOutlet(pKit2->NEXTEQUIPMENT);
    pKit2->NEXTEQUIPMENT = pAhu;
    pAhu->LAST_EQUIPMENT2 = pKit2;
  }

  CUnitSystem* m_pSource = nullptr;
  COutUnitMap* pOut;
  CMP2Map* pJoint;
  CMSMap* pBox;
  CMP4Map* pMP4;
  CInUnitMap* pIn[3];
  CAHUBoxMap *pKit, *pKit2;
  CAHUMap* pAhu;
  CUnit units[3];
};

TEST_F(SystemCopy, CopyMirrorsNodesLinksParentsAndRows) {
  m_pProject->m_szOutdoorUnitPrefix = L"OU";
  CUnitSystem* pCopy = NewSystem(L"Copy");
  pCopy->m_dbCoolWaterFlowRate = 60;
  // The copy's own nodes and rows go first; its rows leave the project.
  auto* pOldRow = new CRowData;
  pOldRow->m_szRoomName = L"old row";
  m_pProject->m_ListRowData.AddTail(pOldRow);
  pCopy->AddRowData(pOldRow);
  pCopy->AddEquipmentMap(new COutUnitMap);
  const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();

  *pCopy = *m_pSource;
  EXPECT_EQ(pCopy->GetSystemName(), CString(L"Copy"));
  EXPECT_DOUBLE_EQ(pCopy->m_dbCoolWaterFlowRate, 60);
  EXPECT_EQ(pCopy->GetConnectPipeStyle(), 1);
  EXPECT_EQ(pCopy->m_szContents, CString(L"Heat Recovery"));
  EXPECT_EQ(pCopy->m_OutUnit.m_szModel, CString(L"HRX-560"));
  ASSERT_EQ(pCopy->m_UnitAr.GetSize(), 1);
  EXPECT_NE(pCopy->m_UnitAr[0], m_pSource->m_UnitAr[0]);
  EXPECT_EQ(pCopy->m_UnitAr[0]->m_szProductName, CString(L"Wall"));

  ASSERT_EQ(pCopy->GetEquipmentMapCount(), m_pSource->GetEquipmentMapCount());
  for (int i = 0; i < pCopy->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pFrom = m_pSource->GetEquipmentMap(i);
    CEquipmentMap* pTo = pCopy->GetEquipmentMap(i);
    EXPECT_NE(pFrom, pTo);
    EXPECT_EQ(pTo->getType(), pFrom->getType());
    EXPECT_EQ(pTo->m_nTemp, pFrom->m_nTemp);
    EXPECT_EQ(pTo->GetUnitSystem(), pCopy);
    EXPECT_DOUBLE_EQ(pTo->GetLength(), pFrom->GetLength());
    // Every parent names the node at the same position, except the kit's (below).
    if (i == 7) continue;
    const int nParent = m_pSource->GetEquipmentMapIndex(pFrom->m_pParent);
    EXPECT_EQ(pCopy->GetEquipmentMapIndex(pTo->m_pParent), nParent) << i;
  }
  auto at = [&](int i) { return pCopy->GetEquipmentMap(i); };
  auto* pOutCopy = static_cast<COutUnitMap*>(at(0));
  auto* pJointCopy = static_cast<CMP2Map*>(at(1));
  auto* pBoxCopy = static_cast<CMSMap*>(at(3));
  auto* pMP4Copy = static_cast<CMP4Map*>(at(5));
  auto* pKitCopy = static_cast<CAHUBoxMap*>(at(7));
  auto* pAhuCopy = static_cast<CAHUMap*>(at(8));
  auto* pKit2Copy = static_cast<CAHUBoxMap*>(at(9));
  EXPECT_EQ(pOutCopy->NEXTEQUIPMENT, at(1));
  EXPECT_EQ(pJointCopy->RIGHT_EQUIPMENT, at(2));
  EXPECT_EQ(pJointCopy->LEFT_EQUIPMENT, at(3));
  EXPECT_EQ(pJointCopy->Model, CString(L"BJ-02"));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT1, at(4));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT2, at(7));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT_MAIN, at(5));
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT3->getType(), EQUIPMENT_NIL);  // the copy's own placeholder
  EXPECT_EQ(pBoxCopy->NEXTEQUIPMENT3->m_pParent, pBoxCopy);
  EXPECT_EQ(pBoxCopy->GetCount(), 4);
  EXPECT_EQ(pBoxCopy->Model, CString(L"MS-4"));
  EXPECT_EQ(pMP4Copy->NEXTEQUIPMENT2, at(6));
  EXPECT_EQ(pMP4Copy->Count, 2);
  EXPECT_EQ(pKitCopy->NEXTEQUIPMENT, pAhuCopy);
  EXPECT_EQ(pKit2Copy->NEXTEQUIPMENT, pAhuCopy);
  EXPECT_EQ(pAhuCopy->m_pParent, pKitCopy);
  EXPECT_EQ(pAhuCopy->LAST_EQUIPMENT2, pKit2Copy);
  EXPECT_EQ(pAhuCopy->LAST_EQUIPMENT1, nullptr);
  EXPECT_EQ(pAhuCopy->GetAhuName(), CString(L"Hall"));
  // The kit's parent is the box: not among the kinds whose parent a port sets.
  EXPECT_EQ(pKitCopy->m_pParent, nullptr);
  EXPECT_EQ(pKit->m_pParent, pBox);

  // The outdoor unit refers to the copy's own record and takes the editor's
  // next free number.
  EXPECT_EQ(pOutCopy->GetOutUnit(), &pCopy->m_OutUnit);
  EXPECT_EQ(pOutCopy->GetNo(), 1);
  EXPECT_EQ(pCopy->m_OutUnit.m_szNo, CString(L"OU1"));

  // Three new rows, one per indoor unit, in the copy and in the project.
  ASSERT_EQ(pCopy->GetRowDataCount(), 3);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows - 1 + 3);
  for (POSITION pos = m_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;)
    EXPECT_NE(m_pProject->m_ListRowData.GetNext(pos)->m_szRoomName, CString(L"old row"));
  for (int i = 0; i < 3; i++) {
    auto* pInCopy = static_cast<CInUnitMap*>(at(i == 0 ? 2 : i == 1 ? 4 : 6));
    CRowData* pRow = pCopy->GetRowData(i);
    EXPECT_EQ(pInCopy->m_pUnit, &pRow->m_Unit);
    EXPECT_EQ(pRow->m_Unit.m_szModel, units[i].m_szModel);
    CString szRoom;
    szRoom.Format(L"ROOM%d", i + 1);
    EXPECT_EQ(pRow->m_szRoomName, szRoom);
    EXPECT_EQ(pRow->m_szSystemName, CString(L"Copy"));
    EXPECT_EQ(pInCopy->RoomName, pIn[i]->RoomName);
    EXPECT_EQ(pInCopy->m_szNo, CString(L"IDU"));
  }
  // The source is untouched.
  EXPECT_EQ(pJoint->RIGHT_EQUIPMENT, pIn[0]);
  EXPECT_EQ(pAhu->LAST_EQUIPMENT2, pKit2);
  EXPECT_EQ(m_pSource->GetRowDataCount(), 4);  // three indoor units and the AHU
}

TEST_F(SystemCopy, CopyWithoutRoomRowsGivesTheUnitsRecordsOfTheirOwn) {
  m_pMain->m_bRoomRowMode = 0;
  m_pEditor.reset();
  CUnitSystem* pCopy = NewSystem(L"Copy");
  const INT_PTR nProjectRows = m_pProject->m_ListRowData.GetCount();
  *pCopy = *m_pSource;
  EXPECT_EQ(pCopy->GetRowDataCount(), 0);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), nProjectRows);
  auto* pInCopy = static_cast<CInUnitMap*>(pCopy->GetEquipmentMap(2));
  ASSERT_NE(pInCopy->m_pUnit, nullptr);
  EXPECT_NE(pInCopy->m_pUnit, pIn[0]->m_pUnit);
  EXPECT_EQ(pInCopy->m_pUnit->m_szModel, CString(L"W-22"));
  EXPECT_EQ(static_cast<COutUnitMap*>(pCopy->GetEquipmentMap(0))->GetNo(), 0);  // no editor: no number
  EXPECT_EQ(pCopy->m_OutUnit.m_szNo, CString());  // the number text is not copied with the record
}

// A node of a kind that is not copied leaves every link as the constructors made it.
TEST_F(SystemTest, CopyOfAnUnknownKindLinksNothing) {
  CUnitSystem* pSource = NewSystem(L"Source");
  auto* pOut = new COutUnitMap;
  auto* pJoint = new CMP2Map;
  pSource->AddEquipmentMap(pOut);
  pSource->AddEquipmentMap(pJoint);
  pSource->AddEquipmentMap(new CEquipmentMap(12));
  Link(pOut->NEXTEQUIPMENT, pJoint, pOut);
  CUnitSystem* pCopy = NewSystem(L"Copy");
  *pCopy = *pSource;
  ASSERT_EQ(pCopy->GetEquipmentMapCount(), 2);
  EXPECT_EQ(static_cast<COutUnitMap*>(pCopy->GetEquipmentMap(0))->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pCopy->GetEquipmentMap(1)->m_pParent, nullptr);
}

// A system that is overwritten lets go of its rows everywhere: the rooms that
// listed them no longer do, so copying into such a room later deletes nothing twice.
TEST_F(SystemTest, OverwritingASystemUnlinksItsRowsFromTheirRooms) {
  CFloor* pFloor = new CFloor;
  pFloor->m_szName = L"F1";
  m_pProject->m_ArrayFloor.Add(pFloor);
  CRoom* pRoom = pFloor->AddRoom();
  CUnitSystem* pTarget = NewSystem(L"Target");
  for (int i = 0; i < 2; i++) {
    auto* pRow = new CRowData;
    pRow->m_pRoom = pRoom;
    m_pProject->m_ListRowData.AddTail(pRow);
    pRoom->m_ListLinkedRow.AddTail(pRow);
    pTarget->AddRowData(pRow);
  }
  CUnitSystem* pSource = NewSystem(L"Source");
  *pTarget = *pSource;
  EXPECT_EQ(pTarget->GetRowDataCount(), 0);
  EXPECT_EQ(m_pProject->m_ListRowData.GetCount(), 0);
  EXPECT_EQ(pRoom->m_ListLinkedRow.GetCount(), 0);
  CRoom other;
  other.m_szRoomName = L"Copied";
  pRoom->CopyData(other);
  EXPECT_EQ(pRoom->m_szRoomName, CString(L"Copied"));
}

// A unit placed in room-row mode copies its room into the new row's record;
// deleting that room leaves no record pointing at it, and the wiring label
// falls back to the unit's number.
TEST_F(SystemTest, DeletingARoomClearsItFromCopiedUnits) {
  m_pMain->m_bRoomRowMode = 1;
  m_pProject->m_nSelection = 0;
  CFloor* pFloor = new CFloor;
  m_pProject->m_ArrayFloor.Add(pFloor);
  CRoom* pRoom = pFloor->AddRoom();
  pRoom->m_szRoomNo = L"R7";
  CUnit placed;
  placed.SetRoom(pRoom);
  CUnitSystem* pSystem = NewSystem(L"S1");
  CInUnitMap* pIn = NewIndoor(&placed, L"IDU9");
  pSystem->AddEquipmentMap(pIn);
  ASSERT_EQ(pSystem->GetRowDataCount(), 1);
  ASSERT_EQ(pIn->m_pUnit->GetRoom(), pRoom);
  auto* pOwn = NewIndoor(nullptr);
  pSystem->AddEquipmentMap(pOwn);
  m_pMain->m_bRoomRowMode = 0;
  auto* pLoose = new CInUnitMap;
  pLoose->m_pOwnUnit = new CUnit;
  pLoose->m_pOwnUnit->SetRoom(pRoom);
  pLoose->m_pUnit = pLoose->m_pOwnUnit;
  pSystem->AddEquipmentMap(pLoose);

  pFloor->DeleteRoomByName(L"R7");
  EXPECT_EQ(pIn->m_pUnit->GetRoom(), nullptr);
  EXPECT_EQ(pLoose->m_pUnit->GetRoom(), nullptr);
  EXPECT_EQ(pIn->GetElectricTitle(), CString(L"IDU9"));
  EXPECT_EQ(placed.GetRoom(), pRoom);  // a record the project does not hold is not its business
}

}  // namespace
