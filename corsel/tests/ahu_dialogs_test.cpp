// The AHU kit, AHU and AHU branch-joint dialogs over the demo AHU rules: the
// AHU-type rules of construction and showing, the kit's capacity text and
// write-back, the AHU's default name, range text and number checks, and the
// branch joint that stores nothing.
#include <gtest/gtest.h>

#include "AhuDialogs.h"
#include "AhuRules.h"
#include "AhuWalks.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "PropertyDialogHost.h"
#include "NumberFieldCases.h"
#include "testsupport/Pictures.h"

namespace {

using ComboList = std::vector<CString>;

// Builds one system with a single branch joint and runs the property dialogs on its nodes. The
// editor serves only for its menu handler, which is called directly, so no mouse or popup menu
// takes part.
class AhuDialogsTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    m_pBuilder = std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-615");
    m_pSystem = m_pBuilder->m_pSystem;
    m_editor.SetDiagramEntityContainer(&m_container);
    m_editor.SetUnitSystem(m_pSystem);
    m_pJoint = m_pBuilder->Joint(m_pBuilder->m_pOdu->NEXTEQUIPMENT, m_pBuilder->m_pOdu, 5);
  }
  void TearDown() override {
    // The diagram is emptied first, while the nodes its entities were drawn from still exist; the
    // builder follows, and the project it was built on goes last.
    EmptyDiagram(&m_editor);
    m_pBuilder.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  // An AHU branch below the joint: two kits, an AHU branch joint, an AHU.
  void AhuBranch() {
    // The handler works on the context entity, so that is set by hand before the call. Started on
    // the joint, the command fills both outlets; SingleKit starts it on one empty outlet instead.
    m_editor.m_pContextEntity = m_pJoint->CreateDrawEntity();
    m_editor.AddObject(m_editor.m_pContextEntity);
    m_editor.OnMenuAhuBox();
    ASSERT_EQ(m_pJoint->LEFT_EQUIPMENT->getType(), EQUIPMENT_AHUBOX);
  }
  // The casts are unchecked: LeftKit holds after AhuBranch or SingleKit, RightKit only after
  // AhuBranch, since SingleKit leaves the right outlet alone.
  CAHUBoxMap* LeftKit() { return static_cast<CAHUBoxMap*>(m_pJoint->LEFT_EQUIPMENT); }
  CAHUBoxMap* RightKit() { return static_cast<CAHUBoxMap*>(m_pJoint->RIGHT_EQUIPMENT); }
  // A single kit with its AHU in the joint's branch outlet.
  CAHUBoxMap* SingleKit() {
    // The outlet must still be empty here, or the cast is wrong. The command puts a kit in the
    // place of this node, so the result is fetched again from the joint and pEmpty is not used
    // afterwards.
    auto* pEmpty = static_cast<CNILUnitMap*>(m_pJoint->LEFT_EQUIPMENT);
    m_editor.m_pContextEntity = pEmpty->CreateDrawEntity();
    m_editor.AddObject(m_editor.m_pContextEntity);
    m_editor.OnMenuAhuBox();
    return LeftKit();
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<PipingSystemBuilder> m_pBuilder;
  // The system and the joint are plain pointers to what the builder made; the fixture does not
  // delete them itself.
  CUnitSystem* m_pSystem = nullptr;
  CMP2Map* m_pJoint = nullptr;
  CContainer m_container;
  CDrawEquipmentEditor m_editor;
};

// One row follows the system's AHU type through two steps, constructing the kit dialog and then
// showing it, and lists the state of the radio buttons afterwards. A type of -1 means none has
// been set.
struct TypeRuleCase {
  const char* szName;
  const wchar_t* szDelete;  // rule rows taken away first
  bool bAhuJoint;
  int nTypeAfterConstruction;
  int nType;  // after showing
  bool bFirstShown, bSecondShown, bEnabled;
};
// In the last row the constructor sets type 2 because the kit feeds an AHU joint. Showing then
// finds rules for type 1 only and falls back to 1, with the first button alone visible and
// disabled. Without an AHU joint the constructor leaves -1 and showing picks the lowest type that
// has rules.
const TypeRuleCase kTypeRuleCases[] = {
    {"both types", nullptr, false, -1, 1, true, true, true},
    {"type 2 only", L"DELETE FROM AhuCalRule WHERE AhuType = 1", false, -1, 2, false, true, true},
    {"type 1 only", L"DELETE FROM AhuCalRule WHERE AhuType = 2", false, -1, 1, true, false, true},
    {"an AHU joint", nullptr, true, 2, 2, true, true, false},
    {"an AHU joint without type 2 rules", L"DELETE FROM AhuCalRule WHERE AhuType = 2", true, 2, 1, true, false,
     false},
};

// The parameter is an index into kTypeRuleCases, not an AHU type.
class AhuTypeRulesTest : public AhuDialogsTest, public ::testing::WithParamInterface<int> {};

TEST_P(AhuTypeRulesTest, KitDialogAppliesTheAhuTypeRules) {
  const TypeRuleCase& c = kTypeRuleCases[GetParam()];
  SCOPED_TRACE(c.szName);
  if (c.szDelete != nullptr) Execute(c.szDelete);
  CAHUBoxMap* pKit = nullptr;
  if (c.bAhuJoint) {
    AhuBranch();
    pKit = LeftKit();
  } else {
    pKit = SingleKit();
  }
  // Cleared after the kit is built and before the dialog is constructed, so that whatever type the
  // menu command left cannot pass for the constructor's work.
  m_pSystem->setAhuType(-1);
  CEditAhuBoxDlg dlg(pKit, nullptr);
  EXPECT_EQ(m_pSystem->getAhuType(), c.nTypeAfterConstruction);
  ShowPropertyDlg(dlg, IDD_EDIT_AHU_BOX);
  EXPECT_EQ(m_pSystem->getAhuType(), c.nType);
  EXPECT_EQ(IsShown(dlg, IDC_AHU_RADIO_FIRST), c.bFirstShown);
  EXPECT_EQ(IsShown(dlg, IDC_AHU_RADIO_SECOND), c.bSecondShown);
  EXPECT_EQ(dlg.GetDlgItem(IDC_AHU_RADIO_FIRST)->IsWindowEnabled() != FALSE, c.bEnabled);
  EXPECT_EQ(static_cast<CButton*>(dlg.GetDlgItem(c.nType == 1 ? IDC_AHU_RADIO_FIRST : IDC_AHU_RADIO_SECOND))
                ->GetCheck(),
            BST_CHECKED);
  PressButton(dlg, IDCANCEL);
  // Showing writes the type straight into the system, so Cancel has nothing to undo. A click on a
  // radio button is different and waits for OK, as the next test checks.
  EXPECT_EQ(m_pSystem->getAhuType(), c.nType);  // cancelling keeps what showing set
}

// Range leaves out its upper end, so 0 to 5 runs rows 0 to 4. A new row in the table is not run
// until the 5 is raised with it.
INSTANTIATE_TEST_SUITE_P(Rules, AhuTypeRulesTest, ::testing::Range(0, 5));

TEST_F(AhuDialogsTest, KitDialogShowsTheModelsCapacityAndStoresIt) {
  CAHUBoxMap* pKit = SingleKit();
  pKit->Model = L"AHK-280";
  // With type 2 the list offers AHK-224 to AHK-560, so the kit's own AHK-280 can be found and
  // selected.
  m_pSystem->setAhuType(2);
  CEditAhuBoxDlg dlg(pKit, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_AHU_BOX);
  EXPECT_EQ(ComboItems(dlg, IDC_AHU_COMBO_MODEL), (ComboList{L"AHK-224", L"AHK-280", L"AHK-450", L"AHK-560"}));
  EXPECT_EQ(ComboSelection(dlg, IDC_AHU_COMBO_MODEL), CString(L"AHK-280"));
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"28 kW (22.4-33.5 kW)"));
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "ahu_kit_dialog.png"));

  // The first generation's models; the system's type waits for OK.
  PressButton(dlg, IDC_AHU_RADIO_FIRST);
  EXPECT_EQ(ComboItems(dlg, IDC_AHU_COMBO_MODEL), (ComboList{L"AHK-56", L"AHK-112", L"AHK-224"}));
  EXPECT_EQ(ComboSelection(dlg, IDC_AHU_COMBO_MODEL), CString(L"AHK-56"));  // its model is not listed
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"5.6 kW (3.6-7.1 kW)"));
  EXPECT_EQ(m_pSystem->getAhuType(), 2);
  // Index 1 of the type 1 list is AHK-112. The capacity text follows the selection at once, while
  // the kit is still unchanged.
  port::user::SelectItem(dlg.GetDlgItem(IDC_AHU_COMBO_MODEL), 1);
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"11.2 kW (7.1-14 kW)"));
  PressButton(dlg, IDOK);
  // OK stores the model, the system's type and the three capacities together; 11.2, 7.1 and 14 are
  // the figures the text showed.
  EXPECT_EQ(pKit->Model, CString(L"AHK-112"));
  EXPECT_EQ(m_pSystem->getAhuType(), 1);
  EXPECT_EQ(pKit->GetCapacity(), 11.2);
  EXPECT_EQ(pKit->GetCapacityMin(), 7.1);
  EXPECT_EQ(pKit->GetCapacityMax(), 14.0);
}

TEST_F(AhuDialogsTest, AhuDialogNameRangeAndWriteBack) {
  AhuBranch();
  CAHUMap* pAhu = FindLastAhu(m_pJoint);
  ASSERT_NE(pAhu, nullptr);
  pAhu->SetNo(3);
  pAhu->SetLoad(50);
  m_pSystem->setAhuType(2);
  // The AHU's range is the sum over its kits: two AHK-280 at 22.4 to 33.5 kW each give 44.8 to 67
  // kW.
  LeftKit()->Model = RightKit()->Model = L"AHK-280";
  CEditAhuDlg dlg(pAhu, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_AHU);
  // No name was given, so the dialog proposes one from the number 3. OK then stores the proposal
  // as the AHU's name.
  EXPECT_EQ(ItemText(dlg, IDC_AHU_EDIT_NAME), CString(L"AHU-3"));
  EXPECT_EQ(ItemText(dlg, IDC_AHU_EDIT_CAPACITY), CString(L"50"));
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"(44.8-67 kW)"));
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "ahu_dialog.png"));
  // Typing adds to the text already in the field, so the 0 stays in front and "05" is read as 5.
  port::user::Type(dlg.GetDlgItem(IDC_AHU_EDIT_HEIGHT), L"5");  // "05"
  PressButton(dlg, IDC_AHU_CHECK_FRESH);
  PressButton(dlg, IDOK);
  EXPECT_EQ(pAhu->GetAhuName(), CString(L"AHU-3"));
  EXPECT_EQ(pAhu->m_Coordinate.z, 5.0);
  EXPECT_EQ(pAhu->GetAhuFreshUnit(), 1);
  EXPECT_EQ(pAhu->GetLoad(), 50.0);

  // Kits whose models the rules do not know give no range.
  LeftKit()->Model = RightKit()->Model = L"";
  // Emptying the model leaves the limits stored in the kits as they were, so these are zeroed too;
  // otherwise there would still be figures to add up.
  LeftKit()->SetCapacityMin(0);
  LeftKit()->SetCapacityMax(0);
  RightKit()->SetCapacityMin(0);
  RightKit()->SetCapacityMax(0);
  // The same dialog object is shown a second time and takes its text afresh from the kits as they
  // are now.
  ShowPropertyDlg(dlg, IDD_EDIT_AHU);
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString());
  PressButton(dlg, IDCANCEL);
}

TEST_F(AhuDialogsTest, AhuCapacityOrHeightThatIsNoNumberIsRefused) {
  CAHUBoxMap* pKit = SingleKit();
  auto* pAhu = static_cast<CAHUMap*>(pKit->NEXTEQUIPMENT);
  pAhu->SetLoad(20);
  struct Case {
    int nID;
    const wchar_t* szText;
    const wchar_t* szMessage;
  } cases[] = {
      {IDC_AHU_EDIT_CAPACITY, L"20 kW", L"\"20 kW\" is not a number.\nAHU capacity takes a number above 0 up to 1000 kW."},
      {IDC_AHU_EDIT_CAPACITY, L"0", L"0 is outside the range.\nAHU capacity takes a number above 0 up to 1000 kW."},
      {IDC_AHU_EDIT_HEIGHT, L"high", L"\"high\" is not a number.\nAHU height takes a number from -1000 to 1000 m."},
  };
  CEditAhuDlg dlg(pAhu, nullptr);
  for (const Case& c : cases) {
    ShowPropertyDlg(dlg, IDD_EDIT_AHU);
    // Cleared first because typing would otherwise be added to the value already shown.
    dlg.GetDlgItem(c.nID)->SetWindowText(L"");
    port::user::Type(dlg.GetDlgItem(c.nID), c.szText);
    // The script is made after the typing, so Shown holds only what pressing OK brings up, and
    // exactly one box is expected.
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    PressButton(dlg, IDOK);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, c.szMessage);
    // A refusal leaves the dialog open, so each round has to cancel it before the next one shows
    // it again.
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(pAhu->GetLoad(), 20.0);
    PressButton(dlg, IDCANCEL);
  }
  // A capacity typed away is none: refused, the AHU keeps its capacity.
  ShowPropertyDlg(dlg, IDD_EDIT_AHU);
  CWnd* pCapacity = dlg.GetDlgItem(IDC_AHU_EDIT_CAPACITY);
  port::user::SetFocus(pCapacity);
  // The range 0 to -1 selects the whole text, and the Delete key then removes it as a person
  // would, by keystroke.
  pCapacity->SendMessage(EM_SETSEL, 0, -1);
  port::user::Key(pCapacity, VK_DELETE);
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  PressButton(dlg, IDOK);
  ASSERT_EQ(script.Shown().size(), 1u);
  // A Find result of 0 means the message begins with this sentence; the rest of its wording is
  // left open.
  EXPECT_EQ(script.Shown()[0].strText.Find(L"Nothing was typed.\n"), 0);
  EXPECT_EQ(pAhu->GetLoad(), 20.0);
  PressButton(dlg, IDCANCEL);
}

// A capacity the person did not type is checked at OK as a typed one is: a
// new AHU's 0, or what a damaged file left, is refused with the same box, the
// dialog stays and the AHU keeps its value; a capacity typed then is taken.
TEST_F(AhuDialogsTest, AnAhuCapacityLeftAtItsDefaultIsRefusedAtOk) {
  CAHUBoxMap* pKit = SingleKit();
  auto* pAhu = static_cast<CAHUMap*>(pKit->NEXTEQUIPMENT);
  // The tail shared by all three messages; only the number in front changes.
  const CString szRange = L"\nAHU capacity takes a number above 0 up to 1000 kW.";
  const struct {
    double dbLoad;
    CString szMessage;
  } cases[] = {
      {0, L"0 is outside the range." + szRange},
      {-3, L"-3 is outside the range." + szRange},
      {1500, L"1500 is outside the range." + szRange},
  };
  CEditAhuDlg dlg(pAhu, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbLoad);
    // SetLoad takes values the dialog refuses, which is how an AHU can come to hold -3 or 1500. It
    // is called before showing, because the field is filled then.
    pAhu->SetLoad(c.dbLoad);
    ShowPropertyDlg(dlg, IDD_EDIT_AHU);
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    PressButton(dlg, IDOK);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, c.szMessage);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(pAhu->GetLoad(), c.dbLoad);
    PressButton(dlg, IDCANCEL);
  }
  pAhu->SetLoad(0);
  ShowPropertyDlg(dlg, IDD_EDIT_AHU);
  dlg.GetDlgItem(IDC_AHU_EDIT_CAPACITY)->SetWindowText(L"");
  port::user::Type(dlg.GetDlgItem(IDC_AHU_EDIT_CAPACITY), L"12.5");
  // This script has no answers prepared; it is here to show that an accepted capacity raises no
  // box.
  port::CScriptedResponder script;
  PressButton(dlg, IDOK);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(pAhu->GetLoad(), 12.5);
}

// The AHU's capacity and height typed key by key: each refuses what every
// number field refuses and a value out of its range where it is typed (an AHU
// of 0 kW is none), leaving the AHU as it was; what lies within is taken.
TEST_F(AhuDialogsTest, AhuCapacityAndHeightAreCheckedWhereTheyAreTyped) {
  CAHUBoxMap* pKit = SingleKit();
  auto* pAhu = static_cast<CAHUMap*>(pKit->NEXTEQUIPMENT);
  pAhu->SetLoad(20);
  // Puts load and height into one text, beginning "20.000000" here, so a change to either value
  // shows as a different text.
  const auto describe = [pAhu] {
    return std::to_string(pAhu->GetLoad()) + " " + std::to_string(pAhu->m_Coordinate.z);
  };
  CEditAhuDlg dlg(pAhu, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_AHU);
  // Each row gives a field, its range sentence, a value just refused and one accepted. Capacity
  // refuses 0 because its lower limit is exclusive, and height refuses 1001 because it ends at
  // 1000. The accepted 22.4 and -2 are what OK stores below.
  numberfields::TypeIntoFields(
      dlg, IDC_AHU_EDIT_NAME,
      {{IDC_AHU_EDIT_CAPACITY, L"AHU capacity takes a number above 0 up to 1000 kW.", L"0", L"22.4"},
       {IDC_AHU_EDIT_HEIGHT, L"AHU height takes a number from -1000 to 1000 m.", L"1001", L"-2"}},
      describe);
  PressButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(pAhu->GetLoad(), 22.4);
  EXPECT_EQ(pAhu->m_Coordinate.z, -2.0);
}

TEST_F(AhuDialogsTest, AhuJointDialogShowsTheModelAndStoresNothing) {
  AhuBranch();
  // In a branch the node after a kit is the AHU joint where the kits meet. After SingleKit the
  // same link leads straight to the AHU, so this cast needs AhuBranch.
  auto* pAhuJoint = static_cast<CAHUMP2Map*>(LeftKit()->NEXTEQUIPMENT);
  CStringArray arModels;
  GetAhuBranchJointModels(arModels);
  // Index 1 is the joint's model and index 0 the different one chosen later, so the test stops
  // here if there are fewer than two.
  ASSERT_GE(arModels.GetSize(), 2);
  pAhuJoint->Model = arModels[1];
  // The load is set on the AHU, not on the joint; the joint's dialog shows it as its own capacity
  // text.
  FindLastAhu(m_pJoint)->SetLoad(40);
  CEditAhuMp2Dlg dlg(pAhuJoint, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_AHU_MP2);
  EXPECT_EQ(ComboItems(dlg, IDC_AHU_COMBO_JOINT).size(), static_cast<size_t>(arModels.GetSize()));
  EXPECT_EQ(ComboSelection(dlg, IDC_AHU_COMBO_JOINT), arModels[1]);
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"40 kW"));
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "ahu_joint_dialog.png"));
  // In Btu/h (3411.9 per kW) as every load in Btu/h shows: whole, grouped.
  PressButton(dlg, IDCANCEL);
  // A unit of 0 stands for Btu/h and 1 for kW. The text is built on showing, so the dialog is
  // closed before each change: 40 times 3411.9 gives 136,476.
  m_pProject->m_nUnit_Load = 0;
  ShowPropertyDlg(dlg, IDD_EDIT_AHU_MP2);
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"136,476 Btu/h"));
  PressButton(dlg, IDCANCEL);
  m_pProject->m_nUnit_Load = 1;
  ShowPropertyDlg(dlg, IDD_EDIT_AHU_MP2);
  EXPECT_EQ(ItemText(dlg, IDC_AHU_TEXT), CString(L"40 kW"));
  port::user::SelectItem(dlg.GetDlgItem(IDC_AHU_COMBO_JOINT), 0);
  PressButton(dlg, IDOK);
  // Another model was selected before OK, yet the joint keeps the one it had.
  EXPECT_EQ(pAhuJoint->Model, arModels[1]);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

// Pictures in German for people: the longest labels fit.
TEST_F(AhuDialogsTest, PicturesInGerman) {
  AhuBranch();
  // The language is global, so it is set before the dialogs are built and put back to English at
  // the end for the tests that follow.
  g_pLanguage->SetLanguage(L"German");
  CEditAhuDlg ahu(FindLastAhu(m_pJoint), nullptr);
  ShowPropertyDlg(ahu, IDD_EDIT_AHU);
  EXPECT_EQ(ItemText(ahu, IDC_AHU_LABEL_NAME), CString(L"Name des Lüftungsgeräts"));
  EXPECT_TRUE(testsupport::SavePicture(&ahu, "ahu_dialog_de.png"));
  PressButton(ahu, IDCANCEL);
  CEditAhuBoxDlg kit(LeftKit(), nullptr);
  ShowPropertyDlg(kit, IDD_EDIT_AHU_BOX);
  EXPECT_TRUE(testsupport::SavePicture(&kit, "ahu_kit_dialog_de.png"));
  PressButton(kit, IDCANCEL);
  g_pLanguage->SetLanguage(L"English");
}

TEST_F(AhuDialogsTest, DialogsWithoutANodeShowAndCloseQuietly) {
  // Construction, showing and OK each have to cope with a null node, since OK has nothing to write
  // to. All three dialogs are open at the same time.
  CEditAhuBoxDlg kit(nullptr, nullptr);
  CEditAhuDlg ahu(nullptr, nullptr);
  CEditAhuMp2Dlg joint(nullptr, nullptr);
  ShowPropertyDlg(kit, IDD_EDIT_AHU_BOX);
  ShowPropertyDlg(ahu, IDD_EDIT_AHU);
  ShowPropertyDlg(joint, IDD_EDIT_AHU_MP2);
  PressButton(kit, IDOK);
  PressButton(ahu, IDOK);
  PressButton(joint, IDOK);
  EXPECT_FALSE(ahu.IsWindowVisible());
}

}  // namespace
