// Command targets, message maps and the routing of window messages: the window
// procedure, commands, notifications and their reflection to the sending control.
#include "mfclayer.h"

// Turns window messages into calls of message-map handlers. CallWndProc pushes the message on a
// per-thread stack and enters WindowProc, which tries OnWndMsg and falls back to DefWindowProc.
// Commands and notifications pass through OnCommand or OnNotify, which offer a control's message
// to that control first and then search the maps through OnCmdMsg. Default and ReflectLastMsg take
// the message from the top of the stack, not from their arguments, so they only work while
// CallWndProc is running. CCmdUI sends its update requests along the same command route under a
// code of their own.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace port {
// The halves are read as signed numbers, so a point left of or above the origin survives: x = -10
// stays -10, where LOWORD would give 65526.
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }
CWnd* WndOf(WPARAM wParam) { return CWnd::FromHandle(reinterpret_cast<HWND>(wParam)); }
CWnd* WndOfL(LPARAM lParam) { return CWnd::FromHandle(reinterpret_cast<HWND>(lParam)); }
CDC* DCOf(WPARAM wParam) { return wParam ? CDC::FromHandle(reinterpret_cast<HDC>(wParam)) : nullptr; }
}  // namespace port

namespace port::win {

namespace {
// Each thread has its own stack. A message sent from inside a handler goes on top, so the last
// element is the innermost message.
std::vector<MsgFrame>& Frames() {
  static thread_local std::vector<MsgFrame> s_frames;
  return s_frames;
}
}  // namespace

// A null window yields 0 and leaves *pbDefaulted unwritten.
LRESULT CallWndProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool* pbDefaulted) {
  if (pWnd == nullptr) return 0;
  HWND hWnd = pWnd->m_hWnd;
  Frames().push_back({hWnd, message, wParam, lParam, false});
  // The frame is found again by position, not by reference, because nested calls push onto the
  // same vector and may reallocate it. For a message sent from inside another, depth is 2 and its
  // frame sits at index 1.
  size_t depth = Frames().size();
  LRESULT lResult = pWnd->WindowProc(message, wParam, lParam);
  bool bDefaulted = Frames().size() >= depth ? Frames()[depth - 1].bDefaulted : false;
  // Drops this frame and whatever still lies above it, so the outer message is current again.
  Frames().resize(depth - 1);
  if (pbDefaulted) *pbDefaulted = bDefaulted;
  return lResult;
}

// The pointer leads into the vector, so read it before another message is dispatched: the next
// push may move the frames.
const MsgFrame* CurrentMsg() { return Frames().empty() ? nullptr : &Frames().back(); }

// Marks the innermost frame only, and only if window and message both agree. Default processing of
// some other message sent directly therefore doesn't count for the current one.
void MarkDefaulted(HWND hWnd, UINT message) {
  auto& f = Frames();
  if (!f.empty() && f.back().hWnd == hWnd && f.back().message == message) f.back().bDefaulted = true;
}

// Takes back an earlier mark, so CallWndProc reports the message as not defaulted. It has to come
// after the mark, since a later MarkDefaulted would set the flag again.
void ClearDefaulted(HWND hWnd, UINT message) {
  auto& f = Frames();
  if (!f.empty() && f.back().hWnd == hWnd && f.back().message == message) f.back().bDefaulted = false;
}

}  // namespace port::win

// ---------------------------------------------------------------------------
// CCmdTarget

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root map holds nothing but the end marker, and its null base function ends the walk in
  // FindMessageEntry.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, port::AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Walks from the map of the object's own class towards the root and returns the first match, so a
// derived class's entry hides one of its base. Within a map the earlier entry wins.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != port::AfxSig_end; ++e) {
      if (e->nMessage != nMessage) continue;
      // Update requests compare the full code, others just the low 16 bits. Notification codes are
      // negative and arrive cut to a word, so -2 must match 0xFFFE. CN_UPDATE_COMMAND_UI is -1,
      // and comparing its low word alone would confuse it with a notification whose code is -1.
      if (nCode == CN_UPDATE_COMMAND_UI || e->nCode == CN_UPDATE_COMMAND_UI) {
        if (e->nCode != nCode) continue;
      } else if (static_cast<WORD>(e->nCode) != static_cast<WORD>(nCode)) {
        continue;
      }
      // The range includes both ends. Plain window messages are looked up with ID 0, so their
      // entries need a range that contains 0.
      if (nID < e->nID || nID > e->nLastID) continue;
      return e;
    }
    if (pMap->pfnGetBaseMap == nullptr) break;
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = WM_COMMAND;
  UINT nCodeLow = static_cast<UINT>(nCode);
  // The update code must not be split: its high word would be taken for a message number.
  if (static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) {
    // Other codes carry the message in the high word and the notification code in the low word. A
    // high word of 0 is a command or a plain control notification and stands for WM_COMMAND.
    nMsg = HIWORD(static_cast<UINT>(nCode));
    nCodeLow = LOWORD(static_cast<UINT>(nCode));
    if (nMsg == 0) nMsg = WM_COMMAND;
  }
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(nMsg, nCodeLow, nID);
  if (e == nullptr) return FALSE;
  // With pHandlerInfo the call is a question only: it names the target and returns without running
  // the handler.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  LRESULT lDummy = 0;
  switch (e->nSig) {
    case port::AfxSig_cmdUI: {
      CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
      // Cleared before the call, so finding a handler normally ends the routing. A handler that
      // sets it again makes this return FALSE, as if nothing had been found.
      pCmdUI->m_bContinueRouting = FALSE;
      e->pfn(this, nID, reinterpret_cast<LPARAM>(pCmdUI), &lDummy);
      return !pCmdUI->m_bContinueRouting;
    }
    case port::AfxSig_notify:
    case port::AfxSig_notifyId:
    case port::AfxSig_notifyEx: {
      AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
      LRESULT lLocal = 0;
      // The handler gets a valid place for its result even when the sender supplied none.
      LRESULT* pResult = pNotify && pNotify->pResult ? pNotify->pResult : &lLocal;
      return e->pfn(this, nID, reinterpret_cast<LPARAM>(pNotify ? pNotify->pNMHDR : nullptr), pResult);
    }
    default:
      return e->pfn(this, nID, 0, &lDummy);
  }
}

// ---------------------------------------------------------------------------
// CCmdUI

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther) {
    m_pOther->EnableWindow(bOn);
  }
  // Set even when there is neither menu nor control, since DoUpdate reads it to learn that a
  // handler has made its decision.
  m_bEnableChanged = TRUE;
}

// A menu item knows only checked or not, so 2 shows as checked there, while a button receives the
// value unchanged. Controls that aren't a CButton are left alone.
void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther && m_pOther->IsKindOf(RUNTIME_CLASS(CButton))) {
    static_cast<CButton*>(m_pOther)->SetCheck(nCheck);
  }
}

// Goes through SetCheck, so a subclass that overrides SetCheck catches radio updates too.
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu) {
    // ModifyMenu replaces the item's flags along with its text. Without carrying the old state
    // over, a grayed item would become enabled when its text changes.
    UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (nState & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), m_nID,
                        lpszText);
  } else if (m_pOther) {
    m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Items without a command ID have nothing to route and count as done.
  if (m_nID == 0 || pTarget == nullptr) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // Automatic disabling applies only if no update handler took the request and none called Enable,
  // even one that let the routing continue.
  if (!bResult && bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    // Asks whether a command handler exists without running it. An item that has one but no update
    // handler keeps its present state.
    if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
  }
  return bResult;
}

// ---------------------------------------------------------------------------
// CWnd: the window procedure and routing

// As in MFC, every window routes these to its handlers, which reflect them to the
// control that asked (owner drawing, colours, scroll bars).
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  // Default processing runs only for unhandled messages. A handler that also wants it must call
  // Default itself.
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  BOOL bHandled = FALSE;
  if (message == WM_COMMAND) {
    bHandled = OnCommand(wParam, lParam);
    // This result reaches the caller only if OnCommand handled the message, because pResult is
    // written at the end for handled messages alone.
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // A notification without a header or sender goes on to DefWindowProc, so OnNotify may use the
    // header unchecked.
    if (pNMHDR && pNMHDR->hwndFrom) bHandled = OnNotify(wParam, lParam, &lResult);
  } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The whole range of colour messages shares one map entry, and the offset from
    // WM_CTLCOLORMSGBOX tells them apart: 0 is a message box, 6 a static control. The argument
    // block lives on the stack and is valid only during the call.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_CTLCOLOR, 0, 0);
    if (e) {
      port::CtlColorArgs args{reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message - WM_CTLCOLORMSGBOX};
      bHandled = e->pfn(this, wParam, reinterpret_cast<LPARAM>(&args), &lResult);
    }
  } else {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0);
    if (e) bHandled = e->pfn(this, wParam, lParam, &lResult);
  }
  if (bHandled && pResult) *pResult = lResult;
  return bHandled;
}

LRESULT CWnd::Default() {
  // Repeats the message with its original parameters, so a handler that alters its own arguments
  // doesn't change what DefWindowProc sees.
  const port::win::MsgFrame* f = port::win::CurrentMsg();
  if (f == nullptr) return 0;
  return DefWindowProc(f->message, f->wParam, f->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    // A menu command: an update handler that disables it stops it.
    BOOL bEnabled = TRUE;
    // Stands in for the menu item during an update request: it notes Enable and touches no menu or
    // control. As bEnabled starts out TRUE, a command without an update handler still runs.
    struct Probe : CCmdUI {
      BOOL* pb;
      void Enable(BOOL bOn) override { *pb = bOn; m_bEnableChanged = TRUE; }
      void SetCheck(int) override {}
      void SetText(LPCTSTR) override {}
    } probe;
    probe.pb = &bEnabled;
    probe.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
    if (!bEnabled) return FALSE;
    // Replaces the high word of wParam, which is 1 for an accelerator and 0 for a menu, so both
    // find the same handler.
    nCode = CN_COMMAND;
  } else {
    // Controls do not reach their dialog's handlers while UpdateData runs.
    if (port::win::NotificationsLockedOut(m_hWnd)) return TRUE;
    LRESULT lResult = 0;
    // The control gets the first chance. If it takes the message, the parent's handlers don't see
    // it.
    if (ReflectLastMsg(hWndCtrl, &lResult)) return TRUE;
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  UINT nID = static_cast<UINT>(pNMHDR->idFrom);
  int nCode = static_cast<int>(pNMHDR->code);
  // Reported as handled with the result left as it was, so neither the handlers nor DefWindowProc
  // act on it.
  if (port::win::NotificationsLockedOut(m_hWnd)) return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  // Packs code and message for OnCmdMsg to split again: code -2 with WM_NOTIFY (0x4E) becomes
  // 0x004EFFFE.
  return OnCmdMsg(nID, static_cast<int>(MAKELONG(nCode, WM_NOTIFY)), &notify, nullptr);
}

// Finds only controls that have a lasting CWnd object attached; for others it returns FALSE and
// the parent handles the message. The message comes from the current frame, so call this while the
// parent is still handling it.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
  const port::win::MsgFrame* f = port::win::CurrentMsg();
  if (pWnd == nullptr || f == nullptr) return FALSE;
  return pWnd->OnChildNotify(f->message, f->wParam, f->lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lLocal = 0;
  if (pResult == nullptr) pResult = &lLocal;
  if (message == WM_COMMAND) {
    UINT nCode = HIWORD(wParam);
    // Reflected messages are looked up in the control's own map under shifted numbers, so they
    // can't be mistaken for commands sent to the control as a parent.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, nCode, 0);
    if (e == nullptr) return FALSE;
    BOOL b = e->pfn(this, 0, 0, pResult);
    // A plain reflection handler always consumes the message. With the extended form its return
    // value decides, and FALSE lets the parent handle it as well.
    return e->nSig == port::AfxSig_reflectEx ? b : TRUE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, pNMHDR->code, 0);
    if (e == nullptr) return FALSE;
    BOOL b = e->pfn(this, 0, lParam, pResult);
    return e->nSig == port::AfxSig_reflectEx ? b : TRUE;
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
    if (e == nullptr) return FALSE;
    LRESULT lBrush = 0;
    e->pfn(this, wParam, static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX), &lBrush);
    // A null brush counts as no answer, so the parent goes on to its default colours.
    if (lBrush == 0) return FALSE;
    *pResult = lBrush;
    return TRUE;
  }
  // Other messages, such as scrolling and owner drawing, have no map entry here; a control takes
  // them by overriding OnChildNotify.
  return FALSE;
}

// Default handlers: each passes the message on to DefWindowProc.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // Without a scroll bar control the message concerns the window's own bar, and there is nobody to
  // reflect it to.
  if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  // A control that supplies a brush settles the matter; otherwise the default processing chooses
  // one.
  if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct && ReflectLastMsg(lpDrawItemStruct->hwndItem)) return;
  Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  // Owner-drawn controls measure their own items (reflected to the control).
  if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
    // The measure structure carries no window handle, unlike the one for drawing, so the control
    // is found by its ID. Menu items have no control and go straight to Default.
    HWND hWndChild = ::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID));
    if (hWndChild && ReflectLastMsg(hWndChild)) return;
  }
  Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
