// Projects written to a file and read back: the model comes back, and a
// project as a read leaves it is written byte for byte the same again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IDPEx.h"
#include "IDPFileReader.h"
#include "IDPRecord.h"
#include "ProjectSamples.h"
#include "TestProjectWindow.h"
#include "TreeEdit.h"
#include "testsupport/FileFaults.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Text.h"
#include "testsupport/WriterFaults.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Utf8;

class ProjectFileTest : public testsupport::ModalTest {
 protected:
  fs::path File(const char* szName) { return m_folder.Path() / szName; }
  CString PathText(const fs::path& path) { return CString(path.wstring().c_str()); }

  // Saves the project and returns the file's bytes.
  std::string Save(CProject& project, const char* szName) {
    EXPECT_EQ(project.SaveProjectToFile(PathText(File(szName))), 1);
    return samples::ReadBytes(File(szName));
  }
  // The sample project built and saved; returns the file's bytes.
  std::string SaveSample(const char* szName) {
    CProject project;
    samples::BuildProject(project);
    return Save(project, szName);
  }

  testsupport::TempProgramFolder m_folder;
};

// The node types of a system in array order.
std::string NodeTypes(const CUnitSystem& system) {
  std::string types;
  for (CEquipmentMap* pNode : system.m_EquipmentAr) types += std::to_string(pNode->getType()) + " ";
  return types;
}

void DeleteKey(CIDPEx& tree, std::string key) { tree.GetData()->DeleteSubKey(key.data()); }

int Index(const CUnitSystem& system, CEquipmentMap* pNode) { return system.GetEquipmentMapIndex(pNode); }

TEST_F(ProjectFileTest, ANewProjectComesBackWithItsDefaults) {
  std::string bytes;
  {
    CProject project;
    bytes = Save(project, "new.prj");
  }
  CProject project;
  project.m_nUnit_Length = 0;  // changed, then read back
  ASSERT_EQ(project.OpenProjectData(PathText(File("new.prj"))), 1);
  EXPECT_EQ(project.GetFloorCount(), 0);
  EXPECT_EQ(project.m_ListRowData.GetCount(), 0);
  EXPECT_EQ(project.m_ArrayUnitSystem.GetSize(), 0);
  EXPECT_EQ(project.m_nUnit_Length, 1);
  EXPECT_EQ(project.m_nUnit_WaterFlowRate, 3);  // stored, not the reset value 1
  EXPECT_EQ(project.m_szPress, CString(L"98503"));
  EXPECT_EQ(project.m_Date.GetHour(), 0);
  EXPECT_EQ(project.m_szProjectFilePath, PathText(File("new.prj")));
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("new.prj"))), 1);
  int nCount = -1;
  EXPECT_EQ(tree.GetSubValue(L"UnitSystem", nCount), 1);
  EXPECT_EQ(nCount, 0);
  EXPECT_EQ(Save(project, "again.prj"), bytes);
}

TEST_F(ProjectFileTest, EveryUnitSettingRoundTripsToAFixedPoint) {
  struct Case {
    int nLoad, nLength;
  } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    std::string first;
    {
      CProject project;
      samples::BuildProject(project);
      project.m_nUnit_Load = c.nLoad;
      project.m_nUnit_Length = project.m_nUnit_Pipe = c.nLength;
      first = Save(project, "built.prj");
    }
    CProject read;
    ASSERT_EQ(read.OpenProjectData(PathText(File("built.prj"))), 1);
    const std::string second = Save(read, "read.prj");
    CProject again;
    ASSERT_EQ(again.OpenProjectData(PathText(File("read.prj"))), 1);
    EXPECT_EQ(Save(again, "again.prj"), second) << c.nLoad << c.nLength;
    EXPECT_EQ(again.m_nUnit_Load, c.nLoad);
    EXPECT_EQ(again.m_nUnit_Length, c.nLength);
  }
}

TEST_F(ProjectFileTest, TheModelComesBack) {
  SaveSample("built.prj");
  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("built.prj"))), 1);
  EXPECT_EQ(Utf8(project.m_szProjectName), "Sample \xC3\x84rea");
  EXPECT_EQ(project.m_dbCoolRH, 50);
  EXPECT_EQ(project.m_Date.GetYear(), 2026);
  EXPECT_EQ(project.m_Date.GetMonth(), 3);
  EXPECT_EQ(project.m_Date.GetDay(), 4);
  ASSERT_EQ(project.GetFloorCount(), 2);
  EXPECT_EQ(project.GetFloor(0)->GetRoomCount(), 3);
  ASSERT_EQ(project.GetFloor(0)->GetRoom(0)->m_ArrayItem.GetSize(), 12);
  for (int i = 0; i < 12; i++) EXPECT_EQ(project.GetFloor(0)->GetRoom(0)->m_ArrayItem[i]->nStyle, i + 1);
  ASSERT_EQ(project.m_ListRowData.GetCount(), 5);
  ASSERT_EQ(project.m_ArrayUnitSystem.GetSize(), 2);
  ASSERT_EQ(project.m_CenterControllers.GetSize(), 1);
  EXPECT_EQ(project.m_CenterControllers[0]->GetUnitSystem(0), project.m_ArrayUnitSystem[0]);

  CUnitSystem& two = *project.m_ArrayUnitSystem[0];
  EXPECT_EQ(two.m_szSystemLabel, CString(L"System0"));
  EXPECT_EQ(NodeTypes(two), "0 2 1 3 1 5 5 6 ");
  auto* pOdu = static_cast<COutUnitMap*>(two.GetEquipmentMap(0));
  EXPECT_EQ(pOdu->GetOutUnit(), &two.m_OutUnit);
  EXPECT_EQ(two.m_OutUnit.m_dbRatio, 1.2);
  EXPECT_EQ(two.m_OutUnit.m_bCheckRatio, 1);
  EXPECT_EQ(pOdu->m_LeftPt, CPoint(10, 20));
  auto* pJoint = static_cast<CMP2Map*>(two.GetEquipmentMap(1));
  EXPECT_EQ(pOdu->NEXTEQUIPMENT, pJoint);
  EXPECT_EQ(pJoint->m_pParent, pOdu);
  EXPECT_EQ(Index(two, pJoint->LEFT_EQUIPMENT), 2);
  EXPECT_EQ(Index(two, pJoint->RIGHT_EQUIPMENT), 3);
  EXPECT_EQ(pJoint->Model, CString(L"BJ-1"));
  EXPECT_EQ(Utf8(pJoint->pipe.m_szGasPipe), "\xC3\x98" "19.05");
  EXPECT_EQ(Utf8(pJoint->pipe.m_szLiquitPipe), "\xC3\x98" "9.52");
  auto* pBox = static_cast<CMP4Map*>(two.GetEquipmentMap(3));
  EXPECT_EQ(pBox->Count, 3);
  EXPECT_EQ(pBox->NEXTEQUIPMENT1->m_pParent, pBox);  // an indoor unit
  auto* pKit1 = static_cast<CAHUBoxMap*>(two.GetEquipmentMap(5));
  auto* pKit2 = static_cast<CAHUBoxMap*>(two.GetEquipmentMap(6));
  auto* pAhu = static_cast<CAHUMap*>(two.GetEquipmentMap(7));
  EXPECT_EQ(pBox->NEXTEQUIPMENT2, pKit1);
  EXPECT_EQ(pKit1->m_pParent, nullptr);  // a distributor parents indoor units only
  EXPECT_EQ(pKit1->NEXTEQUIPMENT, pAhu);
  EXPECT_EQ(pKit2->NEXTEQUIPMENT, pAhu);  // the assisting kit
  EXPECT_EQ(pAhu->m_pParent, pKit1);
  EXPECT_EQ(pAhu->LAST_EQUIPMENT1, pKit1);
  EXPECT_EQ(pAhu->LAST_EQUIPMENT2, pKit2);
  EXPECT_EQ(pAhu->GetLoad(), 11.2);
  EXPECT_EQ(pAhu->GetAhuFreshUnit(), 1);
  EXPECT_EQ(pAhu->GetAhuName(), CString(L"AHU north"));
  EXPECT_EQ(pKit1->OutPipe.m_bCustomPipeDN, 1);
  EXPECT_EQ(Utf8(pKit1->OutPipe.m_szGasPipe), "\xC3\x98" "15.88");
  auto* pIn = static_cast<CInUnitMap*>(two.GetEquipmentMap(2));
  EXPECT_EQ(pIn->m_pUnit, &two.GetRowData(0)->m_Unit);
  EXPECT_EQ(pIn->m_pUnit->m_szModel, CString(L"WAL-28"));
  EXPECT_EQ(pIn->pipe.m_dbLength, 4.5);
  EXPECT_EQ(pIn->pipe.m_nBowCount, 2);
  EXPECT_EQ(pIn->m_nControlZoneNo, 1);
  ASSERT_EQ(pIn->m_ArrayStandardController.GetSize(), 1);
  EXPECT_EQ(pIn->m_ArrayStandardController[0].m_szModel, CString(L"WRC-1"));
  EXPECT_EQ(two.GetRowData(0)->m_pRoom, project.GetFloor(0)->GetRoom(0));

  CUnitSystem& three = *project.m_ArrayUnitSystem[1];
  EXPECT_EQ(three.GetConnectPipeStyle(), 1);
  EXPECT_EQ(NodeTypes(three), "0 4 1 1 2 1 7 5 6 ");
  auto* pMS = static_cast<CMSMap*>(three.GetEquipmentMap(1));
  EXPECT_EQ(pMS->GetCount(), 2);
  EXPECT_EQ(pMS->MAIN_MS, 1);
  EXPECT_EQ(Utf8(pMS->pipe.m_szGasPipe1), "\xC3\x98" "12.7");  // kept in a three-pipe system
  EXPECT_EQ(Index(three, pMS->NEXTEQUIPMENT_MAIN), 4);
  EXPECT_EQ(pMS->NEXTEQUIPMENT_MAIN->m_pParent, pMS);
  EXPECT_EQ(three.GetRowDataCount(), 3);
}

// An indoor unit whose record no row of its system holds could not come
// back from the file: the save is refused with one message that names each
// such system with its count, and the file keeps what it held. Once the
// person mends the cause (deletes those units, or gives each a row of its
// own), the next save goes through and the file opens to what was saved.
TEST_F(ProjectFileTest, UnitsOutsideTheRowsOfTheirSystemRefuseTheSaveUntilMended) {
  const struct Mending {
    const char* szWhat;
    std::function<void(CProject&, CUnitSystem&, CInUnitMap&)> mend;
    bool bUnitsKept;
  } mendings[] = {
      {"the units deleted",
       [](CProject&, CUnitSystem& system, CInUnitMap& unit) {
         ASSERT_EQ(DeleteSubtreeAndRefill(&system, &unit), TREE_EDIT_DONE);
         RenumberNodes(system);  // as the editor does after a deletion
       },
       false},
      {"each unit given a row",
       [](CProject& project, CUnitSystem& system, CInUnitMap& unit) {
         auto* pRow = new CRowData;
         pRow->m_szSystemName = system.m_szSystemName;
         pRow->m_Unit.CopyFrom(*unit.m_pUnit);
         system.m_RowList.AddTail(pRow);
         project.m_ListRowData.AddTail(pRow);
         unit.m_pUnit = &pRow->m_Unit;
       },
       true},
  };
  for (const Mending& m : mendings) {
    SCOPED_TRACE(m.szWhat);
    CProject project;
    samples::BuildProject(project);
    const std::string before = Save(project, "refused.prj");
    CUnitSystem& two = *project.m_ArrayUnitSystem[0];
    std::vector<CInUnitMap*> rowless;
    for (CEquipmentMap* pNode : two.m_EquipmentAr) {
      auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
      if (pIn == nullptr) continue;
      pIn->m_pOwnUnit = new CUnit;
      pIn->m_pOwnUnit->CopyFrom(*pIn->m_pUnit);
      pIn->m_pUnit = pIn->m_pOwnUnit;
      rowless.push_back(pIn);
    }
    ASSERT_EQ(rowless.size(), 2u);
    std::vector<std::string> models;
    for (CInUnitMap* pIn : rowless) models.push_back(Utf8(pIn->m_pUnit->m_szModel));
    EXPECT_EQ(project.SaveProjectToFile(PathText(File("refused.prj"))), 0);
    const auto modals = TakeFailures();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_NE(modals[0].find("The project was not saved: indoor units without their unit data in Two (2)."),
              std::string::npos)
        << modals[0];
    EXPECT_EQ(samples::ReadBytes(File("refused.prj")), before);

    for (CInUnitMap* pIn : rowless) m.mend(project, two, *pIn);
    const std::string mended = Save(project, "refused.prj");
    EXPECT_TRUE(TakeFailures().empty());
    EXPECT_NE(mended, before);
    CProject back;
    ASSERT_EQ(back.OpenProjectData(PathText(File("refused.prj"))), 1);
    EXPECT_TRUE(TakeFailures().empty());  // every unit found its row
    ASSERT_EQ(back.m_ArrayUnitSystem.GetSize(), 2);
    EXPECT_EQ(NodeTypes(*back.m_ArrayUnitSystem[0]), NodeTypes(two));
    std::vector<std::string> modelsBack;
    for (CEquipmentMap* pNode : back.m_ArrayUnitSystem[0]->m_EquipmentAr) {
      auto* pIn = dynamic_cast<CInUnitMap*>(pNode);
      if (pIn == nullptr) continue;
      ASSERT_NE(pIn->m_pUnit, nullptr);
      modelsBack.push_back(Utf8(pIn->m_pUnit->m_szModel));
    }
    EXPECT_EQ(modelsBack, m.bUnitsKept ? models : std::vector<std::string>{});
    EXPECT_EQ(back.m_ArrayUnitSystem[0]->GetRowDataCount(), two.GetRowDataCount());
    EXPECT_TRUE(Save(back, "again.prj") == mended);
  }
}

// A file of an earlier version, which wrote "InUnitIndex" -1 for units drawn
// on the diagram (and any index that names no row): the units open in their
// places without a model, each in a row of its own, one message names the
// systems and their counts, and the next save and open keep them.
TEST_F(ProjectFileTest, UnitsWithoutTheirRowsOpenWithoutAModel) {
  std::string twoTypes, threeTypes;
  {
    CProject project;
    samples::BuildProject(project);
    Save(project, "earlier.prj");
    twoTypes = NodeTypes(*project.m_ArrayUnitSystem[0]);
    threeTypes = NodeTypes(*project.m_ArrayUnitSystem[1]);
  }
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("earlier.prj"))), 1);
  // Every unit of the first system -1, the first unit of the second an index beyond its rows.
  const struct {
    const wchar_t* szRecord;
    int nIndex;
  } spoiled[] = {{L"UnitSystem\\System0\\EquipmentAr\\Equipment2", -1},
                 {L"UnitSystem\\System0\\EquipmentAr\\Equipment4", -1},
                 {L"UnitSystem\\System1\\EquipmentAr\\Equipment2", 7}};
  for (const auto& s : spoiled) {
    CIDPEx* pRecord = tree.GetSubItem(s.szRecord);
    ASSERT_NE(pRecord, nullptr) << Utf8(s.szRecord);
    int nStyle = -1;
    pRecord->GetSubValue(L"m_nStyle", nStyle);
    ASSERT_EQ(nStyle, EQUIPMENT_IN) << Utf8(s.szRecord);
    pRecord->SetSubValue(L"InUnitIndex", s.nIndex);
  }
  ASSERT_EQ(tree.Save(PathText(File("spoiled.prj"))), 1);

  auto check = [&](CProject& project) {
    ASSERT_EQ(project.m_ArrayUnitSystem.GetSize(), 2);
    CUnitSystem& two = *project.m_ArrayUnitSystem[0];
    CUnitSystem& three = *project.m_ArrayUnitSystem[1];
    EXPECT_EQ(NodeTypes(two), twoTypes);
    EXPECT_EQ(NodeTypes(three), threeTypes);
    for (int i : {2, 4}) {
      auto* pIn = static_cast<CInUnitMap*>(two.GetEquipmentMap(i));
      ASSERT_NE(pIn->m_pUnit, nullptr);
      EXPECT_EQ(pIn->m_pUnit->m_szModel, CString()) << i;
      EXPECT_EQ(pIn->m_pUnit->m_szSeries, two.m_szSeries) << i;
      EXPECT_GE(two.GetUnitIndex(pIn->m_pUnit), 0) << i;
      EXPECT_EQ(pIn->m_pParent, i == 2 ? two.GetEquipmentMap(1) : two.GetEquipmentMap(3));
    }
    auto* pThreeUnit = static_cast<CInUnitMap*>(three.GetEquipmentMap(2));
    EXPECT_EQ(pThreeUnit->m_pUnit->m_szModel, CString());
    EXPECT_EQ(static_cast<CInUnitMap*>(three.GetEquipmentMap(3))->m_pUnit->m_szModel, CString(L"WAL-28"));
  };
  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("spoiled.prj"))), 1);
  auto modals = TakeFailures();
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_NE(modals[0].find("Indoor units whose unit data the file lacks were opened without a model: Two (2), "
                           "Three (1)."),
            std::string::npos)
      << modals[0];
  check(project);

  // Saved and opened again: the same tree, and nothing more to tell.
  Save(project, "kept.prj");
  CProject again;
  ASSERT_EQ(again.OpenProjectData(PathText(File("kept.prj"))), 1);
  EXPECT_TRUE(TakeFailures().empty());
  check(again);
  EXPECT_EQ(again.m_ListRowData.GetCount(), project.m_ListRowData.GetCount());
}

// A damaged file: a joint's branch outlet naming the box its main outlet
// holds (the unit it held is reached by no link), an AHU capacity that is no
// number and a safety factor beyond any the dialog takes. One box at the open
// names each, by system and node, with the value used in its place: the
// capacity becomes 0 (nothing shows "nan"), the safety factor the dialog's
// largest; the unit's record stays in the system.
TEST_F(ProjectFileTest, ADamagedFileNamesWhatItFoundInOneBox) {
  {
    CProject project;
    samples::BuildProject(project);
    CUnitSystem& two = *project.m_ArrayUnitSystem[0];
    for (CEquipmentMap* pNode : two.m_EquipmentAr)
      if (pNode->getType() == EQUIPMENT_AHU) static_cast<CAHUMap*>(pNode)->SetLoad(std::nan(""));
    static_cast<CInUnitMap*>(two.GetEquipmentMap(4))->m_pUnit->m_nCoolSafelyFactor = 255;
    Save(project, "damaged.prj");
  }
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("damaged.prj"))), 1);
  int nBox = -1;
  ASSERT_EQ(tree.GetSubValue(L"UnitSystem\\System0\\EquipmentAr\\Equipment1\\RIGHT_EQUIPMENT", nBox), 1);
  tree.SetSubValue(L"UnitSystem\\System0\\EquipmentAr\\Equipment1\\LEFT_EQUIPMENT", nBox);
  ASSERT_EQ(tree.Save(PathText(File("damaged.prj"))), 1);

  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("damaged.prj"))), 1);
  const auto modals = TakeFailures();
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_NE(modals[0].find("The file holds damaged data. Check it before calculating:\n"
                           "Two: equipment that the links of its piping tree do not reach (a link would have closed "
                           "a loop or filled an outlet twice) is not on the diagram: IDU1.\n"
                           "Two, IDU2: Cooling safety factor of 255 % lies outside -10 to 20 %; 20 % is used.\n"
                           "Two, AHU north: AHU capacity is no number; it was set to 0 kW."),
            std::string::npos)
      << modals[0];
  CUnitSystem& two = *project.m_ArrayUnitSystem[0];
  auto* pCut = static_cast<CInUnitMap*>(two.GetEquipmentMap(2));
  EXPECT_EQ(Utf8(pCut->m_szNo), "IDU1");
  EXPECT_EQ(pCut->m_pParent, nullptr);
  EXPECT_EQ(static_cast<CInUnitMap*>(two.GetEquipmentMap(4))->m_pUnit->m_nCoolSafelyFactor, 20);
  for (CEquipmentMap* pNode : two.m_EquipmentAr)
    if (pNode->getType() == EQUIPMENT_AHU) {
      EXPECT_EQ(pNode->GetLoad(), 0.0);
    }
}

// A file whose second system lists a room row of the first as well: the row
// stays the first system's, the second's unit that named it opens without a
// model, and the open says both. Pasting the first system over the second
// (the system manager's paste) then deletes none of the first's rows: both
// systems save, and the file opens again as it was saved.
TEST_F(ProjectFileTest, ARowListedByTwoSystemsStaysTheFirstOnes) {
  SaveSample("shared.prj");
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("shared.prj"))), 1);
  int nRowOfTwo = -1;
  ASSERT_EQ(tree.GetSubValue(L"UnitSystem\\System0\\RowList\\RowIndex0", nRowOfTwo), 1);
  tree.SetSubValue(L"UnitSystem\\System1\\RowList\\RowIndex0", nRowOfTwo);
  ASSERT_EQ(tree.Save(PathText(File("shared.prj"))), 1);

  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("shared.prj"))), 1);
  const auto modals = TakeFailures();
  ASSERT_EQ(modals.size(), 2u);
  EXPECT_NE(modals[0].find("Room rows that an earlier system already lists were left to that system: Three (1)."),
            std::string::npos)
      << modals[0];
  EXPECT_NE(modals[1].find("opened without a model: Three (1)."), std::string::npos) << modals[1];
  ASSERT_EQ(project.m_ArrayUnitSystem.GetSize(), 2);
  CUnitSystem& two = *project.m_ArrayUnitSystem[0];
  CUnitSystem& three = *project.m_ArrayUnitSystem[1];
  for (int i = 0; i < three.GetRowDataCount(); i++) EXPECT_FALSE(two.IsHaveRowData(three.GetRowData(i))) << i;
  auto modelsOf = [](const CUnitSystem& system) {
    std::vector<std::string> models;
    for (CEquipmentMap* pNode : system.m_EquipmentAr)
      if (pNode->getType() == EQUIPMENT_IN) models.push_back(Utf8(static_cast<CInUnitMap*>(pNode)->m_pUnit->m_szModel));
    return models;
  };
  const std::vector<std::string> twoModels = modelsOf(two);
  for (const std::string& szModel : twoModels) EXPECT_FALSE(szModel.empty());
  const std::vector<std::string> threeModels = modelsOf(three);
  EXPECT_EQ(std::count(threeModels.begin(), threeModels.end(), std::string()), 1);

  // The system manager's paste of the first system over the second.
  three = two;
  EXPECT_EQ(modelsOf(two), twoModels);
  EXPECT_EQ(modelsOf(three), twoModels);
  Save(project, "pasted.prj");
  EXPECT_TRUE(TakeFailures().empty());
  CProject again;
  ASSERT_EQ(again.OpenProjectData(PathText(File("pasted.prj"))), 1);
  EXPECT_TRUE(TakeFailures().empty());
  ASSERT_EQ(again.m_ArrayUnitSystem.GetSize(), 2);
  EXPECT_EQ(modelsOf(*again.m_ArrayUnitSystem[0]), twoModels);
  EXPECT_EQ(modelsOf(*again.m_ArrayUnitSystem[1]), twoModels);
  EXPECT_EQ(NodeTypes(*again.m_ArrayUnitSystem[1]), NodeTypes(two));
}

// Two systems of one name in a file (the system manager refuses the second,
// an older or damaged file may hold it): the later one opens under a name
// of its own, and the open says which, so that every system is listed,
// chosen and drawn apart; saved and opened again, the names stay.
TEST_F(ProjectFileTest, ASystemNamedAsAnEarlierOneOpensUnderANameOfItsOwn) {
  SaveSample("named.prj");
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("named.prj"))), 1);
  CString szFirst;
  ASSERT_EQ(tree.GetSubValue(L"UnitSystem\\System0\\m_szSystemName", szFirst), 1);
  tree.SetSubValue(L"UnitSystem\\System1\\m_szSystemName", szFirst);
  ASSERT_EQ(tree.Save(PathText(File("named.prj"))), 1);

  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("named.prj"))), 1);
  const auto modals = TakeFailures();
  ASSERT_EQ(modals.size(), 1u);
  const std::string szRenamed = Utf8(szFirst + L" (2)");
  EXPECT_NE(modals[0].find("Systems named as an earlier system of the file were renamed: " + szRenamed + "."),
            std::string::npos)
      << modals[0];
  ASSERT_EQ(project.m_ArrayUnitSystem.GetSize(), 2);
  EXPECT_EQ(project.m_ArrayUnitSystem[0]->m_szSystemName, szFirst);
  EXPECT_EQ(project.m_ArrayUnitSystem[1]->m_szSystemName, szFirst + L" (2)");
  EXPECT_EQ(project.GetUnitSystem(szFirst + L" (2)"), project.m_ArrayUnitSystem[1]);

  Save(project, "renamed.prj");
  CProject again;
  ASSERT_EQ(again.OpenProjectData(PathText(File("renamed.prj"))), 1);
  EXPECT_TRUE(TakeFailures().empty());
  ASSERT_EQ(again.m_ArrayUnitSystem.GetSize(), 2);
  EXPECT_EQ(again.m_ArrayUnitSystem[0]->m_szSystemName, szFirst);
  EXPECT_EQ(again.m_ArrayUnitSystem[1]->m_szSystemName, szFirst + L" (2)");
  EXPECT_EQ(NodeTypes(*again.m_ArrayUnitSystem[1]), NodeTypes(*project.m_ArrayUnitSystem[1]));
}

// A text as long as a file holds comes back whole, in the project's own keys
// and in a system's record: 16,382 characters of the code page, 16,381
// Cyrillic letters (the mark, two bytes a letter and the NUL fill the 32,767
// bytes of a value). One character more fails the save, which says so, writes
// nothing and keeps the previous file.
TEST_F(ProjectFileTest, LongTextsComeBackOrFailTheSave) {
  struct Case {
    wchar_t c;
    int nLength;
    int nSaved;
  } cases[] = {{L'n', 16382, 1}, {L'n', 16383, 0}, {L'\u0416', 16381, 1}, {L'\u0416', 16382, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Utf8(CString(c.c)) << " x " << c.nLength);
    const CString szLong(c.c, c.nLength);
    {
      CProject project;
      samples::BuildProject(project);
      ASSERT_FALSE(project.m_ArrayUnitSystem.IsEmpty());
      const std::string before = Save(project, "long.prj");
      project.m_szProjectName = szLong;
      project.m_ArrayUnitSystem[0]->m_szSystemName = szLong;
      port::CScriptedResponder script;
      if (c.nSaved == 0) script.OnMessageBox(IDOK);
      EXPECT_EQ(project.SaveProjectToFile(PathText(File("long.prj"))), c.nSaved);
      if (c.nSaved == 0) {
        ASSERT_EQ(script.Shown().size(), 1u);
        // The project's name is the first text the save meets.
        CString szWhy;
        szWhy.Format(L"The project name beginning \"%s…\" is %d characters long; a text in the project file holds "
                     L"at most %d characters. Shorten it and save again.",
                     szLong.Left(40).GetString(), c.nLength, c.nLength - 1);
        EXPECT_EQ(script.Shown()[0].strText, szWhy);
        EXPECT_EQ(samples::ReadBytes(File("long.prj")), before);
        continue;
      }
      EXPECT_TRUE(script.Shown().empty());
    }
    CProject back;
    ASSERT_EQ(back.OpenProjectData(PathText(File("long.prj"))), 1);
    EXPECT_EQ(back.m_szProjectName.GetLength(), c.nLength);
    EXPECT_TRUE(back.m_szProjectName == szLong);
    ASSERT_FALSE(back.m_ArrayUnitSystem.IsEmpty());
    EXPECT_TRUE(back.m_ArrayUnitSystem[0]->m_szSystemName == szLong);
  }
}

// The texts a person names in a project, each at one place of the sample
// project: the first name of a case or its other (two floors, two rooms, two
// systems that must stay apart).
struct NamedText {
  const char* szWhere;
  bool bOther;
  std::function<CString&(CProject&)> at;
};

CInUnitMap& FirstIndoor(CProject& p) { return static_cast<CInUnitMap&>(*p.m_ArrayUnitSystem[0]->GetEquipmentMap(2)); }

const NamedText kNamedTexts[] = {
    {"project name", false, [](CProject& p) -> CString& { return p.m_szProjectName; }},
    {"project site", false, [](CProject& p) -> CString& { return p.m_szProjectSite; }},
    {"client", false, [](CProject& p) -> CString& { return p.m_szSurName; }},
    {"country", false, [](CProject& p) -> CString& { return p.m_szCountry; }},
    {"client address", false, [](CProject& p) -> CString& { return p.m_szJobTitle; }},
    {"label", false, [](CProject& p) -> CString& { return p.m_szLabel; }},
    {"city", false, [](CProject& p) -> CString& { return p.m_szCity; }},
    {"state", false, [](CProject& p) -> CString& { return p.m_szState; }},
    {"revision", false, [](CProject& p) -> CString& { return p.m_szRevision; }},
    {"reference", false, [](CProject& p) -> CString& { return p.m_szReference; }},
    {"indoor prefix", false, [](CProject& p) -> CString& { return p.m_szIndoorUnitPrefix; }},
    {"outdoor prefix", false, [](CProject& p) -> CString& { return p.m_szOutdoorUnitPrefix; }},
    {"room prefix", false, [](CProject& p) -> CString& { return p.m_szRoomPrefix; }},
    {"first floor", false, [](CProject& p) -> CString& { return p.GetFloor(0)->m_szName; }},
    {"second floor", true, [](CProject& p) -> CString& { return p.GetFloor(1)->m_szName; }},
    {"room of the first floor", false, [](CProject& p) -> CString& { return p.GetFloor(0)->GetRoom(0)->m_szRoomName; }},
    {"room of the second floor", true, [](CProject& p) -> CString& { return p.GetFloor(1)->GetRoom(0)->m_szRoomName; }},
    {"load item", false,
     [](CProject& p) -> CString& {
       return dynamic_cast<CParameterWall&>(*p.GetFloor(0)->GetRoom(0)->m_ArrayItem[0]).m_szDirection;
     }},
    {"first system", false, [](CProject& p) -> CString& { return p.m_ArrayUnitSystem[0]->m_szSystemName; }},
    {"second system", true, [](CProject& p) -> CString& { return p.m_ArrayUnitSystem[1]->m_szSystemName; }},
    {"outdoor unit", false, [](CProject& p) -> CString& { return p.m_ArrayUnitSystem[0]->m_OutUnit.m_szProductName; }},
    {"indoor unit record", true, [](CProject& p) -> CString& { return FirstIndoor(p).m_pUnit->m_szProductName; }},
    {"indoor unit number", false, [](CProject& p) -> CString& { return FirstIndoor(p).m_szNo; }},
    {"controller", true,
     [](CProject& p) -> CString& { return FirstIndoor(p).m_ArrayStandardController.ElementAt(0).m_szModel; }},
    {"AHU", false,
     [](CProject& p) -> CString& { return static_cast<CAHUMap&>(*p.m_ArrayUnitSystem[0]->GetEquipmentMap(7)).AhuName; }},
    {"group", false, [](CProject& p) -> CString& { return p.m_CenterControllers[0]->m_szGroupName; }},
    {"group controller", true, [](CProject& p) -> CString& { return p.m_CenterControllers[0]->m_szControllerName; }},
};

// Where each row's room lies: its floor's and its own position.
std::vector<std::pair<int, int>> RowRooms(CProject& project) {
  std::vector<std::pair<int, int>> places;
  for (POSITION pos = project.m_ListRowData.GetHeadPosition(); pos != nullptr;) {
    const CRoom* pRoom = project.m_ListRowData.GetNext(pos)->m_pRoom;
    std::pair<int, int> place{-1, -1};
    for (int f = 0; f < project.GetFloorCount(); ++f)
      for (int r = 0; r < project.GetFloor(f)->GetRoomCount(); ++r)
        if (project.GetFloor(f)->GetRoom(r) == pRoom) place = {f, r};
    places.push_back(place);
  }
  return places;
}

// Every text a person names, in any script, comes back from the file as it
// was, and the links made by name stay apart: rows find their rooms by floor
// name, a group its systems by system name (names that were "?" to the code
// page of the file were all alike, and a group kept one of two systems of
// names of the same length). A reopened project saves to the same bytes.
TEST_F(ProjectFileTest, TextsInAnyScriptComeBackAndKeepTheirLinksApart) {
  struct Case {
    const char* szScript;
    const wchar_t* szName;
    const wchar_t* szOther;  // as long as the name
  } cases[] = {
      {"latin", L"Plan A", L"Plan B"},
      {"windows-1252 letters", L"Büro Größe", L"Küche Öfen"},
      {"cyrillic", L"Новый проект", L"Старый отдел"},
      {"greek", L"Αίθουσα", L"Γραφείο"},
      {"cjk", L"会议室", L"办公室"},
      {"beyond the bmp", L"Room \U0001F600", L"Room \U0001F60E"},
      {"the mark's letters first", L"ï»¿Größe", L"ï»¿Küche"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szScript);
    std::vector<std::pair<int, int>> rowRooms;
    std::string saved;
    {
      CProject project;
      samples::BuildProject(project);
      for (const NamedText& t : kNamedTexts) t.at(project) = t.bOther ? c.szOther : c.szName;
      // The rows name their floors and systems as a rename leaves them.
      for (POSITION pos = project.m_ListRowData.GetHeadPosition(); pos != nullptr;) {
        CRowData* pRow = project.m_ListRowData.GetNext(pos);
        pRow->m_szFloorName = pRow->m_pRoom->m_pFloor->m_szName;
      }
      for (CUnitSystem* pSystem : project.m_ArrayUnitSystem)
        for (int i = 0; i < pSystem->GetRowDataCount(); ++i) pSystem->GetRowData(i)->m_szSystemName = pSystem->m_szSystemName;
      project.m_CenterControllers[0]->AddUnitSystem(project.m_ArrayUnitSystem[1]);
      rowRooms = RowRooms(project);
      saved = Save(project, "scripts.prj");
    }
    CProject back;
    ASSERT_EQ(back.OpenProjectData(PathText(File("scripts.prj"))), 1);
    for (const NamedText& t : kNamedTexts) EXPECT_EQ(t.at(back), CString(t.bOther ? c.szOther : c.szName)) << t.szWhere;
    EXPECT_EQ(RowRooms(back), rowRooms);
    const CCenterControlGroup& group = *back.m_CenterControllers[0];
    ASSERT_EQ(group.GetUnitSystemCount(), 2);
    EXPECT_EQ(group.GetUnitSystem(0), back.m_ArrayUnitSystem[0]);
    EXPECT_EQ(group.GetUnitSystem(1), back.m_ArrayUnitSystem[1]);
    EXPECT_EQ(Save(back, "again.prj"), saved);
  }
}

TEST_F(ProjectFileTest, AReadProjectIsWrittenByteForByte) {
  SaveSample("built.prj");
  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("built.prj"))), 1);
  const std::string first = Save(project, "first.prj");
  ASSERT_EQ(project.OpenProjectData(PathText(File("first.prj"))), 1);
  EXPECT_EQ(Save(project, "second.prj"), first);
}

// A project holds work its file does not once it changes after it was opened
// or saved; unchanged, or changed back, it holds none (and is not offered a
// save before another project takes its place). A copy written elsewhere
// leaves its own file as the one it compares with; a project without a file
// holds work no file does.
TEST_F(ProjectFileTest, AProjectTellsWhetherItHoldsWorkItsFileDoesNot) {
  CProject project;
  samples::BuildProject(project);
  EXPECT_EQ(project.IsChangedSinceFile(), 1);  // never written
  project.m_szProjectFilePath = PathText(File("work.prj"));
  const std::string saved = Save(project, "work.prj");
  EXPECT_EQ(project.IsChangedSinceFile(), 0);
  const CString szName = project.m_szProjectName;
  project.m_szProjectName = L"Renamed";
  EXPECT_EQ(project.IsChangedSinceFile(), 1);
  Save(project, "copy.prj");
  EXPECT_EQ(project.IsChangedSinceFile(), 1);
  project.m_szProjectName = szName;
  EXPECT_EQ(project.IsChangedSinceFile(), 0);
  EXPECT_EQ(samples::ReadBytes(File("work.prj")), saved);  // telling writes no file

  // Reopened, it holds nothing new until a unit's own controller changes;
  // emptied for a new project, it has no file to compare with.
  CProject reopened;
  ASSERT_EQ(reopened.OpenProjectData(PathText(File("work.prj"))), 1);
  EXPECT_EQ(reopened.IsChangedSinceFile(), 0);
  CInUnitMap* pUnit = nullptr;
  for (CEquipmentMap* pNode : reopened.m_ArrayUnitSystem[0]->m_EquipmentAr)
    if (pUnit == nullptr && pNode->getType() == EQUIPMENT_IN) pUnit = static_cast<CInUnitMap*>(pNode);
  ASSERT_NE(pUnit, nullptr);
  // The piping page numbering the pipes as it shows them changes only the
  // labels written for the drafting program.
  pUnit->pipe.m_nNo = 7;
  EXPECT_EQ(reopened.IsChangedSinceFile(), 0);
  Controller controller;
  controller.m_szControlModel = L"WRC-10";
  controller.m_nNum = 1;
  pUnit->ControllAr.Add(controller);
  EXPECT_EQ(reopened.IsChangedSinceFile(), 1);
  pUnit->ControllAr.RemoveAll();
  EXPECT_EQ(reopened.IsChangedSinceFile(), 0);
  reopened.DeleteAll();
  EXPECT_EQ(reopened.IsChangedSinceFile(), 1);
}

// Decodes every node of the tree; false when a node's keys are not in
// strictly rising order.
bool DecodeAllInOrder(CInterDpData* pNode) {
  for (int i = 0; i < pNode->GetChildCount(); ++i) {
    if (i > 0 && pNode->GetKeyAt(i - 1).Compare(pNode->GetKeyAt(i)) >= 0) return false;
    if (!DecodeAllInOrder(pNode->GetChildAt(i))) return false;
  }
  return true;
}

// Records are written whole, not node by node: the file holds what a tree
// of the same keys and values encodes, every key list in order.
TEST_F(ProjectFileTest, TheFileIsWhatATreeOfItsValuesEncodes) {
  CProject project;
  samples::BuildProject(project);
  const std::string saved = Save(project, "records.prj");
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("records.prj"))), 1);
  EXPECT_TRUE(DecodeAllInOrder(tree.GetData()));
  ASSERT_EQ(tree.Save(PathText(File("encoded.prj"))), 1);
  EXPECT_EQ(samples::ReadBytes(File("encoded.prj")), saved);
}

// A project of megabytes is written one record after the other, its rows
// and systems in the order of their keys (Row0, Row1, Row10, ...), the
// file's pieces going out while the rest is made: the file is what the tree
// of the same records, made key by key, saves.
TEST_F(ProjectFileTest, AProjectOfMegabytesIsWhatTheTreeOfItsRecordsSaves) {
  CProject project;
  samples::BuildLargeProject(project, 12, 60);
  const std::string saved = Save(project, "large.prj");
  ASSERT_GT(saved.size(), size_t{2} << 20);
  CIDPEx tree;
  ASSERT_EQ(project.SaveProjectData(tree), 1);
  for (const char* szList : {"RowListContent", "UnitSystem"}) DeleteKey(tree, szList);
  tree.SetSubValue(L"RowListContent", CString());
  project.SaveRowData(tree.GetSubItem(L"RowListContent"));
  tree.SetSubValue(L"UnitSystem", CString());
  project.SaveUnitSystemData(tree.GetSubItem(L"UnitSystem"));
  ASSERT_EQ(tree.Save(PathText(File("tree.prj"))), 1);
  EXPECT_EQ(samples::ReadBytes(File("tree.prj")), saved);
  // And it reads back to the same file.
  CProject back;
  ASSERT_EQ(back.OpenProjectData(PathText(File("large.prj"))), 1);
  EXPECT_EQ(back.m_ArrayUnitSystem.GetSize(), 12);
  EXPECT_EQ(back.m_ListRowData.GetCount(), 720);
  EXPECT_EQ(Save(back, "again.prj"), saved);
}

// The open reads a project's rows and systems from the file in pieces, the
// rows in the file's order (Row0, Row1, Row10, ...): the project is the one
// the tree of the whole file gives, its rooms listing their rows in the
// rows' order, and it saves to the same file.
TEST_F(ProjectFileTest, AProjectReadInPiecesIsTheProjectReadAsATree) {
  CProject project;
  samples::BuildLargeProject(project, 12, 60);
  // Twelve rows to each room of the first floors: the rooms list rows read
  // far apart in the file.
  int nRow = 0;
  for (POSITION pos = project.m_ListRowData.GetHeadPosition(); pos != nullptr; nRow++) {
    CRowData* pRow = project.m_ListRowData.GetNext(pos);
    pRow->m_szFloorName = project.m_ArrayFloor[nRow % 6]->m_szName;
    pRow->m_szRoomName = project.m_ArrayFloor[nRow % 6]->GetRoom(0)->m_szRoomNo;
  }
  const std::string saved = Save(project, "large.prj");
  // Each project is the current one while it reads (rows find their rooms there).
  CProject* const pCurrent = g_pProject;
  CProject inPieces, asTree;
  g_pProject = &inPieces;
  ASSERT_EQ(inPieces.OpenProjectData(PathText(File("large.prj"))), 1);
  g_pProject = &asTree;
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("large.prj"))), 1);
  ASSERT_EQ(asTree.OpenProjectData(tree), 1);
  g_pProject = pCurrent;
  // The rows each room lists, by their places in the project's list.
  auto roomRows = [](CProject& read) {
    std::vector<std::vector<int>> lists;
    for (CFloor* pFloor : read.m_ArrayFloor)
      for (CRoom* pRoom : pFloor->m_ArrayRoom) {
        std::vector<int> places;
        for (POSITION pos = pRoom->m_ListLinkedRow.GetHeadPosition(); pos != nullptr;)
          places.push_back(read.GetRowDataIndex(pRoom->m_ListLinkedRow.GetNext(pos)));
        lists.push_back(places);
      }
    return lists;
  };
  const auto lists = roomRows(inPieces);
  EXPECT_EQ(lists, roomRows(asTree));
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists[0].size(), 120u);
  EXPECT_TRUE(std::is_sorted(lists[0].begin(), lists[0].end()));
  EXPECT_EQ(Save(inPieces, "pieces.prj"), saved);
  EXPECT_EQ(Save(asTree, "tree.prj"), saved);
}

// A file that changes on the disk after the open has checked it, while its
// rows and systems are read (cut short, or bytes of its lists changed), fails the open with its message, and nothing half-read stays in
// the project: no rows, systems or floors of the file.
TEST_F(ProjectFileTest, AFileChangedWhileItsListsAreReadLeavesNothingHalfRead) {
  CProject project;
  samples::BuildLargeProject(project, 4, 20);
  const std::string saved = Save(project, "lists.prj");
  const struct Change {
    const char* szWhat;
    std::function<void(std::string&)> change;
  } changes[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"bytes changed",
       [](std::string& b) {
         for (size_t i = b.size() / 2; i < b.size() / 2 + 2000; i += 7) b[i] = static_cast<char>(b[i] ^ 0x5A);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.szWhat);
    samples::WriteBytes(File("lists.prj"), saved);
    CIDPFileReader file;
    ASSERT_EQ(file.Open(PathText(File("lists.prj")), {"RowListContent", "UnitSystem"}), CIDPFileReader::kRead);
    CIDPEx root;
    ASSERT_TRUE(file.ReadRoot(root));
    std::string changed = saved;
    c.change(changed);
    {
      // Changed in place, as another program might.
      std::FILE* pFile = std::fopen(File("lists.prj").c_str(), "r+b");
      ASSERT_NE(pFile, nullptr);
      std::fwrite(changed.data(), 1, changed.size(), pFile);
      std::fclose(pFile);
      fs::resize_file(File("lists.prj"), changed.size());
    }
    CProject back;
    EXPECT_EQ(back.OpenProjectData(root, &file), 0);
    EXPECT_TRUE(file.Failed());
    const auto modals = TakeFailures();  // the open's message, naming the file and why
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_NE(modals[0].find("File open failed\n" + File("lists.prj").string() +
                             "\nThe file changed or could not be read on while it was read."),
              std::string::npos)
        << modals[0];
    EXPECT_EQ(back.m_ListRowData.GetCount(), 0);
    EXPECT_EQ(back.m_ArrayUnitSystem.GetSize(), 0);
    EXPECT_EQ(back.GetFloorCount(), 0);
  }
}

// A list key with leading zeros ("Row01", "System01") names no entry, as
// "%d" never writes one: read in pieces, the file gives the project that the
// tree of the whole file gives, whether the key stands in for an entry or
// beside it.
TEST_F(ProjectFileTest, KeysWithLeadingZerosReadTheSameInPiecesAsWhole) {
  CProject project;
  samples::BuildProject(project);
  Save(project, "plain.prj");
  // The second row written under "Row01", the second system under "System01".
  auto row01 = [&](CIDPEx& tree) {
    CIDPRecordWriter record;
    record.SetValue(CString());
    project.m_ListRowData.GetAt(project.m_ListRowData.FindIndex(1))->WriteRecord(record);
    ASSERT_TRUE(record.WriteTo(tree.GetSubItem(L"RowListContent"), L"Row01"));
  };
  auto system01 = [&](CIDPEx& tree) {
    tree.SetSubValue(L"UnitSystem\\System01", CString());
    project.m_ArrayUnitSystem[1]->SaveSystemData(tree.GetSubItem(L"UnitSystem\\System01"));
  };
  const struct Case {
    const char* szWhat;
    std::function<void(CIDPEx&)> add;
    const char* szRemoved;  // the entry's own key taken out, or null
  } cases[] = {
      {"a row under Row01 instead of Row1", row01, "RowListContent\\Row1"},
      {"a row under Row01 beside Row1", row01, nullptr},
      {"a system under System01 beside System1", system01, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CIDPEx tree;
    ASSERT_EQ(tree.Open(PathText(File("plain.prj"))), 1);
    c.add(tree);
    if (c.szRemoved != nullptr) DeleteKey(tree, c.szRemoved);
    ASSERT_EQ(tree.Save(PathText(File("zeros.prj"))), 1);
    {
      // The file is one the open reads in pieces.
      CIDPFileReader file;
      ASSERT_EQ(file.Open(PathText(File("zeros.prj")), {"RowListContent", "UnitSystem"}), CIDPFileReader::kRead);
    }
    CProject* const pCurrent = g_pProject;
    CProject inPieces, whole;
    g_pProject = &inPieces;
    const int nPieces = inPieces.OpenProjectData(PathText(File("zeros.prj")));
    const auto piecesSaid = TakeFailures();
    g_pProject = &whole;
    CIDPEx read;
    ASSERT_EQ(read.Open(PathText(File("zeros.prj"))), 1);
    const int nWhole = whole.OpenProjectData(read);
    const auto wholeSaid = TakeFailures();
    g_pProject = pCurrent;
    ASSERT_EQ(nPieces, 1);
    ASSERT_EQ(nWhole, 1);
    EXPECT_EQ(piecesSaid, wholeSaid);
    EXPECT_EQ(inPieces.m_ListRowData.GetCount(), whole.m_ListRowData.GetCount());
    EXPECT_EQ(inPieces.m_ArrayUnitSystem.GetSize(), whole.m_ArrayUnitSystem.GetSize());
    EXPECT_TRUE(Save(inPieces, "pieces.prj") == Save(whole, "whole.prj"));
  }
}

// ---------------------------------------------------------------------------
// Refused files and failed saves

class RefusedFileTest : public ProjectFileTest {
 protected:
  void SetUp() override {
    m_pProject = std::make_unique<CProject>();
    samples::BuildProject(*m_pProject);
    m_before = Save(*m_pProject, "open.prj");
    ASSERT_EQ(m_pProject->OpenProjectData(PathText(File("open.prj"))), 1);
    m_before = Save(*m_pProject, "open.prj");
  }
  // The open project and its path are as before, and it saves as before.
  void ExpectUnchanged() {
    EXPECT_EQ(m_pProject->m_szProjectFilePath, PathText(File("open.prj")));
    EXPECT_EQ(Save(*m_pProject, "after.prj"), m_before);
  }
  std::unique_ptr<CProject> m_pProject;
  std::string m_before;
};

// A file that cannot be opened as a project names the file, as a person
// reads its path, and why, in one box; the open project stays as it was. A
// pipe is refused unread (reading it would never end); the unreadable file
// is one its owner may not read, with the rights that let root read anyway
// held back while it is opened.
TEST_F(RefusedFileTest, AFileThatCannotBeOpenedIsNamedWithWhy) {
  samples::WriteBytes(File("junk.prj"), "not a project");
  samples::WriteBytes(File("empty.prj"), "");
  samples::WriteBytes(File("locked.prj"), m_before);
  fs::permissions(File("locked.prj"), fs::perms::none);
  samples::WriteBytes(File("cut.prj"), m_before.substr(0, m_before.size() / 2));
  fs::create_directory(File("folder.prj"));
  ASSERT_EQ(::mkfifo(File("pipe.prj").c_str(), 0600), 0);
  const struct {
    const char* szFile;
    const char* szWhy;
  } cases[] = {
      {"junk.prj", "The file is no project file, or it is damaged."},
      {"cut.prj", "The file is no project file, or it is damaged."},
      {"empty.prj", "The file is empty."},
      {"locked.prj", "There is no permission to read the file."},
      {"folder.prj", "It is a folder, not a file."},
      {"pipe.prj", "It is no ordinary file."},
      {"missing.prj", "The file does not exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szFile);
    {
      testsupport::WithoutRightsOverride rights;
      EXPECT_EQ(m_pProject->OpenProjectData(PathText(File(c.szFile))), 0);
    }
    const auto modals = TakeFailures();
    ASSERT_EQ(modals.size(), 1u);
    const std::string said = "File open failed\n" + File(c.szFile).string() + "\n" + c.szWhy;
    EXPECT_NE(modals[0].find(said), std::string::npos) << modals[0];
  }
  // The version asked of a file says the same.
  EXPECT_EQ(m_pProject->GetProjectDatabaseVersion(PathText(File("empty.prj"))), CString());
  const auto modals = TakeFailures();
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_NE(modals[0].find("File open failed\n" + File("empty.prj").string() + "\nThe file is empty."), std::string::npos)
      << modals[0];
  ExpectUnchanged();
}

TEST_F(RefusedFileTest, AWrongOrMissingVersion) {
  for (const wchar_t* szVersion : {L"TALMO3.0", static_cast<const wchar_t*>(nullptr)}) {
    CIDPEx tree;
    ASSERT_EQ(tree.Open(PathText(File("open.prj"))), 1);
    if (szVersion != nullptr)
      tree.SetSubValue(L"VER", CString(szVersion));
    else
      DeleteKey(tree, "VER");
    ASSERT_EQ(tree.Save(PathText(File("version.prj"))), 1);
    EXPECT_EQ(m_pProject->OpenProjectData(PathText(File("version.prj"))), 0);
    auto modals = TakeFailures();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_NE(modals[0].find("The version of project data file is incorrect."), std::string::npos) << modals[0];
    EXPECT_EQ(m_pProject->GetProjectDatabaseVersion(PathText(File("version.prj"))), CString());
    EXPECT_EQ(TakeFailures().size(), 1u);
  }
  ExpectUnchanged();
}

TEST_F(RefusedFileTest, AFileWithoutControllerDataIsRefusedSilently) {
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("open.prj"))), 1);
  DeleteKey(tree, "Control");
  ASSERT_EQ(tree.Save(PathText(File("nocontrol.prj"))), 1);
  EXPECT_EQ(m_pProject->OpenProjectData(PathText(File("nocontrol.prj"))), 0);
  ExpectUnchanged();
}

TEST_F(RefusedFileTest, AFailedSaveReportsZeroAndKeepsThePreviousFile) {
  fs::create_directory(File("folder.prj"));  // the target is a folder
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  EXPECT_EQ(m_pProject->SaveProjectToFile(PathText(File("folder.prj"))), 0);
  EXPECT_EQ(m_pProject->SaveProjectToFile(PathText(File("no such folder") / "x.prj")), 0);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText,
            CString(L"The project file or its folder may not be written to. Save the project in another folder."));
  EXPECT_EQ(samples::ReadBytes(File("open.prj")), m_before);
  ExpectUnchanged();
}

// A save killed midway leaves a whole copy of the project under a temporary
// name: it is never opened as a project, and the next open of the project
// removes it.
TEST_F(RefusedFileTest, ATemporaryOfAKilledSaveIsNeverReadAndGoesAtTheNextOpen) {
  const fs::path temp = File(("open.prj.~" + std::to_string(testsupport::EndedProcessId()) + ".0.tmp").c_str());
  fs::copy_file(File("open.prj"), temp);
  EXPECT_EQ(m_pProject->OpenProjectData(PathText(temp)), 0);
  auto modals = TakeFailures();
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_NE(modals[0].find("File open failed"), std::string::npos) << modals[0];
  ExpectUnchanged();
  EXPECT_TRUE(fs::exists(temp));
  ASSERT_EQ(m_pProject->OpenProjectData(PathText(File("open.prj"))), 1);
  EXPECT_FALSE(fs::exists(temp));
}

// A file-size limit stops the save: it fails, the previous file stays whole
// and no temporary is left.
// A text too long for the file, in the project's own tree, a system's head
// or a record: the refused save names the field and how the text begins,
// its length and the limit, and keeps the previous file; once the text is
// shortened the save goes through and the file reopens with it.
TEST_F(RefusedFileTest, ATextTooLongIsNamedAndTheSaveGoesThroughOnceItIsShortened) {
  const struct Case {
    const char* szWhere;
    std::function<CString&(CProject&)> at;
    const wchar_t* szField;  // as the message names it
  } cases[] = {
      {"room", [](CProject& p) -> CString& { return p.GetFloor(0)->GetRoom(0)->m_szRoomName; }, L"The room name"},
      {"system", [](CProject& p) -> CString& { return p.m_ArrayUnitSystem[0]->m_szSystemName; }, L"The system name"},
      {"AHU",
       [](CProject& p) -> CString& {
         return static_cast<CAHUMap&>(*p.m_ArrayUnitSystem[0]->GetEquipmentMap(7)).AhuName;
       },
       L"The air handling unit name"},
      {"indoor unit number", [](CProject& p) -> CString& { return FirstIndoor(p).m_szNo; },
       L"The text at the key \"m_szNo\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szWhere);
    CString& szText = c.at(*m_pProject);
    const CString szBefore = szText;
    const CString szLong = CString(L"Hall ") + CString(L'x', 16377) + L"!";  // one past the limit
    szText = szLong;
    const std::string before = samples::ReadBytes(File("open.prj"));
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    EXPECT_EQ(m_pProject->SaveProjectToFile(PathText(File("open.prj"))), 0);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText,
              CString(c.szField) + L" beginning \"" + szLong.Left(40) +
                  L"…\" is 16383 characters long; a text in the project file holds at most 16382 characters. "
                  L"Shorten it and save again.");
    EXPECT_EQ(samples::ReadBytes(File("open.prj")), before);

    szText = szLong.Left(200);
    EXPECT_EQ(m_pProject->SaveProjectToFile(PathText(File("open.prj"))), 1);
    EXPECT_EQ(script.Shown().size(), 1u);
    {
      // The reading project is the current one while it lives (the unit
      // settings the save's labels are shown in are the current project's).
      CProject back;
      ASSERT_EQ(back.OpenProjectData(PathText(File("open.prj"))), 1);
      EXPECT_TRUE(c.at(back) == szLong.Left(200));
    }
    g_pProject = m_pProject.get();
    szText = szBefore;
  }
  // Every text as it was: the refused and the shortened saves changed nothing
  // of the project, which saves as it did before them.
  ExpectUnchanged();
}

TEST_F(RefusedFileTest, AWriteBeyondAFileSizeLimitFailsTheSave) {
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  {
    testsupport::FileSizeLimit limit(m_before.size() / 2);
    EXPECT_EQ(m_pProject->SaveProjectToFile(PathText(File("open.prj"))), 0);
  }
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].strText, CString(L"The disk is full. Free some space, or save the project on another disk."));
  EXPECT_EQ(samples::ReadBytes(File("open.prj")), m_before);
  for (const auto& entry : fs::directory_iterator(File("")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// The project under a full disk, a read-only folder, a folder in the file's
// place and a link: the save fails and the previous file stays, or the file
// behind the link gets the whole project (which reads back).
TEST_F(RefusedFileTest, TheProjectKeepsThePreviousFileUnderFaults) {
  // Each refused save says why (the full disk; the read-only folder and the
  // folder in the file's place alike).
  port::CScriptedResponder script;
  for (int i = 0; i < 3; ++i) script.OnMessageBox(IDOK);
  testsupport::ExpectWriterKeepsOldFile(
      {"project", "plan.vrf",
       [&](const fs::path& target) { return m_pProject->SaveProjectToFile(PathText(target)) == 1; },
       [&](const std::string& bytes) { return bytes == m_before; }});
}

TEST_F(RefusedFileTest, TheRecordedDatabaseVersion) {
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("open.prj"))), 1);
  tree.SetSubValue(L"DatabaseVersion", CString(L"V1.1"));
  tree.SetSubValue(L"VER", CString(L"TALMO1.0"));
  ASSERT_EQ(tree.Save(PathText(File("v11.prj"))), 1);
  EXPECT_EQ(m_pProject->GetProjectDatabaseVersion(PathText(File("v11.prj"))), CString(L"V1.1"));
  ExpectUnchanged();
  // The older version mark reads like the current one.
  EXPECT_EQ(m_pProject->OpenProjectData(PathText(File("v11.prj"))), 1);
}

// A main window that records what the project tells it.
struct RecordingWindow : TestProjectWindow {
  RecordingWindow() { szDatabaseVersion = L"V7.3"; }
};

TEST_F(ProjectFileTest, TheWriterTellsAndAsksTheMainWindow) {
  RecordingWindow window;
  CProject project;
  const CTime before = CTime::GetCurrentTime();
  Save(project, "told.prj");
  EXPECT_GE(window.tmAutoSave.GetTime(), before.GetTime());  // automatic saving counts from this save
  EXPECT_LE(window.tmAutoSave.GetTime(), CTime::GetCurrentTime().GetTime());
  EXPECT_GE(window.nTitles, 1);
  CIDPEx tree;
  ASSERT_EQ(tree.Open(PathText(File("told.prj"))), 1);
  CString szVersion;
  tree.GetSubValue(L"DatabaseVersion", szVersion);
  EXPECT_EQ(szVersion, CString(L"V7.3"));
}

TEST_F(ProjectFileTest, TheReaderSetsTheMainWindowsModes) {
  for (int nLoadCalculation : {0, 1}) {
    SCOPED_TRACE(nLoadCalculation);
    {
      CProject project;
      project.m_nLoadCalculation = nLoadCalculation;
      Save(project, "modes.prj");
    }
    RecordingWindow window;
    CProject project;
    ASSERT_EQ(project.OpenProjectData(PathText(File("modes.prj"))), 1);
    EXPECT_EQ(window.m_nSelection, 1);
    EXPECT_EQ(window.nDetailedBox, nLoadCalculation == 0 ? 1 : 0);  // ticked for the detailed calculation
    EXPECT_GE(window.nTitles, 1);
  }
}

// Indoor units placed after a read get room rows, so a save keeps them.
TEST_F(ProjectFileTest, UnitsPlacedAfterAReadSurviveTheNextRead) {
  {
    CProject project;
    Save(project, "empty.prj");
  }
  RecordingWindow window;
  CProject project;
  ASSERT_EQ(project.OpenProjectData(PathText(File("empty.prj"))), 1);
  auto* pSystem = new CUnitSystem(2);
  pSystem->SetSystemName(L"Placed");
  project.m_ArrayUnitSystem.Add(pSystem);
  auto* pOut = new COutUnitMap;
  pOut->SetOutUnit(&pSystem->m_OutUnit);
  pSystem->AddEquipmentMap(pOut);
  auto* pIn = new CInUnitMap;
  pSystem->AddEquipmentMap(pIn);
  CEquipmentMap::DeleteEmptyOutlet(pOut->NEXTEQUIPMENT);
  pOut->NEXTEQUIPMENT = pIn;
  pIn->m_pParent = pOut;
  Save(project, "placed.prj");

  CProject again;
  ASSERT_EQ(again.OpenProjectData(PathText(File("placed.prj"))), 1);
  ASSERT_EQ(again.m_ArrayUnitSystem.GetSize(), 1);
  EXPECT_EQ(NodeTypes(*again.m_ArrayUnitSystem[0]), "0 1 ");
}

// "m_Date" goes through the platform's date conversion: the forms it knows
// read as midnight of that day; a text that names no date (a day past the
// month's end included) keeps the time of reading.
TEST_F(ProjectFileTest, TheProjectDateThroughThePlatformConversion) {
  {
    CProject project;
    Save(project, "date.prj");
  }
  const struct {
    const wchar_t* szText;
    int nYear, nMonth, nDay;  // 0: the current time
  } cases[] = {
      {L"2024-5-14", 2024, 5, 14},   {L"2024/5/14", 2024, 5, 14}, {L"14 May 2024", 2024, 5, 14},
      {L"2023-2-30", 0, 0, 0},       {L"not a date", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.szText));
    CIDPEx tree;
    ASSERT_EQ(tree.Open(PathText(File("date.prj"))), 1);
    tree.SetSubValue(L"m_Date", CString(c.szText));
    ASSERT_EQ(tree.Save(PathText(File("dated.prj"))), 1);
    CProject project;
    const CTime before = CTime::GetCurrentTime();
    ASSERT_EQ(project.OpenProjectData(PathText(File("dated.prj"))), 1);
    const auto modals = TakeFailures();
    if (c.nYear == 0) {
      // A text that names no date is said so; the project takes today's date.
      EXPECT_GE(project.m_Date.GetTime(), before.GetTime());
      ASSERT_EQ(modals.size(), 1u);
      EXPECT_NE(modals[0].find("Project: the date \"" + Utf8(c.szText) + "\" is no date; today's date is used."),
                std::string::npos)
          << modals[0];
      continue;
    }
    EXPECT_TRUE(modals.empty());
    EXPECT_EQ(project.m_Date.GetYear(), c.nYear);
    EXPECT_EQ(project.m_Date.GetMonth(), c.nMonth);
    EXPECT_EQ(project.m_Date.GetDay(), c.nDay);
    EXPECT_EQ(project.m_Date.GetHour(), 0);
  }
}

}  // namespace
