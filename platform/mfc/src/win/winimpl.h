// Internals shared by the window layer's sources (platform/mfc/src/win and
// platform/qt/win). Not part of the public headers.
#pragma once

#include <vector>

#include "afxwin.h"
#include "port/resources.h"
#include "port/responder.h"

namespace port::win {

// True when no user can answer a modal window (offscreen or minimal platform).
bool NoUserCanAnswer();

// The message being handled on this thread (for CWnd::Default).
struct MsgFrame {
  HWND hWnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool bDefaulted;
};
// Calls pWnd->WindowProc with the message as the current one; *pbDefaulted (when
// given) tells whether it reached DefWindowProc.
LRESULT CallWndProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool* pbDefaulted = nullptr);
const MsgFrame* CurrentMsg();
void MarkDefaulted(HWND hWnd, UINT message);
// The control handled the message itself: its peer must not process the event.
void ClearDefaulted(HWND hWnd, UINT message);

// Calls the CBT hooks of the thread.
LRESULT CallCbtHooks(int nCode, WPARAM wParam, LPARAM lParam);

// Menu model
struct MenuItemRec {
  UINT nID = 0;
  UINT nFlags = 0;  // MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_DEFAULT
  CString strText;
  HMENU hSubMenu = nullptr;
};
struct MenuRec {
  bool bPopup = false;
  std::vector<MenuItemRec> items;
  HWND hOwnerBar = nullptr;  // the window whose menu bar shows it
};
MenuRec* Menu(HMENU hMenu);
// Builds a menu from a template (popups become sub-menus).
HMENU MenuFromTemplate(const MenuTemplate& tmpl);
// The request items of a menu (for the responder).
std::vector<CModalMenuItem> MenuRequestItems(HMENU hMenu);
// Runs the CCmdUI updates of a popup against the owner's command routing.
void UpdateMenuItems(HMENU hMenu, CWnd* pOwner);
// The menu item holding a command id (searching popups), or nullptr.
MenuItemRec* FindMenuCommand(HMENU hMenu, UINT nID);
// Called after every change of a menu (the menu bar that shows it is rebuilt).
void SetMenuChangedHook(void (*pfn)(HMENU));

// True while UpdateData runs on that window: control notifications are ignored.
bool NotificationsLockedOut(HWND hWnd);

// Texts of the MFC parse messages of DDX
extern const wchar_t* const kParseInt;
extern const wchar_t* const kParseReal;

}  // namespace port::win
