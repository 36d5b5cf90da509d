// The editing window's popup menu: Cut, Copy, Paste, Group and Ungroup, each
// enabled according to the editor's state.
#pragma once

#include "afxwin.h"

#include "DiagramFwd.h"

// The standard edit command ids and the two that follow them in the same block.
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 0xE123
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE 0xE125
#endif
#ifndef ID_EDIT_GROUP
#define ID_EDIT_GROUP 0xE12D
#endif
#ifndef ID_EDIT_UNGROUP
#define ID_EDIT_UNGROUP 0xE12E
#endif

DIAGRAM_NAMESPACE_BEGIN

class CDiagramMenu {
 public:
  CDiagramMenu() = default;
  virtual ~CDiagramMenu();
  CDiagramMenu(const CDiagramMenu&) = delete;
  CDiagramMenu& operator=(const CDiagramMenu&) = delete;

  // The menu with its entries enabled or grayed for the editor; never nullptr.
  virtual CMenu* GetPopupMenu(CDiagramEditor* editor);

 protected:
  CMenu m_menu;
};

DIAGRAM_NAMESPACE_END
