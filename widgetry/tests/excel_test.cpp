// The spreadsheet wrappers: workbooks read from Office Open XML packages,
// values taken as a typed entry, merged areas, formulas with their results,
// and the .xlsx written when the application is made visible, read back by the
// wrappers and by LibreOffice.
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "ExcelAutomation.h"
#include "Packages.h"
#include "WordAutomation.h"
#include "testsupport/Environment.h"
#include "testsupport/FileFaults.h"
#include "testsupport/LibreOffice.h"
#include "testsupport/Output.h"
#include "testsupport/Opener.h"
#include "testsupport/TempFolder.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

using widgetry_tests::WritePackage;

// The closing ">" is left to each user, so attributes or content can follow. The r prefix has to
// be bound here because the sheets in workbook.xml carry r:id; without it that part is not
// well-formed under XML namespaces.
const char kMain[] = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A workbook whose first sheet is "data/first.xml", named through the
// workbook's relationships; the second sheet must never be read.
std::map<std::string, std::string> Workbook(const std::string& sheetData, const std::string& extra = "",
                                            const std::string& strings = "") {
  // Part name to bytes, as WritePackage takes them. sheetData goes in as it stands, so a caller
  // may put <cols> ahead of <sheetData>; extra follows it, where mergeCells and pageSetup belong.
  // strings holds bare <si> elements, counted from 0 by cells of type "s".
  std::map<std::string, std::string> parts;
  // The order of the <sheet> elements decides which sheet is first: "Prices", with rId7, though
  // its id is not the lowest a reader might expect.
  parts["xl/workbook.xml"] = std::string("<workbook ") + kMain +
                             "><sheets><sheet name=\"Prices\" sheetId=\"1\" r:id=\"rId7\"/>"
                             "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>";
  // rId8 stands before rId7 and points at the usual sheet1.xml. A reader that took the first
  // relationship, or went by the file name, would land on the wrong sheet.
  parts["xl/_rels/workbook.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId8\" Target=\"worksheets/sheet1.xml\" Type=\"x\"/>"
      "<Relationship Id=\"rId7\" Target=\"data/first.xml\" Type=\"x\"/></Relationships>";
  // The decoy: a 99 in A1 of a test means that the wrong sheet was read.
  parts["xl/worksheets/sheet1.xml"] = std::string("<worksheet ") + kMain + "><sheetData><row r=\"1\"><c r=\"A1\"><v>99</v></c></row></sheetData></worksheet>";
  parts["xl/data/first.xml"] = std::string("<worksheet ") + kMain + ">" + sheetData + extra + "</worksheet>";
  parts["xl/sharedStrings.xml"] = std::string("<sst ") + kMain + ">" + strings + "</sst>";
  // A cell's s attribute counts these xf entries from 0. s=1 is the built-in date format 14; s=2
  // is a date behind a quoted word; s=3 is a plain number whose "[Red]" holds a d that must not
  // turn it into a date. The template test reads them as date:46000.25, date:45000 and num:7.
  parts["xl/styles.xml"] = std::string("<styleSheet ") + kMain +
                           "><numFmts count=\"1\"><numFmt numFmtId=\"170\" formatCode=\"&quot;Day&quot; dd.mm.yyyy\"/>"
                           "<numFmt numFmtId=\"171\" formatCode=\"[Red]0.00\"/></numFmts>"
                           "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"170\"/>"
                           "<xf numFmtId=\"171\"/></cellXfs></styleSheet>";
  return parts;
}

// A string variant, the form in which a person's typing reaches SetValue; cell names for GetRange
// take the same form.
COleVariant Text(const wchar_t* psz) { return COleVariant(psz); }

// Gives each test a started application whose scratch files and shown documents both land in "tmp"
// under the test's own folder. A test usually writes a package, opens it with Add, takes its first
// sheet and goes through Cell to set and read values; SetVisible or SaveAs then writes the
// workbook, which is read back. m_opener records what would have been opened on the desktop.
class ExcelWorkbook : public testsupport::TempFolderTest {
 protected:
  void SetUp() override {
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv. Unset and empty are both kept as "", and TearDown unsets the variable for either.
    const char* old = std::getenv("TMPDIR");
    m_oldTmp = old ? old : "";
    MakeFolder("tmp");
    // Both variables have to be set before a test adds or shows a workbook, and the folder has to
    // exist by then.
    setenv("TMPDIR", Native("tmp").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", Native("tmp").c_str(), 1);  // the documents shown go there too
    // A fatal failure here skips the test's body, but TearDown still runs and puts the environment
    // back.
    ASSERT_TRUE(m_app.CreateDispatch(L"Excel.Application"));
  }
  // Tests also change these variables midway, and a failed ASSERT leaves a test early, so the
  // clean-up belongs here and not at the end of a test.
  void TearDown() override {
    unsetenv("XDG_DOCUMENTS_DIR");
    if (m_oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", m_oldTmp.c_str(), 1);
  }
  // What cannot be read gives a workbook whose IsValid is false, so callers check that before they
  // go on.
  Excel::_Workbook Add(const std::string& name) { return m_app.GetWorkbooks().Add(COleVariant(Win(name))); }
  // Sheets are counted from 1. The index may come as a short, as here, or as a long, as other
  // tests pass it.
  static Excel::_Worksheet Sheet(const Excel::_Workbook& book) { return book.GetWorksheets().Item(COleVariant(short{1})); }
  // With no second corner the range is the one cell, a to a. A name that is no cell gives an
  // invalid range that can still be called without harm to the test.
  static Excel::Range Cell(const Excel::_Worksheet& sheet, const wchar_t* a, const wchar_t* b = nullptr) {
    return sheet.GetRange(Text(a), Text(b ? b : a));
  }

  // Owns the workbooks a test adds: a sheet handle stays usable after the _Workbook returned by
  // Add is gone, which Sheet(Add(...)) relies on.
  Excel::_Application m_app;
  std::string m_oldTmp;
  // Built with the fixture, before SetUp runs, so it is in place before a workbook can be shown.
  testsupport::RecordingOpener m_opener{Path()};
};

// What GetValue gives, as one text: "type:value".
std::string Shown(const COleVariant& v) {
  // The type is part of the text so that a number 12 and a text "12" cannot pass for each other.
  switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_R8: {
      char sz[64];
      // Fifteen digits are as many as a double holds for any decimal number, so 0.1 prints as 0.1,
      // without the noise of its binary form.
      std::snprintf(sz, sizeof sz, "num:%.15g", v.dblVal);
      return sz;
    }
    case VT_DATE: {
      char sz[64];
      std::snprintf(sz, sizeof sz, "date:%.15g", v.date);
      return sz;
    }
    case VT_BSTR: return "text:" + std::string(CStringA(v.bstrVal).GetString());
    case VT_BOOL: return v.boolVal ? "bool:1" : "bool:0";
    // The low 16 bits are the Excel error number: 0x800A07D7 gives 0x07D7, which is 2007, #DIV/0!.
    case VT_ERROR: return "error:" + std::to_string(v.scode & 0xFFFF);
    // A type not expected here prints its number, so the failed comparison names it.
    default: return "vt:" + std::to_string(v.vt);
  }
}

// The table fixes where a number ends and a text begins. Blanks around it, a sign and an exponent
// are allowed (" -.5e1 " is -5); a decimal comma, hexadecimal, inf, nan and a value too large for
// a double stay text. "=" alone is no formula. One leading apostrophe is taken off and what
// follows is kept literally, so "'12" is the text 12 and "''" is one apostrophe.
TEST_F(ExcelWorkbook, ATextIsTakenAsATypedEntry) {
  Write("book.xlsx", "");
  ASSERT_TRUE(WritePackage(Native("book.xlsx"), Workbook("<sheetData/>")));
  Excel::_Workbook book = Add("book.xlsx");
  ASSERT_TRUE(book.IsValid());
  Excel::_Worksheet sheet = Sheet(book);
  const struct {
    const wchar_t* szText;
    const char* szShown;
  } cases[] = {
      {L"1234567", "num:1234567"},       {L"0.1", "num:0.1"},
      {L" -.5e1 ", "num:-5"},            {L"+3", "num:3"},
      {L"1,5", "text:1,5"},              {L"0x10", "text:0x10"},
      {L"inf", "text:inf"},              {L"nan", "text:nan"},
      {L"1e999", "text:1e999"},          {L"1.2.3", "text:1.2.3"},
      {L"12 kg", "text:12 kg"},          {L"HPX-1065", "text:HPX-1065"},
      {L"", "empty"},                    {L"=", "text:="},
      {L"=2*3+4", "num:10"},             {L"O'Brien", "text:O'Brien"},
      {L"'=2*3", "text:=2*3"},           {L"'12", "text:12"},
      {L"''", "text:'"},                 {L"'", "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szText).GetString());
    Excel::Range cell = Cell(sheet, L"B2");
    // The cell is filled first, so that "empty" for L"" and L"'" shows that the entry cleared it,
    // not that nothing had been there.
    cell.SetValue(Text(L"old"));
    cell.SetValue(Text(c.szText));
    EXPECT_EQ(Shown(cell.GetValue()), c.szShown);
  }
  // Values of other types keep theirs.
  Excel::Range cell = Cell(sheet, L"C3");
  cell.SetValue(COleVariant(short{1}, VT_BOOL));
  EXPECT_EQ(Shown(cell.GetValue()), "bool:1");
  // A long comes back as a double; had it stayed VT_I4, Shown would give "vt:3".
  cell.SetValue(COleVariant(long{42}));
  EXPECT_EQ(Shown(cell.GetValue()), "num:42");
  // Built by hand so that the variant's type is VT_DATE; the fraction .5 is noon of day 46000.
  COleVariant date;
  date.vt = VT_DATE;
  date.date = 46000.5;
  cell.SetValue(date);
  EXPECT_EQ(Shown(cell.GetValue()), "date:46000.5");
  COleVariant error;
  error.vt = VT_ERROR;
  // An error travels as 0x800A0000 with Excel's number in the low half: 2007 makes 0x800A07D7. The
  // cast is needed because SCODE is signed.
  error.scode = static_cast<SCODE>(0x800A0000u | Excel::xlErrDiv0);
  cell.SetValue(error);
  EXPECT_EQ(Shown(cell.GetValue()), "error:2007");
}

TEST_F(ExcelWorkbook, LaterSheetsHaveNamesOfTheirOwn) {
  // An empty template name gives a blank workbook that already has one sheet, hence the count of 2
  // after one Add.
  Excel::_Workbook book = m_app.GetWorkbooks().Add(COleVariant(L""));
  ASSERT_TRUE(book.IsValid());
  Excel::Worksheets sheets = book.GetWorksheets();
  Excel::_Worksheet second = sheets.Add();
  ASSERT_EQ(sheets.GetCount(), 2);
  Excel::_Worksheet first = sheets.Item(COleVariant(1L));
  EXPECT_TRUE(first.SetName(L"Result"));
  // Refused in turn: a name that differs from "Result" only in case, a slash, brackets, and 34
  // characters where Excel allows 31. A refusal leaves the sheet able to take a good name
  // afterwards.
  for (const wchar_t* bad : {L"result", L"a/b", L"[x]", L"0123456789012345678901234567890123"}) {
    EXPECT_FALSE(second.SetName(bad)) << CStringA(bad).GetString();
  }
  EXPECT_TRUE(second.SetName(L"System1"));
  // The same address on both sheets: the value must not show through on the first.
  Cell(second, L"A2").SetValue(Text(L"on the second sheet"));
  EXPECT_EQ(Shown(Cell(first, L"A2").GetValue()), "empty");
  const std::string path = Native("sheets.xlsx");
  ASSERT_TRUE(book.SaveAs(CString(port::MultiByteToWide(path, CP_UTF8).c_str())));
  std::string workbook;
  // The part is read straight from the package because the workbook reader takes in the first
  // sheet and would not show the second one's name.
  ASSERT_TRUE(Word::ReadPackagePart(CString(port::MultiByteToWide(path, CP_UTF8).c_str()), "xl/workbook.xml", workbook));
  EXPECT_NE(workbook.find("name=\"Result\""), std::string::npos);
  EXPECT_NE(workbook.find("name=\"System1\""), std::string::npos);
  // SaveAs does not create a missing folder; it fails.
  EXPECT_FALSE(book.SaveAs(CString(port::MultiByteToWide(Native("nofolder/x.xlsx"), CP_UTF8).c_str())));
}

// A save that fails leaves why as the last error (what a caller names to the
// person), whichever write failed: the workbook's own file (its folder
// missing), the library's scratch (the temporary folder a file), or either
// on a full disk; nothing is left at the target.
TEST_F(ExcelWorkbook, ASaveThatFailsLeavesItsReason) {
  Excel::_Workbook book = m_app.GetWorkbooks().Add(COleVariant(L""));
  ASSERT_TRUE(book.IsValid());
  // Gives the sheet some content to save, so that the case of the full disk has more to write than
  // its limit lets through.
  Cell(book.GetWorksheets().Item(COleVariant(1L)), L"A1").SetValue(Text(std::wstring(4000, L'x').c_str()));
  // A plain file that the second case names as its temporary folder, so creating scratch files
  // under it must fail.
  Write("not a folder", "a file");
  const struct {
    const char* szWhat;
    const char* szTarget;
    const char* szTemporary;  // the temporary folder during the save
    bool bFull;               // a file-size limit below the workbook's size
    DWORD nError;
  } cases[] = {
      {"folder missing", "nofolder/x.xlsx", "tmp", false, ERROR_PATH_NOT_FOUND},
      {"temporary folder a file", "x.xlsx", "not a folder", false, ERROR_PATH_NOT_FOUND},
      {"disk full", "x.xlsx", "tmp", true, ERROR_DISK_FULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    // Set in each round, also to the usual "tmp", because the second case leaves the variable
    // pointing at a plain file.
    setenv("TMPDIR", Native(c.szTemporary).c_str(), 1);
    // Cleared so that an error left by the round before cannot pass for this one; the first two
    // cases expect the same number.
    SetLastError(ERROR_SUCCESS);
    BOOL bSaved = TRUE;
    {
      // The limit lives in this inner block so that it is lifted before the checks, whose own
      // output might otherwise hit it.
      std::optional<testsupport::FileSizeLimit> limit;
      if (c.bFull) limit.emplace(64);
      bSaved = book.SaveAs(Win(c.szTarget));
    }
    EXPECT_FALSE(bSaved);
    // Read after the limit's destructor has run, so that must leave the last error as SaveAs set
    // it.
    EXPECT_EQ(GetLastError(), c.nError);
    EXPECT_FALSE(std::filesystem::exists(Native(c.szTarget)));
  }
  setenv("TMPDIR", Native("tmp").c_str(), 1);
}

// H4 is 2 * 1234567.25 * 0.9 = 2222221.05. Empty cells count as 0, so H5 is 3 * 0 * 0 and H7
// equals H4. A text operand gives 2015, #VALUE!. A formula outside the supported forms, or a
// circular one, keeps its place but reads as empty, which is not an error.
TEST_F(ExcelWorkbook, FormulasOfProductsAndSumsAreWorkedOut) {
  ASSERT_TRUE(WritePackage(Native("book.xlsx"), Workbook("<sheetData/>")));
  Excel::_Worksheet sheet = Sheet(Add("book.xlsx"));
  Cell(sheet, L"D4").SetValue(Text(L"2"));
  Cell(sheet, L"F4").SetValue(Text(L"1234567.25"));
  Cell(sheet, L"G4").SetValue(Text(L"0.9"));
  Cell(sheet, L"H4").SetValue(Text(L"= D4 * F4 * G4"));
  Cell(sheet, L"D5").SetValue(Text(L"3"));
  Cell(sheet, L"H5").SetValue(Text(L"= D5 * F5 * G5"));  // no price: 0
  Cell(sheet, L"H7").SetValue(Text(L"=H4+H5+H6"));       // H6 empty
  Cell(sheet, L"B8").SetValue(Text(L"Pipe"));
  Cell(sheet, L"H8").SetValue(Text(L"=B8*2"));  // a text operand
  Cell(sheet, L"H9").SetValue(Text(L"=H10+1"));
  Cell(sheet, L"H10").SetValue(Text(L"=H9+1"));  // circular: no result
  Cell(sheet, L"H11").SetValue(Text(L"=SUM(H4:H5)"));  // not worked out here
  Cell(sheet, L"H12").SetValue(Text(L"=$D$4*10"));
  // ROUND of a sum of products, half away from zero on the decimal number
  // shown (2.675 and 1.005 lie a little below their halves as doubles).
  const struct {
    // J1 is 2 * 1.3375 = 2.675, which must give 2.68 and not 2.67. J3 rounds 2222221.05 up to
    // 2222221.1. The function name is taken in either case, while a missing bracket or second
    // argument leaves the cell without a result.
    const wchar_t* szCell;
    const wchar_t* szFormula;
    const char* szValue;
  } kRounds[] = {{L"J1", L"=ROUND(D4 * 1.3375, 2)", "num:2.68"},   // 2.675
                 {L"J2", L"=ROUND(1.005, 2)", "num:1.01"},
                 {L"J3", L"=ROUND(H4 + H5, 1)", "num:2222221.1"},
                 {L"J4", L"=ROUND(D4 * 0.1 + 0.2, 2)", "num:0.4"},
                 {L"J5", L"=round(B8, 2)", "error:2015"},          // a text
                 {L"J6", L"=ROUND(D4, 2", "empty"},                // not closed: left to the reader
                 {L"J7", L"=ROUND(D4)", "empty"}};
  // All are entered before any is read, so no result may depend on being read straight after its
  // own entry.
  for (const auto& r : kRounds) Cell(sheet, r.szCell).SetValue(Text(r.szFormula));
  for (const auto& r : kRounds) EXPECT_EQ(Shown(Cell(sheet, r.szCell).GetValue()), r.szValue) << r.szValue;
  EXPECT_EQ(Shown(Cell(sheet, L"H4").GetValue()), "num:2222221.05");
  EXPECT_EQ(Shown(Cell(sheet, L"H5").GetValue()), "num:0");
  EXPECT_EQ(Shown(Cell(sheet, L"H7").GetValue()), "num:2222221.05");
  EXPECT_EQ(Shown(Cell(sheet, L"H8").GetValue()), "error:2015");
  // H9 and H10 refer to each other, so working out one must notice the loop and stop instead of
  // recursing without end.
  EXPECT_EQ(Shown(Cell(sheet, L"H9").GetValue()), "empty");
  EXPECT_EQ(Shown(Cell(sheet, L"H11").GetValue()), "empty");
  EXPECT_EQ(Shown(Cell(sheet, L"H12").GetValue()), "num:20");
  // A later change of a referenced cell shows in the result.
  Cell(sheet, L"G4").SetValue(Text(L"1"));
  // G4 goes from 0.9 to 1, so H4 becomes 2 * 1234567.25 = 2469134.5. H7 sees it through H4, two
  // steps away, so a stored result must not outlive a change further back.
  EXPECT_EQ(Shown(Cell(sheet, L"H7").GetValue()), "num:2469134.5");
}

TEST_F(ExcelWorkbook, MergedAreasKeepTheUpperLeftValue) {
  ASSERT_TRUE(WritePackage(Native("book.xlsx"), Workbook("<sheetData/>")));
  Excel::_Worksheet sheet = Sheet(Add("book.xlsx"));
  // One cell: no merge, its value stays.
  Excel::Range one = Cell(sheet, L"A5");
  // Had this merge reached beyond A5, the text put into B5 next would be lost.
  one.Merge(COleVariant(short{1}));
  one.SetValue(Text(L"1.1"));
  Cell(sheet, L"B5").SetValue(Text(L"x"));
  EXPECT_EQ(Shown(Cell(sheet, L"B5").GetValue()), "text:x");
  // A row's header over A to G: one value in A.
  Cell(sheet, L"C3").SetValue(Text(L"lost"));
  // C3 already holds a text; the merge has to drop it, and a value set on the range goes to A3
  // alone.
  Excel::Range header = Cell(sheet, L"A3", L"G3");
  header.Merge(COleVariant(short{1}));
  header.SetValue(Text(L"System 1"));
  EXPECT_EQ(Shown(Cell(sheet, L"A3").GetValue()), "text:System 1");
  EXPECT_EQ(Shown(Cell(sheet, L"C3").GetValue()), "empty");
  EXPECT_EQ(Shown(header.GetValue()), "text:System 1");
  // An overlapping merge joins the area; the cells it covers are emptied.
  Cell(sheet, L"F2").SetValue(Text(L"5"));
  // F2:H4 overlaps A3:G3. The area that holds both spans columns A to H and rows 2 to 4, so the
  // result is A2:H4, with A2 as its upper left cell; both the 5 in F2 and "System 1" in A3 go.
  Cell(sheet, L"F2", L"H4").Merge(COleVariant(short{1}));
  Cell(sheet, L"A2", L"H4").SetValue(Text(L"joined"));
  ASSERT_TRUE(m_app.SetVisible(TRUE));
  // Read what was written: one merged area A2:H4 with its value in A2.
  const std::vector<std::string> opened = m_opener.Opened();
  // Fatal, because opened[0] is read next.
  ASSERT_EQ(opened.size(), 1u);
  // The opener records native paths while Add takes Windows ones.
  const CString written = CString(port::WindowsPath(opened[0]).c_str());
  Excel::_Worksheet read = Sheet(m_app.GetWorkbooks().Add(COleVariant(written)));
  ASSERT_TRUE(read.IsValid());
  EXPECT_EQ(Shown(Cell(read, L"A2").GetValue()), "text:joined");
  EXPECT_EQ(Shown(Cell(read, L"F2").GetValue()), "empty");
  EXPECT_EQ(Shown(Cell(read, L"A3").GetValue()), "empty");
  EXPECT_EQ(Shown(Cell(read, L"A5").GetValue()), "num:1.1");
  EXPECT_EQ(Shown(Cell(read, L"B5").GetValue()), "text:x");
}

// A template with every kind of cell: a new workbook from it, written, read
// back by the wrappers and converted by LibreOffice; its values as a reader
// that does not recalculate shows them.
TEST_F(ExcelWorkbook, ATemplatesCellsMergesAndWidthsGoIntoTheWrittenWorkbook) {
  // Two positions are left out on purpose: the cell after B1 has no r and so is C1, and the last
  // row has none and so is row 3, its cell A3. H2 joins texts, which is not worked out here, so
  // its stored result "Productx" has to be shown.
  const std::string sheet =
      "<cols><col min=\"1\" max=\"1\" width=\"8\" customWidth=\"1\"/><col min=\"3\" max=\"4\" width=\"20.5\"/></cols>"
      "<sheetData>"
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>Model</t></is></c>"
      "<c r=\"D1\" t=\"s\"><v>2</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>1234567.125</v></c><c r=\"B2\" t=\"b\"><v>1</v></c><c r=\"C2\" t=\"e\"><v>#DIV/0!</v></c>"
      "<c r=\"D2\" s=\"1\"><v>46000.25</v></c><c r=\"E2\" s=\"2\"><v>45000</v></c><c r=\"F2\" s=\"3\"><v>7</v></c>"
      "<c r=\"G2\"><f>A2*2</f><v>2469134.25</v></c><c r=\"H2\" t=\"str\"><f>B1&amp;\"x\"</f><v>Productx</v></c></row>"
      "<row><c><v>3</v></c></row>"
      "</sheetData>";
  // Entry 1 is split into two runs that must be joined to "Product", leaving out the phonetic text
  // in rPh. Entry 2 ends in a blank that must survive.
  const std::string strings = "<si><t>Series</t></si><si><r><t>Pro</t></r><r><t>duct</t></r><rPh><t>ignored</t></rPh></si>"
                              "<si><t xml:space=\"preserve\">Unit price </t></si>";
  // The name ends in .xlt while the bytes are a zip package: the content decides how it is read.
  ASSERT_TRUE(WritePackage(Native("Price.xlt"), Workbook(sheet,
                                                          "<mergeCells count=\"1\"><mergeCell ref=\"E5:F6\"/></mergeCells>", strings)));
  Excel::_Workbook book = Add("Price.xlt");
  ASSERT_TRUE(book.IsValid());
  Excel::_Worksheet ws = Sheet(book);
  // Checked twice, on the workbook made from the template and on the written file read back, so a
  // value lost in writing shows up.
  const struct {
    const wchar_t* szCell;
    const char* szShown;
  } expected[] = {
      {L"A1", "text:Series"},         {L"B1", "text:Product"},      {L"C1", "text:Model"},
      {L"D1", "text:Unit price "},    {L"A2", "num:1234567.125"},   {L"B2", "bool:1"},
      {L"C2", "error:2007"},          {L"D2", "date:46000.25"},     {L"E2", "date:45000"},
      {L"F2", "num:7"},               {L"G2", "num:2469134.25"},    {L"H2", "text:Productx"},
      {L"A3", "num:3"},
  };
  for (const auto& e : expected) EXPECT_EQ(Shown(Cell(ws, e.szCell).GetValue()), e.szShown) << CStringA(e.szCell).GetString();
  EXPECT_EQ(Shown(Cell(ws, L"A4").GetValue()), "empty");
  // The quotation's shapes written over it.
  Cell(ws, L"A4", L"G4").Merge(COleVariant(short{1}));
  Cell(ws, L"A4", L"G4").SetHorizontalAlignment(COleVariant(short{Excel::xlHAlignCenter}));
  Cell(ws, L"A4", L"G4").SetValue(Text(L"Total Amount"));
  // Refers to G2, itself a formula: 2469134.25 + 3 = 2469137.25.
  Cell(ws, L"H4").SetValue(Text(L"=G2+A3"));
  // The alignment is set before the value, which must not reset it.
  Cell(ws, L"C5").SetHorizontalAlignment(COleVariant(short{Excel::xlHAlignRight}));
  Cell(ws, L"C5").SetValue(Text(L"HPX-560"));

  // A workbook made from a template has no full name until it is written.
  EXPECT_TRUE(book.GetFullName().IsEmpty());
  m_app.SetVisible(FALSE);
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());  // hidden: nothing is written
  ASSERT_TRUE(m_app.SetVisible(TRUE));
  const CString written = book.GetFullName();
  ASSERT_FALSE(written.IsEmpty());
  // The written name starts from the template's, "Price", and continues after a blank.
  EXPECT_NE(written.Find(L"Price "), -1);
  EXPECT_EQ(written.Right(5), CString(L".xlsx"));
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>{port::NativePath(written.GetString())});
  // Shown once: nothing changed, nothing written again.
  ASSERT_TRUE(m_app.SetVisible(TRUE));
  EXPECT_EQ(m_opener.Opened().size(), 1u);
  // Scratch files and documents share this folder, so a count of one also shows that no scratch
  // was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Native("tmp")), {}), 1);

  Excel::_Workbook again = m_app.GetWorkbooks().Add(COleVariant(written));
  ASSERT_TRUE(again.IsValid());
  Excel::_Worksheet rs = Sheet(again);
  for (const auto& e : expected) EXPECT_EQ(Shown(Cell(rs, e.szCell).GetValue()), e.szShown) << CStringA(e.szCell).GetString();
  EXPECT_EQ(Shown(Cell(rs, L"A4").GetValue()), "text:Total Amount");
  EXPECT_EQ(Shown(Cell(rs, L"H4").GetValue()), "num:2469137.25");
  EXPECT_EQ(Shown(Cell(rs, L"E5").GetValue()), "empty");
  // The wrapper gives the formula with its "="; the file stores it without, as the check on the
  // XML below shows.
  EXPECT_EQ(Cell(rs, L"H4").GetFormula(), CString(L"=G2+A3"));
  EXPECT_EQ(Cell(rs, L"C5").GetHorizontalAlignment(), Excel::xlHAlignRight);
  EXPECT_EQ(Cell(rs, L"A4").GetHorizontalAlignment(), Excel::xlHAlignCenter);
  EXPECT_EQ(Cell(rs, L"A1").GetHorizontalAlignment(), Excel::xlHAlignGeneral);
  std::string xml;
  {
    int err = 0;
    // Opened with libzip directly, so the XML is judged without the wrappers' own reader, which
    // could share a mistake with the writer.
    zip_t* za = zip_open(port::NativePath(written.GetString()).c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(za, "xl/worksheets/sheet1.xml", 0, &st), 0);
    // The buffer takes its size from zip_stat, the unpacked size, so the one read below can take
    // the whole part.
    xml.resize(st.size);
    zip_file_t* f = zip_fopen(za, "xl/worksheets/sheet1.xml", 0);
    zip_fread(f, xml.data(), st.size);
    zip_fclose(f);
    // Closes the archive without writing anything to it.
    zip_discard(za);
  }
  EXPECT_NE(xml.find("<mergeCell ref=\"A4:G4\"/>"), std::string::npos);
  // The template's own merge has to stay beside the new one.
  EXPECT_NE(xml.find("<mergeCell ref=\"E5:F6\"/>"), std::string::npos);
  // The result is stored next to the formula, for readers that do not recalculate.
  EXPECT_NE(xml.find("<f>G2+A3</f><v>2469137.25</v>"), std::string::npos);
  // The template's one entry for columns 3 to 4 comes out per column; 20.5 gains 0.7109375 and is
  // written as 21.2109375.
  EXPECT_NE(xml.find("<col min=\"4\" max=\"4\" width=\"21."), std::string::npos) << "20.5 characters and the padding";

  // LibreOffice, where it is installed, shows the same values.
  const fs::path kept = testsupport::OutputPath("excel_template_copy.xlsx");
  fs::copy_file(port::NativePath(written.GetString()), kept, fs::copy_options::overwrite_existing);
  if (!testsupport::LibreOfficeInstalled()) GTEST_SKIP() << "LibreOffice is not installed";
  const auto csv = testsupport::ConvertWithLibreOffice(kept, "csv", "excel_template_csv");
  ASSERT_TRUE(csv.Succeeded());
  std::ifstream in(csv.file);
  std::string line1, line2, line3, line4;
  std::getline(in, line1);
  std::getline(in, line2);
  std::getline(in, line3);
  std::getline(in, line4);
  // Four values and four empty fields: the sheet reaches column H, so each line has eight fields.
  EXPECT_EQ(line1, "Series,Product,Model,Unit price ,,,,");
  EXPECT_NE(line2.find("1234567.125,TRUE,#DIV/0!"), std::string::npos) << line2;
  EXPECT_NE(line4.find("Total Amount"), std::string::npos) << line4;
  EXPECT_NE(line4.find("2469137.25"), std::string::npos) << line4;
}

TEST_F(ExcelWorkbook, WhatIsNoReadableWorkbookGivesNoWorkbook) {
  // The positions sit just past the limits: XFD is the last column and 1048576 the last row.
  // 2147483648 is one more than an int holds, and -2147483648 is the lowest int, from which 1
  // cannot be taken. The last case has 65 << 20 = 68157440 blanks, which pack into very little, so
  // the cap has to apply to the unpacked size.
  const struct Case {
    const char* szName;
    std::map<std::string, std::string> parts;  // empty: not a zip
  } cases[] = {
      {"no zip", {}},
      {"no sheet", {{"xl/workbook.xml", "<workbook/>"}}},
      {"a cell beyond the last column", Workbook("<sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>")},
      {"a cell beyond the last row", Workbook("<sheetData><row r=\"1\"><c r=\"A1048577\"><v>1</v></c></row></sheetData>")},
      {"a row beyond the last row", Workbook("<sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData>")},
      {"a row number past int", Workbook("<sheetData><row r=\"2147483648\"><c><v>1</v></c></row></sheetData>")},
      {"a row number at the foot of int", Workbook("<sheetData><row r=\"-2147483648\"><c><v>1</v></c></row></sheetData>")},
      {"a cell name of no cell", Workbook("<sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row></sheetData>")},
      {"a shared text that is not there", Workbook("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row></sheetData>")},
      {"a merge of no cells", Workbook("<sheetData/>", "<mergeCells><mergeCell ref=\"A1\"/></mergeCells>")},
      {"a part larger than the cap", Workbook("<sheetData/>", "", std::string(65u << 20, ' '))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    // In the text below, the blank after \xE1 ends the escape; an "a" straight after it would be
    // read as one more hex digit.
    if (c.parts.empty())
      Write("bad.xlsx", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 a legacy binary workbook");
    else
      ASSERT_TRUE(WritePackage(Native("bad.xlsx"), c.parts));
    EXPECT_FALSE(Add("bad.xlsx").IsValid());
  }
  EXPECT_FALSE(Add("missing.xlsx").IsValid());
  // A failed Add leaves no entry behind in the collection.
  EXPECT_EQ(m_app.GetWorkbooks().GetCount(), 0);

  // Handles to nothing answer empty and ignore changes; sheet 2 is no sheet.
  ASSERT_TRUE(WritePackage(Native("book.xlsx"), Workbook("<sheetData/>")));
  Excel::_Workbook book = Add("book.xlsx");
  // workbook.xml names two sheets, but just the first is taken in.
  EXPECT_FALSE(book.GetWorksheets().Item(COleVariant(short{2})).IsValid());
  Excel::_Worksheet sheet = Sheet(book);
  // No cell at all, row 0, one column and one row too far, four letters, a negative row, and a
  // letter outside A to Z.
  for (const wchar_t* szName : {L"", L"A0", L"XFE1", L"A1048577", L"AAAA1", L"A-1", L"Ä1"}) {
    Excel::Range r = Cell(sheet, szName);
    EXPECT_FALSE(r.IsValid()) << CStringA(szName).GetString();
    r.SetValue(Text(L"x"));
    EXPECT_EQ(Shown(r.GetValue()), "empty");
  }
  // The last cell of the grid is still valid, and lower-case letters are accepted.
  EXPECT_TRUE(Cell(sheet, L"XFD1048576").IsValid());
  EXPECT_TRUE(Cell(sheet, L"a1").IsValid());

  // Another program name starts nothing; Quit drops the workbooks unsaved.
  Excel::_Application other;
  EXPECT_FALSE(other.CreateDispatch(L"Word.Application"));
  EXPECT_FALSE(other.SetVisible(TRUE));
  m_app.SetDisplayAlerts(FALSE);
  // The application stays usable: showing it succeeds with nothing to write, and a workbook can be
  // added again further down.
  m_app.Quit();
  EXPECT_EQ(m_app.GetWorkbooks().GetCount(), 0);
  ASSERT_TRUE(m_app.SetVisible(TRUE));
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());

  // A documents folder that cannot hold the workbook: it is not shown, and
  // says where it was to go and why.
  Excel::_Workbook shown = Add("book.xlsx");
  // A plain file in place of the folder, so a path below it cannot be created.
  setenv("XDG_DOCUMENTS_DIR", Native("book.xlsx").c_str(), 1);
  EXPECT_FALSE(m_app.SetVisible(TRUE));
  EXPECT_TRUE(shown.GetFullName().IsEmpty());
  CString szNotWritten;
  EXPECT_EQ(shown.GetWriteError(&szNotWritten), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // rfind with position 0 tests the start alone: the path goes to the folder asked for and begins
  // with the template's name and a blank; the rest is left open.
  EXPECT_EQ(port::NativePath(szNotWritten.GetString()).rfind(Native("book.xlsx") + "/book ", 0), 0u);
  EXPECT_EQ(m_opener.Opened(), std::vector<std::string>());
}

// Damaged sheets, shared texts and styles: each gives a workbook or none,
// never a crash or a read beyond the part.
TEST_F(ExcelWorkbook, DamagedPartsNeverCrashTheReader) {
  const std::string sheet =
      "<cols><col min=\"1\" max=\"3\" width=\"12\"/></cols><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
      "<c r=\"B1\" s=\"1\"><v>45000.5</v></c><c r=\"C1\"><f>A2*B2+1</f><v>3</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"B2\" t=\"e\"><v>#N/A</v></c></row></sheetData>"
      "<mergeCells><mergeCell ref=\"A3:C4\"/></mergeCells>";
  const std::map<std::string, std::string> good = Workbook(sheet, "", "<si><t>Series</t></si>");
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same damage in each
  // run, so a failure can be repeated.
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int nRead = 0;
  for (int i = 0; i < 300; i++) {
    // Starts from the undamaged parts in each round, so damage does not pile up.
    std::map<std::string, std::string> parts = good;
    for (const char* part : {"xl/data/first.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml"}) {
      std::string& text = parts[part];
      // About one part in three. The + 1 lets the length be anything from 0 to the full size, so a
      // part may end up empty, which the loop below allows for.
      if (next() % 3 == 0) text.resize(next() % (text.size() + 1));  // cut short
      // The replacements are mostly markup, digits and letters of cell names, which hit tags,
      // indexes and references more often than random bytes would.
      for (int k = 0; k < 3; k++)
        if (!text.empty()) text[next() % text.size()] = "<>\"=/0123456789AZ#:"[next() % 18];
    }
    ASSERT_TRUE(WritePackage(Native("damaged.xlsx"), parts));
    Excel::_Workbook book = Add("damaged.xlsx");
    if (!book.IsValid()) continue;
    nRead++;
    Excel::_Worksheet ws = Sheet(book);
    // Reading is the point and the texts are dropped: it makes C1 work out its formula over
    // whatever the damage left in A2 and B2.
    for (const wchar_t* cell : {L"A1", L"B1", L"C1", L"A2", L"B2", L"A3"}) Shown(Cell(ws, cell).GetValue());
  }
  // If no damaged workbook opened, the cell reads above would never have run and the test would
  // prove little.
  EXPECT_GT(nRead, 0);
}

}  // namespace

// Column widths of a template that no column can have (past the largest, no
// number, below 0) are left to the default; the written sheet carries only the
// width a reader takes.
TEST_F(ExcelWorkbook, WidthsNoColumnCanHaveAreLeftOut) {
  // 1e999 overflows a double, nan is no number, -7 is below 0, and the last entry's range runs far
  // past the last column though its width is fine. Column 5 alone is left.
  ASSERT_TRUE(WritePackage(Native("widths.xlsx"),
                           Workbook("<cols><col min=\"1\" max=\"2\" width=\"1e999\"/><col min=\"3\" max=\"3\" width=\"nan\"/>"
                                    "<col min=\"4\" max=\"4\" width=\"-7\"/><col min=\"5\" max=\"5\" width=\"12\"/>"
                                    "<col min=\"6\" max=\"99999999999\" width=\"12\"/></cols><sheetData/>")));
  Excel::_Workbook book = Add("widths.xlsx");
  ASSERT_TRUE(book.IsValid());
  Cell(Sheet(book), L"A1").SetValue(Text(L"x"));
  ASSERT_TRUE(book.SaveAs(Win("written.xlsx")));
  std::string xml;
  ASSERT_TRUE(Word::ReadPackagePart(Win("written.xlsx"), "xl/worksheets/sheet1.xml", xml));
  const size_t cols = xml.find("<cols>");
  // Fatal, because substr would throw on npos.
  ASSERT_NE(cols, std::string::npos);
  // Compared up to </cols>, so an extra <col> would fail too. The written width is the template's
  // 12 plus 0.7109375.
  EXPECT_EQ(xml.substr(cols, xml.find("</cols>") - cols),
            "<cols><col min=\"5\" max=\"5\" width=\"12.7109375\" customWidth=\"1\"/>");
}

// A sheet whose template names no paper prints on the paper of the desktop's
// locale (A4 in Germany and Russia, Letter in the United States, also where
// that locale is not installed); a template's own paper is kept.
TEST_F(ExcelWorkbook, ASheetWithoutPaperPrintsOnTheDesktopsPaper) {
  ASSERT_TRUE(WritePackage(Native("letter.xlsx"),
                           Workbook("<sheetData/><pageSetup paperSize=\"1\" orientation=\"portrait\"/>")));
  // Paper 1 is Letter and 9 is A4. The plain "C" locale gets A4, and in the last case the
  // template's Letter wins over the German locale.
  const struct {
    const char* szLocale;
    const char* szTemplate;  // empty: a blank workbook
    const char* szPaper;
  } cases[] = {
      {"de_DE.UTF-8", "", "9"},          {"ru_RU.UTF-8", "", "9"}, {"en_US.UTF-8", "", "1"},
      {"es_MX.UTF-8", "", "1"},          {"C", "", "9"},           {"de_DE.UTF-8", "letter.xlsx", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.szLocale) + " " + c.szTemplate);
    // LC_ALL outranks the other locale variables, so the machine's own settings do not matter; the
    // old value returns at the end of each round.
    testsupport::ScopedEnvironment locale("LC_ALL", c.szLocale);
    Excel::_Workbook book = *c.szTemplate ? Add(c.szTemplate) : m_app.GetWorkbooks().Add(COleVariant(L""));
    ASSERT_TRUE(book.IsValid());
    Cell(Sheet(book), L"A1").SetValue(Text(L"x"));
    // The same target in each round, so SaveAs has to replace the file from the round before;
    // otherwise an earlier paper would be read.
    ASSERT_TRUE(book.SaveAs(Win("paper.xlsx")));
    std::string xml;
    ASSERT_TRUE(Word::ReadPackagePart(Win("paper.xlsx"), "xl/worksheets/sheet1.xml", xml));
    EXPECT_NE(xml.find(std::string("paperSize=\"") + c.szPaper + "\""), std::string::npos) << xml;
  }
}
