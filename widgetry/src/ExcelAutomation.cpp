/*
 * Keeps Excel-style workbooks in memory and turns them into xlsx files, behind the class names of
 * spreadsheet automation. The handles (application, workbooks, sheets, ranges, page setup, shapes)
 * hold little more than pointers to shared models, so two handles on one sheet see each other's
 * changes, and a handle without a model does nothing. A template is read from its zip package into
 * a WorkbookModel; setters change that model and mark it dirty. Making the application visible, or
 * SaveAs, builds the package through libxlsxwriter, working out simple formulas on the way so that
 * each formula can carry a result.
 */
#include "ExcelAutomation.h"

#include <langinfo.h>
#include <libxml/parser.h>
#include <locale.h>
#include <libxml/tree.h>
#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "DocumentFiles.h"
#include "TemplateNumbers.h"
#include "XMLFile.h"
#include "afxwin.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace Excel {

// ---------------------------------------------------------------------------
// The workbook in memory

struct CellModel {
  // The kind decides which of the fields below count. The same list serves cachedKind, where the
  // reader stores Number, Text, Bool or Error for a formula that came from a file.
  enum Kind { Empty, Number, Text, Bool, Error, Formula };
  Kind kind = Empty;
  double dbValue = 0;  // Number; Bool as 0/1; Error as its code
  CString szText;      // Text; Formula: the formula without its "="
  // Set from the style of a cell read from a file, or by a VT_DATE value. Writer::Format then
  // writes its own date pattern and does not look at numberFormat.
  bool bDate = false;  // a number shown as a date
  int nHAlign = xlHAlignGeneral;
  int nVAlign = xlVAlignBottom;
  bool bWrap = false;  // the text breaks into lines at the cell's width
  std::string numberFormat;  // how a number shows (UTF-8 format code); empty: General
  // A formula read from a file: the result the file kept with it.
  bool bCached = false;
  // Stays Empty for a formula entered through SetValue. Evaluator uses a cached number, Bool or
  // error when it cannot work the formula out; cached text is picked up by its callers, because a
  // Result holds no text.
  Kind cachedKind = Empty;
  double dbCached = 0;
  CString szCached;
};

// A block of cells with both corners included, rows and columns from 0. The tests below count on
// r1 <= r2 and c1 <= c2, so whoever fills an Area orders the corners first.
struct Area {
  int r1, c1, r2, c2;
  // Sharing a single cell is enough: rows 0 to 2 and rows 2 to 4 overlap, rows 0 to 2 and rows 3
  // to 4 do not.
  bool Overlaps(const Area& o) const { return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2; }
  bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
};

namespace {

}  // namespace

// How a sheet prints (see PageSetup).
struct PageModel {
  int nOrientation = 0;  // 0: none set (portrait)
  // Kept within 0 to 255, because the writer passes it on as a uint8_t. With 0 the sheet gets the
  // paper of the desktop's locale.
  int nPaper = 0;        // the paper code; 0: none set
  bool bFit = false;
  // These take effect just while bFit is set; they may be filled in before or after it.
  int nFitWide = 1, nFitTall = 1;  // 0: as many pages as needed
  int nTitleFirst = -1, nTitleLast = -1;  // rows repeated on every page, from 0; -1: none
};

// One type plays two parts: the whole workbook with its first sheet, and each later sheet. Source,
// written path and write error are used on the first model, while cells, merges, widths, page,
// pictures and name belong to each sheet.
struct WorkbookModel {
  CString szSource;  // Windows path of the template or file
  // Sparse: a position without an entry is an empty cell. The order by row, then column, is also
  // the order in which Writer sends the cells to the library.
  std::map<std::pair<int, int>, CellModel> cells;  // (row, column) from 0
  // Range::Merge keeps a new area from overlapping the ones already here by swallowing them.
  // MergeOf returns the first match and so relies on a cell lying in one area at most.
  std::vector<Area> merges;
  std::map<int, double> widths;  // column -> width in characters
  PageModel page;
  CString szWritten;
  // Starts true so that a new workbook is written at its first showing even when nobody has
  // changed a cell.
  bool bDirty = true;  // changed since it was last written
  DWORD nWriteError = ERROR_SUCCESS;  // why the last showing wrote nothing
  CString szNotWritten;               // the file it was to write then
  // The first sheet is the workbook model itself; later sheets are models of
  // their own, each holding one sheet.
  CString szSheetName;
  // Sheet 2 of the workbook is element 0 here, sheet 3 is element 1, and so on (see
  // Worksheets::Item). The lists of these models themselves are not followed when the workbook is
  // written.
  std::vector<std::shared_ptr<WorkbookModel>> laterSheets;
  struct Picture {
    std::string strPath;  // native
    int nRow = 0, nCol = 0;
    double dbScaleX = 1, dbScaleY = 1;
  };
  // Just the path and the scale are kept, not the image. The picture file must therefore still
  // exist, unchanged in size, when the workbook is built.
  std::vector<Picture> pictures;
  // A change made through a later sheet's handle marks that sheet's model alone, so the first
  // model's flag is not enough to tell whether the workbook needs writing.
  bool AnyDirty() const {
    if (bDirty) return true;
    for (const auto& s : laterSheets)
      if (s->bDirty) return true;
    return false;
  }

  // Creates an empty cell when there is none, which is how a setter can format a blank cell. Code
  // that just reads uses Find, so that looking at a cell does not add one.
  CellModel& At(int r, int c) { return cells[{r, c}]; }
  const CellModel* Find(int r, int c) const {
    auto it = cells.find({r, c});
    return it == cells.end() ? nullptr : &it->second;
  }
  // The merged area a cell lies in, or null.
  const Area* MergeOf(int r, int c) const {
    for (const Area& a : merges)
      if (a.Contains(r, c)) return &a;
    return nullptr;
  }
};

// Shared by the application handle and the Workbooks handles made from it. The books list decides
// what SetVisible writes out.
struct ApplicationModel {
  std::vector<std::shared_ptr<WorkbookModel>> books;
  bool bVisible = false;
  bool bAlerts = true;
};

namespace {

using widgetry_numbers::BoundedNumber;

// 64 MiB for one part after unpacking. Package::Read checks it before allocating memory, and it
// also keeps the length within the int that XmlDoc passes to libxml2.
const size_t kMaxPartSize = 64u << 20;

CString FromUtf8(const std::string& s) { return CString(port::MultiByteToWide(s, CP_UTF8).c_str()); }
std::string ToUtf8(const CString& s) { return port::WideToMultiByte(s.GetString(), CP_UTF8); }

// A text for the package's XML: the characters no XML document can hold
// left out (the writer keeps control characters in its own escaped form).
std::string XmlUtf8(const CString& s) {
  // The test ch > 0 keeps a NUL from passing as a control character. The callers hand the result
  // on as a C string, which a NUL would cut short.
  std::wstring kept;
  kept.reserve(static_cast<size_t>(s.GetLength()));
  for (wchar_t ch : s.view())
    if (IsXmlCharacter(ch) || (ch > 0 && ch < 0x20)) kept.push_back(ch);
  return port::WideToMultiByte(kept, CP_UTF8);
}

// Read in both directions, by ErrorCode from text to code and by ErrorText from code to text. An
// error added here is then known to reading, writing and the variants alike.
const struct {
  const wchar_t* szText;
  int nCode;
} kErrors[] = {{L"#NULL!", xlErrNull}, {L"#DIV/0!", xlErrDiv0}, {L"#VALUE!", xlErrValue}, {L"#REF!", xlErrRef},
               {L"#NAME?", xlErrName},  {L"#NUM!", xlErrNum},    {L"#N/A", xlErrNA}};

// 0 means that the text is no known error. ReadWorkbook uses this as its test for a formula that
// merely spells out an error value.
int ErrorCode(const CString& szText) {
  for (const auto& e : kErrors)
    if (szText.CompareNoCase(e.szText) == 0) return e.nCode;
  return 0;
}

// A code outside the table reads as #N/A. SetValue runs a foreign code through this function and
// ErrorCode so that the model holds codes from the table.
CString ErrorText(int nCode) {
  for (const auto& e : kErrors)
    if (e.nCode == nCode) return e.szText;
  return L"#N/A";
}

// A text that reads whole as a decimal number in C syntax (blanks around it
// allowed); no hexadecimal forms, infinities or NaN.
std::optional<double> NumberOfText(const CString& szText) {
  std::wstring t = szText.GetString();
  const size_t first = t.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return std::nullopt;
  t = t.substr(first, t.find_last_not_of(L" \t") - first + 1);
  bool bDigit = false;
  for (wchar_t ch : t) {
    if (std::iswdigit(static_cast<wint_t>(ch))) {
      bDigit = true;
      continue;
    }
    // Leaves out the forms the conversion below might otherwise accept, such as "0x1F", "inf" or
    // "nan", and also a blank inside the text, as in "12 3".
    if (ch != L'.' && ch != L'+' && ch != L'-' && ch != L'e' && ch != L'E') return std::nullopt;
  }
  // Texts such as "+", "." or "e" pass the character test but hold no digit, so they are not
  // numbers.
  if (!bDigit) return std::nullopt;
  wchar_t* end = nullptr;
  const double d = MsvcWcstod(t.c_str(), &end);
  // The conversion must use up the whole text: "1-2" stops after the 1 and stays text. "1e999"
  // overflows to infinity and is refused as well.
  if (end == t.c_str() || *end != L'\0' || !std::isfinite(d)) return std::nullopt;
  return d;
}

// ---------------------------------------------------------------------------
// Formulas: sums of products of cell references and numbers.

struct Result {
  // Unknown means that the formula is beyond this evaluator, which is not the same as Error, a
  // proper result such as #DIV/0!. Callers answer Unknown with the cached result or with none.
  enum Kind { Unknown, Number, Error } kind = Unknown;
  double dbValue = 0;
  int nError = 0;
};

// Works on one sheet and keeps a reference to its model, which must outlive it. Results are
// remembered and not refreshed when cells change, so an Evaluator is made for one pass over an
// unchanged sheet and then dropped.
class Evaluator {
 public:
  explicit Evaluator(const WorkbookModel& book) : m_book(book) {}

  // The value of a cell as an operand. An empty cell counts as 0 and a Bool as 1 or 0. Text is
  // used when it reads as a number, so "12" gives 12, while "abc" gives #VALUE!.
  Result OfCell(int r, int c) {
    const CellModel* p = m_book.Find(r, c);
    if (p == nullptr || p->kind == CellModel::Empty) return Num(0);
    switch (p->kind) {
      case CellModel::Number: return Num(p->dbValue);
      case CellModel::Bool: return Num(p->dbValue);
      case CellModel::Error: return Err(static_cast<int>(p->dbValue));
      case CellModel::Text: {
        const auto d = NumberOfText(p->szText);
        return d ? Num(*d) : Err(xlErrValue);
      }
      case CellModel::Formula: return OfFormula(r, c, *p);
      default: return Result();
    }
  }

  // Parsing calls OfCell for each reference, which comes back here for a formula cell, so the
  // recursion follows the references between cells.
  Result OfFormula(int r, int c, const CellModel& cell) {
    auto memo = m_memo.find({r, c});
    if (memo != m_memo.end()) return memo->second;
    // The cell is already being worked out further up the call chain. With A1 as B1+1 and B1 as
    // A1+1, the second visit to A1 ends here with Unknown instead of recursing without end.
    if (!m_busy.insert({r, c}).second) return Result();  // a circular reference
    const std::wstring text = cell.szText.GetString();
    Result result = ParseSum(text);
    m_busy.erase({r, c});
    // The file's own result stands in for a formula that cannot be worked out. Cached text leaves
    // the result Unknown, and the caller looks at szCached itself.
    if (result.kind == Result::Unknown && cell.bCached) {
      if (cell.cachedKind == CellModel::Number || cell.cachedKind == CellModel::Bool) result = Num(cell.dbCached);
      if (cell.cachedKind == CellModel::Error) result = Err(static_cast<int>(cell.dbCached));
    }
    // Without the memo, a chain of formulas in which each one names the previous cell twice would
    // double the work at every step.
    m_memo[{r, c}] = result;
    return result;
  }

 private:
  static Result Num(double d) {
    Result r;
    r.kind = Result::Number;
    r.dbValue = d;
    return r;
  }
  static Result Err(int n) {
    Result r;
    r.kind = Result::Error;
    r.nError = n;
    return r;
  }

  // The whole text is one sum.
  Result ParseSum(const std::wstring& text) {
    // Text left over after the sum makes the whole result Unknown. In "A1-B1" the parser stops at
    // the minus, so the value of A1 alone is not taken for the answer.
    size_t pos = 0;
    const Result total = ParseTerms(text, pos);
    Skip(text, pos);
    return pos >= text.size() ? total : Result();
  }

  // sum := product ("+" product)*, up to the end, a "," or a ")".
  Result ParseTerms(const std::wstring& text, size_t& pos) {
    // Stops at the first character that does not continue the sum and leaves pos on it; the caller
    // decides whether that character is allowed there. With A1 holding 4, "A1*2+3" gives the
    // product 8 and then 8+3 = 11.
    Result total = ParseProduct(text, pos);
    for (;;) {
      Skip(text, pos);
      if (pos >= text.size() || text[pos] != L'+') return total;
      ++pos;
      total = Combine(total, ParseProduct(text, pos), false);
    }
  }

  // ROUND(sum, digits): half away from zero, as the spreadsheet rounds the
  // decimal number it shows (2.675 to 2.68, though the double lies below).
  Result ParseRound(const std::wstring& text, size_t& pos) {
    Skip(text, pos);
    if (pos >= text.size() || text[pos] != L'(') return Result();
    ++pos;
    const Result value = ParseTerms(text, pos);
    Skip(text, pos);
    if (pos >= text.size() || text[pos] != L',') return Result();
    ++pos;
    const Result digits = ParseTerms(text, pos);
    Skip(text, pos);
    if (pos >= text.size() || text[pos] != L')') return Result();
    ++pos;
    // An error in the value comes before one in the digits, and both pass through as the result.
    // An Unknown operand makes the rounding Unknown.
    if (value.kind != Result::Number) return value.kind == Result::Error ? value : Result();
    if (digits.kind != Result::Number) return digits.kind == Result::Error ? digits : Result();
    // The digits are cut to a whole number between -15 and 15, so 2.9 counts as 2. A negative
    // count rounds left of the point: 1250 with -2 gives 12.5, then 13, then 1300.
    const double dbScale = std::pow(10.0, std::trunc(std::clamp(digits.dbValue, -15.0, 15.0)));
    const double x = value.dbValue * dbScale;
    // The nudge, a tiny share of x in the direction away from zero, makes up for halves that fall
    // just below in binary. 1.005 with 2 digits gives 100.49999999999999; nudged past 100.5 it
    // rounds to 101 and gives 1.01.
    const double dbRounded = std::round(x + std::copysign(std::abs(x) * 1e-14, x)) / dbScale;
    return std::isfinite(dbRounded) ? Num(dbRounded) : Err(xlErrNum);
  }

  // Collects factors before ParseTerms sees the next "+", which is what makes multiplication bind
  // tighter than addition.
  Result ParseProduct(const std::wstring& text, size_t& pos) {
    Result value = ParseFactor(text, pos);
    for (;;) {
      Skip(text, pos);
      if (pos >= text.size() || text[pos] != L'*') return value;
      ++pos;
      value = Combine(value, ParseFactor(text, pos), true);
    }
  }

  Result ParseFactor(const std::wstring& text, size_t& pos) {
    // A factor is a number, a cell name or ROUND(...). A leading sign, a bracket on its own,
    // another function or a sheet name before "!" gives Unknown. So does "1E+3", because the token
    // ends before the sign and "1E" is no whole number.
    Skip(text, pos);
    size_t end = pos;
    while (end < text.size() && (std::iswalnum(static_cast<wint_t>(text[end])) || text[end] == L'$' || text[end] == L'.'))
      ++end;
    if (end == pos) return Result();
    const CString token(text.substr(pos, end - pos).c_str());
    pos = end;
    if (token.CompareNoCase(L"ROUND") == 0) return ParseRound(text, pos);
    if (std::iswdigit(static_cast<wint_t>(token[0])) || token[0] == L'.') {
      const auto d = NumberOfText(token);
      return d ? Num(*d) : Result();
    }
    CString name = token;
    // The $ marks matter just when a formula is copied, so $B$2 and B2 name the same cell here.
    name.Remove(L'$');
    int r = 0, c = 0;
    if (!ParseCellName(name, r, c)) return Result();
    return OfCell(r, c);
  }

  static Result Combine(const Result& a, const Result& b, bool bMultiply) {
    // Unknown outranks an error, since a formula that was not fully understood has no result to
    // report. Between two errors the left one wins: #DIV/0! + #REF! gives #DIV/0!.
    if (a.kind == Result::Unknown || b.kind == Result::Unknown) return Result();
    if (a.kind == Result::Error) return a;
    if (b.kind == Result::Error) return b;
    return Num(bMultiply ? a.dbValue * b.dbValue : a.dbValue + b.dbValue);
  }

  static void Skip(const std::wstring& text, size_t& pos) {
    while (pos < text.size() && (text[pos] == L' ' || text[pos] == L'\t')) ++pos;
  }

  const WorkbookModel& m_book;
  // Finished results by cell. m_busy below holds the cells whose formulas are still being worked
  // out; a cell leaves that set before its result is stored here.
  std::map<std::pair<int, int>, Result> m_memo;
  std::set<std::pair<int, int>> m_busy;
};

// ---------------------------------------------------------------------------
// Reading a workbook package

class Package {
 public:
  // A file that is missing or is no zip package leaves m_pZip null. Callers ask IsOpen, and Read
  // answers false.
  explicit Package(const std::string& path) {
    int err = 0;
    m_pZip = zip_open(path.c_str(), ZIP_RDONLY, &err);
  }
  // Discarding closes the archive and drops any changes, so nothing is written to the template.
  ~Package() {
    if (m_pZip) zip_discard(m_pZip);
  }
  // A copy would hold the same archive pointer, and the second destructor would discard it again.
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;
  bool IsOpen() const { return m_pZip != nullptr; }

  // A part read whole: false when it is missing, larger than the cap or
  // shorter than the package says.
  bool Read(const std::string& name, std::string& out, bool* pbTooLarge = nullptr) const {
    if (!m_pZip) return false;
    const zip_int64_t index = zip_name_locate(m_pZip, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return false;
    zip_stat_t st;
    // The size field has a meaning just when the library sets its valid bit, and everything below
    // depends on that size.
    if (zip_stat_index(m_pZip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return false;
    // pbTooLarge is set to true here and otherwise left alone, so the caller starts it as false.
    // It lets the caller tell a part that is too large from one that is absent.
    if (st.size > kMaxPartSize) {
      if (pbTooLarge) *pbTooLarge = true;
      return false;
    }
    zip_file_t* f = zip_fopen_index(m_pZip, static_cast<zip_uint64_t>(index), 0);
    if (f == nullptr) return false;
    out.assign(static_cast<size_t>(st.size), '\0');
    const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    // An empty part counts as read. A short read or the library's -1 fails, and out has then
    // already lost its former content.
    return got == static_cast<zip_int64_t>(st.size);
  }

 private:
  zip_t* m_pZip = nullptr;
};

class XmlDoc {
 public:
  // The options forbid network access, keep libxml2 from printing errors and lift its built-in
  // size limits. Text that does not parse leaves a null document; Root then returns null, and the
  // helpers below accept null.
  explicit XmlDoc(const std::string& text)
      : m_pDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE)) {}
  ~XmlDoc() {
    if (m_pDoc) xmlFreeDoc(m_pDoc);
  }
  XmlDoc(const XmlDoc&) = delete;
  XmlDoc& operator=(const XmlDoc&) = delete;
  const xmlNode* Root() const { return m_pDoc ? xmlDocGetRootElement(m_pDoc) : nullptr; }

 private:
  xmlDoc* m_pDoc;
};

// Compares the local name: libxml2 keeps a namespace prefix apart, so an element matches whichever
// prefix the file uses.
bool Is(const xmlNode* n, const char* name) {
  return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// A null node gives null, so calls can be nested without a test at each level: if "cols" is
// missing, looking for "col" inside it gives null too.
const xmlNode* Child(const xmlNode* n, const char* name) {
  for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
    if (Is(c, name)) return c;
  return nullptr;
}

// Tells an absent attribute (nullopt) from an empty one (""). The name is again the local one,
// which is how FirstSheetPath finds the prefixed relationship id under "id".
std::optional<std::string> Attr(const xmlNode* n, const char* name) {
  for (const xmlAttr* a = n ? n->properties : nullptr; a; a = a->next)
    if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0)
      return a->children && a->children->content ? reinterpret_cast<const char*>(a->children->content) : "";
  return std::nullopt;
}

std::string TextOf(const xmlNode* n) {
  std::string s;
  for (const xmlNode* t = n ? n->children : nullptr; t; t = t->next)
    if (t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE)
      if (t->content) s += reinterpret_cast<const char*>(t->content);
  return s;
}

// The text of a string item: its own <t> and the <t> of its runs (phonetic
// runs left out).
std::string StringItem(const xmlNode* si) {
  // Text with mixed formatting is stored in runs: two runs holding "Net " and "total" give "Net
  // total". The formatting of the runs is dropped.
  std::string s;
  for (const xmlNode* c = si ? si->children : nullptr; c; c = c->next) {
    if (Is(c, "t")) s += TextOf(c);
    if (Is(c, "r")) s += TextOf(Child(c, "t"));
  }
  return s;
}

// Whether a number format shows dates or times: a date letter outside quotes
// and brackets (elapsed-time brackets such as [h] count).
bool IsDateFormat(const std::string& code) {
  bool bQuoted = false;
  for (size_t i = 0; i < code.size(); i++) {
    const char ch = code[i];
    // Letters inside quotes are literal text, so a number format ending in "days" in quotes does
    // not turn the cell into a date.
    if (ch == '"') {
      bQuoted = !bQuoted;
      continue;
    }
    if (bQuoted) continue;
    // Each of these characters takes the next one with it as a literal, a width or a fill
    // character, so that next one must not be taken for a date letter.
    if (ch == '\\' || ch == '_' || ch == '*') {
      i++;
      continue;
    }
    if (ch == '[') {
      const size_t close = code.find(']', i);
      if (close == std::string::npos) return false;
      const std::string inner = code.substr(i + 1, close - i - 1);
      // A bracket counts as elapsed time when it repeats one letter, as in [h] or [mm]. Others,
      // such as [Red], are skipped whole; otherwise the d in the colour name would look like a
      // day.
      if (!inner.empty() && std::strchr("hHmMsS", inner[0]) && inner.find_first_not_of(inner[0]) == std::string::npos)
        return true;
      i = close;
      continue;
    }
    if (std::strchr("dDmMyYhHsS", ch)) return true;
  }
  return false;
}

struct CellStyle {
  bool bDate = false;
  int nHAlign = xlHAlignGeneral;
  int nVAlign = xlVAlignBottom;
  bool bWrap = false;
};

// Per cell style index: whether its number format is a date format, and its
// alignment.
std::vector<CellStyle> CellStyles(const Package& pkg) {
  // Without a styles part the list stays empty, and every cell read keeps its default alignment
  // and no date mark.
  std::vector<CellStyle> styles;
  std::string text;
  if (!pkg.Read("xl/styles.xml", text)) return styles;
  XmlDoc doc(text);
  const xmlNode* root = doc.Root();
  std::map<long, bool> custom;
  for (const xmlNode* f = Child(Child(root, "numFmts"), "numFmt"); f; f = f->next)
    if (Is(f, "numFmt")) custom[std::atol(Attr(f, "numFmtId").value_or("0").c_str())] = IsDateFormat(Attr(f, "formatCode").value_or(""));
  // A cell names its style by position in this list, so every xf element adds exactly one entry,
  // even one without an alignment. Skipping one would shift the styles of all cells after it.
  for (const xmlNode* xf = Child(root, "cellXfs") ? Child(root, "cellXfs")->children : nullptr; xf; xf = xf->next) {
    if (!Is(xf, "xf")) continue;
    const long id = std::atol(Attr(xf, "numFmtId").value_or("0").c_str());
    auto it = custom.find(id);
    const bool bBuiltInDate = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
                              (id >= 50 && id <= 58);
    CellStyle style;
    // A format defined in the file wins over the built-in ranges. Id 14 without a definition is a
    // date, but with a definition of "0.00" it is not.
    style.bDate = it != custom.end() ? it->second : bBuiltInDate;
    if (const xmlNode* a = Child(xf, "alignment")) {
      const std::string h = Attr(a, "horizontal").value_or(""), v = Attr(a, "vertical").value_or("");
      if (h == "left") style.nHAlign = xlHAlignLeft;
      if (h == "center") style.nHAlign = xlHAlignCenter;
      if (h == "right") style.nHAlign = xlHAlignRight;
      if (v == "top") style.nVAlign = xlVAlignTop;
      if (v == "center") style.nVAlign = xlVAlignCenter;
      const std::string wrap = Attr(a, "wrapText").value_or("");
      style.bWrap = wrap == "1" || wrap == "true";
    }
    styles.push_back(style);
  }
  return styles;
}

// The path of the first sheet: through the workbook's relationships, else the
// usual name.
std::string FirstSheetPath(const Package& pkg) {
  // Follows the id of the first sheet in the workbook part to the relationship with the same id.
  // If a part, the id or the target is missing, the usual path at the end is tried.
  std::string text, rels;
  if (pkg.Read("xl/workbook.xml", text) && pkg.Read("xl/_rels/workbook.xml.rels", rels)) {
    XmlDoc book(text), links(rels);
    const xmlNode* sheet = Child(Child(book.Root(), "sheets"), "sheet");
    const std::string id = Attr(sheet, "id").value_or("");
    for (const xmlNode* r = links.Root() ? links.Root()->children : nullptr; r && !id.empty(); r = r->next) {
      if (!Is(r, "Relationship") || Attr(r, "Id").value_or("") != id) continue;
      const std::string target = Attr(r, "Target").value_or("");
      if (target.empty()) break;
      // A target with a leading slash counts from the package root, any other from the xl folder:
      // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
      return target[0] == '/' ? target.substr(1) : "xl/" + target;
    }
  }
  return "xl/worksheets/sheet1.xml";
}

// Rows "$2:$3" or "2:3" (from 1) as rows from 0; false for another form.
bool ParseTitleRows(const std::string& text, int& nFirst, int& nLast) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  auto row = [](std::string part, int& n) {
    if (!part.empty() && part[0] == '$') part.erase(0, 1);
    // At most seven digits, so the conversion cannot overflow an int. Column letters, as in
    // "$A:$A", fail here too.
    if (part.empty() || part.size() > 7 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::atoi(part.c_str()) - 1;
    return n >= 0 && n < kMaxRows;
  };
  int a = 0, b = 0;
  // Both rows are read into locals first, so a refused text leaves nFirst and nLast as they were.
  // SetPrintTitleRows passes the page's own fields and relies on this.
  if (!row(text.substr(0, colon), a) || !row(text.substr(colon + 1), b)) return false;
  // Rows given backwards are put in order: "$3:$2" gives 1 and 2, counted from 0.
  nFirst = std::min(a, b);
  nLast = std::max(a, b);
  return true;
}

// The rows the first sheet repeats on every printed page, from the
// workbook's defined name "_xlnm.Print_Titles" of that sheet.
void ReadPrintTitles(const Package& pkg, PageModel& page) {
  std::string text;
  if (!pkg.Read("xl/workbook.xml", text)) return;
  XmlDoc book(text);
  for (const xmlNode* n = Child(Child(book.Root(), "definedNames"), "definedName"); n; n = n->next) {
    if (!Is(n, "definedName") || Attr(n, "name").value_or("") != "_xlnm.Print_Titles") continue;
    // A name without a sheet number is taken as the first sheet's; one that belongs to another
    // sheet is passed over.
    if (Attr(n, "localSheetId").value_or("0") != "0") continue;
    // "Sheet!$A:$A,Sheet!$2:$2": the part that names rows.
    std::string value = TextOf(n);
    // Tries the parts between commas in turn, each cut after its last "!". For the value above,
    // "$A:$A" is refused and "$2:$2" gives row 1. A comma inside a sheet name does no harm: its
    // first piece names no rows.
    for (size_t start = 0; start <= value.size();) {
      size_t comma = value.find(',', start);
      if (comma == std::string::npos) comma = value.size();
      std::string part = value.substr(start, comma - start);
      const size_t bang = part.rfind('!');
      if (bang != std::string::npos) part = part.substr(bang + 1);
      if (ParseTitleRows(part, page.nTitleFirst, page.nTitleLast)) return;
      start = comma + 1;
    }
  }
}

// The first sheet's page setup: orientation, paper, fitting to pages.
void ReadPageSetup(const xmlNode* root, PageModel& page) {
  // The switch for fitting lies in the sheet's properties and not in pageSetup, so it is read
  // before the return for a sheet that has no pageSetup.
  if (const xmlNode* pr = Child(Child(root, "sheetPr"), "pageSetUpPr")) {
    const std::string fit = Attr(pr, "fitToPage").value_or("0");
    page.bFit = fit == "1" || fit == "true";
  }
  const xmlNode* setup = Child(root, "pageSetup");
  if (setup == nullptr) return;
  const std::string orientation = Attr(setup, "orientation").value_or("");
  if (orientation == "landscape") page.nOrientation = xlLandscape;
  if (orientation == "portrait") page.nOrientation = xlPortrait;
  page.nPaper = BoundedNumber(Attr(setup, "paperSize").value_or(""), 1, 255, 0);
  page.nFitWide = BoundedNumber(Attr(setup, "fitToWidth").value_or("1"), 0, 32767, 1);
  page.nFitTall = BoundedNumber(Attr(setup, "fitToHeight").value_or("1"), 0, 32767, 1);
}

// Fills the model from the first sheet and stops with false at the first thing that makes the
// sheet unreliable. The model may be partly filled by then, and the caller throws it away.
bool ReadWorkbook(const std::string& nativePath, WorkbookModel& book) {
  Package pkg(nativePath);
  if (!pkg.IsOpen()) return false;
  std::string sheetText;
  if (!pkg.Read(FirstSheetPath(pkg), sheetText)) return false;
  std::vector<CString> strings;
  std::string sst;
  bool bTooLarge = false;
  // A workbook without shared strings is valid, so a missing part is accepted here. A cell that
  // refers to such a string then fails at its index check.
  if (pkg.Read("xl/sharedStrings.xml", sst, &bTooLarge)) {
    XmlDoc doc(sst);
    for (const xmlNode* si = doc.Root() ? doc.Root()->children : nullptr; si; si = si->next)
      if (Is(si, "si")) strings.push_back(FromUtf8(StringItem(si)));
  } else if (bTooLarge) {
    return false;
  }
  const std::vector<CellStyle> styles = CellStyles(pkg);
  XmlDoc doc(sheetText);
  const xmlNode* root = doc.Root();
  if (!Is(root, "worksheet")) return false;
  ReadPageSetup(root, book.page);
  ReadPrintTitles(pkg, book.page);
  for (const xmlNode* col = Child(Child(root, "cols"), "col"); col; col = col->next) {
    if (!Is(col, "col")) continue;
    const int first = BoundedNumber(Attr(col, "min").value_or(""), 1, kMaxColumns, 0);
    const int last = BoundedNumber(Attr(col, "max").value_or(""), 1, kMaxColumns, 0);
    const auto width = Attr(col, "width");
    if (!width || first < 1 || last < first) continue;
    // A column is 0 to 255 characters wide.
    double dbWidth = -1;
    // from_chars reads a decimal point whatever the locale; with a decimal comma in the locale, a
    // locale-bound conversion would read "8.43" as 8.
    const auto read = std::from_chars(width->data(), width->data() + width->size(), dbWidth);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (read.ec != std::errc() || !(dbWidth >= 0 && dbWidth <= 255)) continue;
    // One entry may span all columns of the sheet. At most 256 of them get a width of their own,
    // which keeps the map small.
    for (int c = first; c <= last && c <= first + 255; c++) book.widths[c - 1] = dbWidth;
  }
  int nRow = -1;
  for (const xmlNode* row = Child(Child(root, "sheetData"), "row"); row; row = row->next) {
    if (!Is(row, "row")) continue;
    const auto rowRef = Attr(row, "r");
    // Row numbers are optional in the file: a row without one follows the row before it, and the
    // first such row is row 0.
    nRow = rowRef ? BoundedNumber(*rowRef, 1, kMaxRows, 0) - 1 : nRow + 1;
    if (nRow < 0 || nRow >= kMaxRows) return false;
    int nCol = -1;
    for (const xmlNode* c = row->children; c; c = c->next) {
      if (!Is(c, "c")) continue;
      if (const auto ref = Attr(c, "r")) {
        int r = 0;
        // Just the column is taken from the cell's name; the row stays that of the enclosing row
        // element, and r is dropped. A name that cannot be read makes the whole file fail instead
        // of misplacing a value.
        if (!ParseCellName(FromUtf8(*ref), r, nCol)) return false;
      } else {
        ++nCol;
      }
      if (nCol >= kMaxColumns) return false;
      const std::string type = Attr(c, "t").value_or("n");
      const size_t style = static_cast<size_t>(std::atol(Attr(c, "s").value_or("0").c_str()));
      const xmlNode* v = Child(c, "v");
      const xmlNode* f = Child(c, "f");
      CellModel cell;
      if (type == "inlineStr") {
        cell.kind = CellModel::Text;
        cell.szText = FromUtf8(StringItem(Child(c, "is")));
      } else if (!v && !f) {
        // A cell with neither value nor formula makes no entry in the model.
        continue;
      } else if (f != nullptr && ErrorCode(FromUtf8(TextOf(f))) != 0) {
        // An error value written as the formula that gives it.
        cell.kind = CellModel::Error;
        // Writer stores an Error cell in this form, so a file written here gives the same kind of
        // cell when it is read again.
        cell.dbValue = ErrorCode(FromUtf8(TextOf(f)));
      } else if (f != nullptr && !TextOf(f).empty()) {
        // An f element without text, as the later cells of a shared formula have it, does not come
        // here. Such a cell falls through to the branches below and keeps its stored result as a
        // plain value.
        cell.kind = CellModel::Formula;
        cell.szText = FromUtf8(TextOf(f));
        cell.bCached = v != nullptr;
        const CString szValue = FromUtf8(TextOf(v));
        if (type == "str") {
          cell.cachedKind = CellModel::Text;
          cell.szCached = szValue;
        } else if (type == "b") {
          cell.cachedKind = CellModel::Bool;
          cell.dbCached = szValue == L"1" ? 1 : 0;
        } else if (type == "e") {
          cell.cachedKind = CellModel::Error;
          cell.dbCached = ErrorCode(szValue);
        } else {
          cell.cachedKind = CellModel::Number;
          cell.dbCached = NumberOfText(szValue).value_or(0);
        }
      } else if (type == "s") {
        const long index = std::atol(TextOf(v).c_str());
        // A cell that points outside the shared strings makes the file unreadable; going on would
        // drop or swap texts in the person's document.
        if (index < 0 || static_cast<size_t>(index) >= strings.size()) return false;
        cell.kind = CellModel::Text;
        cell.szText = strings[static_cast<size_t>(index)];
      } else if (type == "str") {
        cell.kind = CellModel::Text;
        cell.szText = FromUtf8(TextOf(v));
      } else if (type == "b") {
        cell.kind = CellModel::Bool;
        cell.dbValue = TextOf(v) == "1" ? 1 : 0;
      } else if (type == "e") {
        cell.kind = CellModel::Error;
        cell.dbValue = ErrorCode(FromUtf8(TextOf(v)));
        // An error text that is not in the table still has to stay an error, so it becomes #N/A.
        if (cell.dbValue == 0) cell.dbValue = xlErrNA;
      } else {
        const auto d = NumberOfText(FromUtf8(TextOf(v)));
        if (!d) continue;
        cell.kind = CellModel::Number;
        cell.dbValue = *d;
        cell.bDate = style < styles.size() && styles[style].bDate;
      }
      // A style number beyond the list leaves the default alignment. The converted size_t also
      // turns a negative number into a very large one, which this test catches.
      if (style < styles.size()) {
        cell.nHAlign = styles[style].nHAlign;
        cell.nVAlign = styles[style].nVAlign;
        cell.bWrap = styles[style].bWrap;
      }
      book.cells[{nRow, nCol}] = cell;
    }
  }
  for (const xmlNode* m = Child(Child(root, "mergeCells"), "mergeCell"); m; m = m->next) {
    if (!Is(m, "mergeCell")) continue;
    const CString ref = FromUtf8(Attr(m, "ref").value_or(""));
    const int colon = ref.Find(L':');
    Area a{};
    if (colon < 0 || !ParseCellName(ref.Left(colon), a.r1, a.c1) || !ParseCellName(ref.Mid(colon + 1), a.r2, a.c2))
      return false;
    if (a.r1 > a.r2) std::swap(a.r1, a.r2);
    if (a.c1 > a.c2) std::swap(a.c1, a.c2);
    // An area of one cell is dropped, because the library refuses to merge a single cell and the
    // later write would fail.
    if (a.r1 != a.r2 || a.c1 != a.c2) book.merges.push_back(a);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Writing a workbook

class Writer {
 public:
  // Fills one sheet of an open library workbook, which owns both pointers and the formats made
  // here. The format table belongs to the Writer, so each sheet builds its own.
  Writer(lxw_workbook* wb, lxw_worksheet* ws) : m_wb(wb), m_ws(ws) {}

  // Null stands for the library's default format and saves making one for plain cells. Equal looks
  // share one format instead of adding one for every cell.
  lxw_format* Format(const CellModel& cell) {
    if (cell.nHAlign == xlHAlignGeneral && cell.nVAlign == xlVAlignBottom && !cell.bDate && !cell.bWrap &&
        cell.numberFormat.empty())
      return nullptr;
    // The key must hold every property that shapes the format. A property added to CellModel for
    // display belongs in the test above and in this key, or differing cells would share the first
    // one's format.
    const auto key = std::make_tuple(cell.nHAlign, cell.nVAlign, cell.bDate, cell.bWrap, cell.numberFormat);
    auto it = m_formats.find(key);
    if (it != m_formats.end()) return it->second;
    lxw_format* f = workbook_add_format(m_wb);
    switch (cell.nHAlign) {
      case xlHAlignLeft: format_set_align(f, LXW_ALIGN_LEFT); break;
      case xlHAlignCenter: format_set_align(f, LXW_ALIGN_CENTER); break;
      case xlHAlignRight: format_set_align(f, LXW_ALIGN_RIGHT); break;
      default: break;
    }
    switch (cell.nVAlign) {
      case xlVAlignTop: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
      case xlVAlignCenter: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
      default: break;
    }
    if (cell.bDate)
      format_set_num_format(f, "yyyy-mm-dd hh:mm:ss");
    else if (!cell.numberFormat.empty())
      format_set_num_format(f, cell.numberFormat.c_str());
    // A row without a height of its own is as high as its wrapped texts need
    // when the workbook is opened.
    if (cell.bWrap) format_set_text_wrap(f);
    m_formats[key] = f;
    return f;
  }

  // Sends the sheet to the library in an order that matters for the merges and cells below. The
  // first call the library refuses ends it with false.
  bool Write(const WorkbookModel& book) {
    const PageModel& page = book.page;
    if (page.nOrientation == xlLandscape) worksheet_set_landscape(m_ws);
    if (page.nOrientation == xlPortrait) worksheet_set_portrait(m_ws);
    // A sheet whose template names no paper prints on the desktop's.
    worksheet_set_paper(m_ws, static_cast<uint8_t>(page.nPaper > 0 ? page.nPaper : widgetry_documents::DesktopPaperCode()));
    if (page.bFit)
      worksheet_fit_to_pages(m_ws, static_cast<uint16_t>(page.nFitWide), static_cast<uint16_t>(page.nFitTall));
    if (page.nTitleFirst >= 0 &&
        worksheet_repeat_rows(m_ws, static_cast<lxw_row_t>(page.nTitleFirst), static_cast<lxw_row_t>(page.nTitleLast)) !=
            LXW_NO_ERROR)
      return false;
    for (const auto& pic : book.pictures) {
      lxw_image_options options = {};
      options.x_scale = pic.dbScaleX;
      options.y_scale = pic.dbScaleY;
      if (worksheet_insert_image_opt(m_ws, static_cast<lxw_row_t>(pic.nRow), static_cast<lxw_col_t>(pic.nCol),
                                     pic.strPath.c_str(), &options) != LXW_NO_ERROR)
        return false;
    }
    for (const auto& [col, width] : book.widths)
      if (worksheet_set_column(m_ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr) != LXW_NO_ERROR)
        return false;
    static const CellModel kEmpty;
    // Merging writes the first cell and formatted blanks over the whole area, so it comes before
    // the cells. The loop below then puts the real value into the upper left cell; in the other
    // order the merge would erase it.
    for (const Area& a : book.merges) {
      const CellModel* p = book.Find(a.r1, a.c1);
      if (worksheet_merge_range(m_ws, static_cast<lxw_row_t>(a.r1), static_cast<lxw_col_t>(a.c1), static_cast<lxw_row_t>(a.r2),
                                static_cast<lxw_col_t>(a.c2), "", Format(p ? *p : kEmpty)) != LXW_NO_ERROR)
        return false;
    }
    // One evaluator for the whole sheet, so that a formula used by many others is worked out once.
    Evaluator eval(book);
    for (const auto& [pos, cell] : book.cells) {
      const auto r = static_cast<lxw_row_t>(pos.first);
      const auto c = static_cast<lxw_col_t>(pos.second);
      // The cells a merge covers are skipped, since a write there would replace the blanks the
      // merge has just placed.
      if (const Area* a = book.MergeOf(pos.first, pos.second); a && (a->r1 != pos.first || a->c1 != pos.second)) continue;
      lxw_format* f = Format(cell);
      lxw_error e = LXW_NO_ERROR;
      switch (cell.kind) {
        case CellModel::Empty:
          // A blank is written just to carry a format. The upper left cell of a merged area has
          // its format from the merge already.
          if (f != nullptr && !book.MergeOf(pos.first, pos.second)) e = worksheet_write_blank(m_ws, r, c, f);
          break;
        case CellModel::Number: e = worksheet_write_number(m_ws, r, c, cell.dbValue, f); break;
        case CellModel::Text: e = worksheet_write_string(m_ws, r, c, XmlUtf8(cell.szText).c_str(), f); break;
        case CellModel::Bool: e = worksheet_write_boolean(m_ws, r, c, cell.dbValue != 0, f); break;
        case CellModel::Error: {
          const std::string text = ToUtf8(ErrorText(static_cast<int>(cell.dbValue)));
          e = worksheet_write_formula_str(m_ws, r, c, text.c_str(), f, text.c_str());
          break;
        }
        case CellModel::Formula: {
          const std::string formula = XmlUtf8(cell.szText);
          // The result is stored beside the formula, so programs that show a file without
          // recalculating it still have a value to show.
          const Result result = eval.OfFormula(pos.first, pos.second, cell);
          if (result.kind == Result::Number)
            e = worksheet_write_formula_num(m_ws, r, c, formula.c_str(), f, result.dbValue);
          else if (result.kind == Result::Error)
            e = worksheet_write_formula_str(m_ws, r, c, formula.c_str(), f, ToUtf8(ErrorText(result.nError)).c_str());
          else if (cell.bCached && cell.cachedKind == CellModel::Text)
            e = worksheet_write_formula_str(m_ws, r, c, formula.c_str(), f, XmlUtf8(cell.szCached).c_str());
          else  // no result known: an empty one makes the reader work it out
            e = worksheet_write_formula_str(m_ws, r, c, formula.c_str(), f, "");
          break;
        }
      }
      if (e != LXW_NO_ERROR) return false;
    }
    return true;
  }

 private:
  lxw_workbook* m_wb;
  lxw_worksheet* m_ws;
  std::map<std::tuple<int, int, bool, bool, std::string>, lxw_format*> m_formats;
};

// The workbook as package bytes: written by the library into a scratch file
// of its own in the folder (Windows form, ending in a backslash), read back
// and removed. ERROR_SUCCESS, or why the scratch could not be written (a full
// disk, a folder that may not be written to or is missing).
DWORD BuildPackage(const WorkbookModel& book, std::string& bytes, const CString& strScratchFolder) {
  port::FileSizeSignalGuard guard;  // the library's writes beyond a file-size limit fail, not the process
  const std::string folder = port::NativePath(strScratchFolder.GetString());
  // Putting the scratch file in the target folder means that a missing or read-only folder shows
  // up here. mkstemp replaces the X characters and creates the file, so two builds at once do not
  // share one.
  std::string scratch = (folder.empty() ? std::string("/tmp/") : folder) + ".xlsx-XXXXXX";
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) return port::ErrorFromErrno(errno, scratch);
  ::close(fd);
  // The library takes a pointer to this text, so the string has to live until the workbook is
  // closed. It directs the library's own temporary files to the same folder.
  std::string tmpdir = folder;
  lxw_workbook_options options = {};
  options.tmpdir = tmpdir.empty() ? nullptr : tmpdir.data();
  lxw_workbook* wb = workbook_new_opt(scratch.c_str(), &options);
  DWORD nError = wb != nullptr ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
  if (wb != nullptr) {
    auto add = [&](const WorkbookModel& sheet) {
      const std::string name = XmlUtf8(sheet.szSheetName);
      // A null name lets the library number the sheet itself.
      lxw_worksheet* ws = workbook_add_worksheet(wb, name.empty() ? nullptr : name.c_str());
      return ws != nullptr && Writer(wb, ws).Write(sheet);
    };
    bool ok = add(book);
    // After a sheet that failed, the rest are left out, yet the workbook is still closed below,
    // because the close is also what frees the library's memory.
    for (const auto& sheet : book.laterSheets) ok = ok && add(*sheet);
    // The library writes its parts and the package at the close: the error
    // of the write that failed is the reason.
    errno = 0;
    const bool bClosed = workbook_close(wb) == LXW_NO_ERROR;
    // Taken at once, before another call can change errno. If it is still 0 after a failed close,
    // the system gave no reason and a general write fault is reported.
    const int nErrno = errno;
    if (!bClosed)
      nError = nErrno != 0 ? port::ErrorFromErrno(nErrno, scratch) : ERROR_WRITE_FAULT;
    else if (!ok)
      nError = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (nError == ERROR_SUCCESS) {
    std::ifstream in(scratch, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is the normal way for this read to finish. An empty result
    // counts as a failure, since a package has content.
    if (!(in.good() || in.eof()) || bytes.empty()) nError = ERROR_READ_FAULT;
  }
  ::unlink(scratch.c_str());
  return nError;
}

// Writes the workbook as a new file of the documents folder and hands it to
// the desktop's opener, which is watched without waiting (DocumentOpeners.h).
// False when it was not written (the error and the path it was to take are
// kept) or no opener could be started.
bool ShowWorkbook(WorkbookModel& book) {
  const CString strFolder = widgetry_documents::DocumentsFolder();
  const CString strName = widgetry_documents::StampedName(book.szSource, L"Book");
  std::string bytes;
  // A workbook whose scratch could not be written names the file it was to
  // be: the scratch lies in the same folder, so the reason is that folder's.
  CString strPath = strFolder + strName + L".xlsx";
  book.nWriteError = BuildPackage(book, bytes, strFolder);
  if (book.nWriteError == ERROR_SUCCESS)
    book.nWriteError = widgetry_documents::WriteNewFile(strFolder, strName, L"xlsx", bytes, strPath);
  if (book.nWriteError != ERROR_SUCCESS) {
    // szWritten is left alone, so GetFullName goes on naming the last file that was really
    // written.
    book.szNotWritten = strPath;
    return false;
  }
  book.szWritten = strPath;
  book.szNotWritten.Empty();
  // Cleared once the file exists and before the opener is tried. A program that cannot be started
  // therefore does not lead to a second copy at the next showing.
  book.bDirty = false;
  for (auto& sheet : book.laterSheets) sheet->bDirty = false;
  return widgetry_documents::HandToOpener(strPath);
}

// The number an alignment variant holds; 0 for one that holds none.
int IntOf(const VARIANT& v) {
  // Converts a copy, so the caller's variant keeps its type.
  COleVariant copy;
  if (FAILED(VariantChangeType(&copy, &v, 0, VT_I4))) return 0;
  return copy.lVal;
}

CString TextOfVariant(const VARIANT& v) {
  // A null BSTR is a valid empty string. Text held by value or by reference is taken directly;
  // other types go through the system's conversion, and one that fails gives an empty text.
  if (v.vt == VT_BSTR) return v.bstrVal ? CString(v.bstrVal) : CString();
  if (v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal && *v.pbstrVal) return CString(*v.pbstrVal);
  COleVariant copy;
  if (FAILED(VariantChangeType(&copy, &v, 0, VT_BSTR)) || copy.bstrVal == nullptr) return CString();
  return CString(copy.bstrVal);
}

}  // namespace

// ---------------------------------------------------------------------------

bool ParseCellName(const CString& szName, int& nRow, int& nCol) {
  int i = 0;
  long col = 0, row = 0;
  const int n = szName.GetLength();
  while (i < n && i < 3 && std::iswalpha(static_cast<wint_t>(szName[i])) && szName[i] < 128) {
    // Letters count in base 26 with A as 1 and no zero. "AB12" gives 1*26+2 = 28 and row 12, so
    // column 27 and row 11 from 0.
    col = col * 26 + (std::towupper(static_cast<wint_t>(szName[i])) - L'A' + 1);
    i++;
  }
  // Refuses a text without letters, one that ends after them, and a row starting with 0. A $ mark
  // is refused too, which is why the evaluator removes it first.
  if (i == 0 || i == n || szName[i] == L'0') return false;
  for (int digits = 0; i < n; i++, digits++) {
    // A fourth letter, as in "ABCD1", ends up here and is no digit. The limit of seven digits
    // keeps the row from overflowing before the range test.
    if (!std::iswdigit(static_cast<wint_t>(szName[i])) || digits >= 7) return false;
    row = row * 10 + (szName[i] - L'0');
  }
  if (col < 1 || col > kMaxColumns || row < 1 || row > kMaxRows) return false;
  // The results are set just on success; a refused name leaves the caller's values alone.
  nRow = static_cast<int>(row - 1);
  nCol = static_cast<int>(col - 1);
  return true;
}

void Range::Merge(const VARIANT&) {
  if (!m_pBook || (m_nRow1 == m_nRow2 && m_nCol1 == m_nCol2)) return;
  Area area{m_nRow1, m_nCol1, m_nRow2, m_nCol2};
  // Merged areas the range touches join it, until none is left over.
  for (bool bGrown = true; bGrown;) {
    bGrown = false;
    for (auto it = m_pBook->merges.begin(); it != m_pBook->merges.end(); ++it) {
      if (!it->Overlaps(area)) continue;
      // The search starts over after each join, since the larger area may touch one that was
      // passed before, and the erase has ended the iterator. Merging A1:B2 beside B2:C3 and A3:A4
      // grows to A1:C3 and then to A1:C4.
      area = {std::min(area.r1, it->r1), std::min(area.c1, it->c1), std::max(area.r2, it->r2), std::max(area.c2, it->c2)};
      m_pBook->merges.erase(it);
      bGrown = true;
      break;
    }
  }
  // Only the upper left cell's value stays.
  for (auto it = m_pBook->cells.begin(); it != m_pBook->cells.end(); ++it) {
    const auto [r, c] = it->first;
    if (area.Contains(r, c) && (r != area.r1 || c != area.c1)) {
      CellModel& cell = it->second;
      // The covered cells lose their content but keep alignment and wrapping.
      const int h = cell.nHAlign, v = cell.nVAlign;
      const bool bWrap = cell.bWrap;
      cell = CellModel();
      cell.nHAlign = h;
      cell.nVAlign = v;
      cell.bWrap = bWrap;
    }
  }
  m_pBook->merges.push_back(area);
  m_pBook->bDirty = true;
}

// Goes through At, so blank cells of the range get an entry and are later written as formatted
// blanks. A code that Writer::Format does not know sets no alignment in the file.
void Range::SetVerticalAlignment(const VARIANT& alignment) {
  if (!m_pBook) return;
  const int n = IntOf(alignment);
  for (int r = m_nRow1; r <= m_nRow2; r++)
    for (int c = m_nCol1; c <= m_nCol2; c++) m_pBook->At(r, c).nVAlign = n;
  m_pBook->bDirty = true;
}

void Range::SetHorizontalAlignment(const VARIANT& alignment) {
  if (!m_pBook) return;
  const int n = IntOf(alignment);
  for (int r = m_nRow1; r <= m_nRow2; r++)
    for (int c = m_nCol1; c <= m_nCol2; c++) m_pBook->At(r, c).nHAlign = n;
  m_pBook->bDirty = true;
}

// SetValue takes the apostrophe off again and keeps the rest as text. So "007" does not become 7,
// and text starting with "=" does not become a formula.
COleVariant TextEntry(const CString& szText) { return COleVariant(L"'" + szText); }

// For text that may be a number: "12.5" becomes a number variant, anything else goes in as marked
// text and not as a formula.
COleVariant NumberOrTextEntry(const CString& szText) {
  if (const auto d = NumberOfText(szText)) return COleVariant(*d);
  return TextEntry(szText);
}

// Turns the variant into one cell model first and then copies it to each cell of the range. An
// empty or null variant, or an empty text, clears the cells' content.
void Range::SetValue(const VARIANT& value) {
  if (!m_pBook) return;
  CellModel v;
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_BOOL:
      v.kind = CellModel::Bool;
      v.dbValue = value.boolVal != VARIANT_FALSE ? 1 : 0;
      break;
    case VT_ERROR:
      v.kind = CellModel::Error;
      v.dbValue = ErrorCode(ErrorText(static_cast<int>(value.scode & 0xFFFF)));  // an unknown code is #N/A
      break;
    case VT_DATE:
      v.kind = CellModel::Number;
      v.dbValue = value.date;
      v.bDate = true;
      break;
    case VT_BSTR:
    case VT_BSTR | VT_BYREF: {
      const CString szText = TextOfVariant(value);
      if (szText.IsEmpty()) break;
      if (szText[0] == L'\'') {
        // The prefix of a typed entry that stays text as it stands.
        if (szText.GetLength() > 1) {
          // A lone apostrophe has no text after it and leaves the cell empty.
          v.kind = CellModel::Text;
          v.szText = szText.Mid(1);
        }
      } else if (szText[0] == L'=' && szText.GetLength() > 1) {
        // Kept without the "=", as files store it; GetFormula puts it back. A single "=" is no
        // formula and is stored as text.
        v.kind = CellModel::Formula;
        v.szText = szText.Mid(1);
        v.szText.TrimLeft();
      } else if (const auto d = NumberOfText(szText)) {
        // Plain text that reads as a number is stored as one, as if typed: "12.50" becomes 12.5.
        // Callers who want the text kept use TextEntry.
        v.kind = CellModel::Number;
        v.dbValue = *d;
      } else {
        v.kind = CellModel::Text;
        v.szText = szText;
      }
      break;
    }
    default: {
      COleVariant number;
      // Integers, currency and other numeric types come through here as doubles. What does not
      // convert to a finite number is kept as its text.
      if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8)) && std::isfinite(number.dblVal)) {
        v.kind = CellModel::Number;
        v.dbValue = number.dblVal;
      } else {
        v.kind = CellModel::Text;
        v.szText = TextOfVariant(value);
      }
    }
  }
  for (int r = m_nRow1; r <= m_nRow2; r++)
    for (int c = m_nCol1; c <= m_nCol2; c++) {
      // Covered cells of a merged area stay empty, so a value set over a merged A1:B2 is stored
      // once, in A1.
      if (const Area* a = m_pBook->MergeOf(r, c); a && (a->r1 != r || a->c1 != c)) continue;
      CellModel& cell = m_pBook->At(r, c);
      // The new content replaces the whole model, so alignment and wrapping are saved first and
      // put back after it.
      const int h = cell.nHAlign, va = cell.nVAlign;
      const bool bWrap = cell.bWrap;
      cell = v;
      cell.nHAlign = h;
      cell.nVAlign = va;
      cell.bWrap = bWrap;
    }
  m_pBook->bDirty = true;
}

// Answers for the upper left cell of the range. An empty cell gives an empty variant, and so does
// a formula with neither a result nor cached text.
COleVariant Range::GetValue() const {
  COleVariant result;
  if (!m_pBook) return result;
  const CellModel* p = m_pBook->Find(m_nRow1, m_nCol1);
  if (p == nullptr) return result;
  switch (p->kind) {
    case CellModel::Empty: break;
    case CellModel::Number:
      if (p->bDate) {
        // The type is set by hand because assigning the double would give a plain number and lose
        // the date.
        result.vt = VT_DATE;
        result.date = p->dbValue;
      } else {
        result = p->dbValue;
      }
      break;
    case CellModel::Text: result = p->szText; break;
    case CellModel::Bool: result = COleVariant(static_cast<short>(p->dbValue != 0), VT_BOOL); break;
    case CellModel::Error:
      result.vt = VT_ERROR;
      // The code sits in the low 16 bits below a fixed upper half. SetValue masks those bits out
      // again, so an error read from one cell can be set in another.
      result.scode = static_cast<SCODE>(0x800A0000u | static_cast<unsigned>(p->dbValue));
      break;
    case CellModel::Formula: {
      // A new evaluator for each call, so the result follows the cells as they are now and no
      // remembered value can go stale.
      const Result r = Evaluator(*m_pBook).OfFormula(m_nRow1, m_nCol1, *p);
      if (r.kind == Result::Number) {
        result = r.dbValue;
      } else if (r.kind == Result::Error) {
        result.vt = VT_ERROR;
        result.scode = static_cast<SCODE>(0x800A0000u | static_cast<unsigned>(r.nError));
      } else if (p->bCached && p->cachedKind == CellModel::Text) {
        result = p->szCached;
      }
      break;
    }
  }
  return result;
}

CString Range::GetFormula() const {
  const CellModel* p = m_pBook ? m_pBook->Find(m_nRow1, m_nCol1) : nullptr;
  if (p == nullptr) return CString();
  switch (p->kind) {
    case CellModel::Formula: return L"=" + p->szText;
    case CellModel::Text: return p->szText;
    case CellModel::Error: return ErrorText(static_cast<int>(p->dbValue));
    case CellModel::Bool: return p->dbValue != 0 ? L"TRUE" : L"FALSE";
    case CellModel::Number: return port::PointFormat(L"%.15g", p->dbValue);  // formulas keep the point
    default: return CString();
  }
}

void Range::SetWrapText(const VARIANT& wrap) {
  if (!m_pBook) return;
  // A Boolean is taken as it is; any other type counts as true when it converts to a number other
  // than 0.
  const bool bWrap = wrap.vt == VT_BOOL ? wrap.boolVal != VARIANT_FALSE : IntOf(wrap) != 0;
  for (int r = m_nRow1; r <= m_nRow2; r++)
    for (int c = m_nCol1; c <= m_nCol2; c++) m_pBook->At(r, c).bWrap = bWrap;
  m_pBook->bDirty = true;
}

void Range::SetNumberFormat(const VARIANT& format) {
  if (!m_pBook) return;
  COleVariant text;
  if (FAILED(VariantChangeType(&text, &format, 0, VT_BSTR)) || text.bstrVal == nullptr) return;
  const CString szFormat(text.bstrVal);
  // A code no spreadsheet takes (too long, or with characters no file can
  // hold) leaves the cells as they were.
  if (szFormat.GetLength() > 255) return;
  for (int i = 0; i < szFormat.GetLength(); i++)
    if (szFormat[i] < 0x20) return;
  // "General" is stored as the empty code, the default, so such a cell can still share the
  // library's default format. GetNumberFormat turns the empty code back into the name.
  const std::string code = szFormat.CompareNoCase(L"General") == 0 ? std::string() : ToUtf8(szFormat);
  for (int r = m_nRow1; r <= m_nRow2; r++)
    for (int c = m_nCol1; c <= m_nCol2; c++) m_pBook->At(r, c).numberFormat = code;
  m_pBook->bDirty = true;
}

CString Range::GetNumberFormat() const {
  const CellModel* p = m_pBook ? m_pBook->Find(m_nRow1, m_nCol1) : nullptr;
  if (p == nullptr || p->numberFormat.empty()) return L"General";
  return FromUtf8(p->numberFormat);
}

BOOL Range::GetWrapText() const {
  const CellModel* p = m_pBook ? m_pBook->Find(m_nRow1, m_nCol1) : nullptr;
  return p != nullptr && p->bWrap;
}

// Like the other getters, it looks at the upper left cell and gives the default for one that has
// no entry, without creating it.
int Range::GetHorizontalAlignment() const {
  const CellModel* p = m_pBook ? m_pBook->Find(m_nRow1, m_nCol1) : nullptr;
  return p ? p->nHAlign : xlHAlignGeneral;
}

int Range::GetVerticalAlignment() const {
  const CellModel* p = m_pBook ? m_pBook->Find(m_nRow1, m_nCol1) : nullptr;
  return p ? p->nVAlign : xlVAlignBottom;
}

// Widths belong to whole columns, so the rows of the range play no part. The limits of 0 to 255
// are those ReadWorkbook applies; a value outside them changes nothing.
void Range::SetColumnWidth(const VARIANT& width) {
  if (!m_pBook) return;
  COleVariant number;
  if (FAILED(VariantChangeType(&number, &width, 0, VT_R8)) || !std::isfinite(number.dblVal) || number.dblVal < 0 ||
      number.dblVal > 255)
    return;
  for (int c = m_nCol1; c <= m_nCol2; c++) m_pBook->widths[c] = number.dblVal;
  m_pBook->bDirty = true;
}

void Range::Select() {}

// The model is attached last, once both names have been read. A bad name therefore gives a range
// without a model, on which the setters do nothing.
Range _Worksheet::GetRange(const VARIANT& cell1, const VARIANT& cell2) const {
  Range range;
  if (!m_pBook) return range;
  int r1 = 0, c1 = 0;
  if (!ParseCellName(TextOfVariant(cell1).Trim(), r1, c1)) return range;
  int r2 = r1, c2 = c1;
  const CString szSecond = TextOfVariant(cell2).Trim();
  // An empty second name is allowed and leaves a range of one cell.
  if (!szSecond.IsEmpty() && !ParseCellName(szSecond, r2, c2)) return range;
  range.m_pBook = m_pBook;
  // The corners may come in any order: "B3" with "A1" covers A1:B3. The loops over ranges rely on
  // this ordering.
  range.m_nRow1 = std::min(r1, r2);
  range.m_nRow2 = std::max(r1, r2);
  range.m_nCol1 = std::min(c1, c2);
  range.m_nCol2 = std::max(c1, c2);
  return range;
}

_Worksheet Worksheets::Item(const VARIANT& index) const {
  _Worksheet sheet;
  const int n = IntOf(index);
  if (!m_pBook || n < 1 || n > GetCount()) return sheet;
  // Counted from 1: the first sheet is the workbook model itself, and sheet 2 is element 0 of the
  // later sheets.
  sheet.m_pBook = n == 1 ? m_pBook : m_pBook->laterSheets[static_cast<size_t>(n - 2)];
  return sheet;
}

long Worksheets::GetCount() const { return m_pBook ? 1 + static_cast<long>(m_pBook->laterSheets.size()) : 0; }

_Worksheet Worksheets::Add() {
  _Worksheet sheet;
  if (!m_pBook) return sheet;
  auto model = std::make_shared<WorkbookModel>();
  m_pBook->laterSheets.push_back(model);
  m_pBook->bDirty = true;
  sheet.m_pBook = model;
  // The new sheet remembers its workbook so that SetName can compare names with the other sheets.
  sheet.m_pOwner = m_pBook;
  return sheet;
}

BOOL _Worksheet::SetName(LPCTSTR lpszName) {
  if (!m_pBook || lpszName == nullptr) return FALSE;
  const CString szName = lpszName;
  // These are the spreadsheet's own limits for sheet names. An empty name passes, and the library
  // then names the sheet.
  if (szName.GetLength() > 31 || szName.FindOneOf(L"[]:*?/\\") >= 0) return FALSE;
  for (wchar_t ch : szName.view())
    if (!IsXmlCharacter(ch) || ch < 0x20) return FALSE;
  // Unique among the workbook's sheets, without regard to case.
  const std::shared_ptr<WorkbookModel> owner = m_pOwner ? m_pOwner : m_pBook;
  std::vector<std::shared_ptr<WorkbookModel>> all{owner};
  all.insert(all.end(), owner->laterSheets.begin(), owner->laterSheets.end());
  for (const auto& other : all)
    if (other != m_pBook && !szName.IsEmpty() && other->szSheetName.CompareNoCase(szName) == 0) return FALSE;
  m_pBook->szSheetName = szName;
  m_pBook->bDirty = true;
  return TRUE;
}

PageSetup _Worksheet::GetPageSetup() const {
  PageSetup setup;
  setup.m_pBook = m_pBook;
  return setup;
}

void PageSetup::SetOrientation(long nOrientation) {
  if (!m_pBook || (nOrientation != xlPortrait && nOrientation != xlLandscape)) return;
  m_pBook->page.nOrientation = static_cast<int>(nOrientation);
  m_pBook->bDirty = true;
}

long PageSetup::GetOrientation() const {
  // A sheet with no orientation set reads as portrait, while the model keeps the 0 and the writer
  // leaves the library's default.
  return m_pBook && m_pBook->page.nOrientation == xlLandscape ? xlLandscape : xlPortrait;
}

namespace {
// False (or 0): as many pages as needed; a number of pages otherwise; -1 for
// a value that is neither.
int PagesOf(const VARIANT& v) {
  // True is no number of pages, so it is refused instead of being converted. A fraction is cut,
  // 2.9 to 2, and the upper limit fits the uint16_t the writer passes on.
  if (v.vt == VT_BOOL) return v.boolVal == VARIANT_FALSE ? 0 : -1;
  COleVariant number;
  if (FAILED(VariantChangeType(&number, &v, 0, VT_R8)) || !std::isfinite(number.dblVal) || number.dblVal < 0 ||
      number.dblVal > 32767)
    return -1;
  return static_cast<int>(number.dblVal);
}
}  // namespace

void PageSetup::SetZoom(const VARIANT& zoom) {
  if (!m_pBook) return;
  // Fitting to pages is switched on by the Boolean False alone; any other value, such as a
  // percentage, switches it off.
  m_pBook->page.bFit = zoom.vt == VT_BOOL && zoom.boolVal == VARIANT_FALSE;
  m_pBook->bDirty = true;
}

void PageSetup::SetFitToPagesWide(const VARIANT& pages) {
  const int n = PagesOf(pages);
  if (!m_pBook || n < 0) return;
  m_pBook->page.nFitWide = n;
  m_pBook->bDirty = true;
}

void PageSetup::SetFitToPagesTall(const VARIANT& pages) {
  const int n = PagesOf(pages);
  if (!m_pBook || n < 0) return;
  m_pBook->page.nFitTall = n;
  m_pBook->bDirty = true;
}

BOOL PageSetup::IsFitToPages() const { return m_pBook && m_pBook->page.bFit; }
long PageSetup::GetFitToPagesWide() const { return m_pBook ? m_pBook->page.nFitWide : 1; }
long PageSetup::GetFitToPagesTall() const { return m_pBook ? m_pBook->page.nFitTall : 1; }

void PageSetup::SetPrintTitleRows(LPCTSTR lpszRows) {
  if (!m_pBook || lpszRows == nullptr) return;
  const std::string text = ToUtf8(CString(lpszRows).Trim());
  if (text.empty()) {
    // An empty text removes the repeated rows; -1 is what the writer and the getter take as none.
    // A text that names no rows keeps the old ones and does not mark the sheet as changed.
    m_pBook->page.nTitleFirst = m_pBook->page.nTitleLast = -1;
  } else if (!ParseTitleRows(text, m_pBook->page.nTitleFirst, m_pBook->page.nTitleLast)) {
    return;
  }
  m_pBook->bDirty = true;
}

CString PageSetup::GetPrintTitleRows() const {
  if (!m_pBook || m_pBook->page.nTitleFirst < 0) return CString();
  CString sz;
  // Back to counting from 1: rows 1 and 2 of the model read as "$2:$3".
  sz.Format(L"$%d:$%d", m_pBook->page.nTitleFirst + 1, m_pBook->page.nTitleLast + 1);
  return sz;
}

CString _Worksheet::GetName() const { return m_pBook ? m_pBook->szSheetName : CString(); }

Shapes _Worksheet::GetShapes() const {
  Shapes shapes;
  shapes.m_pBook = m_pBook;
  return shapes;
}

BOOL Shapes::AddPicture(LPCTSTR lpszFile, const Range& anchor, float fWidth, float fHeight) {
  // The anchor must belong to this same sheet, since just its row and column are kept. Testing !(x
  // > 0) also refuses NaN.
  if (!m_pBook || lpszFile == nullptr || anchor.m_pBook != m_pBook || !(fWidth > 0) || !(fHeight > 0)) return FALSE;
  WorkbookModel::Picture pic;
  pic.strPath = port::NativePath(lpszFile);
  double dbWidth = 0, dbHeight = 0;  // pixels of the file, shown at 96 an inch
  std::ifstream in(pic.strPath, std::ios::binary);
  unsigned char b[26] = {};
  // The first 26 bytes of a bitmap file are enough: the mark "BM", the width at offset 18 and the
  // height at 22, both 32 bits with the low byte first. Other picture types are refused.
  if (!in.read(reinterpret_cast<char*>(b), sizeof b) || b[0] != 'B' || b[1] != 'M') return FALSE;
  auto i32 = [&](int at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  };
  dbWidth = i32(18);
  // A negative height marks a bitmap stored from the top down, so its size is what counts.
  // Converting to double first keeps the smallest int from overflowing when the sign is dropped.
  dbHeight = std::abs(static_cast<double>(i32(22)));
  if (!(dbWidth > 0 && dbHeight > 0)) return FALSE;
  pic.nRow = anchor.m_nRow1;
  pic.nCol = anchor.m_nCol1;
  // The wanted size is in points, 72 to an inch, and the file is shown at 96 pixels to an inch, so
  // a point is 1/0.75 pixels. 150 points make 200 pixels, and a file 400 pixels wide gets the
  // scale 0.5.
  pic.dbScaleX = fWidth / 0.75 / dbWidth;
  pic.dbScaleY = fHeight / 0.75 / dbHeight;
  m_pBook->pictures.push_back(pic);
  m_pBook->bDirty = true;
  return TRUE;
}

long Shapes::GetCount() const { return m_pBook ? static_cast<long>(m_pBook->pictures.size()) : 0; }

BOOL _Workbook::SaveAs(LPCTSTR lpszPath) {
  if (!m_pBook || lpszPath == nullptr || *lpszPath == 0) return FALSE;
  std::string bytes;
  // The package is built in the temporary folder and put in place by a separate write. The dirty
  // flag and the written path stay as they are, so a later SetVisible still shows the workbook as
  // a file of its own.
  DWORD nError = BuildPackage(*m_pBook, bytes, widgetry_documents::TempFolder());
  if (nError == ERROR_SUCCESS) nError = port::WriteFileAtomically(port::NativePath(lpszPath), bytes.data(), bytes.size());
  SetLastError(nError);
  return nError == ERROR_SUCCESS ? TRUE : FALSE;
}

Worksheets _Workbook::GetWorksheets() const {
  Worksheets sheets;
  sheets.m_pBook = m_pBook;
  return sheets;
}

CString _Workbook::GetFullName() const { return m_pBook ? m_pBook->szWritten : CString(); }

DWORD _Workbook::GetWriteError(CString* pszPath) const {
  // Both values describe the last showing, not SaveAs, which reports through SetLastError. The
  // path is empty after a showing that wrote its file.
  if (pszPath != nullptr) *pszPath = m_pBook ? m_pBook->szNotWritten : CString();
  return m_pBook ? m_pBook->nWriteError : ERROR_SUCCESS;
}


_Workbook Workbooks::Add(const VARIANT& templateName) {
  _Workbook book;
  if (!m_pApp) return book;
  const CString szPath = TextOfVariant(templateName);
  auto model = std::make_shared<WorkbookModel>();
  model->szSource = szPath;
  // An empty name starts a blank workbook. A template that cannot be read gives a handle without a
  // model, and the application's list stays unchanged because the model is added after the read.
  if (!szPath.IsEmpty() && !ReadWorkbook(port::NativePath(szPath.GetString()), *model)) return book;
  m_pApp->books.push_back(model);
  book.m_pBook = model;
  return book;
}

long Workbooks::GetCount() const { return m_pApp ? static_cast<long>(m_pApp->books.size()) : 0; }

// Starts no program: it makes a fresh in-process model and accepts one program name, without
// regard to case. A second call on the same handle replaces its former model.
BOOL _Application::CreateDispatch(LPCTSTR lpszProgID) {
  if (lpszProgID == nullptr || CString(lpszProgID).CompareNoCase(L"Excel.Application") != 0) return FALSE;
  m_pApp = std::make_shared<ApplicationModel>();
  return TRUE;
}

void _Application::ReleaseDispatch() { m_pApp.reset(); }

Workbooks _Application::GetWorkbooks() const {
  Workbooks books;
  books.m_pApp = m_pApp;
  return books;
}

BOOL _Application::SetVisible(BOOL bVisible) {
  if (!m_pApp) return FALSE;
  m_pApp->bVisible = bVisible != FALSE;
  if (!m_pApp->bVisible) return TRUE;
  BOOL bOk = TRUE;
  // A failure does not stop the loop, so the other workbooks are still shown. Books unchanged
  // since their last write are passed over; one whose write failed is still dirty and is tried
  // again at the next call.
  for (auto& book : m_pApp->books)
    if (book->AnyDirty() && !ShowWorkbook(*book)) bOk = FALSE;
  return bOk;
}

BOOL _Application::GetVisible() const { return m_pApp && m_pApp->bVisible; }

void _Application::SetDisplayAlerts(BOOL bDisplay) {
  if (m_pApp) m_pApp->bAlerts = bDisplay != FALSE;
}

// Drops the list without writing anything. A workbook, sheet or range handle still held elsewhere
// keeps its own model alive, but SetVisible no longer reaches it.
void _Application::Quit() {
  if (!m_pApp) return;
  m_pApp->books.clear();
  m_pApp->bVisible = false;
}

}  // namespace Excel
