// The pipe dialog over the demo size table: its lists in inches and in
// millimetres, the high-pressure list, the custom-size box, the kit's
// outgoing pipe, and the mends: a length the edit rounds is kept, and a
// length or bend count that is no number is refused.
#include <gtest/gtest.h>

#include "EditPipeDlg.h"
#include "Material.h"
#include "ModelBuilding.h"
#include "PipingSystemBuilder.h"
#include "ProductDbFixture.h"
#include "PropertyDialogHost.h"
#include "testsupport/Pictures.h"

namespace {

using ComboList = std::vector<CString>;

const ComboList kInches = {L"Ø1/4",  L"Ø3/8",    L"Ø1/2",    L"Ø5/8",    L"Ø3/4",    L"Ø7/8",    L"Ø1",
                       L"Ø1-1/8", L"Ø1-1/4", L"Ø1-3/8", L"Ø1-1/2", L"Ø1-5/8", L"Ø1-3/4", L"Ø2-1/8"};

class PipeDialogTest : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    m_pProject = std::make_unique<CProject>();
    SetRatingConditions(*m_pProject);
    m_pProject->m_nUnit_Pipe = 0;  // inches
    m_pBuilder = std::make_unique<PipingSystemBuilder>(*m_pProject, L"HPX-615");
    m_pJoint = m_pBuilder->Joint(m_pBuilder->m_pOdu->NEXTEQUIPMENT, m_pBuilder->m_pOdu, 3.0);
    m_pJoint->pipe.m_szGasPipe = L"Ø5/8";
    m_pJoint->pipe.m_szLiquitPipe = L"Ø3/8";
    m_pJoint->pipe.m_nBowCount = 2;
    m_pJoint->pipe.m_nNo = 7;
  }
  void TearDown() override {
    m_pBuilder.reset();
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  // As a person types: the edit emptied with Delete, then the keys.
  void Type(CWnd& dlg, int nID, const wchar_t* szText) {
    CWnd* pEdit = dlg.GetDlgItem(nID);
    port::user::SetFocus(pEdit);
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    port::user::Key(pEdit, VK_DELETE);
    port::user::Type(pEdit, szText);
  }

  std::unique_ptr<CProject> m_pProject;
  std::unique_ptr<PipingSystemBuilder> m_pBuilder;
  CMP2Map* m_pJoint = nullptr;
};

TEST_F(PipeDialogTest, ShowsThePipeInInchesAndWritesItBack) {
  CEditPipeDlg dlg(m_pJoint, 0, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  EXPECT_EQ(ComboItems(dlg, IDC_PIPE_COMBO_GAS), kInches);
  EXPECT_EQ(ComboItems(dlg, IDC_PIPE_COMBO_LIQUID), kInches);
  EXPECT_EQ(ComboSelection(dlg, IDC_PIPE_COMBO_GAS), CString(L"Ø5/8"));
  EXPECT_EQ(ComboSelection(dlg, IDC_PIPE_COMBO_LIQUID), CString(L"Ø3/8"));
  EXPECT_FALSE(IsShown(dlg, IDC_PIPE_COMBO_GAS1));  // no high-pressure size
  EXPECT_FALSE(IsShown(dlg, IDC_PIPE_LABEL_GAS1));
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_NO), CString(L"(7)"));
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_EDIT_LENGTH), CString(L"3.00"));
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_EDIT_BOW), CString(L"2"));
  // Unticked, the sizes cannot be chosen; the box enables them.
  EXPECT_FALSE(dlg.GetDlgItem(IDC_PIPE_COMBO_GAS)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(IDC_PIPE_LABEL_LIQUID)->IsWindowEnabled());
  PressButton(dlg, IDC_PIPE_CHECK_DN);
  EXPECT_TRUE(dlg.GetDlgItem(IDC_PIPE_COMBO_GAS)->IsWindowEnabled());
  port::user::SelectItem(dlg.GetDlgItem(IDC_PIPE_COMBO_GAS), 4);
  Type(dlg, IDC_PIPE_EDIT_LENGTH, L"4.5");
  Type(dlg, IDC_PIPE_EDIT_BOW, L"3");
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "pipe_dialog.png"));
  PressButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe, CString(L"Ø3/4"));
  EXPECT_EQ(m_pJoint->pipe.m_szLiquitPipe, CString(L"Ø3/8"));
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe1, CString());
  EXPECT_EQ(m_pJoint->pipe.m_dbLength, 4.5);
  EXPECT_EQ(m_pJoint->pipe.m_nBowCount, 3);
  EXPECT_EQ(m_pJoint->pipe.m_bCustomPipeDN, 1);

  // Cancel writes nothing.
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  Type(dlg, IDC_PIPE_EDIT_LENGTH, L"9");
  PressButton(dlg, IDCANCEL);
  EXPECT_EQ(m_pJoint->pipe.m_dbLength, 4.5);
}

// Custom diameter ticked, a size chosen, unticked again, OK: the person took
// the choice back, and the pipe keeps the sizes it had (in either display
// unit, whichever size was changed), not fixed.
TEST_F(PipeDialogTest, ASizeChosenAndTheCustomDiameterUntickedKeepsTheSizes) {
  const struct {
    int nUnitPipe;
    int nCombo;
  } cases[] = {{0, IDC_PIPE_COMBO_GAS}, {0, IDC_PIPE_COMBO_LIQUID}, {1, IDC_PIPE_COMBO_GAS}, {1, IDC_PIPE_COMBO_LIQUID}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nUnitPipe) + " " + std::to_string(c.nCombo));
    m_pProject->m_nUnit_Pipe = c.nUnitPipe;
    m_pJoint->pipe.m_bCustomPipeDN = 0;
    CEditPipeDlg dlg(m_pJoint, 0, nullptr);
    ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
    const CString szShown = ComboSelection(dlg, c.nCombo);
    PressButton(dlg, IDC_PIPE_CHECK_DN);
    port::user::SelectItem(dlg.GetDlgItem(c.nCombo), 6);
    ASSERT_NE(ComboSelection(dlg, c.nCombo), szShown);
    PressButton(dlg, IDC_PIPE_CHECK_DN);
    EXPECT_FALSE(dlg.GetDlgItem(c.nCombo)->IsWindowEnabled());
    PressButton(dlg, IDOK);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(m_pJoint->pipe.m_szGasPipe, CString(L"Ø5/8"));
    EXPECT_EQ(m_pJoint->pipe.m_szLiquitPipe, CString(L"Ø3/8"));
    EXPECT_EQ(m_pJoint->pipe.m_bCustomPipeDN, 0);
    ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
    EXPECT_EQ(ComboSelection(dlg, c.nCombo), szShown);
    PressButton(dlg, IDCANCEL);
  }
}

TEST_F(PipeDialogTest, MillimetresAndAHighPressureSize) {
  m_pProject->m_nUnit_Pipe = 1;
  m_pJoint->pipe.m_szGasPipe1 = L"Ø1/2";
  CEditPipeDlg dlg(m_pJoint, 0, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  const ComboList items = ComboItems(dlg, IDC_PIPE_COMBO_GAS1);
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items.front(), CString(L"Ø6.35"));
  EXPECT_EQ(items.back(), CString(L"Ø53.98"));
  EXPECT_TRUE(IsShown(dlg, IDC_PIPE_COMBO_GAS1));
  EXPECT_EQ(ComboSelection(dlg, IDC_PIPE_COMBO_GAS1), CString(L"Ø12.7"));
  EXPECT_EQ(ComboSelection(dlg, IDC_PIPE_COMBO_GAS), CString(L"Ø15.88"));
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "pipe_dialog_mm.png"));
  PressButton(dlg, IDOK);
  // Stored in inches again, whatever the display.
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe, CString(L"Ø5/8"));
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe1, CString(L"Ø1/2"));
  EXPECT_EQ(m_pJoint->pipe.m_szLiquitPipe, CString(L"Ø3/8"));
}

TEST_F(PipeDialogTest, PictureInGerman) {
  m_pJoint->pipe.m_szGasPipe1 = L"Ø1/2";
  g_pLanguage->SetLanguage(L"German");
  CEditPipeDlg dlg(m_pJoint, 0, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_LABEL_GAS1), CString(L"Gas (Hochdruck)"));
  EXPECT_TRUE(testsupport::SavePicture(&dlg, "pipe_dialog_de.png"));
  PressButton(dlg, IDCANCEL);
  g_pLanguage->SetLanguage(L"English");
}

TEST_F(PipeDialogTest, SizeTableEdges) {
  Execute(L"INSERT INTO _Metric ([Metric], [British]) VALUES ('15.88', '5/8')");
  {
    CEditPipeDlg dlg(m_pJoint, 0, nullptr);
    ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
    EXPECT_EQ(ComboItems(dlg, IDC_PIPE_COMBO_GAS), kInches);  // listed once
    PressButton(dlg, IDCANCEL);
  }
  Execute(L"DELETE FROM _Metric");
  CEditPipeDlg dlg(m_pJoint, 0, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  EXPECT_TRUE(ComboItems(dlg, IDC_PIPE_COMBO_GAS).empty());
  PressButton(dlg, IDOK);
  EXPECT_EQ(m_pJoint->pipe.m_szGasPipe, CString(L"Ø5/8"));  // the loaded sizes written back
  EXPECT_EQ(m_pJoint->pipe.m_szLiquitPipe, CString(L"Ø3/8"));
}

TEST_F(PipeDialogTest, KitOutgoingPipeIsWrittenAlone) {
  auto* pKit = PutIntoTree(m_pBuilder->m_pSystem, m_pJoint->LEFT_EQUIPMENT, m_pJoint, new CAHUBoxMap(nullptr));
  pKit->pipe.m_dbLength = 2;
  pKit->OutPipe.m_dbLength = 5;
  pKit->OutPipe.m_szGasPipe = L"Ø1/2";
  CEditPipeDlg dlg(pKit, 1, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_EDIT_LENGTH), CString(L"5.00"));
  PressButton(dlg, IDC_PIPE_CHECK_DN);
  Type(dlg, IDC_PIPE_EDIT_LENGTH, L"6");
  PressButton(dlg, IDOK);
  EXPECT_EQ(pKit->OutPipe.m_dbLength, 6.0);
  EXPECT_EQ(pKit->OutPipe.m_bCustomPipeDN, 1);
  EXPECT_EQ(pKit->pipe.m_dbLength, 2.0);
  EXPECT_EQ(pKit->pipe.m_bCustomPipeDN, 0);

  // Another node with the second selector has no pipe: a fresh one is shown
  // and nothing is written.
  CEditPipeDlg other(m_pJoint, 1, nullptr);
  ShowPropertyDlg(other, IDD_EDIT_PIPE);
  EXPECT_EQ(ItemText(other, IDC_PIPE_EDIT_LENGTH), CString(L"3.00"));
  Type(other, IDC_PIPE_EDIT_LENGTH, L"8");
  PressButton(other, IDOK);
  EXPECT_EQ(m_pJoint->pipe.m_dbLength, 3.0);
}

// 3.0 m shows as 9.843 ft, the decimals that read back as 3.000 m (9.84 ft
// would be 2.999 m); an unchanged text keeps the stored length as it is.
TEST_F(PipeDialogTest, FeetKeepAnUnchangedLength) {
  m_pProject->m_nUnit_Length = 0;
  CEditPipeDlg dlg(m_pJoint, 0, nullptr);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_EDIT_LENGTH), CString(L"9.843"));
  EXPECT_EQ(ItemText(dlg, IDC_PIPE_LABEL_LENGTH), CString(L"Pipe length(ft)"));
  PressButton(dlg, IDOK);
  EXPECT_EQ(m_pJoint->pipe.m_dbLength, 3.0);
  ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
  Type(dlg, IDC_PIPE_EDIT_LENGTH, L"32.81");
  PressButton(dlg, IDOK);
  EXPECT_NEAR(m_pJoint->pipe.m_dbLength, 10.0, 0.01);
}

TEST_F(PipeDialogTest, TextsThatAreNoNumberAreRefused) {
#define kLength L"Pipe length takes a number above 0.00 up to 1000.00 m."
  struct Case {
    int nID;
    const wchar_t* szText;
    const wchar_t* szMessage;  // empty: accepted
  } cases[] = {
      {IDC_PIPE_EDIT_LENGTH, L"abc", L"\"abc\" is not a number.\n" kLength},
      {IDC_PIPE_EDIT_LENGTH, L"1..5", L"\"1..5\" is not a number.\n" kLength},
      {IDC_PIPE_EDIT_BOW, L"two", L"\"two\" is not a number.\nNumber of bends takes a whole number from 0 to 1000."},
      // A bend count with a fraction is a number, only not a whole one.
      {IDC_PIPE_EDIT_BOW, L"2,5", L"2,5 is not a whole number.\nNumber of bends takes a whole number from 0 to 1000."},
      // A pipe without length is none: empty and 0 are refused.
      {IDC_PIPE_EDIT_LENGTH, L"", L"Nothing was typed.\n" kLength},
      {IDC_PIPE_EDIT_LENGTH, L"0", L"0 is outside the range.\n" kLength},
      {IDC_PIPE_EDIT_LENGTH, L"2,5", L""},
      // A length below zero or beyond 1000 m is a slip: the range is named.
      {IDC_PIPE_EDIT_LENGTH, L"-5", L"-5 is outside the range.\n" kLength},
      {IDC_PIPE_EDIT_LENGTH, L"99999999999", L"99999999999 is outside the range.\n" kLength},
      {IDC_PIPE_EDIT_LENGTH, L"1000", L""},
  };
  CEditPipeDlg dlg(m_pJoint, 0, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.szText).GetString());
    m_pJoint->pipe.m_dbLength = 3.0;
    m_pJoint->pipe.m_nBowCount = 2;
    ShowPropertyDlg(dlg, IDD_EDIT_PIPE);
    Type(dlg, c.nID, c.szText);
    port::CScriptedResponder script;
    if (*c.szMessage != 0) script.OnMessageBox(IDOK);
    PressButton(dlg, IDOK);
    if (*c.szMessage == 0) {
      EXPECT_TRUE(script.Shown().empty());
      EXPECT_FALSE(dlg.IsWindowVisible());
      EXPECT_EQ(m_pJoint->pipe.m_dbLength, __tstof(c.szText));
      continue;
    }
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText, c.szMessage);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(m_pJoint->pipe.m_dbLength, 3.0);
    EXPECT_EQ(m_pJoint->pipe.m_nBowCount, 2);
    PressButton(dlg, IDCANCEL);
  }
#undef kLength
}

TEST_F(PipeDialogTest, DimensionListReadsSizesAndPartsOnceInTableOrder) {
  CPipeDimensionList list;
  ASSERT_EQ(list.Load(), 1);
  ASSERT_GT(list.m_GasPipeAr.GetSize(), 1);
  for (int i = 0; i < list.m_BranchPartAr.GetSize(); i++)
    for (int j = i + 1; j < list.m_BranchPartAr.GetSize(); j++)
      EXPECT_NE(list.m_BranchPartAr[i]->m_szModel, list.m_BranchPartAr[j]->m_szModel);
  CAdoRecordSet rs(&m_pMain->m_AdoConnection);
  ASSERT_TRUE(rs.Open(L"select * From _PipeDimension"));
  CString szFirst;
  rs.GetValueString(szFirst, L"Gas");
  EXPECT_EQ(list.IsHaveGasPipeSize(szFirst), 1);
  EXPECT_EQ(list.m_GasPipeAr[0]->GetDN(), CGasPipe::DisplayedSize(szFirst));  // the table's first row first

  Execute(L"DROP TABLE _PipeDimension");
  CPipeDimensionList none;
  EXPECT_EQ(none.Load(), 0);
  EXPECT_EQ(none.m_GasPipeAr.GetSize(), 0);
}

}  // namespace
