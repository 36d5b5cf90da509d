/*
 * Lets the person tick controllers and set their quantities for one indoor unit, as its standard
 * controllers or as group controllers, and stores the ticked rows in that unit. The list is filled
 * from the shared catalogue, filtered by mode and series, and then marked from the unit's stored
 * entries. Ticks and quantities are kept in step by the list's notifications, which also run the
 * exclusion rules at once. OK stores the rows first and runs the remaining checks on the stored
 * state, putting saved copies back when one refuses. m_bFilling is raised while the list is filled
 * or a quantity edit sets a tick, so that the handlers ignore those changes.
 */
#include "WireControllerDlg.h"

#include "ControlPicListDlg.h"
#include "ControllerRules.h"
#include "CustomSwitch.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "ProductDb.h"
#include "Project.h"
#include "UnitRules.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_WireControllerDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_WIRE_CONTROLLER, 0, 0, 404, 243, L"Select controller",
               DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   CONTROL(L"", IDC_LIST_WIRE_CONTROLLER, WC_LISTVIEW,
                           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 390, 211),
                   DEFPUSHBUTTON(L"OK", IDOK, 142, 223, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 213, 223, 50, 14, WS_TABSTOP),
               }),
    });

// The inner quotation marks belong to the lookup text. Mode 3 has no title of its own and takes
// the general one.
const wchar_t* TitleKey(int nMode) {
  switch (nMode) {
    case 0: return L"\"Select wireless remote controller\"";
    case 1: return L"\"Select wired controller\"";
    case 2: return L"\"Select accessory\"";
    case 4: return L"\"Select group controller\"";
    default: return L"\"Select controller\"";
  }
}

// The leading integer of a text ("2 pcs" 2, "x" 0).
int LeadingInt(const CString& szText) { return _wtoi(szText); }

}  // namespace

BEGIN_MESSAGE_MAP(CWireControllerDlg, CDialogEx)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST_WIRE_CONTROLLER, &CWireControllerDlg::OnLvnItemchangedList)
  ON_NOTIFY(NM_DBLCLK, IDC_LIST_WIRE_CONTROLLER, &CWireControllerDlg::OnNMDblclkList)
  ON_NOTIFY(LVN_ENDLABELEDIT, IDC_LIST_WIRE_CONTROLLER, &CWireControllerDlg::OnLvnEndlabeleditList)
END_MESSAGE_MAP()

CWireControllerDlg::CWireControllerDlg(CInUnitMap* pInUnitMap, bool bGroup, int nMode, CWnd* pParent)
    : CDialogEx(IDD_WIRE_CONTROLLER, pParent), m_pInUnitMap(pInUnitMap), m_bGroup(bGroup), m_nMode(nMode) {}

CWireControllerDlg::~CWireControllerDlg() = default;

void CWireControllerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_WIRE_CONTROLLER, m_List);
}

BOOL CWireControllerDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The base call above has attached m_List through DoDataExchange, so the list can be filled only
  // after it. The flag keeps the ticks set by InitList from being taken for clicks.
  m_bFilling = true;
  InitList();
  m_bFilling = false;
  TranslateDialog(this, TitleKey(m_nMode), {{IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});
  return TRUE;
}

// Without a catalogue the result is a default record, so callers need no null test.
CControlStyle CWireControllerDlg::RecordOf(const CString& szModel) const {
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  return pCatalogue != nullptr ? pCatalogue->GetControlStyle(szModel) : CControlStyle();
}

// Collects the indoor units among the nodes of the unit's zone, leaving out nodes of other types.
// The result tells whether the unit counts as alone: true for at most one indoor unit, and also
// without a unit, when the list is empty; two indoor units give false.
bool CWireControllerDlg::ZoneUnits(CArray<CInUnitMap*, CInUnitMap*>& arUnits) const {
  arUnits.RemoveAll();
  if (m_pInUnitMap == nullptr) return true;
  CArray<CEquipmentMap*, CEquipmentMap*> arNodes;
  m_pInUnitMap->GetSameZoneUnitsOfMS(arNodes);
  for (INT_PTR i = 0; i < arNodes.GetSize(); i++)
    if (arNodes[i] != nullptr && arNodes[i]->getType() == EQUIPMENT_IN) arUnits.Add(static_cast<CInUnitMap*>(arNodes[i]));
  return arUnits.GetSize() <= 1;
}

// Splits the records into two groups and joins them again, keeping the order within each group.
// With B the only Brio record, A, B, C becomes B, A, C for a nonzero nFront and A, C, B for 0.
void CWireControllerDlg::SortBrioController(int nFront) {
  CArray<CControlStyle, const CControlStyle&> arBrio, arOthers;
  for (INT_PTR i = 0; i < m_arControllers.GetSize(); i++)
    (m_arControllers[i].m_bIsOnlyBrio ? arBrio : arOthers).Add(m_arControllers[i]);
  m_arControllers.RemoveAll();
  const auto* pFirst = nFront ? &arBrio : &arOthers;
  const auto* pSecond = nFront ? &arOthers : &arBrio;
  for (const auto* pPart : {pFirst, pSecond})
    for (INT_PTR i = 0; i < pPart->GetSize(); i++) m_arControllers.Add(pPart->GetAt(i));
}

void CWireControllerDlg::InitList() {
  m_List.DeleteAllItems();
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  // The columns are added only once, so filling the list again does not double them. The quantity
  // column's editor offers 1 and 2; a 0 comes from unticking a row.
  if (m_List.GetColumnCount_() == 0) {
    m_List.InsertColumnTrait(0, TranslateString(L"\"Control model\""), LVCFMT_CENTER, 100, 0, nullptr);
    auto* pCombo = new CGridColumnTraitCombo;
    pCombo->AddItem(1, L"1");
    pCombo->AddItem(2, L"2");
    m_List.InsertColumnTrait(1, TranslateString(L"\"Quantity\""), LVCFMT_LEFT, 100, 1, pCombo);
    m_List.InsertColumnTrait(2, TranslateString(L"\"Note\""), LVCFMT_CENTER, 320, 2, nullptr);
  }
  // The records are copied, so sorting them for this dialog leaves the order of the shared
  // catalogue alone.
  m_arControllers.RemoveAll();
  if (const CControlSystemCatalogue* pCatalogue = ControllerCatalogue())
    for (INT_PTR i = 0; i < pCatalogue->m_ControllerArray.GetSize(); i++)
      m_arControllers.Add(pCatalogue->m_ControllerArray[i]);
  const bool bBrioUnit = m_pInUnitMap != nullptr && m_pInUnitMap->IsBrioIdu();
  SortBrioController(bBrioUnit ? 1 : 0);
  const bool bAllBrio = g_pProject != nullptr && g_pProject->IsAllBrioSystem();
  CArray<CInUnitMap*, CInUnitMap*> arZone;
  const bool bAlone = ZoneUnits(arZone);
  const bool bZoneAllBrio = !bAlone && IsAllBrioIdu(arZone);
  const CString szSpecial = getSpecialControllerModel();
  for (INT_PTR i = 0; i < m_arControllers.GetSize(); i++) {
    const CControlStyle& record = m_arControllers[i];
    // In an all-Brio project only Brio-only records and those of type 2 stay. Otherwise the series
    // matters only for group controllers in a shared zone: a zone of Brio units keeps the
    // Brio-only records, and another zone keeps the rest. For standard controllers, or a unit
    // alone in its zone, this step drops nothing.
    if (bAllBrio) {
      if (!record.m_bIsOnlyBrio && record.m_nType != 2) continue;
    } else if (!bAlone) {
      if (bZoneAllBrio ? (!record.m_bIsOnlyBrio && m_bGroup) : (record.m_bIsOnlyBrio && m_bGroup)) continue;
    }
    // Mode 1 takes type 1 and also the special model, whatever its type. The mix range then
    // decides: a Brio unit loses records with 1, another unit those with 0, and any other value
    // passes for both. The remaining modes ask only for an equal type.
    if (m_nMode == 1) {
      if (record.m_nType != 1 && record.m_szModel != szSpecial) continue;
      if (bBrioUnit ? record.m_nApplyRangeMix == 1 : record.m_nApplyRangeMix == 0) continue;
    } else if (record.m_nType != m_nMode) {
      continue;
    }
    // The model text in column 0 is the row's key: the later lookups read it back from the list,
    // so it must stay untranslated, unlike the note.
    const int nRow = m_List.InsertItem(m_List.GetItemCount(), record.m_szModel);
    m_List.SetItemText(nRow, 1, L"0");
    m_List.SetItemText(nRow, 2, TranslateString(record.m_szDesc));
  }
  if (m_pInUnitMap == nullptr) return;
  // The dialog edits one of the two stored lists, chosen by m_bGroup. A listed model found there
  // gets its stored tick and quantity; the rest start unticked with 0.
  const HArrayController& edited = m_bGroup ? m_pInUnitMap->m_ArrayGroupController : m_pInUnitMap->m_ArrayStandardController;
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++) {
    HController entry;
    if (edited.FindByModel(m_List.GetItemText(nRow, 0), entry)) {
      m_List.SetCheck(nRow, entry.m_bCheck);
      CString szNum;
      szNum.Format(L"%d", entry.m_nNum);
      m_List.SetItemText(nRow, 1, szNum);
    } else {
      m_List.SetCheck(nRow, FALSE);
      m_List.SetItemText(nRow, 1, L"0");
    }
  }
}

void CWireControllerDlg::OnLvnItemchangedList(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pNMLV = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // Selection and focus changes arrive here too; only a change of the state image, which holds the
  // check box, goes on.
  if (m_bFilling || !(pNMLV->uChanged & LVIF_STATE) || !((pNMLV->uNewState ^ pNMLV->uOldState) & LVIS_STATEIMAGEMASK))
    return;
  const DWORD dwPos = GetMessagePos();
  // The casts to short keep the sign, as screen coordinates are negative on a monitor to the left
  // of or above the primary one. The change counts only when the cursor is on the box of the very
  // row that changed.
  CPoint pt(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
  m_List.ScreenToClient(&pt);
  UINT nFlags = 0;
  const int nItem = m_List.HitTest(pt, &nFlags);
  if (nItem != pNMLV->iItem || !(nFlags & LVHT_ONITEMSTATEICON)) return;
  if (m_List.GetCheck(nItem)) {
    // The row is already ticked, so the check sees the new combination. Unticking it again raises
    // this notification once more, and that pass sets a quantity above 0 back to 0.
    if (IsControllerMutex()) {
      m_List.SetCheck(nItem, FALSE);
      return;
    }
    // A row without a quantity gets 1 when ticked, while a quantity of 2 already in the cell is
    // kept.
    if (LeadingInt(m_List.GetItemText(nItem, 1)) < 1) m_List.SetItemText(nItem, 1, L"1");
  } else if (LeadingInt(m_List.GetItemText(nItem, 1)) > 0) {
    m_List.SetItemText(nItem, 1, L"0");
  }
}

void CWireControllerDlg::OnNMDblclkList(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
  if (pItem->iItem < 0 || pItem->iSubItem != 2) return;
  _TRS_MessageBox(GetSafeHwnd(), m_List.GetItemText(pItem->iItem, 2), TranslateString(L"Note"),
                  MB_OK | MB_ICONINFORMATION);
}

// The list's editor has put the chosen quantity into the cell already. A
// quantity chosen for a row is the person's choice of that controller: the
// row is ticked, as a click on its box ticks it (a combination the rules
// forbid is told and leaves the row unticked, with no quantity); a quantity
// of 0 unticks it.
void CWireControllerDlg::OnLvnEndlabeleditList(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* pInfo = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR);
  const int nItem = pInfo->item.iItem;
  if (m_bFilling || pInfo->item.iSubItem != 1 || nItem < 0 || nItem >= m_List.GetItemCount()) return;
  const bool bChosen = LeadingInt(m_List.GetItemText(nItem, 1)) >= 1;
  // When tick and quantity already agree there is nothing to do: going from 1 to 2 on a ticked row
  // ends here, and the limit is checked at OK.
  if (bChosen == static_cast<bool>(m_List.GetCheck(nItem))) return;
  auto tick = [this, nItem](BOOL bCheck) {
    // Without the flag, OnLvnItemchangedList could treat this change as a click and run the
    // exclusion rules a second time.
    m_bFilling = true;
    m_List.SetCheck(nItem, bCheck);
    m_bFilling = false;
  };
  // The tick must come before the check, because IsControllerMutex reads the ticked rows.
  tick(bChosen ? TRUE : FALSE);
  if (bChosen && IsControllerMutex()) {
    tick(FALSE);
    m_List.SetItemText(nItem, 1, L"0");
  }
}

void CWireControllerDlg::Notice(const CString& szText) {
  _TRS_MessageBox(GetSafeHwnd(), szText, TranslateString(L"\"Notice\""), MB_OK | MB_ICONERROR);
}

HArrayController CWireControllerDlg::CheckedRows() const {
  HArrayController rows;
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++) {
    if (!m_List.GetCheck(nRow)) continue;
    HController entry;
    entry.m_szModel = m_List.GetItemText(nRow, 0);
    // A ticked row counts as at least 1 even when its cell reads 0. OnOK refuses such a row before
    // it stores anything, so the raised number is not what gets saved there.
    entry.m_nNum = std::max(1, LeadingInt(m_List.GetItemText(nRow, 1)));
    entry.m_bCheck = true;
    entry.m_nType = RecordOf(entry.m_szModel).m_nType;
    rows.Add(entry);
  }
  return rows;
}

// Refuses when a standard model of the unit is listed but not ticked, and tells the first one
// found. A standard model that the filters kept out of the list is not asked for. Without a unit,
// the controller page or standard models there is nothing to require, and the result is TRUE.
BOOL CWireControllerDlg::IsStandardControllerSelected() {
  if (m_pInUnitMap == nullptr) return TRUE;
  CStringArray arStandard;
  if (g_pElectricSelectionDlg == nullptr ||
      !g_pElectricSelectionDlg->GetStandardMatchControllers(m_pInUnitMap, arStandard))
    return TRUE;
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++) {
    const CString szModel = m_List.GetItemText(nRow, 0);
    if (m_List.GetCheck(nRow) || !IsHaveString(szModel, arStandard)) continue;
    CString szText;
    szText.Format(L"%s %s.", szModel.GetString(), TranslateString(L"\"is standard controller\"").GetString());
    _3MessageBox(szText);
    return FALSE;
  }
  return TRUE;
}

// TRUE means that the choice is forbidden, the reverse of CheckMutexRule, which returns 0 for
// that. The ticked rows are tested among themselves first, for Brio only, and then against what
// the zone holds.
BOOL CWireControllerDlg::IsControllerMutex() {
  const bool bBrio = (g_pProject != nullptr && g_pProject->IsBrioAllIduUnit()) ||
                     (m_pInUnitMap != nullptr && m_pInUnitMap->IsBrioIdu());
  if (bBrio && IsControllerMutexOfUnit()) return TRUE;
  return IsControllerMutexOfZone();
}

BOOL CWireControllerDlg::IsControllerMutexOfUnit() {
  const CString szRows = CheckedRows().GetModelsText(-1);
  CControllerMutexCheck check(m_bGroup ? szRows : CString(), m_bGroup ? CString() : szRows, GetSafeHwnd());
  return check.CheckMutexRule() == 0;
}

BOOL CWireControllerDlg::IsControllerMutexOfZone() {
  if (m_pInUnitMap == nullptr) return FALSE;
  const HArrayController rows = CheckedRows();
  CArray<CInUnitMap*, CInUnitMap*> arZone;
  ZoneUnits(arZone);
  if (m_bGroup) {
    const CString szRows = rows.GetModelsText(-1);
    // Group controllers serve the whole zone, so the ticked rows are tested against the standard
    // controllers of each of its indoor units until one conflicts.
    for (INT_PTR i = 0; i < arZone.GetSize(); i++) {
      CControllerMutexCheck check(szRows, arZone[i]->m_ArrayStandardController.GetModelsText(-1), GetSafeHwnd());
      if (check.CheckMutexRule() == 0) return TRUE;
    }
    return FALSE;
  }
  // A zone without its controller unit has no group controllers.
  CInUnitMap* pZoneUnit = m_pInUnitMap->FindZoneControllerUnit();
  const CString szGroup = pZoneUnit != nullptr ? pZoneUnit->m_ArrayGroupController.GetModelsText(4) : CString();
  HArrayController wired = rows;
  const HArrayController& own = m_pInUnitMap->m_ArrayStandardController;
  // For the kinds shown in the list the ticks stand in for the stored entries; stored entries of
  // other kinds are added, as they stay in force. With only type 2 rows listed, a stored type 0
  // controller joins the check, while a stored type 2 one counts only if it is ticked.
  for (INT_PTR i = 0; i < own.GetSize(); i++) {
    bool bShownKind = false;
    for (int nRow = 0; nRow < m_List.GetItemCount() && !bShownKind; nRow++)
      bShownKind = RecordOf(m_List.GetItemText(nRow, 0)).m_nType == own[i].m_nType;
    if (!bShownKind) wired.Add(own[i]);
  }
  CControllerMutexCheck check(szGroup, wired.GetModelsText(-1), GetSafeHwnd());
  return check.CheckMutexRule() == 0;
}

// Reads the limit from the first matching record, for one model and one control status. A missing
// record, a query that cannot be opened and a database error all give 0, so the caller cannot tell
// them from a stored 0.
int CWireControllerDlg::GetMaxConnectQuantity(CString szModel, int nControlStatus) {
  try {
    CAdoRecordSet rs;
    CString szStatus;
    szStatus.Format(L"%d", nControlStatus);
    if (!OpenProductQuery(rs, L"select * from _controlleMaxConnectQuantity where [model] = " + SqlQuoted(szModel) +
                                  L" and [control_status] = " + szStatus))
      return 0;
    if (rs.IsEOF()) return 0;
    CString szQuantity;
    rs.GetValueString(szQuantity, L"max_quantity");
    return LeadingInt(szQuantity);
  } catch (const _com_error&) {
    return 0;
  }
}

// The limit of each row is the one a project file's read applies to the
// entry it becomes (ControllerQuantityLimit): a group controller of a unit
// alone in its zone is held to its limit too, so that what OK stores opens
// again as it was stored.
BOOL CWireControllerDlg::IsOverMaxConnectQuantity() {
  CArray<CInUnitMap*, CInUnitMap*> arZone;
  const bool bAlone = ZoneUnits(arZone);
  CInUnitMap* pZoneUnit = m_pInUnitMap != nullptr ? m_pInUnitMap->FindZoneControllerUnit() : nullptr;
  // OnOK has stored the ticked rows before this runs, so group controllers just chosen count as
  // present when this unit is the zone's controller unit.
  const EZoneGroup zone = bAlone || pZoneUnit == nullptr || pZoneUnit->m_ArrayGroupController.GetSize() == 0
                              ? EZoneGroup::None
                              : EZoneGroup::Present;
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++) {
    if (!m_List.GetCheck(nRow)) continue;
    const CString szModel = m_List.GetItemText(nRow, 0);
    const int nQuantity = LeadingInt(m_List.GetItemText(nRow, 1));
    const CControlStyle record = RecordOf(szModel);
    CString szText;
    bool bHeldTwice = false;
    // In a shared zone, a group controller that some unit already holds as a standard controller
    // with a quantity of 2 or more cannot be chosen at all, whatever its own limit is.
    if (m_nMode == 4 && m_bGroup && record.m_nType == 4 && !bAlone) {
      for (INT_PTR i = 0; i < arZone.GetSize() && !bHeldTwice; i++) {
        HController entry;
        bHeldTwice = arZone[i]->m_ArrayStandardController.FindByModel(szModel, entry) && entry.m_nNum >= 2;
      }
    }
    if (bHeldTwice) {
      if (nQuantity > 0)
        szText.Format(L"%s %s.", szModel.GetString(), TranslateString(L"\"cann't be selected\"").GetString());
    } else {
      const SControllerLimits limits{GetMaxConnectQuantity(szModel, 0), GetMaxConnectQuantity(szModel, 1)};
      const int nLimit = ControllerQuantityLimit(limits, m_bGroup, record.m_nType, zone);
      // A quantity equal to the limit passes: with a limit of 1, a quantity of 1 is accepted and 2
      // is refused.
      if (nLimit < nQuantity)
        szText.Format(L"%s %s %d.", szModel.GetString(), TranslateString(L"\"can be select at most\"").GetString(),
                      nLimit);
    }
    if (!szText.IsEmpty()) {
      Notice(szText);
      return TRUE;
    }
  }
  return FALSE;
}

// Checks that a model which needs a partner has one ticked. The rule lists the partners separated
// by "+", and one is enough: for "A+B" a ticked B satisfies it. The model's own row does not count
// as its partner. No rule, an empty list or a failed read asks for nothing and gives TRUE.
BOOL CWireControllerDlg::IsCanMatchControllerSelected(CString szModel) {
  CString szCanMatch;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * from _controllerMutexRule_sys where [model] = " + SqlQuoted(szModel)))
      return TRUE;
    if (rs.IsEOF()) return TRUE;
    rs.GetValueString(szCanMatch, L"can_match_controller_model");
  } catch (const _com_error&) {
    return TRUE;
  }
  CStringArray arPieces;
  SplitCString(arPieces, szCanMatch, L"+");
  if (arPieces.GetSize() == 0) return TRUE;
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++) {
    const CString szChecked = m_List.GetItemText(nRow, 0);
    if (!m_List.GetCheck(nRow) || szChecked == szModel) continue;
    for (const CString& szPiece : arPieces)
      if (szPiece == szChecked) return TRUE;
  }
  CString szText;
  szText.Format(L"%s must be match with %s.", szModel.GetString(), szCanMatch.GetString());
  Notice(szText);
  return FALSE;
}

BOOL CWireControllerDlg::IsAllCanMatchControllerSelected() {
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++)
    if (m_List.GetCheck(nRow) && !IsCanMatchControllerSelected(m_List.GetItemText(nRow, 0))) return FALSE;
  return TRUE;
}

void CWireControllerDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pInUnitMap == nullptr) return;
  // Both lists are copied before anything is changed, so that a refusal further down can put the
  // unit back exactly as it was.
  const HArrayController groupCopy = m_pInUnitMap->m_ArrayGroupController;
  const HArrayController standardCopy = m_pInUnitMap->m_ArrayStandardController;
  for (int nRow = 0; nRow < m_List.GetItemCount(); nRow++) {
    if (!m_List.GetCheck(nRow) || LeadingInt(m_List.GetItemText(nRow, 1)) >= 1) continue;
    // The row at fault is selected and the dialog stays open, so the person can correct the
    // quantity.
    m_List.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CString szText;
    szText.Format(L"%s\n%s", m_List.GetItemText(nRow, 0).GetString(),
                  TranslateString(L"\"The quantity must be greater than 0.\"").GetString());
    Notice(szText);
    return;
  }
  if (!IsStandardControllerSelected()) return;
  CStringArray arStandard;
  if (g_pElectricSelectionDlg != nullptr) g_pElectricSelectionDlg->GetStandardMatchControllers(m_pInUnitMap, arStandard);
  if (m_bGroup) {
    // Only entries of the kind this dialog edits are replaced; controllers chosen in its other
    // modes stay.
    m_pInUnitMap->m_ArrayGroupController.RemoveByType(m_nMode);
  } else {
    m_pInUnitMap->m_ArrayStandardController.RemoveByType(m_nMode);
    // The wired list can also offer the special model, whose type need not be 1. Entries of type 4
    // are therefore cleared too, so that a ticked row of that type is not stored twice.
    if (m_nMode == 1) m_pInUnitMap->m_ArrayStandardController.RemoveByType(4);
  }
  const HArrayController rows = CheckedRows();
  for (INT_PTR i = 0; i < rows.GetSize(); i++) {
    HController entry = rows[i];
    entry.m_bIsStandard = IsHaveString(entry.m_szModel, arStandard) ? 1 : 0;
    if (m_bGroup) {
      m_pInUnitMap->m_ArrayGroupController.Add(entry);
      continue;
    }
    // This is only a reminder; the controller is stored all the same.
    if (entry.m_nType == 0 && IsHighOrMiddleStaticPressUnit(m_pInUnitMap))
      _3MessageBox(TranslateString(
          L"\"Please replace the display board position so that you can receive the remote control signal.\""));
    m_pInUnitMap->m_ArrayStandardController.Add(entry);
  }
  // These checks need the rows already stored, as they read the unit's and the zone's lists. They
  // stop at the first refusal, so the person is not told of several problems at once.
  if (IsControllerMutex() || IsOverMaxConnectQuantity() || !IsAllCanMatchControllerSelected()) {
    m_pInUnitMap->m_ArrayGroupController = groupCopy;
    m_pInUnitMap->m_ArrayStandardController = standardCopy;
    return;
  }
  EndDialog(IDOK);
}
