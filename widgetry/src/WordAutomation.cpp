#include "WordAutomation.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>

#include "afxwin.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace Word {

// ---------------------------------------------------------------------------
// The document in memory

struct SectionModel {
  int nOrientation = -1;  // wdOrientPortrait, wdOrientLandscape, -1 as the template's
};

struct PictureModel {
  std::string strBytes;  // the file
  std::string strExt;    // "emf" or "bmp"
  float fWidth = 0, fHeight = 0;  // points
};

struct ParagraphModel {
  CString strText;
  CString strStyle;  // the style's name
  bool bBold = false;
  std::vector<std::shared_ptr<PictureModel>> pictures;  // after the text
  bool bPageBreak = false;                              // after the pictures
  std::shared_ptr<SectionModel> pSectionEnd;            // the section that ends here
};

struct TableModel {
  std::vector<std::vector<CString>> cells;  // [row][column]
  std::vector<bool> heading;                // per row: repeated as heading
  std::vector<bool> bold;                   // per row
  std::vector<std::vector<bool>> noGrid;    // per cell: character grid off
  std::string strBorders;                   // the border properties (XML)
  bool bDeleted = false;
  int Rows() const { return static_cast<int>(cells.size()); }
  int Cols() const { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
};

// One block of the body: a paragraph or a table.
struct Block {
  std::shared_ptr<ParagraphModel> pPara;
  std::shared_ptr<TableModel> pTable;
};

struct DocumentModel {
  CString strTemplate;  // Windows path of the template
  std::map<std::string, std::string> parts;  // the template's other parts, as they were
  std::map<CString, std::string> styleIds;   // style name -> id
  std::map<std::string, CString> styleNames;  // style id -> name
  CString strDefaultStyle = L"Normal";
  std::string strSection;  // the section properties (XML)
  std::shared_ptr<SectionModel> pFinalSection = std::make_shared<SectionModel>();
  std::vector<Block> body;  // always ends with a paragraph
  CString strWritten;       // the file written when shown
  bool bShown = false;

  int IndexOf(const std::shared_ptr<ParagraphModel>& p) const {
    for (size_t i = 0; i < body.size(); i++)
      if (body[i].pPara == p) return static_cast<int>(i);
    return -1;
  }
  std::shared_ptr<ParagraphModel> LastParagraph() {
    if (body.empty() || !body.back().pPara) {
      auto p = std::make_shared<ParagraphModel>();
      p->strStyle = strDefaultStyle;
      body.push_back({p, nullptr});
    }
    return body.back().pPara;
  }
  // The sections in order: those ended by a break, then the last one.
  std::vector<std::shared_ptr<SectionModel>> SectionsInOrder() const {
    std::vector<std::shared_ptr<SectionModel>> v;
    for (const auto& b : body)
      if (b.pPara && b.pPara->pSectionEnd) v.push_back(b.pPara->pSectionEnd);
    v.push_back(pFinalSection);
    return v;
  }
  std::vector<std::shared_ptr<TableModel>> TablesInOrder() const {
    std::vector<std::shared_ptr<TableModel>> v;
    for (const auto& b : body)
      if (b.pTable) v.push_back(b.pTable);
    return v;
  }
};

struct ApplicationModel {
  std::vector<std::shared_ptr<DocumentModel>> documents;
  bool bVisible = false;
};

namespace {

const size_t kMaxPartSize = 64u << 20;  // no part of a template is anywhere near this

CString FromUtf8(const char* p) { return CString(port::MultiByteToWide(p ? p : "", CP_UTF8).c_str()); }
std::string ToUtf8(const CString& s) { return port::WideToMultiByte(s.GetString(), CP_UTF8); }

std::string Escape(const CString& text) {
  std::string out;
  for (char ch : ToUtf8(text)) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters other than the tab are no XML characters.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
    }
  }
  return out;
}

bool IsW(const xmlNode* n, const char* name) {
  return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

const xmlNode* Child(const xmlNode* n, const char* name) {
  for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
    if (IsW(c, name)) return c;
  return nullptr;
}

std::string Attr(const xmlNode* n, const char* name) {
  if (!n) return std::string();
  for (const xmlAttr* a = n->properties; a; a = a->next)
    if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children && a->children->content)
      return reinterpret_cast<const char*>(a->children->content);
  return std::string();
}

// The texts of every w:t below a node, in order.
void CollectText(const xmlNode* n, std::string& out) {
  for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
    if (IsW(c, "t")) {
      for (const xmlNode* t = c->children; t; t = t->next)
        if (t->content) out += reinterpret_cast<const char*>(t->content);
    } else if (c->type == XML_ELEMENT_NODE) {
      CollectText(c, out);
    }
  }
}

std::string Dump(xmlDoc* doc, xmlNode* n) {
  xmlBuffer* buf = xmlBufferCreate();
  xmlNodeDump(buf, doc, n, 0, 0);
  std::string s(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return s;
}

xmlDoc* ParseXml(const std::string& text) {
  return xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

bool ReadAllParts(const std::string& nativePath, std::map<std::string, std::string>& parts) {
  int err = 0;
  zip_t* za = zip_open(nativePath.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) return false;
  bool ok = true;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n && ok; i++) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > kMaxPartSize) {
      ok = false;
      break;
    }
    const std::string name = st.name ? st.name : "";
    if (name.empty() || name.back() == '/') continue;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (f == nullptr) {
      ok = false;
      break;
    }
    std::string data(static_cast<size_t>(st.size), '\0');
    const zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != static_cast<zip_int64_t>(st.size)) ok = false;
    parts[name] = std::move(data);
  }
  zip_discard(za);
  return ok;
}

// Reads the styles (names and ids, the default paragraph style) of the package.
void ReadStyles(DocumentModel& doc) {
  auto it = doc.parts.find("word/styles.xml");
  if (it == doc.parts.end()) return;
  xmlDoc* x = ParseXml(it->second);
  if (x == nullptr) return;
  for (const xmlNode* s = xmlDocGetRootElement(x) ? xmlDocGetRootElement(x)->children : nullptr; s; s = s->next) {
    if (!IsW(s, "style")) continue;
    const std::string id = Attr(s, "styleId");
    const std::string name = Attr(Child(s, "name"), "val");
    if (id.empty()) continue;
    const CString strName = FromUtf8((name.empty() ? id : name).c_str());
    doc.styleIds[strName] = id;
    doc.styleNames[id] = strName;
    const std::string def = Attr(s, "default");
    if (Attr(s, "type") == "paragraph" && (def == "1" || def == "true")) doc.strDefaultStyle = strName;
  }
  xmlFreeDoc(x);
}

CString StyleName(const DocumentModel& doc, const std::string& id) {
  if (id.empty()) return doc.strDefaultStyle;
  auto it = doc.styleNames.find(id);
  return it != doc.styleNames.end() ? it->second : FromUtf8(id.c_str());
}

std::shared_ptr<TableModel> ReadTable(xmlDoc* x, const xmlNode* tbl) {
  auto t = std::make_shared<TableModel>();
  if (const xmlNode* pr = Child(tbl, "tblPr"))
    if (const xmlNode* b = Child(pr, "tblBorders")) t->strBorders = Dump(x, const_cast<xmlNode*>(b));
  size_t nCols = 0;
  for (const xmlNode* tr = tbl->children; tr; tr = tr->next) {
    if (!IsW(tr, "tr")) continue;
    std::vector<CString> row;
    bool bBold = false;
    for (const xmlNode* tc = tr->children; tc; tc = tc->next) {
      if (!IsW(tc, "tc")) continue;
      std::string text;
      CollectText(tc, text);
      row.push_back(FromUtf8(text.c_str()));
      std::string dump = Dump(x, const_cast<xmlNode*>(tc));
      if (dump.find("<w:b/>") != std::string::npos) bBold = true;
    }
    nCols = std::max(nCols, row.size());
    t->cells.push_back(std::move(row));
    t->heading.push_back(Child(Child(tr, "trPr"), "tblHeader") != nullptr);
    t->bold.push_back(bBold);
  }
  for (auto& row : t->cells) row.resize(nCols);
  t->noGrid.assign(t->cells.size(), std::vector<bool>(nCols, false));
  return t;
}

// The body of the template: paragraphs (text, style, bold), tables, section.
bool ReadBody(DocumentModel& doc) {
  auto it = doc.parts.find("word/document.xml");
  if (it == doc.parts.end()) return false;
  xmlDoc* x = ParseXml(it->second);
  if (x == nullptr) return false;
  const xmlNode* body = Child(xmlDocGetRootElement(x), "body");
  if (body == nullptr) {
    xmlFreeDoc(x);
    return false;
  }
  for (const xmlNode* n = body->children; n; n = n->next) {
    if (IsW(n, "p")) {
      auto p = std::make_shared<ParagraphModel>();
      std::string text;
      CollectText(n, text);
      p->strText = FromUtf8(text.c_str());
      p->strStyle = StyleName(doc, Attr(Child(Child(n, "pPr"), "pStyle"), "val"));
      p->bBold = Dump(x, const_cast<xmlNode*>(n)).find("<w:b/>") != std::string::npos;
      doc.body.push_back({p, nullptr});
    } else if (IsW(n, "tbl")) {
      doc.body.push_back({nullptr, ReadTable(x, n)});
    } else if (IsW(n, "sectPr")) {
      doc.strSection = Dump(x, const_cast<xmlNode*>(n));
    }
  }
  xmlFreeDoc(x);
  doc.LastParagraph();
  return true;
}

std::string StyleId(const DocumentModel& doc, const CString& name) {
  auto it = doc.styleIds.find(name);
  if (it != doc.styleIds.end()) return it->second;
  std::string id = ToUtf8(name);
  std::erase(id, ' ');
  return id;
}

// A run; nHalfPoints 0 keeps the style's font size.
std::string RunXml(const CString& text, bool bBold, bool bNoGrid, int nHalfPoints = 0) {
  std::string r = "<w:r>";
  if (bBold || bNoGrid || nHalfPoints > 0) {
    r += "<w:rPr>";
    if (bBold) r += "<w:b/>";
    if (bNoGrid) r += "<w:snapToGrid w:val=\"0\"/>";
    if (nHalfPoints > 0) r += "<w:sz w:val=\"" + std::to_string(nHalfPoints) + "\"/><w:szCs w:val=\"" + std::to_string(nHalfPoints) + "\"/>";
    r += "</w:rPr>";
  }
  return r + "<w:t xml:space=\"preserve\">" + Escape(text) + "</w:t></w:r>";
}

// ---------------------------------------------------------------------------
// Table layout. Word fits a table's columns to their contents when it opens a
// document; other readers take the widths the file gives. So the widths are
// worked out here, as Word would: every column at least as wide as its longest
// word, so that no number is broken in the middle, within the text width of the
// page. When the table does not fit at the body's size, its text is set
// smaller, down to 6 pt.

const int kDefaultHalfPoints = 22;  // 11 pt, the body text of the templates
const int kSmallestHalfPoints = 12;
const int kCellMargin = 57;         // twips left and right of a cell's text (1/25 inch)

int SectionValue(const std::string& section, const char* element, const char* attribute, int nDefault) {
  const std::regex pattern(std::string("<w:") + element + "\\b[^>]*\\bw:" + attribute + "=\"([0-9]+)\"");
  std::smatch m;
  return std::regex_search(section, m, pattern) ? std::stoi(m[1].str()) : nDefault;
}

// The width between the margins, in twips; A4 portrait with 1-inch margins
// when the template gives no section.
int TextWidth(const std::string& section) {
  const int nPage = SectionValue(section, "pgSz", "w", 11906);
  const int nWidth = nPage - SectionValue(section, "pgMar", "left", 1440) - SectionValue(section, "pgMar", "right", 1440);
  return std::max(nWidth, 1440);
}

// The length in characters of the longest word (space-separated) of a text.
int LongestWord(const CString& text) {
  int nLongest = 0, nRun = 0;
  for (int i = 0; i < text.GetLength(); i++) {
    if (text[i] == L' ' || text[i] == L'\n' || text[i] == L'\r' || text[i] == L'\t') {
      nRun = 0;
      continue;
    }
    nLongest = std::max(nLongest, ++nRun);
  }
  return nLongest;
}

struct TableLayout {
  std::vector<int> widths;  // twips per column
  int nHalfPoints = 0;      // 0: the style's size
};

TableLayout LayOutTable(const TableModel& t, int nTextWidth) {
  const int nCols = t.Cols();
  // Longest words per column: of the data rows and of the heading rows.
  std::vector<int> data(static_cast<size_t>(nCols), 1), head(static_cast<size_t>(nCols), 1);
  for (int r = 0; r < t.Rows(); r++)
    for (int c = 0; c < nCols; c++) {
      int& n = t.heading[static_cast<size_t>(r)] ? head[static_cast<size_t>(c)] : data[static_cast<size_t>(c)];
      n = std::max(n, LongestWord(t.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    }
  // A digit of a sans-serif face is 0.56 of the size wide (a half point is
  // ten twips); a bold heading's letters a little more.
  auto widths = [&](int nHalfPoints, bool bHeadings) {
    std::vector<int> w(static_cast<size_t>(nCols));
    for (int c = 0; c < nCols; c++) {
      const double dbData = data[static_cast<size_t>(c)] * nHalfPoints * 5.6;
      const double dbHead = bHeadings ? head[static_cast<size_t>(c)] * nHalfPoints * 6.6 : 0;
      w[static_cast<size_t>(c)] = static_cast<int>(std::max(dbData, dbHead)) + 2 * kCellMargin + 30;
    }
    return w;
  };
  auto total = [](const std::vector<int>& w) {
    long n = 0;
    for (int x : w) n += x;
    return n;
  };
  TableLayout layout;
  // The largest size at which every word fits, headings included; else the
  // largest at which the data fits (headings may then wrap).
  for (bool bHeadings : {true, false}) {
    for (int nSize = kDefaultHalfPoints; nSize >= kSmallestHalfPoints; nSize -= 2) {
      std::vector<int> w = widths(nSize, bHeadings);
      if (total(w) > nTextWidth) continue;
      layout.widths = w;
      layout.nHalfPoints = nSize == kDefaultHalfPoints ? 0 : nSize;
      break;
    }
    if (!layout.widths.empty()) break;
  }
  if (layout.widths.empty()) {
    layout.widths = widths(kSmallestHalfPoints, false);  // wider than the page, but no word broken
    layout.nHalfPoints = kSmallestHalfPoints;
  }
  // What is left of the text width goes to the headings that would wrap.
  const std::vector<int> wanted = widths(layout.nHalfPoints == 0 ? kDefaultHalfPoints : layout.nHalfPoints, true);
  long nLeft = nTextWidth - total(layout.widths);
  for (int c = 0; c < nCols && nLeft > 0; c++) {
    const int nMore = std::min<long>(nLeft, wanted[static_cast<size_t>(c)] - layout.widths[static_cast<size_t>(c)]);
    if (nMore <= 0) continue;
    layout.widths[static_cast<size_t>(c)] += nMore;
    nLeft -= nMore;
  }
  return layout;
}

// A portrait section turned to landscape: the page's width and height
// swapped. A section without a page size is A4.
std::string LandscapeSection(const std::string& section) {
  const int nWidth = SectionValue(section, "pgSz", "w", 11906), nHeight = SectionValue(section, "pgSz", "h", 16838);
  const std::string size = "<w:pgSz w:w=\"" + std::to_string(std::max(nWidth, nHeight)) + "\" w:h=\"" +
                           std::to_string(std::min(nWidth, nHeight)) + "\" w:orient=\"landscape\"/>";
  const std::regex pgSz("<w:pgSz\\b[^>]*/>");
  if (std::regex_search(section, pgSz)) return std::regex_replace(section, pgSz, size);
  if (section.empty()) return "<w:sectPr>" + size + "</w:sectPr>";
  const size_t nOpen = section.find('>');
  return nOpen == std::string::npos ? section : section.substr(0, nOpen + 1) + size + section.substr(nOpen + 1);
}

// A landscape section turned to portrait.
std::string PortraitSection(const std::string& section) {
  const int nWidth = SectionValue(section, "pgSz", "w", 11906), nHeight = SectionValue(section, "pgSz", "h", 16838);
  const std::string size = "<w:pgSz w:w=\"" + std::to_string(std::min(nWidth, nHeight)) + "\" w:h=\"" +
                           std::to_string(std::max(nWidth, nHeight)) + "\"/>";
  const std::regex pgSz("<w:pgSz\\b[^>]*/>");
  if (std::regex_search(section, pgSz)) return std::regex_replace(section, pgSz, size);
  return section.empty() ? "<w:sectPr>" + size + "</w:sectPr>" : section;
}

// The section of the document: landscape when a table is too wide for the
// portrait page even in small text (8 pt) and the page is portrait.
std::string FittingSection(const DocumentModel& doc) {
  const int nWidth = SectionValue(doc.strSection, "pgSz", "w", 11906), nHeight = SectionValue(doc.strSection, "pgSz", "h", 16838);
  if (nWidth >= nHeight) return doc.strSection;
  const int nTextWidth = TextWidth(doc.strSection);
  for (const Block& b : doc.body) {
    if (!b.pTable || b.pTable->Cols() == 0) continue;
    const TableLayout layout = LayOutTable(*b.pTable, nTextWidth);
    long nTotal = 0;
    for (int w : layout.widths) nTotal += w;
    if (nTotal > nTextWidth || (layout.nHalfPoints > 0 && layout.nHalfPoints < 16)) return LandscapeSection(doc.strSection);
  }
  return doc.strSection;
}

// The properties of a section: the template's, turned as the section asks;
// the last section also turns for a table too wide for its page.
std::string SectionXml(const DocumentModel& doc, const SectionModel& section, bool bLast) {
  if (section.nOrientation == wdOrientLandscape) return LandscapeSection(doc.strSection);
  if (section.nOrientation == wdOrientPortrait) return PortraitSection(doc.strSection);
  return bLast ? FittingSection(doc) : doc.strSection;
}

// A picture in a run; its part is media[index] of the package.
std::string PictureXml(const PictureModel& picture, size_t index) {
  const std::string n = std::to_string(index + 1);
  const std::string cx = std::to_string(static_cast<long long>(picture.fWidth * 12700.0f));
  const std::string cy = std::to_string(static_cast<long long>(picture.fHeight * 12700.0f));
  return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx +
         "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + n + "\" name=\"Picture " + n +
         "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"picture" + n + "." + picture.strExt +
         "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdPicture" + n +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
         cx + "\" cy=\"" + cy + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

std::string DocumentXml(const DocumentModel& doc, std::vector<std::shared_ptr<PictureModel>>& media) {
  const std::string section = FittingSection(doc);
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
  for (const Block& b : doc.body) {
    if (b.pPara) {
      s += "<w:p>";
      const bool bStyle = b.pPara->strStyle != doc.strDefaultStyle;
      if (bStyle || b.pPara->pSectionEnd) {
        s += "<w:pPr>";
        if (bStyle) s += "<w:pStyle w:val=\"" + Escape(CString(StyleId(doc, b.pPara->strStyle).c_str())) + "\"/>";
        if (b.pPara->pSectionEnd) s += SectionXml(doc, *b.pPara->pSectionEnd, false);
        s += "</w:pPr>";
      }
      if (!b.pPara->strText.IsEmpty()) s += RunXml(b.pPara->strText, b.pPara->bBold, false);
      for (const auto& pic : b.pPara->pictures) {
        s += PictureXml(*pic, media.size());
        media.push_back(pic);
      }
      if (b.pPara->bPageBreak) s += "<w:r><w:br w:type=\"page\"/></w:r>";
      s += "</w:p>";
      continue;
    }
    const TableModel& t = *b.pTable;
    const TableLayout layout = LayOutTable(t, TextWidth(section));
    long nTableWidth = 0;
    for (int w : layout.widths) nTableWidth += w;
    s += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(nTableWidth) + "\" w:type=\"dxa\"/>" + t.strBorders +
         "<w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"" + std::to_string(kCellMargin) +
         "\" w:type=\"dxa\"/><w:right w:w=\"" + std::to_string(kCellMargin) + "\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
    for (int c = 0; c < t.Cols(); c++) s += "<w:gridCol w:w=\"" + std::to_string(layout.widths[static_cast<size_t>(c)]) + "\"/>";
    s += "</w:tblGrid>";
    for (int r = 0; r < t.Rows(); r++) {
      s += "<w:tr>";
      if (t.heading[static_cast<size_t>(r)]) s += "<w:trPr><w:tblHeader/></w:trPr>";
      for (int c = 0; c < t.Cols(); c++) {
        s += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(layout.widths[static_cast<size_t>(c)]) + "\" w:type=\"dxa\"/></w:tcPr><w:p>";
        const CString& text = t.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (!text.IsEmpty())
          s += RunXml(text, t.bold[static_cast<size_t>(r)], t.noGrid[static_cast<size_t>(r)][static_cast<size_t>(c)],
                      layout.nHalfPoints);
        s += "</w:p></w:tc>";
      }
      s += "</w:tr>";
    }
    s += "</w:tbl>";
  }
  return s + SectionXml(doc, *doc.pFinalSection, true) + "</w:body></w:document>";
}

// The package of the document: the template's parts, the new body, and the
// content type of a document instead of a template's.
bool BuildPackage(const DocumentModel& doc, std::string& out) {
  std::map<std::string, std::string> parts = doc.parts;
  std::vector<std::shared_ptr<PictureModel>> media;
  parts["word/document.xml"] = DocumentXml(doc, media);
  std::string& types = parts["[Content_Types].xml"];
  if (!media.empty()) {
    std::string& rels = parts["word/_rels/document.xml.rels"];
    if (rels.find("</Relationships>") == std::string::npos)
      rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";
    std::string added;
    for (size_t i = 0; i < media.size(); i++) {
      const std::string n = std::to_string(i + 1);
      const std::string name = "media/picture" + n + "." + media[i]->strExt;
      parts["word/" + name] = media[i]->strBytes;
      added += "<Relationship Id=\"rIdPicture" + n +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"" + name + "\"/>";
    }
    rels.insert(rels.rfind("</Relationships>"), added);
    for (const auto& [ext, type] : {std::pair<const char*, const char*>{"emf", "image/x-emf"}, {"bmp", "image/bmp"}}) {
      const std::string def = std::string("<Default Extension=\"") + ext + "\" ContentType=\"" + type + "\"/>";
      const size_t at = types.find("</Types>");
      if (types.find(std::string("Extension=\"") + ext + "\"") == std::string::npos && at != std::string::npos)
        types.insert(at, def);
    }
  }
  for (const char* from : {"wordprocessingml.template.main+xml", "word.template.macroEnabledTemplate.main+xml"}) {
    const size_t pos = types.find(from);
    if (pos != std::string::npos) types.replace(pos, std::strlen(from), "wordprocessingml.document.main+xml");
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (src == nullptr) return false;
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  bool ok = za != nullptr;
  for (const auto& [name, data] : parts) {
    if (!ok) break;
    zip_source_t* part = zip_source_buffer(za, data.data(), data.size(), 0);
    ok = part != nullptr && zip_file_add(za, name.c_str(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
    if (!ok && part) zip_source_free(part);
  }
  if (za != nullptr) {
    if (!ok)
      zip_discard(za);
    else
      ok = zip_close(za) == 0;
  }
  if (ok && zip_source_open(src) == 0) {
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    out.assign(static_cast<size_t>(std::max<zip_int64_t>(size, 0)), '\0');
    ok = size >= 0 && zip_source_read(src, out.data(), out.size()) == size;
    zip_source_close(src);
  } else {
    ok = false;
  }
  zip_source_free(src);
  zip_error_fini(&error);
  return ok;
}

// A name not yet taken in the temporary folder: template name, date and time.
CString UniqueName(const CString& strTemplate) {
  WCHAR szTemp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, szTemp);
  CString strFolder = szTemp;
  if (!strFolder.IsEmpty() && strFolder.Right(1) != L"\\" && strFolder.Right(1) != L"/") strFolder += L"\\";
  CString strName = strTemplate;
  const int nSlash = std::max(strName.ReverseFind(L'\\'), strName.ReverseFind(L'/'));
  strName = strName.Mid(nSlash + 1);
  const int nDot = strName.ReverseFind(L'.');
  if (nDot > 0) strName = strName.Left(nDot);
  const CString strStamp = CTime::GetCurrentTime().Format(L" %Y-%m-%d %H%M%S");
  CString strPath = strFolder + strName + strStamp + L".docx";
  for (int n = 2; PathFileExists(strPath); n++) strPath.Format(L"%s%s%s (%d).docx", strFolder.GetString(), strName.GetString(), strStamp.GetString(), n);
  return strPath;
}

bool ShowDocument(DocumentModel& doc) {
  std::string bytes;
  if (!BuildPackage(doc, bytes)) return false;
  const CString strPath = UniqueName(doc.strTemplate);
  if (port::WriteFileAtomically(port::NativePath(strPath.GetString()), bytes.data(), bytes.size()) != 0) return false;
  doc.strWritten = strPath;
  doc.bShown = true;
  const HINSTANCE h = ShellExecuteW(nullptr, L"open", strPath, nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<ULONG_PTR>(h) > 32;
}

// The parts of a blank document: A4 portrait with margins of 15 mm, the
// paragraph style "Normal" in Arial 10 pt.
std::map<std::string, std::string> BlankDocumentParts() {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  return {
      {"[Content_Types].xml",
       head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "<Override PartName=\"/word/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>"},
      {"_rels/.rels", head + "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + office +
                          "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels", head + "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" +
                                           office + "styles\" Target=\"styles.xml\"/></Relationships>"},
      {"word/styles.xml",
       head + "<w:styles xmlns:w=\"" + w + "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" "
              "w:hAnsi=\"Arial\" w:cs=\"Arial\"/><w:sz w:val=\"20\"/></w:rPr></w:rPrDefault></w:docDefaults>"
              "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style></w:styles>"},
      {"word/document.xml",
       head + "<w:document xmlns:w=\"" + w + "\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
              "<w:pgMar w:top=\"850\" w:right=\"850\" w:bottom=\"850\" w:left=\"850\" w:header=\"425\" "
              "w:footer=\"425\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>"},
  };
}

}  // namespace

bool ReadPackagePart(LPCTSTR lpszPackage, const char* pszPart, std::string& strContent) {
  std::map<std::string, std::string> parts;
  if (lpszPackage == nullptr || pszPart == nullptr || !ReadAllParts(port::NativePath(lpszPackage), parts)) return false;
  auto it = parts.find(pszPart);
  if (it == parts.end()) return false;
  strContent = it->second;
  return true;
}

// ---------------------------------------------------------------------------
// Range

BOOL Range::IsValid() const { return m_pDoc && (m_pEnd || (m_pTable && !m_pTable->bDeleted)); }

void Range::InsertAfter(LPCTSTR lpszText) {
  if (!m_pDoc || !m_pEnd || lpszText == nullptr) return;
  const CString strText = lpszText;
  int nAt = m_pDoc->IndexOf(m_pEnd);
  if (nAt < 0) return;
  std::shared_ptr<ParagraphModel> pPara = m_pEnd;
  const bool bCollapsed = !m_pFirst;
  std::shared_ptr<ParagraphModel> pFirst = bCollapsed ? pPara : m_pFirst;
  std::shared_ptr<ParagraphModel> pLast = pPara;
  CString strPiece;
  for (int i = 0; i <= strText.GetLength(); i++) {
    const wchar_t ch = i < strText.GetLength() ? strText[i] : L'\0';
    if (ch != L'\n' && ch != L'\r' && ch != L'\0') {
      strPiece += ch;
      continue;
    }
    pPara->strText += strPiece;
    strPiece.Empty();
    if (ch == L'\0') break;
    if (ch == L'\r' && i + 1 < strText.GetLength() && strText[i + 1] == L'\n') i++;
    auto pNext = std::make_shared<ParagraphModel>();
    pNext->strStyle = pPara->strStyle;
    m_pDoc->body.insert(m_pDoc->body.begin() + ++nAt, Block{pNext, nullptr});
    pLast = pPara;
    pPara = pNext;
  }
  if (!pPara->strText.IsEmpty()) pLast = pPara;
  m_pFirst = pFirst;
  m_pLast = pLast;
  m_pEnd = pPara;
}

void Range::InsertBreak(int nType) {
  if (!m_pDoc || !m_pEnd || (nType != wdPageBreak && nType != wdSectionBreakNextPage)) return;
  int nAt = m_pDoc->IndexOf(m_pEnd);
  if (nAt < 0) return;
  auto pNext = std::make_shared<ParagraphModel>();
  pNext->strStyle = m_pEnd->strStyle;
  if (m_pEnd->bPageBreak || m_pEnd->pSectionEnd) {
    // A paragraph ends one break; the next break gets a paragraph of its own.
    auto pEmpty = std::make_shared<ParagraphModel>();
    pEmpty->strStyle = m_pEnd->strStyle;
    m_pDoc->body.insert(m_pDoc->body.begin() + ++nAt, Block{pEmpty, nullptr});
    m_pEnd = pEmpty;
  }
  if (nType == wdPageBreak) {
    m_pEnd->bPageBreak = true;
  } else {
    // Both parts of the section keep its settings.
    std::shared_ptr<SectionModel> pFollowing = m_pDoc->pFinalSection;
    for (size_t i = static_cast<size_t>(nAt); i < m_pDoc->body.size(); i++) {
      const auto& p = m_pDoc->body[i].pPara;
      if (p && p->pSectionEnd) {
        pFollowing = p->pSectionEnd;
        break;
      }
    }
    m_pEnd->pSectionEnd = std::make_shared<SectionModel>(*pFollowing);
  }
  m_pDoc->body.insert(m_pDoc->body.begin() + nAt + 1, Block{pNext, nullptr});
  m_pFirst.reset();
  m_pLast.reset();
  m_pEnd = pNext;
}

void Range::Collapse(int nDirection) {
  if (!m_pDoc || !m_pEnd) return;
  if (nDirection == wdCollapseStart && m_pFirst) m_pEnd = m_pFirst;
  m_pFirst.reset();
  m_pLast.reset();
}

CString Range::GetStyle() const {
  if (!m_pDoc) return CString();
  if (m_pEnd) return (m_pFirst ? m_pFirst : m_pEnd)->strStyle;
  return m_pDoc->strDefaultStyle;
}

void Range::SetStyle(LPCTSTR lpszStyle) {
  if (!m_pDoc || !m_pEnd || lpszStyle == nullptr) return;
  if (!m_pFirst) {
    m_pEnd->strStyle = lpszStyle;
    return;
  }
  const int nFirst = m_pDoc->IndexOf(m_pFirst), nLast = m_pDoc->IndexOf(m_pLast);
  for (int i = nFirst; i >= 0 && i <= nLast; i++)
    if (m_pDoc->body[static_cast<size_t>(i)].pPara) m_pDoc->body[static_cast<size_t>(i)].pPara->strStyle = lpszStyle;
}

CString Range::GetText() const {
  if (m_pTable && !m_pTable->bDeleted && m_nCol >= 0 && m_nRow < m_pTable->Rows() && m_nCol < m_pTable->Cols())
    return m_pTable->cells[static_cast<size_t>(m_nRow)][static_cast<size_t>(m_nCol)] + L"\r\a";
  if (m_pEnd && m_pFirst) {
    CString s;
    const int nFirst = m_pDoc->IndexOf(m_pFirst), nLast = m_pDoc->IndexOf(m_pLast);
    for (int i = nFirst; i >= 0 && i <= nLast; i++)
      if (m_pDoc->body[static_cast<size_t>(i)].pPara) s += m_pDoc->body[static_cast<size_t>(i)].pPara->strText + L"\r";
    return s;
  }
  return CString();
}

void Range::SetText(LPCTSTR lpszText) {
  if (m_pTable && !m_pTable->bDeleted && m_nCol >= 0 && m_nRow < m_pTable->Rows() && m_nCol < m_pTable->Cols()) {
    CString s = lpszText ? lpszText : L"";
    s.Remove(L'\a');
    m_pTable->cells[static_cast<size_t>(m_nRow)][static_cast<size_t>(m_nCol)] = s;
  }
}

void Range::SetBold(BOOL bBold) {
  if (m_pTable && !m_pTable->bDeleted && m_nRow >= 0 && m_nRow < m_pTable->Rows()) {
    m_pTable->bold[static_cast<size_t>(m_nRow)] = bBold != FALSE;
    return;
  }
  if (m_pEnd && m_pFirst) {
    const int nFirst = m_pDoc->IndexOf(m_pFirst), nLast = m_pDoc->IndexOf(m_pLast);
    for (int i = nFirst; i >= 0 && i <= nLast; i++)
      if (m_pDoc->body[static_cast<size_t>(i)].pPara) m_pDoc->body[static_cast<size_t>(i)].pPara->bBold = bBold != FALSE;
  }
}

void Range::SetDisableCharacterSpaceGrid(BOOL bDisable) {
  if (m_pTable && !m_pTable->bDeleted && m_nCol >= 0 && m_nRow < m_pTable->Rows() && m_nCol < m_pTable->Cols())
    m_pTable->noGrid[static_cast<size_t>(m_nRow)][static_cast<size_t>(m_nCol)] = bDisable != FALSE;
}

Range Characters::Last() const {
  Range r;
  if (!m_pDoc) return r;
  r.m_pDoc = m_pDoc;
  r.m_pEnd = m_pDoc->LastParagraph();
  return r;
}

Range Cell::GetRange() const { return m_range; }

BOOL Row::GetHeadingFormat() const {
  return m_pTable && m_nRow >= 0 && m_nRow < m_pTable->Rows() && m_pTable->heading[static_cast<size_t>(m_nRow)];
}

void Row::SetHeadingFormat(BOOL bHeading) {
  if (m_pTable && !m_pTable->bDeleted && m_nRow >= 0 && m_nRow < m_pTable->Rows())
    m_pTable->heading[static_cast<size_t>(m_nRow)] = bHeading != FALSE;
}

Range Row::GetRange() const {
  Range r;
  r.m_pDoc = m_pDoc;
  r.m_pTable = m_pTable;
  r.m_nRow = m_nRow;
  r.m_nCol = -1;
  return r;
}

long Rows::GetCount() const { return m_pTable && !m_pTable->bDeleted ? m_pTable->Rows() : 0; }

Row Rows::Item(long nIndex) const {
  Row row;
  if (nIndex < 1 || nIndex > GetCount()) return row;
  row.m_pDoc = m_pDoc;
  row.m_pTable = m_pTable;
  row.m_nRow = static_cast<int>(nIndex - 1);
  return row;
}

long Columns::GetCount() const { return m_pTable && !m_pTable->bDeleted ? m_pTable->Cols() : 0; }

BOOL Table::IsValid() const { return m_pTable && !m_pTable->bDeleted; }

Rows Table::GetRows() const {
  Rows rows;
  rows.m_pDoc = m_pDoc;
  rows.m_pTable = m_pTable;
  return rows;
}

Columns Table::GetColumns() const {
  Columns cols;
  cols.m_pTable = m_pTable;
  return cols;
}

Cell Table::GetCell(long nRow, long nColumn) const {
  Cell cell;
  if (!IsValid() || nRow < 1 || nColumn < 1 || nRow > m_pTable->Rows() || nColumn > m_pTable->Cols()) return cell;
  cell.m_range.m_pDoc = m_pDoc;
  cell.m_range.m_pTable = m_pTable;
  cell.m_range.m_nRow = static_cast<int>(nRow - 1);
  cell.m_range.m_nCol = static_cast<int>(nColumn - 1);
  return cell;
}

Borders Table::GetBorders() const {
  Borders b;
  if (IsValid()) b.m_xml = m_pTable->strBorders;
  return b;
}

void Table::SetBorders(const Borders& borders) {
  if (IsValid()) m_pTable->strBorders = borders.m_xml;
}

void Table::Select() {}

void Table::Delete() {
  if (!IsValid()) return;
  std::erase_if(m_pDoc->body, [&](const Block& b) { return b.pTable == m_pTable; });
  m_pTable->bDeleted = true;
  m_pDoc->LastParagraph();
}

Table Tables::Add(const Range& range, long nRows, long nColumns) {
  Table table;
  if (!m_pDoc || range.m_pDoc != m_pDoc || !range.m_pEnd || nRows < 1 || nColumns < 1 || nRows > 32767 ||
      nColumns > 63)
    return table;
  const int nAt = m_pDoc->IndexOf(range.m_pEnd);
  if (nAt < 0) return table;
  auto t = std::make_shared<TableModel>();
  t->cells.assign(static_cast<size_t>(nRows), std::vector<CString>(static_cast<size_t>(nColumns)));
  t->heading.assign(static_cast<size_t>(nRows), false);
  t->bold.assign(static_cast<size_t>(nRows), false);
  t->noGrid.assign(static_cast<size_t>(nRows), std::vector<bool>(static_cast<size_t>(nColumns), false));
  m_pDoc->body.insert(m_pDoc->body.begin() + nAt, Block{nullptr, t});
  table.m_pDoc = m_pDoc;
  table.m_pTable = t;
  return table;
}

Table Tables::Item(long nIndex) const {
  Table table;
  if (!m_pDoc) return table;
  const auto tables = m_pDoc->TablesInOrder();
  if (nIndex < 1 || nIndex > static_cast<long>(tables.size())) return table;
  table.m_pDoc = m_pDoc;
  table.m_pTable = tables[static_cast<size_t>(nIndex - 1)];
  return table;
}

long Tables::GetCount() const { return m_pDoc ? static_cast<long>(m_pDoc->TablesInOrder().size()) : 0; }

Characters _Document::GetCharacters() const {
  Characters c;
  c.m_pDoc = m_pDoc;
  return c;
}

Tables _Document::GetTables() const {
  Tables t;
  t.m_pDoc = m_pDoc;
  return t;
}

Sections _Document::GetSections() const {
  Sections s;
  s.m_pDoc = m_pDoc;
  return s;
}

InlineShapes _Document::GetInlineShapes() const {
  InlineShapes s;
  s.m_pDoc = m_pDoc;
  return s;
}

BOOL _Document::SaveAs(LPCTSTR lpszPath) {
  if (!m_pDoc || lpszPath == nullptr || *lpszPath == 0) return FALSE;
  std::string bytes;
  if (!BuildPackage(*m_pDoc, bytes)) return FALSE;
  return port::WriteFileAtomically(port::NativePath(lpszPath), bytes.data(), bytes.size()) == 0;
}

long Sections::GetCount() const { return m_pDoc ? static_cast<long>(m_pDoc->SectionsInOrder().size()) : 0; }

Section Sections::Item(long nIndex) const {
  Section section;
  if (!m_pDoc) return section;
  const auto sections = m_pDoc->SectionsInOrder();
  if (nIndex >= 1 && nIndex <= static_cast<long>(sections.size())) section.m_pSection = sections[static_cast<size_t>(nIndex - 1)];
  return section;
}

PageSetup Section::GetPageSetup() const {
  PageSetup p;
  p.m_pSection = m_pSection;
  return p;
}

long PageSetup::GetOrientation() const {
  return m_pSection && m_pSection->nOrientation == wdOrientLandscape ? wdOrientLandscape : wdOrientPortrait;
}

void PageSetup::SetOrientation(long nOrientation) {
  if (m_pSection && (nOrientation == wdOrientPortrait || nOrientation == wdOrientLandscape))
    m_pSection->nOrientation = static_cast<int>(nOrientation);
}

float InlineShape::GetWidth() const { return m_pPicture ? m_pPicture->fWidth : 0.0f; }
float InlineShape::GetHeight() const { return m_pPicture ? m_pPicture->fHeight : 0.0f; }
void InlineShape::SetWidth(float fPoints) {
  if (m_pPicture && fPoints > 0 && fPoints < 100000) m_pPicture->fWidth = fPoints;
}
void InlineShape::SetHeight(float fPoints) {
  if (m_pPicture && fPoints > 0 && fPoints < 100000) m_pPicture->fHeight = fPoints;
}

namespace {

int32_t LittleEndian32(const std::string& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
                              static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
                              static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

// The picture of a file with its own size; false for a file of another kind
// or a damaged one.
bool ReadPicture(const std::string& nativePath, PictureModel& picture) {
  FILE* f = std::fopen(nativePath.c_str(), "rb");
  if (f == nullptr) return false;
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= kMaxPartSize) bytes.append(buf, n);
  std::fclose(f);
  if (bytes.size() > kMaxPartSize) return false;
  double dbWidth = 0, dbHeight = 0;
  if (bytes.size() >= 88 && LittleEndian32(bytes, 0) == 1 && bytes.compare(40, 4, " EMF") == 0) {
    // The frame of the header, in hundredths of a millimetre.
    dbWidth = (static_cast<double>(LittleEndian32(bytes, 32)) - LittleEndian32(bytes, 24)) / 2540.0 * 72.0;
    dbHeight = (static_cast<double>(LittleEndian32(bytes, 36)) - LittleEndian32(bytes, 28)) / 2540.0 * 72.0;
    picture.strExt = "emf";
  } else if (bytes.size() >= 26 && bytes.compare(0, 2, "BM") == 0) {
    dbWidth = LittleEndian32(bytes, 18) * 0.75;
    dbHeight = std::abs(static_cast<double>(LittleEndian32(bytes, 22))) * 0.75;
    picture.strExt = "bmp";
  }
  if (!(dbWidth > 0 && dbHeight > 0 && dbWidth < 100000 && dbHeight < 100000)) return false;
  picture.fWidth = static_cast<float>(dbWidth);
  picture.fHeight = static_cast<float>(dbHeight);
  picture.strBytes = std::move(bytes);
  return true;
}

}  // namespace

InlineShape InlineShapes::AddPicture(LPCTSTR lpszFile, const Range& range) {
  InlineShape shape;
  if (!m_pDoc || lpszFile == nullptr || range.m_pDoc != m_pDoc || !range.m_pEnd || m_pDoc->IndexOf(range.m_pEnd) < 0)
    return shape;
  auto picture = std::make_shared<PictureModel>();
  if (!ReadPicture(port::NativePath(lpszFile), *picture)) return shape;
  range.m_pEnd->pictures.push_back(picture);
  shape.m_pPicture = picture;
  return shape;
}

long InlineShapes::GetCount() const {
  long n = 0;
  if (m_pDoc)
    for (const auto& b : m_pDoc->body)
      if (b.pPara) n += static_cast<long>(b.pPara->pictures.size());
  return n;
}

CString _Document::GetFullName() const { return m_pDoc ? m_pDoc->strWritten : CString(); }

_Document Documents::Add(LPCTSTR lpszTemplate) {
  _Document d;
  if (!m_pApp) return d;
  auto doc = std::make_shared<DocumentModel>();
  if (lpszTemplate == nullptr || *lpszTemplate == 0) {
    doc->strTemplate = L"Document";
    doc->parts = BlankDocumentParts();
  } else {
    doc->strTemplate = lpszTemplate;
    if (!ReadAllParts(port::NativePath(lpszTemplate), doc->parts)) return d;
  }
  ReadStyles(*doc);
  if (!ReadBody(*doc)) return d;
  m_pApp->documents.push_back(doc);
  d.m_pDoc = doc;
  return d;
}

long Documents::GetCount() const { return m_pApp ? static_cast<long>(m_pApp->documents.size()) : 0; }

BOOL _Application::CreateDispatch(LPCTSTR lpszProgID) {
  if (lpszProgID == nullptr || CString(lpszProgID).CompareNoCase(L"Word.Application") != 0) return FALSE;
  m_pApp = std::make_shared<ApplicationModel>();
  return TRUE;
}

void _Application::ReleaseDispatch() { m_pApp.reset(); }

Documents _Application::GetDocuments() const {
  Documents d;
  d.m_pApp = m_pApp;
  return d;
}

BOOL _Application::SetVisible(BOOL bVisible) {
  if (!m_pApp) return FALSE;
  m_pApp->bVisible = bVisible != FALSE;
  if (!m_pApp->bVisible) return TRUE;
  BOOL bOk = TRUE;
  for (auto& doc : m_pApp->documents)
    if (!doc->bShown && !ShowDocument(*doc)) bOk = FALSE;
  return bOk;
}

BOOL _Application::GetVisible() const { return m_pApp && m_pApp->bVisible; }

}  // namespace Word
