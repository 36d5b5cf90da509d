// The outdoor-unit detail dialog: the pipe-length rules on their own, and the
// dialog on the demo catalogue's combinations: both balance-pipe forms, the
// tees, the pictures, lengths refused, stored in metres, kept on Cancel.
#include <filesystem>
#include <memory>
#include <vector>

#include "FileTools.h"
#include "OutUnit.h"
#include "OutUnitDetailDlg.h"
#include "NumberFieldCases.h"
#include "ProductDbFixture.h"
#include "Project.h"
#include "port/responder.h"
#include "testsupport/Pictures.h"

namespace {

// The first line of a refusal by a rule; the rules as given follow after a colon and a line break.
const CString kRuleKey = L"The pipe length need to follow these rules";

struct RuleCase {
  const char* name;
  // Rules separated by "#"; Ln stands for the n-th length, so L1 is lengths[0].
  const wchar_t* szRules;
  std::vector<double> lengths;  // metres, L1 first
  bool bPasses;
};

class PipeLengthRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PipeLengthRules, ARuleThatEvaluatesToZeroOrLessFailsAndIsQuoted) {
  const RuleCase& c = GetParam();
  // The starting text shows that a passing check leaves the message alone.
  CString szMessage = L"untouched";
  EXPECT_EQ(COutUnitDetailDlg::CheckPipeLengthRules(c.szRules, c.lengths, szMessage), c.bPasses ? TRUE : FALSE);
  if (c.bPasses)
    EXPECT_EQ(szMessage, L"untouched");
  else
    EXPECT_EQ(szMessage, kRuleKey + L":\n" + c.szRules);
}

// The limit is tried from both sides: with L1+L2<=10 the lengths 3 and 7 give 10 and pass, 3 and
// 7.5 give 10.5 and fail. A failure quotes the whole rules string, so SecondOfTwoFails expects the
// rule that held and the "#" as well. In EmptyRulesSkipped the one real rule fails (4 > 3), which
// shows that it is still reached between the empty ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, PipeLengthRules,
    ::testing::Values(RuleCase{"NoRules", L"", {50, 50}, true},
                      RuleCase{"SumWithin", L"L1+L2<=10", {3, 7}, true},
                      RuleCase{"SumBeyond", L"L1+L2<=10", {3, 7.5}, false},
                      // Two rules: the first holds (1), the second does not (0).
                      RuleCase{"SecondOfTwoFails", L"L1+L2+L3<=15#L4<=10", {5, 5, 5, 10.5}, false},
                      RuleCase{"BothOfTwoHold", L"L1+L2+L3<=15#L4<=10", {5, 5, 5, 10}, true},
                      // L2 of 0 defines no variable: the rule cannot be evaluated and is not reported.
                      RuleCase{"UndefinedL2NotReported", L"L2<=3", {2, 0}, true},
                      RuleCase{"NegativeDefinesNothing", L"L1<=3#L2<=3", {2, -4}, true},
                      RuleCase{"EmptyRulesSkipped", L"#L1<=3##", {4}, false},
                      RuleCase{"BrokenFormulaNotReported", L"L1<=)", {4}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A demo combination of the heat-pump series in a project of the given length unit.
class OutUnitDetailDialog : public ProductDbTest {
 protected:
  void SetUp() override {
    ProductDbTest::SetUp();
    ASSERT_EQ(m_pMain->ReadProductCatalogue(), 1);
    // Each test has its own project, whose length unit the dialog shows. TearDown drops it before
    // the base fixture is taken down, the reverse of the order here.
    m_pProject = std::make_unique<CProject>();
    namespace fs = std::filesystem;
    // copy_file throws when a picture is missing, so the tests have to run from a folder that
    // holds pic.
    fs::create_directories(m_folder.Path() / "pic");
    for (const char* name : {"ODU2_PIPE.bmp", "ODU2_GAS.bmp", "ODU3_PIPE.bmp", "ODU3_GAS.bmp"})
      fs::copy_file(fs::current_path() / "pic" / name, m_folder.Path() / "pic" / name);
  }
  void TearDown() override {
    m_pProject.reset();
    ProductDbTest::TearDown();
  }
  // Sets only what identifies the unit. The pipe count is set when the dialog opens, so a test
  // that needs a length beforehand calls SetUnitPipeCount itself.
  void SetUnit(const wchar_t* szModel) {
    m_unit.m_szModel = szModel;
    m_unit.m_szProductName = L"Heat pump outdoor unit";
    m_unit.m_szContents = L"Heat Pump";
    m_unit.m_szRefrigerant = L"R410A";
    m_unit.m_szSeries = L"VRF_2";
    m_unit.m_szPrefix = L"HPX";
  }
  static CString Text(CWnd* pDlg, int nID) {
    CString s;
    pDlg->GetDlgItem(nID)->GetWindowText(s);
    return s;
  }
  // Row 0 holds the headings and row n the pipe Ln, with label, size and length in columns 0 to 2.
  // Row n thus belongs to m_UnitPipeAr[n - 1].
  static CGridCtrl& Pipes(CWnd* pDlg) { return static_cast<COutUnitDetailDlg*>(pDlg)->m_GridUnitPipe; }
  // Reads the unit and not the grid, so it shows what was stored: the texts in metres, whatever
  // unit the grid uses.
  std::vector<CString> Lengths() {
    std::vector<CString> v;
    for (int i = 0; i < m_unit.m_nUnitPipeCount; i++) v.push_back(m_unit.m_UnitPipeAr[i].szLength);
    return v;
  }

  std::unique_ptr<CProject> m_pProject;
  COutUnit m_unit;
};

TEST_F(OutUnitDetailDialog, GasBalancePipesTeesAndARefusedRuleThenOkStoresTheLengths) {
  SetUnit(L"HPX-1065");  // "+" balance pipes, three tees, four unit pipes, two rules
  port::CScriptedResponder script;
  script.OnDialog(IDD_OUTUNIT_DETAIL, [&](port::CModalRequest& r) {
    EXPECT_EQ(r.strCaption, L"ODU Selection");
    EXPECT_EQ(Text(r.pWnd, IDC_STATIC_BRANCH), L"Branch:BJM-01,BJM-02");
    const CString szBalance = Text(r.pWnd, IDC_STATIC_BALANCE_PIPE);
    EXPECT_EQ(szBalance.Find(L"Gas balance pipe 1 is "), 0) << szBalance.GetString();
    EXPECT_NE(szBalance.Find(L"\nGas balance pipe 2 is "), -1);
    CStringArray tees;
    SplitCString(tees, Text(r.pWnd, IDC_STATIC_TEE), L"\n");
    EXPECT_EQ(tees.GetSize(), 3);
    CGridCtrl& grid = Pipes(r.pWnd);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetItemText(0, 2), L"Length(m)");
    EXPECT_EQ(grid.GetItemText(4, 0), L"Pipe L4");
    EXPECT_EQ(grid.GetItemText(1, 2), L"1.0");
    EXPECT_FALSE(grid.IsCellEditable(1, 1));  // label and size are fixed
    // L1 typed as a user types it, the others set: L1+L2+L3 = 17 > 15.
    EXPECT_TRUE(grid.EditCell(1, 2));
    CWnd* pEdit = grid.GetDlgItem(IDC_INPLACE_CONTROL);
    port::user::Key(pEdit, 'A', MK_CONTROL);
    port::user::Type(pEdit, L"10");
    port::user::Key(pEdit, VK_RETURN);
    grid.SetItemText(2, 2, L"6");
    grid.SetItemText(3, 2, L"1");
    // L4 of 2.5 keeps the second rule, so only the first is broken.
    grid.SetItemText(4, 2, L"2.5");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  // The refused OK leaves the dialog open, and the script is asked again within the same DoModal.
  // The cells still hold the first round's texts, so changing L2 from 6 to 4 gives 10 + 4 + 1 =
  // 15.
  script.OnDialog(IDD_OUTUNIT_DETAIL, [&](port::CModalRequest& r) {
    EXPECT_EQ(m_unit.m_UnitPipeAr[0].szLength, L"1.0");  // nothing stored after the refusal
    Pipes(r.pWnd).SetItemText(2, 2, L"4");  // 15: both rules hold
    return IDOK;
  });
  COutUnitDetailDlg dlg(&m_unit);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Dialog, box, dialog: the dialog counts again each time the script is asked.
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, kRuleKey + L":\nL1+L2+L3<=15#L4<=10");
  EXPECT_EQ(script.Shown()[1].nIcon, static_cast<UINT>(MB_ICONERROR));
  // Lengths given in metres are stored as typed: "10" does not become "10.0".
  EXPECT_EQ(Lengths(), (std::vector<CString>{L"10", L"4", L"1", L"2.5"}));
  EXPECT_FALSE(m_unit.m_UnitPipeAr[0].szPipeDN.IsEmpty());
}

TEST_F(OutUnitDetailDialog, OilAndGasBalancePipesWithPicturesAndCancelKeepsTheLengths) {
  SetUnit(L"HPX-504");  // "," balance pipes: oil first, then gas
  port::CScriptedResponder script;
  script.OnDialog(IDD_OUTUNIT_DETAIL, [&](port::CModalRequest& r) {
    const CString szBalance = Text(r.pWnd, IDC_STATIC_BALANCE_PIPE);
    EXPECT_EQ(szBalance.Find(L"Oil balance Pipe is "), 0) << szBalance.GetString();
    EXPECT_NE(szBalance.Find(L"\nGas balance Pipe is "), -1);
    auto* pDlg = static_cast<COutUnitDetailDlg*>(r.pWnd);
    EXPECT_EQ(pDlg->m_GridPictureA.GetItemPicture(0, 0), m_unit.GetOutBmpFile());
    EXPECT_EQ(pDlg->m_GridPictureB.GetItemPicture(0, 0), m_unit.GetGasBmpFile());
    // Changed only to be dropped: after Cancel the first length must still be 1.0.
    Pipes(r.pWnd).SetItemText(1, 2, L"3");
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "outunit_detail.png"));
    return IDCANCEL;
  });
  COutUnitDetailDlg dlg(&m_unit);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(m_unit.m_nUnitPipeCount, 2);  // the count is set when the dialog opens
  EXPECT_EQ(Lengths(), (std::vector<CString>{L"1.0", L"1.0"}));
}

TEST_F(OutUnitDetailDialog, ALengthThatIsNoNumberIsRefusedByItsRow) {
  SetUnit(L"HPX-504");
  port::CScriptedResponder script;
  script.OnDialog(IDD_OUTUNIT_DETAIL, [&](port::CModalRequest& r) {
    // This length is good on its own, yet it is not stored either: one refused row holds back all
    // of them.
    Pipes(r.pWnd).SetItemText(1, 2, L"2");
    // SetItemText puts the text straight into the cell, without the check that ends a typed edit,
    // so it is OK that has to refuse it.
    Pipes(r.pWnd).SetItemText(2, 2, L"3 m");
    return IDOK;
  });
  script.OnMessageBox(IDOK);
  script.OnDialog(IDD_OUTUNIT_DETAIL, IDCANCEL);
  COutUnitDetailDlg dlg(&m_unit);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].strText, L"\"3 m\" is not a number.\nPipe L2 takes a number from 0.0 to 1000.0 m.");
  EXPECT_EQ(Lengths(), (std::vector<CString>{L"1.0", L"1.0"}));
}

// A length typed into its cell is checked when the edit ends: what is no
// number from 0 to 1000 m is refused with a box naming the row and its range,
// and the cell keeps its length; nothing (no length given) and a length within
// are taken.
TEST_F(OutUnitDetailDialog, ALengthTypedIntoItsCellIsCheckedWhereItIsTyped) {
  SetUnit(L"HPX-504");
  const CString szRange = L"\nPipe L1 takes a number from 0.0 to 1000.0 m.";
  port::CScriptedResponder script;
  script.OnDialog(IDD_OUTUNIT_DETAIL, [&](port::CModalRequest& r) {
    CGridCtrl& grid = Pipes(r.pWnd);
    // The ASSERTs leave only this lambda, so the handler goes on after a failed edit. Delete
    // clears the old text on its own, which the case of the empty text needs.
    const auto type = [&](const wchar_t* szText) {
      ASSERT_TRUE(grid.EditCell(1, 2));
      CWnd* pEdit = grid.GetDlgItem(IDC_INPLACE_CONTROL);
      ASSERT_NE(pEdit, nullptr);
      port::user::Key(pEdit, 'A', MK_CONTROL);
      port::user::Key(pEdit, VK_DELETE);
      port::user::Type(pEdit, szText);
      port::user::Key(pEdit, VK_RETURN);
    };
    // 1e400 is beyond the range of a double and counts as no number, while 1000.1 is a number just
    // over the limit and gets the other message.
    for (const auto& [szText, szBox] : {std::pair<const wchar_t*, CString>{L"abc", L"\"abc\" is not a number." + szRange},
                                        {L"-", L"\"-\" is not a number." + szRange},
                                        {L"1e400", L"\"1e400\" is not a number." + szRange},
                                        {L"1000.1", L"1000.1 is outside the range." + szRange}}) {
      SCOPED_TRACE(CStringA(szText).GetString());
      // A responder for each text, so that its boxes are counted from zero and the outer script
      // sees the dialog alone.
      port::CScriptedResponder boxes;
      boxes.OnMessageBox(IDOK);
      type(szText);
      EXPECT_TRUE(numberfields::Settle());
      EXPECT_EQ(boxes.Shown().size(), 1u);
      if (!boxes.Shown().empty()) {
        EXPECT_EQ(boxes.Shown()[0].strText, szBox);
      }
      EXPECT_EQ(grid.GetItemText(1, 2), L"1.0");
    }
    // No box is scripted for this text or the next, as both are taken.
    type(L"");
    EXPECT_TRUE(numberfields::Settle());
    EXPECT_EQ(grid.GetItemText(1, 2), L"");
    type(L"2");
    EXPECT_TRUE(numberfields::Settle());
    EXPECT_EQ(grid.GetItemText(1, 2), L"2");
    return IDOK;
  });
  COutUnitDetailDlg dlg(&m_unit);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Lengths(), (std::vector<CString>{L"2", L"1.0"}));
}

TEST_F(OutUnitDetailDialog, FeetAreShownAndStoredAsMetresWithThreeDecimals) {
  // 0 selects feet. It is set before the dialog opens, which shows its lengths in the project's
  // unit.
  m_pProject->m_nUnit_Length = 0;
  SetUnit(L"HPX-504");
  m_unit.SetUnitPipeCount(2);
  // Shown as 3.048 / 0.3048 = 10.0 ft.
  m_unit.m_UnitPipeAr[0].szLength = L"3.048";
  port::CScriptedResponder script;
  script.OnDialog(IDD_OUTUNIT_DETAIL, [&](port::CModalRequest& r) {
    EXPECT_EQ(Pipes(r.pWnd).GetItemText(0, 2), L"Length(ft)");
    EXPECT_EQ(Pipes(r.pWnd).GetItemText(1, 2), L"10.0");
    // Stored as 5 * 0.3048 = 1.524 m. The row left alone goes from 10.0 ft back to 3.048 m, so
    // showing and storing this length does not shift it.
    Pipes(r.pWnd).SetItemText(2, 2, L"5");
    return IDOK;
  });
  COutUnitDetailDlg dlg(&m_unit);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Lengths(), (std::vector<CString>{L"3.048", L"1.524"}));
}

}  // namespace
