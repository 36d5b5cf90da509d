// The branch-joint, distributor-box and mode-selection-box dialogs over the
// demo rules: their model lists, capacity texts, counts and write-back, the
// group-count deletion of the mode-selection box, and the mends: a length the
// hidden edit rounds is not written back, and a count picked and cancelled
// does not come back.
#include <gtest/gtest.h>

#include "AhuRules.h"
#include "AhuTree.h"
#include "AhuWalks.h"
#include "EditBranchDlgs.h"
#include "MSModel.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "PropertyDialogHost.h"
#include "testsupport/Pictures.h"

namespace {

using ComboList = std::vector<CString>;

// A joint with fixed connected capacities (kW).
struct LoadedJoint : CMP2Map {
  // Both figures are passed in, so a test can fix the capacity text without hanging indoor units
  // below the joint. An actual capacity of 0 makes the dialog show the connected capacity alone.
  LoadedJoint(double dbLoad, double dbActual) : m_dbLoad(dbLoad), m_dbActual(dbActual) {}
  double GetLoad() override { return m_dbLoad; }
  double GetActualCapcity() override { return m_dbActual; }
  double m_dbLoad, m_dbActual;
};

// Each test gets a fresh project with one system and its outdoor unit, built over the demo
// database. Tests hang nodes from the outdoor unit, open a dialog on a node, press a button and
// then check the node and the system's list.
class BoxDialogsTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    // The builder works on the project passed here and creates the system and the outdoor unit.
    // The two raw pointers taken from it are shortcuts that this fixture never deletes itself.
    m_pBuilder = std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-615");
    m_pSystem = m_pBuilder->m_pSystem;
    m_pOdu = m_pBuilder->m_pOdu;
    m_editor.SetDiagramEntityContainer(&m_container);
    m_editor.SetUnitSystem(m_pSystem);
  }
  void TearDown() override {
    // Teardown runs against the order of SetUp: the diagram is emptied while the system it shows
    // still exists, then the builder goes before the project it refers to, and the database
    // fixture comes last.
    EmptyDiagram(&m_editor);
    m_pBuilder.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }

  // A three-pipe system's box on the outdoor unit with six groups, each a
  // joint with two indoor units.
  CMSMap* SixGroupBox() {
    // Style 1 is the three-pipe connection. A test that needs another style has to set it after
    // calling this helper, or it is overwritten here.
    m_pSystem->SetConnectPipeStyle(1);
    auto* pBox = PutIntoTree(m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMSMap(1));
    pBox->Model = GetMS06();
    pBox->Count = 6;
    // Ports are numbered from 1. GetPortSlot gives the address of the port's pointer, so the joint
    // is put straight into the box's tree. Six ports give 6 joints and 6 × 2 = 12 indoor units,
    // the numbers the tests count from.
    for (int nPort = 1; nPort <= 6; nPort++) {
      CMP2Map* pJoint = m_pBuilder->Joint(*pBox->GetPortSlot(nPort), pBox, 3);
      m_pBuilder->Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
      m_pBuilder->Indoor(pJoint->RIGHT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
    }
    DrawSymbols(*m_pSystem, m_editor);
    return pBox;
  }
  // Counts the nodes in the system's own list, not those reachable from a port, so a lower count
  // shows that deleted units have left the system and were not merely unlinked.
  int Count(int nType) const {
    int n = 0;
    for (int i = 0; i < m_pSystem->GetEquipmentMapCount(); i++)
      if (m_pSystem->GetEquipmentMap(i)->getType() == nType) n++;
    return n;
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<PipingSystemBuilder> m_pBuilder;
  CUnitSystem* m_pSystem = nullptr;
  COutUnitMap* m_pOdu = nullptr;
  CContainer m_container;
  // Declared after the container it is pointed at, so it is destroyed before it.
  CDrawEquipmentEditor m_editor;
};

// The list holds the joint's model with one neighbour on each side, so BJ-03 gives three entries
// and the two ends of the range give two. A model outside the rules gets the whole list with
// nothing selected, while the text still shows its name.
TEST_F(BoxDialogsTest, BranchJointListsTheNeighboursOfItsModel) {
  CMP2Map* pJoint = m_pBuilder->Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu, 10);
  m_pBuilder->Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 5, 0);
  struct Case {
    const wchar_t* szModel;
    ComboList items;
    const wchar_t* szSelected;
  } cases[] = {
      {L"BJ-03", {L"BJ-02", L"BJ-03", L"BJ-04"}, L"BJ-03"},
      {L"BJ-01", {L"BJ-01", L"BJ-02"}, L"BJ-01"},
      {L"BJ-05", {L"BJ-04", L"BJ-05"}, L"BJ-05"},
      {L"XX-99", {L"BJ-01", L"BJ-02", L"BJ-03", L"BJ-04", L"BJ-05"}, L""},
  };
  // One dialog object serves all the cases, so every opening has to read the model from the joint
  // again instead of keeping the list of the case before.
  CEditMp2Dlg dlg(pJoint, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.szModel).GetString());
    pJoint->Model = c.szModel;
    ShowPropertyDlg(dlg, IDD_EDIT_MP2);
    EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_MODEL), c.items);
    EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_MODEL), CString(c.szSelected));
    EXPECT_EQ(ItemText(dlg, IDC_BOX_MODEL), CString(c.szModel));
    EXPECT_FALSE(IsShown(dlg, IDC_BOX_COMBO_MODEL));  // the joint shows its model only
    EXPECT_FALSE(IsShown(dlg, IDC_BOX_EDIT_LENGTH));
    PressButton(dlg, IDCANCEL);
  }
  EXPECT_EQ(pJoint->Model, CString(L"XX-99"));
}

// With no dimension rows there is nothing to offer or select. OK must then leave the joint's model
// as it was and not overwrite it with the empty selection.
TEST_F(BoxDialogsTest, EmptyRulesGiveEmptyLists) {
  Execute(L"DELETE FROM _PipeDimension");
  // Style -1 makes the mode-selection box take its models from the rule rows, so the deletion
  // above empties that list too.
  m_pSystem->SetConnectPipeStyle(-1);
  CMP2Map* pJoint = m_pBuilder->Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu, 10);
  pJoint->Model = L"BJ-02";
  auto* pBox = PutIntoTree(m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMSMap(-1));
  pBox->Model = GetMS04();
  CEditMp2Dlg joint(pJoint, nullptr);
  ShowPropertyDlg(joint, IDD_EDIT_MP2);
  EXPECT_TRUE(ComboItems(joint, IDC_BOX_COMBO_MODEL).empty());
  EXPECT_EQ(ItemText(joint, IDC_BOX_MODEL), CString(L"BJ-02"));
  PressButton(joint, IDOK);
  EXPECT_EQ(pJoint->Model, CString(L"BJ-02"));
  CEditMSDlg box(pBox, nullptr);
  ShowPropertyDlg(box, IDD_EDIT_MS);
  EXPECT_TRUE(ComboItems(box, IDC_BOX_COMBO_MODEL).empty());
  PressButton(box, IDCANCEL);
  EXPECT_EQ(pBox->Model, GetMS04());
}

TEST_F(BoxDialogsTest, AhuOnlyBranchListsTheAhuJointModels) {
  CMP2Map* pJoint = m_pBuilder->Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu, 10);
  pJoint->Model = L"BJ-02";
  // The menu command works on the editor's context entity, so the joint needs a symbol that is
  // both in the diagram and set as the context before the command is called.
  m_editor.m_pContextEntity = pJoint->CreateDrawEntity();
  m_editor.AddObject(m_editor.m_pContextEntity);
  m_editor.OnMenuAhuBox();
  ASSERT_TRUE(IsAhuOnlyBranch(pJoint));
  CStringArray arAhu;
  GetAhuBranchJointModels(arAhu);
  // Guards the read of the first element further down; an empty AHU list would make that index
  // invalid.
  ASSERT_GT(arAhu.GetSize(), 0);
  CEditMp2Dlg dlg(pJoint, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MP2);
  ComboList items = ComboItems(dlg, IDC_BOX_COMBO_MODEL);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0], arAhu[0]);
  PressButton(dlg, IDCANCEL);
}

TEST_F(BoxDialogsTest, CapacityTextsInOneAndTwoLines) {
  auto* pTwo = PutIntoTree(m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new LoadedJoint(28, 25.5));
  // The second joint has an actual capacity of 0, so its text stays on one line: 14.00 kW and no
  // "(actual)" part.
  auto* pOne = PutIntoTree(m_pSystem, pTwo->RIGHT_EQUIPMENT, pTwo, new LoadedJoint(14, 0));
  pTwo->Model = pOne->Model = L"BJ-02";
  CEditMp2Dlg two(pTwo, nullptr);
  ShowPropertyDlg(two, IDD_EDIT_MP2);
  EXPECT_EQ(ItemText(two, IDC_BOX_LOAD), CString(L"IDU connected capacity: 28.00 kW\nIDU connected capacity(actual): 25.50 kW"));
  EXPECT_EQ(ItemText(two, IDC_BOX_LABEL_LENGTH), CString(L"Length(m)"));
  EXPECT_TRUE(testsupport::SavePicture(&two, "box_branch_joint.png"));
  CEditMp2Dlg one(pOne, nullptr);
  ShowPropertyDlg(one, IDD_EDIT_MP2);
  EXPECT_EQ(ItemText(one, IDC_BOX_LOAD), CString(L"IDU connected capacity: 14.00 kW"));
  PressButton(one, IDOK);
  PressButton(two, IDOK);
  EXPECT_FALSE(two.IsWindowVisible());
}

// The hidden length edit shows 9.8 ft for 3.0 m; written back it would store
// 2.987 m at every OK.
TEST_F(BoxDialogsTest, OkKeepsALengthTheHiddenEditRounds) {
  m_pProject->m_nUnit_Length = 0;  // feet
  CMP2Map* pJoint = m_pBuilder->Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu, 3.0);
  pJoint->Model = L"BJ-02";
  auto* pBox = PutIntoTree(m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map());
  pBox->pipe.m_dbLength = 3.0;
  pBox->Model = GetMP4();
  CEditMp2Dlg joint(pJoint, nullptr);
  ShowPropertyDlg(joint, IDD_EDIT_MP2);
  // Proves that the edit really holds the converted figure. If it showed 3, nothing would be
  // rounded and the checks after OK would pass without testing anything.
  EXPECT_NE(ItemText(joint, IDC_BOX_EDIT_LENGTH), CString(L"3"));  // shown in feet
  PressButton(joint, IDOK);
  // Compared exactly on purpose: 3.0 m is 9.84 ft, shown as 9.8, and 9.8 × 0.3048 gives 2.987,
  // which a looser comparison might let through.
  EXPECT_EQ(pJoint->pipe.m_dbLength, 3.0);
  CEditMp4Dlg box(pBox, nullptr);
  ShowPropertyDlg(box, IDD_EDIT_MP4);
  PressButton(box, IDOK);
  EXPECT_EQ(pBox->pipe.m_dbLength, 3.0);
}

TEST_F(BoxDialogsTest, DistributorCountIsWrittenAndACancelledCountForgotten) {
  auto* pBox = PutIntoTree(m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP4Map());
  pBox->Model = GetMP4();
  CEditMp4Dlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MP4);
  EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_MODEL), ComboList{GetMP4()});
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_MODEL), GetMP4());
  EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_COUNT), (ComboList{L"1", L"2", L"3", L"4"}));
  // The test never sets a count, so this 4 is the one a new distributor box starts with.
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_COUNT), CString(L"4"));
  EXPECT_EQ(ItemText(dlg, IDC_BOX_LABEL_COUNT), CString(L"Unit Count"));  // translated
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "box_distributor.png"));

  // Items are selected by an index from 0, so index 1 is the entry "2".
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_COUNT), 1);
  PressButton(dlg, IDCANCEL);
  EXPECT_EQ(pBox->Count, 4);
  // The same dialog object is opened again, because a pick remembered in its members would only
  // show there. The OK that follows checks that such a pick isn't written either.
  ShowPropertyDlg(dlg, IDD_EDIT_MP4);
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_COUNT), CString(L"4"));  // the box's, not the cancelled
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->Count, 4);

  ShowPropertyDlg(dlg, IDD_EDIT_MP4);
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_COUNT), 1);
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->Count, 2);
}

TEST_F(BoxDialogsTest, ModeSelectionBoxLoweredToTwoGroupsEmptiesTheHigherPorts) {
  CMSMap* pBox = SixGroupBox();
  // The nodes are remembered by address, so the later comparison shows that ports 1 and 2 keep the
  // very same joints and are not rebuilt with equal ones.
  CEquipmentMap* arKept[] = {pBox->GetPort(1), pBox->GetPort(2)};
  ASSERT_EQ(Count(EQUIPMENT_IN), 12);
  CEditMSDlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_MODEL), (ComboList{GetMS02(), GetMS04(), GetMS06()}));
  EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_COUNT), (ComboList{L"1", L"2", L"3", L"4", L"5", L"6"}));
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_COUNT), CString(L"6"));
  EXPECT_FALSE(IsShown(dlg, IDC_BOX_CHECK_MAIN_MS));  // hidden in a three-pipe system
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "box_mode_selection.png"));

  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_COUNT), 1);
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->GetCount(), 2);
  EXPECT_EQ(pBox->GetPort(1), arKept[0]);
  EXPECT_EQ(pBox->GetPort(2), arKept[1]);
  // An emptied port still holds a node, of type EQUIPMENT_NIL, and not a null pointer, which is
  // why getType can be called on it.
  for (int nPort = 3; nPort <= 6; nPort++) EXPECT_EQ(pBox->GetPort(nPort)->getType(), EQUIPMENT_NIL);
  // Four ports with two units each are gone: 12 − 8 = 4 indoor units, and 6 − 4 = 2 joints.
  EXPECT_EQ(Count(EQUIPMENT_IN), 4);
  EXPECT_EQ(Count(EQUIPMENT_MP2), 2);

  // Back to six: four empty outlets, nothing restored.
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_COUNT), CString(L"2"));
  // Index 5 is the entry "6". Raising the count only opens outlets again, so the unit count below
  // stays at 4.
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_COUNT), 5);
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->GetCount(), 6);
  for (int nPort = 3; nPort <= 6; nPort++) EXPECT_EQ(pBox->GetPort(nPort)->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(Count(EQUIPMENT_IN), 4);
}

TEST_F(BoxDialogsTest, TwoGroupModelAtFourGroupsStoresTwo) {
  CMSMap* pBox = SixGroupBox();
  pBox->Model = GetMS04();
  // Only the stored count is lowered here; ports 5 and 6 still hold their joints. The loop at the
  // end therefore also checks that OK clears ports beyond the old count.
  pBox->Count = 4;
  CEditMSDlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_COUNT), (ComboList{L"1", L"2", L"3", L"4"}));
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_MODEL), 0);  // the two-group model
  EXPECT_EQ(ComboItems(dlg, IDC_BOX_COMBO_COUNT), (ComboList{L"1", L"2"}));
  // The old count of 4 is missing from the shortened list, so nothing is selected. OK then stores
  // 2, the most this model takes, and not an empty or zero count.
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_COUNT), CString());
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->Model, GetMS02());
  EXPECT_EQ(pBox->GetCount(), 2);
  for (int nPort = 3; nPort <= 6; nPort++) EXPECT_EQ(pBox->GetPort(nPort)->getType(), EQUIPMENT_NIL);
}

TEST_F(BoxDialogsTest, CancelledGroupCountDoesNotComeBack) {
  CMSMap* pBox = SixGroupBox();
  CEditMSDlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_COUNT), 1);
  PressButton(dlg, IDCANCEL);
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  // The node still has six groups, so the reopened dialog must show 6. Had the cancelled 2 come
  // back, the OK below would delete the units on ports 3 to 6.
  EXPECT_EQ(ComboSelection(dlg, IDC_BOX_COMBO_COUNT), CString(L"6"));
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->GetCount(), 6);
  EXPECT_EQ(Count(EQUIPMENT_IN), 12);  // nothing deleted
}

TEST_F(BoxDialogsTest, OlderTwoGroupModelWithAJointOnPortOneIsRefused) {
  // The heat-pump rules gain the older two-group box.
  Execute(L"INSERT INTO _PipeDimension (PipeCalRule, STYLE, BranchPart) VALUES ('HPX', 'CS', 'MSX-2N')");
  CMSMap* pBox = SixGroupBox();
  // Must follow SixGroupBox, which sets style 1. With that style the inserted row would not decide
  // the list.
  m_pSystem->SetConnectPipeStyle(-1);  // the rule set's box models
  CEditMSDlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  const ComboList models = ComboItems(dlg, IDC_BOX_COMBO_MODEL);
  const auto it = std::find(models.begin(), models.end(), GetMS02N1());
  // Fatal on purpose: without a match the index computed from the iterator would lie one past the
  // last item.
  ASSERT_NE(it, models.end());
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_MODEL), static_cast<int>(it - models.begin()));
  // The responder has to be in place before OK is pressed, because the refusal is a message box
  // that it answers.
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  PressButton(dlg, IDOK);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_NE(script.Shown()[0].strText.Find(L"can connect with one indoor unit only"), -1);
  EXPECT_EQ(script.Shown()[0].strText.Find(L"MSMODEL_02_OLD"), -1) << "the placeholder names the model";
  // A refused OK leaves the dialog open and writes nothing: model, count and the model text all
  // stay those of the six-group box, and the units are still there after Cancel.
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(pBox->Model, GetMS06());
  EXPECT_EQ(pBox->GetCount(), 6);
  EXPECT_EQ(ItemText(dlg, IDC_BOX_MODEL), GetMS06());
  PressButton(dlg, IDCANCEL);
  EXPECT_EQ(Count(EQUIPMENT_IN), 12);
}

// The framework refreshes a symbol's dialog each time it places the symbol;
// a dialog never shown has no model text to give the node.
TEST_F(BoxDialogsTest, PlacingASymbolKeepsTheModels) {
  CMP2Map* pJoint = m_pBuilder->Joint(m_pOdu->NEXTEQUIPMENT, m_pOdu, 3);
  pJoint->Model = L"BJ-02";
  auto* pBox = PutIntoTree(m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map());
  pBox->Model = GetMP4();
  auto* pMS = PutIntoTree(m_pSystem, pJoint->LEFT_EQUIPMENT, pJoint, new CMSMap(1));
  pMS->Model = GetMS04();
  CEditMp2Dlg joint(pJoint, nullptr);
  CEditMp4Dlg box(pBox, nullptr);
  CEditMSDlg ms(pMS, nullptr);
  // Calls SetValues as the framework does, on dialogs that have not been shown yet. The list holds
  // base class pointers because the three dialogs have different types.
  for (CPropertyDlg* pDlg : std::initializer_list<CPropertyDlg*>{&joint, &box, &ms}) pDlg->SetValues();
  EXPECT_EQ(pJoint->Model, CString(L"BJ-02"));
  EXPECT_EQ(pBox->Model, GetMP4());
  EXPECT_EQ(pMS->Model, GetMS04());
  ShowPropertyDlg(ms, IDD_EDIT_MS);
  PressButton(ms, IDCANCEL);
  // A second state to cover: the dialog has been shown once and closed, so it has been filled
  // before but is not on screen now.
  ms.SetValues();  // hidden again
  EXPECT_EQ(pMS->Model, GetMS04());
}

// The connect-assist box shows the node's flag, cannot be changed and is
// never written; opening the dialog leaves the flag as it is.
TEST_F(BoxDialogsTest, ConnectAssistFlagIsShownAndKept) {
  auto* pBox = PutIntoTree(m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMSMap(-1));
  pBox->Model = L"MSX-2N";
  pBox->Count = 1;
  pBox->MAIN_MS = 1;
  CEditMSDlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MS);
  CWnd* pCheck = dlg.GetDlgItem(IDC_BOX_CHECK_MAIN_MS);
  EXPECT_TRUE(pCheck->IsWindowVisible());
  EXPECT_FALSE(pCheck->IsWindowEnabled());
  EXPECT_EQ(static_cast<CButton*>(pCheck)->GetCheck(), BST_CHECKED);
  EXPECT_EQ(ItemText(dlg, IDC_BOX_CHECK_MAIN_MS), CString(L"Connect assist ms"));
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->MAIN_MS, 1);
}

// The longest texts, in German and Russian, fit their dialogs (pictures for people).
TEST_F(BoxDialogsTest, PicturesInGermanAndRussian) {
  auto* pJoint = PutIntoTree(m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new LoadedJoint(28, 25.5));
  pJoint->Model = L"BJ-02";
  auto* pBox = PutIntoTree(m_pSystem, pJoint->RIGHT_EQUIPMENT, pJoint, new CMP4Map());
  pBox->Model = GetMP4();
  for (const auto& [szLanguage, szSuffix] : {std::pair{L"German", "de"}, std::pair{L"Russian", "ru"}}) {
    // The language is set before the dialogs are built, and each pass builds new ones, so no text
    // from the previous language can remain in the pictures.
    g_pLanguage->SetLanguage(szLanguage);
    CEditMp2Dlg joint(pJoint, nullptr);
    ShowPropertyDlg(joint, IDD_EDIT_MP2);
    EXPECT_EQ(ItemText(joint, IDC_BOX_LOAD).Find(L"IDU"), -1);  // translated
    EXPECT_TRUE(testsupport::SavePicture(&joint, std::string("box_branch_joint_") + szSuffix + ".png"));
    PressButton(joint, IDCANCEL);
    CEditMp4Dlg box(pBox, nullptr);
    ShowPropertyDlg(box, IDD_EDIT_MP4);
    EXPECT_TRUE(testsupport::SavePicture(&box, std::string("box_distributor_") + szSuffix + ".png"));
    PressButton(box, IDCANCEL);
  }
  // The loop ends in Russian, so German has to be chosen again for the mode-selection picture.
  g_pLanguage->SetLanguage(L"German");
  CMSMap* pMS = PutIntoTree(m_pSystem, pBox->NEXTEQUIPMENT1, pBox, new CMSMap(-1));
  pMS->Model = L"MSX-2N";
  CEditMSDlg ms(pMS, nullptr);
  ShowPropertyDlg(ms, IDD_EDIT_MS);
  EXPECT_TRUE(testsupport::SavePicture(&ms, "box_mode_selection_de.png"));
  PressButton(ms, IDCANCEL);
  g_pLanguage->SetLanguage(L"English");
}

TEST_F(BoxDialogsTest, WithoutANodeOkWritesNothing) {
  CStringArray arModels;
  arModels.Add(L"BJ-01");
  arModels.Add(L"BJ-02");
  // This constructor takes the texts and the model list directly and no node, so OK has nothing to
  // write to.
  CEditMp2Dlg dlg(L"load", L"BJ-02", arModels, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MP2);
  EXPECT_EQ(ItemText(dlg, IDC_BOX_LOAD), CString(L"load"));
  PressButton(dlg, IDOK);
  CMP2Map joint;
  dlg.SetBranchModel(&joint);  // no model: not bound
  EXPECT_EQ(dlg.m_pMap, nullptr);
  joint.Model = L"BJ-01";
  // Now that the joint has a model, the call binds it and copies the model's name into the dialog.
  dlg.SetBranchModel(&joint);
  EXPECT_EQ(dlg.m_pMap, &joint);
  EXPECT_EQ(dlg.m_szModel, CString(L"BJ-01"));

  // The mode-selection dialog must also open and accept OK with a null node.
  CEditMSDlg box(nullptr, nullptr);
  ShowPropertyDlg(box, IDD_EDIT_MS);
  PressButton(box, IDOK);
}

}  // namespace

namespace {
TEST_F(BoxDialogsTest, DistributorLoweredToTwoLosesOutletsThreeAndFourAtTheRebuild) {
  auto* pBox = PutIntoTree(m_pSystem, m_pOdu->NEXTEQUIPMENT, m_pOdu, new CMP4Map());
  pBox->Model = GetMP4();
  for (int i = 1; i <= 4; i++) m_pBuilder->Indoor(*pBox->GetOutletSlot(i), pBox, L"CS4-56", 5, 0);
  // Draws the four units first, so that lowering the count acts on a diagram that already shows
  // them.
  m_editor.DrawAllEquipmentMap();
  ASSERT_EQ(Count(EQUIPMENT_IN), 4);
  CEditMp4Dlg dlg(pBox, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_MP4);
  port::user::SelectItem(dlg.GetDlgItem(IDC_BOX_COMBO_COUNT), 1);
  PressButton(dlg, IDOK);
  EXPECT_EQ(pBox->Count, 2);
  // The units on outlets 3 and 4 leave the system's list as well as the box, so 4 − 2 = 2 remain
  // once OK returns.
  EXPECT_EQ(Count(EQUIPMENT_IN), 2);
  EXPECT_EQ(pBox->GetOutlet(3)->getType(), EQUIPMENT_NIL);
  EXPECT_EQ(pBox->GetOutlet(4)->getType(), EQUIPMENT_NIL);
}
}  // namespace
