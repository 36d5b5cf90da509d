/*
 * Shows one outdoor unit's pictures, branch, balance pipes and tees, and lets the lengths of its
 * unit pipes be edited. On opening, the unit's joined strings are split into display text, the
 * grids are created, and the pipe grid gets one row per pipe piece. The length texts as first
 * shown and the catalogue sizes are kept beside the grid, so that OK can tell edited cells from
 * untouched ones. A length is checked when its cell edit ends and again on OK, where the unit's
 * formulas are tested too before lengths and sizes are written to the unit.
 */
#include "OutUnitDetailDlg.h"

#include "DialogTexts.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "KTExpressCalc.h"
#include "Language.h"
#include "Metric.h"
#include "Numbers.h"
#include "OutUnit.h"
#include "Units.h"
#include "port/resources.h"
#include "win/files.h"

namespace {
using namespace port::rc;

// The picture statics have no text because LayoutGrids only takes their rectangles for the picture
// grids. Moving one of them, or the pipe group box, moves the grid placed by it.
const port::ResourceModule s_OutUnitDetailDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_OUTUNIT_DETAIL, 0, 0, 524, 299, L"ODU Selection", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   DEFPUSHBUTTON(L"Ok", IDOK, 190, 278, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 281, 278, 50, 14, WS_TABSTOP),
                   LTEXT(L"", IDC_STATIC_PICTURE_A, 13, 16, 242, 134),
                   GROUPBOX(L"", IDC_STATIC, 7, 7, 255, 150),
                   GROUPBOX(L"", IDC_GROUP_UNIT_PIPE, 7, 157, 254, 115),
                   LTEXT(L"", IDC_STATIC_BRANCH, 14, 167, 241, 8),
                   LTEXT(L"", IDC_STATIC_PICTURE_B, 274, 16, 235, 134),
                   GROUPBOX(L"", IDC_STATIC, 267, 7, 250, 149),
                   GROUPBOX(L"", IDC_STATIC, 267, 157, 250, 115),
                   LTEXT(L"", IDC_STATIC_BALANCE_PIPE, 279, 171, 166, 19),
                   LTEXT(L"", IDC_STATIC_TEE, 279, 196, 166, 39),
                   EDITTEXT(IDC_EDIT_LEGACY_LENGTH1, 204, 185, 40, 14, ES_AUTOHSCROLL).Hidden(),
                   EDITTEXT(IDC_EDIT_LEGACY_LENGTH2, 204, 201, 40, 14, ES_AUTOHSCROLL).Hidden(),
                   EDITTEXT(IDC_EDIT_LEGACY_LENGTH3, 204, 218, 40, 14, ES_AUTOHSCROLL).Hidden(),
                   EDITTEXT(IDC_EDIT_LEGACY_LENGTH4, 204, 235, 40, 14, ES_AUTOHSCROLL).Hidden(),
                   EDITTEXT(IDC_EDIT_LEGACY_LENGTH5, 204, 252, 40, 14, ES_AUTOHSCROLL).Hidden(),
                   LTEXT(L"Main Pipe", IDC_LABEL_LEGACY_PIPE1, 15, 189, 119, 8).Hidden(),
                   LTEXT(L"Main Pipe", IDC_LABEL_LEGACY_PIPE2, 15, 205, 119, 8).Hidden(),
                   LTEXT(L"Main Pipe", IDC_LABEL_LEGACY_PIPE3, 15, 222, 119, 8).Hidden(),
                   LTEXT(L"Main Pipe", IDC_LABEL_LEGACY_PIPE4, 15, 239, 119, 8).Hidden(),
                   LTEXT(L"Main Pipe", IDC_LABEL_LEGACY_PIPE5, 15, 254, 119, 8).Hidden(),
               }),
    });

// The length of one piece of the unit's pipe set, named by its row: none
// (empty) or up to what a system's piping can have in all.
CNumberField PipeLengthCell(CGridCtrl& grid, int nRow) {
  return CNumberField::Length(IDC_GRID_UNIT_PIPE, L"Length", 0, 1000, 1)
      .EmptyTaken()
      .ShownAs(grid.GetItemText(nRow, 0));
}

// A picture grid's single cell: the picture when its file exists, else its path.
void ShowPicture(CGridCtrl& grid, const CString& szFile) {
  // The order matters: SetItemPicture is tried only for a named file that exists, and if it fails
  // too, the path text below takes its place.
  if (!szFile.IsEmpty() && PathFileExists(szFile) && grid.SetItemPicture(0, 0, szFile)) return;
  grid.SetItemText(0, 0, CString(port::DisplayPath(szFile.str())));
}
}  // namespace

BEGIN_MESSAGE_MAP(COutUnitDetailDlg, CMyDialog)
  ON_EN_CHANGE(IDC_EDIT_LEGACY_LENGTH1, &COutUnitDetailDlg::OnEnChangeEditLegacyLength)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID_UNIT_PIPE, &COutUnitDetailDlg::OnGridUnitPipeEndEdit)
END_MESSAGE_MAP()

COutUnitDetailDlg::COutUnitDetailDlg(COutUnit* pOutUnit, CWnd* pParent)
    : CMyDialog(IDD_OUTUNIT_DETAIL, 1, pParent), m_pOutUnit(pOutUnit) {}

COutUnitDetailDlg::~COutUnitDetailDlg() = default;

void COutUnitDetailDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_STATIC_BRANCH, m_szBranch);
  DDX_Text(pDX, IDC_STATIC_BALANCE_PIPE, m_szBalancePipe);
  DDX_Text(pDX, IDC_STATIC_TEE, m_szTShapes);
}

// The legacy edit is hidden; its change handler does nothing.
void COutUnitDetailDlg::OnEnChangeEditLegacyLength() {}

// A typed length the row cannot take is refused where it was typed: the cell
// keeps its length and the refusal is told once the edit is over.
void COutUnitDetailDlg::OnGridUnitPipeEndEdit(NMHDR* pNotifyStruct, LRESULT* pResult) {
  *pResult = 0;
  // The grid's notification structure begins with the NMHDR, so the pointer can be read as the
  // larger type.
  const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
  // Only length cells are checked: column 2, below the heading in row 0.
  if (pItem->iColumn != 2 || pItem->iRow < 1 || pItem->iRow >= m_GridUnitPipe.GetRowCount()) return;
  const CNumberField cell = PipeLengthCell(m_GridUnitPipe, pItem->iRow);
  // The cell already holds the typed text at this point, so it is read from the grid and not from
  // the notification.
  const CString szText = m_GridUnitPipe.GetItemText(pItem->iRow, 2);
  const CNumberField::Verdict verdict = cell.Check(szText);
  if (verdict == CNumberField::Taken) return;
  *pResult = -1;
  NumberFields().TellLater(cell.RefusalText(szText, verdict));
}

BOOL COutUnitDetailDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  TranslateDialog(this, L"ODU Selection", {});
  if (m_pOutUnit != nullptr) {
    CString szBranch = m_pOutUnit->GetModuleBranch();
    szBranch.Replace(L"+", L",");
    m_szBranch.Format(L"%s:%s", TranslateString(L"Branch").GetString(), szBranch.GetString());

    // The member first holds the unit's raw text and is overwritten below with the labelled form.
    m_szBalancePipe = m_pOutUnit->GetGasBalancePipe();
    // "+" after the first character: two gas balance pipes; else "," pieces:
    // the oil balance pipe, then the gas balance pipe.
    const bool bGasPair = !m_szBalancePipe.IsEmpty() && m_szBalancePipe.Find(L'+') > 0;
    const wchar_t* szFirstKey = bGasPair ? L"Gas balance pipe 1 is" : L"Oil balance Pipe is";
    const wchar_t* szSecondKey = bGasPair ? L"Gas balance pipe 2 is" : L"Gas balance Pipe is";
    CStringArray arPieces;
    SplitCString(arPieces, m_szBalancePipe, bGasPair ? L"+" : L",");
    // The pieces are converted before the text is composed, since the Format calls below insert
    // them as they are.
    for (int i = 0; i < arPieces.GetSize(); i++)
      arPieces[i] = ShownMmPipeSizeWithUnit(arPieces[i]);
    // Two pieces give two labelled lines, and a single piece without "+" counts as the oil balance
    // pipe. Any other result of the split leaves the unit's own text on show.
    if (arPieces.GetSize() == 2)
      m_szBalancePipe.Format(L"%s %s\n%s %s", TranslateString(szFirstKey).GetString(), arPieces[0].GetString(),
                             TranslateString(szSecondKey).GetString(), arPieces[1].GetString());
    else if (arPieces.GetSize() == 1 && !bGasPair)
      m_szBalancePipe.Format(L"%s %s", TranslateString(szFirstKey).GetString(), arPieces[0].GetString());

    CStringArray arTees;
    SplitCString(arTees, m_pOutUnit->GetTShapes(), L"+");
    // This stays empty unless the split gives one to three tees, which are then shown one to a
    // line.
    m_szTShapes.Empty();
    if (arTees.GetSize() >= 1 && arTees.GetSize() <= 3)
      for (int i = 0; i < arTees.GetSize(); i++) {
        if (i > 0) m_szTShapes += L"\n";
        m_szTShapes += MmToInchFractionText(arTees[i]);
      }
  }
  // The grids must exist before the pictures and pipe rows go in; LayoutGrids also clears the
  // picture cells, so running it later would wipe them.
  LayoutGrids();
  if (m_pOutUnit != nullptr) {
    ShowPicture(m_GridPictureA, m_pOutUnit->GetOutBmpFile());
    ShowPicture(m_GridPictureB, m_pOutUnit->GetGasBmpFile());
  }
  GetDlgItem(IDC_LABEL_LEGACY_PIPE1)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_EDIT_LEGACY_LENGTH1)->ShowWindow(SW_HIDE);
  FillUnitPipeGrid();
  // The three bound texts were composed after the base class initialised the dialog, so they have
  // to be sent to their controls here.
  UpdateData(FALSE);
  return TRUE;
}

void COutUnitDetailDlg::LayoutGrids() {
  struct {
    CGridCtrl* pGrid;
    int nPlaceholder;
    int nID;
  } const pictures[] = {{&m_GridPictureA, IDC_STATIC_PICTURE_A, IDC_GRID_PICTURE_A},
                        {&m_GridPictureB, IDC_STATIC_PICTURE_B, IDC_GRID_PICTURE_B}};
  for (const auto& p : pictures) {
    CRect rc;
    GetDlgItem(p.nPlaceholder)->GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, while a child window is created in the client
    // coordinates of its parent.
    ScreenToClient(&rc);
    // The window is created once only. A repeated call resets the cell but does not move the
    // existing grid.
    if (p.pGrid->GetSafeHwnd() == nullptr) p.pGrid->Create(rc, this, p.nID, WS_CHILD | WS_VISIBLE);
    p.pGrid->SetRowCount(1);
    p.pGrid->SetColumnCount(1);
    // The single cell is made as large as the placeholder, and white lines on white hide the grid
    // around the picture.
    p.pGrid->SetRowHeight(0, rc.Height());
    p.pGrid->SetColumnWidth(0, rc.Width());
    p.pGrid->SetBkColor(RGB(255, 255, 255));
    p.pGrid->SetGridLineColor(RGB(255, 255, 255));
    p.pGrid->SetListMode(FALSE);
    p.pGrid->SetEditable(FALSE);
    p.pGrid->SetItemPicture(0, 0, L"");
  }
  CRect rcGroup;
  GetDlgItem(IDC_GROUP_UNIT_PIPE)->GetWindowRect(&rcGroup);
  ScreenToClient(&rcGroup);
  // These margins are pixels, not dialog units. The wide one at the top leaves room for the branch
  // text, which lies inside the same group box.
  const CRect rcPipes(rcGroup.left + 5, rcGroup.top + 50, rcGroup.right - 5, rcGroup.bottom - 5);
  if (m_GridUnitPipe.GetSafeHwnd() == nullptr)
    m_GridUnitPipe.Create(rcPipes, this, IDC_GRID_UNIT_PIPE, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  m_GridUnitPipe.SetBkColor(RGB(255, 255, 255));
  m_GridUnitPipe.SetGridLineColor(RGB(0, 0, 0));
  m_GridUnitPipe.SetListMode(FALSE);
  m_GridUnitPipe.SetRowCount(1);
  m_GridUnitPipe.SetColumnCount(3);
  // Label and diameter are fixed columns, which leaves only the length column open to editing.
  m_GridUnitPipe.SetFixedColumnCount(2);
  m_GridUnitPipe.SetColumnWidth(0, 80);
  m_GridUnitPipe.SetColumnWidth(1, 150);
  m_GridUnitPipe.SetColumnWidth(2, 80);
}

void COutUnitDetailDlg::FillUnitPipeGrid() {
  if (m_pOutUnit == nullptr) return;
  CStringArray arPipes;
  SplitCString(arPipes, m_pOutUnit->GetUnitPipe(), L"+");
  // Cleared with each fill, because entry i must belong to grid row i + 1.
  m_arSizes.RemoveAll();
  const int n = static_cast<int>(arPipes.GetSize());
  if (n == 0) return;
  m_GridUnitPipe.SetRowCount(n + 1);
  m_GridUnitPipe.SetFixedRowCount(1);
  m_GridUnitPipe.SetItemText(0, 0, TranslateString(L"No."));
  m_GridUnitPipe.SetItemText(0, 1, TranslateString(L"Diameter"));
  m_GridUnitPipe.SetItemText(0, 2, TranslateString(L"Length") + GetLengthUnitText(1));
  // This changes the unit while the grid is being filled, not on OK.
  m_pOutUnit->SetUnitPipeCount(n);
  for (int i = 0; i < n && i < 6; i++) {
    CString szLabel;
    szLabel.Format(TranslateString(L"Pipe L%d"), i + 1);
    m_GridUnitPipe.SetItemText(i + 1, 0, szLabel);
    // The size text as it stands: a bare "%s" is no text to translate.
    CString szSize = MmListToInchFractionText(arPipes[i]);
    // The Cyrillic letter that resembles a diameter sign is replaced by the real one before the
    // size is stored, so the grid and, after OK, the unit both get the new sign.
    szSize.Replace(L"\u0424", L"\u00D8");
    m_arSizes.Add(szSize);
    m_GridUnitPipe.SetItemText(i + 1, 1, ShownPipeSizeList(szSize));
    const CString szLength = EditLengthText(__tstof(m_pOutUnit->m_UnitPipeAr[i].szLength), 1);
    m_GridUnitPipe.SetItemText(i + 1, 2, szLength);
    // The very text put in the cell is noted. An untouched cell then compares as unchanged, and
    // rounding done for display does not reach the unit.
    m_shown.Note(i + 1, szLength);
  }
}

BOOL COutUnitDetailDlg::CheckPipeLengthRules(CString& szMessage) {
  if (m_pOutUnit == nullptr) return TRUE;
  // A length that is no number is refused before any rule, whatever the rules say.
  std::vector<double> arLengths;
  for (int k = 1; k <= m_pOutUnit->m_nUnitPipeCount && k < m_GridUnitPipe.GetRowCount(); k++) {
    const CString szText = m_GridUnitPipe.GetItemText(k, 2);
    const CNumberField cell = PipeLengthCell(m_GridUnitPipe, k);
    const CNumberField::Verdict verdict = cell.Check(szText);
    if (verdict != CNumberField::Taken) {
      szMessage = cell.RefusalText(szText, verdict);
      return FALSE;
    }
    // An edited cell is converted from the display unit, an untouched one uses the stored metres.
    // Row 2 reads m_UnitPipeAr[1] and becomes the second entry, which the formulas know as L2.
    arLengths.push_back(m_shown.Changed(k, szText) ? __tstof(ConvertLengthToMetre(szText))
                                                   : __tstof(m_pOutUnit->m_UnitPipeAr[k - 1].szLength));
  }
  return CheckPipeLengthRules(m_pOutUnit->GetPipeLimit(), arLengths, szMessage);
}

BOOL COutUnitDetailDlg::CheckPipeLengthRules(const CString& szRules, const std::vector<double>& arLengths,
                                             CString& szMessage) {
  if (szRules.IsEmpty()) return TRUE;
  CStringArray arRules;
  SplitCString(arRules, szRules, L"#");
  for (int r = 0; r < arRules.GetSize(); r++) {
    if (arRules[r].IsEmpty()) continue;
    // A new calculator for each rule keeps variables from carrying over from the rule before.
    KTExpressCalc calc;
    for (size_t i = 0; i < arLengths.size(); i++) {
      // Skipping a length does not renumber the others: 5, 0, 3 defines L1 = 5 and L3 = 3, with no
      // L2.
      if (arLengths[i] <= 0) continue;
      CString szName;
      szName.Format(L"L%d", static_cast<int>(i + 1));
      calc.SetVariableData(szName, arLengths[i]);
    }
    double dbResult = 0;
    // A rule passes only above zero: for "10-L1-L2", lengths 4 and 5 give 1 and pass, while 4 and
    // 6 give 0 and are refused. A rule that Calculate cannot evaluate is passed over.
    if (calc.Calculate(arRules[r], dbResult) && dbResult <= 0) {
      // The message quotes the whole rule text, not just the rule that failed.
      szMessage.Format(L"%s:\n%s", TranslateString(L"\"The pipe length need to follow these rules\"").GetString(),
                       szRules.GetString());
      return FALSE;
    }
  }
  return TRUE;
}

void COutUnitDetailDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CString szMessage;
  if (!CheckPipeLengthRules(szMessage)) {
    // Returning without the base OnOK keeps the dialog open for correction, with no length or size
    // written yet.
    _3MessageBox(szMessage);
    return;
  }
  // A length only where the person changed its cell. The sizes are the
  // catalogue's, in the model's own form (the grid shows them in the display
  // unit).
  if (m_pOutUnit != nullptr)
    for (int i = 1; i <= m_pOutUnit->m_nUnitPipeCount && i < m_GridUnitPipe.GetRowCount(); i++) {
      CString szLength = m_GridUnitPipe.GetItemText(i, 2);
      if (m_shown.Changed(i, szLength)) {
        szLength.Trim();
        m_pOutUnit->m_UnitPipeAr[i - 1].szLength = ConvertLengthToMetre(szLength);
      }
      // Sizes are written for unedited rows as well. The bound is needed because FillUnitPipeGrid
      // stores six sizes at most, however many rows the grid has.
      if (i - 1 < m_arSizes.GetSize()) m_pOutUnit->m_UnitPipeAr[i - 1].szPipeDN = m_arSizes[i - 1];
    }
  CMyDialog::OnOK();
}
