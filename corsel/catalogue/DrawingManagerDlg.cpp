/*
 * Lists the rows of an index table in a grid and replaces a row's drawing after a double click.
 * The fill keeps the contents and product name as stored in two arrays parallel to the grid rows,
 * because the cells show translated text that cannot find the row again. An assignment copies the
 * file, then updates the database and changes the cell last, so the grid shows a new name only
 * after both steps succeeded.
 */
#include "DrawingManagerDlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "DialogTexts.h"
#include "DesignMessageBoxes.h"
#include "Language.h"
#include "ProductDb.h"
#include "ProductRules.h"
#include "ResourceDll.h"
#include "afxdlgs.h"
#include "port/resources.h"
#include "win/files.h"
#include "win/paths.h"

namespace {
using namespace port::rc;

const port::ResourceModule s_DrawingManagerDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_DRAWING_MANAGER, 0, 0, 410, 221, L"Drawing management",
               DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {}),
    });

const wchar_t kQuery[] = L"select * From _index";

// Both paths name one file (the layer matches names without regard to case).
bool SameFile(const CString& a, const CString& b) {
  // A target that does not exist yet compares as different, so a new drawing goes on to the copy.
  std::error_code ec;
  return std::filesystem::equivalent(port::NativePath(a.GetString()), port::NativePath(b.GetString()), ec) && !ec;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDrawingManagerDlg, CDialogEx)
  ON_NOTIFY(NM_DBLCLK, IDC_GRID_DRAWING, &CDrawingManagerDlg::OnGridDblClick)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDrawingManagerDlg::CDrawingManagerDlg(CWnd* pParent) : CDialogEx(IDD_DRAWING_MANAGER, pParent) {}

CDrawingManagerDlg::~CDrawingManagerDlg() = default;

BOOL CDrawingManagerDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  FillGrid();
  TranslateDialog(this, L"\"Drawing management\"", {});
  return TRUE;
}

void CDrawingManagerDlg::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the dialog is still being created, before FillGrid has made the grid
  // window.
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(CRect(0, 0, cx, cy));
}

void CDrawingManagerDlg::FillGrid() {
  CRect rc;
  GetClientRect(&rc);
  // The window is created once; a later fill reuses it.
  if (m_Grid.GetSafeHwnd() == nullptr) m_Grid.Create(rc, this, IDC_GRID_DRAWING, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetListMode(FALSE);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  m_Grid.SetColumnCount(3);
  // The heading and one blank row are what stays on screen when the query below fails.
  m_Grid.SetRowCount(2);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(2);
  const wchar_t* headings[] = {L"Contents", L"Product name", L"Drawing file name"};
  for (int c = 0; c < 3; c++) {
    m_Grid.SetColumnWidth(c, 200);
    m_Grid.SetItemText(0, c, TranslateString(headings[c]));
  }
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, kQuery)) {
      CAdoConnection* pConnection = GetProductConnection();
      const CString szError = pConnection ? pConnection->GetLastError() : CString();
      _TRS_AfxMessageBox(szError + L"\n" + kQuery, 0);
      return;
    }
    m_Grid.SetRowCount(static_cast<int>(rs.GetRecordCount()) + 1);
    int nRow = 1;
    if (rs.GetRecordCount() > 0) rs.MoveFirst();
    m_arRowContents.RemoveAll();
    m_arRowProducts.RemoveAll();
    // The second condition keeps the fill inside the grid if the recordset yields more rows than
    // it counted.
    for (; !rs.IsEOF() && nRow < m_Grid.GetRowCount(); rs.MoveNext(), nRow++) {
      // The heading takes grid row 0, so grid row 1 belongs to entry 0 of both arrays.
      m_arRowContents.Add(FieldText(rs, L"_Contents"));
      m_arRowProducts.Add(FieldText(rs, L"_ProductName"));
      m_Grid.SetItemText(nRow, 0, TranslateString(m_arRowContents[nRow - 1]));
      m_Grid.SetItemText(nRow, 1, GetProductNameText(m_arRowProducts[nRow - 1]));
      m_Grid.SetItemText(nRow, 2, FieldText(rs, L"drawing_file_name"));
    }
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"Database error"), 0);
  }
  // The translated names are longer in some languages: each column as wide as
  // its longest text, and no narrower than before.
  std::vector<int> widths;
  // The widths are saved first because autosizing overwrites them: a column of 200 that shrinks to
  // 150 goes back to 200, one that grows to 260 stays at 260.
  for (int c = 0; c < 3; c++) widths.push_back(m_Grid.GetColumnWidth(c));
  m_Grid.AutoSizeColumns();
  for (int c = 0; c < 3; c++) m_Grid.SetColumnWidth(c, std::max(widths[static_cast<size_t>(c)], m_Grid.GetColumnWidth(c)));
}

void CDrawingManagerDlg::OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
  // Only a drawing cell of a row of "_index"; the heading is no row.
  if (pItem->iColumn != 2 || pItem->iRow < 1) return;
  CFileDialog dlg(FALSE, L"pdf", L"*.pdf", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                  TranslateString(L"\"PDF\"") + L"(*.pdf)|*.pdf|" + TranslateString(L"All Files") + L"(*.*)|*.*||", nullptr, 0, TRUE);
  if (dlg.DoModal() != IDOK) return;
  AssignDrawing(pItem->iRow, dlg.GetPathName(), dlg.GetFileName());
}

BOOL CDrawingManagerDlg::AssignDrawing(int nRow, const CString& szPath, const CString& szFileName) {
  // The grid can have a row without an entry: after a failed first query row 1 exists, but the
  // arrays are empty and 1 > 0 refuses it.
  if (nRow < 1 || nRow >= m_Grid.GetRowCount() || nRow > m_arRowProducts.GetSize()) return FALSE;
  const CString szContents = m_arRowContents[nRow - 1];
  const CString szProduct = m_arRowProducts[nRow - 1];
  // The drawing is copied under the names chosen; one already in the folder
  // stays where it is.
  const CString szTarget = BMPFilePath() + szFileName;
  // Copying a file onto itself would fail, hence the comparison first. The FALSE lets the copy
  // replace another file of the same name in the folder.
  if (!SameFile(szPath, szTarget) && !CopyFile(szPath, szTarget, FALSE)) {
    _TRS_AfxMessageBox(TranslateString(L"\"The drawing file could not be copied.\""), 0);
    return FALSE;
  }
  CAdoConnection* pConnection = GetProductConnection();
  try {
    // A missing connection takes the same message and return as a failed update.
    if (pConnection == nullptr) throw _com_error(E_FAIL);
    // The values fill the question marks in order: file name, product, contents. The last two come
    // from the arrays, not from the translated cells.
    pConnection->Execute(L"UPDATE _index SET [drawing_file_name] = ? where [_ProductName] = ? and [_Contents] = ?",
                         {szFileName, szProduct, szContents});
  } catch (const _com_error&) {
    _TRS_AfxMessageBox(TranslateString(L"Database error"), 0);
    return FALSE;
  }
  m_Grid.SetItemText(nRow, 2, szFileName);
  m_Grid.Refresh();
  return TRUE;
}
