// The system chooser, driven through the modal responder as a user meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "DrawmillApp.h"
#include "Polyglot.h"
#include "Project.h"
#include "SystemsDlg.h"
#include "UnitSystem.h"
#include "port/inputhold.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/TempFolder.h"

namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* szFile) { return fs::path(DRAWMILL_FIXTURE_DIR) / szFile; }

// What tests of the drafting program write for people: build/test-output/drawmill/.
fs::path PicturePath(const std::string& name) {
  const fs::path folder = testsupport::OutputFolderPath().parent_path() / "drawmill";
  fs::create_directories(folder);
  return folder / name;
}

std::vector<CString> ListTexts(CSystemsDlg& dlg) {
  std::vector<CString> texts;
  for (int i = 0; i < dlg.m_listSystem.GetCount(); ++i) {
    CString sz;
    dlg.m_listSystem.GetText(i, sz);
    texts.push_back(sz);
  }
  return texts;
}

// A program folder with the drawing template, and the fixture projects copied
// beside each other under names with blanks.
class ChooserTest : public testsupport::ModalTest {
 protected:
  void SetUp() override {
    // The program folder's drawing template, writer and its initialisation file.
    for (const char* szFile : {"Frame.dxf", "ADINIT.DAT"})
      fs::copy_file(fs::path(SUITE_BIN_DIR) / szFile, m_program.Path() / szFile);
    fs::create_symlink(fs::path(SUITE_BIN_DIR) / "libDwgWriter.so", m_program.Path() / "libDwgWriter.so");
    fs::copy_file(Fixture("two-pipe.vrf"), m_projects.Path() / "Two Pipe.vrf");
    fs::copy_file(Fixture("three-pipe.vrf"), m_projects.Path() / "Three Pipe.vrf");
  }
  void TearDown() override {
    delete g_pProject;
    testsupport::ModalTest::TearDown();
  }
  // A file of the projects folder as a box names it.
  CString OpenedPath(const char* szFile) const {
    return CString(port::MultiByteToWide((m_projects.Path() / szFile).string(), CP_UTF8).c_str());
  }
  // Runs the chooser on the path; the step sees it after its start.
  void Run(const CString& szPath, port::CScriptedResponder& script,
           std::function<void(CSystemsDlg&)> step) {
    script.OnDialog(IDD_SYSTEMS_DIALOG, [&](port::CModalRequest& r) {
      step(*static_cast<CSystemsDlg*>(r.pWnd));
      static_cast<CDialog*>(r.pWnd)->EndDialog(IDOK);
      return port::CModalReply(0);
    });
    CSystemsDlg dlg(szPath);
    dlg.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
  }

  testsupport::TempProgramFolder m_program;
  testsupport::TempFolder m_projects;
};

TEST(CommandLineTest, OnePairOfQuotesGoesAndThePathBecomesAbsolute) {
  const CString szHere(port::WindowsPath(fs::current_path().string()).c_str());
  const struct Case {
    const wchar_t* szCommandLine;
    CString szPath;
  } cases[] = {
      {L"\"\\p\\Two Pipe.vrf\"", L"\\p\\Two Pipe.vrf"},
      {L"\\p\\Two Pipe.vrf", L"\\p\\Two Pipe.vrf"},
      {L"/p/a.vrf", L"\\p\\a.vrf"},
      {L"sub/a.vrf", szHere + L"\\sub\\a.vrf"},
      {L"", L""},
      {L"\"\"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProjectPathFromCommandLine(c.szCommandLine), c.szPath) << CStringA(c.szCommandLine).GetString();
}

TEST_F(ChooserTest, AQuotedStartPathListsTheSystemsInTheProjectsOrder) {
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);  // the fixture's second "Beta" opens as "Beta (2)"
  const CString szPath = m_projects.Win("Three Pipe.vrf");
  Run(ProjectPathFromCommandLine(L"\"" + szPath + L"\""), script, [&](CSystemsDlg& dlg) {
    CString szTitle, szShown;
    dlg.GetWindowText(szTitle);
    EXPECT_EQ(szTitle, CString(L"Piping Diagram"));
    dlg.GetDlgItemText(IDC_EDIT_PATH, szShown);
    EXPECT_EQ(szShown, CString(port::MultiByteToWide((m_projects.Path() / "Three Pipe.vrf").string(), CP_UTF8).c_str()));
    EXPECT_EQ(ListTexts(dlg), (std::vector<CString>{L"Three", L"Mini", L"Beta", L"Beta (2)"}));
    EXPECT_EQ(dlg.m_listSystem.GetCurSel(), 0);
    EXPECT_TRUE(port::GrabWindow(&dlg, CString(port::WindowsPath(PicturePath("chooser.png").string()).c_str())));
  });
  ASSERT_NE(g_pProject, nullptr);
  EXPECT_EQ(g_pProject->GetUnitSystemCount(), 4);
}

// Systems named with numbers are listed as the project holds them, not as
// texts sort ("System 10" after "System 9", not after "System 1").
TEST_F(ChooserTest, NumberedSystemsKeepTheProjectsOrder) {
  fs::copy_file(Fixture("large.vrf"), m_projects.Path() / "Large.vrf");
  port::CScriptedResponder script;
  Run(m_projects.Win("Large.vrf"), script, [&](CSystemsDlg& dlg) {
    std::vector<CString> expected;
    for (int i = 0; i < g_pProject->GetUnitSystemCount(); ++i) expected.push_back(g_pProject->GetUnitSystemAt(i)->GetSystemName());
    ASSERT_GE(expected.size(), 11u);
    EXPECT_EQ(expected[1], CString(L"System 2"));
    EXPECT_EQ(expected[9], CString(L"System 10"));
    EXPECT_EQ(ListTexts(dlg), expected);
  });
}

TEST_F(ChooserTest, StartPathsThatGiveNoList) {
  const struct Case {
    const char* szName;
    CString szPath;
    bool bMessage;
    const wchar_t* szMessage;  // after the path: why
  } cases[] = {
      {"empty command line", L"", false, L""},
      {"missing file", L"\\no\\such\\project.vrf", true, L"\n/no/such/project.vrf\nThe file does not exist."},
      {"not a project", L"", true, L"\nThe file is no project file, or it is damaged."},
  };
  m_projects.Write("text.vrf", "plain text, not a project");
  for (Case c : cases) {
    SCOPED_TRACE(c.szName);
    if (std::string(c.szName) == "not a project") c.szPath = m_projects.Win("text.vrf");
    port::CScriptedResponder script;
    if (c.bMessage) script.OnMessageBox(IDOK);
    Run(c.szPath, script, [&](CSystemsDlg& dlg) { EXPECT_EQ(dlg.m_listSystem.GetCount(), 0); });
    if (c.bMessage) {
      ASSERT_EQ(script.Shown().size(), 2u);
      CString szExpected = CString(L"File open failed") + c.szMessage;
      if (std::string(c.szName) == "not a project")
        szExpected = CString(L"File open failed\n") + OpenedPath("text.vrf") + c.szMessage;
      EXPECT_EQ(script.Shown()[0].strText, szExpected);
    }
  }
}

TEST_F(ChooserTest, PipingKeepsTheSelectionWiringMovesItAndWraps) {
  port::CScriptedResponder script;
  Run(m_projects.Win("Two Pipe.vrf"), script, [&](CSystemsDlg& dlg) {
    EXPECT_EQ(ListTexts(dlg), (std::vector<CString>{L"Two", L"AHU kits", L"AHU joint"}));
    dlg.m_listSystem.SetCurSel(2);
    script.OnMessageBox(IDNO);  // the drawing is not opened
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_PIPING));
    EXPECT_EQ(dlg.m_listSystem.GetCurSel(), 2);
    EXPECT_EQ(dlg.GetLastSystem(), g_pProject->GetUnitSystem(L"AHU joint"));
    EXPECT_TRUE(m_projects.Exists("two pipe_AHU joint_piping diagram.dxf"));
    script.OnMessageBox(IDNO);
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_WIRING));
    EXPECT_EQ(dlg.m_listSystem.GetCurSel(), 0);  // after the last entry: the first
    EXPECT_TRUE(m_projects.Exists("two pipe_AHU joint_wiring diagram.dxf"));
    script.OnMessageBox(IDNO);
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_WIRING));
    EXPECT_EQ(dlg.m_listSystem.GetCurSel(), 1);
    EXPECT_EQ(dlg.GetLastSystem(), g_pProject->GetUnitSystem(L"Two"));
    // Nothing selected: nothing happens.
    dlg.m_listSystem.SetCurSel(-1);
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_PIPING));
    EXPECT_EQ(dlg.GetLastSystem(), nullptr);
  });
}

// After drawings were written and the question after each answered, the
// close box (the window system's close) ends the chooser at once, as Cancel:
// the first request is carried out, none is left waiting for a second.
TEST_F(ChooserTest, TheCloseBoxEndsTheChooserAfterDrawings) {
  port::CScriptedResponder script;
  script.OnDialog(IDD_SYSTEMS_DIALOG, [&](port::CModalRequest& r) {
    auto& dlg = *static_cast<CSystemsDlg*>(r.pWnd);
    for (int nButton : {IDC_BUTTON_PIPING, IDC_BUTTON_WIRING, IDC_BUTTON_PIPING}) {
      script.OnMessageBox(IDNO);  // the drawing is not opened
      port::user::Click(dlg.GetDlgItem(nButton));
    }
    EXPECT_TRUE(m_projects.Exists("two pipe_AHU kits_piping diagram.dxf"));
    EXPECT_TRUE(port::user::CloseBox(&dlg));
    // The close is carried out once the window system's request has
    // returned, as the program's queue comes to it.
    port::PumpMessages();
    return port::CModalReply(0);
  });
  CSystemsDlg dlg(m_projects.Win("Two Pipe.vrf"));
  // A chooser left open would be asked again, which no step answers.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.Pending(), 0u);
}

// Two systems of one name in the file: the open says which was renamed, the
// list shows each under its own name, and each entry draws its own system
// into a drawing of its own, instead of the second overwriting the first.
TEST_F(ChooserTest, TwoSystemsOfOneNameAreListedAndDrawnApart) {
  port::CScriptedResponder script;
  script.OnMessageBox(IDOK);
  std::vector<CUnitSystem*> drawn;
  Run(m_projects.Win("Three Pipe.vrf"), script, [&](CSystemsDlg& dlg) {
    ASSERT_GE(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText,
              CString(L"Systems named as an earlier system of the file are listed and drawn as: Beta (2)."));
    EXPECT_EQ(ListTexts(dlg), (std::vector<CString>{L"Three", L"Mini", L"Beta", L"Beta (2)"}));
    for (int nEntry : {2, 3}) {
      dlg.m_listSystem.SetCurSel(nEntry);
      script.OnMessageBox(IDNO);  // the drawing is not opened
      port::user::Click(dlg.GetDlgItem(IDC_BUTTON_PIPING));
      drawn.push_back(dlg.GetLastSystem());
    }
  });
  ASSERT_EQ(drawn.size(), 2u);
  ASSERT_NE(g_pProject, nullptr);
  EXPECT_EQ(drawn[0], g_pProject->GetUnitSystemAt(2));
  EXPECT_EQ(drawn[1], g_pProject->GetUnitSystemAt(3));
  // Each drawing names its own system.
  const struct Case {
    const char* szFile;
    const char* szName;
  } cases[] = {
      {"three pipe_Beta_piping diagram.dxf", "System Name:Beta\n"},
      {"three pipe_Beta (2)_piping diagram.dxf", "System Name:Beta (2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szFile);
    ASSERT_TRUE(m_projects.Exists(c.szFile));
    std::ifstream in(m_projects.Path() / c.szFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.szName), std::string::npos);
  }
}

TEST_F(ChooserTest, BrowseCancelledUnreadableAndRead) {
  m_projects.Write("text.vrf", "INTERXDATA but nothing else");
  port::CScriptedResponder script;
  Run(m_projects.Win("Two Pipe.vrf"), script, [&](CSystemsDlg& dlg) {
    CProject* pLoaded = g_pProject;
    const std::vector<CString> before = ListTexts(dlg);
    script.OnFileDialog(L"");  // cancelled
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_BROWSE));
    EXPECT_EQ(ListTexts(dlg), before);
    script.OnFileDialog(m_projects.Win("text.vrf"));
    script.OnMessageBox(IDOK);
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_BROWSE));
    EXPECT_EQ(script.Shown().back().strText, CString(L"File open failed\n") + OpenedPath("text.vrf") +
                                                 L"\nThe file is no project file, or it is damaged.");
    EXPECT_EQ(ListTexts(dlg), before);  // project, path and list kept
    EXPECT_EQ(g_pProject, pLoaded);
    EXPECT_EQ(dlg.GetProjectPath(), m_projects.Win("Two Pipe.vrf"));
    script.OnFileDialog(m_projects.Win("Three Pipe.vrf"));
    script.OnMessageBox(IDOK);  // the fixture's second "Beta" opens as "Beta (2)"
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_BROWSE));
    ASSERT_GE(script.Shown().size(), 2u);
    const port::CModalRequest& browse = script.Shown()[script.Shown().size() - 2];
    EXPECT_EQ(browse.strDefExt, CString(L"vrf"));
    EXPECT_EQ(browse.strFileName, CString(L"*.vrf"));
    EXPECT_EQ(browse.strFilter, CString(L"Data File(*.vrf)|*.vrf|All Files(*.*)|*.*||"));
    EXPECT_EQ(ListTexts(dlg), (std::vector<CString>{L"Three", L"Mini", L"Beta", L"Beta (2)"}));
    EXPECT_EQ(dlg.GetProjectPath(), m_projects.Win("Three Pipe.vrf"));
    script.OnMessageBox(IDNO);
    port::user::Click(dlg.GetDlgItem(IDC_BUTTON_PIPING));
    EXPECT_TRUE(m_projects.Exists("three pipe_Three_piping diagram.dxf"));
  });
}

// The drafting program speaks the language the design program chose (the
// translation library's current one): the chooser's title and buttons, the
// message the open shows, the question after a drawing and the file window's
// types, each box with its buttons in that language; the chooser shows its
// texts whole.
TEST_F(ChooserTest, TheChooserAndItsMessagesSpeakTheSuitesLanguage) {
  fs::copy_file(fs::path(SUITE_BIN_DIR) / "Language.db3", m_program.Path() / "Language.db3");
  m_projects.Write("empty.vrf", "");
  ASSERT_EQ(PolyglotStartup(m_program.Win("Language.db3")), 1);
  const struct Case {
    const wchar_t* szLanguage;
    CString szTitle, szWiring, szRenamed, szQuestion, szYes, szNo, szOk, szFiles;
    CString szOpenFailed, szEmpty;
  } cases[] = {
      {L"German", L"Rohrleitungsplan", L"Verdrahtungsplan",
       L"Systeme, die wie ein fr\u00FCheres System der Datei hei\u00DFen, werden aufgef\u00FChrt und gezeichnet als: "
       L"Beta (2).",
       L"Die CAD-Zeichnung (DXF) wurde geschrieben. Jetzt \u00F6ffnen?", L"Ja", L"Nein", L"OK",
       L"Datendatei(*.vrf)|*.vrf|Alle Dateien(*.*)|*.*||", L"Die Datei konnte nicht ge\u00F6ffnet werden",
       L"Die Datei ist leer."},
      {L"Russian", L"\u0421\u0445\u0435\u043C\u0430 \u0442\u0440\u0443\u0431\u043E\u043F\u0440\u043E\u0432\u043E\u0434\u043E\u0432",
       L"\u0421\u0445\u0435\u043C\u0430 \u0441\u043E\u0435\u0434\u0438\u043D\u0435\u043D\u0438\u0439",
       L"\u0421\u0438\u0441\u0442\u0435\u043C\u044B \u0441 \u0438\u043C\u0435\u043D\u0435\u043C \u0431\u043E\u043B\u0435\u0435 "
       L"\u0440\u0430\u043D\u043D\u0435\u0439 \u0441\u0438\u0441\u0442\u0435\u043C\u044B \u0444\u0430\u0439\u043B\u0430 "
       L"\u043F\u043E\u043A\u0430\u0437\u0430\u043D\u044B \u0438 \u043D\u0430\u0447\u0435\u0440\u0447\u0435\u043D\u044B "
       L"\u043A\u0430\u043A: Beta (2).",
       L"\u0427\u0435\u0440\u0442\u0451\u0436 \u0421\u0410\u041F\u0420 (DXF) \u0437\u0430\u043F\u0438\u0441\u0430\u043D. "
       L"\u041E\u0442\u043A\u0440\u044B\u0442\u044C \u0435\u0433\u043E \u0441\u0435\u0439\u0447\u0430\u0441?",
       L"\u0414\u0430", L"\u041D\u0435\u0442", L"\u041E\u041A",
       L"\u0424\u0430\u0439\u043B \u0434\u0430\u043D\u043D\u044B\u0445(*.vrf)|*.vrf|\u0412\u0441\u0435 "
       L"\u0444\u0430\u0439\u043B\u044B(*.*)|*.*||",
       L"\u041D\u0435 \u0443\u0434\u0430\u043B\u043E\u0441\u044C \u043E\u0442\u043A\u0440\u044B\u0442\u044C "
       L"\u0444\u0430\u0439\u043B",
       L"\u0424\u0430\u0439\u043B \u043F\u0443\u0441\u0442."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.szLanguage).GetString());
    SetLanguage(c.szLanguage);
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);  // the fixture's second "Beta" opens as "Beta (2)"
    Run(m_projects.Win("Three Pipe.vrf"), script, [&](CSystemsDlg& dlg) {
      CString szTitle;
      dlg.GetWindowText(szTitle);
      EXPECT_EQ(szTitle, c.szTitle);
      CString szButton;
      dlg.GetDlgItemText(IDC_BUTTON_PIPING, szButton);
      EXPECT_EQ(szButton, c.szTitle);
      dlg.GetDlgItemText(IDC_BUTTON_WIRING, szButton);
      EXPECT_EQ(szButton, c.szWiring);
      EXPECT_TRUE(port::FindCutTexts(&dlg).empty());
      const fs::path picture = PicturePath("chooser-" + std::string(CStringA(c.szLanguage)) + ".png");
      EXPECT_TRUE(port::GrabWindow(&dlg, CString(port::WindowsPath(picture.string()).c_str())));
      ASSERT_GE(script.Shown().size(), 1u);  // the open's message, then the chooser
      EXPECT_EQ(script.Shown()[0].strText, c.szRenamed);
      EXPECT_EQ(script.Shown()[0].ButtonText(IDOK), c.szOk);
      script.OnMessageBox(IDNO);
      port::user::Click(dlg.GetDlgItem(IDC_BUTTON_PIPING));
      const port::CModalRequest& question = script.Shown().back();
      EXPECT_EQ(question.strText, c.szQuestion);
      EXPECT_EQ(question.strCaption, Translate(L"Notice"));
      EXPECT_NE(question.strCaption, CString(L"Notice"));
      EXPECT_EQ(question.ButtonText(IDYES), c.szYes);
      EXPECT_EQ(question.ButtonText(IDNO), c.szNo);
      script.OnFileDialog(L"");
      port::user::Click(dlg.GetDlgItem(IDC_BUTTON_BROWSE));
      EXPECT_EQ(script.Shown().back().strFilter, c.szFiles);
      // A file that cannot be opened: the box names it and why, in the language.
      script.OnFileDialog(m_projects.Win("empty.vrf"));
      script.OnMessageBox(IDOK);
      port::user::Click(dlg.GetDlgItem(IDC_BUTTON_BROWSE));
      EXPECT_EQ(script.Shown().back().strText, c.szOpenFailed + L"\n" + OpenedPath("empty.vrf") + L"\n" + c.szEmpty);
      EXPECT_EQ(script.Shown().back().ButtonText(IDOK), c.szOk);
    });
  }
  SetLanguage(L"English");
  PolyglotShutdown();
}

}  // namespace
