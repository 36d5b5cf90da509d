// The word processor as the suite drives it: an application with its open
// documents, each made from a template, with paragraphs in named styles and
// tables with borders, heading rows, bold rows and cell texts.
//
// There is no word processor to automate here. The objects work on a document
// held in memory; making the application visible writes every open document
// not yet shown as an Office Open XML file (.docx) under a name no other file
// has (the template's name, the date and time, a number when that is taken,
// ".docx") in the desktop's documents folder, through a temporary file, and
// hands it to the desktop's opener without waiting for it (DocumentOpeners.h:
// an opener that ends without a program is told of later). Showing fails when
// the document is not written or no opener can be started. A document that
// cannot be written keeps why
// (GetWriteError) and is written again at the next showing. The document
// then belongs to the word processor that opens it; the program keeps no copy
// and saves nothing. A template is an Office Open XML package (.dot/.dotx): its
// body, styles and section settings are the new document's start.
//
// The objects are light handles, as the dispatch wrappers are: copies refer to
// the same document part. A handle to nothing (a failed Add, a deleted table,
// an item out of range, a closed document) answers with empty results and
// ignores changes; no call raises anything.
//
// Copy and Paste go through a clipboard of the stand-in's own, shared by every
// application of the process, never through the desktop's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "afx.h"

namespace Word {

struct DocumentModel;
struct TableModel;
struct ParagraphModel;
struct ApplicationModel;
struct SectionModel;
struct PictureModel;
struct CellModel;
struct BookmarkModel;

enum WdCollapseDirection { wdCollapseEnd = 0, wdCollapseStart = 1 };
enum WdBreakType { wdSectionBreakNextPage = 2, wdSectionBreakEvenPage = 4, wdPageBreak = 7 };
enum WdParagraphAlignment { wdAlignParagraphLeft = 0, wdAlignParagraphCenter = 1, wdAlignParagraphRight = 2 };
enum WdOrientation { wdOrientPortrait = 0, wdOrientLandscape = 1 };

// The border settings of a table, copied from one table to another.
class Borders {
 public:
  std::string m_xml;  // the table's border properties as they stand in the package
};

// The paragraph settings of a range: its alignment (0 left, 1 centre,
// 2 right). Read from a range, changed, and written back to it.
class ParagraphFormat {
 public:
  long GetAlignment() const { return m_nAlignment; }
  void SetAlignment(long nAlignment) { m_nAlignment = nAlignment; }

 private:
  long m_nAlignment = wdAlignParagraphLeft;
};

class Range {
 public:
  // Appends the text after the range and extends the range over it; "\n" and
  // "\r" end a paragraph, the next one taking the same style.
  void InsertAfter(LPCTSTR lpszText);
  void Collapse(int nDirection);
  // The name of the paragraph style of the range's first paragraph.
  CString GetStyle() const;
  // Gives every paragraph of the range the paragraph style of that name.
  void SetStyle(LPCTSTR lpszStyle);
  // A cell's text ends with the end-of-cell mark "\r\a", as Word gives it.
  CString GetText() const;
  void SetText(LPCTSTR lpszText);
  void SetBold(BOOL bBold);
  void SetDisableCharacterSpaceGrid(BOOL bDisable);
  // Alignment of the range's paragraphs (a cell's, or those of the body).
  ParagraphFormat GetParagraphFormat() const;
  void SetParagraphFormat(const ParagraphFormat& format);
  // A break at the range's end: the text after it begins on a new page
  // (wdPageBreak), a new section on the next page (wdSectionBreakNextPage) or
  // a new section on the next even page (wdSectionBreakEvenPage); the range
  // then stands after the break. The new section keeps the settings of the
  // one it was cut from.
  void InsertBreak(int nType);
  // Puts a copy of what the range covers (a table, or paragraphs of the body)
  // on the stand-in's clipboard; a range that covers nothing empties it.
  void Copy() const;
  // Puts the clipboard's content before the paragraph where the range ends;
  // the range then stands after it. An empty clipboard pastes nothing.
  void Paste();
  BOOL IsValid() const;

 private:
  friend class Characters;
  friend class InlineShape;
  friend class InlineShapes;
  friend class Bookmark;
  friend class Cell;
  friend class Row;
  friend class Table;
  friend class Tables;
  std::shared_ptr<DocumentModel> m_pDoc;
  // In the body: the paragraphs covered and the paragraph where the range ends.
  std::shared_ptr<ParagraphModel> m_pFirst, m_pLast, m_pEnd;
  // In a table: a cell, a row (m_nRow from 0) or, without both, the table.
  std::shared_ptr<TableModel> m_pTable;
  std::shared_ptr<CellModel> m_pCell;
  int m_nRow = -1;
};

class Characters {
 public:
  Range Last() const;  // the document's last character, its final paragraph mark

 private:
  friend class _Document;
  std::shared_ptr<DocumentModel> m_pDoc;
};

class Cell {
 public:
  Range GetRange() const;
  // Merges this cell with another of its table: the block between them
  // becomes one cell (across a row a spanned cell, down a column a vertical
  // merge), holding the texts of the merged cells in order.
  void Merge(const Cell& mergeTo);
  BOOL IsValid() const;

 private:
  friend class Table;
  Range m_range;
};

class Row {
 public:
  BOOL GetHeadingFormat() const;
  void SetHeadingFormat(BOOL bHeading);
  Range GetRange() const;

 private:
  friend class Rows;
  std::shared_ptr<DocumentModel> m_pDoc;
  std::shared_ptr<TableModel> m_pTable;
  int m_nRow = -1;
};

class Rows {
 public:
  long GetCount() const;
  Row GetFirst() const { return Item(1); }
  Row Item(long nIndex) const;  // from 1

 private:
  friend class Table;
  std::shared_ptr<DocumentModel> m_pDoc;
  std::shared_ptr<TableModel> m_pTable;
};

class Columns {
 public:
  // The columns of the table's grid (a row may hold fewer cells after merges).
  long GetCount() const;
  // Fits the column widths to the contents when the document is written.
  void AutoFit();

 private:
  friend class Table;
  std::shared_ptr<TableModel> m_pTable;
};

class Table {
 public:
  Rows GetRows() const;
  Columns GetColumns() const;
  // From 1; the column counts the cells of the row as they stand after merges:
  // a spanned cell is one cell, the cells after it move left; a cell merged
  // into the one above keeps its number but is a handle to nothing.
  Cell GetCell(long nRow, long nColumn) const;
  Range GetRange() const;  // the whole table
  Borders GetBorders() const;
  void SetBorders(const Borders& borders);
  void Select();
  // Takes the table out of its document.
  void Delete();
  BOOL IsValid() const;

 private:
  friend class Tables;
  std::shared_ptr<DocumentModel> m_pDoc;
  std::shared_ptr<TableModel> m_pTable;
};

class Tables {
 public:
  // A table of empty cells at a range of the body: before the paragraph where
  // the range ends.
  Table Add(const Range& range, long nRows, long nColumns);
  Table Item(long nIndex) const;  // from 1, in document order
  long GetCount() const;

 private:
  friend class _Document;
  std::shared_ptr<DocumentModel> m_pDoc;
};

// The page settings of a section: its orientation.
class PageSetup {
 public:
  long GetOrientation() const;
  void SetOrientation(long nOrientation);

 private:
  friend class Section;
  std::shared_ptr<SectionModel> m_pSection;
};

class Section {
 public:
  PageSetup GetPageSetup() const;

 private:
  friend class Sections;
  std::shared_ptr<SectionModel> m_pSection;
};

class Sections {
 public:
  long GetCount() const;
  Section Item(long nIndex) const;  // from 1, in document order

 private:
  friend class _Document;
  std::shared_ptr<DocumentModel> m_pDoc;
};

// A picture in the text; its size in points.
class InlineShape {
 public:
  float GetWidth() const;
  float GetHeight() const;
  void SetWidth(float fPoints);
  void SetHeight(float fPoints);
  // The paragraph that holds the picture; collapsed to its end, the place
  // right after the picture.
  Range GetRange() const;
  BOOL IsValid() const { return m_pPicture != nullptr; }

 private:
  friend class InlineShapes;
  std::shared_ptr<DocumentModel> m_pDoc;
  std::shared_ptr<ParagraphModel> m_pPara;
  std::shared_ptr<PictureModel> m_pPicture;
};

class InlineShapes {
 public:
  // The picture of an enhanced metafile (.emf) or bitmap (.bmp) file at the
  // range's end, at its own size (a bitmap at 96 pixels an inch); a handle to
  // nothing when the file is missing, of another kind or damaged. The picture
  // is always stored in the document: a media part of the package.
  InlineShape AddPicture(LPCTSTR lpszFile, const Range& range);
  InlineShape AddPicture(LPCTSTR lpszFile, BOOL bLinkToFile, BOOL bSaveWithDocument, const Range& range) {
    (void)bLinkToFile;
    (void)bSaveWithDocument;
    return AddPicture(lpszFile, range);
  }
  InlineShape Item(long nIndex) const;  // from 1, in document order
  long GetCount() const;

 private:
  friend class _Document;
  std::shared_ptr<DocumentModel> m_pDoc;
};

// A named place of the template's text.
class Bookmark {
 public:
  CString GetName() const;
  // Collapsed at the bookmark: text inserted after it follows the bookmark
  // (the report's bookmarks stand at the ends of their paragraphs).
  Range GetRange() const;
  BOOL IsValid() const { return m_pBookmark != nullptr; }

 private:
  friend class Bookmarks;
  std::shared_ptr<DocumentModel> m_pDoc;
  std::shared_ptr<ParagraphModel> m_pPara;
  std::shared_ptr<BookmarkModel> m_pBookmark;
};

class Bookmarks {
 public:
  // From 1, in document order; hidden bookmarks (names beginning with "_")
  // are not counted.
  Bookmark Item(short nIndex) const;
  long GetCount() const;

 private:
  friend class _Document;
  std::shared_ptr<DocumentModel> m_pDoc;
};

class _Document {
 public:
  Characters GetCharacters() const;
  Bookmarks GetBookmarks() const;
  // Closes the document without writing it; every handle to it then refers to
  // nothing.
  void Close();
  Tables GetTables() const;
  Sections GetSections() const;
  InlineShapes GetInlineShapes() const;
  // Writes the document as an Office Open XML file (.docx) at the path
  // (Windows form), through a temporary file; FALSE when it cannot be written,
  // the last error saying why.
  BOOL SaveAs(LPCTSTR lpszPath);
  BOOL IsValid() const { return m_pDoc != nullptr; }
  // The file written when the application was made visible; empty before.
  CString GetFullName() const;
  // Why the document was not written when the application was last made
  // visible (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND, ...),
  // with the file it was to take in *pszPath; ERROR_SUCCESS (and an empty
  // path) when it was written or not yet shown.
  DWORD GetWriteError(CString* pszPath = nullptr) const;

 private:
  friend class Documents;
  friend class _Application;
  std::shared_ptr<DocumentModel> m_pDoc;
};

class Documents {
 public:
  // A new document from the template (a Windows path); a handle to nothing
  // when the template cannot be read. Without a template (null or empty) a
  // blank document: A4 portrait, the style "Normal".
  _Document Add(LPCTSTR lpszTemplate);
  long GetCount() const;

 private:
  friend class _Application;
  std::shared_ptr<ApplicationModel> m_pApp;
};

class _Application {
 public:
  // "Word.Application" starts the word processor; FALSE for any other name.
  BOOL CreateDispatch(LPCTSTR lpszProgID);
  void ReleaseDispatch();
  Documents GetDocuments() const;
  // Making the application visible writes and opens each document not yet
  // shown. FALSE when one of them could not be written or no program could be
  // started to open it.
  BOOL SetVisible(BOOL bVisible);
  BOOL GetVisible() const;
  // Ends the application: its documents close unwritten.
  void Quit();

 private:
  std::shared_ptr<ApplicationModel> m_pApp;
};

// The part of an Office Open XML package (a zip), read whole. False when the
// file is no zip, lacks the part or the part is unreasonably large.
bool ReadPackagePart(LPCTSTR lpszPackage, const char* pszPart, std::string& strContent);

}  // namespace Word
