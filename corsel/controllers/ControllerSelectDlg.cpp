/*
 * Shows the catalogue's controllers as grid rows for one indoor unit and keeps a working copy of
 * the unit's entries in step with the ticks. The constructor fills the copy, InitGridData builds
 * the rows from catalogue and copy, and HideControlByShowType narrows them by row height. A click
 * or a typed quantity reaches TickChanged, which alters the copy and may rebuild the grid; a
 * rebuild sets the row heights anew, so HideControlByShowType has to follow it. OK throws the copy
 * away, collects it afresh from the grid and applies the selection rules before the dialog may
 * close.
 */
#include "ControllerSelectDlg.h"

#include <map>

#include "ControlSystemCatalogue.h"
#include "ControllerRules.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "InUnitMap.h"
#include "Language.h"
#include "ResourceDll.h"
#include "Unit.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

// The grid is not part of the template: the empty label only marks the rectangle in which
// OnInitDialog creates it.
const port::ResourceModule s_ControllerSelectDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_CONTROLLER_SELECT, 0, 0, 377, 235, L"Select controller",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
               {
                   LTEXT(L"", IDC_STATIC_GRID_FRAME, 7, 7, 363, 200),
                   DEFPUSHBUTTON(L"OK", IDOK, 266, 214, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 320, 214, 50, 14, WS_TABSTOP),
               }),
    });

// Height of a shown row. A row is hidden by height 0, so it keeps its index and cells, and loops
// over the rows still meet it.
const int kRowHeight = 40;

// Without a language object the key itself is shown, so a key has to be readable as it stands.
CString SelectText(const wchar_t* szKey) { return g_pLanguage ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey); }

// Without a catalogue a default record comes back, so callers read its fields without a null
// check.
CControlStyle SelectRecordOf(const CString& szModel) {
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  return pCatalogue != nullptr ? pCatalogue->GetControlStyle(szModel) : CControlStyle();
}

}  // namespace

// Cancel needs no entry: CDialog's own handler closes the dialog, and the caller's array has only
// been read.
BEGIN_MESSAGE_MAP(CControllerSelectDlg, CDialog)
  ON_NOTIFY(NM_CLICK, IDC_GRID_CONTROLLER, &CControllerSelectDlg::OnGridCenClick)
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID_CONTROLLER, &CControllerSelectDlg::OnGridEndEdit)
  ON_BN_CLICKED(IDOK, &CControllerSelectDlg::OnBnClickedOk)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CControllerSelectDlg::CControllerSelectDlg(CInUnitMap* pInUnitMap, CArray<Controller, const Controller&>& arControllers,
                                           int nShowType, CWnd* pParent)
    : CDialog(IDD_CONTROLLER_SELECT, pParent), m_pInUnitMap(pInUnitMap), m_nShowType(nShowType) {
  // Copied entry by entry; the reference is not kept, so later ticks do not reach the caller's
  // array.
  for (INT_PTR i = 0; i < arControllers.GetSize(); i++) m_SelectControllerArray.Add(arControllers[i]);
}

CControllerSelectDlg::~CControllerSelectDlg() = default;

// The order at the end matters: HideControlByShowType finds each record through the model in
// column 4, which InitGridData writes.
BOOL CControllerSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rc;
  if (CWnd* pFrame = GetDlgItem(IDC_STATIC_GRID_FRAME)) {
    // GetWindowRect answers in screen coordinates, while a child window is created in its parent's
    // client coordinates.
    pFrame->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  m_Grid.Create(rc, this, IDC_GRID_CONTROLLER, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  m_Grid.SetListMode(FALSE);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetSingleRowSelection(FALSE);
  m_Grid.SetBkColor(RGB(255, 255, 255));
  // Row 0 is the header; controllers start at row 1, which is why the loops over rows do too.
  m_Grid.SetRowCount(1);
  m_Grid.SetColumnCount(6);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetEditable(TRUE);
  m_Grid.SetItemText(0, 0, SelectText(L"Select"));
  m_Grid.SetItemText(0, 1, SelectText(L"Cabling"));
  m_Grid.SetItemText(0, 2, TranslateString(L"\"Quantity\""));
  m_Grid.SetItemText(0, 3, SelectText(L"Controller"));
  m_Grid.SetItemText(0, 4, SelectText(L"Controller Model"));
  m_Grid.SetItemText(0, 5, SelectText(L"Controller Name"));
  // The quantity column is wide enough for its translated header.
  const int widths[] = {60, 0, 60, 80, 100, 200};
  // Column 1 gets width 0: its box is not seen, but it still carries the draw flag that
  // OnBnClickedOk reads back.
  for (int c = 0; c < 6; c++) m_Grid.SetColumnWidth(c, widths[c]);
  TranslateDialog(this, L"\"Select controller\"", {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});
  InitGridData();
  HideControlByShowType();
  return TRUE;
}

// The first match wins. The quantity is not copied, so a caller must get it elsewhere, and the out
// entry stays untouched when the answer is 0.
int CControllerSelectDlg::IsHaveController(CString szModel, Controller& found) {
  for (INT_PTR i = 0; i < m_SelectControllerArray.GetSize(); i++) {
    if (m_SelectControllerArray[i].m_szControlModel != szModel) continue;
    found.m_szControlModel = m_SelectControllerArray[i].m_szControlModel;
    found.m_bDrawControlModel = m_SelectControllerArray[i].m_bDrawControlModel;
    return 1;
  }
  return 0;
}

// Puts catalogue record r - 1 into row r. Ticks and draw flags come from the working copy, so a
// change has to be made there before a rebuild or it is lost.
void CControllerSelectDlg::InitGridData() {
  // A rebuild keeps the quantities the rows show (typed ones among them); a
  // row shown for the first time takes the unit's stored quantity.
  std::map<CString, CString> shown;
  // Has to run before the row count is cut to 1, which drops the cells. On the first call there
  // are no rows yet, the map stays empty and the stored quantities are used.
  for (int r = 1; r < m_Grid.GetRowCount(); r++) shown[m_Grid.GetItemText(r, 4)] = m_Grid.GetItemText(r, 2);
  m_Grid.SetRowCount(1);
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  if (pCatalogue == nullptr || pCatalogue->m_ControllerArray.GetSize() == 0) return;
  m_Grid.EnableWindow(TRUE);
  const int nRecords = static_cast<int>(pCatalogue->m_ControllerArray.GetSize());
  m_Grid.SetRowCount(nRecords + 1);
  const CUnit* pUnit = m_pInUnitMap != nullptr ? m_pInUnitMap->m_pUnit : nullptr;
  const CString szProduct = pUnit != nullptr ? pUnit->m_szProductName : CString();
  const CString szUnitModel = pUnit != nullptr ? pUnit->m_szModel : CString();
  for (int r = 1; r <= nRecords; r++) {
    const CControlStyle& record = pCatalogue->m_ControllerArray[r - 1];
    m_Grid.SetCellCheckBox(r, 0);
    m_Grid.SetCellCheckBox(r, 1);
    m_Grid.SetItemState(r, 1, 0);
    Controller found;
    if (IsHaveController(record.m_szModel, found)) {
      m_Grid.SetCheck(r, 0, TRUE);
      // Only a record with m_bIsDraw can carry the draw tick; for others the box is cleared and
      // locked.
      if (record.m_bIsDraw) {
        m_Grid.SetCheck(r, 1, found.m_bDrawControlModel);
        m_Grid.SetItemState(r, 1, GVIS_MODIFIED);
      } else {
        m_Grid.SetCheck(r, 1, FALSE);
        m_Grid.SetItemState(r, 1, GVIS_READONLY);
      }
    } else {
      m_Grid.SetCheck(r, 0, FALSE);
      m_Grid.SetCheck(r, 1, FALSE);
    }
    // The order is shown text, then the unit's stored number, then 0. With 2 stored and 5 typed, a
    // rebuild keeps 5, because the map is asked first.
    CString szNum = L"0";
    if (const auto it = shown.find(record.m_szModel); it != shown.end()) {
      szNum = it->second;
    } else if (m_pInUnitMap != nullptr) {
      for (INT_PTR i = 0; i < m_pInUnitMap->ControllAr.GetSize(); i++) {
        if (m_pInUnitMap->ControllAr[i].m_szControlModel != record.m_szModel) continue;
        szNum.Format(L"%d", m_pInUnitMap->ControllAr[i].m_nNum);
        break;
      }
    }
    m_Grid.SetItemText(r, 2, szNum);
    m_Grid.SetItemState(r, 2, GVIS_MODIFIED);
    m_Grid.SetItemText(r, 3, L"");
    m_Grid.SetItemPicture(r, 3, BMPFilePath() + record.m_szBmp);
    m_Grid.SetItemText(r, 4, record.m_szModel);
    m_Grid.SetItemText(r, 5, TranslateString(record.m_szControlName));
    for (int c = 3; c <= 5; c++) m_Grid.SetItemState(r, c, GVIS_READONLY);
    // A row that is not offered is still filled and only gets height 0, so row numbers go on
    // matching catalogue positions.
    const bool bOffered = IsCanBeSelectedForTheIDU(szProduct, szUnitModel, record.m_szModel);
    m_Grid.SetRowHeight(r, bOffered ? kRowHeight : 0);
  }
}

// Only lowers heights; a row hidden here comes back through InitGridData alone. With show type 2 a
// record for 1 unit is hidden (1 < 2) and one for 16 stays; with show type 1 it is the other way
// round. A maximum of 0 is hidden by both.
void CControllerSelectDlg::HideControlByShowType() {
  for (int r = 1; r < m_Grid.GetRowCount(); r++) {
    const CControlStyle record = SelectRecordOf(m_Grid.GetItemText(r, 4));
    if ((m_nShowType == 1 && record.m_nMaxUnitNum != 1) || (m_nShowType == 2 && record.m_nMaxUnitNum < 2))
      m_Grid.SetRowHeight(r, 0);
  }
  m_Grid.Refresh();
}

// A model the copy does not hold is passed over, which lets SetOtherRowControllerNotSelected call
// this for rows that were never ticked.
void CControllerSelectDlg::RemoveFirst(const CString& szModel) {
  for (INT_PTR i = 0; i < m_SelectControllerArray.GetSize(); i++) {
    if (m_SelectControllerArray[i].m_szControlModel != szModel) continue;
    m_SelectControllerArray.RemoveAt(i);
    return;
  }
}

// Makes the row's model the one drawn entry: its flag becomes 1 and the flags of other models 0.
// The model must already be in the copy, otherwise no entry is left drawn. The rebuild then
// carries the flags into column 1.
void CControllerSelectDlg::SetInUniMapControllerDraw(int nRow) {
  const CString szModel = m_Grid.GetItemText(nRow, 4);
  for (INT_PTR i = 0; i < m_SelectControllerArray.GetSize(); i++)
    m_SelectControllerArray[i].m_bDrawControlModel = m_SelectControllerArray[i].m_szControlModel == szModel ? 1 : 0;
  InitGridData();
}

// Controllers with m_bIsDraw exclude one another. If A and B have it and C has not, ticking B
// unticks and removes A and leaves C; ticking C changes nothing here.
void CControllerSelectDlg::SetOtherRowControllerNotSelected(int nRow) {
  if (!SelectRecordOf(m_Grid.GetItemText(nRow, 4)).m_bIsDraw) return;
  for (int r = 1; r < m_Grid.GetRowCount(); r++) {
    if (r == nRow) continue;
    const CString szModel = m_Grid.GetItemText(r, 4);
    if (!SelectRecordOf(szModel).m_bIsDraw) continue;
    m_Grid.SetCheck(r, 0, FALSE);
    // The entry must go as well as the tick, since the rebuild below ticks again whatever the copy
    // still holds.
    RemoveFirst(szModel);
  }
  InitGridData();
}

void CControllerSelectDlg::OnGridCenClick(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  // NM_GRIDVIEW begins with the NMHDR that the message hands over, so the pointer can be read as
  // the larger structure.
  const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNMHDR);
  const int nRow = pItem->iRow, nCol = pItem->iColumn;
  // Refuses the header and rows outside the grid, since the row number is used for cell access
  // below.
  if (nRow < 1 || nRow >= m_Grid.GetRowCount()) return;
  if (nCol == 0) TickChanged(nRow);
  HideControlByShowType();
}

// Takes the box's present state as the new one, so the tick has to be set before the call. The
// copy is changed first and the grid rebuilt from it afterwards.
void CControllerSelectDlg::TickChanged(int nRow) {
  const CString szModel = m_Grid.GetItemText(nRow, 4);
  Controller found;
  if (m_Grid.GetCheck(nRow, 0)) {
    // The check keeps a model from being entered twice when its row is reported ticked again.
    if (!IsHaveController(szModel, found)) {
      Controller entry;
      entry.m_szControlModel = szModel;
      entry.m_bDrawControlModel = 1;
      m_SelectControllerArray.Add(entry);
    }
    // A sole entry gets the draw flag whatever its record says; the rebuild shows it in column 1
    // only for a record with m_bIsDraw.
    if (m_SelectControllerArray.GetSize() == 1) {
      SetInUniMapControllerDraw(nRow);
    } else {
      // With wired A drawn and wired B newly ticked, A's box makes bAnyDrawn true, so the flags
      // are not reset. SetOtherRowControllerNotSelected then removes A, and B stays drawn through
      // the 1 its new entry was given.
      bool bAnyDrawn = false;
      for (int r = 1; r < m_Grid.GetRowCount(); r++) bAnyDrawn = bAnyDrawn || m_Grid.GetCheck(r, 1);
      if (SelectRecordOf(szModel).m_bIsDraw && !bAnyDrawn) SetInUniMapControllerDraw(nRow);
      SetOtherRowControllerNotSelected(nRow);
    }
  } else if (IsHaveController(szModel, found)) {
    m_Grid.SetCheck(nRow, 1, FALSE);
    RemoveFirst(szModel);
  }
}

// A typed quantity the cell cannot take is refused where it was typed: the
// cell keeps its quantity and the refusal is told once the edit is over.
void CControllerSelectDlg::OnGridEndEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNMHDR);
  if (pItem->iColumn != 2 || pItem->iRow < 1 || pItem->iRow >= m_Grid.GetRowCount()) return;
  const CNumberField cell = ControllerQuantityCell(IDC_GRID_CONTROLLER);
  const CString szText = m_Grid.GetItemText(pItem->iRow, 2);
  const CNumberField::Verdict verdict = cell.Check(szText);
  if (verdict == CNumberField::Taken) {
    // A quantity typed for a controller is the person's choice of it: the
    // row is ticked as a click on its box ticks it; 0 unticks it.
    const int nRow = pItem->iRow;
    // Going from 0 to 3 ticks an unticked row, 3 to 5 leaves the tick alone, and 5 to 0 unticks
    // it. The number itself is not put into the copy; it stays in the cell until a rebuild or OK
    // reads it.
    const bool bChosen = _wtoi(szText) > 0;
    if (bChosen != static_cast<bool>(m_Grid.GetCheck(nRow, 0))) {
      m_Grid.SetCheck(nRow, 0, bChosen ? TRUE : FALSE);
      TickChanged(nRow);
      HideControlByShowType();
    }
    return;
  }
  *pResult = -1;
  m_NumberFields.TellLater(cell.RefusalText(szText, verdict));
}

// Closes the dialog only when every rule is met; each refusal shows a message and returns with the
// dialog still open.
void CControllerSelectDlg::OnBnClickedOk() {
  // Without a unit, or with at most one unit in its zone, controllers for a single unit are
  // allowed.
  bool bAlone = true;
  if (m_pInUnitMap != nullptr) {
    CArray<CEquipmentMap*, CEquipmentMap*> arZone;
    m_pInUnitMap->GetSameZoneUnitsOfMS(arZone);
    bAlone = arZone.GetSize() <= 1;
  }
  // The quantities live in the grid and not in the copy, so the copy is built again from the
  // ticked rows, hidden ones included.
  m_SelectControllerArray.RemoveAll();
  for (int r = 1; r < m_Grid.GetRowCount(); r++) {
    if (!m_Grid.GetCheck(r, 0)) continue;
    Controller entry;
    entry.m_szControlModel = m_Grid.GetItemText(r, 4);
    entry.m_bDrawControlModel = m_Grid.GetCheck(r, 1) ? 1 : 0;
    entry.m_nNum = _wtoi(m_Grid.GetItemText(r, 2));
    m_SelectControllerArray.Add(entry);
  }
  bool bDrawn = false;
  // A draw flag counts only on a record with m_bIsDraw. If none is found, the loop below gives the
  // flag to the first entry that may have it and stops there.
  for (INT_PTR i = 0; i < m_SelectControllerArray.GetSize(); i++)
    bDrawn = bDrawn || (SelectRecordOf(m_SelectControllerArray[i].m_szControlModel).m_bIsDraw &&
                        m_SelectControllerArray[i].m_bDrawControlModel);
  for (INT_PTR i = 0; i < m_SelectControllerArray.GetSize() && !bDrawn; i++) {
    if (!SelectRecordOf(m_SelectControllerArray[i].m_szControlModel).m_bIsDraw) continue;
    m_SelectControllerArray[i].m_bDrawControlModel = 1;
    bDrawn = true;
  }
  CStringArray arModels;
  bool bWired = false;
  for (INT_PTR i = 0; i < m_SelectControllerArray.GetSize(); i++) {
    const CControlStyle record = SelectRecordOf(m_SelectControllerArray[i].m_szControlModel);
    arModels.Add(m_SelectControllerArray[i].m_szControlModel);
    if (record.m_bIsDraw) {
      // The first wired entry sets bWired; a second one meets it set and ends the attempt.
      if (bWired) {
        _TRS_AfxMessageBox(TranslateString(L"\"Can't select multiple wired controller at the same time.\""), 0);
        return;
      }
      bWired = true;
    }
    if (record.m_nMaxUnitNum == 1 && !bAlone) {
      CString szText;
      szText.Format(L"%s %s", record.m_szModel.GetString(),
                    TranslateString(L"\"can only connect single indoor unit.\"").GetString());
      _TRS_AfxMessageBox(szText, 0);
      return;
    }
  }
  const CUnit* pUnit = m_pInUnitMap != nullptr ? m_pInUnitMap->m_pUnit : nullptr;
  CString szMessage;
  // Judged last and over the whole list, because this rule needs all chosen models together with
  // the unit's product and model.
  if (IsRightControllerModelSelect(pUnit ? pUnit->m_szProductName : CString(), pUnit ? pUnit->m_szModel : CString(),
                                   arModels, szMessage)) {
    EndDialog(IDOK);
    return;
  }
  _3MessageBox(szMessage);
}

void CControllerSelectDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // The first WM_SIZE can come while the dialog is being created, before OnInitDialog has made the
  // grid.
  if (m_Grid.GetSafeHwnd() == nullptr) return;
  CRect rcClient;
  GetClientRect(&rcClient);
  CRect rcGrid = rcClient;
  // The 40 at the bottom leaves the strip for the buttons. A client area of 500 by 300 gives a
  // grid from (10, 10) to (490, 260).
  rcGrid.DeflateRect(10, 10, 10, 40);
  m_Grid.MoveWindow(&rcGrid);
  CWnd* pOk = GetDlgItem(IDOK);
  CWnd* pCancel = GetDlgItem(IDCANCEL);
  if (pOk == nullptr || pCancel == nullptr) return;
  CRect rcCancel, rcOk;
  pCancel->GetWindowRect(&rcCancel);
  pOk->GetWindowRect(&rcOk);
  // Cancel keeps 10 from the right and bottom edges and OK stands 10 to its left. At a client
  // width of 500 and buttons 75 wide, Cancel spans 415 to 490 and OK 330 to 405. The window
  // rectangles serve for their sizes only, so screen coordinates do no harm.
  const CRect cancel(rcClient.right - 10 - rcCancel.Width(), rcClient.bottom - 10 - rcCancel.Height(),
                     rcClient.right - 10, rcClient.bottom - 10);
  pCancel->MoveWindow(&cancel);
  const CRect ok(cancel.left - 10 - rcOk.Width(), cancel.bottom - rcOk.Height(), cancel.left - 10, cancel.bottom);
  pOk->MoveWindow(&ok);
}
