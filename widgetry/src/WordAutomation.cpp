#include "WordAutomation.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "DocumentFiles.h"
#include "TemplateNumbers.h"
#include "XMLFile.h"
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
  int nStart = 0;         // the break that begins it: 0 as the template's, 2 next page, 4 even page
};

struct PictureModel {
  std::string strBytes;  // the file
  std::string strExt;    // "emf" or "bmp"
  float fWidth = 0, fHeight = 0;  // points
};

struct BookmarkModel {
  std::string strName;  // UTF-8, as in the package
};

// A picture or a bookmark at a place (a character offset) of a paragraph's text.
struct Anchor {
  int nAt = 0;
  std::shared_ptr<PictureModel> pPicture;
  std::shared_ptr<BookmarkModel> pBookmark;
};

struct ParagraphModel {
  CString strText;
  CString strStyle;  // the style's name
  bool bBold = false;
  int nAlign = -1;                            // -1: the style's alignment
  std::vector<Anchor> anchors;                // in the order of their offsets
  bool bPageBreak = false;                    // after the text
  std::shared_ptr<SectionModel> pSectionEnd;  // the section that ends here
};

struct CellModel {
  CString text;      // paragraphs separated by "\r"
  int nSpan = 1;     // grid columns covered
  int nVMerge = 0;   // 0 alone, 1 first cell of a vertical merge, 2 merged into the cell above
  bool bNoGrid = false;
  int nAlign = -1;   // -1: the style's alignment
  bool bGone = false;  // merged into another cell
};

struct RowModel {
  std::vector<std::shared_ptr<CellModel>> cells;
  bool bHeading = false;  // repeated as heading
  bool bBold = false;
};

struct TableModel {
  std::vector<RowModel> rows;
  int nGridCols = 0;
  std::string strBorders;  // the border properties (XML)
  bool bDeleted = false;
  bool bAutoFit = false;
  bool bFullWidth = false;  // a table of the template: across the text width
  int Rows() const { return static_cast<int>(rows.size()); }
  int Cols() const { return nGridCols; }
  // The cell of a row by its number among the row's cells (from 0): a cell
  // merged across into its neighbour is gone, the next ones move left; a cell
  // merged into the one above keeps its place but cannot be reached.
  std::shared_ptr<CellModel> CellAt(int nRow, int nCol) const {
    if (nRow < 0 || nRow >= Rows() || nCol < 0) return nullptr;
    const auto& cells = rows[static_cast<size_t>(nRow)].cells;
    return nCol < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(nCol)] : nullptr;
  }
  // Row and first grid column of a cell; false when it is no longer in the table.
  bool Locate(const CellModel* p, int& nRow, int& nGrid) const {
    for (int r = 0; r < Rows(); r++) {
      int g = 0;
      for (const auto& c : rows[static_cast<size_t>(r)].cells) {
        if (c.get() == p) {
          nRow = r;
          nGrid = g;
          return true;
        }
        g += c->nSpan;
      }
    }
    return false;
  }
  // The index in a row of the cell that begins at a grid column; -1 for none.
  int IndexAtGrid(int nRow, int nGrid) const {
    int g = 0;
    const auto& cells = rows[static_cast<size_t>(nRow)].cells;
    for (size_t i = 0; i < cells.size(); i++) {
      if (g == nGrid) return static_cast<int>(i);
      g += cells[i]->nSpan;
    }
    return -1;
  }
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
  DWORD nWriteError = ERROR_SUCCESS;  // why the last showing wrote nothing
  CString strNotWritten;              // the file it was to write then
  bool bClosed = false;
  std::weak_ptr<ApplicationModel> pApp;

  int IndexOf(const std::shared_ptr<ParagraphModel>& p) const {
    // Writing goes on at the end: look from there.
    for (size_t i = body.size(); i-- > 0;)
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

using widgetry_numbers::BoundedNumber;

const size_t kMaxPartSize = 64u << 20;  // no part of a template is anywhere near this
const size_t kMaxPackageSize = 128u << 20;  // nor all of them together

CString FromUtf8(const char* p) { return CString(port::MultiByteToWide(p ? p : "", CP_UTF8).c_str()); }
std::string ToUtf8(const CString& s) { return port::WideToMultiByte(s.GetString(), CP_UTF8); }

// A text for the XML of a part: markup escaped; characters no XML document
// can hold, and the control characters other than the tab (line breaks are
// elements of their own), left out.
std::string Escape(const CString& text) {
  std::wstring kept;
  kept.reserve(static_cast<size_t>(text.GetLength()));
  for (wchar_t ch : text.view())
    if (IsXmlCharacter(ch) && (ch >= 0x20 || ch == L'\t')) kept.push_back(ch);
  std::string out;
  for (char ch : port::WideToMultiByte(kept, CP_UTF8)) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// Page sizes and margins a section may give, in twips: up to 22 inches, the
// largest page a word processor takes.
const int kLargestPageTwips = 31680;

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
  size_t nTotal = 0;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n && ok; i++) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > kMaxPartSize || st.size > kMaxPackageSize - nTotal) {
      ok = false;
      break;
    }
    nTotal += static_cast<size_t>(st.size);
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

// Whether the package has its content types and every XML part (".xml",
// ".rels") is well-formed: the document is written from the template's parts,
// so a template with a damaged part would give a document that no reader opens.
bool IsWellFormedPackage(const std::map<std::string, std::string>& parts) {
  if (!parts.count("[Content_Types].xml")) return false;
  for (const auto& [name, data] : parts) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    xmlDoc* x = ParseXml(data);
    if (x == nullptr) return false;
    xmlFreeDoc(x);
  }
  return true;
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

// The text of a cell: its paragraphs joined by "\r".
CString CellText(const xmlNode* tc) {
  CString text;
  bool bFirst = true;
  for (const xmlNode* p = tc->children; p; p = p->next) {
    if (!IsW(p, "p")) continue;
    std::string s;
    CollectText(p, s);
    if (!bFirst) text += L"\r";
    text += FromUtf8(s.c_str());
    bFirst = false;
  }
  return text;
}

std::shared_ptr<TableModel> ReadTable(xmlDoc* x, const xmlNode* tbl) {
  auto t = std::make_shared<TableModel>();
  t->bFullWidth = true;
  if (const xmlNode* pr = Child(tbl, "tblPr"))
    if (const xmlNode* b = Child(pr, "tblBorders")) t->strBorders = Dump(x, const_cast<xmlNode*>(b));
  for (const xmlNode* tr = tbl->children; tr; tr = tr->next) {
    if (!IsW(tr, "tr")) continue;
    RowModel row;
    int nGrid = 0;
    for (const xmlNode* tc = tr->children; tc; tc = tc->next) {
      if (!IsW(tc, "tc")) continue;
      auto cell = std::make_shared<CellModel>();
      cell->text = CellText(tc);
      const xmlNode* pr = Child(tc, "tcPr");
      const int nSpan = BoundedNumber(Attr(Child(pr, "gridSpan"), "val"), INT_MIN, INT_MAX, 1);
      cell->nSpan = std::clamp(nSpan, 1, 63);
      if (const xmlNode* v = Child(pr, "vMerge")) cell->nVMerge = Attr(v, "val") == "restart" ? 1 : 2;
      if (Dump(x, const_cast<xmlNode*>(tc)).find("<w:b/>") != std::string::npos) row.bBold = true;
      nGrid += cell->nSpan;
      row.cells.push_back(cell);
    }
    row.bHeading = Child(Child(tr, "trPr"), "tblHeader") != nullptr;
    t->nGridCols = std::max(t->nGridCols, nGrid);
    t->rows.push_back(std::move(row));
  }
  // Rows shorter than the grid get empty cells at their ends.
  for (auto& row : t->rows) {
    int nGrid = 0;
    for (const auto& c : row.cells) nGrid += c->nSpan;
    for (; nGrid < t->nGridCols; nGrid++) row.cells.push_back(std::make_shared<CellModel>());
  }
  return t;
}

// The text of a paragraph in order, with the places of its bookmarks.
void ReadParagraph(const xmlNode* n, ParagraphModel& p, std::string& text) {
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (IsW(c, "t")) {
      for (const xmlNode* t = c->children; t; t = t->next)
        if (t->content) text += reinterpret_cast<const char*>(t->content);
    } else if (IsW(c, "br") && Attr(c, "type") == "page") {
      p.bPageBreak = true;  // kept at the paragraph's end
    } else if (IsW(c, "bookmarkStart")) {
      const std::string name = Attr(c, "name");
      if (name.empty() || name[0] == '_') continue;  // hidden bookmarks are not kept
      Anchor a;
      a.nAt = FromUtf8(text.c_str()).GetLength();
      a.pBookmark = std::make_shared<BookmarkModel>();
      a.pBookmark->strName = name;
      p.anchors.push_back(a);
    } else if (c->type == XML_ELEMENT_NODE && !IsW(c, "pPr")) {
      ReadParagraph(c, p, text);
    }
  }
}

// The page sizes of the template's section that no page can have become the
// defaults (A4 with 1-inch margins), so that every section made from it is a
// page that readers take and that the table layout can work with.
void MendPageSizes(const xmlNode* sectPr) {
  static const struct {
    const char* szElement;
    const char* szAttribute;
    const char* szDefault;
  } kSizes[] = {{"pgSz", "w", "11906"}, {"pgSz", "h", "16838"}, {"pgMar", "left", "1440"}, {"pgMar", "right", "1440"}};
  for (const auto& size : kSizes) {
    const xmlNode* element = Child(sectPr, size.szElement);
    for (xmlAttr* a = element ? element->properties : nullptr; a; a = a->next) {
      if (std::strcmp(reinterpret_cast<const char*>(a->name), size.szAttribute) != 0) continue;
      if (BoundedNumber(Attr(element, size.szAttribute), 0, kLargestPageTwips, -1) < 0)
        xmlNodeSetContent(reinterpret_cast<xmlNode*>(a), reinterpret_cast<const xmlChar*>(size.szDefault));
    }
  }
}

std::string OnDesktopPaper(const std::string& section);

// The body of the template: paragraphs (text, style, bold, bookmarks),
// tables, section.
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
      ReadParagraph(n, *p, text);
      p->strText = FromUtf8(text.c_str());
      const xmlNode* pPr = Child(n, "pPr");
      p->strStyle = StyleName(doc, Attr(Child(pPr, "pStyle"), "val"));
      const std::string jc = Attr(Child(pPr, "jc"), "val");
      if (jc == "center") p->nAlign = wdAlignParagraphCenter;
      if (jc == "right" || jc == "end") p->nAlign = wdAlignParagraphRight;
      if (jc == "left" || jc == "start") p->nAlign = wdAlignParagraphLeft;
      p->bBold = Dump(x, const_cast<xmlNode*>(n)).find("<w:b/>") != std::string::npos;
      doc.body.push_back({p, nullptr});
    } else if (IsW(n, "tbl")) {
      doc.body.push_back({nullptr, ReadTable(x, n)});
    } else if (IsW(n, "sectPr")) {
      MendPageSizes(n);
      doc.strSection = OnDesktopPaper(Dump(x, const_cast<xmlNode*>(n)));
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
  // A "\n" inside the text is a line break.
  int nStart = 0;
  for (int i = 0; i <= text.GetLength(); i++) {
    if (i < text.GetLength() && text[i] != L'\n') continue;
    if (nStart > 0) r += "<w:br/>";
    r += "<w:t xml:space=\"preserve\">" + Escape(text.Mid(nStart, i - nStart)) + "</w:t>";
    nStart = i + 1;
  }
  return r + "</w:r>";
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

bool IsNameCharacter(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }

// The start tags (<w:name ...> or <w:name .../>) of an element in the XML of a
// section, where each begins and its length. Found by plain search, so that a
// long attribute value of a template costs its length and no more.
std::vector<std::pair<size_t, size_t>> StartTags(const std::string& xml, const char* element) {
  std::vector<std::pair<size_t, size_t>> tags;
  const std::string open = std::string("<w:") + element;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + open.size())) {
    const size_t after = at + open.size();
    if (after < xml.size() && IsNameCharacter(xml[after])) continue;  // an element of a longer name
    const size_t end = xml.find('>', after);
    if (end == std::string::npos) break;
    tags.emplace_back(at, end + 1 - at);
  }
  return tags;
}

// Replaces every empty element (<w:name .../>) of the name in the XML by the
// text; false when there is none.
bool ReplaceEmptyElements(std::string& xml, const char* element, const std::string& with) {
  std::string out;
  size_t done = 0;
  bool bFound = false;
  for (const auto& [at, length] : StartTags(xml, element)) {
    if (xml[at + length - 2] != '/') continue;
    out.append(xml, done, at - done);
    out += with;
    done = at + length;
    bFound = true;
  }
  if (bFound) xml = out + xml.substr(done);
  return bFound;
}

// A size of the section's page (pgSz, pgMar): the first whole number an
// element of the name gives the attribute; the default when the template
// gives none or one no page can have.
int SectionValue(const std::string& section, const char* element, const char* attribute, int nDefault) {
  const std::string name = std::string("w:") + attribute + "=\"";
  for (const auto& [at, length] : StartTags(section, element)) {
    const std::string tag = section.substr(at, length);
    for (size_t pos = tag.find(name); pos != std::string::npos; pos = tag.find(name, pos + 1)) {
      if (IsNameCharacter(tag[pos - 1]) || tag[pos - 1] == ':') continue;  // another attribute's name
      const size_t first = pos + name.size(), end = tag.find('"', first);
      if (end == std::string::npos || end == first) continue;
      const std::string value = tag.substr(first, end - first);
      if (value.find_first_not_of("0123456789") != std::string::npos) continue;
      return BoundedNumber(value, 0, kLargestPageTwips, nDefault);
    }
  }
  return nDefault;
}

// The width between the margins, in twips; A4 portrait with 1-inch margins
// when the template gives no section.
int TextWidth(const std::string& section) {
  const int nPage = SectionValue(section, "pgSz", "w", 11906);
  const int nWidth = nPage - SectionValue(section, "pgMar", "left", 1440) - SectionValue(section, "pgMar", "right", 1440);
  return std::max(nWidth, 1440);
}

// The length in characters of the longest word (space-separated) of a text;
// no word counts longer than the widest page could hold, so that widths
// worked out from it stay far inside int.
int LongestWord(const CString& text) {
  int nLongest = 0, nRun = 0;
  for (int i = 0; i < text.GetLength() && nLongest < kLargestPageTwips; i++) {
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
  // Cells spanning several columns leave the widths to the others.
  for (const RowModel& row : t.rows) {
    int g = 0;
    for (const auto& cell : row.cells) {
      if (cell->nSpan == 1 && cell->nVMerge != 2 && g < nCols) {
        int& n = row.bHeading ? head[static_cast<size_t>(g)] : data[static_cast<size_t>(g)];
        n = std::max(n, LongestWord(cell->text));
      }
      g += cell->nSpan;
    }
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
  // A table of the template spans the text width: the rest goes to every
  // column in proportion to its width.
  if (t.bFullWidth && nLeft > 0 && nCols > 0) {
    const long nTotal = total(layout.widths);
    long nGiven = 0;
    for (int c = 0; c < nCols; c++) {
      const long nMore = nLeft * layout.widths[static_cast<size_t>(c)] / nTotal;
      layout.widths[static_cast<size_t>(c)] += static_cast<int>(nMore);
      nGiven += nMore;
    }
    layout.widths[static_cast<size_t>(nCols - 1)] += static_cast<int>(nLeft - nGiven);
  }
  return layout;
}

// A section whose page is Letter or A4 (either way round, as the template or
// the blank document was made) printed on the paper of the desktop's locale,
// turned as it was: a report made on a US desktop is on Letter, in Germany on
// A4. A page of another size (A3) is left as it is.
std::string OnDesktopPaper(const std::string& section) {
  const int nWidth = SectionValue(section, "pgSz", "w", 11906), nHeight = SectionValue(section, "pgSz", "h", 16838);
  const int nShort = std::min(nWidth, nHeight), nLong = std::max(nWidth, nHeight);
  auto near = [](int a, int b) { return a > b - 60 && a < b + 60; };  // within a millimetre
  if (!(near(nShort, 11906) && near(nLong, 16838)) && !(near(nShort, 12240) && near(nLong, 15840))) return section;
  int nPaperWidth = 0, nPaperHeight = 0;
  widgetry_documents::DesktopPaperTwips(nPaperWidth, nPaperHeight);
  const bool bLandscape = nWidth > nHeight;
  const std::string size = "<w:pgSz w:w=\"" + std::to_string(bLandscape ? nPaperHeight : nPaperWidth) + "\" w:h=\"" +
                           std::to_string(bLandscape ? nPaperWidth : nPaperHeight) + "\"" +
                           (bLandscape ? " w:orient=\"landscape\"" : "") + "/>";
  std::string turned = section;
  if (ReplaceEmptyElements(turned, "pgSz", size)) return turned;
  if (section.empty()) return "<w:sectPr>" + size + "</w:sectPr>";
  const size_t nOpen = section.find('>');
  if (nOpen == std::string::npos || section[nOpen - 1] == '/') return section;
  return section.substr(0, nOpen + 1) + size + section.substr(nOpen + 1);
}

// A portrait section turned to landscape: the page's width and height
// swapped. A section without a page size is A4.
std::string LandscapeSection(const std::string& section) {
  const int nWidth = SectionValue(section, "pgSz", "w", 11906), nHeight = SectionValue(section, "pgSz", "h", 16838);
  const std::string size = "<w:pgSz w:w=\"" + std::to_string(std::max(nWidth, nHeight)) + "\" w:h=\"" +
                           std::to_string(std::min(nWidth, nHeight)) + "\" w:orient=\"landscape\"/>";
  std::string turned = section;
  if (ReplaceEmptyElements(turned, "pgSz", size)) return turned;
  if (section.empty()) return "<w:sectPr>" + size + "</w:sectPr>";
  const size_t nOpen = section.find('>');
  return nOpen == std::string::npos ? section : section.substr(0, nOpen + 1) + size + section.substr(nOpen + 1);
}

// A landscape section turned to portrait.
std::string PortraitSection(const std::string& section) {
  const int nWidth = SectionValue(section, "pgSz", "w", 11906), nHeight = SectionValue(section, "pgSz", "h", 16838);
  const std::string size = "<w:pgSz w:w=\"" + std::to_string(std::min(nWidth, nHeight)) + "\" w:h=\"" +
                           std::to_string(std::max(nWidth, nHeight)) + "\"/>";
  std::string turned = section;
  if (ReplaceEmptyElements(turned, "pgSz", size)) return turned;
  return section.empty() ? "<w:sectPr>" + size + "</w:sectPr>" : section;
}

// The last section of the document: landscape when one of its tables is too
// wide for the portrait page even in small text (8 pt) and the page is portrait.
std::string FittingSection(const DocumentModel& doc) {
  const int nWidth = SectionValue(doc.strSection, "pgSz", "w", 11906), nHeight = SectionValue(doc.strSection, "pgSz", "h", 16838);
  if (nWidth >= nHeight) return doc.strSection;
  const int nTextWidth = TextWidth(doc.strSection);
  // Only the tables of the last section, after the last section break.
  size_t nFirst = 0;
  for (size_t i = 0; i < doc.body.size(); i++)
    if (doc.body[i].pPara && doc.body[i].pPara->pSectionEnd) nFirst = i + 1;
  for (size_t i = nFirst; i < doc.body.size(); i++) {
    const Block& b = doc.body[i];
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
std::string TurnedSection(const DocumentModel& doc, const SectionModel& section, bool bLast) {
  if (section.nOrientation == wdOrientLandscape) return LandscapeSection(doc.strSection);
  if (section.nOrientation == wdOrientPortrait) return PortraitSection(doc.strSection);
  return bLast ? FittingSection(doc) : doc.strSection;
}

// ... with the kind of break that begins the section.
std::string SectionXml(const DocumentModel& doc, const SectionModel& section, bool bLast) {
  std::string xml = TurnedSection(doc, section, bLast);
  if (section.nStart != wdSectionBreakNextPage && section.nStart != wdSectionBreakEvenPage) return xml;
  if (xml.empty()) xml = "<w:sectPr></w:sectPr>";
  ReplaceEmptyElements(xml, "type", "");
  const std::string type =
      std::string("<w:type w:val=\"") + (section.nStart == wdSectionBreakEvenPage ? "evenPage" : "nextPage") + "\"/>";
  size_t at = xml.find("<w:pgSz");
  if (at == std::string::npos) {
    at = xml.find('>');
    if (at == std::string::npos || xml[at - 1] == '/') return xml;
    at++;
  }
  return xml.insert(at, type);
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

const char* AlignXml(int nAlign) {
  switch (nAlign) {
    case wdAlignParagraphLeft: return "<w:jc w:val=\"left\"/>";
    case wdAlignParagraphCenter: return "<w:jc w:val=\"center\"/>";
    case wdAlignParagraphRight: return "<w:jc w:val=\"right\"/>";
    default: return "";
  }
}

// A paragraph of the body: its text cut at its pictures and bookmarks.
void ParagraphXml(const DocumentModel& doc, const ParagraphModel& p, std::string& s,
                  std::vector<std::shared_ptr<PictureModel>>& media, int& nBookmarks) {
  s += "<w:p>";
  const bool bStyle = p.strStyle != doc.strDefaultStyle;
  if (bStyle || p.pSectionEnd || p.nAlign >= 0) {
    s += "<w:pPr>";
    if (bStyle) s += "<w:pStyle w:val=\"" + Escape(CString(StyleId(doc, p.strStyle).c_str())) + "\"/>";
    s += AlignXml(p.nAlign);
    if (p.pSectionEnd) s += SectionXml(doc, *p.pSectionEnd, false);
    s += "</w:pPr>";
  }
  int nDone = 0;
  auto text = [&](int nUpTo) {
    nUpTo = std::clamp(nUpTo, nDone, p.strText.GetLength());
    if (nUpTo > nDone) s += RunXml(p.strText.Mid(nDone, nUpTo - nDone), p.bBold, false);
    nDone = nUpTo;
  };
  for (const Anchor& a : p.anchors) {
    text(a.nAt);
    if (a.pPicture) {
      s += PictureXml(*a.pPicture, media.size());
      media.push_back(a.pPicture);
    } else if (a.pBookmark) {
      const std::string id = std::to_string(nBookmarks++);
      s += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + Escape(FromUtf8(a.pBookmark->strName.c_str())) +
           "\"/><w:bookmarkEnd w:id=\"" + id + "\"/>";
    }
  }
  text(p.strText.GetLength());
  if (p.bPageBreak) s += "<w:r><w:br w:type=\"page\"/></w:r>";
  s += "</w:p>";
}

void TableXml(const TableModel& t, const std::string& section, std::string& s) {
  const TableLayout layout = LayOutTable(t, TextWidth(section));
  long nTableWidth = 0;
  for (int w : layout.widths) nTableWidth += w;
  s += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(nTableWidth) + "\" w:type=\"dxa\"/>" + t.strBorders +
       "<w:tblLayout w:type=\"" + (t.bAutoFit ? "autofit" : "fixed") + "\"/><w:tblCellMar><w:left w:w=\"" +
       std::to_string(kCellMargin) + "\" w:type=\"dxa\"/><w:right w:w=\"" + std::to_string(kCellMargin) +
       "\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
  for (int c = 0; c < t.Cols(); c++) s += "<w:gridCol w:w=\"" + std::to_string(layout.widths[static_cast<size_t>(c)]) + "\"/>";
  s += "</w:tblGrid>";
  for (const RowModel& row : t.rows) {
    s += "<w:tr>";
    if (row.bHeading) s += "<w:trPr><w:tblHeader/></w:trPr>";
    int g = 0;
    for (const auto& pCell : row.cells) {
      const CellModel& cell = *pCell;
      long nWidth = 0;
      for (int i = g; i < g + cell.nSpan && i < t.Cols(); i++) nWidth += layout.widths[static_cast<size_t>(i)];
      g += cell.nSpan;
      s += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(nWidth) + "\" w:type=\"dxa\"/>";
      if (cell.nSpan > 1) s += "<w:gridSpan w:val=\"" + std::to_string(cell.nSpan) + "\"/>";
      if (cell.nVMerge == 1) s += "<w:vMerge w:val=\"restart\"/>";
      if (cell.nVMerge == 2) s += "<w:vMerge/>";
      s += "</w:tcPr>";
      // One paragraph for each "\r"-separated piece of the text.
      const CString text = cell.nVMerge == 2 ? CString() : cell.text;
      int nStart = 0;
      for (int i = 0; i <= text.GetLength(); i++) {
        if (i < text.GetLength() && text[i] != L'\r') continue;
        s += "<w:p>";
        if (cell.nAlign >= 0) s += std::string("<w:pPr>") + AlignXml(cell.nAlign) + "</w:pPr>";
        const CString piece = text.Mid(nStart, i - nStart);
        if (!piece.IsEmpty()) s += RunXml(piece, row.bBold, cell.bNoGrid, layout.nHalfPoints);
        s += "</w:p>";
        nStart = i + 1;
      }
      s += "</w:tc>";
    }
    s += "</w:tr>";
  }
  s += "</w:tbl>";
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
  // The section each block lies in: the one ended at or after it.
  std::vector<const std::string*> sectionOf(doc.body.size(), &section);
  std::vector<std::string> turned;
  turned.reserve(doc.body.size());
  const std::string* pCurrent = &section;
  for (size_t i = doc.body.size(); i-- > 0;) {
    const auto& p = doc.body[i].pPara;
    if (p && p->pSectionEnd) {
      turned.push_back(TurnedSection(doc, *p->pSectionEnd, false));
      pCurrent = &turned.back();
    }
    sectionOf[i] = pCurrent;
  }
  // A long document takes a while: the window's events are taken between
  // blocks now and then (each block looked up afresh after them).
  constexpr auto kPumpInterval = std::chrono::milliseconds(30);
  auto lastPump = std::chrono::steady_clock::now();
  int nBookmarks = 0;
  for (size_t i = 0; i < doc.body.size() && i < sectionOf.size(); i++) {
    const Block& b = doc.body[i];
    if (b.pPara)
      ParagraphXml(doc, *b.pPara, s, media, nBookmarks);
    else
      TableXml(*b.pTable, *sectionOf[i], s);
    if (std::chrono::steady_clock::now() - lastPump >= kPumpInterval) {
      port::PumpMessages();
      lastPump = std::chrono::steady_clock::now();
    }
  }
  s += SectionXml(doc, *doc.pFinalSection, true);
  s += "</w:body></w:document>";
  return s;
}

// The parts of a document's package and the pictures it carries (their
// bytes shared with the document, not copied), by name.
struct PackageParts {
  std::map<std::string, std::string> parts;
  std::map<std::string, std::shared_ptr<const PictureModel>> pictures;
};

// The package's parts: the template's parts, the new body, and the content
// type of a document instead of a template's.
PackageParts PartsOf(const DocumentModel& doc) {
  PackageParts package;
  std::map<std::string, std::string>& parts = package.parts;
  parts = doc.parts;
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
      parts.erase("word/" + name);
      package.pictures["word/" + name] = media[i];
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
  return package;
}

// The parts packed into the bytes of one file, in the order of their names.
// Pictures are packed at the fastest compression: they are the bulk of a
// report, and pack almost as small.
bool ZipParts(const PackageParts& package, std::string& out) {
  std::map<std::string, std::pair<const std::string*, bool>> entries;  // the bytes, and whether a picture
  for (const auto& [name, data] : package.parts) entries[name] = {&data, false};
  for (const auto& [name, picture] : package.pictures) entries[name] = {&picture->strBytes, true};
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (src == nullptr) return false;
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  bool ok = za != nullptr;
  for (const auto& [name, entry] : entries) {
    if (!ok) break;
    const std::string& data = *entry.first;
    zip_source_t* part = zip_source_buffer(za, data.data(), data.size(), 0);
    const zip_int64_t nIndex = part != nullptr ? zip_file_add(za, name.c_str(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    ok = nIndex >= 0;
    if (!ok && part) zip_source_free(part);
    if (ok && entry.second) zip_set_file_compression(za, static_cast<zip_uint64_t>(nIndex), ZIP_CM_DEFLATE, 1);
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

// Writes the document's package through `write` (given the bytes of the
// file, it gives ERROR_SUCCESS or why they were not written). The parts are
// put together here, taking the window's events now and then; the packing,
// the bulk of the work on a long report, and the writing go on a thread of
// their own while this thread goes on taking the window's events (the package
// is the thread's own: nothing the events do reaches it).
DWORD WritePackage(const DocumentModel& doc, std::function<DWORD(const std::string&)> write) {
  auto package = std::make_shared<PackageParts>(PartsOf(doc));
  std::atomic<bool> bDone = false;
  DWORD nError = ERROR_SUCCESS;
  std::thread packer([package, write = std::move(write), &bDone, &nError] {
    std::string bytes;
    nError = ZipParts(*package, bytes) ? write(bytes) : ERROR_NOT_ENOUGH_MEMORY;
    bDone = true;
  });
  port::PumpUntil([&bDone] { return bDone.load(); }, INFINITE);
  packer.join();
  return nError;
}

// Writes the document as a new file of the documents folder and hands it to
// the desktop's opener, which is watched without waiting (DocumentOpeners.h).
// False when it was not written (the error and the path it was to take are
// kept) or no opener could be started.
bool ShowDocument(DocumentModel& doc) {
  const CString strFolder = widgetry_documents::DocumentsFolder();
  const CString strName = widgetry_documents::StampedName(doc.strTemplate, L"Document");
  CString strPath;
  doc.nWriteError = WritePackage(doc, [&strFolder, &strName, &strPath](const std::string& bytes) {
    return widgetry_documents::WriteNewFile(strFolder, strName, L"docx", bytes, strPath);
  });
  if (doc.nWriteError != ERROR_SUCCESS) {
    doc.strNotWritten = strPath;
    return false;
  }
  doc.strWritten = strPath;
  doc.strNotWritten.Empty();
  doc.bShown = true;
  return widgetry_documents::HandToOpener(strPath);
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

namespace {

bool LiveCell(const std::shared_ptr<TableModel>& t, const std::shared_ptr<CellModel>& c) {
  return t && !t->bDeleted && c && !c->bGone && c->nVMerge != 2;
}

bool LiveRow(const std::shared_ptr<TableModel>& t, int nRow) { return t && !t->bDeleted && nRow >= 0 && nRow < t->Rows(); }

// The stand-in's clipboard: blocks of a body, copied whole.
std::vector<Block>& Clipboard() {
  static std::vector<Block> blocks;
  return blocks;
}

std::shared_ptr<TableModel> CopyOf(const TableModel& t) {
  auto copy = std::make_shared<TableModel>();
  copy->nGridCols = t.nGridCols;
  copy->strBorders = t.strBorders;
  copy->bAutoFit = t.bAutoFit;
  copy->bFullWidth = t.bFullWidth;
  for (const RowModel& row : t.rows) {
    RowModel r;
    r.bHeading = row.bHeading;
    r.bBold = row.bBold;
    for (const auto& c : row.cells) r.cells.push_back(std::make_shared<CellModel>(*c));
    copy->rows.push_back(std::move(r));
  }
  return copy;
}

// A copy of a paragraph's text and look, with its pictures; bookmarks and
// section ends stay behind.
std::shared_ptr<ParagraphModel> CopyOf(const ParagraphModel& p) {
  auto copy = std::make_shared<ParagraphModel>();
  copy->strText = p.strText;
  copy->strStyle = p.strStyle;
  copy->bBold = p.bBold;
  copy->nAlign = p.nAlign;
  for (const Anchor& a : p.anchors)
    if (a.pPicture) copy->anchors.push_back({a.nAt, std::make_shared<PictureModel>(*a.pPicture), nullptr});
  return copy;
}

}  // namespace

BOOL Range::IsValid() const {
  if (m_pCell) return LiveCell(m_pTable, m_pCell);
  if (m_pTable) return !m_pTable->bDeleted && m_nRow < m_pTable->Rows();
  return m_pDoc && !m_pDoc->bClosed && m_pEnd;
}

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
    pNext->nAlign = pPara->nAlign;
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
  if (!m_pDoc || !m_pEnd || (nType != wdPageBreak && nType != wdSectionBreakNextPage && nType != wdSectionBreakEvenPage))
    return;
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
    // The section is cut in two: the part before the break is a new section
    // with the same settings, the part after it keeps its identity and now
    // begins with this break.
    std::shared_ptr<SectionModel> pFollowing = m_pDoc->pFinalSection;
    for (size_t i = static_cast<size_t>(nAt); i < m_pDoc->body.size(); i++) {
      const auto& p = m_pDoc->body[i].pPara;
      if (p && p->pSectionEnd) {
        pFollowing = p->pSectionEnd;
        break;
      }
    }
    m_pEnd->pSectionEnd = std::make_shared<SectionModel>(*pFollowing);
    pFollowing->nStart = nType;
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
  if (m_pCell) return LiveCell(m_pTable, m_pCell) ? m_pCell->text + L"\r\a" : CString();
  if (m_pTable) {
    if (m_pTable->bDeleted) return CString();
    CString s;
    for (int r = 0; r < m_pTable->Rows(); r++) {
      if (m_nRow >= 0 && r != m_nRow) continue;
      for (const auto& c : m_pTable->rows[static_cast<size_t>(r)].cells)
        if (c->nVMerge != 2) s += c->text + L"\r\a";
      s += L"\r\a";
    }
    return s;
  }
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
  if (!LiveCell(m_pTable, m_pCell)) return;
  CString s = lpszText ? lpszText : L"";
  s.Remove(L'\a');
  m_pCell->text = s;
}

void Range::SetBold(BOOL bBold) {
  if (m_pTable) {
    if (LiveRow(m_pTable, m_nRow)) m_pTable->rows[static_cast<size_t>(m_nRow)].bBold = bBold != FALSE;
    return;
  }
  if (m_pEnd && m_pFirst) {
    const int nFirst = m_pDoc->IndexOf(m_pFirst), nLast = m_pDoc->IndexOf(m_pLast);
    for (int i = nFirst; i >= 0 && i <= nLast; i++)
      if (m_pDoc->body[static_cast<size_t>(i)].pPara) m_pDoc->body[static_cast<size_t>(i)].pPara->bBold = bBold != FALSE;
  }
}

void Range::SetDisableCharacterSpaceGrid(BOOL bDisable) {
  if (LiveCell(m_pTable, m_pCell)) m_pCell->bNoGrid = bDisable != FALSE;
}

ParagraphFormat Range::GetParagraphFormat() const {
  ParagraphFormat f;
  int nAlign = -1;
  if (m_pCell)
    nAlign = LiveCell(m_pTable, m_pCell) ? m_pCell->nAlign : -1;
  else if (m_pEnd)
    nAlign = (m_pFirst ? m_pFirst : m_pEnd)->nAlign;
  f.SetAlignment(nAlign < 0 ? wdAlignParagraphLeft : nAlign);
  return f;
}

void Range::SetParagraphFormat(const ParagraphFormat& format) {
  const long n = format.GetAlignment();
  if (n != wdAlignParagraphLeft && n != wdAlignParagraphCenter && n != wdAlignParagraphRight) return;
  const int nAlign = static_cast<int>(n);
  if (m_pTable) {
    if (m_pCell) {
      if (LiveCell(m_pTable, m_pCell)) m_pCell->nAlign = nAlign;
      return;
    }
    if (m_pTable->bDeleted) return;
    for (int r = 0; r < m_pTable->Rows(); r++)
      if (m_nRow < 0 || r == m_nRow)
        for (const auto& c : m_pTable->rows[static_cast<size_t>(r)].cells) c->nAlign = nAlign;
    return;
  }
  if (!m_pDoc || !m_pEnd) return;
  if (!m_pFirst) {
    m_pEnd->nAlign = nAlign;
    return;
  }
  const int nFirst = m_pDoc->IndexOf(m_pFirst), nLast = m_pDoc->IndexOf(m_pLast);
  for (int i = nFirst; i >= 0 && i <= nLast; i++)
    if (m_pDoc->body[static_cast<size_t>(i)].pPara) m_pDoc->body[static_cast<size_t>(i)].pPara->nAlign = nAlign;
}

void Range::Copy() const {
  // What covers nothing (a handle to nothing, a collapsed range) leaves the
  // clipboard empty, so that a later Paste brings nothing stale.
  std::vector<Block> blocks;
  Clipboard().clear();
  if (m_pTable) {
    if (m_pTable->bDeleted) return;
    if (m_pCell) {
      if (!LiveCell(m_pTable, m_pCell)) return;
      auto p = std::make_shared<ParagraphModel>();
      p->strText = m_pCell->text;
      p->strStyle = m_pDoc ? m_pDoc->strDefaultStyle : CString(L"Normal");
      blocks.push_back({p, nullptr});
    } else if (m_nRow >= 0) {
      if (!LiveRow(m_pTable, m_nRow)) return;
      TableModel row;
      row.nGridCols = m_pTable->nGridCols;
      row.strBorders = m_pTable->strBorders;
      row.rows.push_back(m_pTable->rows[static_cast<size_t>(m_nRow)]);
      blocks.push_back({nullptr, CopyOf(row)});
    } else {
      blocks.push_back({nullptr, CopyOf(*m_pTable)});
    }
  } else if (m_pDoc && m_pFirst && m_pLast) {
    const int nFirst = m_pDoc->IndexOf(m_pFirst), nLast = m_pDoc->IndexOf(m_pLast);
    if (nFirst < 0 || nLast < nFirst) return;
    for (int i = nFirst; i <= nLast; i++) {
      const Block& b = m_pDoc->body[static_cast<size_t>(i)];
      blocks.push_back(b.pPara ? Block{CopyOf(*b.pPara), nullptr} : Block{nullptr, CopyOf(*b.pTable)});
    }
  } else {
    return;
  }
  Clipboard() = std::move(blocks);
}

void Range::Paste() {
  if (!m_pDoc || !m_pEnd || Clipboard().empty()) return;
  int nAt = m_pDoc->IndexOf(m_pEnd);
  if (nAt < 0) return;
  // Each paste is a copy of its own: the clipboard keeps its content.
  for (const Block& b : Clipboard()) {
    m_pDoc->body.insert(m_pDoc->body.begin() + nAt++,
                        b.pPara ? Block{CopyOf(*b.pPara), nullptr} : Block{nullptr, CopyOf(*b.pTable)});
  }
  m_pFirst.reset();
  m_pLast.reset();
}

Range Characters::Last() const {
  Range r;
  if (!m_pDoc || m_pDoc->bClosed) return r;
  r.m_pDoc = m_pDoc;
  r.m_pEnd = m_pDoc->LastParagraph();
  return r;
}

Range Cell::GetRange() const { return m_range; }

BOOL Cell::IsValid() const { return LiveCell(m_range.m_pTable, m_range.m_pCell); }

void Cell::Merge(const Cell& mergeTo) {
  const auto& t = m_range.m_pTable;
  if (!IsValid() || !mergeTo.IsValid() || mergeTo.m_range.m_pTable != t) return;
  int nRowA = 0, nGridA = 0, nRowB = 0, nGridB = 0;
  if (!t->Locate(m_range.m_pCell.get(), nRowA, nGridA) || !t->Locate(mergeTo.m_range.m_pCell.get(), nRowB, nGridB)) return;
  const int nRow1 = std::min(nRowA, nRowB), nRow2 = std::max(nRowA, nRowB);
  const int nGrid1 = std::min(nGridA, nGridB);
  const int nGrid2 = std::max(nGridA + m_range.m_pCell->nSpan, nGridB + mergeTo.m_range.m_pCell->nSpan);  // past the end
  // Every row of the block must hold cells that begin at its left edge and
  // end at its right edge; otherwise the cells cannot be merged.
  std::vector<std::pair<int, int>> spans;  // first and last cell index per row
  for (int r = nRow1; r <= nRow2; r++) {
    const auto& cells = t->rows[static_cast<size_t>(r)].cells;
    const int i1 = t->IndexAtGrid(r, nGrid1);
    if (i1 < 0) return;
    int g = nGrid1, i2 = i1;
    for (; i2 < static_cast<int>(cells.size()) && g + cells[static_cast<size_t>(i2)]->nSpan < nGrid2; i2++)
      g += cells[static_cast<size_t>(i2)]->nSpan;
    if (i2 >= static_cast<int>(cells.size()) || g + cells[static_cast<size_t>(i2)]->nSpan != nGrid2) return;
    spans.emplace_back(i1, i2);
  }
  auto join = [](CString& into, const CString& text) {
    if (text.IsEmpty()) return;
    if (!into.IsEmpty()) into += L"\r";
    into += text;
  };
  // Across: each row's cells become its first cell.
  for (int r = nRow1; r <= nRow2; r++) {
    auto& cells = t->rows[static_cast<size_t>(r)].cells;
    const auto [i1, i2] = spans[static_cast<size_t>(r - nRow1)];
    CellModel& first = *cells[static_cast<size_t>(i1)];
    for (int i = i1 + 1; i <= i2; i++) {
      first.nSpan += cells[static_cast<size_t>(i)]->nSpan;
      join(first.text, cells[static_cast<size_t>(i)]->text);
      cells[static_cast<size_t>(i)]->bGone = true;
    }
    cells.erase(cells.begin() + i1 + 1, cells.begin() + i2 + 1);
  }
  // Down: the first row's cell takes the texts of those below.
  if (nRow2 > nRow1) {
    auto& top = t->rows[static_cast<size_t>(nRow1)].cells[static_cast<size_t>(spans[0].first)];
    top->nVMerge = 1;
    for (int r = nRow1 + 1; r <= nRow2; r++) {
      auto& cell = t->rows[static_cast<size_t>(r)].cells[static_cast<size_t>(spans[static_cast<size_t>(r - nRow1)].first)];
      join(top->text, cell->text);
      cell->text.Empty();
      cell->nVMerge = 2;
    }
  }
}

BOOL Row::GetHeadingFormat() const { return LiveRow(m_pTable, m_nRow) && m_pTable->rows[static_cast<size_t>(m_nRow)].bHeading; }

void Row::SetHeadingFormat(BOOL bHeading) {
  if (LiveRow(m_pTable, m_nRow)) m_pTable->rows[static_cast<size_t>(m_nRow)].bHeading = bHeading != FALSE;
}

Range Row::GetRange() const {
  Range r;
  if (!LiveRow(m_pTable, m_nRow)) return r;
  r.m_pDoc = m_pDoc;
  r.m_pTable = m_pTable;
  r.m_nRow = m_nRow;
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

void Columns::AutoFit() {
  if (m_pTable && !m_pTable->bDeleted) m_pTable->bAutoFit = true;
}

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
  auto p = m_pTable->CellAt(static_cast<int>(nRow - 1), static_cast<int>(nColumn - 1));
  if (!p) return cell;
  cell.m_range.m_pDoc = m_pDoc;
  cell.m_range.m_pTable = m_pTable;
  cell.m_range.m_pCell = p;
  cell.m_range.m_nRow = static_cast<int>(nRow - 1);
  return cell;
}

Range Table::GetRange() const {
  Range r;
  if (!IsValid()) return r;
  r.m_pDoc = m_pDoc;
  r.m_pTable = m_pTable;
  return r;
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
  t->nGridCols = static_cast<int>(nColumns);
  t->rows.resize(static_cast<size_t>(nRows));
  for (RowModel& row : t->rows)
    for (long c = 0; c < nColumns; c++) row.cells.push_back(std::make_shared<CellModel>());
  m_pDoc->body.insert(m_pDoc->body.begin() + nAt, Block{nullptr, t});
  table.m_pDoc = m_pDoc;
  table.m_pTable = t;
  return table;
}

Table Tables::Item(long nIndex) const {
  Table table;
  if (!m_pDoc || nIndex < 1) return table;
  long n = 0;
  for (const auto& b : m_pDoc->body)
    if (b.pTable && ++n == nIndex) {
      table.m_pDoc = m_pDoc;
      table.m_pTable = b.pTable;
      break;
    }
  return table;
}

long Tables::GetCount() const {
  long n = 0;
  if (m_pDoc)
    for (const auto& b : m_pDoc->body) n += b.pTable ? 1 : 0;
  return n;
}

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
  const std::string nativePath = port::NativePath(lpszPath);
  const DWORD nError = WritePackage(*m_pDoc, [&nativePath](const std::string& bytes) {
    return port::WriteFileAtomically(nativePath, bytes.data(), bytes.size());
  });
  SetLastError(nError);
  return nError == ERROR_SUCCESS ? TRUE : FALSE;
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
  range.m_pEnd->anchors.push_back({range.m_pEnd->strText.GetLength(), picture, nullptr});
  shape.m_pDoc = m_pDoc;
  shape.m_pPara = range.m_pEnd;
  shape.m_pPicture = picture;
  return shape;
}

InlineShape InlineShapes::Item(long nIndex) const {
  InlineShape shape;
  if (!m_pDoc || nIndex < 1) return shape;
  long n = 0;
  for (const auto& b : m_pDoc->body) {
    if (!b.pPara) continue;
    for (const Anchor& a : b.pPara->anchors)
      if (a.pPicture && ++n == nIndex) {
        shape.m_pDoc = m_pDoc;
        shape.m_pPara = b.pPara;
        shape.m_pPicture = a.pPicture;
        return shape;
      }
  }
  return shape;
}

long InlineShapes::GetCount() const {
  long n = 0;
  if (m_pDoc)
    for (const auto& b : m_pDoc->body)
      if (b.pPara)
        for (const Anchor& a : b.pPara->anchors) n += a.pPicture ? 1 : 0;
  return n;
}

Range InlineShape::GetRange() const {
  Range r;
  if (!m_pPicture || !m_pDoc || m_pDoc->IndexOf(m_pPara) < 0) return r;
  r.m_pDoc = m_pDoc;
  r.m_pFirst = r.m_pLast = r.m_pEnd = m_pPara;
  return r;
}

CString Bookmark::GetName() const { return m_pBookmark ? FromUtf8(m_pBookmark->strName.c_str()) : CString(); }

Range Bookmark::GetRange() const {
  Range r;
  if (!m_pBookmark || !m_pDoc || m_pDoc->IndexOf(m_pPara) < 0) return r;
  r.m_pDoc = m_pDoc;
  r.m_pEnd = m_pPara;
  return r;
}

Bookmark Bookmarks::Item(short nIndex) const {
  Bookmark bookmark;
  if (!m_pDoc || nIndex < 1) return bookmark;
  long n = 0;
  for (const auto& b : m_pDoc->body) {
    if (!b.pPara) continue;
    for (const Anchor& a : b.pPara->anchors)
      if (a.pBookmark && ++n == nIndex) {
        bookmark.m_pDoc = m_pDoc;
        bookmark.m_pPara = b.pPara;
        bookmark.m_pBookmark = a.pBookmark;
        return bookmark;
      }
  }
  return bookmark;
}

long Bookmarks::GetCount() const {
  long n = 0;
  if (m_pDoc)
    for (const auto& b : m_pDoc->body)
      if (b.pPara)
        for (const Anchor& a : b.pPara->anchors) n += a.pBookmark ? 1 : 0;
  return n;
}

Bookmarks _Document::GetBookmarks() const {
  Bookmarks b;
  b.m_pDoc = m_pDoc;
  return b;
}

void _Document::Close() {
  if (!m_pDoc) return;
  m_pDoc->bClosed = true;
  for (const Block& b : m_pDoc->body)
    if (b.pTable) b.pTable->bDeleted = true;
  m_pDoc->body.clear();
  if (auto app = m_pDoc->pApp.lock()) std::erase(app->documents, m_pDoc);
  m_pDoc.reset();
}

CString _Document::GetFullName() const { return m_pDoc ? m_pDoc->strWritten : CString(); }

DWORD _Document::GetWriteError(CString* pszPath) const {
  if (pszPath != nullptr) *pszPath = m_pDoc ? m_pDoc->strNotWritten : CString();
  return m_pDoc ? m_pDoc->nWriteError : ERROR_SUCCESS;
}


_Document Documents::Add(LPCTSTR lpszTemplate) {
  _Document d;
  if (!m_pApp) return d;
  auto doc = std::make_shared<DocumentModel>();
  if (lpszTemplate == nullptr || *lpszTemplate == 0) {
    doc->strTemplate = L"Document";
    doc->parts = BlankDocumentParts();
  } else {
    doc->strTemplate = lpszTemplate;
    if (!ReadAllParts(port::NativePath(lpszTemplate), doc->parts) || !IsWellFormedPackage(doc->parts)) return d;
  }
  ReadStyles(*doc);
  if (!ReadBody(*doc)) return d;
  doc->pApp = m_pApp;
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

void _Application::Quit() {
  if (!m_pApp) return;
  const auto documents = m_pApp->documents;
  for (const auto& doc : documents) {
    _Document d;
    d.m_pDoc = doc;
    d.Close();
  }
  m_pApp.reset();
}

}  // namespace Word
