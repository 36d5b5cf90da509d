// The writing primitives of the Word report: headings and paragraphs, tables
// made like the template's model table, cell texts with their rule on occupied
// cells, merges, pictures fitted into a page box, section breaks, and the copy
// of a table out of another word-processor file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "Bitmaps.h"
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "ResultDlg.h"
#include "win/paths.h"

namespace word_report_primitives {

// Boxes of the picture fittings, in points: landscape and portrait pages.
const int kLandscapeBox[2] = {651, 354};
const int kPortraitBox[2] = {430, 616};
// A picture with neither bitmap twin nor a frame of its own.
const int kDefaultPicture[2] = {400, 300};

// A cell counts as empty when it holds nothing but blanks and its end mark.
bool IsEmptyCell(const Word::Table& table, int nRow, int nColumn) {
  CString szText = table.GetCell(nRow, nColumn).GetRange().GetText();
  szText.Trim();
  szText.Remove(L'\a');  // the end-of-cell mark, alone after the trim or behind "\r"
  szText.Trim();
  return szText.IsEmpty();
}

bool InsideTable(Word::Table& table, int nRow, int nColumn) {
  return nRow >= 1 && nColumn >= 1 && nRow <= table.GetRows().GetCount() && nColumn <= table.GetColumns().GetCount();
}

// The pixels of a bitmap file as its header gives them, the file not decoded:
// (0, 0) for a file that is no bitmap or is too short to hold the pixels its
// header tells of.
CSize BitmapHeaderSize(const CString& szPath) {
  std::ifstream in(port::NativePath(szPath.GetString()), std::ios::binary | std::ios::ate);
  if (!in.is_open()) return CSize(0, 0);
  const std::streamoff nFile = in.tellg();
  unsigned char h[34] = {};
  in.seekg(0);
  if (nFile < static_cast<std::streamoff>(sizeof h) || !in.read(reinterpret_cast<char*>(h), sizeof h)) return CSize(0, 0);
  auto u16 = [&](int at) { return static_cast<uint32_t>(h[at]) | static_cast<uint32_t>(h[at + 1]) << 8; };
  auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
  if (h[0] != 'B' || h[1] != 'M') return CSize(0, 0);
  const uint32_t nOffset = u32(10), nInfo = u32(14);
  int64_t nWidth = 0, nHeight = 0;
  uint32_t nBits = 0, nCompression = 0;
  if (nInfo == 12) {  // the oldest header: sizes of 16 bits
    nWidth = u16(18);
    nHeight = u16(20);
    nBits = u16(24);
  } else if (nInfo >= 40) {
    nWidth = static_cast<int32_t>(u32(18));
    nHeight = static_cast<int32_t>(u32(22));
    nBits = u16(28);
    nCompression = u32(30);
  } else {
    return CSize(0, 0);
  }
  nHeight = std::llabs(nHeight);  // rows stored top down
  if (nWidth <= 0 || nHeight <= 0 || nWidth > INT32_MAX || nHeight > INT32_MAX) return CSize(0, 0);
  if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32) return CSize(0, 0);
  // Rows of whole 32-bit words; compressed pixels have no size to check.
  if (nCompression == 0 || nCompression == 3) {
    const int64_t nStride = (nWidth * nBits + 31) / 32 * 4;
    if (nHeight > (INT64_MAX - nOffset) / nStride || nOffset + nStride * nHeight > nFile) return CSize(0, 0);
  }
  return CSize(static_cast<int>(nWidth), static_cast<int>(nHeight));
}

}  // namespace word_report_primitives

void CResultDlg::PrintToWordString(CString szText, CString szStyle) {
  m_range.InsertAfter(szText);
  if (szStyle.IsEmpty()) {
    m_range.Collapse(Word::wdCollapseEnd);
    return;
  }
  // The style covers the text just written; what follows keeps the style
  // that was in force before.
  const CString szBefore = m_range.GetStyle();
  m_range.SetStyle(szStyle);
  m_range.Collapse(Word::wdCollapseEnd);
  m_range.SetStyle(szBefore);
}

Word::Table CResultDlg::AddTable(int nRows, int nColumns, int bBoldFirstRow) {
  Word::Tables tables = m_doc.GetTables();
  tables.Add(m_range, nRows, nColumns);
  Word::Table table = tables.Item(tables.GetCount());
  Word::Table model = tables.Item(1);
  table.SetBorders(model.GetBorders());
  table.GetRows().GetFirst().SetHeadingFormat(model.GetRows().GetFirst().GetHeadingFormat());
  if (bBoldFirstRow != 0) table.GetRows().GetFirst().GetRange().SetBold(TRUE);
  m_range = m_doc.GetCharacters().Last();
  m_range.Collapse(Word::wdCollapseEnd);
  return table;
}

void CResultDlg::PrintToTableText(Word::Table& table, int nRow, int nColumn, CString szText, Alignment align) {
  if (!word_report_primitives::InsideTable(table, nRow, nColumn)) return;
  // An occupied cell passes the text to its right neighbour when that one is
  // empty; with both occupied the first cell's text is replaced.
  int nTarget = nColumn;
  if (!word_report_primitives::IsEmptyCell(table, nRow, nColumn) && nColumn < table.GetColumns().GetCount() &&
      word_report_primitives::IsEmptyCell(table, nRow, nColumn + 1) && table.GetCell(nRow, nColumn + 1).IsValid())
    nTarget = nColumn + 1;
  Word::Range range = table.GetCell(nRow, nTarget).GetRange();
  range.SetText(szText);
  Word::ParagraphFormat format = range.GetParagraphFormat();
  format.SetAlignment(align == ALIGN_LEFT     ? Word::wdAlignParagraphLeft
                      : align == ALIGN_CENTER ? Word::wdAlignParagraphCenter
                                              : Word::wdAlignParagraphRight);
  range.SetParagraphFormat(format);
  range.SetDisableCharacterSpaceGrid(TRUE);
}

void CResultDlg::PrintToTableText(Word::Table& table, int nRow, int nColumn, double dbValue, Alignment align) {
  CString szValue;
  szValue.Format(L"%g", dbValue);
  PrintToTableText(table, nRow, nColumn, szValue, align);
}

void CResultDlg::PrintToTableText(Word::Table& table, int nRow1, int nColumn1, int nRow2, int nColumn2, CString szText,
                                  Alignment align) {
  if (!word_report_primitives::InsideTable(table, nRow1, nColumn1) ||
      !word_report_primitives::InsideTable(table, nRow2, nColumn2))
    return;
  // Each row's cells from the first column to the last become one; rows stay
  // apart.
  for (int r = nRow1; r <= nRow2; r++)
    for (int n = 0; n < nColumn2 - nColumn1; n++) table.GetCell(r, nColumn1).Merge(table.GetCell(r, nColumn1 + 1));
  PrintToTableText(table, nRow1, nColumn1, szText, align);
}

void CResultDlg::MergeCell(Word::Table& table, int nFirstRow, int nLastRow, int nColumn) {
  if (nFirstRow == nLastRow) return;
  table.GetCell(nFirstRow, nColumn).Merge(table.GetCell(nLastRow, nColumn));
}

void CResultDlg::PrintPic(CString szPath, D_SCALE scale) {
  Word::InlineShapes shapes = m_doc.GetInlineShapes();
  if (!shapes.AddPicture(szPath, FALSE, TRUE, m_range).IsValid()) return;  // missing or unreadable: nothing to fit
  Word::InlineShape shape = shapes.Item(shapes.GetCount());

  // Natural size: the bitmap twin's pixels at 96 an inch; without a readable
  // twin the picture's own frame, else a default size.
  CString szBitmap = szPath;
  if (szBitmap.Right(4).CompareNoCase(L".emf") == 0) szBitmap = szBitmap.Left(szBitmap.GetLength() - 4) + L".bmp";
  const CSize pixels = word_report_primitives::BitmapHeaderSize(szBitmap);
  long long w = 0, h = 0;
  if (pixels.cx > 0 && pixels.cy > 0) {
    w = static_cast<long long>(pixels.cx * 0.75);
    h = static_cast<long long>(pixels.cy * 0.75);
  } else {
    w = static_cast<long long>(shape.GetWidth());
    h = static_cast<long long>(shape.GetHeight());
  }
  if (w <= 0 || h <= 0) {
    w = word_report_primitives::kDefaultPicture[0];
    h = word_report_primitives::kDefaultPicture[1];
  }

  // Fitting: both sides shrink by the larger of the two ratios, that side
  // becoming exactly the box's side.
  if (scale == D_SCALE_LANDSCAPE || scale == D_SCALE_PORTRAIT) {
    const int* box =
        scale == D_SCALE_LANDSCAPE ? word_report_primitives::kLandscapeBox : word_report_primitives::kPortraitBox;
    const double rw = static_cast<double>(w) / box[0], rh = static_cast<double>(h) / box[1];
    if (rw > 1 || rh > 1) {
      if (rw >= rh) {
        h = h * box[0] / w;
        w = box[0];
      } else {
        w = w * box[1] / h;
        h = box[1];
      }
    }
  }
  shape.SetHeight(static_cast<float>(h));
  shape.SetWidth(static_cast<float>(w));
  m_range = shape.GetRange();
  m_range.Collapse(Word::wdCollapseEnd);
  PrintToWordString(L"\n", CString());
}

void CResultDlg::InsetBreak(int nOrientation) {
  m_range.InsertBreak(Word::wdSectionBreakNextPage);
  Word::Sections sections = m_doc.GetSections();
  Word::PageSetup setup = sections.Item(sections.GetCount()).GetPageSetup();
  setup.SetOrientation(nOrientation);
}

void CResultDlg::EvenPageBreak(int nOrientation) {
  m_range.InsertBreak(Word::wdSectionBreakEvenPage);
  Word::Sections sections = m_doc.GetSections();
  Word::PageSetup setup = sections.Item(sections.GetCount()).GetPageSetup();
  setup.SetOrientation(nOrientation);
}

void CResultDlg::AutoFitTable(Word::Table& table) { table.GetColumns().AutoFit(); }

Word::Range CResultDlg::CopyTable(CString szPath, int nTable) {
  Word::_Application app;
  if (!app.CreateDispatch(L"Word.Application")) {
    _3MessageBox(TranslateString(L"\"No Find Microsoft Word!\""));
    return Word::Range();
  }
  app.SetVisible(FALSE);
  Word::_Document doc = app.GetDocuments().Add(szPath);
  Word::Range range = doc.GetTables().Item(nTable).GetRange();
  range.Copy();
  doc.Close();
  app.Quit();
  return range;
}
