// Dialog, menu and cursor resources as data. A module (library or program) lists
// its dialog templates, menus and cursors in C++ in the manner of a resource script
// and registers them once under its own module handle:
//
//   using namespace port::rc;
//   static const port::ResourceModule s_resources(port::ThisModule(), {
//     DIALOG(IDD_SAMPLE, 0, 0, 220, 120, L"Sample", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {
//       LTEXT(L"Name:", IDC_STATIC, 7, 9, 30, 8),
//       EDITTEXT(IDC_NAME, 40, 7, 100, 14, ES_AUTOHSCROLL),
//       COMBOBOX(IDC_KIND, 40, 25, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL).Items({L"Wall", L"Duct"}),
//       CONTROL(L"", IDC_LIST, WC_LISTVIEW, LVS_REPORT | WS_BORDER, 7, 45, 206, 50),
//       DEFPUSHBUTTON(L"OK", IDOK, 110, 100, 50, 14),
//       PUSHBUTTON(L"Cancel", IDCANCEL, 163, 100, 50, 14),
//     }),
//   }, {
//     MENU(IDR_SAMPLE, {
//       POPUP(L"&File", { MENUITEM(L"&Open", ID_FILE_OPEN), MENUITEM_SEPARATOR(), MENUITEM(L"E&xit", ID_APP_EXIT) }),
//     }),
//   }, {
//     CURSOR(IDC_PEN, 0, 15, { L"#...", L"o#..", ... }),
//   });
//
// Positions and sizes are dialog units (see port::DluToPixelX/Y); the dialog size
// is its client area. As in a resource script, controls are visible and enabled
// unless marked otherwise: EDITTEXT(...).Hidden() or .Disabled(); .Style() adds
// further style bits.
#pragma once

#include <initializer_list>
#include <vector>

#include "afxstr.h"
#include "windows.h"

// Window class names of the common controls (as commctrl.h names them).
#define WC_BUTTON L"Button"
#define WC_STATIC L"Static"
#define WC_EDIT L"Edit"
#define WC_COMBOBOX L"ComboBox"
#define WC_LISTBOX L"ListBox"
#define WC_SCROLLBAR L"ScrollBar"
#define WC_LISTVIEW L"SysListView32"
#define WC_TREEVIEW L"SysTreeView32"
#define WC_TABCONTROL L"SysTabControl32"
#define DATETIMEPICK_CLASS L"SysDateTimePick32"
#define PROGRESS_CLASS L"msctls_progress32"
#define TRACKBAR_CLASS L"msctls_trackbar32"
#define UPDOWN_CLASS L"msctls_updown32"

namespace port {

// One control of a dialog template.
struct DlgItem {
  CString strClass;  // window class: "Button", "Edit", WC_LISTVIEW, or a custom name
  CString strText;
  int nID = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD dwStyle = 0;    // WS_CHILD is implied; WS_VISIBLE is set unless Hidden()
  DWORD dwExStyle = 0;
  std::vector<CString> initItems;  // initial strings of a combo box or list box

  DlgItem& Style(DWORD dwAdd) { dwStyle |= dwAdd; return *this; }
  DlgItem& ExStyle(DWORD dwAdd) { dwExStyle |= dwAdd; return *this; }
  DlgItem& Hidden() { dwStyle &= ~static_cast<DWORD>(WS_VISIBLE); return *this; }
  DlgItem& Disabled() { dwStyle |= WS_DISABLED; return *this; }
  DlgItem& Items(std::initializer_list<const wchar_t*> items) {
    for (const wchar_t* s : items) initItems.emplace_back(s);
    return *this;
  }
};

// A dialog template: its resource id, caption, client size and style, controls.
struct DialogTemplate {
  UINT nID = 0;
  CString strName;  // for templates named by text instead of a number
  int x = 0, y = 0, cx = 0, cy = 0;
  CString strCaption;
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  UINT nMenuID = 0;
  std::vector<DlgItem> items;

  DialogTemplate& Name(const wchar_t* name) { strName = name; return *this; }
  DialogTemplate& ExStyle(DWORD dwAdd) { dwExStyle |= dwAdd; return *this; }
  DialogTemplate& Menu(UINT nID_) { nMenuID = nID_; return *this; }
  const DlgItem* Find(int nItemID) const;
};

// A menu item or popup of a menu resource.
struct MenuItem {
  CString strText;
  UINT nID = 0;
  UINT nFlags = 0;  // MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_POPUP (set by POPUP)
  std::vector<MenuItem> items;

  MenuItem& Grayed() { nFlags |= MF_GRAYED; return *this; }
  MenuItem& Checked() { nFlags |= MF_CHECKED; return *this; }
};

struct MenuTemplate {
  UINT nID = 0;
  CString strName;
  std::vector<MenuItem> items;
};

// A cursor: its picture, one text row per pixel row ('#' black, 'o' white, any
// other character transparent), and the hot spot (the pixel that points).
struct CursorTemplate {
  UINT nID = 0;
  CString strName;
  int xHotSpot = 0, yHotSpot = 0;
  std::vector<CString> rows;

  CursorTemplate& Name(const wchar_t* name) { strName = name; return *this; }
  // Layer internal: the handle LoadCursor made of it (one per template, as
  // Windows shares the cursors it loads from resources; it is never freed).
  mutable HCURSOR hLoaded_ = nullptr;
};

// The dialogs, menus and cursors of one module, registered for as long as the
// object lives.
class ResourceModule {
 public:
  ResourceModule(HMODULE hModule, std::initializer_list<DialogTemplate> dialogs,
                 std::initializer_list<MenuTemplate> menus = {},
                 std::initializer_list<CursorTemplate> cursors = {});
  ~ResourceModule();
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  HMODULE Module() const { return m_hModule; }
  const DialogTemplate* FindDialog(LPCTSTR lpszName) const;
  const MenuTemplate* FindMenu(LPCTSTR lpszName) const;
  const CursorTemplate* FindCursor(LPCTSTR lpszName) const;

 private:
  HMODULE m_hModule;
  std::vector<DialogTemplate> m_dialogs;
  std::vector<MenuTemplate> m_menus;
  std::vector<CursorTemplate> m_cursors;
};

// Looks up a dialog template or menu the way MFC finds resources: the current
// resource module (AfxGetResourceHandle) first, then the program, then every
// other registered module in the order they registered. lpszName is a
// MAKEINTRESOURCE id or a name. nullptr when no module has it.
const DialogTemplate* FindDialogTemplate(LPCTSTR lpszName, HMODULE* phFoundIn = nullptr);
const MenuTemplate* FindMenuTemplate(LPCTSTR lpszName, HMODULE* phFoundIn = nullptr);
// A cursor resource, searched the same way; hFirst (when given) is asked before
// the others, as LoadCursor asks the module it is given.
const CursorTemplate* FindCursorTemplate(LPCTSTR lpszName, HMODULE* phFoundIn = nullptr, HMODULE hFirst = nullptr);

// The statements of a resource script.
namespace rc {
DialogTemplate DIALOG(UINT nID, int x, int y, int cx, int cy, const wchar_t* caption, DWORD dwStyle,
                      std::initializer_list<DlgItem> items);
DlgItem CONTROL(const wchar_t* text, int nID, const wchar_t* className, DWORD dwStyle, int x, int y, int cx,
                int cy, DWORD dwExStyle = 0);
DlgItem LTEXT(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem CTEXT(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem RTEXT(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem ICON(const wchar_t* iconName, int nID, int x, int y, int cx = 0, int cy = 0, DWORD dwStyle = 0);
DlgItem PUSHBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem DEFPUSHBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem CHECKBOX(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem AUTOCHECKBOX(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem RADIOBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem AUTORADIOBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem GROUPBOX(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem EDITTEXT(int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem COMBOBOX(int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem LISTBOX(int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);
DlgItem SCROLLBAR(int nID, int x, int y, int cx, int cy, DWORD dwStyle = 0);

MenuTemplate MENU(UINT nID, std::initializer_list<MenuItem> items);
MenuItem POPUP(const wchar_t* text, std::initializer_list<MenuItem> items);
MenuItem MENUITEM(const wchar_t* text, UINT nID, UINT nFlags = 0);
MenuItem MENUITEM_SEPARATOR();

CursorTemplate CURSOR(UINT nID, int xHotSpot, int yHotSpot, std::initializer_list<const wchar_t*> rows);
}  // namespace rc

}  // namespace port
