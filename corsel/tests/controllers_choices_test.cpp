// Controller entries and their lists, the catalogue's central choice in the
// project, central-controller groups, and their layouts in the project file.
#include <gtest/gtest.h>

#include "AHUBoxMap.h"
#include "ControllerFixtures.h"
#include "IDPEx.h"
#include "ProjectSamples.h"
#include "testsupport/TempFolder.h"

namespace {

// The keys of an item's children in stored order, joined with ",".
CString Keys(CIDPEx* pItem) {
  CString szKeys;
  // A null item gives "(none)" and an item without children gives the empty string, so a
  // comparison can tell the two apart. The tests hand GetSubItem's result straight in, and without
  // this check a null one would be dereferenced.
  if (pItem == nullptr) return L"(none)";
  for (int i = 0; i < pItem->GetData()->GetChildCount(); i++) {
    if (i > 0) szKeys += L",";
    szKeys += pItem->GetData()->GetKeyAt(i);
  }
  return szKeys;
}

// Each model is followed by ";", the last one included, so two entries A and C read "A;C;" and an
// empty list gives the empty string. List order is kept, which lets one comparison check the size,
// the order and the models together.
CString Models(const HArrayController& list) {
  CString sz;
  for (const HController& entry : list) sz += entry.m_szModel + L";";
  return sz;
}

// Two entries are saved and the raw tree is inspected before it is read back, so a change of the
// stored layout fails even if writing and reading still agree with each other. The later parts
// read trees that were built or altered by hand.
TEST(ControllerList, SavedLayoutReadsBackAndToleratesMissingPieces) {
  HArrayController list;
  list.Add(Entry(L"WRC-10", 2, 1, true, 1));
  list.Add(Entry(L"ACC'01", 1, 2, false, 0));
  CIDPEx item;
  list.SaveData(&item);
  EXPECT_EQ(Keys(&item), CString(L"m_ArrayController"));
  CIDPEx* pList = item.GetSubItem(L"m_ArrayController");
  // The start value of -1 makes a GetValue that writes nothing fail the comparison with 2.
  int nCount = -1;
  pList->GetValue(nCount);
  EXPECT_EQ(nCount, 2);
  // The list item carries the count as its own value, and its children are named "controller" plus
  // the index from 0.
  EXPECT_EQ(Keys(pList), CString(L"controller0,controller1"));
  EXPECT_EQ(Keys(pList->GetSubItem(L"controller0")), CString(L"m_bCheck,m_bIsStandard,m_nNum,m_nType,m_szModel"));

  HArrayController back;
  // One entry is in the list before the read, so the expected size is 1 + 2 = 3 and the entries
  // that were read begin at index 1.
  back.Add(Entry(L"kept", 1, 0));
  back.ReadData(&item);  // appends
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(Models(back), CString(L"kept;WRC-10;ACC'01;"));
  EXPECT_TRUE(back[1].m_bCheck);
  EXPECT_EQ(back[1].m_nNum, 2);
  EXPECT_EQ(back[1].m_nType, 1);
  EXPECT_EQ(back[1].m_bIsStandard, 1);
  EXPECT_FALSE(back[2].m_bCheck);

  // An empty list: the count 0 and no children.
  HArrayController empty;
  CIDPEx emptyItem;
  empty.SaveData(&emptyItem);
  // Keys returns the empty string here and not "(none)", so the list item is written even when
  // there is nothing to list.
  EXPECT_EQ(Keys(emptyItem.GetSubItem(L"m_ArrayController")), CString());
  empty.ReadData(&emptyItem);
  EXPECT_EQ(empty.GetSize(), 0);

  // A count of 3 whose child 1 is missing, a child without kind or standard
  // flag, a count beyond the children and a negative one.
  CIDPEx damaged;
  // Setting a value by a path creates the items on the way. Here only controller0 and controller2
  // exist under a count of 3, so the reader has to go on past the gap: A lands at index 0 and C,
  // stored as child 2, at index 1.
  damaged.SetSubValue(L"m_ArrayController", 3);
  damaged.SetSubValue(L"m_ArrayController\\controller0\\m_szModel", L"A");
  damaged.SetSubValue(L"m_ArrayController\\controller2\\m_szModel", L"C");
  damaged.SetSubValue(L"m_ArrayController\\controller2\\m_bCheck", 5);
  HArrayController read;
  read.ReadData(&damaged);
  ASSERT_EQ(read.GetSize(), 2);
  EXPECT_EQ(Models(read), CString(L"A;C;"));
  // controller0 stores nothing but its model, so these are the values an entry gets for absent
  // keys: kind -1, which is none of the kinds in use here, and standard flag 0.
  EXPECT_EQ(read[0].m_nType, -1);
  EXPECT_EQ(read[0].m_bIsStandard, 0);
  EXPECT_TRUE(read[1].m_bCheck);  // any non-zero value
  // With the count at 1000000 the same two children are found, and with -4 none is read although
  // both are still in the tree.
  for (int nBadCount : {1000000, -4}) {
    damaged.SetSubValue(L"m_ArrayController", nBadCount);
    HArrayController again;
    again.ReadData(&damaged);
    EXPECT_EQ(again.GetSize(), nBadCount > 0 ? 2 : 0) << nBadCount;
  }
  HArrayController none;
  CIDPEx bare;
  // Neither an item without the list's key nor a null item adds an entry or fails.
  none.ReadData(&bare);
  none.ReadData(nullptr);
  EXPECT_EQ(none.GetSize(), 0);
}

// The list mixes the kinds 0, 1, 2 and 4, with two entries of kind 0 whose models differ in case,
// so summing, sorting and exact lookup can be told apart.
TEST(ControllerList, QuantitiesFindingRemovingAndTheTextOfAKind) {
  HArrayController list;
  list.Add(Entry(L"WRC-10", 2, 1));
  list.Add(Entry(L"GRC-16", 1, 4));
  list.Add(Entry(L"ACC-01", 5, 2));
  list.Add(Entry(L"b", 1, 0));
  list.Add(Entry(L"A", 2, 0));
  struct Case {
    int nType;
    int nQuantity;
    const wchar_t* szLastModel;  // "-": untouched
    const wchar_t* szText;
  };
  // For kind 1 the quantities 2 of WRC-10 and 1 of GRC-16 add up to 3. The model handed back is
  // that of the last match in list order, GRC-16, while the text is sorted by model and puts
  // GRC-16 first. For kind 0, A is last in the list but first in the text. Kind -1 selects every
  // entry for the text, yet its quantity is 0.
  const Case cases[] = {
      {1, 3, L"GRC-16", L"GRC-16#1+WRC-10#2"},  // kind 1 takes the group controllers too
      {4, 1, L"GRC-16", L"GRC-16#1"},
      {2, 5, L"ACC-01", L"ACC-01#5"},
      {0, 3, L"A", L"A#2+b#1"},  // sorted ignoring case
      {-1, 0, L"-", L"A#2+ACC-01#5+b#1+GRC-16#1+WRC-10#2"},
      {7, 0, L"-", L""},
  };
  for (const Case& c : cases) {
    // Preset to a mark so that a kind without a match can be seen to leave the caller's string as
    // it was.
    CString szModel = L"-";
    EXPECT_EQ(list.GetTypeQuantity(c.nType, szModel), c.nQuantity) << c.nType;
    EXPECT_EQ(szModel, CString(c.szLastModel)) << c.nType;
    EXPECT_EQ(list.GetModelsText(c.nType), CString(c.szText)) << c.nType;
  }

  HController found;
  ASSERT_EQ(list.FindByModel(L"ACC-01", found), 1);
  EXPECT_EQ(found.m_nNum, 5);
  // Changing the copy that was found prepares the next check: a failed search must not overwrite
  // it. The list keeps its own entry, as ACC-01 still appears in the models compared below.
  found.m_szModel = L"kept";
  EXPECT_EQ(list.FindByModel(L"acc-01", found), 0);  // exact
  EXPECT_EQ(found.m_szModel, CString(L"kept"));

  HArrayController copy;
  copy.Add(Entry(L"old", 1, 1));
  // Assignment replaces what the target held, so "old" is gone, and it copies the entries:
  // removing from the copy leaves the five of the source in place.
  copy = list;
  EXPECT_EQ(Models(copy), Models(list));
  // The return value is the number of entries left, not the number removed: 5 less WRC-10 is 4. A
  // kind that matches nothing therefore returns 4 again.
  EXPECT_EQ(copy.RemoveByType(1), 4);  // only kind 1: the group controller stays
  EXPECT_EQ(Models(copy), CString(L"GRC-16;ACC-01;b;A;"));
  EXPECT_EQ(copy.RemoveByType(9), 4);
  EXPECT_EQ(list.GetSize(), 5);
}

// Hand-made central and BMS records (no database).
void FillCentral(CControlSystemCatalogue& catalogue) {
  // The positions matter to the tests: CCM-64 becomes m_ZPNArray[0] and CCM-32 becomes
  // m_ZPNArray[1], the reverse of their order by key in a saved tree.
  for (auto [szModel, szName, nType] : {std::tuple{L"CCM-64", L"Central controller", 2},
                                        std::tuple{L"CCM-32", L"Central controller for 32 units", 2}}) {
    CControlStyle style;
    style.m_szModel = szModel;
    style.m_szControlName = szName;
    style.m_nType = nType;
    catalogue.m_ZPNArray.Add(style);
  }
  CControlStyle gateway;
  gateway.m_szModel = L"GTW-128";
  gateway.m_szControlName = L"BMS gateway";
  gateway.m_nType = 3;
  catalogue.m_BMSArray.Add(gateway);
  CControlStyle wired;
  wired.m_szModel = L"CCM-64";  // an indoor-unit controller of a central model's name
  catalogue.m_ControllerArray.Add(wired);
}

// SaveToProject and ReadFromProject are not given a project, yet their results show up in the one
// declared here, so a CProject has to be alive before either is called.
TEST(CentralChoice, CatalogueAndProjectListFollowEachOther) {
  CProject project;
  CControlSystemCatalogue catalogue;
  FillCentral(catalogue);
  catalogue.m_ZPNArray[0].m_bSelect = 1;
  catalogue.m_ZPNArray[0].m_nNum = 2;
  catalogue.m_ZPNArray[1].m_bSelect = 1;  // selected, quantity 0: left out
  catalogue.m_BMSArray[0].m_bSelect = 1;
  catalogue.m_BMSArray[0].m_nNum = 1;
  // This entry must disappear: SaveToProject replaces the project's list, whereas ReadData_New,
  // tested below, adds to it.
  project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"old", 1, 2));
  catalogue.SaveToProject();
  const HArrayController& central = project.m_CenterControlGroup.m_ArrayController;
  // Three records are selected, but only two have a quantity above 0. Central records come before
  // the BMS ones.
  ASSERT_EQ(central.GetSize(), 2);
  EXPECT_EQ(Models(central), CString(L"CCM-64;GTW-128;"));
  EXPECT_TRUE(central[1].m_bCheck);
  EXPECT_EQ(central[1].m_nType, 3);
  EXPECT_EQ(central[1].m_nNum, 1);

  // Back from the project: a quantity of 0 leaves the record unselected.
  project.m_CenterControlGroup.m_ArrayController.RemoveAll();
  // Three entries for three outcomes: CCM-32 is taken over with its 3, GTW-128 has quantity 0 and
  // ends unselected, and ccm-64 matches no record because its case differs.
  project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"CCM-32", 3, 2, true));
  project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"GTW-128", 0, 3, true));
  project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"ccm-64", 5, 2, true));  // exact models only
  catalogue.m_BMSArray[0].m_bIsShow = 0;
  catalogue.ReadFromProject();
  // This record still had m_bSelect 1 and m_nNum 2 from the first half, so the sum of 0 shows that
  // reading also clears records the project's list does not name.
  EXPECT_EQ(catalogue.m_ZPNArray[0].m_bSelect + catalogue.m_ZPNArray[0].m_nNum, 0);
  EXPECT_EQ(catalogue.m_ZPNArray[1].m_bSelect, 1);
  EXPECT_EQ(catalogue.m_ZPNArray[1].m_nNum, 3);
  EXPECT_EQ(catalogue.m_BMSArray[0].m_bSelect, 0);
  EXPECT_EQ(catalogue.m_BMSArray[0].m_nNum, 0);
  EXPECT_EQ(catalogue.m_BMSArray[0].m_bIsShow, 0);  // unchanged
}

TEST(CentralChoice, IndexAndModelLayoutsRoundTrip) {
  CControlSystemCatalogue catalogue;
  FillCentral(catalogue);
  catalogue.m_ZPNArray[1].m_bSelect = 1;
  catalogue.m_ZPNArray[1].m_nNum = 4;
  CIDPEx index;
  catalogue.SaveData(&index);
  // Only the BMS and central arrays are written. The indoor-unit record FillCentral puts into
  // m_ControllerArray leaves no key here.
  EXPECT_EQ(Keys(&index), CString(L"m_BMSArray,m_ZPNArray"));
  EXPECT_EQ(Keys(index.GetSubItem(L"m_ZPNArray")), CString(L"0,1"));
  EXPECT_EQ(Keys(index.GetSubItem(L"m_ZPNArray\\1")), CString(L"m_bSelect,m_nNum,m_szControlName"));

  // The tree keeps children ordered by key. By position: a child beyond the list, a missing child and a missing value
  // change nothing.
  CControlSystemCatalogue read;
  FillCentral(read);
  // The 7 marks record 0, whose child is deleted from the tree below, so it has to survive the
  // read.
  read.m_ZPNArray[0].m_nNum = 7;
  index.SetSubValue(L"m_ZPNArray", 3);
  // Child 2 lies within the count of 3 but beyond the two records; it must neither add a record
  // nor write past the array.
  index.SetSubValue(L"m_ZPNArray\\2\\m_nNum", 9);
  index.SetSubValue(L"m_ZPNArray\\1\\m_szControlName", L"Renamed");
  // A std::string is used because its data() gives a writable char pointer, which a string literal
  // would not.
  std::string szKey = "0";
  index.GetSubItem(L"m_ZPNArray")->GetData()->DeleteSubKey(szKey.data());
  std::string szValue = "m_bSelect";
  index.GetSubItem(L"m_BMSArray\\0")->GetData()->DeleteSubKey(szValue.data());
  read.m_BMSArray[0].m_bSelect = 1;
  read.ReadData(&index);
  EXPECT_EQ(read.m_ZPNArray.GetSize(), 2);
  EXPECT_EQ(read.m_ZPNArray[0].m_nNum, 7);
  EXPECT_EQ(read.m_ZPNArray[1].m_szControlName, CString(L"Renamed"));
  EXPECT_EQ(read.m_ZPNArray[1].m_nNum, 4);
  EXPECT_EQ(read.m_BMSArray[0].m_bSelect, 1);

  // By model; an older file's child named by the display name finds its record too.
  CIDPEx model;
  catalogue.SaveData_New(&model);
  // Here the model is the key and the display name is not stored, so records are found again even
  // if the catalogue's order changes. The keys are sorted, with CCM-32 first.
  EXPECT_EQ(Keys(model.GetSubItem(L"m_ZPNArray")), CString(L"CCM-32,CCM-64"));
  EXPECT_EQ(Keys(model.GetSubItem(L"m_ZPNArray\\CCM-32")), CString(L"m_bSelect,m_nNum"));
  std::string szSaved = "GTW-128";
  model.GetSubItem(L"m_BMSArray")->GetData()->DeleteSubKey(szSaved.data());
  model.SetSubValue(L"m_BMSArray\\BMS gateway\\m_bSelect", 1);
  model.SetSubValue(L"m_BMSArray\\BMS gateway\\m_nNum", 2);
  model.SetSubValue(L"m_BMSArray\\GTW-999\\m_nNum", 2);  // a model the catalogue lacks
  // ReadData_New also fills the central list of the live project, so one must exist before the
  // read. GTW-999 must not turn up in that list.
  CProject project;
  project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"earlier", 1, 2));
  CControlSystemCatalogue back;
  FillCentral(back);
  back.ReadData_New(&model);
  EXPECT_EQ(back.m_ZPNArray[1].m_nNum, 4);
  EXPECT_EQ(back.m_BMSArray[0].m_nNum, 2);
  // Appended after what the list held: gateways first.
  EXPECT_EQ(Models(project.m_CenterControlGroup.m_ArrayController), CString(L"earlier;GTW-128;CCM-32;"));
}

// A group's counts over systems with and without an outdoor unit.
TEST(CentralGroup, CountsTextsAndControllerEntries) {
  CProject project;
  CUnitSystem* pOne = AddSystem(project, L"One", SeriesKind::Brio, {L"A", L"B", L"C"}, 2);
  pOne->AddEquipmentMap(new CAHUBoxMap(nullptr));
  CUnitSystem* pBare = AddTestSystem(project, L"Bare");  // no outdoor unit
  AddIndoor(*pBare, L"Wall mounted unit", L"WAL-22");

  CCenterControlGroup group;
  group.AddUnitSystem(pOne);
  group.AddUnitSystem(pBare);
  // Adding the same system again has no effect; the count below stays at 2.
  group.AddUnitSystem(pOne);
  CUnitSystem outside(2);
  group.RemoveUnitSystem(&outside);  // not held: nothing changes
  EXPECT_EQ(group.GetSysQuantity(), 2);
  // One has 3 outdoor modules and Bare has none. The indoor count is 2 units and the AHU kit of
  // One plus 1 unit of Bare, which makes 4.
  EXPECT_EQ(group.GetOduQuantity(), 3);
  EXPECT_EQ(group.GetIduQuantity(), 4);  // indoor units and the AHU kit

  group.m_ArrayController.Add(Entry(L"A", 2, 2, true));
  group.m_ArrayController.Add(Entry(L"B", 1, 2, true));
  // Unchecked, so the text shows AX2 and not AX7, and this entry does not appear as a part of its
  // own.
  group.m_ArrayController.Add(Entry(L"A", 5, 2, false));
  EXPECT_EQ(group.GetShowControllerText(), CString(L"AX2+BX1"));
  group.m_ArrayController[0].m_bCheck = false;
  EXPECT_EQ(group.GetShowControllerText(), CString(L"BX1"));
  // The first entry is unchecked by now, so this count, unlike the text, does not depend on the
  // check mark.
  EXPECT_EQ(group.GetCustomControllerModelCount(L"A"), 2);  // the first entry
  EXPECT_EQ(group.GetCustomControllerModelCount(L"a"), 0);

  // Every entry of the model takes the new quantity, 9 + 9 = 18. A model the group lacks, such as
  // Z below, is not added.
  group.ModifyController(Entry(L"A", 9, 4, true));  // both entries of the model
  EXPECT_EQ(group.m_ArrayController[0].m_nNum + group.m_ArrayController[2].m_nNum, 18);
  EXPECT_EQ(group.m_ArrayController[1].m_nNum, 1);
  group.ModifyController(Entry(L"Z", 9, 4, true));
  EXPECT_EQ(group.m_ArrayController.GetSize(), 3);
  HController found;
  ASSERT_EQ(group.FindHControllerByModel(L"B", found), 1);
  EXPECT_EQ(found.m_nNum, 1);
  EXPECT_EQ(group.FindHControllerByModel(L"Z", found), 0);

  CCenterControllers groups;
  groups.Add(new CCenterControlGroup);
  groups[0]->setGroupName(L"CGroup1");
  EXPECT_EQ(groups.IsHaveGroupName(L"CGroup1"), 1);
  EXPECT_EQ(groups.IsHaveGroupName(L"cgroup1"), 0);
  EXPECT_EQ(groups.IsHaveGroupName(L"CGroup2"), 0);
}

TEST(CentralGroup, LayoutReadsSystemsByNameAndSkipsWhatIsMissing) {
  CProject project;
  CUnitSystem* pOne = AddSystem(project, L"One", SeriesKind::Brio, {L"A"}, 1);
  CUnitSystem* pTwo = AddSystem(project, L"Two", SeriesKind::Brio, {L"B"}, 1);

  CCenterControllers groups;
  groups.Add(new CCenterControlGroup);
  // The null group is skipped on saving and the numbering closes up: South, at index 2 in memory,
  // is written as CenterController1 and the stored count is 2.
  groups.Add(nullptr);
  groups.Add(new CCenterControlGroup);
  groups[0]->setGroupName(L"North");
  groups[0]->setControllerModel(L"CCM-16");
  groups[0]->setControllerCount(2);
  groups[0]->AddUnitSystem(pOne);
  groups[0]->AddUnitSystem(pTwo);
  groups[0]->m_ArrayController.Add(Entry(L"CCM-16", 2, 2, true, 1));
  groups[2]->setGroupName(L"South");
  CIDPEx item;
  groups.SaveData(&item);
  EXPECT_EQ(Keys(&item), CString(L"CenterController0,CenterController1,CenterControllerCount"));
  EXPECT_EQ(Keys(item.GetSubItem(L"CenterController0")),
            CString(L"UnitSystemAr,m_ArrayController,m_nCount,m_szControllerModel,m_szControllerName,m_szGroupName"));
  EXPECT_EQ(Keys(item.GetSubItem(L"CenterController0\\UnitSystemAr")), CString(L"UnitSystem0,UnitSystem1"));
  EXPECT_EQ(Keys(item.GetSubItem(L"CenterController0\\m_ArrayController\\controller0")),
            CString(L"m_bCheck,m_nNum,m_nType,m_szModel"));  // no standard flag in a group
  int nCount = 0;
  item.GetSubValue(L"CenterControllerCount", nCount);
  EXPECT_EQ(nCount, 2);

  // An unknown system, one named twice; a missing group item.
  item.SetSubValue(L"CenterController0\\UnitSystemAr", 4);
  // The count of 4 set above brings these two children within range. Gone names no system of the
  // project and One is already in the group, so the group still ends with two.
  item.SetSubValue(L"CenterController0\\UnitSystemAr\\UnitSystem2", L"Gone");
  item.SetSubValue(L"CenterController0\\UnitSystemAr\\UnitSystem3", L"One");
  item.SetSubValue(L"CenterControllerCount", 3);
  CCenterControllers back;
  // Reading groups replaces what the array held, unlike HArrayController::ReadData, which appends.
  back.Add(new CCenterControlGroup);  // replaced
  back.ReadData(&item);
  ASSERT_EQ(back.GetSize(), 2);
  CCenterControlGroup& north = *back[0];
  EXPECT_EQ(north.GetGroupName(), CString(L"North"));
  EXPECT_EQ(north.GetControllerModel(), CString(L"CCM-16"));
  EXPECT_EQ(north.GetControllerCount(), 2);
  ASSERT_EQ(north.GetUnitSystemCount(), 2);
  // The file holds names only. Reading looks them up in the live project, so the group points at
  // the project's own systems and not at copies.
  EXPECT_EQ(north.GetUnitSystem(0), pOne);
  EXPECT_EQ(north.GetUnitSystem(1), pTwo);
  ASSERT_EQ(north.m_ArrayController.GetSize(), 1);
  EXPECT_EQ(north.m_ArrayController[0].m_nNum, 2);
  EXPECT_EQ(north.m_ArrayController[0].m_bIsStandard, 0);
  EXPECT_EQ(back[1]->GetGroupName(), CString(L"South"));
  // South was saved without a count being set, so 1 is the value a group starts with.
  EXPECT_EQ(back[1]->GetControllerCount(), 1);

  std::string szKey = "CenterController0";
  item.GetData()->DeleteSubKey(szKey.data());
  // The count still covers both indices while child 0 is gone. South, stored as child 1, then
  // becomes element 0, and North from the previous read is dropped.
  item.SetSubValue(L"CenterControllerCount", 2);
  back.ReadData(&item);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back[0]->GetGroupName(), CString(L"South"));
}

class ProjectControllersTest : public ControllerDbTest {
 protected:
  testsupport::TempFolder m_files;
};

// The project's own central list is emptied with the project: opening a file
// twice, or opening one and starting a new project, never keeps the old entries.
TEST_F(ProjectControllersTest, TheCentralListStartsFromNothingOnEveryOpenAndNew) {
  const CString szPath = m_files.Win("central.prj");
  {
    // The inner scope ends this project before the next one is built, so the file is opened with a
    // single CProject alive.
    CProject project;
    project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"CCM-32", 1, 2, true));
    ASSERT_EQ(project.SaveProjectToFile(szPath), 1);
  }
  CProject project;
  // A list that was not emptied first would hold 2 entries after the second open.
  for (int nOpen = 1; nOpen <= 2; nOpen++) {
    ASSERT_EQ(project.OpenProjectData(szPath), 1);
    ASSERT_EQ(project.m_CenterControlGroup.m_ArrayController.GetSize(), 1) << nOpen;
  }
  project.DeleteAll();
  EXPECT_EQ(project.m_CenterControlGroup.m_ArrayController.GetSize(), 0);

  // The older layout (no "CenterControl"): the catalogue's choice comes in once.
  CIDPEx tree;
  ASSERT_EQ(tree.Open(szPath), 1);
  std::string szKey = "CenterControl";
  // Without this key the file has the older form, and the choice is taken from "Control", where
  // records are keyed by model as SaveData_New writes them.
  tree.GetData()->DeleteSubKey(szKey.data());
  tree.SetSubValue(L"Control\\m_ZPNArray", 1);
  tree.SetSubValue(L"Control\\m_ZPNArray\\CCM-32\\m_bSelect", 1);
  tree.SetSubValue(L"Control\\m_ZPNArray\\CCM-32\\m_nNum", 3);
  const CString szOlder = m_files.Win("older.prj");
  ASSERT_EQ(tree.Save(szOlder), 1);
  for (int nOpen = 1; nOpen <= 2; nOpen++) {
    ASSERT_EQ(project.OpenProjectData(szOlder), 1);
    const HArrayController& central = project.m_CenterControlGroup.m_ArrayController;
    ASSERT_EQ(central.GetSize(), 1) << nOpen;
    EXPECT_EQ(central[0].m_szModel, CString(L"CCM-32"));
    EXPECT_EQ(central[0].m_nNum, 3);
  }
}

TEST_F(ProjectControllersTest, GroupsCentralListAndUnitListsSurviveTheProjectFile) {
  const CString szPath = m_files.Win("groups.prj");
  {
    CProject project;
    samples::BuildProject(project);
    // The sample's wired controller under a model of the catalogue: one it
    // lacks is left out when the file is opened.
    for (CUnitSystem* pSystem : project.m_ArrayUnitSystem)
      for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
        if (pNode->getType() == EQUIPMENT_IN)
          for (HController& c : static_cast<CInUnitMap*>(pNode)->m_ArrayStandardController) c.m_szModel = L"WRC-10";
    // The systems are added as Three, then Two, and the read-back group must give them in that
    // same order.
    auto* pGroup = new CCenterControlGroup;
    pGroup->setGroupName(L"CGroup1");
    pGroup->AddUnitSystem(project.GetUnitSystem(L"Three"));
    pGroup->AddUnitSystem(project.GetUnitSystem(L"Two"));
    pGroup->m_ArrayController.Add(Entry(L"CCM-16", 2, 2, true));
    project.m_CenterControllers.Add(pGroup);
    project.m_CenterControlGroup.m_ArrayController.Add(Entry(L"GTW-16", 1, 2, true));
    CInUnitMap* pUnit = project.GetIUAtProject(0);
    ASSERT_NE(pUnit, nullptr);
    pUnit->m_ArrayGroupController.Add(Entry(L"GRC-26", 1, 4, true));
    pUnit->m_ArrayStandardController.Add(Entry(L"IRC-10", 1, 0, true, 1));
    ASSERT_EQ(project.SaveProjectToFile(szPath), 1);
  }
  CProject back;
  ASSERT_EQ(back.OpenProjectData(szPath), 1);
  ASSERT_EQ(back.m_CenterControllers.GetSize(), 2);  // the sample's group and ours
  EXPECT_EQ(back.m_CenterControllers[0]->GetGroupName(), CString(L"Group A"));
  CCenterControlGroup& group = *back.m_CenterControllers[1];
  ASSERT_EQ(group.GetUnitSystemCount(), 2);
  EXPECT_EQ(group.GetUnitSystem(0), back.GetUnitSystem(L"Three"));
  EXPECT_EQ(group.GetUnitSystem(1), back.GetUnitSystem(L"Two"));
  EXPECT_EQ(group.GetShowControllerText(), CString(L"CCM-16X2"));
  EXPECT_EQ(Models(back.m_CenterControlGroup.m_ArrayController), CString(L"GTW-16;"));
  CInUnitMap* pUnit = back.GetIUAtProject(0);
  ASSERT_NE(pUnit, nullptr);
  EXPECT_EQ(pUnit->m_ArrayGroupController.GetModelsText(-1), CString(L"GRC-26#1"));
  // The text is sorted by model, which puts IRC-10 first, but in the list it is still second,
  // after the sample's controller. That is why the standard flag is checked at index 1.
  EXPECT_EQ(pUnit->m_ArrayStandardController.GetModelsText(-1), CString(L"IRC-10#1+WRC-10#1"));
  EXPECT_EQ(pUnit->m_ArrayStandardController[1].m_bIsStandard, 1);
  // A deleted system leaves the group.
  back.DeleteUnitSystem(back.GetUnitSystem(L"Two"));
  // The group holds plain pointers to systems, so one left behind after the deletion would dangle.
  EXPECT_EQ(group.GetUnitSystemCount(), 1);
}

}  // namespace
