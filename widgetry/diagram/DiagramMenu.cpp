// The editing window's popup menu.
#include "DiagramMenu.h"

#include "DiagramEditor.h"
#include "DiagramResources.h"

// Loads the menu once, on the first request, then sets the same CMenu from the editor's selection
// and paste state on each call, so a caller must ask again to get current entries.
DIAGRAM_NAMESPACE_BEGIN

CDiagramMenu::~CDiagramMenu() {
  if (m_menu.m_hMenu) m_menu.DestroyMenu();
}

CMenu* CDiagramMenu::GetPopupMenu(CDiagramEditor* editor) {
  if (m_menu.m_hMenu == nullptr) LoadDiagramPopupMenu(IDR_DIAGRAM_EDIT_POPUP, m_menu);
  // After a failed load the caller gets a CMenu without a handle, and the next call tries the load
  // again.
  if (m_menu.m_hMenu == nullptr) return &m_menu;

  const BOOL selected = editor->IsAnyObjectSelected();
  m_menu.EnableMenuItem(ID_EDIT_CUT, MF_BYCOMMAND | (selected ? MF_ENABLED : MF_GRAYED));
  m_menu.EnableMenuItem(ID_EDIT_COPY, MF_BYCOMMAND | (selected ? MF_ENABLED : MF_GRAYED));

  CContainer* container = editor->GetDiagramEntityContainer();
  const BOOL paste = container != nullptr && container->ObjectsInPaste() > 0;
  m_menu.EnableMenuItem(ID_EDIT_PASTE, MF_BYCOMMAND | (paste ? MF_ENABLED : MF_GRAYED));

  const BOOL several = editor->GetSelectCount() > 1;
  m_menu.EnableMenuItem(ID_EDIT_GROUP, MF_BYCOMMAND | (several ? MF_ENABLED : MF_GRAYED));
  m_menu.EnableMenuItem(ID_EDIT_UNGROUP, MF_BYCOMMAND | (several ? MF_ENABLED : MF_GRAYED));
  return &m_menu;
}

DIAGRAM_NAMESPACE_END
