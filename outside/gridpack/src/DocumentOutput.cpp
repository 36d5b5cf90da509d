// Word-processor output through the suite's word-processor model: a section
// for every page the report starts (NewPage or a turn), with its orientation;
// headings and texts as paragraphs, tables with their head row repeated on
// every page, pictures at the size of their box.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <fstream>

#include "Output.h"
#include "ExcelAutomation.h"
#include "WordAutomation.h"
#include "XMLFile.h"
#include "afxgdi.h"
#include "win/paths.h"

namespace gridpack {

namespace {

const long kMaxTableRows = 32767;  // the model's largest table
const long kMaxTableColumns = 63;

// The natural size of a picture file (any unit, proportions only); false when
// it is none the engine draws.
bool NaturalSize(const std::wstring& path, double& w, double& h) {
  std::ifstream in(port::NativePath(path), std::ios::binary);
  unsigned char b[44] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  if (in.gcount() < 26) return false;
  auto i32 = [&](int at) {
    // Little-endian, whatever the machine. The top byte is made unsigned first, because shifting a
    // set top bit into the sign of an int could overflow.
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  };
  if (b[0] == 'B' && b[1] == 'M') {
    w = i32(18);
    // The height is negative for a bitmap stored top row first. It becomes a double before abs,
    // since the smallest int has no positive counterpart.
    h = std::abs(static_cast<double>(i32(22)));
  } else if (in.gcount() == sizeof b && i32(0) == 1 && b[40] == ' ' && b[41] == 'E' && b[42] == 'M' && b[43] == 'F') {
    w = static_cast<double>(i32(32)) - i32(24);
    h = static_cast<double>(i32(36)) - i32(28);
  } else {
    return false;
  }
  // Callers divide by both sizes, so an empty or reversed frame counts as no picture.
  return w > 0 && h > 0;
}

// Whether the platform reads the picture: a damaged file is left out.
bool Readable(const std::wstring& path) {
  if (HENHMETAFILE emf = GetEnhMetaFileW(path.c_str())) {
    DeleteEnhMetaFile(emf);
    return true;
  }
  if (HANDLE bmp = LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) {
    DeleteObject(static_cast<HGDIOBJ>(bmp));
    return true;
  }
  return false;
}

// Appends the report to one open document, at its end. m_landscape is the orientation meant for
// the last section and m_empty tells whether that section is still without content. A section is
// turned when it is finished, because an empty one still takes the orientation of the next part.
class DocxWriter {
 public:
  explicit DocxWriter(Word::_Document doc) : m_doc(doc) {}

  void Run(const Report& report) {
    m_landscape = report.Landscape(false);
    Render(report, false, 0);
    // The last section has no break after it that would turn it, so it is turned here.
    TurnSection(m_landscape);
  }

 private:
  Word::Range End() const { return m_doc.GetCharacters().Last(); }

  void TurnSection(bool landscape) {
    Word::Sections sections = m_doc.GetSections();
    sections.Item(sections.GetCount()).GetPageSetup().SetOrientation(landscape ? Word::wdOrientLandscape
                                                                                 : Word::wdOrientPortrait);
  }

  void NewSection(bool landscape) {
    // The order matters: after the break the last section is the new one, and the old orientation
    // would go to it.
    TurnSection(m_landscape);
    End().InsertBreak(Word::wdSectionBreakNextPage);
    m_landscape = landscape;
    m_empty = true;
  }

  void Paragraph(const std::wstring& text, bool bold) {
    if (text.empty()) return;
    Word::Range r = End();
    r.InsertAfter((text + L"\n").c_str());
    r.SetBold(bold ? TRUE : FALSE);
    m_empty = false;
  }

  void Render(const Report& r, bool inherited, int depth) {
    // The depth stops long chains; the count of visits stops wide ones. A report that appends the
    // next one twice doubles the visits per level: ten levels down that is 1024.
    if (depth > kMaxAppendDepth || ++m_visits > kMaxPartVisits) return;
    const bool landscape = r.Landscape(inherited);
    // A break needs something to break from, so a first report with newPage set leaves no blank
    // page. A portrait report with text and then a landscape part give two sections; without the
    // text, the part's orientation replaces the one noted.
    if (!m_empty && (r.newPage || landscape != m_landscape)) {
      NewSection(landscape);
    } else if (m_empty) {
      m_landscape = landscape;
    }
    if (r.tpl) {
      for (const Block& b : r.tpl->blocks) Draw(r, b);
    }
    for (const Part& p : r.parts) Render(*p.report, landscape, depth + 1);
  }

  void Draw(const Report& r, const Block& b) {
    switch (b.kind) {
      case Block::Kind::Heading: Paragraph(b.param.empty() ? r.title : r.Param(b.param), true); break;
      case Block::Kind::Text: Paragraph(b.text, false); break;
      case Block::Kind::Table: Table(r, b); break;
      case Block::Kind::Picture: Picture(r, b); break;
      case Block::Kind::Total: {
        const std::wstring label = r.Param(b.param), value = FieldTotalText(r, b.field);
        Paragraph(label.empty() ? value : label + L"  " + value, true);
        break;
      }
    }
  }

  void Table(const Report& r, const Block& b) {
    const long cols = std::min<long>(static_cast<long>(b.columns.size()), kMaxTableColumns);
    if (cols == 0) return;
    std::vector<std::wstring> heads;
    bool hasHead = false;
    std::vector<int> index;
    for (long c = 0; c < cols; ++c) {
      heads.push_back(r.Head(b.columns[static_cast<size_t>(c)]));
      hasHead = hasHead || !heads.back().empty();
      index.push_back(r.FieldIndex(b.columns[static_cast<size_t>(c)].field));
    }
    const long headRows = hasHead ? 1 : 0;
    const long rows = r.RowCount();
    // A data set larger than the model's table goes into several tables.
    for (long first = 0; first < rows || (first == 0 && hasHead); first += kMaxTableRows - headRows) {
      // With a head row a table takes 32766 rows of data: 40000 rows become one table of 32766 and
      // one of 7234, each with its own head. No rows but a head still gives a table of one row;
      // neither gives none.
      const long count = std::min(rows - first, kMaxTableRows - headRows);
      Word::Table t = m_doc.GetTables().Add(End(), count + headRows, cols);
      if (!t.IsValid()) return;
      Word::Borders borders;
      borders.m_xml =
          "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"404040\"/>"
          "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"404040\"/>"
          "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"404040\"/>"
          "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"404040\"/>"
          "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"404040\"/>"
          "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"404040\"/></w:tblBorders>";
      t.SetBorders(borders);
      if (hasHead) {
        for (long c = 0; c < cols; ++c) t.GetCell(1, c + 1).GetRange().SetText(heads[static_cast<size_t>(c)].c_str());
        Word::Row head = t.GetRows().Item(1);
        head.SetHeadingFormat(TRUE);
        head.GetRange().SetBold(TRUE);
      }
      for (long row = 0; row < count; ++row) {
        for (long c = 0; c < cols; ++c) {
          const int i = index[static_cast<size_t>(c)];
          // The data counts from 0 and the table's cells count from 1, below the head: with a
          // head, the first data row of a second table is data row 32766 and goes to table row 2.
          // A field missing from the data set has a negative index and leaves its cells empty.
          const Cell* cell = i >= 0 ? r.At(static_cast<int>(first + row), i) : nullptr;
          if (cell)
            t.GetCell(row + headRows + 1, c + 1).GetRange().SetText(
                CellText(*cell, b.columns[static_cast<size_t>(c)].decimals).c_str());
        }
      }
      m_empty = false;
      if (count <= 0) break;
    }
  }

  void Picture(const Report& r, const Block& b) {
    auto it = r.pictures.find(b.box);
    double w = 0, h = 0;
    if (it == r.pictures.end() || !NaturalSize(it->second, w, h) || !Readable(it->second)) return;
    Word::InlineShape shape = m_doc.GetInlineShapes().AddPicture(it->second.c_str(), End());
    if (!shape.IsValid()) return;
    // The box in points, never wider or taller than the page's text.
    const double pageW = (m_landscape ? 297.0 : 210.0) - 30.0, pageH = (m_landscape ? 210.0 : 297.0) - 40.0;
    // The text area of an A4 page, 30 mm less across and 40 mm less down, in points of 1/72 inch.
    // A box 200 mm wide on a portrait page is cut to 180 mm, 510.2 points.
    const double boxW = std::min(b.widthMm, pageW) * 72.0 / 25.4, boxH = std::min(b.heightMm, pageH) * 72.0 / 25.4;
    // The smaller factor fits both sides and keeps the proportions: 400 by 100 in a box of 200 by
    // 100 gives 0.5, so 200 by 50.
    const double s = std::min(boxW / w, boxH / h);
    shape.SetWidth(static_cast<float>(w * s));
    shape.SetHeight(static_cast<float>(h * s));
    End().InsertAfter(L"\n");
    m_empty = false;
  }

  Word::_Document m_doc;
  bool m_landscape = false;
  bool m_empty = true;
  long m_visits = 0;
};

}  // namespace

bool WriteDocx(const Report& report, const std::wstring& path) {
  Word::_Application app;
  if (!app.CreateDispatch(L"Word.Application")) return false;
  Word::_Document doc = app.GetDocuments().Add(L"");
  if (!doc.IsValid()) return false;
  DocxWriter(doc).Run(report);
  const bool ok = doc.SaveAs(path.c_str()) != FALSE;
  // Taken before the application is released, since calls in between may change the last error;
  // put back at the end for the caller to read.
  const DWORD nError = ok ? ERROR_SUCCESS : GetLastError();
  app.ReleaseDispatch();
  SetLastError(nError);
  return ok;
}

namespace {

// Spreadsheet output through the suite's spreadsheet model: the report and its
// appended parts one below the other on a sheet; every part appended with
// AppendSheet, at any depth, a sheet of its own after the others. Pictures
// are the bitmap twins of their files (the ".bmp" beside an ".emf").
class XlsxWriter {
 public:
  explicit XlsxWriter(Excel::_Workbook book) : m_book(book) {}

  void Run(const Report& report) {
    // A queue that Render lengthens when it meets parts with a sheet of their own. The loop uses
    // an index because push_back may move the vector's storage; the reports themselves stay where
    // they are.
    std::vector<const Report*> sheets{&report};
    for (size_t i = 0; i < sheets.size() && i < 255; ++i) {
      Excel::_Worksheet sheet = i == 0 ? m_book.GetWorksheets().Item(COleVariant(1L)) : m_book.GetWorksheets().Add();
      if (!sheet.IsValid()) return;
      Name(sheet, *sheets[i], static_cast<int>(i) + 1);
      m_sheet = sheet;
      // What describes a single sheet starts over here. m_visits does not: its limit holds for the
      // whole workbook.
      m_row = 0;
      m_widths.clear();
      m_tables = 0;
      m_headRow = -1;
      Render(*sheets[i], 0, sheets);
      for (const auto& [col, width] : m_widths) Cells(0, col).SetColumnWidth(COleVariant(width));
      PrintWhole(sheet, sheets[i]->Landscape(false));
    }
  }

 private:
  // The sheet prints as its report's pages turn, its columns fitted to the
  // page's width; a sheet of one table repeats that table's head row on
  // every page.
  void PrintWhole(Excel::_Worksheet& sheet, bool landscape) const {
    Excel::PageSetup setup = sheet.GetPageSetup();
    setup.SetOrientation(landscape ? Excel::xlLandscape : Excel::xlPortrait);
    const COleVariant no(short{0}, VT_BOOL);
    // With the zoom switched off the page fit below takes effect; no limit in height lets a long
    // sheet run over as many pages as it needs.
    setup.SetZoom(no);
    setup.SetFitToPagesWide(COleVariant(1L));
    setup.SetFitToPagesTall(no);
    // With several tables the repeated head would stand above rows of another one. m_headRow
    // counts from 0: 4 gives $5:$5.
    if (m_tables == 1 && m_headRow >= 0) {
      const std::wstring rows = L"$" + std::to_wstring(m_headRow + 1) + L":$" + std::to_wstring(m_headRow + 1);
      setup.SetPrintTitleRows(rows.c_str());
    }
  }

  static std::wstring CellName(int row, int col) {
    std::wstring letters;
    // Letters count without a zero, hence the minus 1 in each step. Column 25 gives Z; column 27
    // starts with c = 28, gives B, goes on with 1 and gives A in front: AB.
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (c - 1) % 26));
    return letters + std::to_wstring(row + 1);
  }
  Excel::Range Cells(int row, int col) const {
    return m_sheet.GetRange(COleVariant(CellName(row, col).c_str()), COleVariant(L""));
  }
  // A text that reads as a number becomes one; every other text stays the
  // text it is, never a formula.
  void Put(int row, int col, const std::wstring& text) {
    if (text.empty()) return;
    Cells(row, col).SetValue(Excel::NumberOrTextEntry(CString(text.c_str())));
  }
  void Put(int row, int col, const Cell& cell) {
    if (cell.kind == Cell::Kind::Number) {
      // The number itself is stored, not a text made with the column's decimals as in the document
      // output. NaN and infinity leave the cell empty.
      if (std::isfinite(cell.number)) Cells(row, col).SetValue(COleVariant(cell.number));
    } else {
      Put(row, col, cell.text);
    }
  }

  // The sheet's tab: the title of its report, made a valid and unique name.
  void Name(Excel::_Worksheet& sheet, const Report& r, int n) {
    std::wstring name = r.title;
    for (wchar_t& c : name) {
      if (std::wcschr(L"[]:*?/\\", c) || c < 0x20 || !IsXmlCharacter(c)) c = L'_';
    }
    if (name.size() > 31) name.resize(31);
    if (name.empty()) name = L"Sheet" + std::to_wstring(n);
    for (int k = 2; !sheet.SetName(name.c_str()) && k < 1000; ++k) {
      const std::wstring suffix = L" (" + std::to_wstring(k) + L")";
      // Makes room for the suffix within 31 characters: a title of full length keeps 27 of them
      // before the four of the first suffix.
      name = name.substr(0, std::min<size_t>(name.size(), 31 - suffix.size())) + suffix;
      if (name.size() > 31) name.resize(31);
    }
  }

  void Render(const Report& r, int depth, std::vector<const Report*>& sheets) {
    if (depth > kMaxAppendDepth || ++m_visits > kMaxPartVisits) return;
    // A total must not line up with a table of the report drawn before.
    m_lastTable.clear();
    if (r.tpl) {
      for (const Block& b : r.tpl->blocks) Draw(r, b);
    }
    for (const Part& p : r.parts) {
      if (p.sheet) {
        // Queued, not drawn here, and at most once: a report appended as a sheet in several places
        // gets one tab, and sheets that refer back to each other come to an end.
        if (std::find(sheets.begin(), sheets.end(), p.report) == sheets.end()) sheets.push_back(p.report);
      } else {
        Render(*p.report, depth + 1, sheets);
      }
    }
  }

  void Draw(const Report& r, const Block& b) {
    switch (b.kind) {
      case Block::Kind::Heading: {
        const std::wstring text = b.param.empty() ? r.title : r.Param(b.param);
        if (!text.empty()) Put(m_row++, 0, text);
        break;
      }
      case Block::Kind::Text:
        if (!b.text.empty()) Put(m_row++, 0, b.text);
        break;
      case Block::Kind::Table: Table(r, b); break;
      case Block::Kind::Picture: Picture(r, b); break;
      case Block::Kind::Total: {
        // The sum under its field's column of the table before, its label beside it.
        int col = 1;
        // The label needs a column to the left of the sum, so column 1 is the least: a field in
        // the third column puts the sum in C and the label in B, one in the first puts them in B
        // and A. If the field occurs twice, the later column counts.
        for (size_t i = 0; i < m_lastTable.size(); ++i) {
          if (m_lastTable[i] == b.field) col = std::max<int>(1, static_cast<int>(i));
        }
        Put(m_row, col - 1, r.Param(b.param));
        Cell sum;
        sum.kind = Cell::Kind::Number;
        sum.number = FieldTotal(r, b.field);
        Put(m_row++, col, sum);
        break;
      }
    }
  }

  void Table(const Report& r, const Block& b) {
    const int cols = static_cast<int>(b.columns.size());
    m_lastTable.clear();
    bool hasHead = false;
    for (int c = 0; c < cols; ++c) {
      const Column& column = b.columns[static_cast<size_t>(c)];
      m_lastTable.push_back(column.field);
      const std::wstring head = r.Head(column);
      hasHead = hasHead || !head.empty();
      // Written before it is known whether there is a head at all; empty texts write nothing, so
      // without a head the row is still free for the data.
      Put(m_row, c, head);
      // Characters of the standard font are about 2 mm wide.
      m_widths[c] = std::max(m_widths[c], std::min(255.0, column.widthMm / 2.0));
    }
    ++m_tables;
    if (hasHead) m_headRow = m_row++;
    std::vector<int> index;
    for (const Column& column : b.columns) index.push_back(r.FieldIndex(column.field));
    // Keeps the data within the sheet; rows that do not fit are left out.
    const int rows = std::min(r.RowCount(), Excel::kMaxRows - 1 - m_row);
    for (int row = 0; row < rows; ++row) {
      for (int c = 0; c < cols; ++c) {
        const Cell* cell = index[static_cast<size_t>(c)] >= 0 ? r.At(row, index[static_cast<size_t>(c)]) : nullptr;
        if (cell) Put(m_row, c, *cell);
      }
      ++m_row;
    }
    ++m_row;
  }

  void Picture(const Report& r, const Block& b) {
    auto it = r.pictures.find(b.box);
    if (it == r.pictures.end()) return;
    std::wstring path = it->second;
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"/\\");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) &&
        CString(path.substr(dot).c_str()).CompareNoCase(L".emf") == 0) {
      // A metafile whose bitmap twin is missing is then not shown, as NaturalSize fails on the new
      // path.
      path = path.substr(0, dot) + L".bmp";
    }
    double w = 0, h = 0;
    if (!NaturalSize(path, w, h) || !Readable(path)) return;
    const double boxW = b.widthMm * 72.0 / 25.4, boxH = b.heightMm * 72.0 / 25.4;
    const double s = std::min(boxW / w, boxH / h);
    if (!m_sheet.GetShapes().AddPicture(path.c_str(), Cells(m_row, 0), static_cast<float>(w * s), static_cast<float>(h * s)))
      return;
    // Rows of the standard height (15 points) under the picture.
    m_row += static_cast<int>(h * s / 15.0) + 2;
  }

  Excel::_Workbook m_book;
  Excel::_Worksheet m_sheet;
  int m_row = 0;
  std::map<int, double> m_widths;
  int m_tables = 0;    // tables on the sheet
  int m_headRow = -1;  // the last table's head row; -1: none
  std::vector<std::string> m_lastTable;
  long m_visits = 0;
};

}  // namespace

bool WriteXlsx(const Report& report, const std::wstring& path) {
  Excel::_Application app;
  if (!app.CreateDispatch(L"Excel.Application")) return false;
  Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(L""));
  if (!book.IsValid()) return false;
  XlsxWriter(book).Run(report);
  const bool ok = book.SaveAs(path.c_str()) != FALSE;
  // As in WriteDocx, the error of a failed save must outlive the calls that close the application.
  const DWORD nError = ok ? ERROR_SUCCESS : GetLastError();
  app.Quit();
  app.ReleaseDispatch();
  SetLastError(nError);
  return ok;
}

}  // namespace gridpack
