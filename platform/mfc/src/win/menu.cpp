// Menus: the menu model behind HMENU handles, the Win32 menu calls and CMenu.
#include <algorithm>
#include <map>
#include <set>

#include "mfclayer.h"

namespace port::win {

namespace {
// The register of live menus. An HMENU is the address of its MenuRec, and it counts as valid just
// while that address is in this set: CreateMenu puts it in and DestroyMenu takes it out.
std::set<MenuRec*>& Menus() {
  static std::set<MenuRec*> s_menus;
  return s_menus;
}

// The wrappers CMenu::FromHandle made, one per menu handle. They stand for the
// menu without owning it and live as long as it does: destroying the menu
// deletes its wrapper, and the wrappers of menus still alive at the end go
// with the map.
class TempMenuMap {
 public:
  TempMenuMap() = default;
  TempMenuMap(const TempMenuMap&) = delete;
  TempMenuMap& operator=(const TempMenuMap&) = delete;
  ~TempMenuMap() {
    // The entries stay in the map during this loop. That works because Free clears the wrapper's
    // handle first, so ~CMenu returns before it looks anything up in the map being destroyed.
    for (auto& [hMenu, pMenu] : m_menus) Free(pMenu);
  }
  CMenu* Find(HMENU hMenu) const {
    auto it = m_menus.find(hMenu);
    return it != m_menus.end() ? it->second : nullptr;
  }
  void Add(HMENU hMenu, CMenu* pMenu) { m_menus[hMenu] = pMenu; }
  // Does nothing for a menu that never had a wrapper. The entry leaves the map before the wrapper
  // is deleted, so Find can't hand out a pointer to a deleted CMenu.
  void Drop(HMENU hMenu) {
    auto it = m_menus.find(hMenu);
    if (it == m_menus.end()) return;
    CMenu* pMenu = it->second;
    m_menus.erase(it);
    Free(pMenu);
  }

 private:
  static void Free(CMenu* pMenu) {
    // ~CMenu calls CMenu::DestroyMenu, which returns at once on a null handle. With the handle
    // left in place after Drop has erased the entry, the destructor would no longer see itself as
    // a temporary wrapper and would go on to ::DestroyMenu.
    pMenu->m_hMenu = nullptr;  // the wrapper's destructor leaves the menu alone
    delete pMenu;
  }
  std::map<HMENU, CMenu*> m_menus;
};

TempMenuMap& TempMenus() {
  static TempMenuMap s_temp;
  return s_temp;
}

// The item a (position or command) addresses; with a command, popups are searched
// too and *ppOwner receives the menu that holds the item.
MenuItemRec* Locate(HMENU hMenu, UINT uItem, UINT uFlags, MenuRec** ppOwner = nullptr, size_t* pIndex = nullptr) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr) return nullptr;
  // MF_BYCOMMAND is 0, so a command search is simply the absence of MF_BYPOSITION. A position
  // addresses this menu's own items and never reaches into popups.
  if (uFlags & MF_BYPOSITION) {
    if (uItem >= m->items.size()) return nullptr;
    if (ppOwner) *ppOwner = m;
    if (pIndex) *pIndex = uItem;
    return &m->items[uItem];
  }
  // The menu's own items are tried before any popup, so a command at this level wins over the same
  // ID deeper down. The output arguments are written only on a hit; callers may preset them with a
  // fallback.
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItemRec& it = m->items[i];
    if (!(it.nFlags & MF_POPUP) && !(it.nFlags & MF_SEPARATOR) && it.nID == uItem) {
      if (ppOwner) *ppOwner = m;
      if (pIndex) *pIndex = i;
      return &it;
    }
  }
  // Depth first, in item order. The output pointers are handed down unchanged, so on a hit in a
  // popup the index counts within that popup's items, not within hMenu's.
  for (MenuItemRec& it : m->items)
    if (it.hSubMenu)
      if (MenuItemRec* found = Locate(it.hSubMenu, uItem, uFlags, ppOwner, pIndex)) return found;
  return nullptr;
}

// uIDNewItem has two meanings, as in Win32: with MF_POPUP it is the submenu's handle, otherwise
// the command ID.
MenuItemRec MakeItem(UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MenuItemRec item;
  // Keeps the bits that describe the item. Bits that only say how to address it, such as
  // MF_BYPOSITION, must not be stored, since GetMenuState hands the stored flags back.
  item.nFlags = uFlags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_DEFAULT | MF_OWNERDRAW |
                          MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
  if (uFlags & MF_POPUP) {
    item.hSubMenu = reinterpret_cast<HMENU>(uIDNewItem);
  } else {
    item.nID = static_cast<UINT>(uIDNewItem);
  }
  // For bitmap and owner-drawn items the argument is not a string and must not be read as one. A
  // null text leaves the item's text as it was constructed.
  if (!(uFlags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && lpNewItem) item.strText = lpNewItem;
  return item;
}

void Changed(HMENU hMenu);
}  // namespace

// The cast pointer is only looked up in the set, not dereferenced, so null and the handle of a
// destroyed menu both give nullptr. The calls below rely on this as their handle check.
MenuRec* Menu(HMENU hMenu) {
  auto* m = reinterpret_cast<MenuRec*>(hMenu);
  return m && Menus().count(m) ? m : nullptr;
}

HMENU MenuFromTemplate(const MenuTemplate& tmpl) {
  HMENU hMenu = CreateMenu();
  // A static member function can call itself by name, once for each popup level of the template.
  struct Build {
    static void Items(HMENU h, const std::vector<MenuItem>& items) {
      for (const MenuItem& item : items) {
        if (item.nFlags & MF_POPUP) {
          // The submenu is filled first and then appended, after which its parent owns it:
          // destroying the top menu takes the whole tree with it.
          HMENU hSub = CreatePopupMenu();
          Items(hSub, item.items);
          AppendMenuW(h, MF_POPUP | (item.nFlags & ~static_cast<UINT>(MF_POPUP)), reinterpret_cast<UINT_PTR>(hSub), item.strText);
        } else {
          AppendMenuW(h, item.nFlags, item.nID, item.strText);
        }
      }
    }
  };
  Build::Items(hMenu, tmpl.items);
  return hMenu;
}

// Copies the menu tree by value, one recursion per popup, so the result stays usable after the
// menu changes or is destroyed. An invalid handle gives an empty list.
std::vector<CModalMenuItem> MenuRequestItems(HMENU hMenu) {
  std::vector<CModalMenuItem> out;
  MenuRec* m = Menu(hMenu);
  if (m == nullptr) return out;
  for (const MenuItemRec& it : m->items) {
    CModalMenuItem r;
    r.nID = it.nID;
    r.strText = it.strText;
    r.nFlags = it.nFlags;
    if (it.hSubMenu) r.items = MenuRequestItems(it.hSubMenu);
    out.push_back(std::move(r));
  }
  return out;
}

// Lets pOwner update the state of each command in this one menu. Popups are not entered, so a
// submenu needs its own call with its own handle.
void UpdateMenuItems(HMENU hMenu, CWnd* pOwner) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr || pOwner == nullptr) return;
  CMenu* pMenu = CMenu::FromHandle(hMenu);
  for (UINT i = 0; i < m->items.size(); ++i) {
    MenuItemRec& it = m->items[i];
    if (it.nFlags & (MF_SEPARATOR | MF_POPUP)) continue;
    // A fresh CCmdUI for each item, so nothing set while updating one command carries over to the
    // next.
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndex = i;
    state.m_nIndexMax = static_cast<UINT>(m->items.size());
    state.m_nID = it.nID;
    state.DoUpdate(pOwner, FALSE);
  }
}

// Searches popups too, so the item found may belong to a submenu. The pointer refers into that
// menu's item list: don't keep it across an insert or a removal.
MenuItemRec* FindMenuCommand(HMENU hMenu, UINT nID) { return Locate(hMenu, nID, MF_BYCOMMAND); }

namespace {
void (*g_menuChanged)(HMENU) = nullptr;
// Called after the change is complete, so the callback sees the new state. It gets the handle the
// caller passed in, which for a command found in a popup is the outer menu, not the popup.
void Changed(HMENU hMenu) {
  if (g_menuChanged) g_menuChanged(hMenu);
}
}  // namespace

// There is one slot: a second call replaces the first callback, and nullptr turns the notification
// off.
void SetMenuChangedHook(void (*pfn)(HMENU)) { g_menuChanged = pfn; }

}  // namespace port::win

using namespace port::win;

// The caller owns the new, empty menu until it is appended to another menu as a popup or attached
// to a CMenu.
HMENU CreateMenu() {
  auto* m = new MenuRec;
  Menus().insert(m);
  return reinterpret_cast<HMENU>(m);
}

HMENU CreatePopupMenu() {
  HMENU h = CreateMenu();
  Menu(h)->bPopup = true;
  return h;
}

BOOL DestroyMenu(HMENU hMenu) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr) return FALSE;
  // The handle is made invalid before anything else is torn down, so a nested call that reaches
  // this menu again finds it gone and returns FALSE instead of deleting it twice.
  Menus().erase(m);
  // Pointers obtained from CMenu::FromHandle for this menu are dangling from here on.
  TempMenus().Drop(hMenu);
  for (MenuItemRec& it : m->items)
    if (it.hSubMenu) DestroyMenu(it.hSubMenu);
  delete m;
  return TRUE;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr) return FALSE;
  // With MF_POPUP the submenu now belongs to this menu, and DestroyMenu or DeleteMenu on the
  // parent destroys it too.
  m->items.push_back(MakeItem(uFlags, uIDNewItem, lpNewItem));
  Changed(hMenu);
  return TRUE;
}

BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr) return FALSE;
  MenuRec* owner = m;
  // Appending is the fallback. In a menu of 3 items, position 1 inserts before the second item,
  // while position 7 or (UINT)-1 leaves the index at 3, the end. An unknown command also ends up
  // here.
  size_t index = m->items.size();
  if (uFlags & MF_BYPOSITION) {
    if (uPosition < m->items.size()) index = uPosition;
  } else if (!Locate(hMenu, uPosition, MF_BYCOMMAND, &owner, &index)) {
    owner = m;
    index = m->items.size();
  }
  // For a command found in a popup, owner is that popup, and the new item goes in front of the one
  // found there.
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), MakeItem(uFlags, uIDNewItem, lpNewItem));
  Changed(hMenu);
  return TRUE;
}

// Replaces the whole record rather than merging: a checked item modified without MF_CHECKED loses
// its check mark.
BOOL ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  MenuItemRec* it = Locate(hMnu, uPosition, uFlags);
  if (it == nullptr) return FALSE;
  HMENU hOldSub = it->hSubMenu;
  *it = MakeItem(uFlags, uIDNewItem, lpNewItem);
  // Destroys the replaced submenu, unless the caller passed the same handle again to change just
  // the text or flags; that submenu is still in use.
  if (hOldSub && hOldSub != it->hSubMenu) DestroyMenu(hOldSub);
  Changed(hMnu);
  return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  MenuRec* owner = nullptr;
  size_t index = 0;
  MenuItemRec* it = Locate(hMenu, uPosition, uFlags, &owner, &index);
  if (it == nullptr) return FALSE;
  // Read before the erase, which invalidates the item pointer. The submenu is destroyed after its
  // item is gone, so no item refers to a dead menu.
  HMENU hSub = it->hSubMenu;
  owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
  if (hSub) DestroyMenu(hSub);
  Changed(hMenu);
  return TRUE;
}

// Unlike DeleteMenu, leaves a submenu alive. Whoever removes a popup item must hold its handle and
// attach or destroy it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  MenuRec* owner = nullptr;
  size_t index = 0;
  if (!Locate(hMenu, uPosition, uFlags, &owner, &index)) return FALSE;
  owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
  Changed(hMenu);
  return TRUE;
}

UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  MenuItemRec* it = Locate(hMenu, uIDEnableItem, uEnable);
  if (it == nullptr) return static_cast<UINT>(-1);
  // uEnable carries both the addressing flag and the new state. MF_ENABLED is 0, so enabling a
  // grayed item clears both bits and returns the old MF_GRAYED.
  UINT old = it->nFlags & (MF_GRAYED | MF_DISABLED);
  it->nFlags = (it->nFlags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  Changed(hMenu);
  return old;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  MenuItemRec* it = Locate(hMenu, uIDCheckItem, uCheck);
  if (it == nullptr) return static_cast<DWORD>(-1);
  DWORD old = it->nFlags & MF_CHECKED;
  it->nFlags = (it->nFlags & ~static_cast<UINT>(MF_CHECKED)) | (uCheck & MF_CHECKED);
  Changed(hMenu);
  return old;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(nPos)].hSubMenu;
}

int GetMenuItemCount(HMENU hMenu) {
  MenuRec* m = Menu(hMenu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// Returns -1 for a popup as well as for a bad handle or position, and 0 for a separator.
UINT GetMenuItemID(HMENU hMenu, int nPos) {
  MenuRec* m = Menu(hMenu);
  if (m == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItemRec& it = m->items[static_cast<size_t>(nPos)];
  if (it.hSubMenu) return static_cast<UINT>(-1);
  return (it.nFlags & MF_SEPARATOR) ? 0 : it.nID;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuItemRec* it = Locate(hMenu, uId, uFlags);
  if (it == nullptr) return static_cast<UINT>(-1);
  UINT state = it->nFlags & ~static_cast<UINT>(MF_POPUP);
  // A popup reports its item count above the low byte, as Win32 does. A grayed popup with 3 items
  // gives 0x10 | 0x300 | 0x01 = 0x311.
  if (it->hSubMenu) state = MF_POPUP | (static_cast<UINT>(GetMenuItemCount(it->hSubMenu)) << 8) | (it->nFlags & 0xFF & ~MF_POPUP);
  return state;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
  MenuItemRec* it = Locate(hMenu, uIDItem, flags);
  if (it == nullptr) {
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  // Without a usable buffer this is a length query; the terminator is not counted.
  if (lpString == nullptr || cchMax <= 0) return it->strText.GetLength();
  // One place is kept for the terminator: "Open" with cchMax 3 copies "Op" and returns 2.
  int n = std::min(it->strText.GetLength(), cchMax - 1);
  wmemcpy(lpString, it->strText.GetString(), static_cast<size_t>(n));
  lpString[n] = 0;
  return n;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR lpMenuName) {
  const port::MenuTemplate* tmpl = port::FindMenuTemplate(lpMenuName);
  return tmpl ? MenuFromTemplate(*tmpl) : nullptr;
}

// ---------------------------------------------------------------------------
// CMenu

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

HMENU CMenu::GetSafeHmenu() const {
  const void* p = this;
  // The empty asm tells the compiler that p may have changed. Otherwise it could assume that this
  // is never null and drop the test below.
  asm("" : "+r"(p));
  return p ? static_cast<const CMenu*>(p)->m_hMenu : nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == nullptr || Menu(hMenu) == nullptr) return nullptr;
  // The lookup covers only wrappers made here. A CMenu that got the same handle through Attach is
  // not found, and a separate wrapper is made.
  if (CMenu* pTemp = TempMenus().Find(hMenu)) return pTemp;
  // One wrapper per handle, deleted with the menu; it never owns the menu.
  auto* p = new CMenu;
  p->m_hMenu = hMenu;
  TempMenus().Add(hMenu, p);
  return p;
}

// Refuses while a menu is already held, since overwriting the handle would lose it. After success
// the destructor destroys the menu, unless Detach is called first.
BOOL CMenu::Attach(HMENU hMenu) {
  if (m_hMenu != nullptr || Menu(hMenu) == nullptr) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
// When no template matches, LoadMenuW returns null, Attach rejects it, and the result is FALSE.
BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource))); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName)); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Wrappers made by FromHandle never destroy the menu they stand for.
  if (TempMenus().Find(m_hMenu) == this) return FALSE;
  // Detach clears m_hMenu before the menu goes, so this object can attach another one, and a
  // repeated call returns FALSE.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }

// Sets the check on nIDItem and clears it on the rest of the range: 10 to 12 with item 11 unchecks
// 10 and 12. IDs that don't exist are passed over; the result is TRUE only if nIDItem itself was
// found.
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  BOOL bFound = FALSE;
  for (UINT id = nIDFirst; id <= nIDLast; ++id) {
    if (::CheckMenuItem(m_hMenu, id, (nFlags & MF_BYPOSITION) | (id == nIDItem ? MF_CHECKED : MF_UNCHECKED)) != static_cast<DWORD>(-1) &&
        id == nIDItem)
      bFound = TRUE;
  }
  return bFound;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
  MenuRec* m = Menu(m_hMenu);
  if (m == nullptr) return FALSE;
  // The old default is cleared before the lookup, so a call that finds no item returns FALSE and
  // leaves this menu's own items without a default.
  for (MenuItemRec& it : m->items) it.nFlags &= ~static_cast<UINT>(MF_DEFAULT);
  MenuItemRec* it = FindMenuCommand(m_hMenu, uItem);
  if (fByPos) it = uItem < m->items.size() ? &m->items[uItem] : nullptr;
  if (it == nullptr) return FALSE;
  it->nFlags |= MF_DEFAULT;
  return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The handle is checked before the lambda runs, as the lambda uses the menu without a test of
  // its own. This overload copies the full text, and an item not found gives an empty string and
  // 0.
  MenuItemRec* it = Menu(m_hMenu) ? [&]() -> MenuItemRec* {
    MenuRec* m = Menu(m_hMenu);
    if (nFlags & MF_BYPOSITION) return nIDItem < m->items.size() ? &m->items[nIDItem] : nullptr;
    return FindMenuCommand(m_hMenu, nIDItem);
  }()
                                  : nullptr;
  rString = it ? it->strText : CString();
  return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, CWnd::GetSafeHwnd(pWnd), lpRect);
}
