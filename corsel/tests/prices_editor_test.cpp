// The price editor: its dialog, the export of the price table into a workbook
// made from the template (read back with the spreadsheet wrappers), the import
// of a workbook into the price library in one transaction; and the password
// prompt that guards it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Adolink.h"
#include "ExcelAutomation.h"
#include "FileTools.h"
#include "ModifyPassword.h"
#include "PasswordDlg.h"
#include "PriceList.h"
#include "PricePassword.h"
#include "PriceSetDlg.h"
#include "port/responder.h"
#include "testsupport/Environment.h"
#include "testsupport/Modals.h"
#include "testsupport/Opener.h"
#include "testsupport/Output.h"
#include "testsupport/Pictures.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"
#include "WriteFailures.h"
#include "afxdlgs.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

// UTF-8 is the common form here: database fields and workbook cells both pass through this, so
// they can be compared as plain std::string.
std::string PriceUtf8(const CString& sz) { return port::WideToMultiByte(sz.GetString(), CP_UTF8); }

// The MD5 digest of a text as md5sum computes it, in upper case.
std::string Md5Sum(const fs::path& scratch, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is on disk before md5sum
  // reads it. No newline is added, because it would change the digest.
  std::ofstream(scratch, std::ios::binary) << text;
  std::string command = "md5sum '" + scratch.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  char line[128] = {};
  // The shell starts even when md5sum cannot run, so a pipe alone proves nothing; a missing first
  // line is what shows the failure. The empty text returned then does not match a real digest.
  if (pipe == nullptr || std::fgets(line, sizeof line, pipe) == nullptr) {
    if (pipe) ::pclose(pipe);
    return std::string();
  }
  ::pclose(pipe);
  // md5sum prints 32 hexadecimal digits and then the file name; the digits are all that is kept.
  std::string digest(line, 32);
  for (char& ch : digest) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return digest;
}

// Gives each test its own program folder with copies of the price database and the template, so a
// test may change or delete them freely. Exports go to a documents folder inside it, and m_opener
// records the files handed to a program instead of showing them.
class PriceEditor : public testsupport::ModalTest {
 protected:
  // A failed assertion here keeps the test body from running, so no test works on a half-filled
  // folder.
  void SetUp() override {
    for (const char* name : {"Price.mdb", "Price.xlt"}) {
      ASSERT_TRUE(fs::exists(fs::current_path() / name)) << "build the data first";
      fs::copy_file(fs::current_path() / name, m_folder.Path() / name);
    }
    fs::create_directories(m_folder.Path() / "tmp");
    // The documents folder is redirected once the directory exists, which is why the member is an
    // optional and not built with the fixture.
    m_documents.emplace((m_folder.Path() / "tmp").string());
  }
  void TearDown() override {
    m_documents.reset();
    testsupport::ModalTest::TearDown();
  }
  // Executes the statements in order and stops at the first that fails. The assertion leaves this
  // function alone: the calling test is marked as failed but goes on.
  void Run(const std::vector<CString>& statements) {
    XAdo ado;
    ASSERT_TRUE(ado.OpenDatabase(PriceDatabasePath()));
    XRecord record(ado);
    for (const CString& sql : statements) ASSERT_TRUE(record.Execute(sql)) << CStringA(sql).GetString();
  }
  // The rows of a table, each as its texts joined by "|".
  std::vector<std::string> Rows(const wchar_t* szSQL, std::initializer_list<const wchar_t*> fields) {
    std::vector<std::string> rows;
    XAdo ado;
    XRecord record(ado);
    // A database that does not open, a query that fails and a table without rows all give an empty
    // list. Tests that need rows must therefore check the size before they index or loop.
    if (!ado.OpenDatabase(PriceDatabasePath()) || !record.QueryData(szSQL) || record.GetRecordCount() == 0) return rows;
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) {
      std::string row;
      bool bFirst = true;
      for (const wchar_t* f : fields) {
        // Declared anew for each field, so a read that stores nothing cannot repeat the text of
        // the field before.
        CString sz;
        record.GetFieldValue(f, sz);
        row += (bFirst ? "" : "|") + PriceUtf8(sz);
        bFirst = false;
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Presses one of the dialog's buttons, then closes it.
  void Press(port::CScriptedResponder& script, int nButton) {
    // The answer is queued here and runs later, inside DoModal, so nButton is captured by value.
    // The click is handled before the reply closes the dialog: any message box or file dialog it
    // raises takes the next answers in the script, and tests must queue those after this call.
    script.OnDialog(IDD_PRICE_SET, [nButton](port::CModalRequest& r) {
      port::user::Click(r.pWnd->GetDlgItem(nButton));
      return port::CModalReply(IDCANCEL);
    });
  }
  // Reads a range of one cell, named as both its corners, and gives its value as CellValueText
  // writes it. A number and a text of the same digits look alike here; where the type matters,
  // look at the variant itself.
  static CString Cell(const Excel::_Worksheet& sheet, const CString& name) {
    return CellValueText(sheet.GetRange(COleVariant(name), COleVariant(name)).GetValue());
  }

  // Must stay the first member: m_opener is built from its path, and members are destroyed in
  // reverse order, so the folder outlives the two that depend on it.
  testsupport::TempProgramFolder m_folder;
  std::optional<testsupport::ScopedDocumentsFolder> m_documents;
  testsupport::RecordingOpener m_opener{m_folder.Path()};
};

TEST_F(PriceEditor, TheDialogShowsItsTwoButtons) {
  port::CScriptedResponder script;
  // The checks sit in the handler because the window and its controls exist only while DoModal
  // runs.
  script.OnDialog(IDD_PRICE_SET, [&](port::CModalRequest& r) {
    EXPECT_EQ(r.strCaption, CString(L"Price setting"));
    CString szExport, szImport;
    r.pWnd->GetDlgItemText(IDC_BUTTON_EXPORT, szExport);
    r.pWnd->GetDlgItemText(IDC_BUTTON_IMPORT, szImport);
    EXPECT_EQ(szExport, CString(L"Export"));
    EXPECT_EQ(szImport, CString(L"Import"));
    EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "prices_editor_315.png"));
    return port::CModalReply(IDCANCEL);
  });
  CPriceSetDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The prompt against the three kinds of stored digest, and the change dialog
// that stores a new password over them.
TEST_F(PriceEditor, ThePromptAndTheChangeAcceptWhatTheStoredDigestNames) {
  // The same digest in small letters must be refused: the comparison with a stored MD5 digest
  // heeds case.
  CString szLower = MD5(L"right");
  szLower.MakeLower();
  const struct {
    const char* szName;
    CString szStored;
    bool bAccepted;
  } cases[] = {
      {"legacy MD5", MD5(L"right"), true},
      {"Argon2id", MakePasswordDigest(L"right"), true},
      {"lower-case MD5", szLower, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    // The digest goes into the table as well as into both dialogs below, so the row read back at
    // the end tells whether the change dialog stored anything.
    Run({L"UPDATE PricePassword SET [Password] = '" + SqlText(c.szStored) + L"'"});
    port::CScriptedResponder script;
    script.OnDialog(IDD_PASSWORD, [&](port::CModalRequest& r) {
      EXPECT_EQ(r.strCaption, CString(L"Pls input password"));
      EXPECT_TRUE(testsupport::SavePicture(r.pWnd, "prices_password_243.png"));
      port::user::Type(r.pWnd->GetDlgItem(IDC_PASSWORD_EDIT), L"right");
      return port::CModalReply(IDOK);
    });
    // A wrong password brings a message box and then the prompt again, so the script needs a
    // second answer that cancels it. Shown() then holds the prompt at 0, the box at 1 and the
    // repeated prompt at 2.
    if (!c.bAccepted) script.OnMessageBox(IDOK).OnDialog(IDD_PASSWORD, IDCANCEL);
    CPasswordDlg prompt(c.szStored);
    EXPECT_EQ(prompt.DoModal(), c.bAccepted ? IDOK : IDCANCEL);
    if (!c.bAccepted) {
      EXPECT_EQ(script.Shown()[1].strText, CString(L"Password incorrect"));
    }

    // The change: the old password must match the stored digest.
    port::CScriptedResponder change;
    change.OnDialog(IDD_MODIFY_PASSWORD, [&](port::CModalRequest& r) {
      port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_OLD_PASSWORD), L"right");
      port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_NEW_PASSWORD), L"next");
      port::user::Type(r.pWnd->GetDlgItem(IDC_EDIT_CONFIRM_PASSWORD), L"next");
      return port::CModalReply(IDOK);
    });
    // A message box follows in both outcomes. After a refusal the dialog comes back as well and
    // has to be cancelled.
    change.OnMessageBox(IDOK);
    if (!c.bAccepted) change.OnDialog(IDD_MODIFY_PASSWORD, IDCANCEL);
    CModifyPassword dlg(c.szStored);
    EXPECT_EQ(dlg.DoModal(), c.bAccepted ? IDOK : IDCANCEL);
    const auto stored = Rows(L"select [Password] from PricePassword", {L"Password"});
    ASSERT_EQ(stored.size(), 1u);
    // An accepted change is checked by trying the new password on the stored digest, which does
    // not depend on how the digest is written. A refused one must leave the stored text exactly as
    // it was.
    if (c.bAccepted)
      EXPECT_TRUE(CheckPasswordDigest(L"next", CString(stored[0].c_str())));
    else
      EXPECT_EQ(CString(stored[0].c_str()), c.szStored);
  }
}

TEST_F(PriceEditor, ExportWritesEveryPriceRowInFullBelowTheTemplatesRow) {
  // A price in full, one that is no number and none at all: each as it stands;
  // names that read as a formula or a number stay the texts they are.
  Run({L"UPDATE Price SET UnitPrice = 1234567.25 WHERE Model = 'HPX-224'",
       L"UPDATE Price SET UnitPrice = 'on request' WHERE Model = 'HPX-280'",
       L"UPDATE Price SET UnitPrice = NULL WHERE Model = 'HPX-335'",
       L"UPDATE Price SET Model = '=1+2', SeriesName = '007', ProductName = '''quoted' WHERE Model = 'HPX-450'"});
  // Read after the updates and compared by position below, so the export has to keep the order in
  // which this query gives the rows.
  const auto rows = Rows(L"Select* from Price", {L"SeriesName", L"ProductName", L"Model", L"UnitPrice"});
  // With an empty list the loop below would compare nothing and still pass.
  ASSERT_GT(rows.size(), 100u);
  port::CScriptedResponder script;
  Press(script, IDC_BUTTON_EXPORT);
  script.OnMessageBox(IDOK);
  CPriceSetDlg dlg;
  dlg.DoModal();
  // The dialog and one message box: a further prompt would show up in this count.
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[1].strText, CString(L"Export success."));
  const std::vector<std::string> opened = m_opener.Opened();
  ASSERT_EQ(opened.size(), 1u);
  const std::string written = opened[0];
  ASSERT_FALSE(written.empty());
  fs::copy_file(written, testsupport::OutputPath("price_export.xlsx"), fs::copy_options::overwrite_existing);

  Excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Excel.Application"));
  // Add makes a new workbook with the written file as its template, so reading it back leaves the
  // exported file alone.
  Excel::_Worksheet sheet =
      app.GetWorkbooks().Add(COleVariant(CString(port::WindowsPath(written).c_str()))).GetWorksheets().Item(COleVariant(short{1}));
  ASSERT_TRUE(sheet.IsValid());
  EXPECT_EQ(Cell(sheet, L"A1"), CString(L"Series"));
  EXPECT_EQ(Cell(sheet, L"D1"), CString(L"Unit price"));
  for (size_t i = 0; i < rows.size(); i++) {
    CString szRow;
    // Row 1 holds the headings, so rows[0] is expected in A2 to D2, rows[1] in A3 to D3, and so
    // on.
    szRow.Format(L"%d", static_cast<int>(i + 2));
    const std::string read = PriceUtf8(Cell(sheet, L"A" + szRow)) + "|" +
                             PriceUtf8(Cell(sheet, L"B" + szRow)) + "|" +
                             PriceUtf8(Cell(sheet, L"C" + szRow)) + "|" +
                             PriceUtf8(Cell(sheet, L"D" + szRow));
    EXPECT_EQ(read, rows[i]) << "row " << i + 2;
  }
  EXPECT_EQ(Cell(sheet, L"D2"), CString(L"1234567.25"));  // in full, a number
  // The text above would be the same for a cell that holds the digits as text; the variant type
  // shows that the price is stored as a number.
  EXPECT_EQ(sheet.GetRange(COleVariant(L"D2"), COleVariant(L"D2")).GetValue().vt, VT_R8);
  CString szAfter;
  // N rows fill the sheet rows 2 to N + 1, so the first free one is N + 2: with 150 rows the last
  // is 151 and C152 must be empty.
  szAfter.Format(L"C%d", static_cast<int>(rows.size() + 2));
  EXPECT_TRUE(Cell(sheet, szAfter).IsEmpty());
  // The long list prints one page wide, its head row on every page.
  const Excel::PageSetup setup = sheet.GetPageSetup();
  EXPECT_TRUE(setup.IsFitToPages());
  EXPECT_EQ(setup.GetFitToPagesWide(), 1);
  // A height of 0 sets no limit on the pages down, so a long list is not squeezed onto one sheet.
  EXPECT_EQ(setup.GetFitToPagesTall(), 0);
  EXPECT_EQ(setup.GetPrintTitleRows(), CString(L"$1:$1"));
}

// The blocks share one folder and each takes something more away: the price rows, the template, a
// readable template, the database. They depend on this order.
TEST_F(PriceEditor, AnEmptyTableKeepsTheNoteAndMissingFilesStopTheExport) {
  Run({L"Delete * from Price"});
  {
    port::CScriptedResponder script;
    Press(script, IDC_BUTTON_EXPORT);
    script.OnMessageBox(IDOK);
    CPriceSetDlg dlg;
    dlg.DoModal();
    const std::string written = m_opener.Last();
    ASSERT_FALSE(written.empty());
    Excel::_Application app;
    app.CreateDispatch(L"Excel.Application");
    Excel::_Worksheet sheet =
        app.GetWorkbooks().Add(COleVariant(CString(port::WindowsPath(written).c_str()))).GetWorksheets().Item(COleVariant(short{1}));
    // The note stands in the template's row 2, where the first price row would go. With no rows to
    // write it stays, and the export still opens a workbook.
    EXPECT_EQ(Cell(sheet, L"D2"), CString(L"Please only modify the price column."));
    EXPECT_EQ(Cell(sheet, L"C1"), CString(L"Model"));
  }
  // Forgets the one workbook that was rightly opened, so the check at the end of the test covers
  // all the failing exports together.
  m_opener.Clear();
  // No template: the untranslated message, nothing written.
  fs::remove(m_folder.Path() / "Price.xlt");
  {
    port::CScriptedResponder script;
    Press(script, IDC_BUTTON_EXPORT);
    script.OnMessageBox(IDOK);
    CPriceSetDlg dlg;
    dlg.DoModal();
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].strText, CString(L"No Find <Price.xlt>"));
  }
  // A template that is no workbook: the same.
  std::ofstream(m_folder.Path() / "Price.xlt") << "\xD0\xCF\x11\xE0 legacy";
  {
    port::CScriptedResponder script;
    Press(script, IDC_BUTTON_EXPORT);
    script.OnMessageBox(IDOK);
    CPriceSetDlg dlg;
    dlg.DoModal();
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].strText, CString(L"No Find <Price.xlt>"));
  }
  // No price database: nothing at all.
  fs::remove(m_folder.Path() / "Price.mdb");
  {
    port::CScriptedResponder script;
    Press(script, IDC_BUTTON_EXPORT);
    Press(script, IDC_BUTTON_IMPORT);
    CPriceSetDlg export_dlg, import_dlg;
    export_dlg.DoModal();
    import_dlg.DoModal();
    // One entry for each dialog and none besides: neither button raises a message box, and the
    // import does not even ask for a file.
    EXPECT_EQ(script.Shown().size(), 2u);
  }
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

// An export whose workbook cannot be written names the file it was to be and
// why, and does not say it succeeded; nothing is handed to a program.
TEST_F(PriceEditor, AnExportThatCannotBeWrittenSaysWhyAndNotSuccess) {
  const fs::path folder = m_folder.Path() / "tmp";
  port::CScriptedResponder script;
  Press(script, IDC_BUTTON_EXPORT);
  script.OnMessageBox(IDOK);
  // The script is filled beforehand, so the dialog's run is all that happens under the read-only
  // condition.
  UnderFault(WriteFaultKind::kReadOnly, folder, [] {
    CPriceSetDlg dlg;
    dlg.DoModal();
  });
  ASSERT_EQ(script.Shown().size(), 2u);
  const std::wstring named = NamedPath(kFailureTexts[0], WriteFaultKind::kReadOnly, script.Shown()[1].strText);
  // rfind with position 0 tests for a prefix: the message must name a file in this folder whose
  // name begins with "Price ", while the rest of the name is left open.
  EXPECT_EQ(port::WideToMultiByte(named, CP_UTF8).rfind((folder / "Price ").string(), 0), 0u)
      << port::WideToMultiByte(script.Shown()[1].strText.str(), CP_UTF8);
  // No partly written file may remain in the folder either.
  EXPECT_TRUE(testsupport::FolderNames(folder).empty());
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

// A workbook as a user leaves it: written by the spreadsheet wrappers from the
// price template, rows of every kind below row 1.
class PriceImport : public PriceEditor {
 protected:
  // Builds the workbook the import tests read and returns its native path. The opener's record is
  // empty again afterwards, so a test can check that the import itself opens nothing.
  std::string MakeWorkbook() {
    Excel::_Application app;
    EXPECT_TRUE(app.CreateDispatch(L"Excel.Application"));
    Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(FilePath() + L"\\Price.xlt"));
    Excel::_Worksheet sheet = book.GetWorksheets().Item(COleVariant(short{1}));
    auto put = [&](const wchar_t* cell, const COleVariant& value) {
      sheet.GetRange(COleVariant(cell), COleVariant(cell)).SetValue(value);
    };
    COleVariant date, error;
    date.vt = VT_DATE;
    // A date variant counts days, with the time as the fraction: 15 December 2025 at 6:00 is
    // 46006.25. The import is expected to turn it into "2025-12-15 06:00:00".
    date.date = COleDateTime(2025, 12, 15, 6, 0, 0).m_dt;
    error.vt = VT_ERROR;
    // Builds the code by which a cell error travels in a variant: xlErrNA is 2042, or 0x7FA, which
    // makes 0x800A07FA.
    error.scode = static_cast<SCODE>(0x800A0000u | Excel::xlErrNA);
    // Ten rows, of which six should reach the library. A row that lacks just its model or its
    // price is passed over, but one with the first three cells empty ends the reading even though
    // it has a price, so AFTER is not imported.
    const struct {
      const wchar_t *a, *b, *c;
      COleVariant d;
    } rows[] = {
        {L"VRF_2", L"Heat pump outdoor unit", L"HPX-224", COleVariant(L"6032")},
        {L"S", L"P", L"", COleVariant(L"5")},        // no model: skipped
        {L"S", L"P", L"M-1", COleVariant()},           // no price: skipped
        {L"O'Neil", L"It's", L"M'1", COleVariant(L"12'5")},
        {L"", L"", L"BOOL", COleVariant(short{1}, VT_BOOL)},
        {L"", L"", L"DATE", date},
        {L"", L"", L"ERROR", error},
        {L"", L"", L"FULL", COleVariant(1234567.25)},
        {L"", L"", L"", COleVariant(L"99")},         // the end of the sheet
        {L"S", L"P", L"AFTER", COleVariant(L"1")},
    };
    int nRow = 2;
    for (const auto& r : rows) {
      CString a, b, c, d;
      a.Format(L"A%d", nRow);
      b.Format(L"B%d", nRow);
      c.Format(L"C%d", nRow);
      // The increment belongs to the last of the four names, so that all of them refer to the same
      // row.
      d.Format(L"D%d", nRow++);
      put(a, COleVariant(r.a));
      put(b, COleVariant(r.b));
      put(c, COleVariant(r.c));
      put(d, r.d);
    }
    // Making the application visible is what hands the workbook to the opener, as the check below
    // confirms; the path it records is the file the import will read.
    EXPECT_TRUE(app.SetVisible(TRUE));
    const std::string path = port::NativePath(book.GetFullName().GetString());
    EXPECT_EQ(m_opener.Opened(), std::vector<std::string>{path});  // the opener is done with it
    m_opener.Clear();
    return path;
  }
  std::vector<std::string> Library() {
    return Rows(L"select * from PriceLib", {L"SeriesName", L"ProductName", L"Model", L"UnitPrice"});
  }
  // The library row expected for these texts: digests of the first three columns, the price in the
  // clear. One scratch file serves all three digests, since each call writes and reads it before
  // the next begins.
  std::string Row(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    const fs::path scratch = m_folder.Path() / "md5.txt";
    return Md5Sum(scratch, a) + "|" + Md5Sum(scratch, b) + "|" + Md5Sum(scratch, c) + "|" + d;
  }
};

TEST_F(PriceImport, RowsUpToTheEndGoIntoTheLibraryAsDigestsAndPriceTexts) {
  const std::string workbook = MakeWorkbook();
  // This row is absent from the expected list, so the import has to replace the library's content
  // and not add to it.
  Run({L"INSERT INTO PriceLib (SeriesName, ProductName, Model, UnitPrice) VALUES ('old', 'old', 'old', 1)"});
  port::CScriptedResponder script;
  script.OnDialog(IDD_PRICE_SET, [&](port::CModalRequest& r) {
    port::user::Click(r.pWnd->GetDlgItem(IDC_BUTTON_IMPORT));
    return port::CModalReply(IDCANCEL);
  });
  // Answers are used in the order the windows appear: the price dialog, the file choice its button
  // opens, then the closing message.
  script.OnFileDialog(CString(port::WindowsPath(workbook).c_str()));
  script.OnMessageBox(IDOK);
  CPriceSetDlg dlg;
  dlg.DoModal();
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[1].nType & OFN_FILEMUSTEXIST, static_cast<UINT>(OFN_FILEMUSTEXIST));
  EXPECT_NE(script.Shown()[1].strFilter.Find(L"*.xlsx;*.xls"), -1);
  EXPECT_EQ(script.Shown()[2].strText, CString(L"Import success."));
  // In sheet order. The quotes in O'Neil, M'1 and 12'5 must get through the SQL unchanged, and a
  // cell error is stored as the text UN_KNOW without stopping the import.
  const std::vector<std::string> expected = {
      Row("VRF_2", "Heat pump outdoor unit", "HPX-224", "6032"),
      Row("O'Neil", "It's", "M'1", "12'5"),
      Row("", "", "BOOL", "TRUE"),
      Row("", "", "DATE", "2025-12-15 06:00:00"),
      Row("", "", "ERROR", "UN_KNOW"),
      Row("", "", "FULL", "1234567.25"),
  };
  EXPECT_EQ(Library(), expected);
  // A digest known in advance tests the helper itself, which would give an empty text if md5sum
  // could not run.
  EXPECT_EQ(Md5Sum(m_folder.Path() / "md5.txt", ""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());  // nothing is shown
}

// Any failure keeps the old rows: an insert that fails half-way, a workbook
// that is no workbook, a cancelled choice.
TEST_F(PriceImport, AFailureKeepsTheOldRowsAndSaysSo) {
  const std::string workbook = MakeWorkbook();
  const fs::path legacy = m_folder.Path() / "legacy.xls";
  std::ofstream(legacy) << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 a binary workbook";
  // The trigger refuses the row whose price text is TRUE. That is the third to be inserted, after
  // HPX-224 and M'1, so a correct failure has to undo two inserts as well as the removal of the
  // old row.
  Run({L"INSERT INTO PriceLib (SeriesName, ProductName, Model, UnitPrice) VALUES ('old', 'old', 'old', 1)",
       L"CREATE TRIGGER refuse BEFORE INSERT ON PriceLib WHEN NEW.UnitPrice = 'TRUE' "
       L"BEGIN SELECT RAISE(ABORT, 'refused'); END"});
  const auto before = Library();
  // Makes sure there is an old row to keep; two empty lists would compare equal and prove nothing.
  ASSERT_EQ(before.size(), 1u);
  const struct {
    const char* szName;
    CString szFile;  // empty: the choice is cancelled
    const wchar_t* szMessage;
  } cases[] = {
      {"an insert fails", CString(port::WindowsPath(workbook).c_str()), L"Import failed."},
      {"a legacy workbook", CString(port::WindowsPath(legacy.string()).c_str()), L"The workbook cannot be read."},
      {"cancelled", CString(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    port::CScriptedResponder script;
    Press(script, IDC_BUTTON_IMPORT);
    script.OnFileDialog(c.szFile);
    // A cancelled choice must end without a message, so no answer is queued for one.
    if (c.szMessage) script.OnMessageBox(IDOK);
    CPriceSetDlg dlg;
    dlg.DoModal();
    if (c.szMessage) {
      EXPECT_EQ(script.Shown().back().strText, CString(c.szMessage));
    }
    // The whole content is compared after every case, so each case also starts from the same
    // single row.
    EXPECT_EQ(Library(), before);
  }
}

TEST(CellValueText, EachTypeOfValueGivesItsText) {
  COleVariant cy, dec, r4, i8, lpsz, error;
  error.vt = VT_ERROR;
  error.scode = 2042;
  cy.vt = VT_CY;
  cy.cyVal.int64 = 12345;
  VarDecFromR8(2.5, &dec.decVal);
  // The type must be set after the conversion: in a variant the decimal overlays the whole
  // structure, and its reserved first word is the type field, which the conversion may write.
  dec.vt = VT_DECIMAL;
  // Widened to a double, this float is about 0.100000001; the expected text 0.1 shows that it is
  // written with the precision of a float.
  r4 = 0.1f;
  // This is 2^32 + 5, so the low 32 bits are 5, the text expected below.
  i8 = 0x100000005LL;
  char narrow[] = "narrow";
  lpsz.vt = VT_LPSTR;
  lpsz.pszVal = narrow;
  // Decimals are expected with four places, 2.5 as 2.5000, while doubles keep just the digits they
  // need. Currency, errors and bytes all give the fallback text UN_KNOW.
  const struct {
    const char* szName;
    COleVariant value;
    const wchar_t* szText;
  } cases[] = {
      {"empty", COleVariant(), L""},
      {"short", COleVariant(short{-7}), L"-7"},
      {"long", COleVariant(long{123456}), L"123456"},
      {"64 bits: the low 32", i8, L"5"},
      {"double in full", COleVariant(1234567.25), L"1234567.25"},
      {"a tenth", COleVariant(0.1), L"0.1"},
      {"float", r4, L"0.1"},
      {"date", COleVariant(COleDateTime(2024, 5, 14, 13, 45, 10)), L"2024-05-14 13:45:10"},
      {"text", COleVariant(L"O'Neil"), L"O'Neil"},
      {"bool", COleVariant(short{0}, VT_BOOL), L"FALSE"},
      {"decimal", dec, L"2.5000"},
      {"currency", cy, L"UN_KNOW"},
      {"error", error, L"UN_KNOW"},
      {"byte", COleVariant(BYTE{3}), L"UN_KNOW"},
  };
  for (const auto& c : cases) EXPECT_EQ(CellValueText(c.value), CString(c.szText)) << c.szName;
  lpsz.vt = VT_EMPTY;  // the text belongs to the test
}

}  // namespace
