/*
 * Lists capacity tables by name, shows the selected one in a read-only grid and prints the listed
 * ones to a Word document. A derived class supplies the list entries and the grid query through
 * FillList and GridQuery; the base class does the rest. A selected entry becomes a table name, a
 * query and a record set, which SetGridRcd puts into the grid. Printing opens the tables anew and
 * takes nothing from the grid, but both paths get their columns from ShownColumns. PrintToWord
 * must set m_Document and m_Range before its helpers run, as they share both.
 */
#include "CapacityTableDlg.h"

#include <algorithm>

#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "Language.h"
#include "Numbers.h"
#include "MainWindowServices.h"
#include "ProductDb.h"
#include "ProgressWnd.h"
#include "port/resources.h"
#include "win/files.h"

namespace {
using namespace port::rc;

// The template holds only the list and the button; InitGrid creates the grid at run time and
// LayOut places all three.
const port::ResourceModule s_CapacityTableDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_CAPACITY_TABLE, 0, 0, 566, 247, L"Capacity WordTable",
               DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
               {
                   LISTBOX(IDC_LIST_CAPACITY_TABLE, 0, 20, 113, 227,
                           LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
                   PUSHBUTTON(L"Print", IDC_BUTTON_PRINT, 0, 1, 113, 14, WS_TABSTOP),
               }),
    });

const COLORREF kFixedColour = RGB(52, 174, 204);

void ShowError(const wchar_t* szKey) { _TRS_AfxMessageBox(TranslateString(szKey), 0); }

// The product database has the table (names compare without case).
bool HasTable(const CString& szTable) {
  // No connection and an empty name both count as "no such table". Callers ask here before they
  // put a name into a query.
  CAdoConnection* pConnection = GetProductConnection();
  return pConnection != nullptr && !szTable.IsEmpty() && pConnection->HasTable(szTable);
}
}  // namespace

BEGIN_MESSAGE_MAP(CCapacityTableBaseDlg, CDialog)
  ON_LBN_SELCHANGE(IDC_LIST_CAPACITY_TABLE, &CCapacityTableBaseDlg::OnLbnSelchangeList)
  ON_BN_CLICKED(IDC_BUTTON_PRINT, &CCapacityTableBaseDlg::OnBnClickedButtonPrint)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CCapacityTableBaseDlg::CCapacityTableBaseDlg(const CStringArray& arNames, CWnd* pParent)
    : CDialog(IDD_CAPACITY_TABLE, pParent) {
  // Copied, so the caller's array need not outlive the dialog.
  m_arNames.Copy(arNames);
}

CCapacityTableBaseDlg::~CCapacityTableBaseDlg() = default;

void CCapacityTableBaseDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_CAPACITY_TABLE, m_ListBox);
}

// The order matters: the base call binds m_ListBox through DoDataExchange, FillList needs that
// binding, and the grid must exist before a table is shown. SetCurSel sends no selection message,
// so the handler is called directly for the first entry.
BOOL CCapacityTableBaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TranslateDialog(this, L"Capacity WordTable", {{IDC_BUTTON_PRINT, L"Print"}});
  FillList();
  InitGrid();
  if (m_arNames.GetSize() > 0 && m_ListBox.GetCount() > 0) {
    m_ListBox.SetCurSel(0);
    OnLbnSelchangeList();
  }
  return TRUE;
}

int CCapacityTableBaseDlg::IsHaveString(const CString& szText) {
  for (int i = 0; i < m_ListBox.GetCount(); i++) {
    CString szEntry;
    m_ListBox.GetText(i, szEntry);
    if (szEntry == szText) return 1;
  }
  return 0;
}

// For example "AB-28/N1.5 (A)_C" gives "AB_28_N1_5_A__C". Grid and printing both come through
// here, so a change to the rule must match the table names in the database.
CString CCapacityTableBaseDlg::TableNameOf(const CString& szEntry) {
  CString szName = szEntry;
  for (const wchar_t* sz : {L"/", L"-", L".", L"(", L")"}) szName.Replace(sz, L"_");
  szName.Remove(L' ');
  return szName;
}

CString CCapacityTableBaseDlg::TemplatePath() {
  // Without a language object the name is empty, and the common template is the only candidate.
  const CString szLanguage = g_pLanguage != nullptr ? g_pLanguage->m_szLanguage : CString();
  const CString szOwn = FilePath() + L"\\result\\Capacity Table_" + szLanguage + L".dot";
  if (!szLanguage.IsEmpty() && PathFileExists(szOwn)) return szOwn;
  const CString szCommon = FilePath() + L"\\result\\Capacity WordTable.dot";
  return PathFileExists(szCommon) ? szCommon : CString();
}

void CCapacityTableBaseDlg::LayOut() {
  // A size message can arrive before the controls exist. For a client area 500 wide, the list and
  // button take 0 to 100 and the grid starts at 102.
  if (m_ListBox.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width();
  m_ListBox.MoveWindow(CRect(rc.left, rc.top + 30, rc.left + w / 5, rc.bottom));
  if (CWnd* pButton = GetDlgItem(IDC_BUTTON_PRINT)) pButton->MoveWindow(CRect(rc.left, rc.top + 2, rc.left + w / 5, rc.top + 25));
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(CRect(rc.left + w / 5 + 2, rc.top, rc.right, rc.bottom));
}

void CCapacityTableBaseDlg::InitGrid() {
  if (m_Grid.GetSafeHwnd() == nullptr)
    m_Grid.Create(CRect(0, 0, 10, 10), this, IDC_GRID_CAPACITY, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  m_Grid.SetListMode(FALSE);
  m_Grid.SetEditable(FALSE);
  // A blank grid of this size stands until the first table is shown, and stays if no entry has
  // one.
  m_Grid.SetRowCount(25);
  m_Grid.SetColumnCount(3);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetFixedColumnCount(0);
  m_Grid.SetFixedBkColor(kFixedColour);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  LayOut();
}

void CCapacityTableBaseDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayOut();
}

void CCapacityTableBaseDlg::OnLbnSelchangeList() {
  const int nSel = m_ListBox.GetCurSel();
  if (nSel < 0) return;
  CString szEntry;
  m_ListBox.GetText(nSel, szEntry);
  ShowGridData(szEntry);
}

void CCapacityTableBaseDlg::OnBnClickedButtonPrint() { PrintToWord(); }

void CCapacityTableBaseDlg::ShowGridData(const CString& szEntry) {
  const CString szQuery = GridQuery(TableNameOf(szEntry));
  if (szQuery.IsEmpty()) return;  // no such table: the grid stays as it was
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, szQuery)) return;
    SetGridRcd(rs);
  } catch (const _com_error&) {
    ShowError(L"Database error");
  }
}

std::vector<long> CCapacityTableBaseDlg::ShownColumns(CAdoRecordSet& rs) {
  std::vector<long> columns;
  const long nFields = rs.GetFieldsCount();
  // Starts at 1 because field 0 is not shown. PrintModelToTable relies on this when it sizes its
  // table to the field count less one.
  for (long i = 1; i < nFields; i++) columns.push_back(i);
  // Each pair: the second field moves to right behind the first.
  const wchar_t* pairs[][2] = {{L"DB", L"DBF"}, {L"Water_Inlet_Temperature", L"Water_Inlet_Temperature_F"}};
  for (const auto& pair : pairs) {
    // Positions are looked up afresh for each pair, as the move for the pair before may have
    // shifted them.
    int nFirst = -1, nSecond = -1;
    for (int k = 0; k < static_cast<int>(columns.size()); k++) {
      const CString szName = rs.GetFieldName(columns[static_cast<size_t>(k)]);
      if (szName == pair[0]) nFirst = k;
      if (szName == pair[1]) nSecond = k;
    }
    if (nFirst < 0 || nSecond < 0) continue;
    const long nField = columns[static_cast<size_t>(nSecond)];
    columns.erase(columns.begin() + nSecond);
    // Erasing a column in front of the first field shifts that field left by one. With columns
    // 1,2,3,4, the second field at position 0 and the first at 2, the erase leaves 2,3,4, nFirst
    // becomes 1, and the insert gives 2,3,1,4.
    if (nSecond < nFirst) nFirst--;
    columns.insert(columns.begin() + nFirst + 1, nField);
  }
  return columns;
}

namespace {

// A cell of the table as a person reads it: a number with the language's
// decimal mark, any other text as the table holds it.
CString ShownCell(const CString& szValue) {
  const std::wstring text = szValue.str();
  // Judged by characters alone, with at most one point: "12.5" is converted, while "1.2.3",
  // "R410A" and an empty text stay as they are.
  const bool bNumber = !text.empty() && text.find_first_not_of(L"0123456789.-") == std::wstring::npos &&
                       std::count(text.begin(), text.end(), L'.') <= 1;
  return bNumber ? ToDisplayNumber(szValue) : szValue;
}

}  // namespace

void CCapacityTableBaseDlg::SetGridRcd(CAdoRecordSet& rs) {
  m_Grid.SetRowCount(0);
  m_Grid.SetColumnCount(0);
  const std::vector<long> columns = ShownColumns(rs);
  const long nRecords = rs.GetRecordCount();
  m_Grid.SetColumnCount(static_cast<int>(static_cast<int>(columns.size())));
  // One row more than the records, for the headings in row 0.
  m_Grid.SetRowCount(static_cast<int>(nRecords) + 1);
  m_Grid.SetFixedRowCount(1);
  for (int c = 0; c < static_cast<int>(columns.size()); c++) {
    m_Grid.SetColumnWidth(c, 60);
    // The heading of the first column stays blank.
    if (c > 0) m_Grid.SetItemText(0, c, TranslateString(rs.GetFieldName(columns[static_cast<size_t>(c)])));
  }
  int nRow = 1;
  // ADO raises an error on moving within an empty record set, hence the test.
  if (nRecords > 0) rs.MoveFirst();
  // Bounded by the count as well as the end of the records, since the grid has rows only for that
  // count.
  for (; !rs.IsEOF() && nRow <= nRecords; rs.MoveNext(), nRow++)
    for (int c = 0; c < static_cast<int>(columns.size()); c++)
      m_Grid.SetItemText(nRow, c, ShownCell(FieldText(rs, columns[static_cast<size_t>(c)])));
  // Must follow the filling, because the merge compares the cell texts.
  SetMergeCell();
  // The headings show whole in every language.
  for (int c = 0; c < static_cast<int>(columns.size()); c++) FitColumnToTexts(m_Grid, c, 60, 1);
  m_Grid.Refresh();
}

void CCapacityTableBaseDlg::SetMergeCell() {
  for (int r = 0; r < m_Grid.GetRowCount(); r++) m_Grid.SetRowHeight(r, 20);
  if (m_Grid.GetColumnCount() == 0) return;
  // Merges each run of equal texts in column 0 below the heading. With 50, 50, 50, 75, 75 in rows
  // 1 to 5, rows 1 to 3 and rows 4 to 5 become one cell each. Only neighbours merge, so the record
  // order decides the blocks.
  for (int i = 1; i < m_Grid.GetRowCount();) {
    int j = i;
    while (j + 1 < m_Grid.GetRowCount() && m_Grid.GetItemText(j + 1, 0) == m_Grid.GetItemText(i, 0)) j++;
    if (j > i) m_Grid.MergeCells(i, 0, j, 0);
    i = j + 1;
  }
}

void CCapacityTableBaseDlg::PrintToWord() {
  const CString szTemplate = TemplatePath();
  if (szTemplate.IsEmpty()) {
    ShowError(L"No Find Capacity WordTable.dot");
    return;
  }
  Word::_Application app;
  if (!app.CreateDispatch(L"Word.Application")) {
    ShowError(L"No Find Microsoft Word!");
    return;
  }
  app.SetVisible(TRUE);
  m_Document = app.GetDocuments().Add(szTemplate);
  if (!m_Document.IsValid()) {
    ShowError(L"No Find Capacity WordTable.dot");  // the template is no document template
    return;
  }
  // The insertion point at the end of the document; PrintToWordString and AddTable each move it on
  // behind what they add.
  m_Range = m_Document.GetCharacters().Last();
  for (int i = 0; i < m_ListBox.GetCount(); i++) {
    CString szEntry;
    m_ListBox.GetText(i, szEntry);
    // An entry whose table is not in the database is left out, title and all.
    if (!HasTable(TableNameOf(szEntry))) continue;
    PrintToWordString(szEntry + L"\n", L"TITLE 2");
    // A database error is reported inside and still returns true, so printing goes on with the
    // next entry; only Cancel ends it.
    if (!PrintModelToTable(szEntry)) {
      // Cancelled: the document is closed unwritten, nothing is shown.
      m_Document.Close();
      return;
    }
  }
  // Table 1 is the template's own, which AddTable uses as its pattern for borders and heading
  // format. It can go only after the last entry is printed.
  m_Document.GetTables().Item(1).Delete();
  if (!app.SetVisible(TRUE)) {
    CString szNotWritten;
    const DWORD nError = m_Document.GetWriteError(&szNotWritten);
    ShowDocumentNotShown(m_Document.GetFullName(), szNotWritten, nError);
  }
}

void CCapacityTableBaseDlg::PrintToWordString(const CString& szText, const CString& szStyle) {
  m_Range.InsertAfter(szText);
  if (szStyle.IsEmpty()) {
    m_Range.Collapse(Word::wdCollapseEnd);
    return;
  }
  // The old style is kept and set again on the collapsed range, so that the title's style does not
  // run on into what follows. The caller ends the title with a line break, which puts that range
  // in the next paragraph.
  const CString szOld = m_Range.GetStyle();
  m_Range.SetStyle(szStyle);
  m_Range.Collapse(Word::wdCollapseEnd);
  m_Range.SetStyle(szOld);
}

Word::Table CCapacityTableBaseDlg::AddTable(int nRows, int nColumns, BOOL bBold) {
  Word::Tables tables = m_Document.GetTables();
  tables.Add(m_Range, nRows, nColumns);
  // The new table stands at the end of the document, so it is the last one in the collection.
  Word::Table table = tables.Item(tables.GetCount());
  Word::Table first = tables.Item(1);
  table.SetBorders(first.GetBorders());
  table.GetRows().GetFirst().SetHeadingFormat(first.GetRows().GetFirst().GetHeadingFormat());
  if (bBold) table.GetRows().GetFirst().GetRange().SetBold(TRUE);
  m_Range = m_Document.GetCharacters().Last();
  m_Range.Collapse(Word::wdCollapseEnd);
  return table;
}

bool CCapacityTableBaseDlg::PrintModelToTable(const CString& szEntry) {
  CProgressWnd progress;
  const CString szTitle = TranslateString(L"Printing");
  CWnd* pOwner = GetDesignMainWindow();
  if (pOwner == nullptr) pOwner = this;
  progress.Create(pOwner, szTitle);
  progress.GoModal(szTitle);
  progress.SetCancelText(TranslateString(L"Cancel"));
  progress.SetText(szTitle + L" " + szEntry);
  try {
    const CString szTable = TableNameOf(szEntry);
    CAdoRecordSet rs;
    if (HasTable(szTable) && OpenProductQuery(rs, L"select * From [" + szTable + L"]")) {
      const long nRecords = rs.GetRecordCount();
      progress.SetRange(0, static_cast<int>(nRecords), 1);
      // For 30 records of 8 fields this makes 31 rows and 7 columns: a heading row, and no column
      // for field 0.
      Word::Table table = AddTable(static_cast<int>(nRecords) + 1, static_cast<int>(rs.GetFieldsCount()) - 1, TRUE);
      const std::vector<long> columns = ShownColumns(rs);
      for (int c = 0; c < static_cast<int>(columns.size()); c++) PrintToTableText(table, 1, c + 1, rs.GetFieldName(columns[static_cast<size_t>(c)]));
      // Word counts rows from 1 and row 1 holds the headings, so records start at 2.
      int nRow = 2;
      if (nRecords > 0) rs.MoveFirst();
      for (; !rs.IsEOF() && !progress.Cancelled(); rs.MoveNext(), nRow++) {
        for (int c = 0; c < static_cast<int>(columns.size()); c++) PrintToTableText(table, nRow, c + 1, FieldText(rs, columns[static_cast<size_t>(c)]));
        progress.StepIt();
        // Handles waiting messages, so that a click on Cancel is seen by the loop test before the
        // next record.
        progress.PeekAndPump(TRUE);
      }
      rs.Close();
    }
  } catch (const _com_error&) {
    ShowError(L"Database error");
  }
  // Read before the progress window is destroyed.
  const bool bCancelled = progress.Cancelled() != FALSE;
  progress.DestroyWindow();
  return !bCancelled;
}

void CCapacityTableBaseDlg::PrintToTableText(Word::Table& table, int nRow, int nColumn, const CString& szText) {
  const long nRows = table.GetRows().GetCount(), nColumns = table.GetColumns().GetCount();
  if (nRows < nRow || nColumns < nColumn) return;
  auto holdsText = [&](int nCol) {
    CString szCell = table.GetCell(nRow, nCol).GetRange().GetText();
    // Word ends a cell's text with a paragraph mark and a bell character. Trimming an empty cell
    // leaves the bell alone, which counts as no text.
    szCell.Trim();
    return !szCell.IsEmpty() && szCell != CString(L'\a');
  };
  // A filled cell passes the text to its right neighbour if that one is empty. With column 2
  // filled and 3 empty the text goes to 3; with both filled, or in the last column, it replaces
  // what the cell holds.
  int nTarget = nColumn;
  if (holdsText(nColumn) && nColumn < nColumns) {
    nTarget = nColumn + 1;
    if (holdsText(nTarget)) nTarget = nColumn;
  }
  Word::Range range = table.GetCell(nRow, nTarget).GetRange();
  range.SetText(szText);
  range.SetDisableCharacterSpaceGrid(TRUE);
}

// ---------------------------------------------------------------------------

CCapaticyInTableDlg::CCapaticyInTableDlg(const CStringArray& arTables, CWnd* pParent)
    : CCapacityTableBaseDlg(arTables, pParent) {}

void CCapaticyInTableDlg::FillList() {
  for (int i = 0; i < m_arNames.GetSize(); i++)
    if (!IsHaveString(m_arNames[i])) m_ListBox.AddString(m_arNames[i]);
}

CString CCapaticyInTableDlg::GridQuery(const CString& szTable) {
  return HasTable(szTable) ? L"select * From [" + szTable + L"]" : CString();
}

CCapaticyTableDlg::CCapaticyTableDlg(const CStringArray& arModels, int bWater, CWnd* pParent)
    : CCapacityTableBaseDlg(arModels, pParent), m_bWater(bWater) {}

// A model "X" gives "X_C" and "X_H" whether or not the tables exist. For an entry without a table
// the grid stays unchanged and printing leaves it out.
void CCapaticyTableDlg::FillList() {
  for (int i = 0; i < m_arNames.GetSize(); i++)
    for (const wchar_t* szSuffix : {L"_C", L"_H"}) {
      const CString szEntry = m_arNames[i] + szSuffix;
      if (!IsHaveString(szEntry)) m_ListBox.AddString(szEntry);
    }
}

CString CCapaticyTableDlg::GridQuery(const CString& szTable) {
  // Tested first because the sort fields are named in the query. The order applies to the grid
  // only; PrintModelToTable builds its own query.
  if (!HasTable(szTable)) return CString();
  return L"select * From [" + szTable + L"]" +
         (m_bWater ? L" ORDER BY [pre] asc,[Water_Inlet_Temperature] asc" : L" ORDER BY [pre] asc,[DB] asc");
}
