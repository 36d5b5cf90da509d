// The word processor as the suite drives it: an application with its open
// documents, each made from a template, with paragraphs in named styles and
// tables with borders, heading rows, bold rows and cell texts.
//
// There is no word processor to automate here. The objects work on a document
// held in memory; making the application visible writes every open document
// not yet shown as an Office Open XML file (.docx) under a unique name (the
// template's name, the date and time, ".docx") in the user's temporary folder,
// through a temporary file, and hands it to the desktop's opener. The document
// then belongs to the word processor that opens it; the program keeps no copy
// and saves nothing. A template is an Office Open XML package (.dot/.dotx): its
// body, styles and section settings are the new document's start.
//
// The objects are light handles, as the dispatch wrappers are: copies refer to
// the same document part. A handle to nothing (a failed Add, a deleted table,
// an item out of range) answers with empty results and ignores changes.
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

enum WdCollapseDirection { wdCollapseEnd = 0, wdCollapseStart = 1 };
enum WdBreakType { wdSectionBreakNextPage = 2, wdPageBreak = 7 };
enum WdOrientation { wdOrientPortrait = 0, wdOrientLandscape = 1 };

// The border settings of a table, copied from one table to another.
class Borders {
 public:
  std::string m_xml;  // the table's border properties as they stand in the package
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
  // A break at the range's end: the text after it begins on a new page
  // (wdPageBreak) or a new section on a new page (wdSectionBreakNextPage);
  // the range then stands after the break.
  void InsertBreak(int nType);
  BOOL IsValid() const;

 private:
  friend class Characters;
  friend class InlineShapes;
  friend class Cell;
  friend class Row;
  friend class Table;
  friend class Tables;
  std::shared_ptr<DocumentModel> m_pDoc;
  // In the body: the paragraphs covered and the paragraph where the range ends.
  std::shared_ptr<ParagraphModel> m_pFirst, m_pLast, m_pEnd;
  // In a table: a cell (row and column from 0) or, with column -1, a row.
  std::shared_ptr<TableModel> m_pTable;
  int m_nRow = -1, m_nCol = -1;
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
  long GetCount() const;

 private:
  friend class Table;
  std::shared_ptr<TableModel> m_pTable;
};

class Table {
 public:
  Rows GetRows() const;
  Columns GetColumns() const;
  Cell GetCell(long nRow, long nColumn) const;  // from 1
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
  BOOL IsValid() const { return m_pPicture != nullptr; }

 private:
  friend class InlineShapes;
  std::shared_ptr<PictureModel> m_pPicture;
};

class InlineShapes {
 public:
  // The picture of an enhanced metafile (.emf) or bitmap (.bmp) file at the
  // range's end, at its own size (a bitmap at 96 pixels an inch); a handle to
  // nothing when the file is missing, of another kind or damaged.
  InlineShape AddPicture(LPCTSTR lpszFile, const Range& range);
  long GetCount() const;

 private:
  friend class _Document;
  std::shared_ptr<DocumentModel> m_pDoc;
};

class _Document {
 public:
  Characters GetCharacters() const;
  Tables GetTables() const;
  Sections GetSections() const;
  InlineShapes GetInlineShapes() const;
  // Writes the document as an Office Open XML file (.docx) at the path
  // (Windows form), through a temporary file; FALSE when it cannot be written.
  BOOL SaveAs(LPCTSTR lpszPath);
  BOOL IsValid() const { return m_pDoc != nullptr; }
  // The file written when the application was made visible; empty before.
  CString GetFullName() const;

 private:
  friend class Documents;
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

 private:
  std::shared_ptr<ApplicationModel> m_pApp;
};

// The part of an Office Open XML package (a zip), read whole. False when the
// file is no zip, lacks the part or the part is unreasonably large.
bool ReadPackagePart(LPCTSTR lpszPackage, const char* pszPart, std::string& strContent);

}  // namespace Word
