/*
 * Copies the controller entries of one indoor unit to the units picked in a list of the project's
 * other indoor units. InitList fills the list and keeps each unit's pointer as row data;
 * OnBnClickedButtonCopy reads the three boxes and rewrites the picked units' arrays, with
 * KindTicked and KindBoxed deciding per entry. The row data are bare pointers into the project, so
 * the listed units must stay alive as long as the dialog is open.
 */
#include "CopyControlDlg.h"

#include "DialogTexts.h"
#include "InUnitMap.h"
#include "Language.h"
#include "Project.h"
#include "UnitSystem.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_CopyControlDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_COPY_CONTROL, 0, 0, 303, 173, L"Copy to...", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   GROUPBOX(L"Copy controller to ...", IDC_GROUP_COPY_TO, 6, 3, 290, 147),
                   AUTOCHECKBOX(L"RC", IDC_CHECK_RC, 19, 13, 74, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"VXK", IDC_CHECK_VXK, 110, 13, 84, 10, WS_TABSTOP),
                   AUTOCHECKBOX(L"ASSY", IDC_CHECK_ASSY, 222, 13, 70, 10, WS_TABSTOP),
                   CONTROL(L"", IDC_LIST_COPY_UNITS, WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
                           13, 27, 275, 119),
                   PUSHBUTTON(L"Copy to", IDC_BUTTON_COPY, 82, 153, 50, 14, WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 160, 153, 50, 14, WS_TABSTOP),
               }),
    });

// A text through the language's own lookup; the key itself without a language.
CString CopyText(const wchar_t* szKey) { return g_pLanguage ? g_pLanguage->_GETString(szKey, CString()) : CString(szKey); }

// Whether the boxes take entries of the kind: wired controllers come with the
// group controllers chosen among them (kinds 1 and 4); other kinds are always
// copied and never removed.
bool KindTicked(int nType, BOOL bVXK, BOOL bRC, BOOL bASSY) {
  // A kind without a box answers false like an unticked one, which keeps the removal loop from
  // touching it.
  switch (nType) {
    case 0: return bRC != FALSE;
    case 1:
    case 4: return bVXK != FALSE;
    case 2: return bASSY != FALSE;
    default: return false;
  }
}

// Separates "unticked" from "has no box", which KindTicked cannot do. The kinds here must match
// its cases: one missing here would be copied even with its box unticked.
bool KindBoxed(int nType) { return nType == 0 || nType == 1 || nType == 2 || nType == 4; }

}  // namespace

BEGIN_MESSAGE_MAP(CCopyControlDlg, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_COPY, &CCopyControlDlg::OnBnClickedButtonCopy)
  ON_BN_CLICKED(IDCANCEL, &CCopyControlDlg::OnBnClickedCancel)
END_MESSAGE_MAP()

CCopyControlDlg::CCopyControlDlg(CInUnitMap* pInUnitMap, CWnd* pParent)
    : CDialog(IDD_COPY_CONTROL, pParent), m_pInUnitMap(pInUnitMap) {}

CCopyControlDlg::~CCopyControlDlg() = default;

void CCopyControlDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ties m_List to its control. CDialog::OnInitDialog runs this exchange, so the list can be used
  // only after that call.
  DDX_Control(pDX, IDC_LIST_COPY_UNITS, m_List);
  DDX_Check(pDX, IDC_CHECK_VXK, m_bVXK);
  DDX_Check(pDX, IDC_CHECK_RC, m_bRC);
  DDX_Check(pDX, IDC_CHECK_ASSY, m_bASSY);
}

BOOL CCopyControlDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(CopyText(L"Copy to..."));
  SetDlgItemText(IDC_GROUP_COPY_TO, CopyText(L"Copy controller to ..."));
  SetDlgItemText(IDC_BUTTON_COPY, CopyText(L"Copy to"));
  SetDlgItemText(IDCANCEL, CopyText(L"Cancel"));
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_List.InsertColumn(0, TranslateString(L"\"Group\""), LVCFMT_CENTER, 120);
  m_List.InsertColumn(1, TranslateString(L"\"System Name\""), LVCFMT_CENTER, 120);
  // The members are set first and then pushed to the boxes; UpdateData(TRUE) in the copy handler
  // brings them back.
  m_bVXK = m_bRC = m_bASSY = TRUE;
  UpdateData(FALSE);
  TranslateDialog(this, nullptr,
                  {{IDC_CHECK_VXK, L"\"VXK\""}, {IDC_CHECK_RC, L"\"RC\""}, {IDC_CHECK_ASSY, L"\"ASSY\""}});
  InitList();
  return TRUE;
}

void CCopyControlDlg::InitList() {
  if (g_pProject == nullptr) return;
  for (INT_PTR s = 0; s < g_pProject->m_ArrayUnitSystem.GetSize(); s++) {
    CUnitSystem* pSystem = g_pProject->m_ArrayUnitSystem[s];
    if (pSystem == nullptr) continue;
    for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
      CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
      // The type test is what makes the cast below valid; the source itself is left out as a
      // target.
      if (pNode == nullptr || pNode->getType() != EQUIPMENT_IN || pNode == m_pInUnitMap) continue;
      auto* pUnit = static_cast<CInUnitMap*>(pNode);
      const CString szSystem = pSystem->GetSystemName();
      CString szLabel;
      // System "S1", zone 2, no stored number, prefix "IDU" and number 3 give "S1-2-IDU3".
      szLabel.Format(L"%s-%d", szSystem.GetString(), pUnit->m_nControlZoneNo);
      CString szNo = pUnit->m_szNo;
      if (szNo.IsEmpty()) szNo.Format(L"%s%d", g_pProject->m_szIndoorUnitPrefix.GetString(), pUnit->GetNo());
      szLabel += L"-" + szNo;
      const int nRow = m_List.InsertItem(m_List.GetItemCount(), szSystem);
      m_List.SetItemText(nRow, 1, szLabel);
      m_List.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pUnit));
    }
  }
}

void CCopyControlDlg::OnBnClickedButtonCopy() {
  if (!UpdateData(TRUE)) return;
  // With no row picked the dialog stays open.
  if (m_List.GetSelectedCount() == 0) return;
  for (POSITION pos = m_List.GetFirstSelectedItemPosition(); pos != nullptr;) {
    auto* pTarget = reinterpret_cast<CInUnitMap*>(m_List.GetItemData(m_List.GetNextSelectedItem(pos)));
    if (pTarget == nullptr) continue;
    HArrayController& target = pTarget->m_ArrayStandardController;
    // RemoveAt moves the following entries down, so the index advances only when an entry is kept;
    // otherwise the one after a removed entry would be skipped.
    for (INT_PTR i = 0; i < target.GetSize();) {
      if (KindTicked(target[i].m_nType, m_bVXK, m_bRC, m_bASSY))
        target.RemoveAt(i);
      else
        i++;
    }
    if (m_pInUnitMap == nullptr) continue;
    const HArrayController& source = m_pInUnitMap->m_ArrayStandardController;
    for (INT_PTR i = 0; i < source.GetSize(); i++) {
      const int nType = source[i].m_nType;
      // Ticked kinds were cleared above and are now replaced by the source's. With the RC box
      // unticked, a source entry of kind 0 is held back and the target keeps its own, while kind
      // 3, which has no box, is added.
      if (KindBoxed(nType) && !KindTicked(nType, m_bVXK, m_bRC, m_bASSY)) continue;
      target.Add(source[i]);
    }
  }
  EndDialog(IDOK);
}

void CCopyControlDlg::OnBnClickedCancel() { EndDialog(IDCANCEL); }
