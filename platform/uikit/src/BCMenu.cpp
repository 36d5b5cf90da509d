/*
 * Wraps a loaded menu and keeps fill, border and hatch data per command ID. The top menu owns the
 * handles; GetSubMenu makes wrappers on demand that borrow theirs and are detached before they are
 * deleted. LoadMenu empties both maps, so pointers got from GetSubMenu or GetSwatch end there.
 */
#include "BCMenu.h"

BCMenu::~BCMenu() {
  // Sub-menus are parts of this menu: their handles go with it.
  for (auto& entry : m_subMenus) entry.second->Detach();
  m_subMenus.clear();
  if (m_pOwner == nullptr) DestroyMenu();
}

BOOL BCMenu::LoadMenu(UINT nIDResource) {
  for (auto& entry : m_subMenus) entry.second->Detach();
  m_subMenus.clear();
  m_swatches.clear();
  if (GetSafeHmenu() != nullptr) DestroyMenu();
  return CMenu::LoadMenu(nIDResource);
}

BCMenu* BCMenu::GetSubMenu(int nPos) {
  CMenu* pSub = CMenu::GetSubMenu(nPos);
  if (pSub == nullptr || pSub->GetSafeHmenu() == nullptr) return nullptr;
  const HMENU hSub = pSub->GetSafeHmenu();
  auto found = m_subMenus.find(hSub);
  if (found != m_subMenus.end()) return found->second.get();
  auto pMenu = std::make_unique<BCMenu>();
  pMenu->Attach(hSub);
  // With an owner set, the wrapper's destructor leaves the handle to the parent menu, which
  // destroys it along with its own.
  pMenu->m_pOwner = this;
  BCMenu* pResult = pMenu.get();
  m_subMenus.emplace(hSub, std::move(pMenu));
  return pResult;
}

BOOL BCMenu::ModifyODMenu(const wchar_t* lpstrText, UINT nID, COLORREF fill, COLORREF border, int nHatchStyle,
                          CSize* pSize) {
  const UINT nState = GetMenuState(nID, MF_BYCOMMAND);
  if (nState == static_cast<UINT>(-1)) return FALSE;
  // ModifyMenu replaces the item's state, so without these flags a greyed or checked command would
  // lose it.
  const UINT nKeep = nState & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  if (!ModifyMenu(nID, MF_BYCOMMAND | MF_STRING | nKeep, nID, lpstrText)) return FALSE;
  Swatch swatch;
  swatch.fill = fill;
  swatch.border = border;
  swatch.nHatchStyle = nHatchStyle;
  if (pSize != nullptr) swatch.size = *pSize;
  m_swatches[nID] = swatch;
  return TRUE;
}

const BCMenu::Swatch* BCMenu::GetSwatch(UINT nID) const {
  auto found = m_swatches.find(nID);
  return found == m_swatches.end() ? nullptr : &found->second;
}

BOOL BCMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
  // By position the argument is an index, not a command ID, and could match another item's swatch.
  if (!(nFlags & MF_BYPOSITION)) m_swatches.erase(nPosition);
  return CMenu::RemoveMenu(nPosition, nFlags);
}
