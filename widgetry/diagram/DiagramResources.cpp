// The diagram framework's resources: the popup menus (registered as menu
// resources of this module) and the two zoom cursors, drawn here.
#include "DiagramResources.h"

#include <map>

#include "DiagramEntity.h"
#include "DiagramMenu.h"
#include "win/paths.h"

DIAGRAM_NAMESPACE_BEGIN

namespace {

using namespace port::rc;

// The menu texts are used as they stand, untranslated.
const port::ResourceModule& Resources() {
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
      });
  return s_resources;
}

// Registered when the module loads, as Windows resources are there from the start.
[[maybe_unused]] const port::ResourceModule& s_registered = Resources();

// A magnifying glass on a 32 x 32 cursor; with bPlus a "+" in the lens, else a "-".
// The same shapes are drawn twice: in colour, and filled black into the mask
// (white mask pixels are transparent).
void DrawMagnifier(HDC hdc, bool bMask, bool bPlus) {
  RECT all{0, 0, 32, 32};
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  FillRect(hdc, &all, white);

  HPEN handlePen = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(hdc, handlePen);
  MoveToEx(hdc, 18, 18, nullptr);
  LineTo(hdc, 28, 28);

  HPEN lensPen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  SelectObject(hdc, lensPen);
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(bMask ? BLACK_BRUSH : WHITE_BRUSH));
  Ellipse(hdc, 1, 1, 22, 22);

  if (!bMask) {
    MoveToEx(hdc, 6, 11, nullptr);
    LineTo(hdc, 17, 11);
    if (bPlus) {
      MoveToEx(hdc, 11, 6, nullptr);
      LineTo(hdc, 11, 17);
    }
  }
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(lensPen);
  DeleteObject(handlePen);
}

HCURSOR DrawZoomCursor(bool bPlus) {
  HDC screen = port::CreateDisplayDC();
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP color = CreateCompatibleBitmap(screen, 32, 32);
  HBITMAP mask = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(mem, color);
  DrawMagnifier(mem, false, bPlus);
  SelectObject(mem, mask);
  DrawMagnifier(mem, true, bPlus);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteDC(screen);

  ICONINFO info{};
  info.fIcon = FALSE;
  info.xHotspot = 11;  // the middle of the lens
  info.yHotspot = 11;
  info.hbmColor = color;
  info.hbmMask = mask;
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  return cursor;
}

}  // namespace

BOOL LoadDiagramPopupMenu(UINT nIDResource, CMenu& menu) {
  const port::MenuTemplate* tmpl = Resources().FindMenu(MAKEINTRESOURCE(nIDResource));
  if (tmpl == nullptr || tmpl->items.empty()) return FALSE;
  if (!menu.CreatePopupMenu()) return FALSE;
  for (const port::MenuItem& item : tmpl->items.front().items) {
    if (item.nFlags & MF_SEPARATOR)
      menu.AppendMenu(MF_SEPARATOR);
    else
      menu.AppendMenu(MF_STRING | item.nFlags, item.nID, item.strText);
  }
  return TRUE;
}

HCURSOR LoadDiagramCursor(UINT nIDResource) {
  static std::map<UINT, HCURSOR> s_cursors;
  auto it = s_cursors.find(nIDResource);
  if (it != s_cursors.end()) return it->second;
  HCURSOR cursor = nullptr;
  if (nIDResource == IDC_DIAGRAM_ZOOM_IN)
    cursor = DrawZoomCursor(true);
  else if (nIDResource == IDC_DIAGRAM_ZOOM_OUT)
    cursor = DrawZoomCursor(false);
  if (cursor) s_cursors[nIDResource] = cursor;
  return cursor;
}

DIAGRAM_NAMESPACE_END
