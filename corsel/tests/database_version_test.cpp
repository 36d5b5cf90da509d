// The product-database version list, the version a project file names and the
// version dialog driven through the modal responder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatabaseVerDlg.h"
#include "DatabaseVersion.h"
#include "IDPEx.h"
#include "Language.h"
#include "StartupTexts.h"
#include "TextFit.h"
#include "port/responder.h"
#include "testsupport/Modals.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "win/profile.h"

namespace {

// Tests how the product-database version list is read, which database a project's version leads
// to, and when the version dialog appears. A test writes Database/DefaultVersion.txt into a
// temporary program folder, then calls the reader or runs the dialog under a scripted responder.
// The version saved by the dialog is read back from version.ini in the same folder. The last test
// also places a real database and a default.ini there, since the dialog's language comes from
// both.
class DatabaseVersionTest : public testsupport::ModalTest {
 protected:
  // Takes raw bytes, so that carriage returns, a missing last line end and control characters
  // reach the reader unchanged.
  void WriteList(const std::string& bytes) { m_folder.Write("Database/DefaultVersion.txt", bytes); }
  CString CurrentDatabase() {
    wchar_t buffer[64] = {};
    GetPrivateProfileStringW(L"Software info", L"CurrentDatabase", L"<none>", buffer, 64, m_folder.Win("version.ini"));
    return buffer;
  }

  testsupport::TempProgramFolder m_folder;
};

TEST_F(DatabaseVersionTest, ListDefaultAndSwitch) {
  struct Case {
    const char* szName;
    std::string bytes;
    std::vector<CString> versions;
    CString szDefault;
    int bShow;
  };
  // Version lines are turned to upper case and blank lines are not listed. The default is the
  // first line that is not a switch line, even when that line is blank: "\nEAST\n\nWEST\n" lists
  // two versions but has an empty default. A line such as "SHOW" counts as a switch line that
  // turns the dialog off, not as a version.
  const Case cases[] = {
      {"example", "east\nWEST\nShowDialog_True\n", {L"EAST", L"WEST"}, L"EAST", 1},
      {"carriage returns", "east\r\nWEST\r\nSHOWDIALOG_TRUE\r\n", {L"EAST", L"WEST"}, L"EAST", 1},
      {"last switch line decides", "EAST\nSHOWDIALOG_TRUE\nWEST\nshowdialog_false\n", {L"EAST", L"WEST"}, L"EAST", 0},
      {"any other switch line is off", "EAST\nWEST\nSHOW\n", {L"EAST", L"WEST"}, L"EAST", 0},
      {"no switch line", "EAST\nWEST", {L"EAST", L"WEST"}, L"EAST", 0},
      {"blank first line", "\nEAST\n\nWEST\n", {L"EAST", L"WEST"}, CString(), 0},
      {"switch line first", "SHOWDIALOG_TRUE\nV1.0\n", {L"V1.0"}, L"V1.0", 1},
      {"blanks are kept", " v1 \n", {L" V1 "}, L" V1 ", 0},
      {"only a switch line", "SHOWDIALOG_TRUE\n", {}, CString(), 1},
  };
  for (const Case& c : cases) {
    WriteList(c.bytes);
    CDatabaseVersionList list;
    EXPECT_TRUE(CDatabaseVersion::ReadVersionList(list)) << c.szName;
    ASSERT_EQ(list.m_arrVersion.GetSize(), static_cast<INT_PTR>(c.versions.size())) << c.szName;
    for (size_t i = 0; i < c.versions.size(); i++) EXPECT_EQ(list.m_arrVersion[i], c.versions[i]) << c.szName;
    EXPECT_EQ(list.m_szDefault, c.szDefault) << c.szName;
    EXPECT_EQ(list.m_bShowDialog, c.bShow) << c.szName;
    // The default is also available without a list object, and both ways have to agree.
    EXPECT_EQ(CDatabaseVersion::GetDefaultVersion(), c.szDefault) << c.szName;
  }
}

TEST_F(DatabaseVersionTest, MissingOrBinaryListIsEmpty) {
  CDatabaseVersionList list;
  EXPECT_FALSE(CDatabaseVersion::ReadVersionList(list));
  EXPECT_EQ(CDatabaseVersion::GetDefaultVersion(), CString());
  const char kBinary[] = "V1.0\nV\0\x01\x02\xff\nSHOWDIALOG_TRUE\n";
  // The explicit length keeps the zero byte inside the text, where a plain C string would end, and
  // leaves out the closing terminator.
  WriteList(std::string(kBinary, sizeof kBinary - 1));
  // Set beforehand to prove that a failed read resets the switch. The valid first line "V1.0" is
  // not kept either: one bad line rejects the whole list.
  list.m_bShowDialog = 1;
  EXPECT_FALSE(CDatabaseVersion::ReadVersionList(list));
  EXPECT_EQ(list.m_arrVersion.GetSize(), 0);
  EXPECT_EQ(list.m_bShowDialog, 0);
  // A single escape character is enough for the list to be refused.
  WriteList("V1.0\n\x1b[2J\n");
  EXPECT_FALSE(CDatabaseVersion::ReadVersionList(list));
  EXPECT_EQ(CDatabaseVersion::GetDefaultVersion(), CString());
}

TEST_F(DatabaseVersionTest, DatabaseOfFileVersion) {
  EXPECT_EQ(CDatabaseVersion::GetDatabaseOfFileVersion(L"V9"), CString());  // no list: the empty default
  WriteList("EAST\nWEST\n");
  EXPECT_EQ(CDatabaseVersion::GetDatabaseOfFileVersion(L"WEST"), CString(L"WEST"));
  EXPECT_EQ(CDatabaseVersion::GetDatabaseOfFileVersion(L"west"), CString(L"EAST"));  // exact comparison
  EXPECT_EQ(CDatabaseVersion::GetDatabaseOfFileVersion(L""), CString(L"EAST"));
  EXPECT_EQ(CDatabaseVersion::GetDatabaseOfFileVersion(L"NORTH"), CString(L"EAST"));
  // The path is built from the version name: "WEST" becomes ProductWEST.mdb in the Database
  // folder.
  EXPECT_EQ(CDatabaseVersion::GetDatabaseFilePath(L"WEST"), m_folder.Win(L"Database\\ProductWEST.mdb"));
}

TEST_F(DatabaseVersionTest, ListedProjectVersionClosesAtOnce) {
  WriteList("EAST\nWEST\nSHOWDIALOG_TRUE\n");
  port::CScriptedResponder script;  // any modal would fail the test
  // The dialog finds "west" in the list although it is stored there as "WEST", whereas
  // GetDatabaseOfFileVersion compares exactly.
  CDatabaseVerDlg dlg(L"west");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_szVersion, CString(L"west"));  // as the project stores it
  // A project that brings its own listed version leaves the saved default untouched.
  EXPECT_EQ(CurrentDatabase(), CString(L"<none>"));
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(DatabaseVersionTest, NewProjectChoosesAmongTwoVersions) {
  WriteList("EAST\nWEST\nSHOWDIALOG_TRUE\n");
  port::CScriptedResponder script;
  script.OnDialog(IDD_DATABASE_VERSION, [&](port::CModalRequest& r) {
    auto* pList = static_cast<CListBox*>(r.pWnd->GetDlgItem(IDC_LIST_DATABASE_VERSION));
    EXPECT_EQ(pList->GetCount(), 2);
    CString szSelected;
    pList->GetText(pList->GetCurSel(), szSelected);
    // The default version is preselected, so pressing Ok without a choice would take "EAST".
    EXPECT_EQ(szSelected, CString(L"EAST"));
    EXPECT_EQ(r.strCaption, CString(L"Select default database version"));
    EXPECT_EQ(r.ButtonText(IDOK), CString(L"Ok"));
    EXPECT_EQ(r.ButtonText(IDCANCEL), CString(L"Cancel"));
    // Moves the selection to the second entry, so the "WEST" expected below can only come from the
    // choice and not from the default.
    port::user::SelectItem(pList, 1);
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "database_version.png"));
    return IDOK;
  });
  CDatabaseVerDlg dlg(L"");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_szVersion, CString(L"WEST"));
  EXPECT_EQ(CurrentDatabase(), CString(L"WEST"));
}

TEST_F(DatabaseVersionTest, CancelKeepsTheVersionAndTheSavedDefault) {
  WriteList("EAST\nWEST\nSHOWDIALOG_TRUE\n");
  port::CScriptedResponder script;
  script.OnDialog(IDD_DATABASE_VERSION, IDCANCEL);
  CDatabaseVerDlg dlg(L"NORTH");  // not listed: the default is saved before the choice
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_szVersion, CString(L"NORTH"));
  // Cancel does not undo the early save: version.ini holds the list's default "EAST", while
  // m_szVersion is still the "NORTH" passed in.
  EXPECT_EQ(CurrentDatabase(), CString(L"EAST"));
}

TEST_F(DatabaseVersionTest, NothingToChooseClosesAtOnce) {
  struct Case {
    const char* szName;
    std::string bytes;
    CString szSaved;
  };
  // The dialog needs the switch on and more than one version. When it stays closed, the default is
  // still saved for a project without a version, unless that default is blank, as in the last
  // case.
  const Case cases[] = {
      {"switch off", "EAST\nWEST\nSHOWDIALOG_FALSE\n", L"EAST"},
      {"no switch line", "EAST\nWEST\n", L"EAST"},
      {"one version", "EAST\nSHOWDIALOG_TRUE\n", L"EAST"},
      {"blank default", "\nEAST\nWEST\n", L"<none>"},
  };
  for (const Case& c : cases) {
    WriteList(c.bytes);
    std::filesystem::remove(m_folder.Native("version.ini"));
    port::CScriptedResponder script;
    CDatabaseVerDlg dlg(L"");
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.szName;
    EXPECT_EQ(dlg.m_szVersion, CString()) << c.szName;
    EXPECT_EQ(CurrentDatabase(), c.szSaved) << c.szName;
  }
  // With no list at all the dialog also closes with IDOK and keeps the version it was given.
  std::filesystem::remove(m_folder.Native("Database/DefaultVersion.txt"));
  port::CScriptedResponder script;
  CDatabaseVerDlg dlg(L"V2");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_szVersion, CString(L"V2"));
}

// The dialog runs before the translation table is open: it speaks the
// language "default.ini" names, from the default version's database, and its
// title is shown whole; a start-up message's text and button too. Without the
// file it speaks English; without the database it shows its keys.
TEST_F(DatabaseVersionTest, TheChoiceSpeaksTheLanguageOfTheLastRun) {
  // An open translation table would mean that the start-up path under test is not the one in use.
  ASSERT_EQ(g_pLanguage, nullptr);
  m_folder.MakeFolder("Database");
  // The source is the Database folder under the working directory, so the test has to run where
  // that file exists. The name must match the first version in the list below, as the texts come
  // from the default version's database.
  std::filesystem::copy_file(std::filesystem::current_path() / "Database" / "ProductV1.0.mdb",
                             m_folder.Native("Database/ProductV1.0.mdb"));
  // V1.1 has no database here; it is listed because a single version would keep the dialog from
  // opening.
  WriteList("V1.0\nV1.1\nSHOWDIALOG_TRUE\n");
  const struct Case {
    const char* szLanguage;  // in "default.ini"; null: no file
    CString szTitle, szOk, szCancel, szMessage;
  } cases[] = {
      {"German", L"Datenbankversion w\u00E4hlen", L"OK", L"Abbrechen", L"Fehler beim \u00D6ffnen der Datenbank!"},
      {"Russian", L"\u0412\u044B\u0431\u043E\u0440 \u0432\u0435\u0440\u0441\u0438\u0438 \u0431\u0430\u0437\u044B "
                  L"\u0434\u0430\u043D\u043D\u044B\u0445",
       L"\u041E\u041A", L"\u041E\u0442\u043C\u0435\u043D\u0430",
       L"\u041E\u0448\u0438\u0431\u043A\u0430 \u043E\u0442\u043A\u0440\u044B\u0442\u0438\u044F \u0431\u0430\u0437\u044B "
       L"\u0434\u0430\u043D\u043D\u044B\u0445!"},
      {"English", L"Select default database version", L"Ok", L"Cancel", L"Open database error!"},
      {nullptr, L"Select default database version", L"Ok", L"Cancel", L"Open database error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szLanguage != nullptr ? c.szLanguage : "no default.ini");
    // Each case starts without the file, so the last one, with a null language, does not inherit
    // "English" from the case before it.
    std::filesystem::remove(m_folder.Native("default.ini"));
    if (c.szLanguage != nullptr) {
      CIDPEx defaults;
      defaults.SetSubValue(L"Language", CString(c.szLanguage));
      ASSERT_TRUE(defaults.Save(m_folder.Win("default.ini")));
    }
    port::CScriptedResponder script;
    script.OnDialog(IDD_DATABASE_VERSION, [&](port::CModalRequest& r) {
      EXPECT_EQ(r.strCaption, c.szTitle);
      EXPECT_EQ(r.ButtonText(IDOK), c.szOk);
      EXPECT_EQ(r.ButtonText(IDCANCEL), c.szCancel);
      // An empty result means that no text in the dialog is cut off, which matters for the longer
      // German and Russian titles.
      EXPECT_EQ(textfit::CutTexts(r.pWnd), "");
      EXPECT_TRUE(testsupport::SavePicture(
          r.pWnd, std::string("database_version-") + (c.szLanguage != nullptr ? c.szLanguage : "none") + ".png"));
      return IDCANCEL;
    });
    CDatabaseVerDlg dlg(L"");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Added after the dialog has closed, for the start-up message shown next.
    script.OnMessageBox(IDOK);
    StartupMessageBox(nullptr, StartupText(L"Open database error!"), L"", MB_OK);
    ASSERT_EQ(script.Shown().size(), 2u);
    // Entry 0 is the dialog and entry 1 the start-up message.
    EXPECT_EQ(script.Shown()[1].strText, c.szMessage);
    EXPECT_EQ(script.Shown()[1].ButtonText(IDOK), c.szOk);
  }
  // Without the database the keys are shown.
  std::filesystem::remove(m_folder.Native("Database/ProductV1.0.mdb"));
  // This key has quotation marks as part of its text; they are removed when the key itself is
  // shown.
  EXPECT_EQ(StartupText(L"\"Cancel\""), CString(L"Cancel"));
}

}  // namespace
