// The page writer, the cell table and the table writer of the HTML result page.
#include "HtmlFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

// What a plain text's marks become on the page besides the escapes.
enum class Marks {
  kNone,
  kTitle,  // "?" (a lost diameter sign) as the diameter sign
  kCell,   // the cell table's: the diameter signs, degrees and the temperature units as entities
};

// The HTML of a plain text, made in one pass: "<", ">" and "&" as entities,
// "^" as a character reference (so that no text holds the writers' own
// "^...^" placeholders or the cells' "^$" separator), and every C0 control
// but tab, line feed and carriage return (and DEL) as its visible picture
// (U+2400 on), which HTML would otherwise refuse.
std::wstring EscapeText(std::wstring_view s, Marks marks) {
  std::wstring out;
  out.reserve(s.size() + 16);
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    switch (c) {
      case L'<': out += L"&lt;"; continue;
      case L'>': out += L"&gt;"; continue;
      case L'&': out += L"&amp;"; continue;
      case L'^': out += L"&#94;"; continue;
      case L'\t':
      case L'\n':
      case L'\r': out += c; continue;
      default: break;
    }
    if (c < 0x20) {
      out += static_cast<wchar_t>(0x2400 + c);
      continue;
    }
    if (c == 0x7F) {
      out += L'\u2421';
      continue;
    }
    if (marks != Marks::kNone && c == L'?') {
      out += L"&Oslash;";
      continue;
    }
    if (marks == Marks::kCell) {
      if (c == L'\u0424' || c == L'\u00D8') {
        out += L"&Oslash;";
        continue;
      }
      if (c == L'\u00B0' && i + 1 < s.size() && (s[i + 1] == L'F' || s[i + 1] == L'C')) {
        out += s[++i] == L'F' ? L"&deg;F" : L"&#176;C";
        continue;
      }
      if (c == L'\u2103') {
        out += L"&#8451;";
        continue;
      }
      if (c == L'\u2109') {
        out += L"&#8457;";
        continue;
      }
    }
    out += c;
  }
  return out;
}

// Replaces the first occurrence only.
void ReplaceFirst(CString& szText, const CString& szTag, const CString& szValue) {
  if (szTag.IsEmpty()) return;
  const int at = szText.Find(szTag);
  if (at < 0) return;
  szText.Delete(at, szTag.GetLength());
  szText.Insert(at, szValue);
}

// ReplaceTag in place on a text being built: the first occurrence of the tag
// becomes the value, an empty value "&nbsp;", the value "none" nothing.
void ReplaceTagIn(std::wstring& szText, std::wstring_view tag, std::wstring_view value) {
  if (tag.empty()) return;
  const size_t at = szText.find(tag);
  if (at == std::wstring::npos) return;
  if (value.empty())
    value = L"&nbsp;";
  else if (value == L"none")
    value = std::wstring_view();
  szText.replace(at, tag.size(), value);
}

CString Section(const CString& szText, int from, int to) {
  if (from < 0 || to < from) return CString();
  return szText.Mid(from, to - from);
}

const wchar_t kSpanCovered[] = L"$#$";

// The page's bytes are handed to the file this many at a time.
constexpr size_t kPendingBytes = size_t{1} << 16;

// The UTF-16LE units of the characters written at p; returns the end. A
// character beyond the basic plane takes two units, one beyond Unicode is
// written as U+FFFD.
unsigned char* PutUtf16LE(std::wstring_view text, unsigned char* p) {
  const auto put = [&p](unsigned long unit) {
    p[0] = static_cast<unsigned char>(unit & 0xFF);
    p[1] = static_cast<unsigned char>(unit >> 8);
    p += 2;
  };
  // Blocks of the basic plane (nearly every page) are narrowed without a
  // test per character.
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= text.size(); i += kBlock) {
    unsigned int any = 0;
    for (size_t k = 0; k < kBlock; ++k) any |= static_cast<unsigned int>(text[i + k]);
    if (any > 0xFFFF) break;
    if constexpr (std::endian::native == std::endian::little) {
      char16_t units[kBlock];
      for (size_t k = 0; k < kBlock; ++k) units[k] = static_cast<char16_t>(text[i + k]);
      std::memcpy(p, units, sizeof units);
    } else {
      for (size_t k = 0; k < kBlock; ++k) {
        const auto unit = static_cast<unsigned int>(text[i + k]);
        p[2 * k] = static_cast<unsigned char>(unit & 0xFF);
        p[2 * k + 1] = static_cast<unsigned char>(unit >> 8);
      }
    }
    p += 2 * kBlock;
  }
  for (const wchar_t ch : text.substr(i)) {
    auto cp = static_cast<unsigned long>(ch);
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp <= 0xFFFF) {
      put(cp);
    } else {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return p;
}

}  // namespace

namespace {

// Whether EscapeText leaves a character below 128 as it is, for each kind of marks.
constexpr std::array<bool, 128> PlainAscii(Marks marks) {
  std::array<bool, 128> plain{};
  for (int c = 0; c < 128; ++c) {
    const bool bControl = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    plain[static_cast<size_t>(c)] = !(bControl || c == '<' || c == '>' || c == '&' || c == '^' || c == 0x7F ||
                                      (marks != Marks::kNone && c == '?'));
  }
  return plain;
}
constexpr std::array<bool, 128> kPlainAscii[] = {PlainAscii(Marks::kNone), PlainAscii(Marks::kTitle),
                                                 PlainAscii(Marks::kCell)};

// Whether EscapeText gives the text back as it is.
bool IsPlainText(std::wstring_view s, Marks marks) {
  const std::array<bool, 128>& plain = kPlainAscii[static_cast<size_t>(marks)];
  for (const wchar_t c : s) {
    const auto u = static_cast<std::make_unsigned_t<wchar_t>>(c);
    if (u < 128) {
      if (!plain[u]) return false;
      continue;
    }
    if (c < 0x20) return false;
    if (marks == Marks::kCell &&
        (c == L'\u0424' || c == L'\u00D8' || c == L'\u00B0' || c == L'\u2103' || c == L'\u2109'))
      return false;
  }
  return true;
}

}  // namespace

CString HtmlEscapeText(const CString& szText) { return CString(std::wstring_view(EscapeText(szText.view(), Marks::kNone))); }

CString HtmlCellText(const CString& szText) { return CString(std::wstring_view(EscapeText(szText.view(), Marks::kCell))); }

void AppendDecimal(std::wstring& szText, int n) {
  wchar_t digits[12];
  wchar_t* p = std::end(digits);
  // As a magnitude in unsigned arithmetic, the most negative number included.
  unsigned int u = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  do {
    *--p = static_cast<wchar_t>(L'0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (n < 0) *--p = L'-';
  szText.append(p, std::end(digits));
}

CString HtmlAttributeText(const CString& szText) {
  std::wstring out = EscapeText(szText.view(), Marks::kNone);
  for (size_t at = out.find(L'"'); at != std::wstring::npos; at = out.find(L'"', at)) out.replace(at, 1, L"&quot;");
  return CString(std::wstring_view(out));
}

CString HtmlTemplatePath() {
  CString szLanguage = g_pLanguage != nullptr ? g_pLanguage->m_szLanguage : CString();
  CString szPath = FilePath() + L"\\style\\Html_" + szLanguage + L".dat";
  if (!szLanguage.IsEmpty() && FileExists(szPath)) return szPath;
  return FilePath() + L"\\style\\Html.dat";
}

// A template is a few kilobytes; a larger file than this is refused as
// unreadable before anything is read, so that no size reaches memory or the
// text positions (int).
const ULONGLONG kMaxHtmlTemplateBytes = 16u << 20;

bool ReadHtmlTemplate(const CString& szPath, CString& szText) {
  CFile file;
  if (!file.Open(szPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return false;
  std::string bytes;
  try {
    const ULONGLONG nSize = file.GetLength();
    if (nSize > kMaxHtmlTemplateBytes) {
      file.Close();
      return false;
    }
    bytes.resize(static_cast<size_t>(nSize));
    if (nSize > 0) bytes.resize(file.Read(bytes.data(), static_cast<UINT>(nSize)));
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    return false;
  }
  szText = CString(port::MultiByteToWide(bytes, CP_ACP).c_str());
  return true;
}

// ---------------------------------------------------------------------------
// The template text of a page

class CHtmlTemplateText {
 public:
  // The sections of one table type; none when a marker is missing.
  struct TableSections {
    bool bFound = false;
    bool bLead1 = false;  // the first leading-column section is given
    bool bLead2 = false;  // and the second
    CString szTable, szHeader, szData, szLead1, szLead2;
  };

  explicit CHtmlTemplateText(const CString& szText) : m_szText(szText) {}

  // Found at its first use.
  const TableSections& Table(int nTableType) {
    auto it = m_tables.find(nTableType);
    if (it == m_tables.end()) it = m_tables.emplace(nTableType, FindTable(m_szText, nTableType)).first;
    return it->second;
  }

  // Room that the page's tables are made in, one after another.
  std::wstring& Room() { return m_szRoom; }

  static TableSections FindTable(const CString& szText, int nTableType) {
    TableSections sections;
    CString szMarker;
    szMarker.Format(L"[%d_", nTableType);
    const int nType = szText.Find(szMarker);
    if (nType < 0) return sections;
    const int nTable = szText.Find(L"[TABLE]", nType);
    if (nTable < 0) return sections;
    const int nEnd = szText.Find(L"[END]", nTable);
    if (nEnd < 0) return sections;  // a section without its end is not used
    const CString szSection = szText.Left(nEnd);
    const int nHeader = szSection.Find(L"[HEADER]", nTable);
    const int nData = nHeader < 0 ? -1 : szSection.Find(L"[DATA]", nHeader);
    if (nHeader < 0 || nData < 0) return sections;  // both are required
    sections.bFound = true;
    sections.szTable = Section(szSection, nTable + 7, nHeader);
    sections.szHeader = Section(szSection, nHeader + 8, nData);
    const int nAfterData = nData + 6;
    const int nLead1 = szSection.Find(L"[DATAHEADER1]", nAfterData);
    const int nLead2 = nLead1 < 0 ? -1 : szSection.Find(L"[DATAHEADER2]", nLead1);
    if (nLead1 >= 0 && nLead2 >= 0) {
      sections.szData = Section(szSection, nAfterData, nLead1);
      sections.szLead1 = Section(szSection, nLead1 + 13, nLead2);
      sections.szLead2 = Section(szSection, nLead2 + 13, nEnd);
      sections.bLead1 = sections.bLead2 = true;
    } else if (nLead1 >= 0) {
      sections.szData = Section(szSection, nAfterData, nLead1);
      sections.szLead1 = Section(szSection, nLead1 + 13, nEnd);
      sections.bLead1 = true;
    } else {
      sections.szData = Section(szSection, nAfterData, nEnd);
    }
    return sections;
  }

 private:
  CString m_szText;
  std::map<int, TableSections> m_tables;
  std::wstring m_szRoom;
};

namespace {

// A table's templates from its sections: 0, the table's templates left as
// they were, when the sections were not found; a leading-column template
// that is not given stays as it was too.
int TakeSections(CHtmlTable& table, const CHtmlTemplateText::TableSections& sections) {
  if (!sections.bFound) return 0;
  table.m_szTableTemplate = sections.szTable;
  table.m_szHeaderTemplate = sections.szHeader;
  table.m_szDataTemplate = sections.szData;
  if (sections.bLead1) table.m_szDataHeader1Template = sections.szLead1;
  if (sections.bLead2) table.m_szDataHeader2Template = sections.szLead2;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// CTable

CTable::CTable(int nRows, int nCols) : m_nRowCount(nRows < 0 ? 0 : nRows), m_nColCount(nCols < 0 ? 0 : nCols) {
  for (int i = 0; i < m_nRowCount; ++i) {
    auto* pRow = new CRowContent();
    pRow->m_arrCell.SetSize(m_nColCount);
    m_arrRow.Add(pRow);
  }
}

CTable::~CTable() {
  for (CRowContent* pRow : m_arrRow) delete pRow;
}

void CTable::SetCell(int nRow, int nCol, CString szText) {
  if (nRow < 0 || nRow >= m_nRowCount || nCol < 0 || nCol >= m_nColCount) return;
  CString& szCell = m_arrRow[nRow]->m_arrCell[nCol];
  if (IsPlainText(szText.view(), Marks::kCell))
    szCell = std::move(szText);
  else
    szCell = HtmlCellText(szText);
}

void CTable::SetCellHtml(int nRow, int nCol, CString szHtml) {
  if (nRow < 0 || nRow >= m_nRowCount || nCol < 0 || nCol >= m_nColCount) return;
  if (szHtml.view().find(L'^') != std::wstring_view::npos) m_bCaret = true;
  m_arrRow[nRow]->m_arrCell[nCol] = std::move(szHtml);
}

CString CTable::GetCell(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= m_nRowCount || nCol < 0 || nCol >= m_nColCount) return CString();
  return m_arrRow[nRow]->m_arrCell[nCol];
}

CString CTable::GetCellString() const {
  std::wstring out;
  for (const CRowContent* pRow : m_arrRow)
    for (INT_PTR j = 0; j < pRow->m_arrCell.GetSize(); ++j) {
      out += pRow->m_arrCell[j].view();
      out += L"^$";
    }
  return CString(out.c_str());
}

// ---------------------------------------------------------------------------
// CHtmlTable

CHtmlTable::CHtmlTable() : m_szTemplatePath(HtmlTemplatePath()) {}

CHtmlTable::CHtmlTable(const CHtmlFile& page)
    : m_szTemplatePath(page.m_szTemplatePath), m_pTemplateText(page.m_pTemplateText) {}

CHtmlTable::~CHtmlTable() = default;

CString CHtmlTable::ReplaceTag(CString szText, CString szTag, CString szValue) {
  if (szValue.IsEmpty())
    szValue = L"&nbsp;";
  else if (szValue == L"none")
    szValue.Empty();
  ReplaceFirst(szText, szTag, szValue);
  return szText;
}

CString CHtmlTable::ReplaceWidth(CString szText, CString szTag, int nPercent) {
  CString szValue;
  szValue.Format(L"%d%%", nPercent);
  ReplaceFirst(szText, szTag, szValue);
  return szText;
}

int CHtmlTable::SetTable(CTable* pTable, int nWidth, int nHeaderRows) {
  if (pTable == nullptr) return 0;
  if (!TakeCells(*pTable, nWidth, nHeaderRows, false)) return 0;
  BuildHtml();
  return 1;
}

void CHtmlTable::TakeShape(const CTable& table, int nWidth, int nHeaderRows) {
  m_szTitle.Empty();
  m_nTableType = 3;
  m_nRowCount = table.GetRowCount();
  m_nColCount = table.GetColCount();
  m_nHeaderRows = nHeaderRows;
  m_nLeadColumns = 1;
  m_nWidth = nWidth;
}

int CHtmlTable::TakeCells(CTable& table, int nWidth, int nHeaderRows, bool bMove) {
  TakeShape(table, nWidth, nHeaderRows);
  // The cells in order, as the cell table's text form parts them at each
  // "^$" (a cell holding one counts as two): counted first, so that each
  // piece is copied (or a whole cell moved) once into its place after the
  // texts there before.
  const INT_PTR nHeaderCells = static_cast<INT_PTR>(m_nColCount) * m_nHeaderRows;
  // Calls take(piece) for each piece of a cell with "^$", else whole(cell).
  const auto pieces = [](CString& szCell, auto&& take, auto&& whole) {
    const std::wstring_view cell = szCell.view();
    if (cell.find(L'^') == std::wstring_view::npos) return whole(szCell);  // an escaped text holds none
    size_t from = 0;
    for (size_t at = cell.find(L"^$"); at != std::wstring_view::npos; at = cell.find(L"^$", from)) {
      take(cell.substr(from, at - from));
      from = at + 2;
    }
    take(cell.substr(from));
  };
  INT_PTR nPieces = 0;
  for (CRowContent* pRow : table.m_arrRow)
    for (CString& szCell : pRow->m_arrCell)
      pieces(szCell, [&](std::wstring_view) { ++nPieces; }, [&](CString&) { ++nPieces; });
  const INT_PTR nHeaderPieces = std::min(nPieces, std::max<INT_PTR>(nHeaderCells, 0));
  INT_PTR nHeaderAt = m_arrHeader.GetSize();
  INT_PTR nDataAt = m_arrData.GetSize();
  m_arrHeader.SetSize(nHeaderAt + nHeaderPieces);
  m_arrData.SetSize(nDataAt + nPieces - nHeaderPieces);
  INT_PTR nPiece = 0;
  const auto place = [&]() -> CString& {
    return nPiece++ < nHeaderPieces ? m_arrHeader[nHeaderAt++] : m_arrData[nDataAt++];
  };
  for (CRowContent* pRow : table.m_arrRow)
    for (CString& szCell : pRow->m_arrCell)
      pieces(
          szCell, [&](std::wstring_view piece) { place() = CString(piece); },
          [&](CString& szWhole) {
            if (bMove)
              place() = std::move(szWhole);
            else
              place() = szWhole;
          });
  CString szMessage;
  if (m_arrHeader.GetSize() != nHeaderCells) {
    szMessage.Format(L"%s file's Header data count is not equal to table header size.", L"Warning");
    _3MessageBox(szMessage);
    return 0;
  }
  if (m_arrData.GetSize() != static_cast<INT_PTR>(m_nRowCount - m_nHeaderRows) * m_nColCount) {
    szMessage.Format(L"%s file's data count is not equal to table size.", L"Warning");
    _3MessageBox(szMessage);
    return 0;
  }
  return 1;
}

int CHtmlTable::AddSpan(int nRow, int nCol, int nRowSpan, int nColSpan) {
  SpanData span;
  span.row = nRow;
  span.col = nCol;
  span.rowSpan = nRowSpan;
  span.colSpan = nColSpan;
  return static_cast<int>(m_arrSpan.Add(span));
}

int CHtmlTable::LoadTemplate(int nTableType) {
  if (m_pTemplateText) return TakeSections(*this, m_pTemplateText->Table(nTableType));
  CString szText;
  if (!ReadHtmlTemplate(m_szTemplatePath, szText)) {
    CString szMessage;
    szMessage.Format(L"Can't Open %s File!", m_szTemplatePath.GetString());
    _3MessageBox(szMessage);
    return 0;
  }
  return TakeSections(*this, CHtmlTemplateText::FindTable(szText, nTableType));
}

bool CHtmlTable::FindSpan(int nRow, int nCol, SpanData& span) const {
  for (INT_PTR i = 0; i < m_arrSpan.GetSize(); ++i)
    if (m_arrSpan[i].row == nRow && m_arrSpan[i].col == nCol) {
      span = m_arrSpan[i];
      return true;
    }
  return false;
}

void CHtmlTable::ApplySpan(CString& szCell, int nRow, int nCol) const {
  SpanData span;
  if (!FindSpan(nRow, nCol, span)) return;
  CString szRow, szCol;
  if (span.rowSpan > 0) szRow.Format(L" rowspan = \"%d\" ", span.rowSpan);
  if (span.colSpan > 0) szCol.Format(L" colspan = \"%d\" ", span.colSpan);
  if (szRow.IsEmpty() && szCol.IsEmpty()) return;
  szCell.Replace(L"<td ", CString(L"<td ") + szRow + szCol);
}

CString CHtmlTable::SetCellBorder(CString szCell, int nRow, int nCol) const {
  szCell = ReplaceTag(szCell, L"^LEFT_SOLID^", L"solid");
  szCell = ReplaceTag(szCell, L"^BOTTOM_SOLID^", L"solid");
  szCell = ReplaceTag(szCell, L"^TOP_SOLID^", nRow == 0 ? L"solid" : L"none");
  szCell = ReplaceTag(szCell, L"^RIGHT_SOLID^", nCol == m_nColCount - 1 ? L"solid" : L"none");
  return szCell;
}

namespace {

// The characters of the placeholders that a cell's borders fill.
bool IsPlaceholderChar(wchar_t c) { return c == L'^' || c == L'_' || (c >= L'A' && c <= L'Z'); }

// Stands for the cell's text while a cell template is cut; no template of
// the suite holds it (one that does is not cut).
constexpr wchar_t kTextMark = L'\uFFFF';

// Whether no placeholder can be found across the text mark in szCell: a
// placeholder over a text without "^" would have to hold the text whole,
// with a placeholder character on each side of it.
bool TextMarkIsClosed(const std::wstring& szCell) {
  const size_t at = szCell.find(kTextMark);
  if (at == std::wstring::npos) return true;
  return at == 0 || at + 1 == szCell.size() || !IsPlaceholderChar(szCell[at - 1]) ||
         !IsPlaceholderChar(szCell[at + 1]);
}

}  // namespace

// A cell made as AppendCell makes it without a span: the text at the first
// "^DATA^", then the borders at their first placeholders in turn. For a text
// (after "&nbsp;" and "none" are taken for it) that holds no "^" no
// placeholder is found in the text or across it, provided that the
// characters around the text do not both belong to a placeholder at any
// step; the borders then go where they go with a mark in the text's place,
// and the cell is the part before the mark, the text and the part after it.
struct CHtmlTable::SCellShape {
  bool bReady = false;
  bool bCut = false;   // the cell is the part before, the text and the part after
  bool bText = false;  // the template takes a text
  std::wstring szBefore, szAfter;

  void Make(const CString& szTemplate, bool bTop, bool bRight) {
    bReady = true;
    std::wstring szCell(szTemplate.view());
    if (szCell.find(kTextMark) != std::wstring::npos) return;
    const size_t nData = szCell.find(L"^DATA^");
    bText = nData != std::wstring::npos;
    if (bText) szCell.replace(nData, 6, 1, kTextMark);
    if (!TextMarkIsClosed(szCell)) return;
    const std::wstring_view borders[4][2] = {{L"^LEFT_SOLID^", L"solid"},
                                             {L"^BOTTOM_SOLID^", L"solid"},
                                             {L"^TOP_SOLID^", bTop ? L"solid" : L"none"},
                                             {L"^RIGHT_SOLID^", bRight ? L"solid" : L"none"}};
    for (const auto& border : borders) {
      ReplaceTagIn(szCell, border[0], border[1]);
      if (!TextMarkIsClosed(szCell)) return;
    }
    const size_t nMark = bText ? szCell.find(kTextMark) : szCell.size();
    szBefore = szCell.substr(0, nMark);
    if (bText) szAfter = szCell.substr(nMark + 1);
    bCut = true;
  }
};

void CHtmlTable::AppendCell(std::wstring& szRows, std::wstring& szCell, const CString& szTemplate,
                            SCellShape (&shapes)[2][2], const CString& szText, int nRow, int nCol,
                            int nSpanRow) const {
  SpanData span;
  const bool bSpan = nSpanRow >= 0 && FindSpan(nSpanRow, nCol, span);
  if (!bSpan) {
    SCellShape& shape = shapes[nRow == 0 ? 1 : 0][nCol == m_nColCount - 1 ? 1 : 0];
    if (!shape.bReady) shape.Make(szTemplate, nRow == 0, nCol == m_nColCount - 1);
    std::wstring_view text = szText.view();
    if (text.empty())
      text = L"&nbsp;";
    else if (text == L"none")
      text = std::wstring_view();
    if (shape.bCut && text.find(L'^') == std::wstring_view::npos) {
      szRows += shape.szBefore;
      if (shape.bText) {
        szRows += text;
        szRows += shape.szAfter;
      }
      return;
    }
  }
  // The cell is made in room kept from cell to cell, then appended.
  szCell.assign(szTemplate.view());
  if (bSpan) {
    CString szSpanned(szCell);
    ApplySpan(szSpanned, nSpanRow, nCol);
    szCell.assign(szSpanned.view());
  }
  ReplaceTagIn(szCell, L"^DATA^", szText.view());
  // The borders are the template's own placeholders: with the cell text
  // already in, a text that happens to hold one stays as it is because the
  // template's placeholders come first.
  ReplaceTagIn(szCell, L"^LEFT_SOLID^", L"solid");
  ReplaceTagIn(szCell, L"^BOTTOM_SOLID^", L"solid");
  ReplaceTagIn(szCell, L"^TOP_SOLID^", nRow == 0 ? L"solid" : L"none");
  ReplaceTagIn(szCell, L"^RIGHT_SOLID^", nCol == m_nColCount - 1 ? L"solid" : L"none");
  szRows += szCell;
}

void CHtmlTable::BuildHtml() {
  std::wstring szOwnRoom;
  m_szHtml = CString(Build(szOwnRoom));
}

std::wstring_view CHtmlTable::Build(std::wstring& szOwnRoom) {
  m_bBuilt = true;
  LoadTemplate(m_nTableType);
  // The frame; the rows go in at its first "^BODY^", as ReplaceTag puts them.
  CString szHtml = ReplaceWidth(m_szTableTemplate, L"^WIDTH^", m_nWidth);
  if (m_nTableType != 5) {
    if (m_szTitle.IsEmpty() || m_szTitle == L"&nbsp;") {
      const int nOpen = szHtml.Find(L"<tr>");
      const int nClose = nOpen < 0 ? -1 : szHtml.Find(L"</tr>", nOpen);
      if (nOpen >= 0 && nClose >= 0) szHtml.Delete(nOpen, nClose + 5 - nOpen);
    } else {
      szHtml = ReplaceTag(szHtml, L"^TABLETITLE^", m_szTitle);
    }
  }
  const std::wstring_view frame = szHtml.view();
  const size_t nBody = frame.find(L"^BODY^");
  // The table's text is made whole in room that a page's tables share: the
  // frame up to "^BODY^", the rows, the rest.
  std::wstring& szRows = m_pTemplateText ? m_pTemplateText->Room() : szOwnRoom;
  const size_t nRowsFrom = nBody == std::wstring_view::npos ? 0 : nBody;
  szRows.assign(frame.substr(0, nRowsFrom));
  std::wstring szCell;  // each cell made here before it is appended
  // The cut cells of each template, by top and right border.
  SCellShape headerShapes[2][2], dataShapes[2][2], lead1Shapes[2][2], lead2Shapes[2][2];
  // Room for every cell with a text of a few words, taken at once.
  szRows.reserve(frame.size() +
                 static_cast<size_t>(std::max(m_nRowCount, 0)) * static_cast<size_t>(std::max(m_nColCount, 0)) *
                     (static_cast<size_t>(std::max(m_szDataTemplate.GetLength(), m_szHeaderTemplate.GetLength())) + 16));
  if (m_nTableType == 5) {
    if (m_arrLink.GetSize() == m_nColCount && m_arrData.GetSize() == m_nColCount) {
      szRows += L"<TR>";
      for (int j = 0; j < m_nColCount; ++j) {
        CString szCell = m_szDataTemplate;
        const CString& szLink = m_arrLink[j];
        if (szLink.IsEmpty() || szLink == L"none" || szLink == L"&nbsp;") {
          const int nOpen = szCell.Find(L"<a href");
          const int nAddress = nOpen < 0 ? -1 : szCell.Find(L"S^", nOpen);
          if (nOpen >= 0 && nAddress >= 0) szCell.Delete(nOpen, nAddress + 2 + 2 - nOpen);
          ReplaceFirst(szCell, L"</a>", CString());
        } else {
          szCell = ReplaceTag(szCell, L"^ADDRESS^", HtmlAttributeText(szLink));
        }
        szCell = ReplaceTag(szCell, L"^DATA^", HtmlAttributeText(m_arrData[j]));
        szRows += L"<TD>";
        szRows += szCell.view();
        szRows += L"</TD>";
      }
      szRows += L"</TR>";
    }
  } else {
    // The cells as SetTable took them, or read in place from the cell table
    // the page writer hands over (header rows first, row by row).
    const INT_PTR nCellHeader = static_cast<INT_PTR>(m_nHeaderRows) * m_nColCount;
    const auto inPlace = [this](INT_PTR k) -> const CString& {
      return m_pCells->m_arrRow[k / m_nColCount]->m_arrCell[k % m_nColCount];
    };
    const auto header = [&](INT_PTR k) -> const CString& { return m_pCells ? inPlace(k) : m_arrHeader[k]; };
    const auto data = [&](INT_PTR k) -> const CString& { return m_pCells ? inPlace(nCellHeader + k) : m_arrData[k]; };
    const INT_PTR nHeaderCells = m_pCells ? nCellHeader : m_arrHeader.GetSize();
    const INT_PTR nDataCells =
        m_pCells ? static_cast<INT_PTR>(m_nRowCount - m_nHeaderRows) * m_nColCount : m_arrData.GetSize();
    if (nHeaderCells > 0) {
      for (int i = 0; i < m_nHeaderRows; ++i) {
        szRows += L"<TR>";
        for (int j = 0; j < m_nColCount; ++j) {
          const INT_PTR k = static_cast<INT_PTR>(i) * m_nColCount + j;
          if (k >= nHeaderCells || header(k) == kSpanCovered) continue;
          AppendCell(szRows, szCell, m_szHeaderTemplate, headerShapes, header(k), 0, j, i);
        }
        szRows += L"</TR>";
      }
    }
    const INT_PTR nExpected = static_cast<INT_PTR>(m_nRowCount - m_nHeaderRows) * m_nColCount;
    if (nDataCells > 0 && nDataCells == nExpected) {
      const int nLead = m_nLeadColumns == 2 && m_nColCount < 2 ? 1 : m_nLeadColumns;
      for (int i = 0; i < m_nRowCount - m_nHeaderRows; ++i) {
        const int r = m_nHeaderRows + i;
        szRows += L"<TR>";
        const INT_PTR k0 = static_cast<INT_PTR>(i) * m_nColCount;
        if (nLead >= 1 && m_nColCount >= 1) {
          const CString& szLead = m_szDataHeader1Template.IsEmpty() ? m_szDataTemplate : m_szDataHeader1Template;
          if (nLead == 2)
            AppendCell(szRows, szCell, szLead, lead1Shapes, data(k0), r, 0, -1);
          else if (data(k0) != kSpanCovered)
            AppendCell(szRows, szCell, szLead, lead1Shapes, data(k0), r, 0, r);
        }
        if (nLead == 2) {
          const CString& szLead = m_szDataHeader2Template.IsEmpty() ? m_szDataTemplate : m_szDataHeader2Template;
          AppendCell(szRows, szCell, szLead, lead2Shapes, data(k0 + 1), r, 1, -1);
        }
        for (int j = nLead < 0 ? 0 : nLead; j < m_nColCount; ++j) {
          const INT_PTR k = k0 + j;
          if (data(k) == kSpanCovered) continue;
          AppendCell(szRows, szCell, m_szDataTemplate, dataShapes, data(k), r, j, r);
        }
        szRows += L"</TR>";
      }
    } else if (nDataCells != nExpected) {
      _3MessageBox(TranslateString(L"\"data is lack to fill all table ce;.\""));
    }
  }
  if (nBody == std::wstring_view::npos) {
    szRows.assign(frame);
    return szRows;
  }
  const std::wstring_view rows = std::wstring_view(szRows).substr(nRowsFrom);
  if (rows.empty())
    szRows += L"&nbsp;";
  else if (rows == L"none")
    szRows.resize(nRowsFrom);
  szRows += frame.substr(nBody + 6);
  return szRows;
}

// ---------------------------------------------------------------------------
// CHtmlFile

CHtmlFile::CHtmlFile() : m_pFile(std::make_unique<CStdioFileEx>()), m_szTemplatePath(HtmlTemplatePath()) {}

CHtmlFile::~CHtmlFile() {
  if (m_bOpen) Finish();
}

CString CHtmlFile::ReplaceTag(CString szText, CString szTag, CString szValue) {
  if (szValue.IsEmpty())
    szValue = L"&nbsp;";
  else if (szValue == L"none")
    szValue.Empty();
  ReplaceFirst(szText, szTag, szValue);
  return szText;
}

int CHtmlFile::LoadTemplate() {
  CString szText;
  m_pTemplateText.reset();
  if (!ReadHtmlTemplate(m_szTemplatePath, szText)) {
    CString szMessage;
    szMessage.Format(L"Can't Open %s File!", m_szTemplatePath.GetString());
    _3MessageBox(szMessage);
    return 0;
  }
  const int nBody = szText.Find(L"[HTML_BODY]");
  const int nEnd = szText.Find(L"[END]", nBody + 11);
  m_szTemplate = nEnd < 0 ? CString() : Section(szText, nBody + 11, nEnd);
  m_pTemplateText = std::make_shared<CHtmlTemplateText>(szText);
  return 1;
}

int CHtmlFile::Open(CString szPath, CString szTitle) {
  LoadTemplate();
  m_szPath = szPath;
  m_szTitle = szTitle;
  m_szHead.Empty();
  CString szHead = ReplaceTag(m_szTemplate, L"^TITLE^", HtmlEscapeText(szTitle));
  szHead = ReplaceTag(szHead, L"^BODY^", L"none");
  szHead = ReplaceTag(szHead, L"</html>", L"none");
  m_szHead = szHead;
  if (m_bOpen) {
    m_pFile->Abort();
    m_bOpen = false;
  }
  m_pSave.reset();
  m_bWriteFailed = false;
  m_nWriteError = ERROR_SUCCESS;
  m_nPending = 0;
  // The page is written beside its file (through a link, the file it names)
  // and replaces it only when complete.
  auto pSave = std::make_unique<port::SaveTemporary>(port::NativePath(szPath.str()));
  CFileException error;
  if (pSave->Error() != ERROR_SUCCESS ||
      !m_pFile->Open(CString(port::WindowsPath(pSave->Path()).c_str()),
                     CFile::modeCreate | CFile::modeWrite | CFile::typeText | CStdioFileEx::modeWriteUnicode,
                     &error)) {
    // The page is named, and why it cannot be written there.
    const DWORD nError = pSave->Error() != ERROR_SUCCESS ? pSave->Error() : static_cast<DWORD>(error.m_lOsError);
    ShowFileWriteFailure(szPath, nError);
    return 0;
  }
  m_pSave = std::move(pSave);
  m_bOpen = true;
  if (!m_pPending) m_pPending = std::make_unique<unsigned char[]>(kPendingBytes);
  // The byte-order mark, then the page section.
  m_pPending[0] = 0xFF;
  m_pPending[1] = 0xFE;
  m_nPending = 2;
  Write(m_szHead);
  return 1;
}

void CHtmlFile::Write(std::wstring_view text) {
  if (!m_bOpen || m_bWriteFailed) return;
  text = text.substr(0, std::min(text.size(), text.find(L'\0')));
  while (!text.empty()) {
    // Characters that surely fit: each takes two bytes, or four beyond the
    // basic plane.
    const size_t nFit = (kPendingBytes - m_nPending) / 4;
    if (nFit == 0) {
      WritePending();
      if (m_bWriteFailed) return;
      continue;
    }
    const size_t n = std::min(nFit, text.size());
    m_nPending = static_cast<size_t>(PutUtf16LE(text.substr(0, n), m_pPending.get() + m_nPending) - m_pPending.get());
    text.remove_prefix(n);
  }
}

void CHtmlFile::WritePending() {
  if (m_nPending == 0 || m_bWriteFailed) return;
  try {
    m_pFile->Write(m_pPending.get(), static_cast<UINT>(m_nPending));
  } catch (CFileException* e) {
    // A page that cannot be written further is not put in place; what
    // follows is lost rather than written elsewhere.
    m_nWriteError = e->m_lOsError != 0 ? static_cast<DWORD>(e->m_lOsError) : ERROR_WRITE_FAULT;
    e->Delete();
    m_bWriteFailed = true;
  }
  m_nPending = 0;
}

int CHtmlFile::Finish() {
  WritePending();
  m_bOpen = false;
  bool bWritten = !m_bWriteFailed;
  try {
    m_pFile->Close();
  } catch (CFileException* e) {
    if (bWritten) m_nWriteError = e->m_lOsError != 0 ? static_cast<DWORD>(e->m_lOsError) : ERROR_WRITE_FAULT;
    e->Delete();
    bWritten = false;
  }
  // The page is made again whenever the results page is entered: it must
  // never be seen half written, but need not wait for the disk.
  if (bWritten && m_pSave) m_nWriteError = m_pSave->Commit(false, /*bFlush=*/false);
  bWritten = bWritten && m_pSave && m_nWriteError == ERROR_SUCCESS;
  m_pSave.reset();
  if (bWritten) return 1;
  ShowFileWriteFailure(m_szPath, m_nWriteError);
  return 0;
}

namespace {

// A text as "%s" puts it: up to its first null character.
std::wstring_view AsFormatted(const CString& szText) { return std::wstring_view(szText.GetString()); }

}  // namespace

void CHtmlFile::WriteFontLine(const std::wstring& szHtml, int nFontSize, const CString& szAlign, bool bBold,
                              const wchar_t* pszColor) {
  // The line as a format of the alignment, the size and the text would make it.
  m_szLine.assign(L"\n<p align=\"");
  m_szLine += AsFormatted(szAlign);
  m_szLine += bBold ? L"\"><b><font face=\"Arial, Helvetica, sans-serif\" size=\""
                    : L"\"><font face=\"Arial, Helvetica, sans-serif\" size=\"";
  AppendDecimal(m_szLine, nFontSize);
  m_szLine += L"\" color=\"";
  m_szLine += pszColor;
  m_szLine += L"\">";
  m_szLine += std::wstring_view(szHtml.c_str());
  m_szLine += bBold ? L"</font></b></p>" : L"</font></p>";
  Write(std::wstring_view(m_szLine));
}

void CHtmlFile::WriteTitle(CString szText, int nFontSize, CString szAlign) {
  WriteFontLine(EscapeText(szText.view(), Marks::kTitle), nFontSize, szAlign, true, L"#808080");
}

void CHtmlFile::WriteParagraph(CString szText, int nFontSize, CString szAlign) {
  WriteFontLine(EscapeText(szText.view(), Marks::kNone), nFontSize, szAlign, false, L"#000000");
}

void CHtmlFile::WriteTable(CHtmlTable* pTable) {
  if (pTable == nullptr) return;
  if (pTable->m_szHtml.IsEmpty() && !pTable->m_bBuilt) pTable->BuildHtml();
  Write(pTable->m_szHtml);
}

void CHtmlFile::WriteCells(CHtmlTable& table, CTable& cells, int nWidth, int nHeaderRows) {
  // A table writer that holds no cells yet reads them in place when each is
  // one piece (no cell holds a "^": SetCell escapes it) and the header rows fit.
  const bool bInPlace = table.m_arrHeader.IsEmpty() && table.m_arrData.IsEmpty() && cells.GetColCount() > 0 &&
                        nHeaderRows >= 0 && nHeaderRows <= cells.GetRowCount() &&
                        (!cells.m_bCaret ||
                         std::none_of(cells.m_arrRow.begin(), cells.m_arrRow.end(), [](const CRowContent* pRow) {
                           return std::any_of(pRow->m_arrCell.begin(), pRow->m_arrCell.end(), [](const CString& szCell) {
                             return szCell.view().find(L'^') != std::wstring_view::npos;
                           });
                         }));
  if (bInPlace) {
    table.TakeShape(cells, nWidth, nHeaderRows);
    table.m_pCells = &cells;
    std::wstring szOwnRoom;
    const std::wstring_view html = table.Build(szOwnRoom);
    table.m_pCells = nullptr;
    Write(html);
    return;
  }
  if (!table.TakeCells(cells, nWidth, nHeaderRows, true)) {
    WriteTable(&table);  // as SetTable and WriteTable do with cells that do not fit
    return;
  }
  std::wstring szOwnRoom;
  Write(table.Build(szOwnRoom));
}

void CHtmlFile::Abort() {
  if (m_bOpen) m_pFile->Abort();
  m_bOpen = false;
  if (m_pSave) m_pSave->Discard();
  m_pSave.reset();
}

int CHtmlFile::Close() {
  Write(std::wstring_view(L"</html>"));
  return m_bOpen ? Finish() : 0;
}
