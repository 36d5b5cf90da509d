// Dialog, menu and cursor resources registered by modules, and the resource-script statements.
#include <algorithm>

#include "mfclayer.h"

namespace port {

namespace {
// Keeps the list of resource modules, looks up dialog, menu and cursor templates in it, and builds
// such templates with functions shaped like resource-script statements. A module enters the list
// in its constructor and leaves it in its destructor, so a template pointer that a lookup returns
// is good only while its module exists. The lookups share one search, which tries the preferred
// module handles first and then the whole list. The list is created on first use, so modules that
// are global objects can register during start-up whatever the order of initialization.
std::vector<ResourceModule*>& Modules() {
  static std::vector<ResourceModule*> s_modules;
  return s_modules;
}

// lpszName is either text or a small number stored in the pointer, so it must be tested with
// IS_INTRESOURCE before it is read as text. Number 0 never matches. A template with a name is
// compared by that name alone, ignoring case, when text is given.
bool NameMatches(LPCTSTR lpszName, UINT nID, const CString& strName) {
  if (lpszName == nullptr) return false;
  if (IS_INTRESOURCE(lpszName)) return nID != 0 && nID == static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszName));
  if (!strName.IsEmpty()) return strName.CompareNoCase(lpszName) == 0;
  // "#123" names a numbered resource, as in Windows.
  if (lpszName[0] == L'#') return nID != 0 && static_cast<UINT>(_wtoi(lpszName + 1)) == nID;
  return false;
}

// The callback does the matching; this function only decides the order of modules. If two modules
// both define dialog 100, the one whose handle comes first in the order wins.
template <class T, class Find>
const T* Search(LPCTSTR lpszName, HMODULE* phFoundIn, Find find, HMODULE hFirst = nullptr) {
  std::vector<HMODULE> order;
  order.push_back(hFirst);
  order.push_back(reinterpret_cast<HMODULE>(AfxGetResourceHandle()));
  order.push_back(reinterpret_cast<HMODULE>(AfxGetInstanceHandle()));
  for (HMODULE h : order) {
    // Handles that aren't set are skipped. A handle listed twice merely repeats a search that
    // found nothing.
    if (h == nullptr) continue;
    for (ResourceModule* m : Modules())
      if (m->Module() == h)
        if (const T* p = find(m)) {
          // Tells the caller which module supplied the template. When nothing is found, *phFoundIn
          // keeps its old value.
          if (phFoundIn) *phFoundIn = h;
          return p;
        }
  }
  // Last resort: all modules in the order they registered, so a resource is found even if its
  // module is neither preferred nor current.
  for (ResourceModule* m : Modules())
    if (const T* p = find(m)) {
      if (phFoundIn) *phFoundIn = m->Module();
      return p;
    }
  (void)lpszName;
  return nullptr;
}
}  // namespace

// With duplicate IDs, as static labels often have, the first item is returned. The pointer leads
// into items and is lost when that vector changes.
const DlgItem* DialogTemplate::Find(int nItemID) const {
  for (const DlgItem& item : items)
    if (item.nID == nItemID) return &item;
  return nullptr;
}

ResourceModule::ResourceModule(HMODULE hModule, std::initializer_list<DialogTemplate> dialogs,
                               std::initializer_list<MenuTemplate> menus, std::initializer_list<CursorTemplate> cursors)
    : m_hModule(hModule), m_dialogs(dialogs), m_menus(menus), m_cursors(cursors) {
  // A template may arrive with a handle already in it; the module's own copies start as not
  // loaded.
  for (const CursorTemplate& c : m_cursors) c.hLoaded_ = nullptr;
  // The list stores the bare address, so the object has to stay where it is until its destructor
  // removes it.
  Modules().push_back(this);
}

ResourceModule::~ResourceModule() {
  auto& v = Modules();
  // Without this, later searches would follow a pointer to a destroyed module.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const DialogTemplate* ResourceModule::FindDialog(LPCTSTR lpszName) const {
  // The first match wins, so an earlier template hides a later one with the same number or name.
  for (const DialogTemplate& d : m_dialogs)
    if (NameMatches(lpszName, d.nID, d.strName)) return &d;
  return nullptr;
}

const MenuTemplate* ResourceModule::FindMenu(LPCTSTR lpszName) const {
  for (const MenuTemplate& m : m_menus)
    if (NameMatches(lpszName, m.nID, m.strName)) return &m;
  return nullptr;
}

const CursorTemplate* ResourceModule::FindCursor(LPCTSTR lpszName) const {
  for (const CursorTemplate& c : m_cursors)
    if (NameMatches(lpszName, c.nID, c.strName)) return &c;
  return nullptr;
}

const DialogTemplate* FindDialogTemplate(LPCTSTR lpszName, HMODULE* phFoundIn) {
  return Search<DialogTemplate>(lpszName, phFoundIn, [&](ResourceModule* m) { return m->FindDialog(lpszName); });
}

const MenuTemplate* FindMenuTemplate(LPCTSTR lpszName, HMODULE* phFoundIn) {
  return Search<MenuTemplate>(lpszName, phFoundIn, [&](ResourceModule* m) { return m->FindMenu(lpszName); });
}

// Cursors alone let the caller name a module to be searched before the current resource and
// instance modules.
const CursorTemplate* FindCursorTemplate(LPCTSTR lpszName, HMODULE* phFoundIn, HMODULE hFirst) {
  return Search<CursorTemplate>(
      lpszName, phFoundIn, [&](ResourceModule* m) { return m->FindCursor(lpszName); }, hFirst);
}

namespace rc {

// Sets no name, so the dialog is found by number: DIALOG(101, ...) answers to MAKEINTRESOURCE(101)
// and to the text "#101".
DialogTemplate DIALOG(UINT nID, int x, int y, int cx, int cy, const wchar_t* caption, DWORD dwStyle,
                      std::initializer_list<DlgItem> items) {
  DialogTemplate t;
  t.nID = nID;
  t.x = x;
  t.y = y;
  t.cx = cx;
  t.cy = cy;
  t.strCaption = caption;
  t.dwStyle = dwStyle;
  t.items = items;
  return t;
}

// The other control statements end here and differ only in window class and in the styles they
// add.
DlgItem CONTROL(const wchar_t* text, int nID, const wchar_t* className, DWORD dwStyle, int x, int y, int cx, int cy,
                DWORD dwExStyle) {
  DlgItem item;
  item.strClass = className;
  item.strText = text;
  item.nID = nID;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  // Controls are children and visible whatever the caller passes; leaving WS_VISIBLE out of
  // dwStyle doesn't hide one.
  item.dwStyle = dwStyle | WS_CHILD | WS_VISIBLE;
  item.dwExStyle = dwExStyle;
  return item;
}

// WS_GROUP makes a label start a new group, which ends a run of radio buttons before it. The
// caller's styles are ORed in, so they can add to the defaults but not remove them.
DlgItem LTEXT(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_STATIC, SS_LEFT | WS_GROUP | dwStyle, x, y, cx, cy);
}
DlgItem CTEXT(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_STATIC, SS_CENTER | WS_GROUP | dwStyle, x, y, cx, cy);
}
DlgItem RTEXT(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_STATIC, SS_RIGHT | WS_GROUP | dwStyle, x, y, cx, cy);
}
// The text field carries the icon's name here, not a caption.
DlgItem ICON(const wchar_t* iconName, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(iconName, nID, WC_STATIC, SS_ICON | dwStyle, x, y, cx, cy);
}
DlgItem PUSHBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | dwStyle, x, y, cx, cy);
}
DlgItem DEFPUSHBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP | dwStyle, x, y, cx, cy);
}
DlgItem CHECKBOX(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_CHECKBOX | WS_TABSTOP | dwStyle, x, y, cx, cy);
}
DlgItem AUTOCHECKBOX(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP | dwStyle, x, y, cx, cy);
}
// Adds neither WS_GROUP nor WS_TABSTOP, unlike the push buttons and check boxes. The first button
// of a group has to bring them in dwStyle.
DlgItem RADIOBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_RADIOBUTTON | dwStyle, x, y, cx, cy);
}
DlgItem AUTORADIOBUTTON(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_AUTORADIOBUTTON | dwStyle, x, y, cx, cy);
}
DlgItem GROUPBOX(const wchar_t* text, int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(text, nID, WC_BUTTON, BS_GROUPBOX | dwStyle, x, y, cx, cy);
}
DlgItem EDITTEXT(int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(L"", nID, WC_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP | dwStyle, x, y, cx, cy);
}
// Adds no CBS_ style, so the kind of combo box must come from dwStyle.
DlgItem COMBOBOX(int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(L"", nID, WC_COMBOBOX, WS_TABSTOP | dwStyle, x, y, cx, cy);
}
// LBS_NOTIFY is needed for the parent to hear of selection changes and double clicks. WS_TABSTOP
// is left to the caller.
DlgItem LISTBOX(int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(L"", nID, WC_LISTBOX, LBS_NOTIFY | WS_BORDER | dwStyle, x, y, cx, cy);
}
// Horizontal unless dwStyle contains SBS_VERT.
DlgItem SCROLLBAR(int nID, int x, int y, int cx, int cy, DWORD dwStyle) {
  return CONTROL(L"", nID, WC_SCROLLBAR, dwStyle, x, y, cx, cy);
}

MenuTemplate MENU(UINT nID, std::initializer_list<MenuItem> items) {
  MenuTemplate t;
  t.nID = nID;
  t.items = items;
  return t;
}

// Items may themselves be popups, so a whole menu tree can be written as one expression. The popup
// gets no command ID here.
MenuItem POPUP(const wchar_t* text, std::initializer_list<MenuItem> items) {
  MenuItem m;
  m.strText = text;
  m.nFlags = MF_POPUP;
  m.items = items;
  return m;
}

MenuItem MENUITEM(const wchar_t* text, UINT nID, UINT nFlags) {
  MenuItem m;
  m.strText = text;
  m.nID = nID;
  m.nFlags = nFlags;
  return m;
}

MenuItem MENUITEM_SEPARATOR() {
  MenuItem m;
  m.nFlags = MF_SEPARATOR;
  return m;
}

// Rows keep the order given. The loaded handle isn't set here; ResourceModule clears it when it
// takes its copy.
CursorTemplate CURSOR(UINT nID, int xHotSpot, int yHotSpot, std::initializer_list<const wchar_t*> rows) {
  CursorTemplate t;
  t.nID = nID;
  t.xHotSpot = xHotSpot;
  t.yHotSpot = yHotSpot;
  for (const wchar_t* row : rows) t.rows.emplace_back(row);
  return t;
}

}  // namespace rc
}  // namespace port
