// The property dialog base.
#include "PropertyDlg.h"

#include "afxcmn.h"

// Base for property dialogs that remembers which window to repaint and can tell whether the user
// changed a control. Create makes the parent the window to repaint. NoteShownControls stores a
// text snapshot of the controls and ControlsChangedSinceShown compares a new one with it, so the
// snapshot must be taken after the controls are filled.
DIAGRAM_NAMESPACE_BEGIN

CPropertyDlg::CPropertyDlg(UINT templateId, CWnd* parent) : CDiagramDialogBase(templateId, parent) {}

CPropertyDlg::~CPropertyDlg() = default;

BOOL CPropertyDlg::Create(UINT templateId, CWnd* parent) {
  const BOOL result = CDiagramDialogBase::Create(templateId, parent);
  SetRedrawWnd(parent);
  return result;
}

CWnd* CPropertyDlg::GetRedrawWnd() { return m_redrawWnd; }
void CPropertyDlg::SetRedrawWnd(CWnd* redrawWnd) { m_redrawWnd = redrawWnd; }

// Gives one "id:state" text per supported child. A combo box with id 1001 showing "Red" at index 2
// gives "1001:Red#2", and a list row 0 both selected and ticked adds "s0c0".
std::vector<CString> CPropertyDlg::ControlStates() const {
  std::vector<CString> states;
  if (m_hWnd == nullptr) return states;
  // Children come in Z order, and the comparison of snapshots depends on that order.
  for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetNextWindow(GW_HWNDNEXT)) {
    wchar_t szClass[32] = {};
    ::GetClassNameW(pChild->GetSafeHwnd(), szClass, 32);
    const CString szKind(szClass);
    CString szState;
    if (szKind.CompareNoCase(L"Edit") == 0) {
      pChild->GetWindowText(szState);
    } else if (szKind.CompareNoCase(L"ComboBox") == 0) {
      pChild->GetWindowText(szState);
      szState.AppendFormat(L"#%d", static_cast<int>(pChild->SendMessage(CB_GETCURSEL, 0, 0)));
    } else if (szKind.CompareNoCase(L"Button") == 0) {
      szState.Format(L"%d", static_cast<int>(pChild->SendMessage(BM_GETCHECK, 0, 0)));
    } else if (szKind.CompareNoCase(L"ListBox") == 0) {
      szState.Format(L"%d", static_cast<int>(pChild->SendMessage(LB_GETCURSEL, 0, 0)));
    } else if (auto* pList = dynamic_cast<CListCtrl*>(pChild)) {
      // The rows chosen, and the ticked ones where the list has ticks.
      for (int i = 0; i < pList->GetItemCount(); i++) {
        if (pList->GetItemState(i, LVIS_SELECTED) != 0) szState.AppendFormat(L"s%d", i);
        if ((pList->GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0 && pList->GetCheck(i)) szState.AppendFormat(L"c%d", i);
      }
    } else {
      // Other controls, such as labels, get no entry, so changing their text does not count as a
      // change.
      continue;
    }
    CString szEntry;
    szEntry.Format(L"%d:", pChild->GetDlgCtrlID());
    states.push_back(szEntry + szState);
  }
  return states;
}

void CPropertyDlg::NoteShownControls() { m_shownControls = ControlStates(); }

bool CPropertyDlg::ControlsChangedSinceShown() const {
  // A hidden or not yet created dialog reports no change, whatever its controls hold.
  if (m_hWnd == nullptr || !IsWindowVisible()) return false;
  return ControlStates() != m_shownControls;
}

void CPropertyDlg::Redraw() {
  if (m_redrawWnd && m_redrawWnd->m_hWnd) m_redrawWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

DIAGRAM_NAMESPACE_END
