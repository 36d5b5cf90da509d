/*
 * Reads an XML template into blocks and answers the questions the outputs ask of a report:
 * parameters, heads, cells, totals and their text. ParseTemplate copies everything out of the XML
 * tree, so a template does not depend on libxml2 once it is read. Fields link template and data: a
 * column's field name gives an index through FieldIndex, and that index picks the cell in each
 * row. Text is wide inside the model, while names used as keys stay UTF-8.
 */
#include "ReportModel.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

namespace gridpack {

namespace {

// A missing attribute and an empty one both give an empty string. The value is copied because
// libxml2's buffer must be freed here.
std::string Attr(const xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!v) return std::string();
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// The type is tested first because libxml2 names its text nodes "text" too, which would otherwise
// pass for a text element.
bool Is(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// A length in millimetres between 1 and 1000; the default when the attribute
// is missing or no number.
double Millimetres(const xmlNode* n, const char* name, double dbDefault) {
  const std::string s = Attr(n, name);
  if (s.empty()) return dbDefault;
  // The point whatever the C library's locale; a number of its own, without blanks.
  double v = 0;
  const char* last = s.data() + s.size();
  const auto read = std::from_chars(s.data(), last, v);
  // The number must fill the whole attribute: "12.5mm" stops at the m and "12,5" at the comma, so
  // both give the default.
  if (read.ec != std::errc() || read.ptr != last || !std::isfinite(v)) return dbDefault;
  // A number out of range is clamped instead of giving the default: 0.2 becomes 1 and 5000 becomes
  // 1000.
  return v < 1.0 ? 1.0 : (v > 1000.0 ? 1000.0 : v);
}

std::wstring Text(const xmlNode* n) {
  xmlChar* v = xmlNodeGetContent(n);
  if (!v) return std::wstring();
  std::wstring s = FromUtf8(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// Fills only the members its kind uses. On false the caller drops b.
bool ReadBlock(const xmlNode* n, Block& b) {
  if (Is(n, "heading")) {
    b.kind = Block::Kind::Heading;
    b.param = Attr(n, "parameter");
  } else if (Is(n, "text")) {
    b.kind = Block::Kind::Text;
    b.text = Text(n);
  } else if (Is(n, "table")) {
    b.kind = Block::Kind::Table;
    for (const xmlNode* c = n->children; c; c = c->next) {
      if (!Is(c, "column")) continue;
      if (static_cast<int>(b.columns.size()) >= kMaxColumns) break;
      Column col;
      col.field = Attr(c, "field");
      col.headParam = Attr(c, "parameter");
      col.headText = FromUtf8(Attr(c, "head").c_str());
      col.unitParam = Attr(c, "unit");
      col.widthMm = Millimetres(c, "width", 30.0);
      const std::string align = Attr(c, "align");
      col.align = align == "right" ? Align::Right : (align == "center" ? Align::Center : Align::Left);
      const std::string decimals = Attr(c, "decimals");
      // At most two characters, all digits, so stoi cannot throw: "20" is cut to 15, while "-1" or
      // "100" leaves the column's own default.
      if (!decimals.empty() && decimals.size() <= 2 &&
          std::all_of(decimals.begin(), decimals.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        col.decimals = std::min(15, std::stoi(decimals));
      b.columns.push_back(std::move(col));
    }
  } else if (Is(n, "picture")) {
    b.kind = Block::Kind::Picture;
    b.box = Attr(n, "box");
    b.widthMm = Millimetres(n, "width", 100.0);
    b.heightMm = Millimetres(n, "height", 100.0);
  } else if (Is(n, "total")) {
    b.kind = Block::Kind::Total;
    b.field = Attr(n, "field");
    b.param = Attr(n, "label");
  } else {
    return false;  // an element this engine does not know is left out
  }
  return true;
}

}  // namespace

// Returns null on failure and puts the reason into pError if the caller gave one; pError is not
// touched on success.
std::shared_ptr<const Template> ParseTemplate(const std::string& xml, std::string* pError) {
  auto fail = [&](const char* why) {
    if (pError) *pError = why;
    return std::shared_ptr<const Template>();
  };
  if (xml.empty()) return fail("empty");
  if (static_cast<long>(xml.size()) > kMaxTemplateBytes) return fail("too large");
  // No network, no external entities or DTDs, no entity substitution; the
  // parser's own limits on entity expansion stay on.
  xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "template.grf", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return fail("not well-formed");
  auto tpl = std::make_shared<Template>();
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (!root || !Is(root, "report")) {
    xmlFreeDoc(doc);
    return fail("no report element");
  }
  const std::string orientation = Attr(root, "orientation");
  if (orientation == "landscape") tpl->landscape = true;
  if (orientation == "portrait") tpl->landscape = false;
  for (const xmlNode* n = root->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    // Only blocks that were recognised count towards the limit; once it is reached, the rest of
    // the template is ignored.
    if (static_cast<int>(tpl->blocks.size()) >= kMaxBlocks) break;
    Block b;
    if (ReadBlock(n, b)) tpl->blocks.push_back(std::move(b));
  }
  // Nothing in tpl points into doc, since Attr and Text return copies, so the tree can go now.
  xmlFreeDoc(doc);
  return tpl;
}

std::shared_ptr<const Template> ReadTemplate(const std::string& nativePath, std::string* pError) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) {
    if (pError) *pError = "missing";
    return nullptr;
  }
  std::string xml;
  char buf[65536];
  // Stops as soon as the text is over the limit, so a huge file costs at most one buffer more than
  // allowed, and ParseTemplate then refuses it as too large.
  while (in && static_cast<long>(xml.size()) <= kMaxTemplateBytes) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and fails the stream, but gcount still tells how many
    // bytes arrived.
    xml.append(buf, static_cast<size_t>(in.gcount()));
  }
  return ParseTemplate(xml, pError);
}

std::wstring Report::Param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? std::wstring() : it->second;
}

// A column that names a parameter does not fall back to headText when that parameter is unset.
// Head "Weight" with unit "kg" gives "Weight kg"; a unit alone stands without the blank.
std::wstring Report::Head(const Column& column) const {
  std::wstring head = column.headParam.empty() ? column.headText : Param(column.headParam);
  const std::wstring unit = column.unitParam.empty() ? std::wstring() : Param(column.unitParam);
  if (!unit.empty()) head += head.empty() ? unit : L" " + unit;
  return head;
}

// With duplicate names the first one wins; -1 means that the report has no such field.
int Report::FieldIndex(const std::string& name) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Rows and cells are stored sparsely, so null simply means that the cell was never set.
const Cell* Report::At(int row, int column) const {
  auto r = rows.find(row);
  if (r == rows.end()) return nullptr;
  auto c = r->second.find(column);
  return c == r->second.end() ? nullptr : &c->second;
}

// Walks the parts with a list of its own instead of recursion. It starts with this, so a report
// contains itself, and seen makes a part reached by several ways count once.
bool Report::Contains(const Report* other) const {
  std::vector<const Report*> todo{this};
  std::set<const Report*> seen{this};
  while (!todo.empty()) {
    const Report* r = todo.back();
    todo.pop_back();
    if (r == other) return true;
    for (const Part& p : r->parts) {
      if (seen.insert(p.report).second) todo.push_back(p.report);
    }
  }
  return false;
}

// Null gives an empty text and a zero byte ends the input. C3 A9 decodes as 3 shifted left by 6,
// plus 0x29, which is 0xE9.
std::wstring FromUtf8(const char* p) {
  std::wstring out;
  if (!p) return out;
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  while (*s) {
    const unsigned char c = *s;
    int len = 0;
    char32_t cp = 0, min = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++s;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    }
    bool ok = len > 0;
    // Stops at the first byte that is no continuation. The closing zero is none either, so a
    // sequence cut short does not read past the end.
    for (int i = 1; ok && i < len; ++i) {
      if ((s[i] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i] & 0x3F);
    }
    // Refuses longer encodings than needed (C0 AF would give 0x2F, below the 0x80 that two bytes
    // start at), surrogates, and values above Unicode's range.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(static_cast<wchar_t>(cp));
      s += len;
    } else {
      out.push_back(static_cast<wchar_t>(0xFFFD));
      ++s;  // one replacement per byte that begins no valid sequence
    }
  }
  return out;
}

// Takes each wchar_t as a whole code point; U+20AC becomes E2 82 AC. Surrogates and values out of
// range become U+FFFD, because UTF-8 has no valid form for them.
std::string ToUtf8(const std::wstring& text) {
  std::string out;
  for (wchar_t w : text) {
    auto cp = static_cast<char32_t>(w);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Negative decimals mean up to 15 significant digits, so 0.1 + 0.2 reads 0.3; otherwise the count
// is fixed, and 1234.5 with 2 reads 1234.50. NaN and infinity give an empty text.
std::wstring NumberText(double value, int decimals) {
  if (!std::isfinite(value)) return std::wstring();
  // The point whatever the C library's locale, as "%.15g" (or "%.*f") gives it in "C".
  char buf[400];
  // The largest double has 309 digits before the point, so with a sign, the point and 15 decimals
  // it fits; one byte is kept back for the closing zero.
  const auto done = decimals >= 0
                        ? std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, std::min(decimals, 15))
                        : std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::general, 15);
  if (done.ec != std::errc()) return std::wstring();
  *done.ptr = 0;
  return FromUtf8(buf);
}

std::wstring CellText(const Cell& cell, int decimals) {
  switch (cell.kind) {
    case Cell::Kind::Text: return cell.text;
    case Cell::Kind::Number: return NumberText(cell.number, decimals);
    default: return std::wstring();
  }
}

// Takes the first column of this field that sets decimals, passing over those that do not; -1
// makes NumberText use its general form.
int FieldDecimals(const Report& report, const std::string& field) {
  if (!report.tpl) return -1;
  for (const Block& b : report.tpl->blocks)
    for (const Column& column : b.columns)
      if (column.field == field && column.decimals >= 0) return column.decimals;
  return -1;
}

// Adds up this report's own rows, not those of its parts. Text cells are skipped even if they look
// like numbers, and an unknown field totals 0.
double FieldTotal(const Report& report, const std::string& field) {
  const int column = report.FieldIndex(field);
  double sum = 0;
  if (column < 0) return sum;
  for (const auto& [row, cells] : report.rows) {
    auto c = cells.find(column);
    if (c != cells.end() && c->second.kind == Cell::Kind::Number && std::isfinite(c->second.number)) sum += c->second.number;
  }
  const int decimals = FieldDecimals(report, field);
  if (decimals >= 0 && std::isfinite(sum)) {
    const double scale = std::pow(10.0, decimals), x = sum * scale;
    // The tiny push away from zero makes up for binary fractions: 1.005 times 100 is
    // 100.49999999999999, which would round to 1.00, but with the push it gives 1.01.
    const double rounded = std::round(x + std::copysign(std::abs(x) * 1e-14, x)) / scale;
    // For a huge sum the scaling can overflow; the unrounded sum is then kept.
    if (std::isfinite(rounded)) sum = rounded;
  }
  return sum;
}

// Rounding and printing use the same decimals, so the text shows the digits FieldTotal settled on.
std::wstring FieldTotalText(const Report& report, const std::string& field) {
  return NumberText(FieldTotal(report, field), FieldDecimals(report, field));
}

}  // namespace gridpack
