// The neighbours' records that the model holds and stores: the outdoor unit
// with its combination lookups and project-file record, the controller lists
// and central groups in the project file, the controller catalogue, the box
// model lookups, the three-pipe mapping, the symbols of the nodes.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "AhuDialogs.h"
#include "CenterControl.h"
#include "ControlSystemCatalogue.h"
#include "ControlPicListDlg.h"
#include "ElectricDrawEditor.h"
#include "ElectricEntity.h"
#include "EquipmentSymbols.h"
#include "IDPEx.h"
#include "MSModel.h"
#include "PipeLineEntity.h"
#include "ProductCatalogue.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "ResourceDll.h"
#include "TestCatalogue.h"
#include "ThreeToTwo.h"
#include "testsupport/TempFolder.h"

namespace {

// Each key of the tree holds its text.
void ExpectTexts(CIDPEx& tree, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts) {
  // The return value is checked apart from the text, so a missing key is told from one that holds
  // another text. The key goes into the message because each pair fails on the same line of code.
  for (const auto& [szKey, szText] : texts) {
    CString szValue;
    EXPECT_EQ(tree.GetSubValue(szKey, szValue), 1) << CStringA(szKey).GetString();
    EXPECT_EQ(szValue, CString(szText)) << CStringA(szKey).GetString();
  }
}

// The figures are picked so that results show their source. The two combination rows add up to the
// M-504 values: 22.4 + 28 = 50.4 and 8 + 10 = 18. In TST_ODU_ the M-224 row has a ModelCapacity of
// 0.1 that differs from its cooling figure, and its "_Model" is empty. The rule table is dropped
// first so that its creation also works on a database that already has one.
const wchar_t* const kOutdoorSql[] = {
    L"CREATE TABLE TST_ODU_COMBINATION (ID INTEGER PRIMARY KEY, [Model+Model+Model] TEXT COLLATE NOCASE, "
    L"ModelCapacity TEXT, [Capacity+Cooling+kW] TEXT, [Sensible Cooling Capacity+kW] TEXT, [Capacity+Heating+kW] TEXT)",
    L"INSERT INTO TST_ODU_COMBINATION VALUES (1, 'M-224', '8', '22.4', '16', '25'), "
    L"(2, 'M-280', '10', '28', '20', '31.5')",
    L"CREATE TABLE TST_ODU_ (ID INTEGER PRIMARY KEY, [Model+Model+Model] TEXT COLLATE NOCASE, _Model TEXT, "
    L"ModelCapacity TEXT, [Capacity+Cooling+kW] TEXT, Ton TEXT, _BMP TEXT, _OUTBMP TEXT, PIPE_LIMIT TEXT, "
    L"_Gasbmp TEXT, _DWG TEXT)",
    L"INSERT INTO TST_ODU_ VALUES (1, 'M-504', 'M-224+M-280', '18', '50.4', '14', 'm504.bmp', 'o504.bmp', 'L1', "
    L"'g504.bmp', 'm504.dwg'), (2, 'M-224', '', '0.1', '22.4', '6', 'm224.bmp', '', '', '', '')",
    L"DROP TABLE IF EXISTS _custom_odu_bmp_rule",
    L"CREATE TABLE _custom_odu_bmp_rule (ID INTEGER PRIMARY KEY, model_string TEXT COLLATE NOCASE, "
    L"odu_quantity INTEGER, bmp TEXT)",
    L"INSERT INTO _custom_odu_bmp_rule (model_string, odu_quantity, bmp) VALUES ('MX', 2, 'custom2.bmp')",
};

// Gives each test a product database with the outdoor tables and an index record that names them.
// The lookups under test go from a unit to its index record, and from there to the table named in
// that record.
class OutdoorUnitTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    for (const wchar_t* szSql : kOutdoorSql) Execute(szSql);
    m_Catalogue.Install();
    CIndexContent& record = m_Catalogue.Add(L"Test outdoor", L"Heat Pump", L"TO");
    // Names the combination table. Cutting "COMBINATION" off the end leaves TST_ODU_, the unit
    // table that is created above, so the two table names have to keep this common beginning.
    record.m_szTableName = L"TST_ODU_COMBINATION";
    record.m_szProductNamePrefix = L"TO";
    record.m_szInOrOut = L"OUT";
    record.m_szIsWSeries = L"Yes";
    // The key into _custom_odu_bmp_rule: together with the number of modules it picks a picture
    // for a custom combination.
    record.m_szModelString = L"MX";
  }

  // Gives a unit what the lookups search by. The prefix has to equal the record's
  // m_szProductNamePrefix, or the unit no longer finds its record, as the water series test shows
  // by changing it.
  void Keys(COutUnit& unit, const wchar_t* szModel) {
    MatchRecord(unit, m_Catalogue.m_arrIndexContent[0]);
    unit.m_szPrefix = L"TO";
    unit.m_szModel = szModel;
  }

  TestCatalogue m_Catalogue;
};

// The unit's own texts, 49 and 17, differ from the module sums on purpose, so each result tells
// whether the text or the table answered.
TEST_F(OutdoorUnitTest, CustomModeSumsTheModules) {
  COutUnit unit;
  Keys(unit, L"M-504");
  unit.m_szCapacityTH = L"49";
  unit.m_szModelCapacity = L"17";
  unit.m_szUnitModelAr.Add(L"M-224");
  unit.m_szUnitModelAr.Add(L"M-280");
  EXPECT_EQ(unit.GetCoolCapacity(), CString(L"49"));  // not in custom mode: the record's own texts
  EXPECT_EQ(unit.GetModelCapacity(), CString(L"17"));
  // From here the getters add up the rows of the modules in the combination table: cooling 22.4 +
  // 28 = 50.4, sensible 16 + 20 = 36, heating 25 + 31.5 = 56.5, capacity 8 + 10 = 18. M-504 itself
  // has no row there.
  unit.m_nCustomSelectMode = 1;
  EXPECT_EQ(unit.GetCoolCapacity(), CString(L"50.4"));
  EXPECT_EQ(unit.GetSensibleCapacity(), CString(L"36"));
  EXPECT_EQ(unit.GetHeatCapacity(), CString(L"56.5"));
  EXPECT_EQ(unit.GetModelCapacity(), CString(L"18"));
  // Without modules the sum is the text "0". It is neither empty nor the unit's own 49, so custom
  // mode does not fall back to the record.
  unit.m_szUnitModelAr.RemoveAll();
  EXPECT_EQ(unit.GetCoolCapacity(), CString(L"0"));
  EXPECT_EQ(unit.GetModelCapacity(), CString(L"0"));
  EXPECT_EQ(unit.IsOutUnit(), 1);
}

TEST_F(OutdoorUnitTest, CombinationModulesPicturesAndLinkedModels) {
  const struct {
    const wchar_t* szModel;
    const wchar_t* szModules;
    const wchar_t* szTon;
    const wchar_t* szModelCapacity;
    CString szPicture;
  } cases[] = {
      {L"M-504", L"M-224+M-280", L"14", L"18", BMPFilePath() + L"m504.bmp"},
      {L"M-224", L"M-224", L"6", L"22.4", BMPFilePath() + L"m224.bmp"},  // an empty "_Model": the model itself
      {L"M-999", L"", L"", L"", CString()},                              // no row
  };
  for (const auto& c : cases) {
    COutUnit unit;
    Keys(unit, c.szModel);
    // This call has to come before the two field checks: besides returning the modules, it fills
    // m_szTon and m_szModelCapacity from the unit's row. For M-224 the capacity becomes the row's
    // cooling figure 22.4 and not its ModelCapacity of 0.1. For a model without a row both stay
    // empty.
    EXPECT_EQ(unit.GetCombinationModules(), CString(c.szModules));
    EXPECT_EQ(unit.m_szTon, CString(c.szTon));
    EXPECT_EQ(unit.m_szModelCapacity, CString(c.szModelCapacity));
    EXPECT_EQ(unit.GetBMPFile(), c.szPicture);
    EXPECT_EQ(unit.GetLinkModelText(), CString(c.szModules));
  }
  COutUnit custom;
  Keys(custom, L"M-504");
  // In custom mode the picture follows from the number of modules and the index record's model
  // string. One module finds no rule for "MX", and the result is then the bare picture folder, not
  // an empty text as for an unknown model outside this mode.
  custom.m_nCustomSelectMode = 1;
  custom.m_szUnitModelAr.Add(L"A");
  EXPECT_EQ(custom.GetBMPFile(), BMPFilePath());  // no rule for one module
  custom.m_szUnitModelAr.Add(L"B");
  // A and B stand in no table, so the joined text comes from m_szUnitModelAr itself.
  EXPECT_EQ(custom.GetCombinationModules(), CString(L"A+B"));
  EXPECT_EQ(custom.GetBMPFile(), BMPFilePath() + L"custom2.bmp");
  EXPECT_EQ(custom.GetCustomBmp(2), CString(L"custom2.bmp"));
  // Without the model string the rule for two modules can no longer be found, though its row is
  // still in the table.
  m_Catalogue.m_arrIndexContent[0].m_szModelString.Empty();
  EXPECT_EQ(custom.GetCustomBmp(2), CString());

  // The unit record's outdoor getters read the table before "COMBINATION".
  COutUnit unit;
  Keys(unit, L"M-504");
  EXPECT_EQ(unit.GetOutBmpFile(), BMPFilePath() + L"o504.bmp");
  EXPECT_EQ(unit.GetPipeLimit(), CString(L"L1"));
  EXPECT_EQ(unit.GetGasBmpFile(), BMPFilePath() + L"g504.bmp");
  // The drawing name comes back as the table has it, while the picture getters put the picture
  // folder in front of theirs.
  EXPECT_EQ(unit.GetOutDwgFile(), CString(L"m504.dwg"));
}

TEST_F(OutdoorUnitTest, WaterSeriesByTheIndexRecord) {
  COutUnit unit;
  Keys(unit, L"M-504");
  EXPECT_EQ(unit.IsWaterSeries(), 1);
  unit.m_szPrefix = L"XX";  // an outdoor record matches its prefix too
  EXPECT_EQ(unit.IsWaterSeries(), 0);
  // The prefix is put back first, so that the next 0 can come from the index record's flag alone.
  unit.m_szPrefix = L"TO";
  m_Catalogue.m_arrIndexContent[0].m_szIsWSeries = L"NO";
  EXPECT_EQ(unit.IsWaterSeries(), 0);
}

// Saves a unit, checks the keys in the tree, then reads them into a new unit. The two halves are
// checked apart because some keys are written but not read back, and some fields are not written
// at all.
TEST_F(OutdoorUnitTest, RecordRoundTripThroughTheTree) {
  COutUnit unit;
  Keys(unit, L"M-504");
  unit.m_nMaxInUnitCount = 26;
  unit.m_dbBasicRefriVolumn = 11.5;
  unit.m_dbAddRefriVolumn = 4.25;
  unit.m_szNo = L"ODU1";
  unit.m_szBranchModel = L"BJ-1+BJ-2";
  // Sets the number of pipes in use. The array keeps its six entries whatever the count, and all
  // six are written and read.
  unit.SetUnitPipeCount(2);
  unit.m_UnitPipeAr[0].szPipeDN = L"\u00D815.88";
  unit.m_UnitPipeAr[1].szLength = L"2.5";
  unit.m_szUnitModelAr.Add(L"M-224");
  unit.m_szUnitModelAr.Add(L"M-280");
  unit.m_szCapacityTH = L"50.4";
  unit.m_dbRatio = 1.2;  // kept by the node record, not here
  CIDPEx tree;
  // Makes the "Unit" item first, so that GetSubItem has an item to hand to SaveData.
  tree.SetSubValue(L"Unit", CString());
  unit.SaveData(tree.GetSubItem(L"Unit"));

  // Some of these keys are derived and not copied from a field: nothing here sets a drawing name,
  // so OutDWG comes from the M-504 row of the unit table. UNITPIPE5 is there with the default
  // length 1.0 although the pipe count is 2.
  ExpectTexts(tree, {{L"Unit\\m_szNo", L"ODU1"},
                     {L"Unit\\GetCommbinLinkModelAr", L"M-224+M-280"},
                     {L"Unit\\m_szBranchModel", L"BJ-1+BJ-2"},
                     {L"Unit\\UNITPIPE0\\szPipeDN", L"\u00D815.88"},
                     {L"Unit\\UNITPIPE5\\szLength", L"1.0"},
                     {L"Unit\\UnitModel1", L"M-280"},
                     {L"Unit\\m_szModel", L"M-504"},
                     {L"Unit\\OutDWG", L"m504.dwg"}});
  int nValue = 0;
  // The key that bears the array's name holds the number of modules. The modules themselves are
  // siblings of it, numbered from 0, so UnitModel1 above is the second one.
  EXPECT_EQ(tree.GetSubValue(L"Unit\\m_szUnitModelAr", nValue), 1);
  EXPECT_EQ(nValue, 2);
  EXPECT_EQ(tree.GetSubValue(L"Unit\\m_nUnitPipeCount", nValue), 1);
  EXPECT_EQ(nValue, 2);
  double dbValue = 0;
  EXPECT_EQ(tree.GetSubValue(L"Unit\\m_dbAddRefriVolumn", dbValue), 1);
  EXPECT_DOUBLE_EQ(dbValue, 4.25);
  EXPECT_EQ(tree.IsSubKeyExists(L"Unit\\m_dbRatio"), 0);

  COutUnit back;
  back.ReadData(tree.GetSubItem(L"Unit"));
  EXPECT_EQ(back.m_nMaxInUnitCount, 26);
  EXPECT_DOUBLE_EQ(back.m_dbBasicRefriVolumn, 11.5);
  EXPECT_DOUBLE_EQ(back.m_dbAddRefriVolumn, 4.25);
  EXPECT_EQ(back.m_szNo, CString(L"ODU1"));
  EXPECT_EQ(back.m_nUnitPipeCount, 2);
  // An assertion, because the lines below index the array. The count of 2 does not shorten it on
  // reading.
  ASSERT_EQ(back.m_UnitPipeAr.GetSize(), 6);
  EXPECT_EQ(back.m_UnitPipeAr[0].szPipeDN, CString(L"\u00D815.88"));
  EXPECT_EQ(back.m_UnitPipeAr[1].szLength, CString(L"2.5"));
  ASSERT_EQ(back.m_szUnitModelAr.GetSize(), 2);
  EXPECT_EQ(back.m_szUnitModelAr[1], CString(L"M-280"));
  EXPECT_EQ(back.m_szModel, CString(L"M-504"));
  EXPECT_EQ(back.m_szCapacityTH, CString(L"50.4"));
  EXPECT_TRUE(back.m_szBranchModel.IsEmpty());  // written for the drafting program only
  // The default of a new unit, not the 1.2 set above, since the tree has no ratio to read.
  EXPECT_DOUBLE_EQ(back.m_dbRatio, 1.0);
}

// Reads what a never filled unit writes, then trees with gaps and a count that cannot be true. A
// gap must neither move the other entries nor wipe what the unit already holds.
TEST(OutdoorUnitRecord, FreshAndDamagedRecords) {
  COutUnit fresh;
  CIDPEx tree;
  tree.SetSubValue(L"Unit", CString());
  fresh.SaveData(tree.GetSubItem(L"Unit"));
  COutUnit back;
  back.ReadData(tree.GetSubItem(L"Unit"));
  // The -1 of a unit without a limit survives the trip, and the damaged tree below, which has no
  // such key, gives it too.
  EXPECT_EQ(back.m_nMaxInUnitCount, -1);
  EXPECT_EQ(back.m_szUnitModelAr.GetSize(), 0);
  ASSERT_EQ(back.m_UnitPipeAr.GetSize(), 6);
  for (const UNITPIPE& pipe : back.m_UnitPipeAr) EXPECT_EQ(pipe.szLength, CString(L"1.0"));

  // Three modules stored, the second missing; a pipe without its length; a
  // pipe sub-item missing; a count far beyond the children.
  CIDPEx damaged;
  // The list keeps positions: with three announced and UnitModel1 missing, entry 1 stays as an
  // empty text and "C" remains entry 2. Closing the gap would turn the third module into the
  // second.
  damaged.SetSubValue(L"Unit\\m_szUnitModelAr", 3);
  damaged.SetSubValue(L"Unit\\UnitModel0", CString(L"A"));
  damaged.SetSubValue(L"Unit\\UnitModel2", CString(L"C"));
  damaged.SetSubValue(L"Unit\\UNITPIPE1\\szPipeDN", CString(L"\u00D89.52"));
  COutUnit read;
  // Set before reading to show that a pipe whose sub-item is missing is left alone. Pipe 1 has a
  // sub-item without a length, and there the length is emptied instead of keeping its default 1.0.
  read.m_UnitPipeAr[3].szPipeDN = L"kept";
  read.ReadData(damaged.GetSubItem(L"Unit"));
  ASSERT_EQ(read.m_szUnitModelAr.GetSize(), 3);
  EXPECT_TRUE(read.m_szUnitModelAr[1].IsEmpty());
  EXPECT_EQ(read.m_szUnitModelAr[2], CString(L"C"));
  EXPECT_TRUE(read.m_UnitPipeAr[1].szLength.IsEmpty());
  EXPECT_EQ(read.m_UnitPipeAr[3].szPipeDN, CString(L"kept"));
  EXPECT_EQ(read.m_nMaxInUnitCount, -1);
  // The stored count alone must not decide the size of the array; it is held to the largest number
  // of children an item can have.
  damaged.SetSubValue(L"Unit\\m_szUnitModelAr", 2000000000);
  COutUnit huge;
  huge.ReadData(damaged.GetSubItem(L"Unit"));
  EXPECT_LE(huge.m_szUnitModelAr.GetSize(), IDP_MAX_CHILDREN);

  const struct {
    int nSet, nStored;
  } counts[] = {{9, 6}, {6, 6}, {4, 4}, {0, 0}};
  // Counts up to the six pipes are taken as they are, and 9 is cut to 6, so the count never points
  // past the array here.
  for (const auto& c : counts) {
    fresh.SetUnitPipeCount(c.nSet);
    EXPECT_EQ(fresh.m_nUnitPipeCount, c.nStored);
  }
}

// CopyFrom makes new branch joints and takes over a chosen part of the fields. The source fills
// both groups: those set up to the joints must arrive, those set after them must not.
TEST(OutdoorUnitRecord, CopyOwnsItsBranchJoints) {
  COutUnit source;
  source.m_szModel = L"M-504";
  source.m_nMaxInUnitCount = 26;
  source.m_szPowerSupply = L"380V";
  source.m_nCustomSelectMode = 1;
  source.m_szUnitModelAr.Add(L"M-224");
  source.m_dbRatio = 1.3;
  source.m_bCheckRatio = 1;
  source.m_UnitPipeAr[2].szPipeDN = L"\u00D822.22";
  for (const wchar_t* szModel : {L"BJ-1", L"BJ-2", L"BJ-3"}) {
    auto* pBranch = new CBranch;
    pBranch->m_szModel = szModel;
    pBranch->m_nCount = 1;
    source.m_BranchAr.Add(pBranch);
  }
  // From here to m_szRunAmps come the fields that the copy leaves at their defaults. A field that
  // is moved into CopyFrom has to change its group in this test as well.
  source.m_szNo = L"ODU1";
  source.m_szTon = L"14";
  source.m_szBranchModel = L"BJ";
  source.m_nUnitPipeCount = 3;
  source.m_dbAddRefriVolumn = 2;
  source.m_dbCoolPowerInput = 12;
  source.m_szRunAmps = L"20";
  {
    // The copy ends with this inner scope, before the source is looked at again. If the two lists
    // shared their joints, the check after the scope would read what the copy had already taken
    // down with it.
    COutUnit copy;
    auto* pOld = new CBranch;
    // The copy starts with a joint of its own: the three joints found afterwards show that the old
    // list is replaced and not extended to four.
    copy.m_BranchAr.Add(pOld);
    copy.CopyFrom(source);
    ASSERT_EQ(copy.m_BranchAr.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; i++) {
      EXPECT_NE(copy.m_BranchAr[i], source.m_BranchAr[i]);
      EXPECT_EQ(copy.m_BranchAr[i]->m_szModel, source.m_BranchAr[i]->m_szModel);
    }
    EXPECT_EQ(copy.m_szModel, CString(L"M-504"));
    EXPECT_EQ(copy.m_nMaxInUnitCount, 26);
    EXPECT_EQ(copy.m_szPowerSupply, CString(L"380V"));
    EXPECT_EQ(copy.m_nCustomSelectMode, 1);
    EXPECT_EQ(copy.m_szUnitModelAr.GetSize(), 1);
    EXPECT_DOUBLE_EQ(copy.m_dbRatio, 1.3);
    EXPECT_EQ(copy.m_bCheckRatio, 1);
    EXPECT_EQ(copy.m_UnitPipeAr[2].szPipeDN, CString(L"\u00D822.22"));
    // The texts are joined for one check: the sum is empty if, and only if, each of the four is
    // empty.
    EXPECT_TRUE((copy.m_szNo + copy.m_szTon + copy.m_szBranchModel + copy.m_szRunAmps).IsEmpty());
    EXPECT_EQ(copy.m_nUnitPipeCount, 0);
    EXPECT_DOUBLE_EQ(copy.m_dbAddRefriVolumn + copy.m_dbCoolPowerInput, 0);
  }
  EXPECT_EQ(source.m_BranchAr[2]->m_szModel, CString(L"BJ-3"));  // the copy's are its own
}

TEST(ControllerRecords, ListsRoundTripThroughTheTree) {
  HArrayController list;
  // The values stand in the order model, number, check, type, standard flag. The entries cover an
  // apostrophe in a model, a cleared check and the type -1, each of which has to come back
  // unchanged.
  const HController entries[] = {{L"WRC-1", 2, true, 1, 0}, {L"GC-2", 1, false, 4, 1}, {L"O'Neil", 3, true, -1, 0}};
  for (const HController& entry : entries) list.Add(entry);
  CIDPEx tree;
  tree.SetSubValue(L"m_ArrayStandardController", CString());
  list.SaveData(tree.GetSubItem(L"m_ArrayStandardController"));
  int nCount = 0;
  // The list makes its own "m_ArrayController" item under the item it is given. The value of that
  // item is the number of entries, and its children controller0, controller1 and so on hold them.
  EXPECT_EQ(tree.GetSubValue(L"m_ArrayStandardController\\m_ArrayController", nCount), 1);
  EXPECT_EQ(nCount, 3);
  int nType = 0;
  EXPECT_EQ(tree.GetSubValue(L"m_ArrayStandardController\\m_ArrayController\\controller1\\m_nType", nType), 1);
  EXPECT_EQ(nType, 4);
  int nStandard = 0;
  EXPECT_EQ(tree.GetSubValue(L"m_ArrayStandardController\\m_ArrayController\\controller1\\m_bIsStandard", nStandard), 1);
  EXPECT_EQ(nStandard, 1);

  HArrayController back;
  back.ReadData(tree.GetSubItem(L"m_ArrayStandardController"));
  ASSERT_EQ(back.GetSize(), 3);
  for (INT_PTR i = 0; i < 3; i++) {
    EXPECT_EQ(back[i].m_szModel, entries[i].m_szModel);
    EXPECT_EQ(back[i].m_nNum, entries[i].m_nNum);
    EXPECT_EQ(back[i].m_bCheck, entries[i].m_bCheck);
    EXPECT_EQ(back[i].m_nType, entries[i].m_nType);
    EXPECT_EQ(back[i].m_bIsStandard, entries[i].m_bIsStandard);
  }
  HArrayController copy;
  // The list is not empty before the assignment, so a size of 3 and not 4 shows that assignment
  // replaces, unlike ReadData, which appends.
  copy.Add(HController());
  copy = back;
  EXPECT_EQ(copy.GetSize(), 3);

  // A missing child is skipped; missing values keep the defaults; an empty list.
  CIDPEx damaged;
  // Three are announced but controller1 is missing, so two are read and the entries close up:
  // read[1] comes from controller2. The module list of an outdoor unit behaves differently and
  // keeps an empty place.
  damaged.SetSubValue(L"m_ArrayController", 3);
  damaged.SetSubValue(L"m_ArrayController\\controller0\\m_szModel", CString(L"A"));
  damaged.SetSubValue(L"m_ArrayController\\controller2\\m_nNum", 5);
  HArrayController read;
  read.ReadData(&damaged);
  ASSERT_EQ(read.GetSize(), 2);
  EXPECT_EQ(read[0].m_nType, -1);
  EXPECT_EQ(read[0].m_bIsStandard, 0);
  EXPECT_EQ(read[1].m_nNum, 5);
  damaged.SetSubValue(L"m_ArrayController", 2000000000);  // no loop runs beyond the children present
  HArrayController bounded;
  bounded.ReadData(&damaged);
  EXPECT_EQ(bounded.GetSize(), 2);
  CIDPEx none;
  read.ReadData(&none);  // no list: nothing appended
  EXPECT_EQ(read.GetSize(), 2);
  HArrayController empty;
  CIDPEx emptyTree;
  empty.SaveData(&emptyTree);
  // An empty list still writes its count of 0, so the key exists and can be told from a tree that
  // never held a list.
  EXPECT_EQ(emptyTree.GetSubValue(L"m_ArrayController", nCount), 1);
  EXPECT_EQ(nCount, 0);
  empty.ReadData(&emptyTree);
  EXPECT_EQ(empty.GetSize(), 0);
}

// Groups store their systems by name and find them again in the project when they are read. That
// makes the names, the order within a group and the numbering of the groups part of the file
// format.
TEST(ControllerRecords, CentralGroupsRoundTripThroughTheTree) {
  // ReadData gets no project as an argument and still resolves names to the systems of this one,
  // so the project has to exist, with its systems added, before the groups are read.
  CProject project;
  for (const wchar_t* szName : {L"North", L"South"}) {
    auto* pSystem = new CUnitSystem(2);
    pSystem->SetSystemName(szName);
    project.m_ArrayUnitSystem.Add(pSystem);
  }
  CCenterControllers groups;
  auto* pGroup = new CCenterControlGroup;
  EXPECT_EQ(pGroup->GetControllerCount(), 1);
  pGroup->setGroupName(L"Block A");
  pGroup->setControllerName(L"Central");
  pGroup->setControllerModel(L"CC-64");
  pGroup->setControllerCount(2);
  // Added in the reverse of the project's order. The tree must follow the group, so South becomes
  // UnitSystem0 and North UnitSystem1.
  pGroup->AddUnitSystem(project.m_ArrayUnitSystem[1]);
  pGroup->AddUnitSystem(project.m_ArrayUnitSystem[0]);
  pGroup->AddUnitSystem(project.m_ArrayUnitSystem[0]);  // once only
  // The standard flag is 1 here, yet a group does not write it: it is missing from the tree below
  // and comes back as 0. The stand-alone controller lists do write it.
  pGroup->m_ArrayController.Add({L"CC-64", 2, true, 4, 1});
  groups.Add(pGroup);
  groups.Add(nullptr);  // a null slot is not written
  auto* pSecond = new CCenterControlGroup;
  pSecond->setGroupName(L"Block B");
  groups.Add(pSecond);

  CIDPEx tree;
  tree.SetSubValue(L"Control", CString());
  groups.SaveData(tree.GetSubItem(L"Control"));
  int nCount = 0;
  EXPECT_EQ(tree.GetSubValue(L"Control\\CenterControllerCount", nCount), 1);
  // The null slot is left out of the count and of the numbering: Block B stands third in the list
  // but is stored as CenterController1. Numbering by slot would leave a gap.
  EXPECT_EQ(nCount, 2);
  ExpectTexts(tree, {{L"Control\\CenterController0\\m_szGroupName", L"Block A"},
                     {L"Control\\CenterController0\\m_szControllerModel", L"CC-64"},
                     {L"Control\\CenterController0\\UnitSystemAr\\UnitSystem0", L"South"},
                     {L"Control\\CenterController0\\UnitSystemAr\\UnitSystem1", L"North"},
                     {L"Control\\CenterController0\\m_ArrayController\\controller0\\m_szModel", L"CC-64"},
                     {L"Control\\CenterController1\\m_szGroupName", L"Block B"}});
  EXPECT_EQ(tree.IsSubKeyExists(L"Control\\CenterController0\\m_ArrayController\\controller0\\m_bIsStandard"), 0);

  // A system name that finds no system is dropped.
  project.m_ArrayUnitSystem[1]->SetSystemName(L"Renamed");
  CCenterControllers back;
  back.Add(new CCenterControlGroup);  // replaced
  back.ReadData(tree.GetSubItem(L"Control"));
  ASSERT_EQ(back.GetSize(), 2);
  CCenterControlGroup* pRead = back[0];
  EXPECT_EQ(pRead->GetGroupName(), CString(L"Block A"));
  EXPECT_EQ(pRead->GetControllerName(), CString(L"Central"));
  EXPECT_EQ(pRead->GetControllerCount(), 2);
  // Of the two stored names, "South" no longer matches a system after the renaming, which leaves
  // North as the first and sole system of the group.
  ASSERT_EQ(pRead->GetSysQuantity(), 1);
  EXPECT_EQ(pRead->GetUnitSystem(0), project.m_ArrayUnitSystem[0]);
  ASSERT_EQ(pRead->m_ArrayController.GetSize(), 1);
  EXPECT_EQ(pRead->m_ArrayController[0].m_nNum, 2);
  EXPECT_EQ(pRead->m_ArrayController[0].m_bIsStandard, 0);
  EXPECT_EQ(back.GetGroupOfUnitSystem(project.m_ArrayUnitSystem[0]), pRead);
  EXPECT_EQ(back.IsUnitSystemGrouped(project.m_ArrayUnitSystem[1]), 0);

  // Reading a group keeps what a missing key does not name and appends its controllers.
  CIDPEx partial;
  partial.SetSubValue(L"m_nCount", 7);
  partial.SetSubValue(L"m_ArrayController", 1);
  partial.SetSubValue(L"m_ArrayController\\controller0\\m_szModel", CString(L"GW-1"));
  pRead->ReadData(&partial);
  EXPECT_EQ(pRead->GetGroupName(), CString(L"Block A"));
  EXPECT_EQ(pRead->GetControllerCount(), 7);
  // The systems are not kept like the name: without "UnitSystemAr" in the tree the group ends up
  // with none. The controllers go the other way, one already there and one read making two.
  EXPECT_EQ(pRead->GetSysQuantity(), 0);
  EXPECT_EQ(pRead->m_ArrayController.GetSize(), 2);

  // Only the child for 1 of a count of 2: one group.
  CIDPEx sparse;
  sparse.SetSubValue(L"CenterControllerCount", 2);
  sparse.SetSubValue(L"CenterController1\\m_szGroupName", CString(L"Only"));
  // The list is rebuilt from the tree, so the two groups it held are gone from it and pRead must
  // not be used as one of its entries any more.
  back.ReadData(&sparse);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back[0]->GetGroupName(), CString(L"Only"));
  back.RemoveGroup(back[0]);
  EXPECT_EQ(back.GetSize(), 0);
}

// Six rows, each for some rule of the reader: kinds in mixed case, a hidden row, rows with and
// without a unit count, different spellings of the flags, and a kind that belongs to no list.
const wchar_t* const kControlSql[] = {
    L"DROP TABLE IF EXISTS _ControlSystem",
    L"CREATE TABLE _ControlSystem (ID INTEGER PRIMARY KEY, Model TEXT, Kind TEXT, BMP TEXT, MaxUnitNum TEXT, "
    L"nLinkUnitMode TEXT, bSelect TEXT, ControlName TEXT, Notice TEXT, ISSHOW TEXT, ISDRAW TEXT, LinkBmp TEXT, "
    L"[Default] TEXT, [Desc] TEXT, LinkLineDesc TEXT, statis_model TEXT, association_model TEXT, desc_2 TEXT, "
    L"Type TEXT, IsOnlyBrio TEXT, apply_range_mix TEXT)",
    L"INSERT INTO _ControlSystem (Model, Kind, MaxUnitNum, bSelect, ControlName, ISSHOW, ISDRAW, [Default], Type, "
    L"IsOnlyBrio, apply_range_mix) VALUES "
    L"('W0-1', 'Controller', '', '0', 'Wired', '', '', 'yes', '1', 'true', ''), "
    L"('IR-2', 'controller', '4', 'false', 'Remote', 'YES', 'no', '', '0', 'TRUE', '3'), "
    L"('HID-3', 'Controller', '', '', 'Hidden', 'no', '', 'YES', '1', '', ''), "
    L"('CC-64', 'zpn network', '', '1', 'Central', '', 'NO', '', '4', '', ''), "
    L"('GW-1', 'BMS System', '2', '', 'Gateway', '', '', '', '2', '', ''), "
    L"('X-1', 'Other', '', '', '', '', '', '', '', '', '')",
};

TEST_F(ProductDbTest, ControllerCatalogueFromItsTable) {
  for (const wchar_t* szSql : kControlSql) Execute(szSql);
  CControlSystemCatalogue catalogue;
  catalogue.ReadControlSystemCatalogue();
  // Four of the six rows are sorted into lists by their kind, whatever its case. HID-3 is left out
  // through its ISSHOW text "no", and X-1 because "Other" is none of the three kinds.
  ASSERT_EQ(catalogue.m_ControllerArray.GetSize(), 2);  // the hidden row is in no list
  ASSERT_EQ(catalogue.m_ZPNArray.GetSize(), 1);
  ASSERT_EQ(catalogue.m_BMSArray.GetSize(), 1);
  const CControlStyle& wired = catalogue.m_ControllerArray[0];
  EXPECT_EQ(wired.m_nMaxUnitNum, 1);  // drawn with no count: one unit
  // An empty ISDRAW means drawn, and an explicit "no" in either case switches it off, as the IR-2
  // and CC-64 rows show.
  EXPECT_EQ(wired.m_bIsDraw, 1);
  EXPECT_EQ(wired.m_bSelect, 0);
  EXPECT_EQ(wired.m_bDefault, 1);
  EXPECT_EQ(wired.m_bIsOnlyBrio, 0);  // "true" in lower case
  EXPECT_EQ(wired.m_nApplyRangeMix, 0);
  const CControlStyle& remote = catalogue.m_ControllerArray[1];
  EXPECT_EQ(remote.m_nMaxUnitNum, 4);
  EXPECT_EQ(remote.m_bIsDraw, 0);
  EXPECT_EQ(remote.m_bSelect, 1);
  EXPECT_EQ(remote.m_bIsOnlyBrio, 1);
  EXPECT_EQ(remote.m_nApplyRangeMix, 3);
  EXPECT_EQ(catalogue.m_ZPNArray[0].m_nMaxUnitNum, 0);  // not drawn: no count
  EXPECT_EQ(catalogue.m_ZPNArray[0].m_bSelect, 1);

  // An O or a zero in the second place of the wanted model also matches a different character
  // there: I0-2 finds IR-2. An empty name stands for a model that is not found, among them the
  // hidden HID-3.
  const struct {
    const wchar_t* szModel;
    const wchar_t* szName;
  } lookups[] = {
      {L"W0-1", L"Wired"}, {L"w0-1", L"Wired"},  // indoor-unit controllers ignore case
      {L"WO-1", L"Wired"}, {L"I0-2", L"Remote"},  // the letter O and the digit zero in the second place
      {L"wo-1", L""},                             // but the first character compares exactly
      {L"CC-64", L"Central"}, {L"cc-64", L""},    // central and BMS records compare exactly
      {L"GW-1", L"Gateway"}, {L"HID-3", L""}, {L"", L""}};
  for (const auto& l : lookups)
    EXPECT_EQ(catalogue.GetControlStyle(l.szModel).m_szControlName, CString(l.szName)) << CStringA(l.szModel).GetString();
  EXPECT_EQ(catalogue.GetControlStyle(L"nothing").m_bIsShow, 1);  // a default record
  CControlStyle style;
  // HID-3 is marked as default in the table too, but it is in no list and cannot be chosen. Once
  // W0-1 is removed, no default is left, and the caller's record must stay untouched.
  EXPECT_EQ(catalogue.GetDefaultControl(style), 1);
  EXPECT_EQ(style.m_szModel, CString(L"W0-1"));
  catalogue.m_ControllerArray.RemoveAt(0);
  style.m_szModel = L"kept";
  EXPECT_EQ(catalogue.GetDefaultControl(style), 0);
  EXPECT_EQ(style.m_szModel, CString(L"kept"));

  // An older project's choice, by model or by display name.
  CProject project;
  // The entry is there beforehand to show that the older choices are added behind it. The project
  // has to exist at this point, since ReadData_New reaches its central group without being given
  // it.
  project.m_CenterControlGroup.m_ArrayController.Add({L"Earlier", 1, true, 4, 0});
  CIDPEx item;
  item.SetSubValue(L"m_ZPNArray", 1);
  item.SetSubValue(L"m_ZPNArray\\Central\\m_bSelect", 1);
  item.SetSubValue(L"m_ZPNArray\\Central\\m_nNum", 3);
  item.SetSubValue(L"m_BMSArray", 1);
  // Found by model, where the entry above is found by its display name. There is no m_bSelect
  // here, and the gateway is still added to the central group.
  item.SetSubValue(L"m_BMSArray\\GW-1\\m_nNum", 2);
  catalogue.ReadData_New(&item);
  EXPECT_EQ(catalogue.m_ZPNArray[0].m_nNum, 3);
  EXPECT_EQ(catalogue.m_BMSArray[0].m_nNum, 2);
  const HArrayController& central = project.m_CenterControlGroup.m_ArrayController;
  ASSERT_EQ(central.GetSize(), 3);  // appended, BMS first
  EXPECT_EQ(central[1].m_szModel, CString(L"GW-1"));
  // The type is taken from the catalogue row, as the stored choice holds nothing but a number.
  EXPECT_EQ(central[1].m_nType, 2);
  EXPECT_EQ(central[2].m_szModel, CString(L"CC-64"));
  EXPECT_EQ(central[2].m_nNum, 3);
  EXPECT_TRUE(central[2].m_bCheck);

  Execute(L"DROP TABLE _ControlSystem");
  catalogue.ReadControlSystemCatalogue();  // no table: empty lists, no message
  EXPECT_EQ(catalogue.m_ZPNArray.GetSize(), 0);
}

// A project file without "CenterControl" (an older one): the controller
// page's catalogue takes its central and BMS choices from "Control", and the
// project's own group gets them; with "CenterControl" the group is read from
// there and the catalogue's choices stay as the table has them.
TEST_F(ProductDbTest, ProjectFileWithoutItsOwnControllerGroup) {
  for (const wchar_t* szSql : kControlSql) Execute(szSql);
  // The page registers itself in the global pointer, and loading a project reaches the catalogue
  // through it. It therefore has to outlive both loads below.
  CElectricSelectionDlg page;
  ASSERT_EQ(g_pElectricSelectionDlg, &page);
  testsupport::TempFolder folder;
  const CString szPath = folder.Win("older.prj");
  {
    CProject project;
    ASSERT_EQ(project.SaveProjectToFile(szPath), 1);
  }
  CIDPEx tree;
  ASSERT_EQ(tree.Open(szPath), 1);
  // The older choice is written into the tree by hand. The first save keeps "CenterControl" beside
  // it, and the key is deleted only for the second, so the two files differ in that key alone and
  // the order of the saves matters.
  tree.SetSubValue(L"Control\\m_ZPNArray", 1);
  tree.SetSubValue(L"Control\\m_ZPNArray\\Central\\m_bSelect", 1);
  tree.SetSubValue(L"Control\\m_ZPNArray\\Central\\m_nNum", 2);
  ASSERT_EQ(tree.Save(folder.Win("with.prj")), 1);
  std::string szKey = "CenterControl";
  tree.GetData()->DeleteSubKey(szKey.data());
  ASSERT_EQ(tree.Save(szPath), 1);

  CProject project;
  ASSERT_EQ(project.OpenProjectData(szPath), 1);
  ASSERT_EQ(page.m_ControlSystemCatalogue.m_ZPNArray.GetSize(), 1);
  EXPECT_EQ(page.m_ControlSystemCatalogue.m_ZPNArray[0].m_nNum, 2);
  const HArrayController& central = project.m_CenterControlGroup.m_ArrayController;
  ASSERT_EQ(central.GetSize(), 1);
  EXPECT_EQ(central[0].m_szModel, CString(L"CC-64"));
  EXPECT_EQ(central[0].m_nNum, 2);

  CProject newer;
  ASSERT_EQ(newer.OpenProjectData(folder.Win("with.prj")), 1);
  // This file holds the same choice of 2 under "Control", but it is passed over. The 2 from the
  // first load is gone as well, because loading sets the catalogue back to what the table says.
  EXPECT_NE(page.m_ControlSystemCatalogue.m_ZPNArray[0].m_nNum, 2);
  EXPECT_EQ(newer.m_CenterControlGroup.m_ArrayController.GetSize(), 0);
}

TEST_F(ProductDbTest, BoxModelsAndTheThreePipeMapping) {
  const wchar_t* const kSql[] = {
      L"DROP TABLE IF EXISTS _MSModel",
      L"CREATE TABLE _MSModel (ID INTEGER PRIMARY KEY, Model TEXT COLLATE NOCASE, MSModel TEXT COLLATE NOCASE, "
      L"OstraModel TEXT COLLATE NOCASE, BaseModel TEXT COLLATE NOCASE, Min_Current TEXT, power TEXT)",
      L"INSERT INTO _MSModel (Model, MSModel, OstraModel, BaseModel, Min_Current, power) VALUES "
      L"('MSA-2', 'MSB-02', '', '', '0.2', '20'), ('MPA-4', '', '', 'MP4-04', '0.05', '5')",
      L"DROP TABLE IF EXISTS _3To2_INDEX",
      L"CREATE TABLE _3To2_INDEX (ID INTEGER PRIMARY KEY, _3ProductName TEXT, _3Contents TEXT, _3Model TEXT, "
      L"_3Series TEXT, _2ProductName TEXT, _2Contents TEXT, _2Model TEXT, _2Series TEXT, _INOROUT TEXT)",
      L"INSERT INTO _3To2_INDEX (_3ProductName, _3Contents, _3Model, _3Series, _2ProductName, _2Contents, _2Model, "
      L"_2Series, _INOROUT) VALUES ('HR out', 'Heat Recovery', 'HRX-280', 'HRX', 'HP out', 'Heat Pump', 'HPX-280', "
      L"'VRF_2', 'OUT'), ('HR out', 'Heat Recovery', 'HRX-280', 'HRX', 'Second', 'Heat Pump', 'X', 'Y', 'OUT'), "
      L"('Wall', 'Heat Recovery', 'W-28', 'HRX', 'Wall', 'Heat Pump', 'W-28', 'VRF_2', 'IN')",
  };
  for (const wchar_t* szSql : kSql) Execute(szSql);
  // The box models are found through a fixed key in another column: MSB-02 in MSModel leads to
  // MSA-2, and MP4-04 in BaseModel leads to MPA-4.
  EXPECT_EQ(GetMS02(), CString(L"MSA-2"));
  EXPECT_EQ(GetMP4(), CString(L"MPA-4"));
  EXPECT_EQ(GetMSMinCurrent(L"msa-2"), CString(L"0.2"));
  EXPECT_EQ(GetMSPower(L"MSA-2"), CString(L"20"));
  EXPECT_EQ(GetMSPower(L"MSB-02"), CString());  // the model, not the key
  // The quotes are part of the model that is searched for, so the condition inside the text has no
  // effect and no row matches.
  EXPECT_EQ(GetMSMinCurrent(L"x' or '1'='1"), CString());
  // New distributor and box nodes take their model from these lookups when they are constructed,
  // so the table has to be readable by then.
  CMP4Map distributor;
  EXPECT_EQ(distributor.Model, CString(L"MPA-4"));
  CMSMap box(1);
  EXPECT_EQ(box.getModel(), CString(L"MSA-2"));

  C3To2Compare compare;
  ASSERT_EQ(compare.GetSize(), 3);
  CUnitPara three, two;
  three.m_szProductName = L"HR out";
  three.m_szContents = L"Heat Recovery";
  three.m_szModel = L"HRX-280";
  three.m_szInOrOut = L"OUT";
  three.m_szSeries = L"anything";  // the series is not compared
  // Two rows fit this unit, and the result is HPX-280 from the first, not X from the second. The
  // order of the rows in the table therefore matters.
  EXPECT_EQ(compare.Find2Unit(three, two), 1);
  EXPECT_EQ(two.m_szModel, CString(L"HPX-280"));  // the first row wins
  EXPECT_EQ(two.m_szSeries, CString(L"VRF_2"));
  EXPECT_EQ(two.m_szInOrOut, CString(L"OUT"));
  // The direction is compared as well. The one IN row belongs to another product, so nothing is
  // found and the target record keeps what it had.
  three.m_szInOrOut = L"IN";
  two.m_szModel = L"unchanged";
  EXPECT_EQ(compare.Find2Unit(three, two), 0);
  EXPECT_EQ(two.m_szModel, CString(L"unchanged"));

  // With the database closed the lookups give empty results instead of failing. GetMP4 is the
  // exception, as it has a model to fall back on.
  m_pMain->CloseDatabase();
  C3To2Compare closed;
  EXPECT_EQ(closed.GetSize(), 0);
  EXPECT_EQ(GetMSPower(L"MSA-2"), CString());
  EXPECT_EQ(GetMP4(), CString(L"MP4-04"));  // the base model when the table cannot be read
}

// A symbol's point is the middle of its left edge, not its corner. For the outdoor symbol at (50,
// 80), 56 wide and 66 high, the top is 80 - 33 = 47 and the bottom 80 + 33 = 113.
TEST(NodeSymbols, SizesKindsAndPlacement) {
  COutUnitMap out;
  CInUnitMap in;
  CMP2Map mp2;
  CMP4Map mp4;
  CMSMap ms(1);
  CNILUnitMap nil(nullptr);
  CDrawOutMap outSymbol(&out);
  CDrawInMap inSymbol(&in);
  CDrawMp2Map mp2Symbol(&mp2);
  CDrawMp4Map mp4Symbol(&mp4);
  CDrawMSMap msSymbol(&ms);
  CDrawNILUnitMap nilSymbol(&nil);
  outSymbol.MoveTo(50, 80);
  inSymbol.MoveTo(100, 200);
  mp2Symbol.SetPoint(CPoint(10, 20));
  mp4Symbol.SetPoint(CPoint(10, 20));
  msSymbol.SetPoint(CPoint(10, 20));
  nilSymbol.SetPoint(CPoint(10, 20));
  // In the picture column an empty text and a null differ: the first expects the bare picture
  // folder, the second an empty file name. For the last symbol the top follows from the height 25,
  // 20 - 12 = 8, and the limit of 40 then gives the bottom, 48.
  const struct {
    CEquipmentEntity* pSymbol;
    int nKind;
    CRect rect;
    const wchar_t* szPicture;
  } cases[] = {
      {&outSymbol, 0, CRect(50, 47, 106, 113), L""},
      {&inSymbol, 1, CRect(100, 182, 180, 218), nullptr},
      {&mp2Symbol, 2, CRect(10, 8, 60, 32), L"mp2.bmp"},
      {&mp4Symbol, 3, CRect(10, 8, 60, 32), L"mp4.bmp"},
      {&msSymbol, 5, CRect(10, 8, 60, 32), L"cs.bmp"},
      {&nilSymbol, -1, CRect(10, 8, 50, 48), nullptr},  // placed as 80 x 25, held to 40 x 40
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nKind);
    EXPECT_EQ(c.pSymbol->GetKind(), c.nKind);
    EXPECT_EQ(c.pSymbol->GetRect(), c.rect);
    EXPECT_EQ(c.pSymbol->GetType(), CString(L"EQUIPMENT"));
    EXPECT_EQ(c.pSymbol->m_bShowTitle, 1);
    EXPECT_EQ(c.pSymbol->GetBmpFile(), c.szPicture ? BMPFilePath() + c.szPicture : CString());
    CString szError;
    EXPECT_EQ(c.pSymbol->GetError(szError), 0);
  }
  EXPECT_EQ(mp2Symbol.m_pMap, &mp2);
  EXPECT_EQ(nilSymbol.m_size, CSize(80, 25));

  CEquipmentEntity plain;
  EXPECT_EQ(plain.GetKind(), -1);
  CEquipmentEntity titled(L"ODU1", L"o.bmp", CSize(60, 40), CPoint(5, 100));
  EXPECT_EQ(titled.GetRect(), CRect(5, 80, 65, 120));
  EXPECT_EQ(titled.GetTitle(), CString(L"ODU1"));
  // A plain symbol does not show its title unless told to, while each node symbol above switches
  // it on.
  EXPECT_EQ(titled.m_bShowTitle, 0);
  titled.MoveTo(0, 0);
  // The rectangle may reach above zero: with a height of 40 the top is 0 - 20 = -20, and it is not
  // pushed back.
  EXPECT_EQ(titled.GetRect(), CRect(0, -20, 60, 20));
  EXPECT_EQ(titled.m_pt, CPoint(0, 0));
}

TEST(NodeSymbols, WiringSymbolsAndPipeLines) {
  CElectricOutEntity single(L"ODU1", L"o.bmp");
  CStringArray pictures, links;
  pictures.Add(L"a.bmp");
  pictures.Add(L"b.bmp");
  links.Add(L"15");
  // Takes a list of pictures and the texts of the links between them, one fewer than the pictures.
  // The size is that of the whole row, and the single picture name stays empty.
  CElectricOutEntity modules(L"ODU2", pictures, links);
  CElectricInEntity in(L"IDU1", L"i.bmp");
  CElectricMSEntity ms(L"", L"cs02.bmp");
  CElectricAhuBoxEntity kit(L"3", L"AhuBox.bmp");
  CElectricAhuEntity ahu(L"", L"AHU.bmp");
  const struct {
    CElectricEntity* pSymbol;
    int nKind;
    CSize size;
  } cases[] = {{&single, 0, CSize(60, 96)}, {&modules, 0, CSize(160, 95)}, {&in, 1, CSize(90, 38)},
               {&ms, 4, CSize(90, 38)},     {&kit, 5, CSize(90, 38)},     {&ahu, 6, CSize(90, 38)}};
  for (const auto& c : cases) {
    c.pSymbol->SetPoint(CPoint(200, 300));
    EXPECT_EQ(c.pSymbol->GetKind(), c.nKind);
    // An odd height puts the spare pixel below the point. For 95 at y = 300 the top is 300 - 47 =
    // 253 and the bottom 300 + 47 + 1 = 348.
    EXPECT_EQ(c.pSymbol->GetRect(), CRect(200, 300 - c.size.cy / 2, 200 + c.size.cx, 300 + c.size.cy / 2 + c.size.cy % 2))
        << c.nKind;
    EXPECT_EQ(c.pSymbol->GetPtLeftCent(), CPoint(200, 300));
    EXPECT_EQ(c.pSymbol->m_bShowTitle, 1);
  }
  EXPECT_EQ(modules.m_BmpFileAr.GetSize(), 2);
  EXPECT_TRUE(modules.GetBmpFile().IsEmpty());
  EXPECT_EQ(in.GetTitle(), CString(L"IDU1"));
  EXPECT_EQ(in.m_pMap, nullptr);

  CList<CPoint, CPoint> points;
  points.AddTail(CPoint(0, 0));
  points.AddTail(CPoint(0, 40));
  CMP2Map joint;
  CAHUBoxMap box(nullptr);
  // The last argument picks the pipe: 0 takes the node's own, 1 the outgoing pipe of a box. The
  // line keeps a pointer into the node, so the node has to outlive it.
  CPipeLineEntity own(points, &joint, 0);
  CPipeLineEntity outgoing(points, &box, 1);
  EXPECT_EQ(own.m_pPipe, &joint.pipe);
  EXPECT_EQ(outgoing.m_pPipe, &box.OutPipe);
  EXPECT_EQ(own.m_PointList.GetCount(), 2);
  EXPECT_EQ(own.GetType(), CString(L"PIPELINE"));
  EXPECT_EQ(own.m_nKind, 4);
}

// The AHU property dialogs are real dialogs over their templates from the start.
TEST(AhuDialogs, ModelessDialogsOverTheirTemplates) {
  // The nodes are declared before the dialogs that point to them, so they are destroyed after
  // them.
  CAHUBoxMap kit(nullptr);
  CAHUMap ahu(nullptr);
  CAHUMP2Map joint;
  CEditAhuBoxDlg kitDlg(&kit, nullptr);
  CEditAhuDlg ahuDlg(&ahu, nullptr);
  CEditAhuMp2Dlg jointDlg(&joint, nullptr);
  const struct {
    CPropertyDlg* pDlg;
    UINT nTemplate;
  } cases[] = {{&kitDlg, IDD_EDIT_AHU_BOX}, {&ahuDlg, IDD_EDIT_AHU}, {&jointDlg, IDD_EDIT_AHU_MP2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.pDlg->Create(c.nTemplate, nullptr)) << c.nTemplate;
    EXPECT_NE(c.pDlg->GetSafeHwnd(), nullptr);
    // The window is destroyed here while its dialog object still exists; the objects themselves
    // live until the end of the test.
    c.pDlg->DestroyWindow();
  }
  EXPECT_EQ(kitDlg.m_pMap, &kit);
}

// The units on a box's ports as the wiring and the zones take them.
TEST(WiringWalks, UnitsOnTheBoxPorts) {
  // The box has a unit on port 1, a joint with a second joint below it on port 2, a kit on port 3
  // and a unit on port 4. The walk has to return them port by port, going through the joints.
  auto pSystem = std::make_unique<CUnitSystem>(2);
  auto* pBox = new CMSMap(1);
  auto* pJoint = new CMP2Map;
  CInUnitMap* pFirst = new CInUnitMap;
  CInUnitMap* pLater = new CInUnitMap;
  CInUnitMap* pOnPort1 = new CInUnitMap;
  CInUnitMap* pBeyond = new CInUnitMap;
  auto* pKit = new CAHUBoxMap(nullptr);
  auto* pKitBelowJoint = new CAHUBoxMap(nullptr);
  for (CEquipmentMap* pNode : std::initializer_list<CEquipmentMap*>{new COutUnitMap, pBox, pOnPort1, pJoint, pFirst,
                                                                     pKit, pLater, pBeyond, pKitBelowJoint})
    pSystem->AddEquipmentMap(pNode);
  // The slot is taken by reference so that the assignment reaches the node. What stands in an
  // empty outlet is released first, because overwriting the pointer would lose it.
  auto link = [](CEquipmentMap*& pSlot, CEquipmentMap* pNode) {
    CEquipmentMap::DeleteEmptyOutlet(pSlot);
    pSlot = pNode;
  };
  auto* pInner = new CMP2Map;
  pSystem->AddEquipmentMap(pInner);
  link(pBox->NEXTEQUIPMENT1, pOnPort1);
  link(pBox->NEXTEQUIPMENT2, pJoint);
  link(pJoint->RIGHT_EQUIPMENT, pInner);  // stands later in the list than the left outlet's unit
  link(pJoint->LEFT_EQUIPMENT, pFirst);
  link(pInner->RIGHT_EQUIPMENT, pLater);
  link(pInner->LEFT_EQUIPMENT, pKitBelowJoint);  // kits below a joint are skipped
  link(pBox->NEXTEQUIPMENT3, pKit);
  link(pBox->NEXTEQUIPMENT4, pBeyond);
  pBox->SetCount(3);
  CArray<CEquipmentMap*, CEquipmentMap*> units;
  GetMSLinkedInUnits(pBox, units);
  // One unit from port 1, two from below the joints and the kit on port 3. A kit counts when it
  // sits directly on a port, and port 4 lies beyond the count of 3.
  ASSERT_EQ(units.GetSize(), 4);
  EXPECT_EQ(units[0], pOnPort1);
  EXPECT_EQ(units[1], pFirst);
  EXPECT_EQ(units[2], pLater);
  EXPECT_EQ(units[3], pKit);
  pBox->SetCount(9);  // a damaged count stops at the sixth port
  // The walk appends to the array, so it has to be emptied between calls. The fifth entry is then
  // the unit on port 4.
  units.RemoveAll();
  GetMSLinkedInUnits(pBox, units);
  EXPECT_EQ(units.GetSize(), 5);
  // Without a box nothing is added, and the entries already in the array stay.
  GetMSLinkedInUnits(nullptr, units);
  EXPECT_EQ(units.GetSize(), 5);
}

}  // namespace
