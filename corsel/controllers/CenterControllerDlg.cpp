/*
 * Lets the user tick the systems and central controllers of one control group and works out how
 * many of each ticked controller are needed. Once filled, the list rows hold the dialog's state:
 * system pointers in the row data, quantities as text. A click on a check box rebuilds m_Work from
 * the rows, and the limit rules read m_Work to give new quantities back to the rows. OK repeats
 * this, tests the exclusion and partner rules, and only then copies m_Work into m_pGroup. While
 * code changes rows, m_bFilling mutes the item-changed handlers.
 */
#include "CenterControllerDlg.h"

#include "ControlSystemCatalogue.h"
#include "ControllerRules.h"
#include "DesignMessageBoxes.h"
#include "DialogTexts.h"
#include "FileTools.h"
#include "Language.h"
#include "ProductDb.h"
#include "Project.h"
#include "UnitSystem.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const DWORD kReportList = LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP;

const port::ResourceModule s_CenterControllerDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_CENTER_CONTROLLER, 0, 0, 416, 325, L"Edit group", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   LTEXT(L"Name", IDC_STATIC_GROUP_NAME, 7, 9, 60, 8),
                   EDITTEXT(IDC_EDIT_GROUP_NAME, 319, 7, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP),
                   CONTROL(L"", IDC_LIST_SYSTEM, WC_LISTVIEW, kReportList, 7, 24, 402, 153),
                   CONTROL(L"", IDC_LIST_CONTROLLER, WC_LISTVIEW, kReportList | LVS_SHOWSELALWAYS, 7, 182, 402, 120),
                   DEFPUSHBUTTON(L"OK", IDOK, 154, 305, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 225, 305, 50, 14, WS_TABSTOP),
               }),
    });

const wchar_t kMutexTable[] = L"_controllerMutexRule_sys";

// Copies a group's name, systems and controllers.
void CopyGroup(CCenterControlGroup& to, const CCenterControlGroup& from) {
  to.m_szGroupName = from.m_szGroupName;
  // The target's systems are emptied before the source's are read, so the two must be different
  // objects. Members not named in this function keep their value in the target.
  to.m_UnitSystemAr.RemoveAll();
  for (INT_PTR i = 0; i < from.m_UnitSystemAr.GetSize(); i++) to.m_UnitSystemAr.Add(from.m_UnitSystemAr[i]);
  to.m_ArrayController = from.m_ArrayController;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCenterControllerDlg, CDialogEx)
  ON_EN_CHANGE(IDC_EDIT_GROUP_NAME, &CCenterControllerDlg::OnEnChangeEditName)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST_CONTROLLER, &CCenterControllerDlg::OnLvnItemchangedListController)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST_SYSTEM, &CCenterControllerDlg::OnLvnItemchangedListSystem)
  ON_NOTIFY(NM_CLICK, IDC_LIST_SYSTEM, &CCenterControllerDlg::OnNMClickListSystem)
END_MESSAGE_MAP()

CCenterControllerDlg::CCenterControllerDlg(CCenterControlGroup* pGroup, CWnd* pParent)
    : CDialogEx(IDD_CENTER_CONTROLLER, pParent), m_pGroup(pGroup) {
  if (m_pGroup != nullptr) CopyGroup(m_Work, *m_pGroup);
}

CCenterControllerDlg::~CCenterControllerDlg() = default;

void CCenterControllerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_GROUP_NAME, m_szName);
  DDX_Control(pDX, IDC_LIST_SYSTEM, m_listSystem);
  DDX_Control(pDX, IDC_LIST_CONTROLLER, m_listController);
}

BOOL CCenterControllerDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_listSystem.SetExtendedStyle(m_listSystem.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  // Inserting rows and setting ticks sends LVN_ITEMCHANGED; the flag keeps those notifications
  // from starting a recalculation on half-filled lists.
  m_bFilling = true;
  InitSystemList();
  InitControllerList();
  m_bFilling = false;
  SetLanguage();
  return TRUE;
}

void CCenterControllerDlg::InitSystemList() {
  m_listSystem.SetExtendedStyle(m_listSystem.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES |
                                LVS_EX_GRIDLINES);
  m_listSystem.InsertColumn(0, TranslateString(L"\"System Name\""), LVCFMT_CENTER, 160);
  m_listSystem.InsertColumn(1, TranslateString(L"\"ODU Quantity\""), LVCFMT_CENTER, 200);
  m_listSystem.InsertColumn(2, TranslateString(L"\"IDU Quantity\""), LVCFMT_CENTER, 200);
  m_szName = m_pGroup != nullptr ? m_pGroup->m_szGroupName : GetNewGroupName();
  UpdateData(FALSE);
  if (g_pProject == nullptr) return;
  for (INT_PTR i = 0; i < g_pProject->m_ArrayUnitSystem.GetSize(); i++) {
    CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[i];
    if (pSystem == nullptr) continue;
    const bool bOwn = m_pGroup != nullptr && m_pGroup->IsHaveUnitSystem(pSystem);
    // Systems of other groups are left out, so that this dialog cannot put one system into two
    // groups; this group's own stay listed so that they can be unticked.
    if (IsUnitSystemInAnyGroup(g_pProject, pSystem) && !bOwn) continue;
    CStringArray arModules;
    SplitCString(arModules, pSystem->GetODUCombinationModels(), L"+");
    const int nRow = m_listSystem.InsertItem(m_listSystem.GetItemCount(), pSystem->GetSystemName());
    // The row keeps the bare pointer, which UpdateControllerQuantity and OnOK cast back; the
    // systems must therefore outlive the dialog.
    m_listSystem.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pSystem));
    CString szText;
    szText.Format(L"%d", static_cast<int>(arModules.GetSize()));
    m_listSystem.SetItemText(nRow, 1, szText);
    szText.Format(L"%d", pSystem->GetInUnitCount(1));
    m_listSystem.SetItemText(nRow, 2, szText);
  }
  if (m_pGroup == nullptr) return;
  for (int nRow = 0; nRow < m_listSystem.GetItemCount(); nRow++)
    m_listSystem.SetCheck(nRow, m_pGroup->IsHaveUnitSystem(reinterpret_cast<CUnitSystem*>(m_listSystem.GetItemData(nRow))));
}

void CCenterControllerDlg::InitControllerList() {
  m_listController.DeleteAllItems();
  m_listController.SetExtendedStyle(m_listController.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES |
                                    LVS_EX_GRIDLINES);
  m_listController.InsertColumn(0, TranslateString(L"\"Control model\""), LVCFMT_CENTER, 100);
  m_listController.InsertColumn(1, TranslateString(L"\"Quantity\""), LVCFMT_CENTER, 60);
  m_listController.InsertColumn(2, TranslateString(L"\"Note\""), LVCFMT_CENTER, 200);
  m_listController.InsertColumn(3, TranslateString(L"\"Max Qty\""), LVCFMT_CENTER, 200);
  CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  if (pCatalogue != nullptr) {
    for (const auto* pList : {&pCatalogue->m_ZPNArray, &pCatalogue->m_BMSArray}) {
      for (INT_PTR i = 0; i < pList->GetSize(); i++) {
        const CControlStyle& style = pList->GetAt(i);
        // Only styles with this flag get a row. A controller stored in the group but not listed
        // here is dropped by OK, which rebuilds the controllers from the rows.
        if (!style.m_bIsOnlyBrio) continue;
        const int nRow = m_listController.InsertItem(m_listController.GetItemCount(), style.m_szModel);
        m_listController.SetItemText(nRow, 1, L"0");
        // The notes in the user's language, as the other controller lists show them.
        m_listController.SetItemText(nRow, 2, style.m_szDesc.IsEmpty() ? CString() : TranslateString(style.m_szDesc));
        m_listController.SetItemText(nRow, 3, style.m_szDesc2.IsEmpty() ? CString() : TranslateString(style.m_szDesc2));
      }
    }
  }
  if (m_pGroup == nullptr) return;
  // The stored quantities are shown as saved; they are recalculated at the first click on a check
  // box or at OK.
  for (int nRow = 0; nRow < m_listController.GetItemCount(); nRow++) {
    HController entry;
    if (m_pGroup->FindHControllerByModel(m_listController.GetItemText(nRow, 0), entry)) {
      m_listController.SetCheck(nRow, entry.m_bCheck);
      CString szNum;
      szNum.Format(L"%d", entry.m_nNum);
      m_listController.SetItemText(nRow, 1, szNum);
    } else {
      m_listController.SetCheck(nRow, FALSE);
      m_listController.SetItemText(nRow, 1, L"0");
    }
  }
}

void CCenterControllerDlg::SetLanguage() {
  TranslateDialog(this, m_pGroup != nullptr ? L"\"Edit group\"" : L"\"New group\"",
                  {{IDC_STATIC_GROUP_NAME, L"\"Name\""}, {IDOK, L"\"Ok\""}, {IDCANCEL, L"\"Cancel\""}});
}

void CCenterControllerDlg::UpdateControllerQuantity() {
  const bool bFilling = m_bFilling;
  m_bFilling = true;
  // The systems must be in m_Work before the first CalculateQuantity call, which works on that
  // group. Its controllers are still the earlier ones until writeTicked runs.
  m_Work.RemoveAllUnitSystem();
  for (int nRow = 0; nRow < m_listSystem.GetItemCount(); nRow++) {
    auto* pSystem = reinterpret_cast<CUnitSystem*>(m_listSystem.GetItemData(nRow));
    if (m_listSystem.GetCheck(nRow) && pSystem != nullptr) m_Work.AddUnitSystem(pSystem);
  }
  // A need per so many of another model reads that model's quantity from the
  // working list: those rows come after the list holds the others' quantities.
  auto hasCustomRule = [this](const CString& szModel) {
    CCenterControllerCal cal(&m_Work);
    SControllerCal rule;
    return cal.FindRule(szModel, rule) && !rule.m_szCustomControllerModel.IsEmpty();
  };
  auto writeTicked = [this]() {
    m_Work.m_ArrayController.RemoveAll();
    for (int nRow = 0; nRow < m_listController.GetItemCount(); nRow++) {
      if (!m_listController.GetCheck(nRow)) continue;
      HController entry;
      entry.m_szModel = m_listController.GetItemText(nRow, 0);
      // At least 1: a row just ticked still shows 0 until its own pass and enters the working list
      // as 1.
      entry.m_nNum = std::max(1, _wtoi(m_listController.GetItemText(nRow, 1)));
      entry.m_bCheck = true;
      m_Work.m_ArrayController.Add(entry);
    }
  };
  // Pass 0 handles the rows without such a rule, pass 1 those with one. If a rule asks for one X
  // per so many Y and both are ticked, pass 0 finds Y's quantity, say 4, writeTicked stores it,
  // and pass 1 can reckon X from that 4.
  for (int nPass = 0; nPass < 2; nPass++) {
    for (int nRow = 0; nRow < m_listController.GetItemCount(); nRow++) {
      const CString szModel = m_listController.GetItemText(nRow, 0);
      if (hasCustomRule(szModel) != (nPass == 1)) continue;
      int nQuantity = 0;
      if (m_listController.GetCheck(nRow)) {
        CCenterControllerCal cal(&m_Work);
        nQuantity = cal.CalculateQuantity(szModel);
        if (nQuantity == 0) m_listController.SetCheck(nRow, FALSE);
      }
      CString szNum;
      szNum.Format(L"%d", nQuantity);
      m_listController.SetItemText(nRow, 1, szNum);
    }
    writeTicked();
  }
  m_bFilling = bFilling;
}

bool CCenterControllerDlg::IsCheckBoxClick(CListCtrl& list, const NMHDR* pNMHDR) {
  const auto* pNMLV = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // The state image bits hold the check box, so a mere change of selection or focus leaves them
  // equal and ends here.
  if (!(pNMLV->uChanged & LVIF_STATE) || !((pNMLV->uNewState ^ pNMLV->uOldState) & LVIS_STATEIMAGEMASK)) return false;
  const DWORD dwPos = GetMessagePos();
  // The position is in screen coordinates and can be negative on a monitor left of or above the
  // primary one. The cast to short keeps the sign: a low word of 0xFFF6 becomes -10, not 65526.
  CPoint pt(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
  list.ScreenToClient(&pt);
  UINT nFlags = 0;
  const int nItem = list.HitTest(pt, &nFlags);
  // Ticks set by code or with the space bar fail this test unless the pointer happens to be over
  // that box; OnOK recalculates, so such ticks still count in the end.
  return nItem == pNMLV->iItem && (nFlags & LVHT_ONITEMSTATEICON) != 0;
}

void CCenterControllerDlg::OnLvnItemchangedListSystem(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling || !IsCheckBoxClick(m_listSystem, pNMHDR)) return;
  UpdateControllerQuantity();
}

void CCenterControllerDlg::OnLvnItemchangedListController(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (m_bFilling || !IsCheckBoxClick(m_listController, pNMHDR)) return;
  const int nItem = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
  bool bAnySystem = false;
  for (int nRow = 0; nRow < m_listSystem.GetItemCount(); nRow++) bAnySystem = bAnySystem || m_listSystem.GetCheck(nRow);
  // This only informs: the update below still runs, and a need of 0 would remove the tick there.
  if (!bAnySystem) _3MessageBox(TranslateString(L"\"Please select the system.\""));
  // The notification comes after the change, so GetCheck gives the new state. The quantities go
  // first, since they may untick rows, and the exclusion test then sees the ticks that remain. In
  // a conflict the row just clicked gives way, not the older one.
  if (m_listController.GetCheck(nItem)) {
    UpdateControllerQuantity();
    if (IsMutexControllerSelected()) m_listController.SetCheck(nItem, FALSE);
  } else {
    UpdateControllerQuantity();
  }
}

void CCenterControllerDlg::OnNMClickListSystem(NMHDR*, LRESULT* pResult) { *pResult = 0; }

// The name is read when OK is pressed; a change does nothing.
void CCenterControllerDlg::OnEnChangeEditName() {}

CStringArray CCenterControllerDlg::CheckedModels() {
  CStringArray arModels;
  for (int nRow = 0; nRow < m_listController.GetItemCount(); nRow++)
    if (m_listController.GetCheck(nRow)) arModels.Add(m_listController.GetItemText(nRow, 0));
  return arModels;
}

// Each filled table row lists models that exclude each other, joined by plus signs. The ticked
// models are run through the list; the first hit is remembered and the second raises the message.
// With B and C ticked, a list A+B+C names B and C. Only the first conflict found is reported.
BOOL CCenterControllerDlg::IsMutexControllerSelected() {
  const CStringArray arChecked = CheckedModels();
  try {
    CAdoRecordSet rs;
    // A table that cannot be read counts as no conflict, so a database failure does not keep the
    // user from finishing.
    if (!OpenProductQuery(rs, CString(L"select * from ") + kMutexTable)) return FALSE;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szNotMatch;
      rs.GetValueString(szNotMatch, L"not_match_controller_model");
      if (szNotMatch.IsEmpty()) continue;
      CStringArray arPieces;
      SplitCString(arPieces, szNotMatch, L"+");
      CString szFirst;
      bool bFirst = false;
      for (const CString& szModel : arChecked) {
        bool bHit = false;
        for (const CString& szPiece : arPieces) bHit = bHit || szPiece == szModel;
        if (!bHit) continue;
        if (!bFirst) {
          szFirst = szModel;
          bFirst = true;
          continue;
        }
        CString szText;
        szText.Format(L"%s and %s can't be selected at same time.", szFirst.GetString(), szModel.GetString());
        _3MessageBox(szText);
        return TRUE;
      }
    }
  } catch (const _com_error&) {
    return FALSE;
  }
  return FALSE;
}

// One ticked partner out of the list is enough: with partners A+B, ticking B satisfies the rule,
// while the model itself does not count. A missing row, an empty list or a failed query also
// passes, so only a rule that was read can refuse.
BOOL CCenterControllerDlg::IsCanMatchControllerSelected(CString szModel) {
  CString szCanMatch;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * from ") + kMutexTable + L" where [model] = " + SqlQuoted(szModel)))
      return TRUE;
    if (rs.IsEOF()) return TRUE;
    rs.GetValueString(szCanMatch, L"can_match_controller_model");
  } catch (const _com_error&) {
    return TRUE;
  }
  CStringArray arPieces;
  SplitCString(arPieces, szCanMatch, L"+");
  if (arPieces.GetSize() == 0) return TRUE;
  for (const CString& szChecked : CheckedModels()) {
    if (szChecked == szModel) continue;
    for (const CString& szPiece : arPieces)
      if (szPiece == szChecked) return TRUE;
  }
  CString szList = szCanMatch;
  szList.Replace(L"+", TranslateString(L"\" or \""));
  CString szText;
  szText.Format(L"%s must be match with %s.", szModel.GetString(), szList.GetString());
  _3MessageBox(szText);
  return FALSE;
}

BOOL CCenterControllerDlg::IsAllCanMatchControllerSelected() {
  for (const CString& szModel : CheckedModels())
    if (!IsCanMatchControllerSelected(szModel)) return FALSE;
  return TRUE;
}

BOOL CCenterControllerDlg::CheckControllerRules() {
  // Both tests run before the result is formed, so the user can get the exclusion and the partner
  // message in one attempt; joining the calls with && would drop the second.
  const BOOL bMutex = IsMutexControllerSelected();
  const BOOL bCanMatch = IsAllCanMatchControllerSelected();
  return !bMutex && bCanMatch;
}

BOOL CCenterControllerDlg::IsUnitSystemInAnyGroup(CProject* pProject, CUnitSystem* pSystem) {
  if (pProject == nullptr) return FALSE;
  for (INT_PTR i = 0; i < pProject->m_CenterControllers.GetSize(); i++) {
    CCenterControlGroup* pGroup = pProject->m_CenterControllers[i];
    if (pGroup != nullptr && pGroup->IsHaveUnitSystem(pSystem)) return TRUE;
  }
  return FALSE;
}

// Tries CGroup1, CGroup2 and so on until a name is free: with CGroup1 and CGroup3 taken it returns
// CGroup2. Without a project the first name is returned.
CString CCenterControllerDlg::GetNewGroupName() {
  CString szName;
  for (int n = 1;; n++) {
    szName.Format(L"%s%d", L"CGroup", n);
    if (g_pProject == nullptr || !g_pProject->m_CenterControllers.IsHaveGroupName(szName)) return szName;
  }
}

void CCenterControllerDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pGroup == nullptr) return;
  // Brings in ticks that the click handlers ignored and may untick rows that need nothing, so it
  // has to run before the rows are read below.
  UpdateControllerQuantity();
  m_Work.RemoveAllUnitSystem();
  m_Work.setGroupName(m_szName);
  m_Work.m_ArrayController.RemoveAll();
  for (int nRow = 0; nRow < m_listController.GetItemCount(); nRow++) {
    if (!m_listController.GetCheck(nRow)) continue;
    HController entry;
    entry.m_szModel = m_listController.GetItemText(nRow, 0);
    entry.m_nNum = std::max(1, _wtoi(m_listController.GetItemText(nRow, 1)));
    entry.m_bCheck = true;
    entry.m_nType = -1;
    entry.m_bIsStandard = 0;
    m_Work.m_ArrayController.Add(entry);
  }
  for (int nRow = 0; nRow < m_listSystem.GetItemCount(); nRow++) {
    auto* pSystem = reinterpret_cast<CUnitSystem*>(m_listSystem.GetItemData(nRow));
    if (m_listSystem.GetCheck(nRow) && pSystem != nullptr) m_Work.AddUnitSystem(pSystem);
  }
  // The rules read the ticks of the list, not m_Work. A refusal leaves the dialog open and
  // m_pGroup as it was; the next OK builds m_Work anew.
  if (!CheckControllerRules()) return;
  CopyGroup(*m_pGroup, m_Work);
  EndDialog(IDOK);
}
