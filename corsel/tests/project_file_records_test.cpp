// The system, node and pipe records of the project file, written into a tree
// in memory, edited the way old or damaged files differ, and read back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "IDPEx.h"
#include "NodeTexts.h"
#include "ProjectSamples.h"
#include "ProjectSaveCache.h"
#include "CustomSwitch.h"
#include "Units.h"
#include "testsupport/Text.h"

namespace {

using testsupport::Utf8;

CString Key(const wchar_t* szPattern, int n) {
  CString szKey;
  szKey.Format(szPattern, n);
  return szKey;
}

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFloor = AddTestFloor(m_project, 1, L"F1");
    m_pFloor->AddRoom()->m_pFloor = m_pFloor;
    m_pSystem = AddTestSystem(m_project, L"S");
    m_pSystem->SetConnectPipeStyle(-1);
    m_pOdu = new COutUnitMap;
    m_pOdu->SetOutUnit(&m_pSystem->m_OutUnit);
    m_pSystem->AddEquipmentMap(m_pOdu);
  }

  CIDPEx* Saved() {
    m_tree.SetSubValue(L"S", CString());
    CIDPEx* pItem = m_tree.GetSubItem(L"S");
    m_pSystem->SaveSystemData(pItem);
    return pItem;
  }
  CIDPEx* Record(int i) { return m_tree.GetSubItem(L"S\\EquipmentAr\\" + Key(L"Equipment%d", i)); }
  // A new system of the project read from the tree.
  CUnitSystem* Read() {
    auto* pSystem = new CUnitSystem(-1);
    m_project.m_ArrayUnitSystem.Add(pSystem);
    pSystem->ReadSystemData(m_tree.GetSubItem(L"S"));
    return pSystem;
  }
  CInUnitMap* Indoor(CEquipmentMap*& slot, CEquipmentMap* pHolder) {
    return samples::AddIndoor(m_project, *m_pSystem, slot, pHolder, m_pFloor->GetRoom(0));
  }

  CProject m_project;
  CFloor* m_pFloor = nullptr;
  CUnitSystem* m_pSystem = nullptr;
  COutUnitMap* m_pOdu = nullptr;
  CIDPEx m_tree;
};

TEST_F(RecordsTest, AnOutdoorUnitAloneKeepsItsEmptyOutlet) {
  Saved();
  int nNext = 0, nCount = 0;
  EXPECT_EQ(Record(0)->GetSubValue(L"NEXTEQUIPMENT", nNext), 1);
  EXPECT_EQ(nNext, -1);
  m_tree.GetSubItem(L"S\\EquipmentAr")->GetValue(nCount);
  EXPECT_EQ(nCount, 1);
  CUnitSystem* pRead = Read();
  ASSERT_EQ(pRead->GetEquipmentMapCount(), 1);
  auto* pOdu = static_cast<COutUnitMap*>(pRead->GetEquipmentMap(0));
  ASSERT_NE(pOdu->NEXTEQUIPMENT, nullptr);
  EXPECT_EQ(pOdu->NEXTEQUIPMENT->getType(), EQUIPMENT_NIL);
}

TEST_F(RecordsTest, OutdoorFallbackAndMissingLinks) {
  CMP2Map* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
  Indoor(pJoint->RIGHT_EQUIPMENT, pJoint);
  Saved();
  Record(0)->SetSubValue(L"NEXTEQUIPMENT", -1);   // falls back on node 1
  Record(1)->SetSubValue(L"LEFT_EQUIPMENT", 17);  // out of range: the empty outlet stays
  CUnitSystem* pRead = Read();
  auto* pOdu = static_cast<COutUnitMap*>(pRead->GetEquipmentMap(0));
  auto* pReadJoint = static_cast<CMP2Map*>(pRead->GetEquipmentMap(1));
  EXPECT_EQ(pOdu->NEXTEQUIPMENT, pReadJoint);
  EXPECT_EQ(pReadJoint->m_pParent, pOdu);
  EXPECT_EQ(pReadJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pReadJoint->RIGHT_EQUIPMENT, pRead->GetEquipmentMap(2));
}

TEST_F(RecordsTest, ADistributorParentsOnlyIndoorUnits) {
  auto* pBox = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP4Map);
  Indoor(pBox->NEXTEQUIPMENT1, pBox);
  samples::Put(*m_pSystem, pBox->NEXTEQUIPMENT2, pBox, new CMP2Map);
  Saved();
  CUnitSystem* pRead = Read();
  auto* pReadBox = static_cast<CMP4Map*>(pRead->GetEquipmentMap(1));
  EXPECT_EQ(pReadBox->NEXTEQUIPMENT1->m_pParent, pReadBox);
  EXPECT_EQ(pReadBox->NEXTEQUIPMENT2, pRead->GetEquipmentMap(3));
  EXPECT_EQ(pReadBox->NEXTEQUIPMENT2->m_pParent, nullptr);
}

TEST_F(RecordsTest, SystemKeysAndTheirOlderForms) {
  m_pSystem->m_nCalFirstBranchMedhod = 3;
  Saved();
  CIDPEx* pItem = m_tree.GetSubItem(L"S");
  EXPECT_EQ(Read()->m_nCalFirstBranchMedhod, 3);
  pItem->SetSubValue(L"m_nCalFirstBranchMethod", 1);
  EXPECT_EQ(Read()->m_nCalFirstBranchMedhod, 3);  // the newer key wins
  std::string key = "CalFirstBranchMedhod";
  pItem->GetData()->DeleteSubKey(key.data());
  EXPECT_EQ(Read()->m_nCalFirstBranchMedhod, 1);
  key = "m_nConnectPiptStyle";
  pItem->GetData()->DeleteSubKey(key.data());
  pItem->SetSubValue(L"m_nThreeStyle", 1);
  EXPECT_EQ(Read()->GetConnectPipeStyle(), 1);
  key = "m_nThreeStyle";
  pItem->GetData()->DeleteSubKey(key.data());
  EXPECT_EQ(Read()->GetConnectPipeStyle(), -1000);
  key = "m_szEER";
  pItem->GetData()->DeleteSubKey(key.data());
  EXPECT_EQ(Read()->m_szEER, CString());  // an absent text is empty
}

TEST_F(RecordsTest, DefaultsOfAbsentNodeKeys) {
  auto* pBox = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMSMap(-1));
  auto* pJoint = samples::Put(*m_pSystem, pBox->NEXTEQUIPMENT1, pBox, new CMP4Map);
  auto* pKit = samples::Put(*m_pSystem, pJoint->NEXTEQUIPMENT1, pJoint, new CAHUBoxMap(nullptr), false);
  CInUnitMap* pIn = Indoor(pBox->NEXTEQUIPMENT2, pBox);
  pIn->m_bIsSetedDefaultStandardControl = 0;
  pIn->m_bSelected = 1;  // stored from the second flag
  m_pSystem->setAhuType(2);
  Saved();
  for (auto [i, szKey] : {std::pair{1, "Count"}, std::pair{2, "Count"}, std::pair{3, "AhuType"},
                          std::pair{4, "m_bIsSetedDefaultStandardControl"}}) {
    std::string key = szKey;
    Record(i)->GetData()->DeleteSubKey(key.data());
  }
  (void)pKit;
  CUnitSystem* pRead = Read();
  EXPECT_EQ(static_cast<CMSMap*>(pRead->GetEquipmentMap(1))->GetCount(), 6);
  EXPECT_EQ(static_cast<CMP4Map*>(pRead->GetEquipmentMap(2))->Count, 4);
  EXPECT_EQ(pRead->getAhuType(), 1);  // the kit overrides the system's type
  auto* pReadIn = static_cast<CInUnitMap*>(pRead->GetEquipmentMap(4));
  EXPECT_EQ(pReadIn->m_bIsSetedDefaultStandardControl, 1);
  EXPECT_EQ(pReadIn->m_bSelected, 0);
  EXPECT_EQ(pReadIn->m_bSelected2, 0);
}

// An indoor unit's own controllers (the list the controller page gives it,
// its default among them) come back with the unit. A file without the list
// has not said which controllers the unit had: the unit is given the default
// again when the controller page shows it, whatever its flag says; a list
// saved empty stays empty (the person removed the controller).
TEST_F(RecordsTest, AnIndoorUnitsControllerListComesBack) {
  auto controller = [](const wchar_t* szModel, int bDraw, const wchar_t* szDesc, int nNum) {
    Controller c;
    c.m_szControlModel = szModel;
    c.m_bDrawControlModel = bDraw;
    c.m_szControlDesc = szDesc;
    c.m_nNum = nNum;
    return c;
  };
  auto describe = [](const CInUnitMap& unit) {
    std::string s = "default " + std::to_string(unit.m_bIsSetedDefaultStandardControl) + ":";
    for (const Controller& c : unit.ControllAr)
      s += " " + Utf8(c.m_szControlModel) + "/" + std::to_string(c.m_bDrawControlModel) + "/" + Utf8(c.m_szControlDesc) +
           "#" + std::to_string(c.m_nNum);
    return s;
  };
  struct Case {
    const char* szName;
    std::function<void(CIDPEx& record)> damage;
    const char* szRead;
  };
  const Case cases[] = {
      {"as saved", [](CIDPEx&) {}, "default 1: WRC-10/1/#1 ACC-01/0/note \xC3\xA4#2 IRC-10/0/#3"},
      {"an entry missing", [](CIDPEx& r) { r.GetSubItem(L"ControllAr")->GetData()->DeleteSubKey(std::string("Controller1").data()); },
       "default 1: WRC-10/1/#1 IRC-10/0/#3"},
      {"a count beyond the entries", [](CIDPEx& r) { r.SetSubValue(L"ControllAr", 40); },
       "default 1: WRC-10/1/#1 ACC-01/0/note \xC3\xA4#2 IRC-10/0/#3"},
      {"saved empty", [](CIDPEx& r) {
         r.GetData()->DeleteSubKey(std::string("ControllAr").data());
         r.SetSubValue(L"ControllAr", 0);
       },
       "default 1:"},
      {"a file without the list", [](CIDPEx& r) { r.GetData()->DeleteSubKey(std::string("ControllAr").data()); },
       "default 0:"},
  };
  CInUnitMap* pIn = Indoor(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  pIn->m_bIsSetedDefaultStandardControl = 1;
  for (const Controller& c : {controller(L"WRC-10", 1, L"", 1), controller(L"ACC-01", 0, L"note \u00E4", 2),
                              controller(L"IRC-10", 0, L"", 3)})
    pIn->ControllAr.Add(c);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    m_tree.GetData()->ClearDataFromMemory();
    Saved();
    c.damage(*Record(1));
    CUnitSystem* pRead = Read();
    auto* pReadIn = dynamic_cast<CInUnitMap*>(pRead->GetEquipmentMap(1));
    ASSERT_NE(pReadIn, nullptr);
    EXPECT_EQ(describe(*pReadIn), c.szRead);
  }
}

TEST_F(RecordsTest, SkippedRecordsShiftNothing) {
  CMP2Map* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
  Indoor(pJoint->LEFT_EQUIPMENT, pJoint);
  CMP2Map* pJoint2 = samples::Put(*m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP2Map);
  Indoor(pJoint2->LEFT_EQUIPMENT, pJoint2);
  Indoor(pJoint2->RIGHT_EQUIPMENT, pJoint2);
  Saved();
  // A record of no known type makes no node; an indoor unit whose record the
  // file does not give keeps its place without a model, in a row of its own.
  struct Case {
    int nRecord;
    const wchar_t* szKey;  // removed, or set to the value
    int nValue;
    const char* szTypes;
  } cases[] = {
      {2, L"m_nStyle", 9, "0 2 2 1 1 "},        // a type outside 0-7
      {2, nullptr, 0, "0 2 2 1 1 "},            // no "m_nStyle"
      {2, L"InUnitIndex", -1, "0 2 1 2 1 1 "},  // an indoor unit without a row
      {2, L"InUnitIndex", 3, "0 2 1 2 1 1 "},   // a row beyond the system's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szTypes);
    CIDPEx* pRecord = Record(c.nRecord);
    int nStyle = 0;
    pRecord->GetSubValue(L"m_nStyle", nStyle);
    if (c.szKey != nullptr) {
      pRecord->SetSubValue(c.szKey, c.nValue);
    } else {
      std::string key = "m_nStyle";
      pRecord->GetData()->DeleteSubKey(key.data());
    }
    CUnitSystem* pRead = Read();
    std::string types;
    for (CEquipmentMap* pNode : pRead->m_EquipmentAr) types += std::to_string(pNode->getType()) + " ";
    EXPECT_EQ(types, c.szTypes);
    // The second joint still holds the units of records 4 and 5, and its
    // left outlet's parent is the first joint's right outlet.
    const bool bKept = pRead->GetEquipmentMapCount() == 6;
    const int k = bKept ? 1 : 0;
    auto* pRead1 = static_cast<CMP2Map*>(pRead->GetEquipmentMap(1));
    auto* pRead2 = static_cast<CMP2Map*>(pRead->GetEquipmentMap(2 + k));
    if (bKept) {
      ASSERT_EQ(pRead1->LEFT_EQUIPMENT, pRead->GetEquipmentMap(2));
      auto* pPlaceholder = static_cast<CInUnitMap*>(pRead1->LEFT_EQUIPMENT);
      ASSERT_NE(pPlaceholder->m_pUnit, nullptr);
      EXPECT_EQ(pPlaceholder->m_pUnit->m_szModel, CString());
      EXPECT_EQ(pPlaceholder->m_pUnit->m_szSeries, m_pSystem->m_szSeries);
      ASSERT_EQ(pRead->m_RowsMadeByRead.size(), 1u);
      EXPECT_EQ(pPlaceholder->m_pUnit, &pRead->m_RowsMadeByRead[0]->m_Unit);
      EXPECT_EQ(pRead->GetUnitIndex(pPlaceholder->m_pUnit), pRead->GetRowDataCount() - 1);
    } else {
      EXPECT_EQ(pRead1->LEFT_EQUIPMENT->getType(), EQUIPMENT_NIL);
      EXPECT_TRUE(pRead->m_RowsMadeByRead.empty());
    }
    EXPECT_EQ(pRead1->RIGHT_EQUIPMENT, pRead2);
    EXPECT_EQ(pRead2->LEFT_EQUIPMENT, pRead->GetEquipmentMap(3 + k));
    EXPECT_EQ(pRead2->RIGHT_EQUIPMENT, pRead->GetEquipmentMap(4 + k));
    EXPECT_EQ(pRead->GetEquipmentMap(3 + k)->m_nTemp, 3 + k);
    // Restore the record for the next case.
    pRecord->SetSubValue(L"m_nStyle", nStyle);
    pRecord->SetSubValue(L"InUnitIndex", 0);
  }
}

TEST_F(RecordsTest, DamagedLinksCannotMakeCycles) {
  CMP2Map* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
  CMP2Map* pJoint2 = samples::Put(*m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP2Map);
  Indoor(pJoint2->LEFT_EQUIPMENT, pJoint2);
  Saved();
  struct Edit {
    int nRecord;
    const wchar_t* szKey;
    int nValue;
  };
  const std::vector<std::vector<Edit>> cases = {
      {{1, L"LEFT_EQUIPMENT", 1}},                              // the joint in its own outlet
      {{1, L"LEFT_EQUIPMENT", 3}},                              // the unit in a second outlet
      {{2, L"RIGHT_EQUIPMENT", 0}},                             // the outdoor unit in an outlet
      {{0, L"NEXTEQUIPMENT", -5}, {2, L"RIGHT_EQUIPMENT", 1}},  // a loop of two joints
  };
  for (const std::vector<Edit>& edits : cases) {
    std::vector<int> before;
    for (const Edit& e : edits) {
      before.push_back(0);
      Record(e.nRecord)->GetSubValue(e.szKey, before.back());
      Record(e.nRecord)->SetSubValue(e.szKey, e.nValue);
    }
    CUnitSystem* pRead = Read();
    // Every node is in at most one outlet, the outdoor unit in none, and
    // every walk up ends.
    std::map<CEquipmentMap*, int> held;
    for (CEquipmentMap* pNode : pRead->m_EquipmentAr) {
      if (pNode->getType() == EQUIPMENT_MP2) {
        auto* pReadJoint = static_cast<CMP2Map*>(pNode);
        for (CEquipmentMap* pOutlet : {pReadJoint->LEFT_EQUIPMENT, pReadJoint->RIGHT_EQUIPMENT})
          if (pOutlet->getType() != EQUIPMENT_NIL) held[pOutlet]++;
      }
      int nSteps = 0;
      for (CEquipmentMap* p = pNode; p != nullptr && nSteps < 10; p = p->m_pParent) nSteps++;
      EXPECT_LT(nSteps, 10);
    }
    for (auto& [pNode, nCount] : held) {
      EXPECT_EQ(nCount, 1) << edits[0].nRecord;
      EXPECT_NE(pNode->getType(), EQUIPMENT_OUT);
    }
    for (size_t i = edits.size(); i-- > 0;) Record(edits[i].nRecord)->SetSubValue(edits[i].szKey, before[i]);
  }
  m_project.DeleteAllUnitSystem();  // frees each node once
}

TEST_F(RecordsTest, ZonesOfUnitsReadWithoutOne) {
  CMP4Map* pBox = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP4Map);
  for (int k = 1; k <= 4; k++) Indoor(*pBox->GetOutletSlot(k), pBox)->m_nControlZoneNo = k == 2 ? 1 : -1;
  Saved();
  CUnitSystem* pRead = Read();
  std::string zones;
  for (int i = 2; i < 6; i++) zones += std::to_string(static_cast<CInUnitMap*>(pRead->GetEquipmentMap(i))->m_nControlZoneNo);
  EXPECT_EQ(zones, "2134");
}

// What the last calculation gave the units comes back with them: the
// outdoor unit's actual capacities at the system's ratio and at the full
// ratio, each indoor unit's and each AHU's share, and the system's totals of
// the indoor units' own actual capacities. A file written before the full
// ratio's were kept gives the outdoor unit none of them (its line would show
// the full ratio's as nothing); the units' shares come back all the same.
TEST_F(RecordsTest, ActualCapacitiesComeBack) {
  COutUnit& out = m_pSystem->m_OutUnit;
  out.m_szActualCapacityTH = L"22.32";
  out.m_szActualCapacityHC = L"25.19";
  out.m_szActualCapacitySH = L"16.10";
  out.m_szActualCapacityTH100 = L"21.50";
  out.m_szActualCapacityHC100 = L"24.00";
  out.m_szActualCapacitySH100 = L"15.40";
  CMP2Map* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
  CInUnitMap* pIn = Indoor(pJoint->LEFT_EQUIPMENT, pJoint);
  pIn->m_pUnit->m_szActualCapacityTH = L"4.97";
  pIn->m_pUnit->m_szActualCapacityHC = L"5.60";
  pIn->m_pUnit->m_szActualCapacitySH = L"3.58";
  pIn->m_pUnit->m_dbATH = 5.6;
  pIn->m_pUnit->m_dbASH = 4.03;
  pIn->m_pUnit->m_dbAHC = 6.3;
  auto* pKit = samples::Put(*m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CAHUBoxMap(nullptr), false);
  auto* pAhu = samples::Put(*m_pSystem, pKit->NEXTEQUIPMENT, pKit, new CAHUMap(nullptr), false);
  pAhu->m_pUnit->m_szActualCapacityTH = L"4.50";
  pAhu->m_pUnit->m_szActualCapacityHC = L"4.95";
  for (bool bOlder : {false, true}) {
    SCOPED_TRACE(bOlder ? "a file without the full ratio's capacities" : "a file of now");
    Saved();
    if (bOlder)
      for (const char* szKey : {"m_szActualCapacityTH100", "m_szActualCapacityHC100", "m_szActualCapacitySH100"}) {
        std::string key = szKey;
        Record(0)->GetData()->DeleteSubKey(key.data());
      }
    CUnitSystem* pRead = Read();
    const COutUnit& read = pRead->m_OutUnit;
    const std::vector<CString> outdoor = {read.m_szActualCapacityTH,    read.m_szActualCapacityHC,
                                          read.m_szActualCapacitySH,    read.m_szActualCapacityTH100,
                                          read.m_szActualCapacityHC100, read.m_szActualCapacitySH100};
    if (bOlder)
      EXPECT_EQ(outdoor, std::vector<CString>(6));
    else
      EXPECT_EQ(outdoor, (std::vector<CString>{L"22.32", L"25.19", L"16.10", L"21.50", L"24.00", L"15.40"}));
    const CUnit* pUnit = static_cast<CInUnitMap*>(pRead->GetEquipmentMap(2))->m_pUnit;
    EXPECT_EQ(pUnit->m_szActualCapacityTH, CString(L"4.97"));
    EXPECT_EQ(pUnit->m_szActualCapacityHC, CString(L"5.60"));
    EXPECT_EQ(pUnit->m_szActualCapacitySH, CString(L"3.58"));
    const CUnit* pAhuUnit = static_cast<CAHUMap*>(pRead->GetEquipmentMap(4))->m_pUnit;
    EXPECT_EQ(pAhuUnit->m_szActualCapacityTH, CString(L"4.50"));
    EXPECT_EQ(pAhuUnit->m_szActualCapacityHC, CString(L"4.95"));
    EXPECT_DOUBLE_EQ(pRead->m_dbAllATH, 5.6);
    EXPECT_DOUBLE_EQ(pRead->GetAllASH(), 4.03);
    EXPECT_DOUBLE_EQ(pRead->GetAllAHC(), 6.3);
  }
}

TEST_F(RecordsTest, AnIndoorUnitWithoutRecordIsWrittenEmptyAndReadWithoutAModel) {
  auto* pIn = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CInUnitMap);
  pIn->m_szNo = L"IDU9";
  Saved();
  int nIndex = 0;
  CString szModel = L"x";
  Record(1)->GetSubValue(L"InUnitIndex", nIndex);
  Record(1)->GetSubValue(L"m_szModel", szModel);
  EXPECT_EQ(nIndex, -1);
  EXPECT_EQ(szModel, CString());
  EXPECT_EQ(m_pSystem->m_nUnitsWithoutRow, 1);  // the project's writer refuses such a save
  // Read back in its place, without a model.
  CUnitSystem* pRead = Read();
  ASSERT_EQ(pRead->GetEquipmentMapCount(), 2);
  auto* pReadIn = static_cast<CInUnitMap*>(pRead->GetEquipmentMap(1));
  EXPECT_EQ(pReadIn->m_szNo, CString(L"IDU9"));
  ASSERT_NE(pReadIn->m_pUnit, nullptr);
  EXPECT_EQ(pReadIn->m_pUnit->m_szModel, CString());
}

TEST_F(RecordsTest, DiameterSignsInPipeRecords) {
  struct Case {
    const wchar_t* szStored;
    const char* szRead;
  } cases[] = {
      {L"@15.88", "\xC3\x98" "15.88"},
      {L"?12.7", "\xC3\x98" "12.7"},
      {L"@12.7?", "\xC3\x98" "12.7?"},
      {L"15.88", "15.88"},
  };
  for (const Case& c : cases) {
    CIDPEx item;
    item.SetSubValue(L"m_szGasPipe", CString(c.szStored));
    PIPE pipe;
    m_pSystem->ReadPipeData(&item, pipe);
    EXPECT_EQ(Utf8(pipe.m_szGasPipe), c.szRead);
  }
  PIPE pipe;
  pipe.m_szGasPipe = L"\u00D815.88";
  pipe.m_szLiquitPipe = L"\u04249.52";
  CIDPEx item;
  m_pSystem->SavePipeData(&item, pipe);
  CString szStored;
  item.GetSubValue(L"m_szGasPipe", szStored);
  EXPECT_EQ(szStored, CString(L"@15.88"));
  item.GetSubValue(L"m_szLiquitPipe", szStored);
  EXPECT_EQ(szStored, CString(L"@9.52"));
}

TEST_F(RecordsTest, SecondGasSizeByConnectPipeStyle) {
  struct Case {
    int nStyle;
    bool bKeptInPipe, bKeptInOutPipe;
  } cases[] = {{-1, false, false}, {2, false, false}, {1, true, true}, {-1000, true, false}};
  for (const Case& c : cases) {
    CIDPEx item;
    item.SetSubValue(L"m_szGasPipe1", CString(L"@12.7"));
    m_pSystem->SetConnectPipeStyle(c.nStyle);
    PIPE pipe;
    m_pSystem->ReadPipeData(&item, pipe);
    EXPECT_EQ(!pipe.m_szGasPipe1.IsEmpty(), c.bKeptInOutPipe) << c.nStyle;
    // The same in a node's "PIPE" record.
    auto* pNode = new CMP2Map;
    CIDPEx record;
    record.SetSubValue(L"m_nStyle", 2);
    record.SetSubValue(L"PIPE\\m_szGasPipe1", CString(L"@12.7"));
    m_pSystem->ReadEquipmentData(&record, pNode);
    EXPECT_EQ(!pNode->pipe.m_szGasPipe1.IsEmpty(), c.bKeptInPipe) << c.nStyle;
    delete pNode;
  }
}

TEST_F(RecordsTest, PipeLabels) {
  auto* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
  pJoint->pipe.m_nNo = 3;
  pJoint->pipe.m_dbLength = 5;
  pJoint->pipe.m_nBowCount = 2;
  pJoint->pipe.m_szGasPipe = L"\u00D815.88";
  pJoint->pipe.m_szLiquitPipe = L"\u00D89.52";
  pJoint->pipe.m_szGasPipe1 = L"\u00D812.7";
  CString szLabel, szDN;
  for (int nStyle : {-1, 1}) {
    m_pSystem->SetConnectPipeStyle(nStyle);
    Saved();
    Record(1)->GetSubValue(L"m_strLabelLength", szLabel);
    EXPECT_EQ(Utf8(szLabel), "(3)5 m,2");
    Record(1)->GetSubValue(L"m_strLabelDN", szDN);
    CString szExpected;
    if (nStyle == 1)
      szExpected = ConvertPipeSizeToDisplay(L"\u00D812.7") + L"," + ConvertPipeSizeToDisplay(L"\u00D815.88") + L"," +
                   ConvertPipeSizeToDisplay(L"\u00D89.52");
    else
      szExpected = ConvertPipeSizeToDisplay(L"\u00D815.88") + L"," + ConvertPipeSizeToDisplay(L"\u00D89.52");
    szExpected.Replace(L"\u00D8", L"@");
    EXPECT_EQ(Utf8(szDN), Utf8(szExpected));
    EXPECT_EQ(szDN.Find(L"\u00D8"), -1);
  }
  m_project.m_nUnit_Length = 0;
  Saved();
  Record(1)->GetSubValue(L"m_strLabelLength", szLabel);
  EXPECT_EQ(Utf8(szLabel), "(3)16.4042 ft,2");  // 5 m at 0.3048 m per foot
}

TEST_F(RecordsTest, DisplayTextsInKwAndBtuh) {
  m_pSystem->m_OutUnit.m_szActualCapacityTH = L"28";
  m_pSystem->m_OutUnit.m_szActualCapacityHC = L"31.5";
  m_pSystem->m_OutUnit.m_szModelCapacity = L"10";
  m_pSystem->m_OutUnit.m_szCapacityTH = L"10";
  CInUnitMap* pIn = Indoor(m_pOdu->NEXTEQUIPMENT, m_pOdu);
  pIn->m_pUnit->m_szModelCapacity = L"12";  // ratio 1.2
  pIn->m_pUnit->m_dbATH = 2.8;
  pIn->m_pUnit->m_dbASH = 2.1;
  pIn->m_pUnit->m_dbAHC = 3.2;
  pIn->m_pUnit->m_dbCoolRTC = 2.5;
  pIn->m_pUnit->m_dbCoolRSC = 0;
  pIn->m_pUnit->m_dbHeatRTC = 2.7;
  EXPECT_DOUBLE_EQ(m_pSystem->GetAllModelCapacityTH(), 12);
  EXPECT_DOUBLE_EQ(m_pSystem->GetOutUnitModelLoad(), 10);
  EXPECT_DOUBLE_EQ(m_pSystem->GetDrawRatio(1), 1.2);
  // The indoor sum, not above the outdoor capacity: the units' own values.
  EXPECT_EQ(Utf8(OutUnitActiveLoadText(*m_pSystem, m_pSystem->m_OutUnit)),
            "ODU:28.00/31.50  kW         IDU Total:2.80/2.10/3.20 kW");
  EXPECT_EQ(Utf8(InUnitActiveLoadText(*pIn)), "TC:2.80 kW/SC:2.10 kW/TH:3.20 kW");
  EXPECT_EQ(Utf8(InUnitRoomLoadText(*pIn)), "2.50(112.0%)/0.00(0.0%)/2.70(118.5%) kW");
  auto* pAhu = new CAHUMap(nullptr);
  pAhu->SetLoad(11.2);
  pAhu->m_pUnit->m_szActualCapacityTH = L"10.5";
  EXPECT_EQ(Utf8(AhuActiveLoadText(*pAhu)), "11.20  kW(10.50  kW)");
  m_project.m_nUnit_Load = 0;
  // 28 kW = 95,533 Btu/h with grouping; 11.2 kW = 38213 Btu/h without.
  EXPECT_EQ(Utf8(OutUnitActiveLoadText(*m_pSystem, m_pSystem->m_OutUnit)).substr(0, 26), "ODU:95,533/107,475  Btu/h ");
  EXPECT_EQ(Utf8(AhuActiveLoadText(*pAhu)), "38213  Btu/h(35825  Btu/h)");
  delete pAhu;
  pIn->m_pUnit->m_szModelCapacity = L"8";  // ratio 0.8: the second pair, one blank
  m_pSystem->m_OutUnit.m_szActualCapacityTH100 = L"20";
  m_pSystem->m_OutUnit.m_szActualCapacityHC100 = L"22";
  m_project.m_nUnit_Load = 1;
  EXPECT_EQ(Utf8(OutUnitActiveLoadText(*m_pSystem, m_pSystem->m_OutUnit)).substr(0, 20), "ODU:20.00/22.00 kW  ");
}

// A project save remembers the label texts it has made: each unit still gets
// its own texts, two loads that print alike stay two answers, and the next
// save (in other units) makes them again.
TEST_F(RecordsTest, SaveCacheGivesEachUnitItsOwnLabels) {
  CMP2Map* pJoint = samples::Put(*m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP2Map);
  CInUnitMap* pA = Indoor(pJoint->LEFT_EQUIPMENT, pJoint);
  CInUnitMap* pB = Indoor(pJoint->RIGHT_EQUIPMENT, pJoint);
  pA->pipe.m_szGasPipe = L"\u00D812.7";
  pA->pipe.m_szLiquitPipe = L"\u00D86.35";
  pB->pipe.m_szGasPipe = L"\u00D815.88";
  pB->pipe.m_szLiquitPipe = L"\u00D86.35";
  for (CInUnitMap* pIn : {pA, pB}) {
    pIn->m_pUnit->m_szModelCapacity = L"3";
    pIn->m_pUnit->m_dbATH = 2.8;
    pIn->m_pUnit->m_dbASH = 2.1;
    pIn->m_pUnit->m_dbAHC = 3.2;
    pIn->m_pUnit->m_dbCoolRTC = 2.5;
    pIn->m_pUnit->m_dbHeatRTC = 2.7;
  }
  pB->m_pUnit->m_dbATH = 2.8002;  // prints as 2.80 kW, but 9,554 Btu/h against 9,553
  pB->m_pUnit->m_dbCoolRSC = 1.9;
  pA->m_pUnit->m_szActualCapacityTH = L"1.5";
  pA->m_pUnit->m_szActualCapacitySH = L"1.1";
  pA->m_pUnit->m_szActualCapacityHC = L"1.7";
  pB->m_pUnit->m_szActualCapacityTH = L"1.4";
  pA->pipe.m_dbLength = 5;
  pB->pipe.m_dbLength = 5.0000001;  // prints alike in metres
  // Dimensions in inches, written in millimetres.
  pA->m_pUnit->m_szDimension = L"10*20-1/2*3/4";
  pB->m_pUnit->m_szDimension = L"10*20*1";
  pJoint->pipe.m_dbLength = 0.3;
  // A size text longer than a label is usually made in.
  pJoint->pipe.m_szGasPipe = L"\u00D8" + CString(L'9', 150) + L"\u00D8";
  pJoint->pipe.m_nNo = -123456789;
  // Second round: the system's totals above the outdoor unit's actual
  // capacities, so the units take their shares (the actual capacity texts).
  for (int nLoad : {1, 0}) {
    m_project.m_nUnit_Load = nLoad;
    m_pSystem->m_OutUnit.m_szActualCapacityTH = nLoad == 1 ? L"" : L"3";
    m_pSystem->m_OutUnit.m_szActualCapacityHC = nLoad == 1 ? L"" : L"3";
    m_pSystem->m_dbAllATH = m_pSystem->m_dbAllAHC = nLoad == 1 ? 0.0 : 6.0;
    m_project.m_nUnit_Length = nLoad;  // metres, then feet
    // Every label of every node as a save without the cache writes it.
    Saved();
    std::vector<std::string> uncached;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++) {
      for (const wchar_t* szKey :
           {L"m_strLabelLength", L"m_strLabelDN", L"m_szActiveLoad", L"m_szRoomLoad", L"m_szDimension"}) {
        CString szText;
        Record(i)->GetSubValue(szKey, szText);
        uncached.push_back(Utf8(szText));
      }
    }
    CProjectSaveCache cache(m_project.m_ListRowData);
    m_pSystem->m_pSaveCache = &cache;
    Saved();
    m_pSystem->m_pSaveCache = nullptr;
    size_t nText = 0;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++) {
      for (const wchar_t* szKey :
           {L"m_strLabelLength", L"m_strLabelDN", L"m_szActiveLoad", L"m_szRoomLoad", L"m_szDimension"}) {
        CString szText;
        Record(i)->GetSubValue(szKey, szText);
        EXPECT_EQ(Utf8(szText), uncached[nText++]) << "node " << i << ", load unit " << nLoad;
      }
    }
    for (auto [i, pIn] : {std::pair{2, pA}, std::pair{3, pB}}) {
      SCOPED_TRACE(testing::Message() << "unit " << i << ", load unit " << nLoad);
      CString szActive, szRoom, szDN;
      Record(i)->GetSubValue(L"m_szActiveLoad", szActive);
      Record(i)->GetSubValue(L"m_szRoomLoad", szRoom);
      Record(i)->GetSubValue(L"m_strLabelDN", szDN);
      EXPECT_EQ(Utf8(szActive), Utf8(InUnitActiveLoadText(*pIn)));
      EXPECT_EQ(Utf8(szRoom), Utf8(InUnitRoomLoadText(*pIn)));
      CString szSizes = ConvertPipeSizeToDisplay(pIn->pipe.m_szGasPipe) + L"," +
                        ConvertPipeSizeToDisplay(pIn->pipe.m_szLiquitPipe);
      szSizes.Replace(L"\u00D8", L"@");
      EXPECT_EQ(Utf8(szDN), Utf8(szSizes));
    }
  }
  CString szA, szB;
  Record(2)->GetSubValue(L"m_szActiveLoad", szA);
  Record(3)->GetSubValue(L"m_szActiveLoad", szB);
  EXPECT_NE(Utf8(szA), Utf8(szB));
  // 25.4 mm an inch; a whole and a fraction ("20-1/2") to the millimetre.
  Record(2)->GetSubValue(L"m_szDimension", szA);
  Record(3)->GetSubValue(L"m_szDimension", szB);
  EXPECT_EQ(Utf8(szA), "254.00*521*19.05");
  EXPECT_EQ(Utf8(szB), "254.00*508.00*25.40");
}

}  // namespace
