// MFC's window classes for the suite: command targets and message maps, CWnd,
// dialogs and their data exchange, the standard controls, menus, message boxes and
// the application object. Every window keeps its state in the layer and is shown by
// a Qt peer that suite code never sees.
#pragma once

#include <type_traits>

#include "afx.h"
#include "afxgdi.h"
#include "port/resources.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDialog;
class CMenu;
class CScrollBar;
class CDataExchange;
class CWinApp;

#define afx_msg
#define PASCAL
#define AFX_MSG_CALL

// ---------------------------------------------------------------------------
// Message maps

// Command codes that OnCmdMsg receives besides control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define WM_REFLECT_BASE 0xBC00

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

// One entry calls its handler through a thunk that knows the handler's signature.
// The thunk returns TRUE when the message counts as handled.
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, or WM_COMMAND / WM_NOTIFY for control entries
  UINT nCode;     // control code or WM_NOTIFY code
  UINT nID;       // control id (or first of a range)
  UINT nLastID;   // last id of a range
  UINT_PTR nSig;  // kind of entry (port::AfxSig)
  AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace port {
// Kinds of message-map entries.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  AfxSig_cmd,      // void f() for a command or control notification
  AfxSig_cmdId,    // void f(UINT nID) for a range
  AfxSig_cmdEx,    // BOOL f(UINT nID); FALSE lets routing go on
  AfxSig_cmdUI,    // void f(CCmdUI*)
  AfxSig_notify,   // void f(NMHDR*, LRESULT*)
  AfxSig_notifyId, // void f(UINT nID, NMHDR*, LRESULT*)
  AfxSig_notifyEx, // BOOL f(UINT nID, NMHDR*, LRESULT*)
  AfxSig_msg,      // a window message cracked for its handler
  AfxSig_reflect,  // a reflected notification handled by the control itself
  AfxSig_reflectEx // a reflected notification; FALSE lets the parent see it too
};

template <class T>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
};
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) const> {
  using Class = C;
  using Result = R;
};

template <auto F>
inline auto* Target(CCmdTarget* p) {
  return static_cast<typename MemberOf<decltype(F)>::Class*>(p);
}

template <auto F>
BOOL Thunk_cmd(CCmdTarget* p, WPARAM, LPARAM, LRESULT*) {
  (Target<F>(p)->*F)();
  return TRUE;
}
template <auto F>
BOOL Thunk_cmdId(CCmdTarget* p, WPARAM wParam, LPARAM, LRESULT*) {
  (Target<F>(p)->*F)(static_cast<UINT>(wParam));
  return TRUE;
}
template <auto F>
BOOL Thunk_cmdEx(CCmdTarget* p, WPARAM wParam, LPARAM, LRESULT*) {
  return (Target<F>(p)->*F)(static_cast<UINT>(wParam)) ? TRUE : FALSE;
}
template <auto F>
BOOL Thunk_cmdUI(CCmdTarget* p, WPARAM, LPARAM lParam, LRESULT*) {
  (Target<F>(p)->*F)(reinterpret_cast<CCmdUI*>(lParam));
  return TRUE;
}
template <auto F>
BOOL Thunk_notify(CCmdTarget* p, WPARAM, LPARAM lParam, LRESULT* pResult) {
  (Target<F>(p)->*F)(reinterpret_cast<NMHDR*>(lParam), pResult);
  return TRUE;
}
template <auto F>
BOOL Thunk_notifyId(CCmdTarget* p, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  (Target<F>(p)->*F)(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), pResult);
  return TRUE;
}
template <auto F>
BOOL Thunk_notifyEx(CCmdTarget* p, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return (Target<F>(p)->*F)(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), pResult) ? TRUE
                                                                                                    : FALSE;
}
template <auto F>
BOOL Thunk_notifyReflectEx(CCmdTarget* p, WPARAM, LPARAM lParam, LRESULT* pResult) {
  return (Target<F>(p)->*F)(reinterpret_cast<NMHDR*>(lParam), pResult) ? TRUE : FALSE;
}
template <auto F>
BOOL Thunk_cmdReflectEx(CCmdTarget* p, WPARAM, LPARAM, LRESULT*) {
  return (Target<F>(p)->*F)() ? TRUE : FALSE;
}
template <auto F>
BOOL Thunk_message(CCmdTarget* p, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  *pResult = (Target<F>(p)->*F)(wParam, lParam);
  return TRUE;
}

// Stores a handler's result as a message result (void gives 0).
template <class Fn>
inline void Store(LRESULT* pResult, Fn&& fn) {
  using R = decltype(fn());
  if constexpr (std::is_void_v<R>) {
    fn();
    *pResult = 0;
  } else if constexpr (std::is_pointer_v<R>) {
    *pResult = reinterpret_cast<LRESULT>(fn());
  } else {
    *pResult = static_cast<LRESULT>(fn());
  }
}

// Message crackers: each turns wParam and lParam into the handler's arguments.
CPoint PointOf(LPARAM lParam);
CWnd* WndOf(WPARAM wParam);
CWnd* WndOfL(LPARAM lParam);
CDC* DCOf(WPARAM wParam);

#define PORT_MSG_THUNK(name, call)                                                  \
  template <auto F>                                                                 \
  BOOL Thunk_##name(CCmdTarget* p, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { \
    auto* t = Target<F>(p);                                                         \
    (void)wParam;                                                                   \
    (void)lParam;                                                                   \
    Store(pResult, [&] { return call; });                                           \
    return TRUE;                                                                    \
  }
PORT_MSG_THUNK(v, (t->*F)())
PORT_MSG_THUNK(timer, (t->*F)(static_cast<UINT_PTR>(wParam)))
PORT_MSG_THUNK(size, (t->*F)(static_cast<UINT>(wParam), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)))
PORT_MSG_THUNK(move, (t->*F)((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)))
PORT_MSG_THUNK(mouse, (t->*F)(static_cast<UINT>(wParam), PointOf(lParam)))
PORT_MSG_THUNK(wheel, (t->*F)(static_cast<UINT>(LOWORD(wParam)), (short)HIWORD(wParam), PointOf(lParam)))
PORT_MSG_THUNK(key, (t->*F)(static_cast<UINT>(wParam), static_cast<UINT>(LOWORD(lParam)),
                            static_cast<UINT>(HIWORD(lParam))))
PORT_MSG_THUNK(erase, (t->*F)(DCOf(wParam)))
PORT_MSG_THUNK(show, (t->*F)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
PORT_MSG_THUNK(create, (t->*F)(reinterpret_cast<LPCREATESTRUCT>(lParam)))
PORT_MSG_THUNK(focus, (t->*F)(WndOf(wParam)))
PORT_MSG_THUNK(scroll, (t->*F)(static_cast<UINT>(LOWORD(wParam)), static_cast<UINT>((short)HIWORD(wParam)),
                               reinterpret_cast<CScrollBar*>(WndOfL(lParam))))
PORT_MSG_THUNK(setcursor, (t->*F)(WndOf(wParam), static_cast<UINT>(LOWORD(lParam)), static_cast<UINT>(HIWORD(lParam))))
PORT_MSG_THUNK(contextmenu, (t->*F)(WndOf(wParam), PointOf(lParam)))
PORT_MSG_THUNK(point, (t->*F)(PointOf(lParam)))
PORT_MSG_THUNK(drawitem, (t->*F)(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
PORT_MSG_THUNK(measureitem, (t->*F)(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
PORT_MSG_THUNK(minmax, (t->*F)(reinterpret_cast<MINMAXINFO*>(lParam)))
PORT_MSG_THUNK(activate, (t->*F)(static_cast<UINT>(LOWORD(wParam)), WndOfL(lParam), static_cast<BOOL>(HIWORD(wParam))))
PORT_MSG_THUNK(enable, (t->*F)(static_cast<BOOL>(wParam)))
PORT_MSG_THUNK(syscommand, (t->*F)(static_cast<UINT>(wParam), lParam))
PORT_MSG_THUNK(winpos, (t->*F)(reinterpret_cast<WINDOWPOS*>(lParam)))
PORT_MSG_THUNK(initmenupopup, (t->*F)(reinterpret_cast<CMenu*>(wParam), static_cast<UINT>(LOWORD(lParam)),
                                      static_cast<BOOL>(HIWORD(lParam))))
PORT_MSG_THUNK(ctlcolorreflect, (t->*F)(DCOf(wParam), static_cast<UINT>(lParam)))
#undef PORT_MSG_THUNK

// OnCtlColor gets its kind from the message (WM_CTLCOLORxxx - WM_CTLCOLORMSGBOX).
struct CtlColorArgs {
  HDC hDC;
  HWND hWnd;
  UINT nCtlColor;
};
template <auto F>
BOOL Thunk_ctlcolor(CCmdTarget* p, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
}  // namespace port

#define DECLARE_MESSAGE_MAP()                     \
 protected:                                       \
  static const AFX_MSGMAP* GetThisMessageMap();   \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                        \
  {0, 0, 0, 0, port::AfxSig_end, nullptr}                                                        \
  }                                                                                              \
  ;                                                                                              \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                            \
  }

// Commands and control notifications
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), port::AfxSig_cmd, &port::Thunk_cmd<memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), port::AfxSig_cmdId, &port::Thunk_cmdId<memberFxn>},
#define ON_COMMAND_EX(id, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), port::AfxSig_cmdEx, &port::Thunk_cmdEx<memberFxn>},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), port::AfxSig_cmdUI, &port::Thunk_cmdUI<memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), port::AfxSig_cmdUI, &port::Thunk_cmdUI<memberFxn>},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), port::AfxSig_cmd, &port::Thunk_cmd<memberFxn>},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), port::AfxSig_cmdId, &port::Thunk_cmdId<memberFxn>},
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), port::AfxSig_notify, &port::Thunk_notify<memberFxn>},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), port::AfxSig_notifyId, &port::Thunk_notifyId<memberFxn>},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), port::AfxSig_notifyEx, &port::Thunk_notifyEx<memberFxn>},
#define ON_MESSAGE(message, memberFxn) {(UINT)(message), 0, 0, 0, port::AfxSig_msg, &port::Thunk_message<memberFxn>},

// Reflected notifications, handled by the control that sent them
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, port::AfxSig_reflect, &port::Thunk_cmd<memberFxn>},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, port::AfxSig_reflectEx, &port::Thunk_cmdReflectEx<memberFxn>},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(wNotifyCode), 0, 0, port::AfxSig_reflect, &port::Thunk_notify<memberFxn>},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(wNotifyCode), 0, 0, port::AfxSig_reflectEx, &port::Thunk_notifyReflectEx<memberFxn>},
#define ON_WM_CTLCOLOR_REFLECT() \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, port::AfxSig_msg, &port::Thunk_ctlcolorreflect<&ThisClass::CtlColor>},

// Control notifications by control kind
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)

// Window messages
#define PORT_ON_WM(msg, thunk, fn) {(UINT)(msg), 0, 0, 0, port::AfxSig_msg, &port::Thunk_##thunk<&ThisClass::fn>},
#define ON_WM_CREATE() PORT_ON_WM(WM_CREATE, create, OnCreate)
#define ON_WM_DESTROY() PORT_ON_WM(WM_DESTROY, v, OnDestroy)
#define ON_WM_NCDESTROY() PORT_ON_WM(WM_NCDESTROY, v, OnNcDestroy)
#define ON_WM_CLOSE() PORT_ON_WM(WM_CLOSE, v, OnClose)
#define ON_WM_PAINT() PORT_ON_WM(WM_PAINT, v, OnPaint)
#define ON_WM_NCPAINT() PORT_ON_WM(WM_NCPAINT, v, OnNcPaint)
#define ON_WM_ERASEBKGND() PORT_ON_WM(WM_ERASEBKGND, erase, OnEraseBkgnd)
#define ON_WM_TIMER() PORT_ON_WM(WM_TIMER, timer, OnTimer)
#define ON_WM_SIZE() PORT_ON_WM(WM_SIZE, size, OnSize)
#define ON_WM_MOVE() PORT_ON_WM(WM_MOVE, move, OnMove)
#define ON_WM_SHOWWINDOW() PORT_ON_WM(WM_SHOWWINDOW, show, OnShowWindow)
#define ON_WM_MOUSEMOVE() PORT_ON_WM(WM_MOUSEMOVE, mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() PORT_ON_WM(WM_LBUTTONDOWN, mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() PORT_ON_WM(WM_LBUTTONUP, mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() PORT_ON_WM(WM_LBUTTONDBLCLK, mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() PORT_ON_WM(WM_RBUTTONDOWN, mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() PORT_ON_WM(WM_RBUTTONUP, mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() PORT_ON_WM(WM_RBUTTONDBLCLK, mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() PORT_ON_WM(WM_MBUTTONDOWN, mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() PORT_ON_WM(WM_MBUTTONUP, mouse, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() PORT_ON_WM(WM_MBUTTONDBLCLK, mouse, OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL() PORT_ON_WM(WM_MOUSEWHEEL, wheel, OnMouseWheel)
#define ON_WM_MOUSELEAVE() PORT_ON_WM(WM_MOUSELEAVE, v, OnMouseLeave)
#define ON_WM_MOUSEHOVER() PORT_ON_WM(WM_MOUSEHOVER, mouse, OnMouseHover)
#define ON_WM_KEYDOWN() PORT_ON_WM(WM_KEYDOWN, key, OnKeyDown)
#define ON_WM_KEYUP() PORT_ON_WM(WM_KEYUP, key, OnKeyUp)
#define ON_WM_CHAR() PORT_ON_WM(WM_CHAR, key, OnChar)
#define ON_WM_SYSKEYDOWN() PORT_ON_WM(WM_SYSKEYDOWN, key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() PORT_ON_WM(WM_SYSKEYUP, key, OnSysKeyUp)
#define ON_WM_SETFOCUS() PORT_ON_WM(WM_SETFOCUS, focus, OnSetFocus)
#define ON_WM_KILLFOCUS() PORT_ON_WM(WM_KILLFOCUS, focus, OnKillFocus)
#define ON_WM_HSCROLL() PORT_ON_WM(WM_HSCROLL, scroll, OnHScroll)
#define ON_WM_VSCROLL() PORT_ON_WM(WM_VSCROLL, scroll, OnVScroll)
#define ON_WM_SETCURSOR() PORT_ON_WM(WM_SETCURSOR, setcursor, OnSetCursor)
#define ON_WM_CONTEXTMENU() PORT_ON_WM(WM_CONTEXTMENU, contextmenu, OnContextMenu)
#define ON_WM_CAPTURECHANGED() PORT_ON_WM(WM_CAPTURECHANGED, focus, OnCaptureChanged)
#define ON_WM_GETDLGCODE() PORT_ON_WM(WM_GETDLGCODE, v, OnGetDlgCode)
#define ON_WM_NCHITTEST() PORT_ON_WM(WM_NCHITTEST, point, OnNcHitTest)
#define ON_WM_DRAWITEM() PORT_ON_WM(WM_DRAWITEM, drawitem, OnDrawItem)
#define ON_WM_MEASUREITEM() PORT_ON_WM(WM_MEASUREITEM, measureitem, OnMeasureItem)
#define ON_WM_GETMINMAXINFO() PORT_ON_WM(WM_GETMINMAXINFO, minmax, OnGetMinMaxInfo)
#define ON_WM_ACTIVATE() PORT_ON_WM(WM_ACTIVATE, activate, OnActivate)
#define ON_WM_ENABLE() PORT_ON_WM(WM_ENABLE, enable, OnEnable)
#define ON_WM_SYSCOMMAND() PORT_ON_WM(WM_SYSCOMMAND, syscommand, OnSysCommand)
#define ON_WM_WINDOWPOSCHANGED() PORT_ON_WM(WM_WINDOWPOSCHANGED, winpos, OnWindowPosChanged)
#define ON_WM_INITMENUPOPUP() PORT_ON_WM(WM_INITMENUPOPUP, initmenupopup, OnInitMenuPopup)
#define ON_WM_CTLCOLOR() {WM_CTLCOLOR, 0, 0, 0, port::AfxSig_msg, &port::Thunk_ctlcolor<&ThisClass::OnCtlColor>},

// ---------------------------------------------------------------------------
// Command targets

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command (nCode CN_COMMAND or a control code), an update request
  // (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) or a notification (nCode
  // MAKELONG(code, WM_NOTIFY), pExtra an AFX_NOTIFY) through the message map.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The first entry of this object's maps (derived class first) for the message.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
};

// The state of one user-interface item (menu item or control) that an
// ON_UPDATE_COMMAND_UI handler sets.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CWnd* m_pOther = nullptr;
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Asks pTarget's handlers; TRUE when one answered.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// ---------------------------------------------------------------------------
// Windows

struct CCreateContext;

typedef struct tagWINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *LPWINDOWPLACEMENT;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  HWND m_hWnd = nullptr;

  CWnd() = default;
  explicit CWnd(HWND hWnd);
  ~CWnd() override;

  // As in MFC, both give nullptr for an object without a window. Code that may
  // hold a null pointer asks the static form, which is defined for it.
  operator HWND() const { return GetSafeHwnd(); }
  HWND GetSafeHwnd() const;
  static HWND GetSafeHwnd(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : nullptr; }
  BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

  // The object that represents a window; nullptr for a handle that names no window.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Makes this object represent an existing window (a control of a dialog made
  // from a template): its messages reach this object's message map from now on.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // Creation. The class name chooses the kind: nullptr or a registered name gives
  // a plain window, "Button", "Edit", "Static", "ComboBox", "ListBox",
  // "ScrollBar" and the common-control names give controls.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                        int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();

  // Styles, ids and relations
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd);
  CWnd* GetTopLevelParent() const;
  CWnd* GetParentOwner() const;
  BOOL IsChild(const CWnd* pWnd) const;
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
  CWnd* GetTopWindow() const;
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;

  // Text
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);
  int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;

  // Showing and placement. Positions of child windows are in the parent's client
  // coordinates, of top-level windows in screen coordinates.
  BOOL ShowWindow(int nCmdShow);
  BOOL EnableWindow(BOOL bEnable = TRUE);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void BringWindowToTop();
  BOOL SetForegroundWindow();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  static CWnd* GetForegroundWindow();
  static CWnd* GetDesktopWindow();
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  CWnd* ChildWindowFromPoint(POINT point) const;
  static CWnd* WindowFromPoint(POINT point);

  // Focus, capture, painting
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  void SetRedraw(BOOL bRedraw = TRUE);
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);

  // Scroll bars of the window (WS_HSCROLL / WS_VSCROLL) or of a scroll-bar control (SB_CTL)
  BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
  int GetScrollPos(int nBar) const;
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
  int GetScrollLimit(int nBar);
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
  void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
  void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);

  // Timers: WM_TIMER arrives with the id (or the callback is called).
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Messages
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // The window procedure: the message map, else DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // DefWindowProc of the message being handled.
  LRESULT Default();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A control's chance to handle its own notification (message reflection).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  virtual void OnFinalRelease() {}

  // Dialog data
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // Menus
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  void DrawMenuBar();
  CMenu* GetSystemMenu(BOOL bRevert) const;

  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

 protected:
  // Default handlers of the window messages (DefWindowProc of the message).
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

  DECLARE_MESSAGE_MAP()

 public:
  // Layer internals shared with the Qt side.
  BOOL CreateFromRecord_(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                         int x, int y, int cx, int cy, HWND hWndParent, UINT nID, LPVOID lpParam);
};

// A MFC-style registered window class name for plain windows.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800

// ---------------------------------------------------------------------------
// Dialogs

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless creation from the template (a WS_CHILD template makes a page inside
  // the parent).
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  // Runs the dialog modally and returns the EndDialog result; -1 when the
  // template does not exist. With a modal responder installed (tests), the
  // responder answers after OnInitDialog instead of the user.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont) { (void)pFont; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;
  BOOL IsDialogMessage(LPMSG lpMsg);

  UINT m_nIDHelp = 0;
  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

  // Layer internals: a template given directly (message boxes build theirs).
  const port::DialogTemplate* m_pInlineTemplate_ = nullptr;
  BOOL IsModal_() const { return m_bModal; }
  BOOL IsEnded_() const { return m_bEnded; }
  INT_PTR Result_() const { return m_nModalResult; }

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  BOOL CreateFromTemplate_(CWnd* pParentWnd, BOOL bModal);

  DECLARE_MESSAGE_MAP()

  BOOL m_bModal = FALSE;
  BOOL m_bEnded = FALSE;
  INT_PTR m_nModalResult = -1;
  UINT m_nDefID = IDOK;

  friend struct DialogAccess_;
};

// ---------------------------------------------------------------------------
// Dialog data exchange

class CDataExchange {
 public:
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_idLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Stops the exchange: UpdateData returns FALSE and focus goes to the last control.
  [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);

// ---------------------------------------------------------------------------
// Standard controls

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  CStatic() = default;
  ~CStatic() override;
  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  HENHMETAFILE SetEnhMetaFile(HENHMETAFILE hMetaFile);
  HENHMETAFILE GetEnhMetaFile() const;
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  CButton() = default;
  ~CButton() override;
  virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  UINT GetState() const;
  void SetState(BOOL bHighlight);
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;
  // Owner-drawn buttons (BS_OWNERDRAW) draw themselves here on every paint.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  CEdit() = default;
  ~CEdit() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL CanUndo() const;
  int GetLineCount() const;
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  void SetLimitText(UINT nMax);
  UINT GetLimitText() const;
  void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  int LineFromChar(int nIndex = -1) const;
  int LineIndex(int nLine = -1) const;
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  void LineScroll(int nLines, int nChars = 0);
  void SetPasswordChar(TCHAR ch);
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  CComboBox() = default;
  ~CComboBox() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int AddString(LPCTSTR lpszString);
  int InsertString(int nIndex, LPCTSTR lpszString);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetLBText(int nIndex, LPTSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  int FindString(int nStartAfter, LPCTSTR lpszString) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszString);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  int SetItemDataPtr(int nIndex, void* pData);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  BOOL LimitText(int nMaxChars);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int nStartChar, int nEndChar);
  int SetDroppedWidth(UINT nWidth);
  int GetDroppedWidth() const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  CListBox() = default;
  ~CListBox() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int GetSel(int nIndex) const;
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  int GetSelCount() const;
  int GetSelItems(int nMaxItems, LPINT rgIndex) const;
  int AddString(LPCTSTR lpszItem);
  int InsertString(int nIndex, LPCTSTR lpszItem);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetText(int nIndex, LPTSTR lpszBuffer) const;
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const;
  int FindString(int nStartAfter, LPCTSTR lpszItem) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszItem);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  int SetItemDataPtr(int nIndex, void* pData);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  int GetItemRect(int nIndex, LPRECT lpRect) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)

 public:
  CScrollBar() = default;
  ~CScrollBar() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetScrollPos() const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
  int GetScrollLimit();
  void ShowScrollBar(BOOL bShow = TRUE);
};

// ---------------------------------------------------------------------------
// Menus

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)

 public:
  HMENU m_hMenu = nullptr;

  CMenu() = default;
  ~CMenu() override;
  operator HMENU() const { return GetSafeHmenu(); }
  HMENU GetSafeHmenu() const;
  static CMenu* FromHandle(HMENU hMenu);
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // A menu of the current resource module (see port::DialogResources).
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenu(LPCTSTR lpszResourceName);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
  CMenu* GetSubMenu(int nPos) const;
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  // Shows the menu at a screen point. With TPM_RETURNCMD the chosen command is
  // returned, otherwise it is sent to pWnd as WM_COMMAND and TRUE returned.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};

// ---------------------------------------------------------------------------
// Application

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();
  ~CWinThread() override;
  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  virtual BOOL InitInstance() { return FALSE; }
  virtual int ExitInstance() { return 0; }
  // Runs the message loop until PostQuitMessage; returns the exit code.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL OnIdle(LONG lCount) { (void)lCount; return FALSE; }
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;
  HINSTANCE m_hInstance = nullptr;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  // The company key under which the application's settings would be kept; the
  // layer keeps the name and every program's settings in one registry file.
  LPCTSTR m_pszRegistryKey = nullptr;
  void SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : L"";
    m_pszRegistryKey = m_strRegistryKey.GetString();
  }

  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HCURSOR LoadOEMCursor(UINT nIDCursor) const;
  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
  void DoWaitCursor(int nCode);

 private:
  CString m_strAppName;
  CString m_strRegistryKey;
};

// The shell manager of an application with shell controls; the layer's file
// dialogs need none, so it holds nothing.
class CShellManager {
 public:
  CShellManager() = default;
  virtual ~CShellManager() = default;
  CShellManager(const CShellManager&) = delete;
  CShellManager& operator=(const CShellManager&) = delete;
};

// Allows ActiveX controls in dialogs; the layer has none to host.
inline void AfxEnableControlContainer() {}

// The application object (nullptr until one is constructed).
CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
// The main window of the application object.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module whose resources (dialog templates, menus) are used next.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that holds the named resource: the resource module, then the
// program, then every module that registered resources.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);
LPCTSTR AfxGetAppName();
// Starts the platform (the Qt application) for a program; the host calls it first.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// A message box with the program's name as caption; without an icon style, MB_OK and
// MB_OKCANCEL get the exclamation icon and MB_YESNO(CANCEL) the question icon.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// Shows the wait cursor while it lives.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  void Restore();
};

// Device contexts of window handles (nullptr: the screen).
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// ---------------------------------------------------------------------------
// Layer extensions
namespace port {

template <auto F>
BOOL Thunk_ctlcolor(CCmdTarget* p, WPARAM, LPARAM lParam, LRESULT* pResult) {
  const CtlColorArgs* a = reinterpret_cast<const CtlColorArgs*>(lParam);
  *pResult = reinterpret_cast<LRESULT>(
      (Target<F>(p)->*F)(CDC::FromHandle(a->hDC), CWnd::FromHandle(a->hWnd), a->nCtlColor));
  return TRUE;
}

// Dispatches every posted message and pending event (timers, repaints) without
// waiting; with nMilliseconds > 0 keeps doing so for that long.
void PumpMessages(DWORD nMilliseconds = 0);
// Paints the window, with its children, on the screen now. A top-level window
// just shown is first waited for until the window system shows it (the event
// loop runs meanwhile, half a second at most): what it shows is there from its
// first moment, not at the next pass of the loop. FALSE when it is not shown.
BOOL PaintNow(CWnd* pWnd);
// Pumps until pred() is true or nMilliseconds have passed; returns pred().
template <class Pred>
bool PumpUntil(Pred pred, DWORD nMilliseconds) {
  DWORD start = GetTickCount();
  while (!pred()) {
    if (GetTickCount() - start >= nMilliseconds) return pred();
    PumpMessages(5);
  }
  return true;
}

// The language of the toolkit's own texts (file dialogs, standard buttons), by
// the locale code of the language table ("de-DE", "ru_RU", "en"). The texts come
// from the system's Qt translation files; English, an unknown code or missing
// files leave the toolkit's English. TRUE when a translation was loaded.
BOOL SetUserInterfaceLanguage(LPCTSTR lpszLocaleCode);

// Writes a picture of the window (with its children, as it would look on screen)
// to a PNG file. FALSE when the window does not exist or the file cannot be written.
BOOL GrabWindow(CWnd* pWnd, LPCTSTR lpszPngPath);

// A text a window shows cut: wider or taller than the room its control leaves
// for it (a label, a button, a check box, a group box's title, a combo box's
// shown item, a list's column header), or a caption wider than its title bar.
// Measured with the font the text is drawn in and the control's size on screen.
struct CutText {
  CWnd* pWnd;        // the control, or the window for its caption
  CString strText;   // the text
  CSize sizeNeeded;  // what the text needs (0 for a height that is not measured)
  CSize sizeRoom;    // what the control gives it
};
// The cut texts of the window (its caption) and of its visible descendants.
std::vector<CutText> FindCutTexts(CWnd* pWnd);

// A test's record of every text the drawing layer draws while it lives
// (TextOut, ExtTextOut and each line of DrawText, on windows, bitmaps,
// metafiles and printers; not the texts that DT_CALCRECT only measures).
// One record at a time; the texts come in the order they are drawn.
class CDrawnTextRecord {
 public:
  CDrawnTextRecord();
  ~CDrawnTextRecord();
  CDrawnTextRecord(const CDrawnTextRecord&) = delete;
  CDrawnTextRecord& operator=(const CDrawnTextRecord&) = delete;
  const std::vector<CString>& Texts() const { return m_texts; }
  void Clear() { m_texts.clear(); }
  void Add(const CString& strText) { m_texts.push_back(strText); }

 private:
  std::vector<CString> m_texts;
};

// The open list of a combo box is no window of its own here, so it cannot be
// subclassed. Instead the combo box's window procedure sees the list's input
// first: WM_COMBOLISTINPUT, lParam a ComboListInput. A nonzero result swallows
// the input: a swallowed button release neither chooses an item nor closes the
// list.
struct ComboListInput {
  UINT message;  // WM_LBUTTONDOWN, WM_LBUTTONUP or WM_CHAR
  int nItem;     // the item under the mouse, or the highlighted one for a character; -1 for none
  UINT nChar;    // the character of WM_CHAR
};
const UINT WM_COMBOLISTINPUT = 0x10100;

// What the window shows as its mouse cursor: a standard cursor's handle
// (IDC_ARROW, IDC_CROSS, ...), or nullptr for a cursor with its own picture, which
// then comes as a new icon (free it with DestroyIcon) with its hot spot.
HCURSOR ShownCursor(CWnd* pWnd, HICON* phPicture = nullptr, POINT* pptHotSpot = nullptr);

// Dialog units to pixels: the layer uses fixed base units for the default dialog
// font (6 x 13 pixels), so that layouts are the same on every machine.
const int kDialogBaseUnitX = 6;
const int kDialogBaseUnitY = 13;
inline int DluToPixelX(int x) { return (x * kDialogBaseUnitX + 2) / 4; }
inline int DluToPixelY(int y) { return (y * kDialogBaseUnitY + 4) / 8; }

// Acting on controls as a user does (for tests and for scripted answers): each
// goes through the control's own Qt peer, so the control sends exactly the
// notifications that the user's action would send.
namespace user {
BOOL Click(CWnd* pWnd);                   // a button (push, check box, radio)
BOOL Type(CWnd* pWnd, LPCTSTR lpszText);  // key presses of the text, into an edit or combo
BOOL Key(CWnd* pWnd, UINT nVirtKey, UINT nModifiers = 0);  // one key; modifiers MK_SHIFT/MK_CONTROL
// A row of a combo box (a click in its list when the list is open), list box,
// list control or tab control.
BOOL SelectItem(CWnd* pWnd, int nIndex);
BOOL DoubleClickItem(CWnd* pWnd, int nIndex);
BOOL SetFocus(CWnd* pWnd);                // moves the focus there as a click would
// A mouse message (WM_LBUTTONDOWN, WM_MOUSEMOVE, ...) at a client point, with MK_ flags.
BOOL Mouse(CWnd* pWnd, UINT nMessage, POINT ptClient, UINT nFlags = 0);
BOOL Wheel(CWnd* pWnd, POINT ptClient, int nDelta, UINT nFlags = 0);
// Input as the window system queues it while the program does not pass its
// event loop: taken at the next pass, not now. A left click (press and
// release) at a client point, the centre without one; the close box of the
// window's top-level window.
BOOL QueueClick(CWnd* pWnd, const POINT* pptClient = nullptr);
BOOL QueueCloseBox(CWnd* pWnd);
// A drag with the left button, as the window system delivers it: the press
// on the first window, then moves and the release at the point of the second
// window, all given to the window pressed (which passes them on as Windows
// would).
BOOL Drag(CWnd* pFrom, POINT ptFrom, CWnd* pTo, POINT ptTo);
// Drags a slider's thumb to the position as a user does, through the window
// system's path: a press on the thumb, moves, the release there (which the
// slider tells its parent with NM_RELEASEDCAPTURE). FALSE when the position
// cannot be reached.
BOOL DragSlider(CWnd* pSlider, int nPos);
// Chooses a command of the window's menu bar as the user would.
BOOL MenuCommand(CWnd* pWnd, UINT nID);
// A click on the check box of a row of a list control with check boxes.
BOOL ClickCheckBox(CWnd* pList, int nItem);
}  // namespace user

}  // namespace port
