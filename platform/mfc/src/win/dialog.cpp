// CDialog's behaviour that needs no Qt: construction, the modal run with its
// scripted responder loop, ending, the dialog keyboard (Enter, Escape), the
// default button and AfxMessageBox's choice of icon. Creation from a template,
// focus moves and the message box itself are the Qt peers' (qt/win/dialog.cpp).
#include <utility>
#include <vector>

#include "mfclayer.h"
#include "port/inputhold.h"

namespace {

// A button window (class "Button") of the given BS_ type.
bool IsButtonOfType(HWND hWnd, UINT nType) {
  wchar_t cls[16]{};
  if (hWnd == nullptr || GetClassNameW(hWnd, cls, 16) == 0 || _wcsicmp(cls, L"Button") != 0) return false;
  return (static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE)) & BS_TYPEMASK) == nType;
}

// The push buttons of a dialog with their texts, for the responder's request.
std::vector<std::pair<int, CString>> PushButtons(HWND hWnd) {
  std::vector<std::pair<int, CString>> out;
  for (HWND h = GetWindow(hWnd, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!IsButtonOfType(h, BS_PUSHBUTTON) && !IsButtonOfType(h, BS_DEFPUSHBUTTON) && !IsButtonOfType(h, BS_OWNERDRAW))
      continue;
    CString text;
    if (CWnd* pButton = CWnd::FromHandle(h)) pButton->GetWindowText(text);
    out.emplace_back(GetDlgCtrlID(h), text);
  }
  return out;
}

// The windows a modal disables while it waits: its owner and each top-level
// window the owner belongs to (a message box over a property dialog keeps the
// main window from a person's clicks too), up to one that is disabled already
// (an outer modal waits over it and over those it belongs to).
std::vector<HWND> WindowsToDisable(HWND hOwnerTop) {
  std::vector<HWND> windows;
  for (HWND h = hOwnerTop; h != nullptr && ::IsWindowEnabled(h) && windows.size() < 64;) {
    windows.push_back(h);
    h = ::GetParent(h);
    while (h != nullptr && (static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE)) & WS_CHILD)) h = ::GetParent(h);
  }
  return windows;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {
  m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
  m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  if (pParentWnd) m_pParentWnd = pParentWnd;
  m_bModal = FALSE;
  m_bEnded = FALSE;
  return CreateFromTemplate_(m_pParentWnd, FALSE);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
  // The controls get their values before the dialog shows.
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = TRUE;
  if (m_bModal) {
    port::qt::EndModalLoopsAbove(m_hWnd);
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  CWnd* pWnd = CWnd::FromHandle(hDlg);
  if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) return FALSE;
  static_cast<CDialog*>(pWnd)->EndDialog(static_cast<int>(nResult));
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  port::qt::EnsureApplication();
  // The modal this one would run inside is ending: so does this one, unseen.
  if (port::qt::ModalLoopsClosing()) return IDCANCEL;
  CWnd* pParent = m_pParentWnd;
  if (pParent == nullptr) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain != this && pMain->m_hWnd) pParent = pMain;
  }
  CWnd* pOwnerTop = pParent ? pParent->GetTopLevelParent() : nullptr;
  if (pOwnerTop && pOwnerTop->m_hWnd && !port::qt::SeenOnScreen(pOwnerTop->m_hWnd)) {
    // An owner nobody sees (the host's hidden window): the dialog belongs to
    // the window that owner's last modal runs in, which it then disables, as
    // the framework picks a dialog's owner.
    HWND hPopup = port::qt::LastActivePopup(pOwnerTop->m_hWnd);
    // A window that shows work under way (a progress window, placed where
    // it does not hide the page) is no place for a box the work shows: the
    // box stands over the window the work belongs to.
    while (hPopup != nullptr && port::HoldsInputFor(hPopup) && ::GetWindow(hPopup, GW_OWNER) != nullptr)
      hPopup = ::GetWindow(hPopup, GW_OWNER);
    if (CWnd* pPopup = CWnd::FromHandlePermanent(hPopup); pPopup && pPopup != this && pPopup != pOwnerTop)
      pParent = pOwnerTop = pPopup;
  }
  HWND hOwnerTop = pOwnerTop ? pOwnerTop->m_hWnd : nullptr;
  const std::vector<HWND> disabled = WindowsToDisable(hOwnerTop);
  for (HWND h : disabled) ::EnableWindow(h, FALSE);
  auto restoreOwner = [&]() {
    for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
      if (IsWindow(*it)) ::EnableWindow(*it, TRUE);
    if (!disabled.empty() && IsWindow(hOwnerTop)) ::SetActiveWindow(hOwnerTop);
  };
  m_bModal = TRUE;
  m_bEnded = FALSE;
  m_nModalResult = -1;
  if (!CreateFromTemplate_(pParent, TRUE)) {
    m_bModal = FALSE;
    restoreOwner();
    return -1;
  }
  HWND hWnd = m_hWnd;
  if (!m_bEnded) ShowWindow(SW_SHOW);
  if (!m_bEnded && IsWindow(hWnd)) {
    port::CModalRequest req;
    req.kind = port::ModalKind::Dialog;
    req.nIDTemplate = m_nIDTemplate;
    if (m_lpszTemplateName && !IS_INTRESOURCE(m_lpszTemplateName)) req.strTemplateName = m_lpszTemplateName;
    req.pWnd = this;
    bool bScripted = port::GetModalResponder() != nullptr || port::win::NoUserCanAnswer();
    if (bScripted) {
      int nRounds = 0;
      while (!m_bEnded && IsWindow(hWnd)) {
        GetWindowText(req.strCaption);
        req.buttons = PushButtons(hWnd);
        port::CModalReply reply;
        port::AskResponder(req, reply);
        if (m_bEnded || !IsWindow(hWnd)) break;
        if (reply.nResult != 0) {
          int id = static_cast<int>(reply.nResult);
          HWND hButton = ::GetDlgItem(hWnd, id);
          if (hButton && !::IsWindowEnabled(hButton)) {
            port::ReportModalFailure(L"the scripted answer presses a disabled button of " + req.Describe());
            EndDialog(IDCANCEL);
            break;
          }
          SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
        }
        if (++nRounds > 50 && !m_bEnded) {
          port::ReportModalFailure(L"the dialog did not close after 50 scripted answers: " + req.Describe());
          EndDialog(IDCANCEL);
        }
      }
    } else if (port::qt::RunModalLoop(hWnd, &m_bEnded)) {
      m_nModalResult = IDCANCEL;  // closed with the modal it ran inside
    }
  }
  INT_PTR nResult = m_nModalResult;
  // The windows it waited over take input again and its owner takes the
  // activation while the modal still shows: hidden first, it would leave the
  // keyboard to whatever the window system (a window manager's focus
  // fallback) chooses, and the owner's later request could come too late.
  restoreOwner();
  if (IsWindow(hWnd)) {
    ::ShowWindow(hWnd, SW_HIDE);
    ::DestroyWindow(hWnd);
  }
  m_bModal = FALSE;
  return nResult;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // A command (a menu item's id, not a control's notification nor a system
  // command) that the dialog does not handle goes to its parent or owner, and
  // last to the application, as the framework routes it: a page or a start
  // window hosted by the main window reaches the main window's handlers.
  if ((nCode != CN_COMMAND && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) || !(nID & 0x8000) || nID >= 0xF000) return FALSE;
  CWnd* pOwner = GetParent();
  if (pOwner != nullptr && pOwner != this && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) return IsDialogMessage(pMsg);
  return FALSE;
}

BOOL CDialog::IsDialogMessage(LPMSG lpMsg) {
  if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_CHAR) return FALSE;
  WPARAM vk = lpMsg->wParam;
  CWnd* pFocus = CWnd::FromHandle(lpMsg->hwnd);
  if (pFocus == nullptr || (pFocus != this && !IsChild(pFocus))) return FALSE;
  // A control that wants every key keeps it.
  if (pFocus != this) {
    UINT code = static_cast<UINT>(pFocus->SendMessage(WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(lpMsg)));
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return FALSE;
  }
  if (lpMsg->message == WM_CHAR) return (vk == VK_RETURN || vk == VK_ESCAPE) ? TRUE : FALSE;
  if (vk != VK_ESCAPE && vk != VK_RETURN) return FALSE;
  // A page inside another dialog (a child with DS_CONTROL) is no dialog that
  // ends: Enter and Escape go to the dialog it lies in, as Windows' dialog
  // manager sends them (Enter on a page's field takes the value and leaves the
  // page where it is).
  CDialog* pDialog = this;
  for (int n = 0; n < 16 && (pDialog->GetStyle() & (WS_CHILD | DS_CONTROL)) == static_cast<DWORD>(WS_CHILD | DS_CONTROL);
       ++n) {
    CWnd* pParent = pDialog->GetParent();
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CDialog))) break;
    pDialog = static_cast<CDialog*>(pParent);
  }
  if (vk == VK_ESCAPE) {
    // Escape reaches a window only while no dialog of it is open: one that
    // does not have the keyboard (a click on this window took it) comes to the
    // front instead of this window being cancelled (the main window's Cancel
    // asks whether to leave the program).
    if (!(pDialog->GetStyle() & WS_CHILD))
      if (HWND hOpen = port::qt::OpenDialogOf(pDialog->m_hWnd)) {
        ::SetActiveWindow(hOpen);
        return TRUE;
      }
    HWND hCancel = ::GetDlgItem(pDialog->m_hWnd, IDCANCEL);
    if (hCancel == nullptr || ::IsWindowEnabled(hCancel))
      pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(hCancel));
    return TRUE;
  }
  if (pFocus != this && pFocus->IsKindOf(RUNTIME_CLASS(CButton))) {
    // A push button with the focus is pressed, in the dialog it belongs to.
    UINT t = pFocus->GetStyle() & BS_TYPEMASK;
    if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW) {
      if (pFocus->IsWindowEnabled())
        pFocus->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(pFocus->GetDlgCtrlID(), BN_CLICKED),
                                         reinterpret_cast<LPARAM>(pFocus->m_hWnd));
      return TRUE;
    }
  }
  const int id = static_cast<int>(pDialog->m_nDefID);
  HWND hButton = ::GetDlgItem(pDialog->m_hWnd, id);
  if (hButton == nullptr || ::IsWindowEnabled(hButton))
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
  return TRUE;
}

void CDialog::SetDefID(UINT nID) {
  HWND hOld = ::GetDlgItem(m_hWnd, static_cast<int>(m_nDefID));
  m_nDefID = nID;
  if (IsButtonOfType(hOld, BS_DEFPUSHBUTTON)) ::SendMessageW(hOld, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  HWND hNew = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
  if (IsButtonOfType(hNew, BS_PUSHBUTTON)) ::SendMessageW(hNew, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

DWORD CDialog::GetDefID() const { return MAKELONG(m_nDefID, 0x534B); }  // DC_HASDEFID in the high word

void CDialog::MapDialogRect(LPRECT lpRect) const {
  lpRect->left = port::DluToPixelX(lpRect->left);
  lpRect->right = port::DluToPixelX(lpRect->right);
  lpRect->top = port::DluToPixelY(lpRect->top);
  lpRect->bottom = port::DluToPixelY(lpRect->bottom);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return ::MessageBoxW(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
      case MB_YESNO:
      case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
      default: break;
    }
  }
  CWnd* pMain = AfxGetMainWnd();
  return ::MessageBoxW(CWnd::GetSafeHwnd(pMain), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString s;
  s.Format(L"Message %u", nIDPrompt);
  return AfxMessageBox(s, nType, nIDHelp);
}
