// Menus on screen: the menu bar of a top-level window and popup menus, with the
// commands routed to the owner window as WM_COMMAND.
#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>

#include "win/wndrecord.h"

namespace port::qt {

namespace {

QString MenuText(const CString& s) {
  // "&File\tCtrl+O": Qt keeps the mnemonic and shows the tab part as a shortcut text.
  return Q(s);
}

// Builds the Qt menu from the record behind hMenu, calling itself for submenus. pChosen decides
// where a choice goes: non-null, the ID is stored there for RunPopupMenu; null, it is sent to
// hOwner as WM_COMMAND. The handlers keep the pointer, so its target must outlive the menu.
void FillMenu(QMenu* menu, HMENU hMenu, HWND hOwner, UINT* pChosen) {
  port::win::MenuRec* m = port::win::Menu(hMenu);
  if (m == nullptr) return;
  for (const port::win::MenuItemRec& it : m->items) {
    if (it.nFlags & MF_SEPARATOR) {
      menu->addSeparator();
      continue;
    }
    if (it.hSubMenu) {
      QMenu* sub = menu->addMenu(MenuText(it.strText));
      sub->setEnabled(!(it.nFlags & (MF_GRAYED | MF_DISABLED)));
      HMENU hSub = it.hSubMenu;
      // Refilled at each opening, since the owner's update handlers may have changed the items.
      // The handler captures handles, not the item reference, and looks the owner up again,
      // because both records may have changed by then.
      QObject::connect(sub, &QMenu::aboutToShow, [sub, hSub, hOwner, pChosen]() {
        sub->clear();
        if (CWnd* pOwner = CWnd::FromHandle(hOwner)) port::win::UpdateMenuItems(hSub, pOwner);
        FillMenu(sub, hSub, hOwner, pChosen);
      });
      FillMenu(sub, hSub, hOwner, pChosen);
      continue;
    }
    QAction* a = menu->addAction(MenuText(it.strText));
    a->setEnabled(!(it.nFlags & (MF_GRAYED | MF_DISABLED)));
    // Checkable only while checked, so an unchecked item shows no empty box. Qt toggles such an
    // action on a click by itself; the next fill takes the state from the flags again.
    a->setCheckable((it.nFlags & MF_CHECKED) != 0);
    a->setChecked((it.nFlags & MF_CHECKED) != 0);
    if (it.nFlags & MF_DEFAULT) {
      QFont f = a->font();
      f.setBold(true);
      a->setFont(f);
    }
    UINT nID = it.nID;
    QObject::connect(a, &QAction::triggered, [nID, hOwner, pChosen]() {
      // A popup only notes the ID here; its caller acts on it once the menu has closed. A bar menu
      // sends at once, provided the owner still exists.
      if (pChosen) {
        *pChosen = nID;
      } else if (IsWindow(hOwner)) {
        SendMessageW(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
      }
    });
  }
}

// SetMenu writes hOwnerBar into the record of the bar's own menu, so a change there rebuilds the
// bar. Submenus catch up when they are next opened.
void MenuChanged(HMENU hMenu) {
  port::win::MenuRec* m = port::win::Menu(hMenu);
  if (m && m->hOwnerBar)
    if (WndRecord* rec = Rec(m->hOwnerBar)) RebuildMenuBar(rec);
}

// Registers the hook from a static constructor, before main runs. SetMenuChangedHook therefore
// must not depend on a static object of another source file being constructed already.
struct HookInstaller {
  HookInstaller() { port::win::SetMenuChangedHook(&MenuChanged); }
} s_hookInstaller;

}  // namespace

// Brings the bar in line with rec->hMenu: a null menu removes it, otherwise one QMenuBar is
// created once, then emptied and refilled on later calls. Child windows and frames without a box
// layout are left alone.
void RebuildMenuBar(WndRecord* rec) {
  if (!rec || !rec->frame || !IsTopLevel(rec)) return;
  auto* layout = qobject_cast<QBoxLayout*>(rec->frame->layout());
  if (!layout) return;
  if (rec->hMenu == nullptr) {
    if (rec->pMenuBar) {
      layout->setMenuBar(nullptr);
      delete rec->pMenuBar;
      rec->pMenuBar = nullptr;
    }
    return;
  }
  if (!rec->pMenuBar) {
    rec->pMenuBar = new QMenuBar(rec->frame);
    layout->setMenuBar(rec->pMenuBar);
  }
  rec->pMenuBar->clear();
  HWND hOwner = rec->hWnd;
  port::win::MenuRec* m = port::win::Menu(rec->hMenu);
  if (m == nullptr) return;
  for (const port::win::MenuItemRec& it : m->items) {
    if (it.hSubMenu) {
      QMenu* sub = rec->pMenuBar->addMenu(MenuText(it.strText));
      sub->setEnabled(!(it.nFlags & (MF_GRAYED | MF_DISABLED)));
      HMENU hSub = it.hSubMenu;
      // The order matters: WM_INITMENUPOPUP lets the owner alter the menu, UpdateMenuItems then
      // sets the item states, and only then are the Qt items rebuilt from the result.
      QObject::connect(sub, &QMenu::aboutToShow, [sub, hSub, hOwner]() {
        CWnd* pOwner = CWnd::FromHandle(hOwner);
        if (pOwner == nullptr) return;
        pOwner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSub), 0);
        port::win::UpdateMenuItems(hSub, pOwner);
        sub->clear();
        FillMenu(sub, hSub, hOwner, nullptr);
      });
      FillMenu(sub, hSub, hOwner, nullptr);
    } else if (!(it.nFlags & MF_SEPARATOR)) {
      QAction* a = rec->pMenuBar->addAction(MenuText(it.strText));
      UINT nID = it.nID;
      QObject::connect(a, &QAction::triggered, [nID, hOwner]() {
        if (IsWindow(hOwner)) SendMessageW(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
      });
    }
  }
  // Lays the frame out now, so that the room taken by the bar is settled when the caller goes on.
  rec->frame->layout()->activate();
}

// exec blocks until the menu closes, and the handler of the chosen action has stored its ID by
// then. A dismissed menu leaves 0.
UINT RunPopupMenu(HMENU hMenu, const QPoint& global, CWnd* pOwner) {
  UINT nChosen = 0;
  QMenu menu;
  FillMenu(&menu, hMenu, pOwner ? pOwner->m_hWnd : nullptr, &nChosen);
  menu.exec(global);
  return nChosen;
}

}  // namespace port::qt

using namespace port::qt;

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  if (port::win::Menu(hMenu) == nullptr) return FALSE;
  CWnd* pOwner = CWnd::FromHandle(hWnd);
  if (pOwner) {
    // Done before the items are listed for the responder or shown, so both see the current states.
    pOwner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    port::win::UpdateMenuItems(hMenu, pOwner);
  }
  UINT nChosen = 0;
  port::CModalRequest req;
  req.kind = port::ModalKind::PopupMenu;
  req.nType = uFlags;
  req.pWnd = pOwner;
  req.menu = port::win::MenuRequestItems(hMenu);
  port::CModalReply reply;
  if (port::AskResponder(req, reply)) {
    // IDCANCEL is 2, which a menu item may also use. A reply of 2 means dismissed, and becomes 0,
    // unless the menu really holds a command 2.
    nChosen = reply.nResult == IDCANCEL && !port::win::FindMenuCommand(hMenu, IDCANCEL) ? 0 : static_cast<UINT>(reply.nResult);
    if (nChosen) {
      port::win::MenuItemRec* it = port::win::FindMenuCommand(hMenu, nChosen);
      // A scripted choice is held to what a person could click: a missing or greyed item is
      // reported and counts as no choice.
      if (it == nullptr || (it->nFlags & (MF_GRAYED | MF_DISABLED))) {
        CString s;
        s.Format(L"the scripted command %u is not an enabled item of the popup menu", nChosen);
        port::ReportModalFailure(s);
        nChosen = 0;
      }
    }
  } else {
    nChosen = RunPopupMenu(hMenu, QPoint(x, y), nullptr);
  }
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(nChosen);
  // The window may have been destroyed while the menu was open, hence the new check. With
  // TPM_RETURNCMD the ID has already gone back as the result and no command is sent.
  if (nChosen && IsWindow(hWnd) && !(uFlags & TPM_NONOTIFY)) SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
  return TRUE;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !IsTopLevel(rec)) return FALSE;
  // The old menu is released before the new one is marked; in the other order, setting the same
  // menu again would leave it without its owner.
  if (port::win::MenuRec* old = port::win::Menu(rec->hMenu)) old->hOwnerBar = nullptr;
  rec->hMenu = hMenu;
  if (port::win::MenuRec* m = port::win::Menu(hMenu)) m->hOwnerBar = hWnd;
  RebuildMenuBar(rec);
  return TRUE;
}

HMENU GetMenu(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  return rec ? rec->hMenu : nullptr;
}

BOOL DrawMenuBar(HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr) return FALSE;
  RebuildMenuBar(rec);
  return TRUE;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
// No system menu is provided, so callers must be ready for null.
CMenu* CWnd::GetSystemMenu(BOOL) const { return nullptr; }

// Carries out a menu command as a user's choice would. FALSE means the command could not be
// chosen; TRUE means only that WM_COMMAND was sent, not that anything handled it.
BOOL port::user::MenuCommand(CWnd* pWnd, UINT nID) {
  WndRecord* rec = Rec(pWnd);
  if (rec == nullptr || rec->hMenu == nullptr || InputHeldFrom(rec->hWnd)) return FALSE;
  HMENU hMenu = rec->hMenu;
  // The user opens the popup that holds the command first: its update handlers run.
  port::win::MenuRec* m = port::win::Menu(hMenu);
  for (const port::win::MenuItemRec& it : m->items) {
    if (it.hSubMenu && port::win::FindMenuCommand(it.hSubMenu, nID)) {
      pWnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(it.hSubMenu), 0);
      port::win::UpdateMenuItems(it.hSubMenu, pWnd);
    }
  }
  // Looked up after the update handlers have run, since they may just have enabled or greyed the
  // item.
  port::win::MenuItemRec* item = port::win::FindMenuCommand(hMenu, nID);
  if (item == nullptr || (item->nFlags & (MF_GRAYED | MF_DISABLED))) return FALSE;
  pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
  return TRUE;
}
