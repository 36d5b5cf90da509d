// The main window's start-up and shutdown through the responder: the version
// dialog, the database and its messages, the translation object and the
// request to the host, the pages and the fonts.
#include <gtest/gtest.h>

#include "CatalogueRes.h"
#include "ControlPicListDlg.h"
#include "DrawingDlg.h"
#include "ElectricDrawEditor.h"
#include "EndDialog.h"
#include "ResultDlg.h"
#include "Language.h"
#include "MainWindowFixture.h"
#include "ProjectSetDlg.h"
#include "ResultFiles.h"
#include "win/paths.h"
#include "testsupport/Pictures.h"

namespace {

using StartupTest = MainWindowTest;

// The SHOWDIALOG_TRUE line in the version list brings up the version dialog, which the script
// cancels. Start-up has to stop right there: the connection stays closed, the host gets no
// language request and no translation object is left behind.
TEST_F(StartupTest, CancelInTheVersionDialogEndsBeforeAnyDatabase) {
  m_folder.Write("Database/DefaultVersion.txt", "V1.0\nV1.1\nSHOWDIALOG_TRUE\n");
  port::CScriptedResponder script;
  script.OnDialog(IDD_DATABASE_VERSION, IDCANCEL);
  CMProjectDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetStartupStatus(), STARTUP_CANCELLED);
  EXPECT_FALSE(dlg.m_AdoConnection.IsOpen());
  EXPECT_EQ(m_host.nLanguage, 0);
  EXPECT_EQ(g_pLanguage, nullptr);
}

// The checks on the window run in the callback, while the main dialog is still up, because the
// translation object is gone once RunMain returns. The start-up status comes out through the last
// argument for the same reason.
TEST_F(StartupTest, RunsOnTheDemoDatabaseWithEveryPage) {
  port::CScriptedResponder script;
  // Starts at a value the test does not expect, so a run that never reports its status fails
  // below.
  MainStartupStatus nStatus = STARTUP_NOT_RUN;
  const INT_PTR nResult = RunMain(
      script,
      [&](CMProjectDlg& main) {
        EXPECT_EQ(main.GetStartupStatus(), STARTUP_RUNNING);
        EXPECT_TRUE(main.m_AdoConnection.IsOpen());
        EXPECT_EQ(main.GetDatabaseVersion(), CString(L"V1.0"));
        // A failed ASSERT leaves only the callback, not the test; the checks after RunMain still
        // run. It guards the dereference on the next line.
        ASSERT_NE(g_pLanguage, nullptr);
        EXPECT_EQ(g_pLanguage->m_szLanguage, CString(L"English"));
        // The casts give the braced list one element type; the page classes differ, so the loop
        // could not deduce it otherwise.
        for (CWnd* pPage : {static_cast<CWnd*>(main.m_pProjectPage), static_cast<CWnd*>(main.m_pDrawingPage),
                            static_cast<CWnd*>(main.m_pControllerPage), static_cast<CWnd*>(main.m_pWiringPage),
                            static_cast<CWnd*>(main.m_pResultPage), static_cast<CWnd*>(main.m_pEndPage)}) {
          ASSERT_NE(pPage, nullptr);
          EXPECT_NE(pPage->GetSafeHwnd(), nullptr);
        }
        EXPECT_TRUE(main.m_pProjectPage->IsWindowVisible());
        EXPECT_FALSE(main.m_pDrawingPage->IsWindowVisible());
        // Every button waits for the start window (or the host's New or Open).
        EXPECT_FALSE(main.m_btnProject.IsWindowVisible());
        EXPECT_FALSE(main.m_btnNext.IsWindowVisible());
        EXPECT_EQ(main.m_nCurrentPage, 1);
      },
      CString(), &nStatus);
  EXPECT_EQ(nResult, IDOK);
  EXPECT_EQ(nStatus, STARTUP_RUNNING);
  EXPECT_EQ(m_host.nLanguage, 1);
  EXPECT_EQ(g_pLanguage, nullptr);  // the window's translation object went with it
}

// All cases share one program folder, so each first puts the files it depends on into place. A
// missing V2.0 falls back to V1.0 and still runs, while a V1.0 that cannot be opened ends the
// start, though its version is still reported.
TEST_F(StartupTest, DatabaseMessagesAndStatuses) {
  namespace fs = std::filesystem;
  const struct Case {
    const char* szName;
    const char* szList;     // DefaultVersion.txt; null: no version list
    const wchar_t* szFile;  // the version the project file names
    bool bCopyAsV2;         // a V2.0 database that is a copy of V1.0 (its Version row says V1.0)
    bool bDamage;           // the V1.0 database damaged
    const wchar_t* szMessage;
    MainStartupStatus nStatus;
    const wchar_t* szVersion;  // the version the window runs on
  } cases[] = {
      {"missing file", "V1.0\nV2.0\n", L"V2.0", false, false,
       L"It can't find the database file:\n%s/Database/ProductV2.0.mdb\nThe program will start base on the default "
       L"database version.",
       STARTUP_RUNNING, L"V1.0"},
      {"other version row", "V1.0\nV2.0\n", L"V2.0", true, false, L"The version has some problems!", STARTUP_RUNNING,
       L"V2.0"},
      {"damaged database", "V1.0\n", L"V1.0", false, true, L"Open database error!", STARTUP_DATABASE_FAILED, L"V1.0"},
      // Without a version list there is no default version and no database to open.
      {"no version list", nullptr, L"", false, false, L"Open database error!", STARTUP_DATABASE_FAILED, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    std::error_code ec;
    if (c.szList != nullptr) m_folder.Write("Database/DefaultVersion.txt", c.szList);
    else fs::remove(m_folder.Native("Database/DefaultVersion.txt"), ec);
    // Clears the copy an earlier case left: copy_file throws when its target exists, and "missing
    // file" needs it absent.
    fs::remove(m_folder.Native("Database/ProductV2.0.mdb"), ec);
    if (c.bCopyAsV2)
      fs::copy_file(m_folder.Native("Database/ProductV1.0.mdb"), m_folder.Native("Database/ProductV2.0.mdb"));
    // Nothing restores V1.0 afterwards, so a case that needs it readable must stand before this
    // one in the table.
    if (c.bDamage) m_folder.Write("Database/ProductV1.0.mdb", std::string(4096, 'x'));
    const CString szProject = WriteProjectFile("project.vrf", c.szFile);

    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    CMProjectDlg dlg(L"\"" + szProject + L"\"");  // a quoted path still names its version
    // Only a start expected to succeed gets an answer for the main dialog, which then closes
    // itself at once. The failing cases are expected to end before it.
    if (c.nStatus == STARTUP_RUNNING) {
      script.OnDialog(IDD_MPROJECT, [&](port::CModalRequest& r) {
        static_cast<CDialog*>(r.pWnd)->EndDialog(IDOK);
        return port::CModalReply(0);
      });
    }
    dlg.DoModal();
    EXPECT_EQ(dlg.GetStartupStatus(), c.nStatus);
    EXPECT_EQ(dlg.GetDatabaseVersion(), CString(c.szVersion));
    // Stops the test before Shown()[0] is read from an empty list.
    ASSERT_GE(script.Shown().size(), 1u);
    // The path is shown in the native form.
    CString szFolder(port::DisplayPath(m_folder.Win("").str()).c_str());
    // The message puts its own slash after %s, so a trailing one here would give "//Database" in
    // the expected text.
    if (szFolder.Right(1) == L"/") szFolder.Delete(szFolder.GetLength() - 1);
    CString szExpected;
    szExpected.Format(c.szMessage, static_cast<LPCTSTR>(szFolder));
    // Only the "missing file" text holds %s; the other cases compare their message as it stands.
    EXPECT_EQ(script.Shown()[0].strText, CString(c.szMessage).Find(L"%s") >= 0 ? szExpected : CString(c.szMessage));
    EXPECT_EQ(script.Shown()[0].strCaption, CString(L""));
    // Shown() records more than message boxes, so entries are counted by kind.
    int nBoxes = 0;
    for (const auto& shown : script.Shown()) nBoxes += shown.kind == port::ModalKind::MessageBox ? 1 : 0;
    EXPECT_EQ(nBoxes, 1);  // the message comes once
    EXPECT_EQ(m_host.nLanguage, c.nStatus == STARTUP_RUNNING ? 1 : 0);
    // The host outlives the case and counts requests: without the reset, the second running case
    // would read 2 instead of 1.
    m_host.nLanguage = 0;
  }
}

// The font is made once and shared by later windows, while the translation object is made anew for
// each, so two runs give two requests to the host.
TEST_F(StartupTest, ASecondWindowLoadsTheLanguageAgainAndKeepsTheFont) {
  port::CScriptedResponder script;
  CFont* pFirstFont = nullptr;
  RunMain(script, [&](CMProjectDlg&) { pFirstFont = g_pFont; });
  ASSERT_NE(pFirstFont, nullptr);
  RunMain(script, [&](CMProjectDlg& main) {
    EXPECT_EQ(g_pFont, pFirstFont);
    EXPECT_NE(g_pLanguage, nullptr);
    EXPECT_EQ(g_pMProjectDlg, &main);
  });
  EXPECT_EQ(m_host.nLanguage, 2);
  EXPECT_EQ(g_pMProjectDlg, nullptr);
}

// The files are planted before the window runs, and the callback does nothing, so what is left
// shows the effect of one plain start and shutdown. The image folder itself stays, its subfolders
// go, and neither its parent nor a neighbouring run's folder is touched.
TEST_F(StartupTest, ShutdownEmptiesTheImageFolderOnly) {
  m_folder.Write(ResultPath("image/System0.bmp"), "x");
  m_folder.Write(ResultPath("image/old/System1.emf"), "x");
  m_folder.Write("result/keep.txt", "x");
  m_folder.Write("result/run-1-neighbour/image/System0.bmp", "another program's");
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg&) {});
  EXPECT_TRUE(m_folder.Exists(ResultPath("image")));
  EXPECT_FALSE(m_folder.Exists(ResultPath("image/System0.bmp")));
  EXPECT_FALSE(m_folder.Exists(ResultPath("image/old")));
  EXPECT_TRUE(m_folder.Exists("result/keep.txt"));
  EXPECT_EQ(m_folder.Read("result/run-1-neighbour/image/System0.bmp"), "another program's");
}

TEST_F(StartupTest, AStatusLineKeepsTheLastTextAndTheHostGetsNone) {
  port::CScriptedResponder script;
  RunMain(script, [&](CMProjectDlg& main) {
    HSendMessage::SendStringToWnd(L"Calculating", MSG_STATUS);
    // The literal holds a backslash and an n, two characters and not a line break. The status line
    // treats them as a separator and keeps the part after it, "second", which also replaces
    // "Calculating".
    HSendMessage::SendStringToWnd(L"first\\nsecond", MSG_NOTE);
    EXPECT_EQ(main.GetStatusLine(), CString(L"second"));
  });
  EXPECT_EQ(m_host.nSaves, 0);  // the status numbers never reach the host
  // With the window gone there is no status line to take the text; it must not fall through to the
  // host either.
  HSendMessage::SendStringToWnd(L"after the window", MSG_STATUS);
  EXPECT_EQ(m_host.nSaves, 0);
}

}  // namespace
