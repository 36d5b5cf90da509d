// CPrintExcel: the quotation of a project, written into a new workbook made
// from the quotation template and left open for the user. For every system
// its units (with their modules and decoration panels), pipes and accessories
// from the bill of materials, then the project's controllers, each row with a
// quantity, a unit price from the price list, the project's price ratio and an
// amount formula; a last row sums the amounts.
//
// Columns: A item number, B description, C model (pipes: the size), D quantity
// (pipes: the length), E unit of the quantity, F unit price, G price ratio,
// H amount "= D * F * G". Rows 1 and 2 belong to the template; the quotation
// starts in row 3.
#pragma once

#include "ExcelAutomation.h"
#include "afx.h"

class CMUnit;
class CPriceInfo;
class CUnitSystem;

class AFX_EXT_CLASS CPrintExcel {
 public:
  CPrintExcel();
  virtual ~CPrintExcel();
  CPrintExcel(const CPrintExcel&) = delete;
  CPrintExcel& operator=(const CPrintExcel&) = delete;

  // Writes the whole quotation of the open project under a modal progress
  // window, the window answering between the rows; its Cancel (or Escape)
  // stops the quotation, nothing written or handed over, until the workbook
  // is written, from when it shows none.
  void PrintQuotation();
  // Writes a text into the cells of a row from the first to the last column
  // (from 0: column A), merged, centred or right-aligned. The row is not
  // changed. Returns 1.
  int WriteCell(int& nRow, int nFirstColumn, int nLastColumn, const CString& szText, BOOL bRight);
  // The same with the value as the cells take it: a text of the project goes
  // in as Excel::TextEntry, so that no name ever becomes a formula.
  int WriteValue(int& nRow, int nFirstColumn, int nLastColumn, const VARIANT& value, BOOL bRight);
  // Whether no unit item after nIndex in the system's unit list has the same
  // panel record as pItem: the panel row of a shared panel follows the last
  // unit that uses it.
  static BOOL IsLastUnitOfPanel(CUnitSystem* pSystem, CMUnit* pItem, int nIndex);

 private:
  void WriteSystem(CUnitSystem* pSystem, int& nRow);
  void WriteControllers(int& nRow);
  // Price (F), ratio (G) and amount (H) of a row; no price leaves F and G
  // empty. bPerLengthShown: the entry's price per metre, per unit shown.
  void WritePrice(int& nRow, const CPriceInfo* pInfo, bool bPerLengthShown = false);
  // The description (B) of a row: a text of the project or a translation,
  // broken into lines at the column's width, so that a long one (in German,
  // in Russian) is shown and printed whole.
  void WriteDescription(int& nRow, const CString& szText);
  // The entry of a unit row: its own, else the sum of its modules'.

  CStringArray m_arrColumn;  // "A" to "Z"
  Excel::_Worksheet m_Sheet;
  Excel::Range m_Range;
};
