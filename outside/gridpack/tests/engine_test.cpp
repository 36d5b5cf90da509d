// The report engine through its entries, loaded at run time as the results
// page loads it. Written PDF files are read back with poppler's tools, an
// independent reader; what a person may look at stays under
// build/test-output/gridpack_tests/.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Gridpack.h"
#include "ExcelAutomation.h"
#include "WordAutomation.h"
#include "afxgdi.h"
#include "testsupport/FileFaults.h"
#include "testsupport/Output.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WriterFaults.h"
#include "win/paths.h"

namespace {

// The engine's entries, found by name.
struct Engine {
  // Null until Load succeeds in opening the library and again after Unload. The entry pointers
  // below point into the library's code, so they may be called only between the two.
  void* lib = nullptr;
  GridpackNewReport NewReport = nullptr;
  GridpackSetLandscape SetLandscape = nullptr;
  GridpackNewPage NewPage = nullptr;
  GridpackSetPrepare SetPrepare = nullptr;
  GridpackAddFieldName AddFieldName = nullptr;
  GridpackSetDataSetS SetDataSetS = nullptr;
  GridpackSetDataSetD SetDataSetD = nullptr;
  GridpackSetDataSetI SetDataSetI = nullptr;
  GridpackSetParamS SetParamS = nullptr;
  GridpackSetReportTitle SetReportTitle = nullptr;
  GridpackAppendSubRpt AppendSubRpt = nullptr;
  GridpackAppendSubRpt2 AppendSubRpt2 = nullptr;
  GridpackAppendSheet AppendSheet = nullptr;
  GridpackPreviewReport PreviewReport = nullptr;
  GridpackSetPicture SetPicture = nullptr;
  GridpackGeneratRpt GeneratRpt = nullptr;
  GridpackPrint Print = nullptr;
  GridpackPrintView PrintView = nullptr;

  // The name is resolved against the current folder, so the tests must run in the folder that
  // holds the library. Being absolute it contains a slash, which makes dlopen open exactly this
  // file instead of searching the system's library folders.
  static std::string LibraryPath() { return std::filesystem::absolute("libGridpack.so").string(); }

  // Opens the library, then looks up each entry by its exported name and counts those not found.
  // The result is true only when all of them are there, so no test meets a null entry pointer.
  // After a failed lookup the library stays open until Unload.
  bool Load() {
    // RTLD_NOW resolves the library's own undefined functions here, so a broken link fails at this
    // call and not in the middle of a test. RTLD_LOCAL keeps its symbols from serving libraries
    // loaded later.
    lib = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    int missing = 0;
    auto find = [&](auto& fn, const char* name) {
      // decltype(fn) is a reference type, because fn is bound by auto&. The reference is removed
      // so that the cast yields the plain function pointer type declared for that member.
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn) ++missing;
    };
    find(NewReport, "NewReport");
    find(SetLandscape, "SetLandscape");
    find(NewPage, "NewPage");
    find(SetPrepare, "SetPrepare");
    find(AddFieldName, "AddFieldName");
    find(SetDataSetS, "SetDataSetS");
    find(SetDataSetD, "SetDataSetD");
    find(SetDataSetI, "SetDataSetI");
    find(SetParamS, "SetParamS");
    find(SetReportTitle, "SetReportTitle");
    find(AppendSubRpt, "AppendSubRpt");
    find(AppendSubRpt2, "AppendSubRpt2");
    find(AppendSheet, "AppendSheet");
    find(PreviewReport, "PreviewReport");
    find(SetPicture, "SetPicture");
    find(GeneratRpt, "GeneratRpt");
    find(Print, "Print");
    find(PrintView, "PrintView");
    return missing == 0;
  }
  // Works after a failed Load too, since a null handle is skipped, and a second call does nothing
  // because the handle is cleared. The entry pointers keep their old values and must not be called
  // afterwards.
  void Unload() {
    if (lib) dlclose(lib);
    lib = nullptr;
  }
};

// Runs a shell command and returns all it wrote to its standard output. The exit status is not
// looked at: a tool that fails or is not installed gives an empty or short text, which the
// searches for expected words then report.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    // Each block is appended with the length fread gave, so zero bytes in the output are kept and
    // the buffer needs no terminator.
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Single quotes keep the shell from splitting the path at blanks or expanding signs in it. The
// path must hold no single quote itself, as that would end the quoting.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The -layout option keeps words that stand side by side on the page on one text line, so a table
// row or a total can be searched as one. Each page's text ends with a form feed, by which a test
// below splits the pages.
std::string PdfText(const std::string& path) { return Capture("pdftotext -layout " + Quoted(path) + " - 2>/dev/null"); }

// Width and height in points of every page.
std::vector<std::pair<int, int>> PageSizes(const std::string& path) {
  // With a page range pdfinfo prints one size line per page; without it, only a single size for
  // the document. The upper bound is just larger than any page count expected here.
  const std::string info = Capture("pdfinfo -f 1 -l 100000 " + Quoted(path) + " 2>/dev/null");
  std::vector<std::pair<int, int>> sizes;
  std::regex re(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), re); it != std::sregex_iterator(); ++it) {
    // Adding 0.5 before cutting off the fraction rounds to the nearest point: 595.28 becomes 595
    // and 841.89 becomes 842, the values of kPortrait.
    sizes.emplace_back(static_cast<int>(std::stod((*it)[1]) + 0.5), static_cast<int>(std::stod((*it)[2]) + 0.5));
  }
  // When no per-page lines were found, the document's single size is repeated for its number of
  // pages. If that cannot be read either, the list stays empty and no comparison with expected
  // pages holds.
  if (sizes.empty()) {
    std::smatch m;
    std::regex pages(R"(Pages: +(\d+))"), size(R"(Page size: +([\d.]+) x ([\d.]+) pts)");
    std::smatch ms;
    if (std::regex_search(info, m, pages) && std::regex_search(info, ms, size)) {
      for (int i = 0; i < std::stoi(m[1]); ++i)
        sizes.emplace_back(static_cast<int>(std::stod(ms[1]) + 0.5), static_cast<int>(std::stod(ms[2]) + 0.5));
    }
  }
  return sizes;
}

// Counts matches that do not overlap, as each search goes on behind the last match: "aa" is found
// twice in "aaaa". The text looked for must not be empty, or the search would stay in place and
// never end.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A4 paper, 210 by 297 mm, in whole points of 1/72 inch, upright and turned.
const std::pair<int, int> kPortrait{595, 842}, kLandscape{842, 595};

// Every test gets a temporary folder and a freshly loaded engine. The tests create reports and do
// not free them one by one; they end with the library in TearDown.
class EngineTest : public testsupport::TempFolderTest {
 protected:
  // A failed assertion here skips the test's body, but GoogleTest still calls TearDown, which is
  // why Unload has to cope with a library that was not opened.
  void SetUp() override { ASSERT_TRUE(e.Load()) << dlerror(); }
  void TearDown() override { e.Unload(); }

  // A template written to the temporary folder; its path in Windows form.
  std::string Template(const std::string& name, const std::string& xml) {
    Write(name, xml);
    // The engine takes narrow strings, so the wide Windows path is passed as UTF-8. The result is
    // a temporary at most call sites, and its c_str() lasts just until the end of the full
    // expression with the call.
    return port::WideToMultiByte(static_cast<LPCWSTR>(Win(name)), CP_UTF8);
  }
  std::string Out(const std::string& name) {
    const auto path = testsupport::OutputPath(name);
    // A file left by an earlier run is removed first. Otherwise a test could read yesterday's
    // output, or find a file where it checks that none was written.
    std::filesystem::remove(path);
    return path.string();
  }

  Engine e;
};

TEST_F(EngineTest, NullAndUnknownHandlesAreIgnored) {
  int local = 0;
  // The second handle is a valid address that NewReport never returned, and too small an object to
  // be read as a report. The engine must therefore tell its own handles from others without
  // looking behind the pointer. The casts give both elements one type, which the list needs.
  for (void* h : {static_cast<void*>(nullptr), static_cast<void*>(&local)}) {
    EXPECT_EQ(e.SetLandscape(h, 1), nullptr);
    EXPECT_EQ(e.NewPage(h), nullptr);
    EXPECT_EQ(e.AddFieldName(h, "Field1"), nullptr);
    EXPECT_EQ(e.SetDataSetS(h, 0, 0, "x"), nullptr);
    EXPECT_EQ(e.SetDataSetD(h, 0, 0, 1.5), nullptr);
    EXPECT_EQ(e.SetDataSetI(h, 0, 0, 1), nullptr);
    EXPECT_EQ(e.SetParamS(h, "P", "x"), nullptr);
    EXPECT_EQ(e.SetReportTitle(h, "t"), nullptr);
    EXPECT_EQ(e.AppendSubRpt(h, h), nullptr);
    EXPECT_EQ(e.AppendSubRpt2(h, h, 0), nullptr);
    EXPECT_EQ(e.AppendSheet(h, h), nullptr);
    EXPECT_EQ(e.SetPicture(h, "PictureBox1", "a.emf"), nullptr);
    // Out deletes the target on each round, so the check after the loop proves that neither handle
    // caused a file to be written.
    EXPECT_EQ(e.GeneratRpt(h, Out("never.pdf").c_str(), 2), 0);
    EXPECT_EQ(e.Print(h, 1), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(testsupport::OutputPath("never.pdf")));
  // A real report with a null or unknown part keeps its content.
  void* r = e.NewReport(Template("a.grf", "<report><text>Only</text></report>").c_str());
  ASSERT_NE(r, nullptr);
  // A refused part gives null even though the first handle is good; a successful append returns
  // the main report instead, as the test of parts in order checks.
  EXPECT_EQ(e.AppendSubRpt(r, nullptr), nullptr);
  EXPECT_EQ(e.AppendSheet(r, &local), nullptr);
  // The three entries the callers never use do nothing.
  EXPECT_EQ(e.SetPrepare(r), nullptr);
  EXPECT_EQ(e.PreviewReport(r), nullptr);
  EXPECT_EQ(e.PrintView(r), nullptr);
  const std::string pdf = Out("only.pdf");
  // Type 2 asks for a PDF. Success here also shows that the refused parts and the calls without
  // effect left the report usable.
  ASSERT_EQ(e.GeneratRpt(r, pdf.c_str(), 2), 1);
  EXPECT_NE(PdfText(pdf).find("Only"), std::string::npos);
}

TEST_F(EngineTest, TemplatesThatCannotBeReadGiveNoReport) {
  Write("empty.grf", "");
  // The text and report elements are never closed, so a reader that kept what it had parsed so far
  // would wrongly accept this file.
  Write("broken.grf", "<report><text>cut");
  EXPECT_EQ(e.NewReport(nullptr), nullptr);
  EXPECT_EQ(e.NewReport(""), nullptr);
  for (const char* name : {"missing.grf", "empty.grf", "broken.grf"}) {
    EXPECT_EQ(e.NewReport(port::WideToMultiByte(static_cast<LPCWSTR>(Win(name)), CP_UTF8).c_str()), nullptr) << name;
  }
  // Windows form with other case finds the file, as the program folder's paths do.
  MakeFolder("Report");
  // A report element without blocks is a valid template, and the file name needs no extension.
  Write("Report/null", "<report/>");
  // The folder on disk is "Report". Linux file names are case-sensitive, so the engine must
  // translate the backslash and also look the name up without regard to case.
  const std::string path = port::WideToMultiByte(static_cast<LPCWSTR>(Win(L"REPORT\\null")), CP_UTF8);
  EXPECT_NE(e.NewReport(path.c_str()), nullptr);
}

TEST_F(EngineTest, PdfShowsEveryBlockWithParametersFieldsAndTotal) {
  void* r = e.NewReport(Template("q.grf", R"(<report>
  <heading parameter="TitleQ"/>
  <heading/>
  <heading parameter="Unset"/>
  <text>Prices in euro</text>
  <table>
    <column field="Field1" parameter="Parameter1" width="15"/>
    <column field="Field2" head="Item" width="60"/>
    <column field="Field9" parameter="Parameter9" width="30" align="right"/>
    <column field="Field5" parameter="ParameterUnset" width="20"/>
  </table>
  <total field="Field9" label="Parameter10"/>
</report>)")
                            .c_str());
  ASSERT_NE(r, nullptr);
  // The order of these calls sets the data set's column numbers: Field1 is 0, Field2 is 1, Field5
  // is 2 and Field9 is 3. The template places Field9 before Field5, so columns are matched by name
  // and not by position.
  for (const char* f : {"Field1", "Field2", "Field5", "Field9"}) e.AddFieldName(r, f);
  // Setters return the report they were given, which lets later tests nest calls such as NewPage
  // and SetLandscape.
  EXPECT_EQ(e.SetParamS(r, "TitleQ", "Project Quotation"), r);
  e.SetParamS(r, "Parameter1", "No.");
  e.SetParamS(r, "Parameter9", "Amount");
  e.SetParamS(r, "Parameter10", "Total Amount");
  e.SetReportTitle(r, "Quotation title");
  // The first item holds a Greek letter as a two-byte UTF-8 sequence. The byte 0xff in the second
  // can begin no sequence and must come out as U+FFFD, with the text around it intact. The blank
  // after the escape matters: a hex escape takes in every hex digit that follows, and the "b" of
  // "byte" is one.
  const struct {
    int no;
    const char* item;
    double amount;
  } rows[] = {{1, "HPX-224 \xcf\x86 9.52", 1250.5}, {2, "Bad \xff byte kept", 99.25}, {3, "WRC-10", 30}};
  for (int i = 0; i < 3; ++i) {
    e.SetDataSetI(r, i, 0, rows[i].no);
    e.SetDataSetS(r, i, 1, rows[i].item);
    e.SetDataSetD(r, i, 3, rows[i].amount);
  }
  e.SetDataSetS(r, 1, 2, "13");  // a text quantity
  // Negative row or column numbers must leave the data set unchanged; the search for "ignored"
  // further down confirms it.
  e.SetDataSetS(r, -1, 0, "ignored");
  e.SetDataSetS(r, 0, -1, "ignored");
  const std::string pdf = Out("blocks.pdf");
  ASSERT_EQ(e.GeneratRpt(r, pdf.c_str(), 2), 1);
  const std::string text = PdfText(pdf);
  // The words in reading order. "99.25" comes before "13" because the template puts Field9 left of
  // Field5. The total is 1250.5 + 99.25 + 30 = 1379.75, and the quantity 13 belongs to another
  // field and is not in it.
  const char* inOrder[] = {"Project Quotation", "Quotation title", "Prices in euro", "No.", "Item", "Amount",
                           "HPX-224 \xcf\x86 9.52", "1250.5", "Bad \xef\xbf\xbd byte kept", "99.25", "13",
                           "WRC-10", "30", "Total Amount", "1379.75"};
  size_t at = 0;
  for (const char* want : inOrder) {
    const size_t found = text.find(want, at);
    ASSERT_NE(found, std::string::npos) << want << " missing or out of order in:\n" << text;
    // The next search starts behind the beginning of this match, so each word must appear after
    // the one before it. This is how the loop checks order as well as presence.
    at = found + 1;
  }
  EXPECT_EQ(text.find("ignored"), std::string::npos);
  EXPECT_EQ(PageSizes(pdf), (std::vector<std::pair<int, int>>{kPortrait}));
}

TEST_F(EngineTest, PartsFollowInOrderWithPagesAndOrientation) {
  const std::string one = Template("one.grf", "<report><heading/></report>");
  const std::string wide = Template("wide.grf", "<report orientation=\"landscape\"><heading/></report>");
  void* main = e.NewReport(one.c_str());
  e.SetReportTitle(main, "Main");
  auto part = [&](const std::string& tpl, const char* title) {
    void* p = e.NewReport(tpl.c_str());
    e.SetReportTitle(p, title);
    return p;
  };
  // Same page; a new page; a turned page (without NewPage); back upright;
  // a landscape container whose part inherits the orientation; a sheet.
  void* a = part(one, "PartA");
  void* b = e.NewPage(part(one, "PartB"));
  // PartC has its own orientation but no NewPage. A page cannot change its orientation midway, so
  // the turn alone must start a new one.
  void* c = e.SetLandscape(part(one, "PartC"), 1);
  // PartD sets no orientation and takes the main report's upright one, not that of PartC drawn
  // before it. Going back upright starts the fourth page.
  void* d = part(one, "PartD");
  void* box = e.SetLandscape(e.NewPage(part(one, "Box")), 1);
  // Inner sets no orientation of its own and its template has none, so it takes the landscape of
  // the container it hangs in.
  e.AppendSubRpt(box, part(one, "Inner"));
  void* f = part(wide, "PartF");
  EXPECT_EQ(e.AppendSubRpt(main, a), main);
  e.AppendSubRpt(main, b);
  e.AppendSubRpt2(main, c, 0);
  e.AppendSubRpt(main, d);
  e.AppendSheet(main, box);
  e.AppendSheet(main, e.NewPage(f));
  const std::string pdf = Out("parts.pdf");
  ASSERT_EQ(e.GeneratRpt(main, pdf.c_str(), 7), 1);  // another type writes PDF
  const auto sizes = PageSizes(pdf);
  // Page by page: Main with PartA, PartB, PartC turned, PartD upright, Box with Inner turned, and
  // PartF turned by its template.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{kPortrait, kPortrait, kLandscape, kPortrait, kLandscape, kLandscape}));
  const std::string text = PdfText(pdf);
  std::vector<std::string> pages;
  // Each page ends with a form feed, so the text between two of them is one page. What follows the
  // last one is no page and is left out.
  for (size_t from = 0, to; (to = text.find('\f', from)) != std::string::npos; from = to + 1)
    pages.push_back(text.substr(from, to - from));
  // Stops the test here when the count is wrong, since the checks below index the pages directly.
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_NE(pages[0].find("PartA"), std::string::npos);
  EXPECT_NE(pages[0].find("Main"), std::string::npos);
  EXPECT_NE(pages[1].find("PartB"), std::string::npos);
  EXPECT_NE(pages[2].find("PartC"), std::string::npos);
  EXPECT_NE(pages[3].find("PartD"), std::string::npos);
  EXPECT_NE(pages[4].find("Inner"), std::string::npos);
  EXPECT_NE(pages[5].find("PartF"), std::string::npos);
}

TEST_F(EngineTest, LoopsOfPartsAreRefused) {
  const std::string tpl = Template("t.grf", "<report><heading/></report>");
  void* a = e.NewReport(tpl.c_str());
  void* b = e.NewReport(tpl.c_str());
  e.SetReportTitle(a, "LoopA");
  e.SetReportTitle(b, "LoopB");
  e.AppendSubRpt(a, b);
  // At this point b is already a part of a, so adding a to b would close a circle, and drawing it
  // would not end by itself. The next line tries the shortest circle, a report in itself.
  e.AppendSubRpt(b, a);
  e.AppendSheet(a, a);
  const std::string pdf = Out("loop.pdf");
  ASSERT_EQ(e.GeneratRpt(a, pdf.c_str(), 2), 1);
  const std::string text = PdfText(pdf);
  // One occurrence each: the first append took effect and the two that would close a loop did not.
  EXPECT_EQ(Count(text, "LoopA"), 1u);
  EXPECT_EQ(Count(text, "LoopB"), 1u);
}

// A part appended twice at each of forty levels stands for 2^40 parts: the
// outputs draw a bounded number of them and end.
TEST_F(EngineTest, PartsAppendedManyTimesOverEndInBoundedTime) {
  const std::string empty = Template("e.grf", "<report/>");
  void* top = e.NewReport(Template("top.grf", "<report><text>Top</text></report>").c_str());
  void* level = top;
  // Each level holds the next one twice, once as a part and once as a sheet, so the number of
  // paths doubles per level. Forty levels stay below kMaxAppendDepth, 64, so the depth limit does
  // not end the drawing early and kMaxPartVisits has to.
  for (int i = 0; i < 40; ++i) {
    void* next = e.NewReport(empty.c_str());
    e.AppendSubRpt(level, next);
    e.AppendSheet(level, next);
    level = next;
  }
  // The first pair is written with its type so that the list's element type can be deduced; the
  // others convert to it. The numbers choose the output: 2 is PDF, 4 the word processor and 1 the
  // spreadsheet. Reaching the limit still counts as success.
  for (const auto& [type, name] : {std::pair<int, const char*>{2, "many.pdf"}, {4, "many.docx"}, {1, "many.xlsx"}}) {
    EXPECT_EQ(e.GeneratRpt(top, Out(name).c_str(), type), 1) << name;
  }
}

TEST_F(EngineTest, LongTablesBreakOverPagesWithTheirHeadRepeated) {
  void* r = e.NewReport(Template("long.grf",
                                 "<report><table><column field=\"Field1\" head=\"HeadNo\" width=\"30\"/>"
                                 "<column field=\"Field2\" head=\"HeadText\" width=\"100\"/></table></report>")
                            .c_str());
  e.AddFieldName(r, "Field1");
  e.AddFieldName(r, "Field2");
  const int rows = 10000;
  for (int i = 0; i < rows; ++i) {
    e.SetDataSetI(r, i, 0, i + 1);
    // One row in the middle is taller than the others, so page breaks cannot rest on a fixed
    // number of rows per page.
    e.SetDataSetS(r, i, 1, i == 5000 ? "a long text that wraps over several lines of its narrow cell, word by word, "
                                       "and still stays in one row of the table"
                                     : "row");
  }
  const std::string pdf = Out("long.pdf");
  ASSERT_EQ(e.GeneratRpt(r, pdf.c_str(), 2), 1);
  const auto pages = PageSizes(pdf).size();
  EXPECT_GT(pages, 100u);
  const std::string text = PdfText(pdf);
  // The table starts on the first page and runs to the last, so its head must appear exactly once
  // on each.
  EXPECT_EQ(Count(text, "HeadNo"), pages);
  EXPECT_NE(text.find("10000"), std::string::npos);
  // Found only while these three words stand on one line of the cell, so the result depends on the
  // 100 mm column width in the template.
  EXPECT_NE(text.find("word by word"), std::string::npos);
}

// Texts without a blank to break at, far wider than their cell or the page
// (a column head, a cell, a heading and a text block of 100,000 characters),
// are broken at the cell and cut where its height ends: every word of the PDF
// lies inside its page, and each page holds a bounded part of them.
TEST_F(EngineTest, TextsWiderThanTheirCellAreBrokenAtIt) {
  const std::string huge(100000, 'M');
  void* r = e.NewReport(Template("wide.grf", "<report><heading parameter=\"Big\"/><text>" + huge +
                                                 "</text><table><column field=\"Field1\" parameter=\"Head\" width=\"30\"/>"
                                                 "<column field=\"Field2\" head=\"Short\" width=\"40\"/></table></report>")
                            .c_str());
  ASSERT_NE(r, nullptr);
  e.AddFieldName(r, "Field1");
  e.AddFieldName(r, "Field2");
  e.SetParamS(r, "Big", huge.c_str());
  e.SetParamS(r, "Head", huge.c_str());
  for (int i = 0; i < 150; ++i) {
    e.SetDataSetI(r, i, 0, i + 1);
    // Row 3 alone has the huge cell. The rows behind it must still be drawn, which the search for
    // the last number, 150, checks at the end.
    e.SetDataSetS(r, i, 1, i == 3 ? huge.c_str() : "row");
  }
  const std::string pdf = Out("wide-texts.pdf");
  ASSERT_EQ(e.GeneratRpt(r, pdf.c_str(), 2), 1);
  // With -bbox the tool lists every word with the corners of its rectangle, under an element for
  // its page, one element to a line.
  const std::string boxes = Capture("pdftotext -bbox " + Quoted(pdf) + " - 2>/dev/null");
  const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  // The coordinates may carry a minus sign, so a word left of or above the page is matched and
  // fails the checks below instead of being passed over. The raw strings need the "re" delimiter
  // because the patterns contain a closing bracket followed by a quote, which would end a plain
  // one.
  const std::regex word(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  // The size of the page read last. Words follow their page's element, so each is compared with
  // its own page.
  double width = 0, height = 0;
  size_t nPages = 0, nWords = 0, nCharacters = 0;
  std::istringstream in(boxes);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, page)) {
      width = std::stod(m[1]);
      height = std::stod(m[2]);
      ++nPages;
    } else if (std::regex_search(line, m, word)) {
      ++nWords;
      // Counts the shown characters for the bound after the loop. The head is repeated on every
      // page, so drawing it uncut would add 100,000 characters per page, far over the 8,000
      // allowed.
      nCharacters += m[5].length();
      EXPECT_GE(std::stod(m[1]), 0) << line;
      EXPECT_GE(std::stod(m[2]), 0) << line;
      EXPECT_LE(std::stod(m[3]), width) << line;
      EXPECT_LE(std::stod(m[4]), height) << line;
    }
  }
  EXPECT_GT(nPages, 1u);
  // The 150 row numbers alone give 150 words, so with the "row" cells and the head there must be
  // more.
  EXPECT_GT(nWords, 150u);
  // Each page shows no more than its cells and lines can hold.
  EXPECT_LT(nCharacters, nPages * 8000) << nPages << " pages";
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Short"), std::string::npos);
  EXPECT_NE(text.find("150"), std::string::npos);
}

TEST_F(EngineTest, PicturesArePlayedBackOrDrawnAndDamagedOnesLeftOut) {
  // A metafile with a text in it, and a small bitmap.
  const std::string emf = Native("diagram.emf");
  {
    // The block ends the device context before the engine reads the file. CloseEnhanced completes
    // the metafile on disk, and DeleteEnhMetaFile releases the handle only; the file stays.
    CMetaFileDC mf;
    ASSERT_TRUE(mf.CreateEnhanced(nullptr, CString(port::MultiByteToWide(emf, CP_UTF8).c_str()), nullptr, nullptr));
    mf.Rectangle(0, 0, 400, 200);
    mf.TextOut(20, 80, CString(L"EmfMark"));
    DeleteEnhMetaFile(mf.CloseEnhanced());
  }
  struct {
    // The pixels follow the header directly, as WriteBmpFile gets both as one block. A bitmap row
    // is padded to a multiple of four bytes; 4 pixels of 3 bytes make 12, so no padding is needed.
    BITMAPINFOHEADER h;
    unsigned char px[4 * 4 * 3];
  } dib{};
  dib.h.biSize = sizeof dib.h;
  dib.h.biWidth = 4;
  dib.h.biHeight = 4;
  dib.h.biPlanes = 1;
  dib.h.biBitCount = 24;
  for (unsigned char& p : dib.px) p = 0x80;
  ASSERT_TRUE(port::WriteBmpFile(Win("unit.bmp"), &dib, sizeof dib));
  // The length 8 is given because the literal contains zero bytes, at which a plain conversion
  // would stop. The signature lands at offset 8 + 32 = 40, where a metafile has it, but the file
  // ends after 64 bytes while its header claims 0x6c, that is 108. It looks like a metafile and
  // can only be refused by checking sizes.
  Write("damaged.emf", std::string("\x01\0\0\0\x6c\0\0\0", 8) + std::string(32, '\0') + " EMF" + std::string(20, '\xff'));
  Write("damaged.bmp", "BM\x10\0\0\0garbage");
  const std::string tpl = Template("pic.grf",
                                   "<report><heading/><picture box=\"PictureBox1\" width=\"120\" height=\"60\"/>"
                                   "<picture box=\"PictureBox2\" width=\"20\" height=\"20\"/></report>");
  auto page = [&](const char* title, const std::string& first, const std::string& second) {
    // Each of the three reports starts a page of its own, so good, damaged and missing pictures do
    // not share one.
    void* p = e.NewPage(e.NewReport(tpl.c_str()));
    e.SetReportTitle(p, title);
    e.SetPicture(p, "PictureBox1", first.c_str());
    e.SetPicture(p, "PictureBox2", second.c_str());
    return p;
  };
  auto win = [&](const std::string& name) { return port::WideToMultiByte(static_cast<LPCWSTR>(Win(name)), CP_UTF8); };
  void* main = page("Good", win("diagram.emf"), win("unit.bmp"));
  e.AppendSubRpt(main, page("Damaged", win("damaged.emf"), win("damaged.bmp")));
  e.AppendSubRpt(main, page("Missing", win("none.emf"), ""));
  const std::string pdf = Out("pictures.pdf");
  // Pictures that cannot be shown do not make the output fail; the report is written without them.
  ASSERT_EQ(e.GeneratRpt(main, pdf.c_str(), 2), 1);
  const std::string text = PdfText(pdf);
  // The mark is found as text, so the metafile was played back into the PDF and not turned into a
  // bitmap. Once means that just the good page shows it.
  EXPECT_EQ(Count(text, "EmfMark"), 1u) << text;
  EXPECT_NE(text.find("Missing"), std::string::npos);
  const std::string images = Capture("pdfimages -list " + Quoted(pdf) + " 2>/dev/null");
  EXPECT_GE(Count(images, "image"), 1u) << images;
}

TEST_F(EngineTest, AnUnwritableTargetGivesZeroAndKeepsTheOldFile) {
  void* r = e.NewReport(Template("t.grf", "<report><text>New</text></report>").c_str());
  Write("old.pdf", "old");
  MakeReadOnly("old.pdf");
  MakeFolder("folder");
  // Three different causes: the folder does not exist, the existing file is read-only, and the
  // target's name belongs to a folder.
  for (const std::string& target : {Native("nofolder/out.pdf"), Native("old.pdf"), Native("folder")}) {
    EXPECT_EQ(e.GeneratRpt(r, target.c_str(), 2), 0) << target;
  }
  EXPECT_EQ(Read("old.pdf"), "old");
  // A full disk: the write fails part way, the old file stays.
  Write("full.pdf", "old");
  {
    // Files may not grow past 200 bytes within this scope, which is too little for the PDF. The
    // old content can survive only if the new document is written elsewhere first and takes the
    // name once complete.
    testsupport::FileSizeLimit limit(200);
    EXPECT_EQ(e.GeneratRpt(r, Native("full.pdf").c_str(), 2), 0);
  }
  EXPECT_EQ(Read("full.pdf"), "old");
  // A writable file is replaced by the complete new one; no temporary stays.
  Write("ok.pdf", "old");
  ASSERT_EQ(e.GeneratRpt(r, Native("ok.pdf").c_str(), 2), 1);
  EXPECT_NE(PdfText(Native("ok.pdf")).find("New"), std::string::npos);
  // The five entries are t.grf, old.pdf, folder, full.pdf and ok.pdf. A sixth would be a temporary
  // file left behind by one of the writes, failed or not.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path()), std::filesystem::directory_iterator()), 5);
}

// Every output that could not be written says why through the last error: a
// missing folder, a folder that may not be written to, a full disk.
TEST_F(EngineTest, AnUnwritableTargetSaysWhy) {
  void* r = e.NewReport(Template("t.grf", "<report><text>New</text></report>").c_str());
  MakeFolder("locked");
  const struct {
    int nType;
    const char* szExt;
  } outputs[] = {{2, ".pdf"}, {4, ".docx"}, {1, ".xlsx"}};
  for (const auto& output : outputs) {
    // Names the output in every failure message of this round, as the same checks run for all
    // three.
    SCOPED_TRACE(output.szExt);
    // Cleared first, so that the code read after the call comes from this call and not from the
    // round before.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(e.GeneratRpt(r, Native(std::string("nofolder/out") + output.szExt).c_str(), output.nType), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    ::chmod(Native("locked").c_str(), 0555);
    {
      // Permission bits do not stop an account such as root, so this object is held while the
      // engine tries to write to the 0555 folder.
      testsupport::WithoutRightsOverride rights;
      EXPECT_EQ(e.GeneratRpt(r, Native(std::string("locked/out") + output.szExt).c_str(), output.nType), 0);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    ::chmod(Native("locked").c_str(), 0755);
    {
      testsupport::FileSizeLimit limit(200);
      EXPECT_EQ(e.GeneratRpt(r, Native(std::string("full") + output.szExt).c_str(), output.nType), 0);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    }
    // Written, the error is cleared.
    EXPECT_EQ(e.GeneratRpt(r, Native(std::string("ok") + output.szExt).c_str(), output.nType), 1);
    // The last error was ERROR_DISK_FULL just before, so success has to reset it and not merely
    // leave it alone.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  }
}

// Each file the engine writes under a full disk, a read-only folder, a folder
// in the file's place and a link: the old file stays, or the file behind the
// link gets the whole new document.
TEST_F(EngineTest, EveryOutputKeepsTheOldFileUnderFaults) {
  void* r = e.NewReport(Template("t.grf", "<report><text>New</text></report>").c_str());
  const auto generate = [&](int nType) {
    // nType is copied because it is a parameter of the outer lambda and gone once that returns;
    // the report, by contrast, outlives every use of the returned function. It also turns the
    // engine's 1 or 0 into a bool.
    return [&, nType](const std::filesystem::path& target) { return e.GeneratRpt(r, target.c_str(), nType) == 1; };
  };
  // Both office formats are ZIP packages, which begin with this four-byte signature. A shorter
  // file does not compare equal.
  const auto isZip = [](const std::string& bytes) { return bytes.compare(0, 4, "PK\x03\x04") == 0; };
  const testsupport::WriterCase cases[] = {
      {"PDF", "report.pdf", generate(2), [](const std::string& bytes) { return bytes.compare(0, 5, "%PDF-") == 0; }},
      {"word processor", "report.docx", generate(4), isZip},
      {"spreadsheet", "report.xlsx", generate(1), isZip},
  };
  for (const auto& c : cases) testsupport::ExpectWriterKeepsOldFile(c);
}

TEST_F(EngineTest, PrintDrawsThePagesOnThePrinter) {
  // These settings belong to the process and not to this test, so they are put back at the end;
  // the next test that prints would otherwise write into this folder.
  port::SetPrintToFileOnly(true);
  const auto folder = testsupport::FreshOutputFolder("printed");
  port::SetPrintToFileFolder(testsupport::WinPath(folder));
  void* r = e.NewReport(Template("t.grf", "<report><heading/><text>Printed page</text></report>").c_str());
  e.SetReportTitle(r, "Print title");
  // The part has no NewPage but is turned, so it needs a second sheet of paper; that gives the two
  // pages counted below.
  e.AppendSubRpt(r, e.SetLandscape(e.NewReport(Template("u.grf", "<report><text>Wide</text></report>").c_str()), 1));
  ASSERT_EQ(e.Print(r, 1), 1);
  const std::string file = port::NativePath(static_cast<LPCWSTR>(port::LastPrintFile()));
  ASSERT_FALSE(file.empty());
  EXPECT_NE(PdfText(file).find("Printed page"), std::string::npos);
  EXPECT_EQ(PageSizes(file).size(), 2u);
  port::SetPrintToFileFolder(CString());
  port::SetPrintToFileOnly(false);
}

// Reports live until the library is unloaded, and unloading frees them all:
// loading, filling and unloading many times keeps the heap flat.
TEST(EngineLifetime, UnloadingFreesEveryReport) {
  // This test does without the EngineTest fixture, which would keep the library open itself.
  // dlclose unloads a library only when its last handle is closed, so the cycles below would then
  // not unload it.
  testsupport::TempFolder folder;
  folder.Write("t.grf", "<report><table><column field=\"Field1\"/></table></report>");
  const std::string tpl = folder.Native("t.grf");
  auto cycle = [&] {
    Engine e;
    ASSERT_TRUE(e.Load());
    for (int i = 0; i < 200; ++i) {
      void* r = e.NewReport(tpl.c_str());
      e.AddFieldName(r, "Field1");
      // One cycle stores 200 x 50 = 10,000 cells. The text has 37 characters, which at four bytes
      // each with the terminator is 152 bytes, so the texts alone take about 1.5 MB. A single
      // cycle kept in memory would already pass the limit of 1 MiB.
      for (int row = 0; row < 50; ++row) e.SetDataSetS(r, row, 0, "some text that takes room in the heap");
    }
    e.Unload();
  };
  // The first cycles let allocations that happen once per process settle, so they are not counted
  // as growth.
  for (int i = 0; i < 3; ++i) cycle();
  // uordblks counts the bytes in use, not memory that was freed and is held for reuse.
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 20; ++i) cycle();
  const size_t after = mallinfo2().uordblks;
  // One cycle holds several megabytes; twenty kept would be far above this.
  EXPECT_LT(after, before + 1024 * 1024) << before << " -> " << after;
}

}  // namespace

namespace {

// The templates the program folder ships: each one loads, and the names the
// results page sets on them show where they belong.
TEST_F(EngineTest, ShippedTemplatesLoadAndShowTheirNames) {
  // The build defines this folder, so the test reads the real templates and not copies in the
  // temporary folder.
  const std::string folder = GRIDPACK_TEMPLATE_FOLDER;
  for (const char* name : {"Report/main.grf", "Report/Overview.grf", "Report/MaterialList.grf", "Report/title2.grf",
                           "Report/title3.grf", "Report/indoor1-1.grf", "Report/indoor1-2.grf", "Report/indoor2-1.grf",
                           "Report/indoor2-2.grf", "Report/indoor2-3.grf", "Report/indoor2-4.grf", "Report/C2.grf",
                           "Report/pipe.grf", "Report/C3T.grf", "Report/C2T.grf", "Report/mainpic.grf", "Report/pic.grf",
                           "Report/Quotation.grf", "Report/null", "res/Report/null.grf"}) {
    EXPECT_NE(e.NewReport((folder + "/" + name).c_str()), nullptr) << name;
  }
  void* main = e.NewReport((folder + "/Report/main.grf").c_str());
  e.SetParamS(main, "Titlemain", "VRF Selection Result");
  void* specs = e.NewReport((folder + "/Report/indoor1-1.grf").c_str());
  e.AddFieldName(specs, "Field1");
  e.SetParamS(specs, "PWeight", "Weight");
  // A column's unit parameter is shown behind its head, so "Weight" and "(kg)" must appear
  // together as "Weight (kg)".
  e.SetParamS(specs, "BRACKET_UNIT_WEIGHT", "(kg)");
  e.SetDataSetS(specs, 0, 0, "IU1");
  e.AppendSubRpt2(main, e.NewPage(e.SetLandscape(specs, 1)), 0);
  void* container = e.NewReport((folder + "/res/Report/null.grf").c_str());
  void* quote = e.NewReport((folder + "/Report/Quotation.grf").c_str());
  // The quotation is filled after it was appended. This works because a part refers to its report
  // and holds no copy, so values set until the output is made are shown.
  e.AppendSubRpt(container, quote);
  for (int i = 1; i <= 10; ++i) e.AddFieldName(quote, ("Field" + std::to_string(i)).c_str());
  e.SetParamS(quote, "TitleQ", "Project Quotation");
  const double amounts[] = {12000, 315.5, 78};
  for (int row = 0; row < 3; ++row) {
    e.SetDataSetI(quote, row, 0, row + 1);
    // Column 8 is Field9, as the loop above adds Field1 to Field10 as columns 0 to 9. The total is
    // 12000 + 315.5 + 78 = 12393.5.
    e.SetDataSetD(quote, row, 8, amounts[row]);
  }
  e.SetParamS(quote, "Parameter10", "Total Amount");
  e.AppendSheet(main, e.SetLandscape(e.NewPage(container), 1));
  const std::string pdf = Out("shipped.pdf");
  ASSERT_EQ(e.GeneratRpt(main, pdf.c_str(), 2), 1);
  const std::string text = PdfText(pdf);
  // "Unit price" is set nowhere in this test, so it must come from the template's own text.
  for (const char* want : {"VRF Selection Result", "Weight (kg)", "IU1", "Project Quotation", "Unit price", "Total Amount 12393.5"}) {
    EXPECT_NE(text.find(want), std::string::npos) << want << " in:\n" << text;
  }
  // The main report upright, the specifications turned, and the container turned with the
  // quotation inside it on the same page.
  EXPECT_EQ(PageSizes(pdf), (std::vector<std::pair<int, int>>{kPortrait, kLandscape, kLandscape}));
}

}  // namespace

namespace {

// Reads one file out of a written office package. For a part that the package does not have the
// text stays empty, which the tests use to show that a picture was left out.
std::string Part(const std::string& package, const char* part) {
  std::string content;
  Word::ReadPackagePart(CString(port::MultiByteToWide(package, CP_UTF8).c_str()), part, content);
  return content;
}

// The word-processor output: a section for every page the report starts,
// with its orientation; heads repeated; pictures embedded.
TEST_F(EngineTest, DocxHasASectionPerPageWithItsOrientation) {
  const std::string emf = Native("d.emf");
  {
    CMetaFileDC mf;
    ASSERT_TRUE(mf.CreateEnhanced(nullptr, CString(port::MultiByteToWide(emf, CP_UTF8).c_str()), nullptr, nullptr));
    mf.Rectangle(0, 0, 300, 100);
    DeleteEnhMetaFile(mf.CloseEnhanced());
  }
  void* main = e.NewReport(Template("m.grf", "<report><heading parameter=\"Titlemain\"/><text>Intro</text></report>").c_str());
  e.SetParamS(main, "Titlemain", "Main Title");
  void* table = e.NewReport(Template("t.grf",
                                     "<report><heading/><table><column field=\"Field1\" head=\"HeadA\"/>"
                                     "<column field=\"Field2\" parameter=\"P2\"/></table>"
                                     "<total field=\"Field2\" label=\"Sum\"/></report>")
                                .c_str());
  e.SetReportTitle(table, "Wide part");
  e.AddFieldName(table, "Field1");
  e.AddFieldName(table, "Field2");
  e.SetParamS(table, "P2", "HeadB");
  e.SetParamS(table, "Sum", "Total Amount");
  // These signs have a meaning in XML, so the document must hold them escaped; the list below
  // looks for the escaped form.
  e.SetDataSetS(table, 0, 0, "A & <b>");
  e.SetDataSetD(table, 0, 1, 2.5);
  // Row 1 gets no value in column 0, so the table has an empty cell there. The total of the second
  // field is 2.5 + 4 = 6.5.
  e.SetDataSetI(table, 1, 1, 4);
  void* pic = e.NewReport(Template("p.grf", "<report><picture box=\"PictureBox1\" width=\"100\" height=\"50\"/></report>").c_str());
  e.SetPicture(pic, "PictureBox1", emf.c_str());
  // A damaged metafile is left out.
  // (a header with a frame of 10 by 5 mm, then records that run past the end)
  std::string damaged("\x01\0\0\0\x6c\0\0\0", 8);
  damaged += std::string(16, '\0');
  // The four numbers go in as raw 4-byte values. With the 24 bytes before them they end at offset
  // 40, where the signature has to stand, so the header gets past a first look and the damage lies
  // behind it.
  for (int v : {0, 0, 1000, 500}) damaged += std::string(reinterpret_cast<const char*>(&v), 4);
  damaged += " EMF" + std::string(60, '\xff');
  Write("bad.emf", damaged);
  void* bad = e.NewReport(Template("p2.grf", "<report><picture box=\"PictureBox1\"/></report>").c_str());
  e.SetPicture(bad, "PictureBox1", Native("bad.emf").c_str());
  // The damaged picture's part has neither a new page nor an orientation, so it stays in the
  // section of the good picture and adds none.
  e.AppendSubRpt(pic, bad);
  e.AppendSubRpt2(main, e.SetLandscape(table, 1), 0);
  e.AppendSheet(main, e.NewPage(pic));
  const std::string docx = Out("sections.docx");
  ASSERT_EQ(e.GeneratRpt(main, docx.c_str(), 4), 1);
  const std::string xml = Part(docx, "word/document.xml");
  size_t at = 0;
  // A word-processor section is described at its end. The first section mark therefore follows
  // "Intro", and the landscape mark comes after the table's total and not before its heading.
  for (const char* want : {"Main Title", "Intro", "<w:sectPr>", "Wide part", "<w:tblHeader/>", "HeadA", "HeadB",
                           "A &amp; &lt;b&gt;", "2.5", "4", "Total Amount  6.5", "w:orient=\"landscape\"", "r:embed=\"rIdPicture1\"", "<w:sectPr>"}) {
    const size_t found = xml.find(want, at);
    ASSERT_NE(found, std::string::npos) << want << " missing or out of order in:\n" << xml;
    at = found + 1;
  }
  // One section each for the main report, the turned table and the pictures.
  EXPECT_EQ(Count(xml, "<w:sectPr>"), 3u);
  EXPECT_EQ(Count(xml, "w:orient=\"landscape\""), 1u);
  EXPECT_FALSE(Part(docx, "word/media/picture1.emf").empty());
  // The damaged metafile is not stored in the package either, so no reference to it can be left
  // hanging.
  EXPECT_TRUE(Part(docx, "word/media/picture2.emf").empty());
  EXPECT_NE(Part(docx, "word/_rels/document.xml.rels").find("rIdPicture1"), std::string::npos);
  // An unwritable target gives 0.
  EXPECT_EQ(e.GeneratRpt(main, Native("nofolder/x.docx").c_str(), 4), 0);
}

}  // namespace

namespace {

// Reads a cell as text, so numbers and texts can be compared in one table. %g drops trailing
// zeros, giving "2" and "3.5". A cell holding anything else, an empty one included, gives an empty
// string.
CString CellOf(Excel::_Worksheet& sheet, const wchar_t* name) {
  COleVariant v = sheet.GetRange(COleVariant(name), COleVariant(L"")).GetValue();
  if (v.vt == VT_R8) {
    CString s;
    s.Format(L"%g", v.dblVal);
    return s;
  }
  return v.vt == VT_BSTR ? CString(v.bstrVal) : CString();
}

// The spreadsheet output: the report and its parts one below the other, a
// sheet for every part appended as a sheet, pictures as bitmap twins.
TEST_F(EngineTest, XlsxHasASheetPerAppendedSheet) {
  // A metafile with its bitmap twin beside it.
  struct {
    // A row of 8 pixels with 3 bytes each takes 24 bytes, a multiple of four, so it needs no
    // padding. The pixels stay zero.
    BITMAPINFOHEADER h;
    unsigned char px[8 * 4 * 3];
  } dib{};
  dib.h.biSize = sizeof dib.h;
  dib.h.biWidth = 8;
  dib.h.biHeight = 4;
  dib.h.biPlanes = 1;
  dib.h.biBitCount = 24;
  ASSERT_TRUE(port::WriteBmpFile(Win("System0.bmp"), &dib, sizeof dib));
  // The content is no metafile at all, so a picture in the workbook can have come from the bitmap
  // only.
  Write("System0.emf", "not read: the spreadsheet takes the bitmap");
  const std::string table = Template("t.grf",
                                     "<report><heading/><table><column field=\"Field1\" head=\"Model\"/>"
                                     "<column field=\"Field2\" parameter=\"P2\" unit=\"U2\"/></table>"
                                     "<total field=\"Field2\" label=\"Sum\"/></report>");
  void* main = e.NewReport(table.c_str());
  e.SetReportTitle(main, "Result");
  e.AddFieldName(main, "Field1");
  e.AddFieldName(main, "Field2");
  e.SetParamS(main, "P2", "Qty");
  e.SetParamS(main, "U2", "(pcs)");
  e.SetParamS(main, "Sum", "Total");
  e.SetDataSetS(main, 0, 0, "HPX-224");
  e.SetDataSetI(main, 0, 1, 2);
  // A cell that starts with an equals sign would be calculated if it were written as a formula and
  // show 3. A4 must show the text itself.
  e.SetDataSetS(main, 1, 0, "=1+2");  // a text, never a formula
  e.SetDataSetD(main, 1, 1, 3.5);
  e.SetLandscape(main, 1);
  auto sheetPart = [&](const char* title) {
    void* p = e.NewReport(Template("s.grf", "<report><heading/><picture box=\"PictureBox1\" width=\"80\" height=\"40\"/></report>").c_str());
    e.SetReportTitle(p, title);
    return p;
  };
  void* sys1 = sheetPart("System1");
  e.SetPicture(sys1, "PictureBox1", port::WideToMultiByte(static_cast<LPCWSTR>(Win("System0.emf")), CP_UTF8).c_str());
  // Has the table template but no fields or data, so it adds a heading and a table head below the
  // picture on the same sheet.
  void* inner = e.NewReport(table.c_str());
  e.SetReportTitle(inner, "Inner part");
  e.AppendSubRpt(sys1, inner);
  e.AppendSheet(main, sys1);
  // Sheet names may not contain these signs nor be longer than 31 characters. Each sign becomes an
  // underscore and the rest is cut, which leaves "Odd_ _name__with_many_chars and", exactly 31.
  e.AppendSheet(main, sheetPart("Odd: [name]/with*many?chars and more than thirty-one"));
  // A second part with the same title: sheet names must be unique in a workbook, so this one
  // becomes "System1 (2)".
  e.AppendSheet(main, sheetPart("System1"));
  const std::string xlsx = Out("sheets.xlsx");
  ASSERT_EQ(e.GeneratRpt(main, xlsx.c_str(), 1), 1);

  // The first sheet through the spreadsheet model's reader.
  Excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(L"Excel.Application"));
  Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(CString(port::MultiByteToWide(xlsx, CP_UTF8).c_str())));
  ASSERT_TRUE(book.IsValid());
  Excel::_Worksheet first = book.GetWorksheets().Item(COleVariant(1L));
  // Row 1 is the heading, row 2 the table's head, rows 3 and 4 the data. Row 5 is not checked, and
  // the total stands in row 6: 2 + 3.5 = 5.5.
  const struct {
    const wchar_t* cell;
    const wchar_t* value;
  } cells[] = {{L"A1", L"Result"}, {L"A2", L"Model"}, {L"B2", L"Qty (pcs)"}, {L"A3", L"HPX-224"}, {L"B3", L"2"},
               {L"A4", L"=1+2"},  {L"B4", L"3.5"},  {L"A6", L"Total"},     {L"B6", L"5.5"}};
  for (const auto& c : cells) EXPECT_EQ(CellOf(first, c.cell), CString(c.value)) << c.cell;
  // It prints as its report's pages turn, one page wide, its one table's head
  // row on every page.
  const Excel::PageSetup setup = first.GetPageSetup();
  EXPECT_EQ(setup.GetOrientation(), Excel::xlLandscape);
  EXPECT_TRUE(setup.IsFitToPages());
  EXPECT_EQ(setup.GetFitToPagesWide(), 1);
  // Zero pages tall means as many as the rows need, so only the width is forced onto one page.
  EXPECT_EQ(setup.GetFitToPagesTall(), 0);
  EXPECT_EQ(setup.GetPrintTitleRows(), CString(L"$2:$2"));
  app.Quit();

  // The other sheets, their names and contents, from the package.
  const std::string workbook = Part(xlsx, "xl/workbook.xml");
  size_t at = 0;
  // The first sheet is named after the main report's title. The closing quote in the search for
  // "System1" keeps it from matching "System1 (2)".
  for (const char* name : {"name=\"Result\"", "name=\"System1\"", "name=\"Odd_ _name__with_many_chars and", "name=\"System1 (2)\""}) {
    const size_t found = workbook.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " in " << workbook;
    at = found + 1;
  }
  // The second sheet repeats the head of its one table (below its heading,
  // picture and the part's heading); the sheets without a table repeat nothing.
  EXPECT_NE(workbook.find("localSheetId=\"1\">System1!$12:$12<"), std::string::npos) << workbook;
  // localSheetId counts from zero, so 1 is the second sheet and 2 the third, which has a heading
  // and a picture box but no table.
  EXPECT_EQ(workbook.find("localSheetId=\"2\""), std::string::npos) << workbook;
  const std::string third = Part(xlsx, "xl/worksheets/sheet3.xml");
  EXPECT_NE(third.find("<pageSetUpPr fitToPage=\"1\"/>"), std::string::npos) << third;
  // The sheet prints on the desktop's paper, one page wide, upright.
  EXPECT_NE(third.find("<pageSetup paperSize=\""), std::string::npos) << third;
  EXPECT_NE(third.find(" fitToHeight=\"0\" orientation=\"portrait\"/>"), std::string::npos) << third;
  // Texts are kept in one table for the whole workbook, so this shows that the nested part was
  // written, not on which sheet.
  const std::string strings = Part(xlsx, "xl/sharedStrings.xml");
  EXPECT_NE(strings.find("Inner part"), std::string::npos);
  // Either format will do for the embedded bitmap; the check fails only when neither file is in
  // the package.
  EXPECT_FALSE(Part(xlsx, "xl/media/image1.bmp").empty() && Part(xlsx, "xl/media/image1.png").empty());
  EXPECT_NE(Part(xlsx, "xl/worksheets/_rels/sheet2.xml.rels").find("drawing"), std::string::npos);
}

}  // namespace
