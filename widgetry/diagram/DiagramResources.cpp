// The diagram framework's resources: the popup menus and the two zoom cursors,
// registered as resources of this module.
#include "DiagramResources.h"

#include "DiagramEntity.h"
#include "DiagramMenu.h"
#include "win/paths.h"

// Holds the two popup menus and two zoom cursors as tables in one static ResourceModule and turns
// them into live handles. Resources() builds that object on its first call, and the reference
// after it makes this happen at module load. LoadDiagramPopupMenu copies a menu table's entries
// into a CMenu owned by the caller, while LoadDiagramCursor only checks its table and leaves the
// handle to LoadCursor, which finds the cursor through the module handle the tables were
// registered under.
DIAGRAM_NAMESPACE_BEGIN

namespace {

using namespace port::rc;

// The menu texts are used as they stand, untranslated. The zoom cursors are a
// magnifying glass with a "+" or a "-" in the lens; the hot spot is the lens's middle.
const port::ResourceModule& Resources() {
  // A function-local static is built on first use, so a call made during another file's static
  // initialization already finds it complete. Each menu wraps its entries in a single titled
  // popup, the shape LoadDiagramPopupMenu expects. The entry ids must stay those that the command
  // handling uses: CDiagramMenu enables entries by the same ID_EDIT_ values. In both pictures the
  // lens covers rows and columns 1 to 21 counted from 0, so its middle, the hot spot, is (1 + 21)
  // / 2 = 11; a redrawn lens needs new numbers here.
  static const port::ResourceModule s_resources(
      port::ThisModule(), {},
      {
          MENU(IDR_DIAGRAM_EDIT_POPUP, {POPUP(L"Edit", {
                                                           MENUITEM(L"Cut", ID_EDIT_CUT),
                                                           MENUITEM(L"Copy", ID_EDIT_COPY),
                                                           MENUITEM(L"Paste", ID_EDIT_PASTE),
                                                           MENUITEM_SEPARATOR(),
                                                           MENUITEM(L"Group", ID_EDIT_GROUP),
                                                           MENUITEM(L"Ungroup", ID_EDIT_UNGROUP),
                                                       })}),
          MENU(IDR_DIAGRAM_OBJECT_POPUP, {POPUP(L"Object", {
                                                               MENUITEM(L"Cut", CMD_CUT),
                                                               MENUITEM(L"Copy", CMD_COPY),
                                                               MENUITEM(L"Duplicate", CMD_DUPLICATE),
                                                               MENUITEM_SEPARATOR(),
                                                               MENUITEM(L"Up", CMD_UP),
                                                               MENUITEM(L"Down", CMD_DOWN),
                                                               MENUITEM(L"To front", CMD_FRONT),
                                                               MENUITEM(L"To back", CMD_BOTTOM),
                                                               MENUITEM_SEPARATOR(),
                                                               MENUITEM(L"Properties", CMD_PROPERTIES),
                                                           })}),
      },
      {
          CURSOR(IDC_DIAGRAM_ZOOM_IN, 11, 11,
                 {
                  L"................................",
                  L"........#######.................",
                  L"......###########...............",
                  L".....####ooooo####..............",
                  L"....###ooooooooo###.............",
                  L"...##ooooooooooooo##............",
                  L"..###oooooo##ooooo###...........",
                  L"..##ooooooo##oooooo##...........",
                  L".###ooooooo##oooooo###..........",
                  L".##oooooooo##ooooooo##..........",
                  L".##oooooooo##ooooooo##..........",
                  L".##ooo############oo##..........",
                  L".##ooo############oo##..........",
                  L".##oooooooo##ooooooo##..........",
                  L".###ooooooo##oooooo###..........",
                  L"..##ooooooo##oooooo##...........",
                  L"..###oooooo##ooooo###...........",
                  L"...##oooooo##ooooo##............",
                  L"....###ooooooooo#####...........",
                  L".....####ooooo########..........",
                  L"......###########.#####.........",
                  L"........#######....#####........",
                  L"....................#####.......",
                  L".....................#####......",
                  L"......................#####.....",
                  L".......................#####....",
                  L"........................#####...",
                  L".........................#####..",
                  L"..........................####..",
                  L"...........................##...",
                  L"................................",
                  L"................................",
                 }),
          CURSOR(IDC_DIAGRAM_ZOOM_OUT, 11, 11,
                 {
                  L"................................",
                  L"........#######.................",
                  L"......###########...............",
                  L".....####ooooo####..............",
                  L"....###ooooooooo###.............",
                  L"...##ooooooooooooo##............",
                  L"..###ooooooooooooo###...........",
                  L"..##ooooooooooooooo##...........",
                  L".###ooooooooooooooo###..........",
                  L".##ooooooooooooooooo##..........",
                  L".##ooooooooooooooooo##..........",
                  L".##ooo############oo##..........",
                  L".##ooo############oo##..........",
                  L".##ooooooooooooooooo##..........",
                  L".###ooooooooooooooo###..........",
                  L"..##ooooooooooooooo##...........",
                  L"..###ooooooooooooo###...........",
                  L"...##ooooooooooooo##............",
                  L"....###ooooooooo#####...........",
                  L".....####ooooo########..........",
                  L"......###########.#####.........",
                  L"........#######....#####........",
                  L"....................#####.......",
                  L".....................#####......",
                  L"......................#####.....",
                  L".......................#####....",
                  L"........................#####...",
                  L".........................#####..",
                  L"..........................####..",
                  L"...........................##...",
                  L"................................",
                  L"................................",
                 }),
      });
  return s_resources;
}

// Registered when the module loads, as Windows resources are there from the start.
[[maybe_unused]] const port::ResourceModule& s_registered = Resources();

}  // namespace

// Goes down one level into the template: the entries of its first top-level popup become the
// entries of the new menu, and the title of that popup, such as "Edit", is not used.
// IDR_DIAGRAM_EDIT_POPUP thus gives Cut, Copy, Paste, a separator, Group and Ungroup. Pass a CMenu
// that has no handle yet, as CDiagramMenu does.
BOOL LoadDiagramPopupMenu(UINT nIDResource, CMenu& menu) {
  const port::MenuTemplate* tmpl = Resources().FindMenu(MAKEINTRESOURCE(nIDResource));
  // Both tests come before the menu is created, so an unknown id leaves the caller's CMenu
  // untouched; the second also protects front() below, which needs at least one item.
  if (tmpl == nullptr || tmpl->items.empty()) return FALSE;
  if (!menu.CreatePopupMenu()) return FALSE;
  // Entries are appended in table order, which is the order on screen. Children of these entries
  // are not visited, so a nested submenu would need more code here.
  for (const port::MenuItem& item : tmpl->items.front().items) {
    // A separator has neither id nor text, so its flag alone is passed on.
    if (item.nFlags & MF_SEPARATOR)
      menu.AppendMenu(MF_SEPARATOR);
    else
      menu.AppendMenu(MF_STRING | item.nFlags, item.nID, item.strText);
  }
  return TRUE;
}

// LoadCursor gives out a shared cursor, so callers must not destroy the handle.
HCURSOR LoadDiagramCursor(UINT nIDResource) {
  // An id without a cursor, such as the menu id 8020, ends here and never reaches LoadCursor.
  if (Resources().FindCursor(MAKEINTRESOURCE(nIDResource)) == nullptr) return nullptr;
  // The handle must be that of the module the tables were registered for, or LoadCursor would
  // search elsewhere.
  return ::LoadCursor(reinterpret_cast<HINSTANCE>(Resources().Module()), MAKEINTRESOURCE(nIDResource));
}

DIAGRAM_NAMESPACE_END
