// The spreadsheet program as the suite drives it: an application with its open
// workbooks, each made from a template or a file, whose first sheet is read
// and written cell by cell through ranges.
//
// There is no spreadsheet program to automate here. The objects work on a
// workbook held in memory; making the application visible writes every
// workbook not yet shown as an Office Open XML file (.xlsx) under a name no
// other file has (the template's name, the date and time, a number when that
// is taken, ".xlsx") in the desktop's documents folder, through a temporary
// file, and hands it to the desktop's opener without waiting for it
// (DocumentOpeners.h: an opener that ends without a program is told of later).
// Showing fails when the workbook is not written or no opener can be started.
// A workbook that cannot be written keeps why (GetWriteError). The workbook then belongs to the program that opens it; the suite
// keeps no copy and saves nothing. Cells written after that are not in the
// file: a run that writes while visible makes the application visible once
// more at its end, which writes the workbook again under a new name.
//
// A template or file is an Office Open XML workbook: its first sheet's cells
// (shared and inline texts, numbers, booleans, error values, formulas with
// their cached results), merged areas, column widths and page setup
// (orientation, paper, fitting to pages, the rows repeated on every printed
// page) are the new workbook's start.
//
// Values, as the spreadsheet program takes a typed entry: a text that reads
// whole as a number (C syntax, the point as decimal mark) becomes a number, a
// text beginning with "=" a formula, one beginning with an apostrophe the text
// after it, any other text stays text, the empty text empties the cell. A formula made of cell references and numbers joined by
// "+" and "*" is worked out at once and its result kept with it, so that a
// reader that does not recalculate on opening shows it.
//
// The objects are light handles, as the dispatch wrappers are: copies refer to
// the same workbook. A handle to nothing (a failed Add, a sheet index out of
// range, a cell name that names no cell) answers with empty results and
// ignores changes.
#pragma once

#include <memory>
#include <string>

#include "afx.h"
#include "afxdisp.h"

namespace Excel {

struct WorkbookModel;
struct ApplicationModel;

// The spreadsheet program's alignment constants.
enum XlHAlign { xlHAlignGeneral = 1, xlHAlignLeft = -4131, xlHAlignCenter = -4108, xlHAlignRight = -4152 };
enum XlVAlign { xlVAlignTop = -4160, xlVAlignCenter = -4108, xlVAlignBottom = -4107 };

// The error values a cell can hold, as VT_ERROR codes carry them (the low
// word of the variant's scode, whose high word is 0x800A).
enum XlCVError {
  xlErrNull = 2000,
  xlErrDiv0 = 2007,
  xlErrValue = 2015,
  xlErrRef = 2023,
  xlErrName = 2029,
  xlErrNum = 2036,
  xlErrNA = 2042
};

// The largest sheet: 1,048,576 rows of 16,384 columns (A to XFD).
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Typed entries for texts that come from outside the writer (names, models,
// prices read from a list): TextEntry keeps any text a text cell, whatever it
// starts with, by the apostrophe prefix; NumberOrTextEntry makes a text that
// reads whole as a number that number and keeps every other text a text, so
// neither ever becomes a formula.
COleVariant TextEntry(const CString& szText);
COleVariant NumberOrTextEntry(const CString& szText);

class Range {
 public:
  // Merges the range into one cell that shows the upper left cell's value;
  // merged areas the range overlaps become part of it. A single cell is no
  // merge.
  void Merge(const VARIANT& across);
  void SetVerticalAlignment(const VARIANT& alignment);
  void SetHorizontalAlignment(const VARIANT& alignment);
  // Every cell of the range takes the value, except the hidden cells of a
  // merged area.
  void SetValue(const VARIANT& value);
  // The upper left cell's value: VT_R8 for numbers, VT_DATE for numbers in a
  // date format, VT_BSTR for texts, VT_BOOL, VT_ERROR for error values,
  // VT_EMPTY for an empty cell; a formula gives its result.
  COleVariant GetValue() const;
  // The upper left cell's formula ("=" and its text), or its value as text.
  CString GetFormula() const;
  int GetHorizontalAlignment() const;
  int GetVerticalAlignment() const;
  // Whether texts break into lines at the cells' width (the row then grows
  // to hold them where it has no height of its own).
  void SetWrapText(const VARIANT& wrap);
  BOOL GetWrapText() const;
  // How the cells show numbers: a format code ("0.00"); "General" as the
  // value comes.
  void SetNumberFormat(const VARIANT& format);
  CString GetNumberFormat() const;
  // The width of the range's columns, in characters of the standard font.
  void SetColumnWidth(const VARIANT& width);
  void Select();
  BOOL IsValid() const { return m_pBook != nullptr; }

 private:
  friend class _Worksheet;
  friend class Shapes;
  std::shared_ptr<WorkbookModel> m_pBook;
  int m_nRow1 = 0, m_nCol1 = 0, m_nRow2 = 0, m_nCol2 = 0;  // from 0, inclusive
};

// The pictures of a sheet.
class Shapes {
 public:
  // A bitmap (.bmp file) with its upper left corner in the
  // upper left cell of the range, scaled to the width and height in points.
  // FALSE when the file cannot be read.
  BOOL AddPicture(LPCTSTR lpszFile, const Range& anchor, float fWidth, float fHeight);
  long GetCount() const;

 private:
  friend class _Worksheet;
  std::shared_ptr<WorkbookModel> m_pBook;
};

// The spreadsheet program's page orientations.
enum XlPageOrientation { xlPortrait = 1, xlLandscape = 2 };

// How a sheet prints. Fitting takes effect once the zoom is set to False, as
// in the spreadsheet program: the sheet is then scaled to so many pages wide
// and tall, where False (or 0) for either leaves that direction to the rows.
class PageSetup {
 public:
  void SetOrientation(long nOrientation);  // xlPortrait or xlLandscape; others ignored
  long GetOrientation() const;             // xlPortrait when none was set
  void SetZoom(const VARIANT& zoom);       // False: fit to pages; a number: back to scaling
  void SetFitToPagesWide(const VARIANT& pages);
  void SetFitToPagesTall(const VARIANT& pages);
  // Whether fitting is on, and the pages wide and tall (0: as many as needed).
  BOOL IsFitToPages() const;
  long GetFitToPagesWide() const;
  long GetFitToPagesTall() const;
  // The rows printed on top of every page: "$2:$2", "$1:$3" (from 1), or
  // empty for none; a text of another form is ignored.
  void SetPrintTitleRows(LPCTSTR lpszRows);
  CString GetPrintTitleRows() const;

 private:
  friend class _Worksheet;
  std::shared_ptr<WorkbookModel> m_pBook;
};

class _Worksheet {
 public:
  PageSetup GetPageSetup() const;
  // The sheet's name on its tab (empty: "Sheet" and its number). At most 31
  // characters, none of []:*?/\, unique in the workbook; another name is
  // refused (FALSE).
  BOOL SetName(LPCTSTR lpszName);
  CString GetName() const;
  Shapes GetShapes() const;
  // The range between two cells named "A1" to "XFD1048576" (or one cell when
  // the second name is empty or missing).
  Range GetRange(const VARIANT& cell1, const VARIANT& cell2) const;
  BOOL IsValid() const { return m_pBook != nullptr; }

 private:
  friend class Worksheets;
  std::shared_ptr<WorkbookModel> m_pBook;
  std::shared_ptr<WorkbookModel> m_pOwner;  // the workbook of a later sheet
};

class Worksheets {
 public:
  // The sheets from 1, in order; a template gives the first one.
  _Worksheet Item(const VARIANT& index) const;
  long GetCount() const;
  // A new empty sheet after the last one.
  _Worksheet Add();

 private:
  friend class _Workbook;
  std::shared_ptr<WorkbookModel> m_pBook;
};

class _Workbook {
 public:
  Worksheets GetWorksheets() const;
  BOOL IsValid() const { return m_pBook != nullptr; }
  // The file written when the application was last made visible; empty before.
  CString GetFullName() const;
  // Why the workbook was not written when the application was last made
  // visible (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND, ...),
  // with the file it was to take in *pszPath; ERROR_SUCCESS (and an empty
  // path) when it was written or not yet shown.
  DWORD GetWriteError(CString* pszPath = nullptr) const;
  // Writes the workbook as an Office Open XML file (.xlsx) at the path
  // (Windows form), through a temporary file; FALSE when it cannot be written,
  // the last error saying why.
  BOOL SaveAs(LPCTSTR lpszPath);

 private:
  friend class Workbooks;
  std::shared_ptr<WorkbookModel> m_pBook;
};

class Workbooks {
 public:
  // A new workbook from a template or workbook file (a Windows path); a handle
  // to nothing when the file is no Office Open XML workbook that can be read:
  // no zip, no first sheet, a part larger than 64 MiB, a cell beyond the sheet.
  // An empty text or an empty variant gives a blank workbook of one sheet.
  _Workbook Add(const VARIANT& templateName);
  long GetCount() const;

 private:
  friend class _Application;
  std::shared_ptr<ApplicationModel> m_pApp;
};

class _Application {
 public:
  // "Excel.Application" starts the spreadsheet program; FALSE for any other name.
  BOOL CreateDispatch(LPCTSTR lpszProgID);
  void ReleaseDispatch();
  Workbooks GetWorkbooks() const;
  // Making the application visible writes and opens each workbook changed
  // since it was last shown. FALSE when one of them could not be written or
  // no program could be started to open it.
  BOOL SetVisible(BOOL bVisible);
  BOOL GetVisible() const;
  void SetDisplayAlerts(BOOL bDisplay);
  // Ends the program: its workbooks are dropped unsaved.
  void Quit();

 private:
  std::shared_ptr<ApplicationModel> m_pApp;
};

// The zero-based row and column of a cell name ("B7" -> 6, 1); false for a
// name that is no cell of a sheet.
bool ParseCellName(const CString& szName, int& nRow, int& nCol);

}  // namespace Excel
