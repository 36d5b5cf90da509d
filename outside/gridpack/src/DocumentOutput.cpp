// Word-processor output through the suite's word-processor model: a section
// for every page the report starts (NewPage or a turn), with its orientation;
// headings and texts as paragraphs, tables with their head row repeated on
// every page, pictures at the size of their box.
#include <algorithm>
#include <fstream>

#include "Output.h"
#include "WordAutomation.h"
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
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
  };
  if (b[0] == 'B' && b[1] == 'M') {
    w = i32(18);
    h = std::abs(static_cast<double>(i32(22)));
  } else if (in.gcount() == sizeof b && i32(0) == 1 && b[40] == ' ' && b[41] == 'E' && b[42] == 'M' && b[43] == 'F') {
    w = static_cast<double>(i32(32)) - i32(24);
    h = static_cast<double>(i32(36)) - i32(28);
  } else {
    return false;
  }
  return w > 0 && h > 0;
}

class DocxWriter {
 public:
  explicit DocxWriter(Word::_Document doc) : m_doc(doc) {}

  void Run(const Report& report) {
    m_landscape = report.Landscape(false);
    Render(report, false, 0);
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
    if (depth > kMaxAppendDepth) return;
    const bool landscape = r.Landscape(inherited);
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
        const std::wstring label = r.Param(b.param), value = NumberText(FieldTotal(r, b.field));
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
          const Cell* cell = i >= 0 ? r.At(static_cast<int>(first + row), i) : nullptr;
          if (cell) t.GetCell(row + headRows + 1, c + 1).GetRange().SetText(CellText(*cell).c_str());
        }
      }
      m_empty = false;
      if (count <= 0) break;
    }
  }

  void Picture(const Report& r, const Block& b) {
    auto it = r.pictures.find(b.box);
    double w = 0, h = 0;
    if (it == r.pictures.end() || !NaturalSize(it->second, w, h)) return;
    Word::InlineShape shape = m_doc.GetInlineShapes().AddPicture(it->second.c_str(), End());
    if (!shape.IsValid()) return;
    // The box in points, never wider or taller than the page's text.
    const double pageW = (m_landscape ? 297.0 : 210.0) - 30.0, pageH = (m_landscape ? 210.0 : 297.0) - 40.0;
    const double boxW = std::min(b.widthMm, pageW) * 72.0 / 25.4, boxH = std::min(b.heightMm, pageH) * 72.0 / 25.4;
    const double s = std::min(boxW / w, boxH / h);
    shape.SetWidth(static_cast<float>(w * s));
    shape.SetHeight(static_cast<float>(h * s));
    End().InsertAfter(L"\n");
    m_empty = false;
  }

  Word::_Document m_doc;
  bool m_landscape = false;
  bool m_empty = true;
};

}  // namespace

bool WriteDocx(const Report& report, const std::wstring& path) {
  Word::_Application app;
  if (!app.CreateDispatch(L"Word.Application")) return false;
  Word::_Document doc = app.GetDocuments().Add(L"");
  if (!doc.IsValid()) return false;
  DocxWriter(doc).Run(report);
  const bool ok = doc.SaveAs(path.c_str()) != FALSE;
  app.ReleaseDispatch();
  return ok;
}

bool WriteXlsx(const Report&, const std::wstring&) { return false; }

}  // namespace gridpack
