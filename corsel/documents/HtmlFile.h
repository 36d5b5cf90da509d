// The HTML page writer of the selection-result page and its tables.
//
// The look of the page comes from a template file in the program's "style"
// folder ("Html_<language>.dat", else "Html.dat", 8-bit text in the ANSI code
// page): a page section between "[HTML_BODY]" and "[END]" and numbered table
// sections ("[3_...]" for tables of texts, "[5_...]" for picture tables), each
// "[TABLE]" (frame), "[HEADER]", "[DATA]", optionally "[DATAHEADER1]" and
// "[DATAHEADER2]" (leading columns), "[END]".
//
// A table of texts is filled as a cell table (CTable), handed to a table
// writer (CHtmlTable) that builds its HTML from its template section, and
// appended to the page by CHtmlFile::WriteTable. The page is written as
// UTF-16LE with a byte-order mark, beside its file, which it replaces only
// when it is complete.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "afx.h"
#include "afxcoll.h"
#include "afxfile.h"
#include "afxtempl.h"

// Every text that goes into the page (from the project, the catalogue, the
// translation table or the page's own formats) is plain text, escaped once
// where it goes in: "<", ">" and "&" become entities (a typed "&amp;" shows
// as "&amp;"), "^" a character reference, and every C0 control but tab, line
// feed and carriage return (and DEL) its visible picture (U+2400 on).
AFX_EXT_API CString HtmlEscapeText(const CString& szText);
// A cell's text as the cell table stores it: escaped, then "?", the Cyrillic
// EF (both a lost diameter sign) and the diameter sign itself as "&Oslash;",
// "°F" as "&deg;F", "°C" as "&#176;C", and the one-character temperature
// units (U+2103, U+2109) as "&#8451;" and "&#8457;".
AFX_EXT_API CString HtmlCellText(const CString& szText);
// Appends the integer's decimal digits as "%d" writes them.
AFX_EXT_API void AppendDecimal(std::wstring& szText, int n);
// A link or picture address inside an attribute: escaped, and '"' as "&quot;".
AFX_EXT_API CString HtmlAttributeText(const CString& szText);

// The template file the page and table writers read: the language's own
// file when it exists, else the common one.
AFX_EXT_API CString HtmlTemplatePath();

// Reads the template file whole and decodes it in the ANSI code page; false
// when it cannot be opened.
bool ReadHtmlTemplate(const CString& szPath, CString& szText);

class CHtmlFile;
// The template file as a page read it when it was opened, shared with the
// tables the page makes (CHtmlTable(const CHtmlFile&)), so that the file is
// read once for the page and each table section is found in it once.
class CHtmlTemplateText;

// One row of a cell table.
class AFX_EXT_CLASS CRowContent {
 public:
  CRowContent() = default;
  virtual ~CRowContent() = default;

  CStringArray m_arrCell;
};

// A fixed grid of cell texts. SetCell takes plain text and stores its HTML
// (HtmlCellText).
class AFX_EXT_CLASS CTable {
 public:
  CTable(int nRows, int nCols);
  CTable(const CTable&) = delete;
  CTable& operator=(const CTable&) = delete;
  virtual ~CTable();

  // A cell outside the grid is left alone.
  void SetCell(int nRow, int nCol, CString szText);
  // A cell's HTML as SetCell stores a text (HtmlCellText of it), made before.
  void SetCellHtml(int nRow, int nCol, CString szHtml);
  // Every cell, row by row, each followed by "^$".
  CString GetCellString() const;
  CString GetCell(int nRow, int nCol) const;
  int GetRowCount() const { return m_nRowCount; }
  int GetColCount() const { return m_nColCount; }

 private:
  friend class CHtmlTable;  // takes (or reads) the cells without copies
  friend class CHtmlFile;
  int m_nRowCount;
  int m_nColCount;
  CArray<CRowContent*, CRowContent*> m_arrRow;  // owned
  // Whether a cell may hold a "^" (only SetCellHtml can store one: SetCell
  // escapes it).
  bool m_bCaret = false;
};

// A cell that spans rows or columns (table coordinates, header rows
// included); a count of 0 or less writes no attribute.
struct SpanData {
  int row = 0;
  int col = 0;
  int rowSpan = 0;
  int colSpan = 0;
};

// The HTML of one table, built from its template section.
class AFX_EXT_CLASS CHtmlTable {
 public:
  CHtmlTable();
  // A table of the page: its sections come from the template the page read
  // when it was opened (read from the file, as CHtmlTable() does, when the
  // page could not read it).
  explicit CHtmlTable(const CHtmlFile& page);
  CHtmlTable(const CHtmlTable&) = delete;
  CHtmlTable& operator=(const CHtmlTable&) = delete;
  virtual ~CHtmlTable();

  // Takes the cells of the cell table (type 3, one leading column) and
  // builds the HTML; 0, with a warning and nothing built, when the header or
  // data cell counts do not fit the table's size.
  int SetTable(CTable* pTable, int nWidth, int nHeaderRows);
  // Loads the template section of m_nTableType and builds m_szHtml.
  void BuildHtml();
  // Appends a span record (before the HTML is built) and returns its index.
  int AddSpan(int nRow, int nCol, int nRowSpan, int nColSpan);

  int LoadTemplate(int nTableType);
  bool FindSpan(int nRow, int nCol, SpanData& span) const;
  void ApplySpan(CString& szCell, int nRow, int nCol) const;
  CString SetCellBorder(CString szCell, int nRow, int nCol) const;
  // The first occurrence of the tag becomes the value; an empty value gives
  // "&nbsp;", the value "none" nothing.
  static CString ReplaceTag(CString szText, CString szTag, CString szValue);
  static CString ReplaceWidth(CString szText, CString szTag, int nPercent);

  int m_nTableType = 0;
  int m_nRowCount = 0;
  int m_nColCount = 0;
  int m_nHeaderRows = 0;
  int m_nLeadColumns = 0;
  int m_nWidth = 0;
  CString m_szTemplatePath;
  CString m_szTitle;
  CStringArray m_arrLink;
  CStringArray m_arrData;
  CStringArray m_arrHeader;
  CString m_szHtml;
  CArray<SpanData, const SpanData&> m_arrSpan;
  CString m_szTableTemplate;
  CString m_szHeaderTemplate;
  CString m_szDataHeader1Template;
  CString m_szDataHeader2Template;
  CString m_szDataTemplate;
  // Built once: a table whose HTML came out empty (no template) is not
  // built again by the page writer.
  bool m_bBuilt = false;

 private:
  friend class CHtmlFile;  // writes a table's text straight from where it is made
  // SetTable's taking of the cells: the cells are moved out of the cell table
  // when bMove (it is left with empty cells), else copied; 0, after the
  // warning, when the counts do not fit.
  int TakeCells(CTable& table, int nWidth, int nHeaderRows, bool bMove);
  // The size, width and header rows of a table made from the cell table.
  void TakeShape(const CTable& table, int nWidth, int nHeaderRows);
  // The HTML as BuildHtml makes it, in the room the page's tables share (in
  // szOwnRoom for a table of no page); valid until the next table is built.
  std::wstring_view Build(std::wstring& szOwnRoom);
  // While the page writer builds a table, the cell table whose cells it reads
  // in place of m_arrHeader and m_arrData (each cell one piece).
  const CTable* m_pCells = nullptr;
  // A cell template with its borders filled, cut where the cell's text goes
  // (made once per table for each template and border combination).
  struct SCellShape;
  // One cell of a text table appended to the rows text, made in szCell
  // (room kept from cell to cell): the cell's borders by nRow and nCol, its
  // span, when nSpanRow is not negative, by nSpanRow and nCol. shapes holds
  // the template's shapes by top and right border.
  void AppendCell(std::wstring& szRows, std::wstring& szCell, const CString& szTemplate, SCellShape (&shapes)[2][2],
                  const CString& szText, int nRow, int nCol, int nSpanRow) const;
  std::shared_ptr<CHtmlTemplateText> m_pTemplateText;
};

namespace port {
class SaveTemporary;
}

// The page writer: the page section of the template, then titles,
// paragraphs and tables in the order written, then "</html>".
class AFX_EXT_CLASS CHtmlFile {
 public:
  CHtmlFile();
  CHtmlFile(const CHtmlFile&) = delete;
  CHtmlFile& operator=(const CHtmlFile&) = delete;
  virtual ~CHtmlFile();

  // Starts the page (a temporary beside its file; an older page stays until
  // Close) and writes the filled page section. 0, after the message that
  // names the page and why, when the page cannot be created; the writes that
  // follow then do nothing.
  int Open(CString szPath, CString szTitle);
  // Plain texts, escaped (HtmlEscapeText); "?" becomes "&Oslash;" in a title.
  void WriteTitle(CString szText, int nFontSize, CString szAlign);
  void WriteParagraph(CString szText, int nFontSize, CString szAlign);
  void WriteTable(CHtmlTable* pTable);
  // SetTable and WriteTable in one: the table writer takes the cells of the
  // cell table (which may be left with empty cells) and its HTML goes to the
  // page as it is made (its m_szHtml stays empty).
  void WriteCells(CHtmlTable& table, CTable& cells, int nWidth, int nHeaderRows);
  // Writes "</html>" and puts the page in place of the older one. 0, after
  // the message that names the page and why (the older page kept), when a
  // write failed or the page could not take its place, or when it was not
  // open. A page destroyed open is put in place as far as it was written.
  int Close();
  // Drops the page being written: the older page stays as it was.
  void Abort();
  int LoadTemplate();
  static CString ReplaceTag(CString szText, CString szTag, CString szValue);

  bool IsOpen() const { return m_bOpen; }

  CString m_szHead;
  std::unique_ptr<CStdioFileEx> m_pFile;
  CString m_szTemplate;
  CString m_szTitle;
  CString m_szPath;
  CString m_szTemplatePath;

 private:
  friend class CHtmlTable;
  // The text as UTF-16LE after what was written before, up to its first NUL
  // (as a C string); the bytes reach the file in pieces of some kilobytes.
  void Write(std::wstring_view text);
  void Write(const CString& szText) { Write(szText.view()); }
  // Hands the bytes not yet written to the file.
  void WritePending();
  // Closes the file and puts it in place: 1, or 0 after the message.
  int Finish();
  // The template file as LoadTemplate read it; null when it could not.
  std::shared_ptr<CHtmlTemplateText> m_pTemplateText;
  bool m_bOpen = false;
  bool m_bWriteFailed = false;
  DWORD m_nWriteError = ERROR_SUCCESS;  // why the page could not be written
  std::unique_ptr<port::SaveTemporary> m_pSave;
  std::unique_ptr<unsigned char[]> m_pPending;  // bytes made, not yet written
  size_t m_nPending = 0;
  std::wstring m_szLine;  // a title or paragraph made here, its room kept from line to line
  // A title's or paragraph's line: the text's HTML in a font of the size and
  // colour given, bold or not, in a paragraph of the alignment.
  void WriteFontLine(const std::wstring& szHtml, int nFontSize, const CString& szAlign, bool bBold,
                     const wchar_t* pszColor);
};
