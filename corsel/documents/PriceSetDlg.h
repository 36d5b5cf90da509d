// CPriceSetDlg: the price settings (template 315), through which prices travel
// between the price database and the spreadsheet program. Export writes the
// table "Price" into a new workbook made from "\Price.xlt" and leaves it open
// for the user; Import reads the first sheet of a workbook the user chooses
// into "PriceLib".
//
// Sheet layout of both: row 1 belongs to the template or the user's workbook;
// data rows start at row 2 with series (A), product name (B), model (C) and
// unit price (D).
#pragma once

#include "DocumentsRes.h"
#include "ExcelAutomation.h"
#include "afxdialogex.h"

// The text of a cell value as the import reads it: numbers with up to 15
// significant digits, dates "%Y-%m-%d %H:%M:%S", booleans "TRUE"/"FALSE",
// decimals "%.4f", "UN_KNOW" for the types that carry no text (currency,
// error values, objects and the rest).
AFX_EXT_API CString CellValueText(const VARIANT& value);

class AFX_EXT_CLASS CPriceSetDlg : public CDialogEx {
 public:
  explicit CPriceSetDlg(CWnd* pParent = nullptr);
  ~CPriceSetDlg() override;

  BOOL OnInitDialog() override;

  // Writes a text into the cells of a row from the first to the last column
  // (from 1: column A), merged, centred or right-aligned. Returns 1.
  int WriteCell(int& nRow, int nFirstColumn, int nLastColumn, const CString& szText, BOOL bRight);
  // The same with the value as the cells take it: a name from the database
  // goes in as Excel::TextEntry, so that it comes back as it was.
  int WriteValue(int& nRow, int nFirstColumn, int nLastColumn, const VARIANT& value, BOOL bRight);
  // Reads the text of the same cells into szText. Returns 1.
  int ReadCell(int& nRow, int nFirstColumn, int nLastColumn, CString& szText, BOOL bRight);

  afx_msg void OnExport();
  afx_msg void OnImport();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  Excel::Range CellRange(int nRow, int nFirstColumn, int nLastColumn);

  CStringArray m_arrColumn;  // "A" to "D"
  Excel::_Worksheet m_Sheet;
  Excel::Range m_Range;
};
