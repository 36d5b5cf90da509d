/*
 * Shows a database table in an editable grid and writes each edited cell back as soon as its edit
 * ends. LoadGrid lays out what StoreCell relies on: field names in row 0, records from row 1, and
 * the record's ID in column 0. StoreCell builds its UPDATE from those cells alone, so a change to
 * the grid's layout must be made in both methods.
 */
#include "ProductNameDlg.h"

#include <algorithm>

#include "DialogTexts.h"
#include "Adolink.h"
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "ProductDb.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// The template has no controls of its own; OnInitDialog creates the grid over the client area, and
// the thick frame lets the user resize it.
const port::ResourceModule s_ProductNameDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_PRODUCT_NAME, 0, 0, 420, 240, L"Modify unit description",
               DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {}),
    });

const wchar_t kTable[] = L"_ProductName";

}  // namespace

BEGIN_MESSAGE_MAP(CManagerProductNameDlg, CDialogEx)
  ON_WM_SIZE()
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID_PRODUCT_NAME, &CManagerProductNameDlg::OnGridEndEdit)
END_MESSAGE_MAP()

CManagerProductNameDlg::CManagerProductNameDlg(CWnd* pParent) : CDialogEx(IDD_PRODUCT_NAME, pParent) {}

BOOL CManagerProductNameDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CRect rc;
  GetClientRect(&rc);
  m_Grid.Create(rc, this, IDC_GRID_PRODUCT_NAME);
  m_Grid.SetEditable(TRUE);
  LoadGrid();
  TranslateDialog(this, L"\"Modify unit description\"", {});
  return TRUE;
}

void CManagerProductNameDlg::LoadGrid() {
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr) return;
  const CString szSQL = CString(L"select * From ") + kTable;
  try {
    CAdoRecordSet rs(pConnection);
    if (!rs.Open(szSQL, adCmdText, adOpenStatic, adLockOptimistic)) {
      _TRS_AfxMessageBox(pConnection->GetLastError() + L"\n" + szSQL, 0);
      return;
    }
    const int nCols = static_cast<int>(rs.GetFieldsCount());
    m_Grid.SetColumnCount(nCols);
    // One row more than the records, for the field names: 10 records give 11 rows. The static
    // cursor opened above is what makes the record count available.
    m_Grid.SetRowCount(static_cast<int>(rs.GetRecordCount()) + 1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(std::min(2, nCols));
    for (int c = 0; c < nCols; c++) {
      m_Grid.SetItemText(0, c, rs.GetFieldName(c));
      // The ID column gets width 0, which hides it while StoreCell can still read the key from it.
      m_Grid.SetColumnWidth(c, c == 0 ? 0 : 200);
    }
    int nRow = 1;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), nRow++) {
      for (int c = 0; c < nCols; c++) {
        CString szValue;
        rs.GetValueString(szValue, static_cast<long>(c));
        m_Grid.SetItemText(nRow, c, szValue);
      }
    }
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"Database error"), 0);
  }
}

int CManagerProductNameDlg::StoreCell(int nRow, int nCol) {
  // Row 0 and the two fixed columns are headings and keys, not descriptions.
  if (nRow < 1 || nCol < 2) return 0;
  CAdoConnection* pConnection = GetProductConnection();
  if (pConnection == nullptr) return 0;
  const int nID = _wtoi(m_Grid.GetItemText(nRow, 0));
  const CString szField = m_Grid.GetItemText(0, nCol);
  const CString szValue = m_Grid.GetItemText(nRow, nCol);
  // The column name comes from the grid: it must be one of the table's.
  if (!pConnection->HasColumn(kTable, szField) || szField.Find(L']') >= 0) return 0;
  CString szSQL;
  szSQL.Format(L"UPDATE %s SET [%s] = '%s' where [ID] = %d", kTable, szField.GetString(),
               SqlText(szValue).GetString(), nID);
  try {
    pConnection->Execute(szSQL);
    return 1;
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"Database error"), 0);
    return 0;
  }
}

void CManagerProductNameDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before OnInitDialog has created the grid, so its window handle is checked
  // first.
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(0, 0, cx, cy);
}

// The grid keeps the edited text either way.
void CManagerProductNameDlg::OnGridEndEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pItem = reinterpret_cast<NM_GRIDVIEW*>(pNMHDR);
  StoreCell(pItem->iRow, pItem->iColumn);
  *pResult = 0;
}
