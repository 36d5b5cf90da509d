// The main window's auto-save rule, its keys of "default.ini", its layout and
// window placement, and the small helpers of its source.
#include <gtest/gtest.h>

#include <filesystem>

#include "AboutDlg.h"
#include "IDPEx.h"
#include "MProjectDlg.h"
#include "Project.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(MainWindowAutoSave, RequestIsDueAfterTheIntervalOnly) {
  const CTime base(2026, 12, 14, 10, 0, 0);
  const CString szPath = L"C:\\Projects\\a.vrf";
  const struct Case {
    const char* szName;
    int nSeconds;  // from the reference time to the tick
    int nSaveStyle;
    double dbMinutes;
    int bSaveAuto;
    const wchar_t* szPath;
    bool bDue;
  } cases[] = {
      {"2.5 min, 149 s", 149, 0, 2.5, 1, L"p", false},
      {"2.5 min, 150 s", 150, 0, 2.5, 1, L"p", true},
      {"2.5 min, later tick", 210, 0, 2.5, 1, L"p", true},
      {"1 min, 59 s", 59, 0, 1.0, 1, L"p", false},
      {"1 min, 60 s", 60, 0, 1.0, 1, L"p", true},
      {"0 min, every tick", 0, 0, 0.0, 1, L"p", true},
      {"negative, every tick", 0, 0, -1.0, 1, L"p", true},
      {"manual saving", 3600, 1, 1.0, 1, L"p", false},
      {"every-n-minutes off", 3600, 0, 1.0, 0, L"p", false},
      {"no path", 3600, 0, 1.0, 1, L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    const CString szProject = CString(c.szPath).IsEmpty() ? CString() : szPath;
    EXPECT_EQ(CMProjectDlg::IsAutoSaveDue(base + CTimeSpan(0, 0, 0, c.nSeconds), base, c.nSaveStyle, c.dbMinutes,
                                          c.bSaveAuto, szProject),
              c.bDue);
  }
  // A save moves the reference: the next request comes a full interval later.
  const CTime saved = base + CTimeSpan(0, 0, 2, 40);
  EXPECT_FALSE(CMProjectDlg::IsAutoSaveDue(saved + CTimeSpan(0, 0, 2, 0), saved, 0, 2.5, 1, szPath));
  EXPECT_TRUE(CMProjectDlg::IsAutoSaveDue(saved + CTimeSpan(0, 0, 2, 30), saved, 0, 2.5, 1, szPath));
}

class MainWindowDefaults : public ::testing::Test {
 protected:
  testsupport::TempProgramFolder m_folder;
  CProject m_project;
};

TEST_F(MainWindowDefaults, WrittenAloneTheFileHoldsTheFiveKeys) {
  m_project.m_nDrawMode = 2;
  CMProjectDlg main;
  main.m_nSaveStyle = 0;
  main.m_nMintues = 2.5;
  main.m_bSaveAuto = 1;
  main.SaveDefaultData();
  const std::string text = m_folder.Read("default.ini");
  CIDPEx file;
  ASSERT_EQ(file.Open(m_folder.Win("default.ini")), 1);
  CString szLanguage;
  int nStyle = -1, bAuto = -1, nDrawMode = -1;
  double dbMinutes = -1;
  EXPECT_EQ(file.GetSubValue(L"Language", szLanguage), 1);
  EXPECT_EQ(szLanguage, CString(L"English"));
  EXPECT_EQ(file.GetSubValue(L"m_nSaveStyle", nStyle), 1);
  EXPECT_EQ(nStyle, 0);
  EXPECT_EQ(file.GetSubValue(L"m_nMintues", dbMinutes), 1);
  EXPECT_EQ(dbMinutes, 2.5);
  EXPECT_EQ(file.GetSubValue(L"m_bSaveAuto", bAuto), 1);
  EXPECT_EQ(bAuto, 1);
  EXPECT_EQ(file.GetSubValue(L"DrawMode", nDrawMode), 1);
  EXPECT_EQ(nDrawMode, 2);
  // Nothing else: every key of the file is one of the five.
  for (const char* szOther : {"m_nUnit_Load", "HelpZoom", "m_bLoad"}) EXPECT_EQ(text.find(szOther), std::string::npos);
}

TEST_F(MainWindowDefaults, OtherOwnersKeysSurviveAndReadingRestoresTheSettings) {
  CIDPEx other;
  other.SetSubValue(L"m_nUnit_Load", 0);
  other.SetSubValue(L"m_nSaveStyle", 0);
  other.SetSubValue(L"m_nMintues", 5.0);
  other.Save(m_folder.Win("default.ini"));
  {
    CMProjectDlg main;
    main.ReadDefaultData();
    EXPECT_EQ(main.m_nSaveStyle, 0);
    EXPECT_EQ(main.m_nMintues, 5.0);
    EXPECT_EQ(main.m_bSaveAuto, 0);  // a missing key keeps the construction value
    main.m_bSaveAuto = 1;
    main.SaveDefaultData();
  }
  CIDPEx file;
  ASSERT_EQ(file.Open(m_folder.Win("default.ini")), 1);
  int nLoad = -1, bAuto = -1;
  EXPECT_EQ(file.GetSubValue(L"m_nUnit_Load", nLoad), 1);
  EXPECT_EQ(nLoad, 0);
  EXPECT_EQ(file.GetSubValue(L"m_bSaveAuto", bAuto), 1);
  EXPECT_EQ(bAuto, 1);
}

TEST_F(MainWindowDefaults, ADamagedFileLeavesTheConstructionDefaults) {
  m_folder.Write("default.ini", std::string("\x01\x02garbage\xff", 11));
  CMProjectDlg main;
  main.ReadDefaultData();
  EXPECT_EQ(main.m_nSaveStyle, 1);
  EXPECT_EQ(main.m_nMintues, 1.0);
  EXPECT_EQ(main.m_bSaveAuto, 0);
}

TEST(MainWindowFrame, LayoutOfTheColumnThePagesAndTheBottomRow) {
  const CMProjectDlg::Layout l = CMProjectDlg::ComputeLayout(CRect(0, 0, 1000, 700), CSize(600, 400));
  EXPECT_EQ(l.rcNav[0], CRect(20, 140, 180, 170));
  EXPECT_EQ(l.rcNav[1], CRect(20, 175, 180, 205));
  EXPECT_EQ(l.rcNav[8].top, 140 + 8 * 35);
  // The pages lie right of the column and above the bottom row.
  EXPECT_EQ(l.rcPageArea, CRect(185, 5, 995, 645));
  EXPECT_EQ(l.rcProjectPage, CRect(290, 5, 890, 405));
  for (const CRect& rcNav : l.rcNav) EXPECT_LT(rcNav.right, l.rcPageArea.left);
  EXPECT_LT(l.rcPageArea.bottom, l.rcMain.top);
  EXPECT_EQ(l.rcExit, CRect(975, 3, 999, 27));
  EXPECT_EQ(l.rcMax, CRect(950, 3, 974, 27));
  EXPECT_EQ(l.rcMin, CRect(925, 3, 949, 27));
  EXPECT_EQ(l.rcMain, CRect(20, 650, 170, 690));
  EXPECT_EQ(l.rcHelp, CRect(190, 650, 310, 690));
  EXPECT_EQ(l.rcEconomics, CRect(330, 650, 450, 690));
  EXPECT_EQ(l.rcNext, CRect(835, 650, 975, 690));
  EXPECT_EQ(l.rcPrevious, CRect(665, 650, 805, 690));
  // A narrow window lets the bottom row overlap; nothing is reordered.
  const CMProjectDlg::Layout narrow = CMProjectDlg::ComputeLayout(CRect(0, 0, 300, 400), CSize(600, 400));
  EXPECT_EQ(narrow.rcNav[0].left, 6);
  EXPECT_EQ(narrow.rcNav[0].Width(), 48);
  EXPECT_LT(narrow.rcPrevious.left, narrow.rcHelp.right);
  // A project page wider than the area starts at the area's left edge.
  EXPECT_EQ(narrow.rcProjectPage.left, narrow.rcPageArea.left);
  EXPECT_GT(narrow.rcPageArea.left, narrow.rcNav[0].right);
}

// The smallest client area: RESULT, the eighth button (top 140 + 7 x 35,
// 30 high), ends 10 above the bottom row (50 above the bottom): 475 high; the
// bottom row's PREVIOUS (335 left of the right edge) keeps 20 from HELP (ending
// 290 right of the column's left, W x 0.02, 13 at 658): 658 wide; a column of
// 140 needs W x 0.16 of 140: 875.
TEST(MainWindowFrame, SmallestClientAreaKeepsTheColumnAndTheBottomRowApart) {
  EXPECT_EQ(CMProjectDlg::MinimumClientSizeFor(0), CSize(658, 475));
  EXPECT_EQ(CMProjectDlg::MinimumClientSizeFor(140), CSize(875, 475));
  const CMProjectDlg::Layout l = CMProjectDlg::ComputeLayout(CRect(0, 0, 658, 475), CSize(600, 400));
  EXPECT_EQ(l.rcNav[NAV_COUNT - 1].bottom + 10, l.rcMain.top);
  EXPECT_EQ(l.rcPrevious.left - 20, l.rcHelp.right);
}

TEST(MainWindowFrame, MaximiseTogglesBetweenTheWorkAreaAndACentredWindow) {
  const CRect work(0, 0, 1920, 1040);
  EXPECT_EQ(CMProjectDlg::MaxWindowRect(CRect(100, 100, 900, 700), work, 1920, 1080), work);
  EXPECT_EQ(CMProjectDlg::MaxWindowRect(work, work, 1920, 1080), CRect(448, 135, 1472, 905));
  const CRect small(0, 0, 1024, 740);
  EXPECT_EQ(CMProjectDlg::MaxWindowRect(small, small, 1024, 768), small);
  EXPECT_EQ(CMProjectDlg::MaxWindowRect(CRect(10, 10, 500, 500), small, 1024, 768), small);
}

TEST(MainWindowHelpers, TemperatureEntitiesAndVersionAndFolders) {
  EXPECT_EQ(GetTemperatureUnitHtml(L" \u00B0C"), CString(L"&#8451;"));
  EXPECT_EQ(GetTemperatureUnitHtml(L" \u00B0F"), CString(L"&#8457;"));
  EXPECT_EQ(GetTemperatureUnitHtml(L"\u00B0C"), CString(L"&#8457;"));
  EXPECT_EQ(GetTemperatureUnitHtmlInBrackets(L" \u00B0C"), CString(L"(&#8451;)"));
  testsupport::TempProgramFolder folder;
  EXPECT_EQ(GetFileProductVersion(folder.Win("Selection.exe")), CString());
  folder.Write("version.ini", "[Software info]\r\nVersion =V1.0.0\r\n");
  EXPECT_EQ(GetFileProductVersion(folder.Win("Selection.exe")), CString(L"V1.0.0"));
  folder.Write("image/a.bmp", "x");
  folder.Write("image/sub/deeper/b.emf", "x");
  // A link in the folder to a folder outside it: the link goes, what it
  // points to stays.
  testsupport::TempFolder outside;
  outside.Write("precious/plan.vrf", "x");
  std::filesystem::create_directory_symlink(outside.Path() / "precious", folder.Path() / "image/sub/outside");
  ClearFolder(folder.Win("image") + L"\\");
  EXPECT_TRUE(folder.Exists("image"));
  EXPECT_FALSE(folder.Exists("image/a.bmp"));
  EXPECT_FALSE(folder.Exists("image/sub"));
  EXPECT_TRUE(folder.Exists("version.ini"));
  EXPECT_TRUE(outside.Exists("precious/plan.vrf"));
}

}  // namespace

namespace {

TEST(MainWindowAbout, ShowsTheProgramVersionAndNoDatabaseLineWithoutADatabase) {
  testsupport::TempProgramFolder folder;
  testsupport::UnexpectedModals modals;
  const struct Case {
    const char* szName;
    const char* szVersionIni;  // null: no version.ini
    const wchar_t* szProgram;
  } cases[] = {
      {"version.ini", "[Software info]\r\nVersion =V2.3.1\r\n", L"Program Version: V2.3.1\n"},
      {"no version.ini", nullptr, L"Program Version: 4.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    std::error_code ec;
    std::filesystem::remove(folder.Native("version.ini"), ec);
    if (c.szVersionIni != nullptr) folder.Write("version.ini", c.szVersionIni);
    port::CScriptedResponder script;
    CString szText;
    script.OnDialog(IDD_ABOUTBOX, [&](port::CModalRequest& r) {
      r.pWnd->GetDlgItemText(IDC_ABOUT_TEXT, szText);
      return port::CModalReply(IDOK);
    });
    CAboutDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(szText.Find(c.szProgram), -1);
    EXPECT_NE(szText.Find(L"BuildDate: "), -1);
    EXPECT_EQ(szText.Find(L"Database Version"), -1);
  }
}

}  // namespace
