// BCMenu: a pop-up menu whose items carry their own texts and a colour swatch
// (owner-drawn in the original kit). It loads a menu resource of the current
// resource module, hands out its sub-menus as BCMenu objects, re-captions items
// by command with ModifyODMenu and is tracked like any menu, through the modal
// responder where one is installed. The layer draws the items as text items;
// the swatch of each item is kept for whoever draws or checks it.
#pragma once

#include <map>
#include <memory>

#include "afxwin.h"

class BCMenu : public CMenu {
 public:
  // The swatch of an owner-drawn item.
  struct Swatch {
    COLORREF fill = 0;
    COLORREF border = 0;
    int nHatchStyle = -1;
    CSize size;  // (0, 0): the default size
  };

  BCMenu() = default;
  ~BCMenu() override;
  BCMenu(const BCMenu&) = delete;
  BCMenu& operator=(const BCMenu&) = delete;

  // Loads a menu of the current resource module; FALSE when it has none.
  BOOL LoadMenu(UINT nIDResource);
  // The pop-up at a position as a BCMenu (owned by this menu); null when the
  // item there is no pop-up.
  BCMenu* GetSubMenu(int nPos);
  // Gives the item of a command (searched in the pop-ups too) a new text and a
  // swatch; FALSE when no item has that command.
  BOOL ModifyODMenu(const wchar_t* lpstrText, UINT nID, COLORREF fill, COLORREF border, int nHatchStyle = -1,
                    CSize* pSize = nullptr);
  // The swatch of a command's item; null when the item has none.
  const Swatch* GetSwatch(UINT nID) const;
  // Removes the item of a command (MF_BYCOMMAND) or at a position (MF_BYPOSITION).
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);

 private:
  std::map<HMENU, std::unique_ptr<BCMenu>> m_subMenus;
  std::map<UINT, Swatch> m_swatches;
  BCMenu* m_pOwner = nullptr;  // the menu a sub-menu was handed out by
};
