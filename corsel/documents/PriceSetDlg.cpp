/*
 * Moves prices between the price database and an Excel sheet, one button for each direction. Both
 * handlers open the database before they start Excel, keep the first worksheet in m_Sheet and step
 * a row number down from 2, using columns 1 to 4. The cell helpers address that sheet through
 * CellRange and leave the last range in m_Range, so m_Sheet must be set before they are called. On
 * the way back CellValueText turns each cell into text, and its empty result is what tells the
 * import where the sheet ends.
 */
#include "PriceSetDlg.h"

#include <cstdio>

#include "Adolink.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "PriceList.h"
#include "Language.h"
#include "afxdlgs.h"
#include "port/resources.h"
#include "win/codepage.h"

namespace {

using namespace port::rc;

// The control IDs here must agree with those in kTexts and in the message map, which attach the
// translation and the handler to each button.
const port::ResourceModule s_PriceSetDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_PRICE_SET, 0, 0, 168, 28, L"Price setting", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   PUSHBUTTON(L"Export", IDC_BUTTON_EXPORT, 7, 7, 73, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Import", IDC_BUTTON_IMPORT, 88, 7, 73, 14, WS_TABSTOP),
               }),
    });

const DialogText kTexts[] = {
    {IDC_BUTTON_EXPORT, L"Export"},
    {IDC_BUTTON_IMPORT, L"Import"},
};

// A number with 15 significant digits: every price a database holds comes
// back as it went in.
CString NumberText(double dbValue, int nDigits = 15) {
  return port::PointFormat(L"%.*g", nDigits, dbValue);
}

// A price as the export writes it: a number in full; a text that is no number
// as it stands; 1 for a table without the column.
CString PriceText(const XRecord& record) {
  CString szPrice;
  if (!record.GetFieldValue(L"UnitPrice", szPrice)) return L"1";
  wchar_t* end = nullptr;
  const double dbPrice = MsvcWcstod(szPrice.GetString(), &end);
  // A price counts as a number only when parsing used up the whole text: "12.50" does and is
  // rewritten as "12.5", while "12 EUR" stops at the space and is returned unchanged, as is an
  // empty text.
  if (szPrice.IsEmpty() || end == nullptr || *end != L'\0') return szPrice;
  return NumberText(dbPrice);
}

}  // namespace

CString CellValueText(const VARIANT& value) {
  CString sz;
  switch (value.vt) {
    // An empty cell gives an empty text, which OnImport relies on to skip incomplete rows and to
    // stop.
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_I2: sz.Format(L"%d", value.iVal); break;
    case VT_UI2: sz.Format(L"%d", value.uiVal); break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_VOID:
    case VT_INT_PTR:
    case VT_UINT_PTR:
    case VT_I8:
    case VT_UI8: sz.Format(L"%d", static_cast<int>(value.lVal)); break;  // the low 32 bits
    // A float carries about 7 significant digits. With 15, a stored 0.1 would show its binary
    // rounding as 0.100000001490116; with 7 it reads "0.1".
    case VT_R4: sz = NumberText(value.fltVal, 7); break;
    case VT_R8: sz = NumberText(value.dblVal); break;
    case VT_DATE: sz = COleDateTime(value.date).Format(L"%Y-%m-%d %H:%M:%S"); break;
    case VT_BSTR: sz = value.bstrVal ? CString(value.bstrVal) : CString(); break;
    case VT_LPSTR: sz = value.pszVal ? CString(port::MultiByteToWide(value.pszVal).c_str()) : CString(); break;
    case VT_LPWSTR: sz = value.pwszVal ? CString(value.pwszVal) : CString(); break;
    case VT_BOOL: sz = value.boolVal != VARIANT_FALSE ? L"TRUE" : L"FALSE"; break;
    case VT_DECIMAL: {
      double dbValue = 0;
      VarR8FromDec(&value.decVal, &dbValue);
      // Four fixed decimals, unlike the floating-point cases: 12.5 becomes "12.5000".
      sz = port::PointFormat(L"%.4f", dbValue);
      break;
    }
    default: sz = L"UN_KNOW";
  }
  return sz;
}

BEGIN_MESSAGE_MAP(CPriceSetDlg, CDialogEx)
  ON_BN_CLICKED(IDC_BUTTON_EXPORT, &CPriceSetDlg::OnExport)
  ON_BN_CLICKED(IDC_BUTTON_IMPORT, &CPriceSetDlg::OnImport)
END_MESSAGE_MAP()

CPriceSetDlg::CPriceSetDlg(CWnd* pParent) : CDialogEx(IDD_PRICE_SET, pParent) {
  // The order matters: CellRange takes the letter of column n from index n - 1, and the array's
  // size is the highest column it accepts. A fifth column would need "E" added here.
  for (const wchar_t* psz : {L"A", L"B", L"C", L"D"}) m_arrColumn.Add(psz);
}

CPriceSetDlg::~CPriceSetDlg() = default;

BOOL CPriceSetDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  TranslateDialog(this, L"Price setting", kTexts);
  return TRUE;
}

// Row 5 with columns 1 to 4 becomes the range "A5" to "D5". Column 0, column 5 or a first column
// beyond the last gives an empty Range instead of an index outside m_arrColumn.
Excel::Range CPriceSetDlg::CellRange(int nRow, int nFirstColumn, int nLastColumn) {
  if (nFirstColumn < 1 || nLastColumn > m_arrColumn.GetSize() || nFirstColumn > nLastColumn) return Excel::Range();
  CString szFirst, szLast;
  szFirst.Format(L"%s%d", m_arrColumn[nFirstColumn - 1].GetString(), nRow);
  szLast.Format(L"%s%d", m_arrColumn[nLastColumn - 1].GetString(), nRow);
  return m_Sheet.GetRange(COleVariant(szFirst), COleVariant(szLast));
}

int CPriceSetDlg::WriteCell(int& nRow, int nFirstColumn, int nLastColumn, const CString& szText, BOOL bRight) {
  return WriteValue(nRow, nFirstColumn, nLastColumn, COleVariant(szText), bRight);
}

// The row comes by reference but is left unchanged; callers advance it themselves. On return
// m_Range still holds the cells just written.
int CPriceSetDlg::WriteValue(int& nRow, int nFirstColumn, int nLastColumn, const VARIANT& value, BOOL bRight) {
  m_Range = CellRange(nRow, nFirstColumn, nLastColumn);
  m_Range.Merge(COleVariant(short{1}));
  m_Range.SetVerticalAlignment(COleVariant(short{Excel::xlVAlignCenter}));
  m_Range.SetHorizontalAlignment(COleVariant(short{static_cast<short>(bRight ? Excel::xlHAlignRight : Excel::xlHAlignCenter)}));
  m_Range.SetValue(value);
  m_Range.Select();
  return 1;
}

// Reading also merges and aligns the cells, so it alters the workbook behind m_Sheet. bRight
// affects only that alignment, not the text returned.
int CPriceSetDlg::ReadCell(int& nRow, int nFirstColumn, int nLastColumn, CString& szText, BOOL bRight) {
  m_Range = CellRange(nRow, nFirstColumn, nLastColumn);
  m_Range.Merge(COleVariant(short{1}));
  m_Range.SetVerticalAlignment(COleVariant(short{Excel::xlVAlignCenter}));
  m_Range.SetHorizontalAlignment(COleVariant(short{static_cast<short>(bRight ? Excel::xlHAlignRight : Excel::xlHAlignCenter)}));
  szText = CellValueText(m_Range.GetValue());
  m_Range.Select();
  return 1;
}

void CPriceSetDlg::OnExport() {
  CWaitCursor wait;
  XAdo ado;
  if (!ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword())) return;
  XRecord record(ado);
  CString szSQL;
  szSQL.Format(L"Select* from %s", L"Price");
  // The rows are queried before Excel is started, so a failed query ends the export with no
  // application launched and no message.
  if (!record.QueryData(szSQL)) return;
  Excel::_Application app;
  if (!app.CreateDispatch(L"excel.application")) {
    _3MessageBox(TranslateString(L"please install Microsoft Excel."));
    return;
  }
  const CString szTemplate = FilePath() + L"\\Price.xlt";
  if (!FileExists(szTemplate)) {
    _3MessageBox(TranslateString(L"\"No Find <Price.xlt>\""));
    return;
  }
  app.SetVisible(FALSE);
  Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(szTemplate));
  if (!book.IsValid()) {
    _3MessageBox(TranslateString(L"\"No Find <Price.xlt>\""));  // the file is no workbook
    return;
  }
  m_Sheet = book.GetWorksheets().Item(COleVariant(short{1}));
  int nRow = 2;
  WriteValue(nRow, 4, 4, Excel::TextEntry(TranslateString(L"Please only modify the price column.")), FALSE);
  // The sheet row advances in step with the record, starting from 2: the third record lands in row
  // 4. An empty table skips the loop, and the workbook is still shown.
  if (record.GetRecordCount() > 0) {
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext(), nRow++) {
      CString szSeries, szProduct, szModel;
      record.GetFieldValue(L"SeriesName", szSeries);
      record.GetFieldValue(L"ProductName", szProduct);
      record.GetFieldValue(L"Model", szModel);
      WriteValue(nRow, 1, 1, Excel::TextEntry(szSeries), FALSE);
      WriteValue(nRow, 2, 2, Excel::TextEntry(szProduct), FALSE);
      WriteValue(nRow, 3, 3, Excel::TextEntry(szModel), FALSE);
      WriteCell(nRow, 4, 4, PriceText(record), FALSE);
    }
  }
  // The workbook is written when it is shown: the export succeeded only when
  // it was written.
  const BOOL bShown = app.SetVisible(TRUE);
  CString szNotWritten;
  const DWORD nError = book.GetWriteError(&szNotWritten);
  // Two independent tests: nError tells whether the workbook was written, bShown whether it was
  // shown. A workbook that was written but not shown brings up both messages.
  if (nError == ERROR_SUCCESS) _3MessageBox(TranslateString(L"Export success."));
  if (!bShown) ShowDocumentNotShown(book.GetFullName(), szNotWritten, nError);
}

void CPriceSetDlg::OnImport() {
  CWaitCursor wait;
  XAdo ado;
  // Opened before the file prompt, so that nobody is asked to choose a workbook when the database
  // is unavailable.
  if (!ado.OpenDatabase(PriceDatabasePath(), adolink::GetDatabasePassword())) return;
  const CString szFilter =
      TranslateString(L"Excel") + L"(*.xlsx;*.xls)|*.xlsx;*.xls|" + TranslateString(L"All Files") + L"(*.*)|*.*||";
  CFileDialog dlg(TRUE, L"xlsx", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, szFilter, nullptr);
  if (dlg.DoModal() != IDOK) return;
  Excel::_Application app;
  if (!app.CreateDispatch(L"excel.application")) {
    _3MessageBox(TranslateString(L"Please install Microsoft Excel."));
    return;
  }
  app.SetVisible(FALSE);
  // Add makes a new workbook from the chosen file, so the merging and aligning done by ReadCell
  // apply to that new workbook.
  Excel::_Workbook book = app.GetWorkbooks().Add(COleVariant(dlg.GetPathName()));
  if (!book.IsValid()) {
    // A legacy binary workbook, or no workbook at all: nothing changes.
    _3MessageBox(TranslateString(L"The workbook cannot be read."));
    return;
  }
  m_Sheet = book.GetWorksheets().Item(COleVariant(short{1}));
  // The old rows go and the new ones come in one transaction: a failure keeps
  // the old rows.
  XRecord record(ado);
  // When the transaction cannot begin, the short circuit keeps the delete from running, and the
  // false bOk keeps the loop from inserting anything.
  bool bOk = ado.BeginTrans() && record.Execute(L"Delete * from PriceLib");
  for (int nRow = 2; bOk && nRow <= Excel::kMaxRows; nRow++) {
    CString szSeries, szProduct, szModel, szPrice;
    ReadCell(nRow, 1, 1, szSeries, FALSE);
    ReadCell(nRow, 2, 2, szProduct, FALSE);
    ReadCell(nRow, 3, 3, szModel, FALSE);
    ReadCell(nRow, 4, 4, szPrice, FALSE);
    // The price is not consulted here: a row with only a price in column D ends the reading, and
    // so does a blank row between two filled ones.
    if (szSeries.IsEmpty() && szProduct.IsEmpty() && szModel.IsEmpty()) break;  // the sheet has ended
    // An incomplete row is passed over without ending the import: with a series in A7 but nothing
    // in C7, reading goes on at row 8.
    if (szModel.IsEmpty() || szPrice.IsEmpty()) continue;
    // The three names are stored as MD5 texts, so a lookup in PriceLib must hash its names the
    // same way; the price stays as read. The list must follow the order of the columns, since the
    // placeholders are filled by position.
    bOk = record.Execute(L"Insert into PriceLib (SeriesName,ProductName,Model,UnitPrice) VALUES(?,?,?,?)",
                         {MD5(szSeries), MD5(szProduct), MD5(szModel), szPrice});
  }
  // Commits only if the delete and every insert succeeded. A commit that fails clears bOk as well,
  // so it too leads to the rollback.
  bOk = bOk && ado.CommitTrans();
  if (!bOk) ado.RollbackTrans();
  // Alerts go off first so that Quit does not stop to ask about saving the workbook, which
  // ReadCell has changed.
  app.SetDisplayAlerts(FALSE);
  app.Quit();
  _3MessageBox(TranslateString(bOk ? L"Import success." : L"Import failed."));
}
