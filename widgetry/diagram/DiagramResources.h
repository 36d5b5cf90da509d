// Resources of the module that builds the diagram framework: the two popup
// menus and the two zoom cursors.
#pragma once

#include "afxwin.h"

#include "DiagramBuild.h"

DIAGRAM_NAMESPACE_BEGIN

// Resource ids of the module.
enum : UINT {
  IDC_DIAGRAM_ZOOM_IN = 8017,
  IDC_DIAGRAM_ZOOM_OUT = 8018,
  IDR_DIAGRAM_EDIT_POPUP = 8020,
  IDR_DIAGRAM_OBJECT_POPUP = 8021
};

// Builds a popup menu from the module's menu resource; FALSE when it cannot.
BOOL LoadDiagramPopupMenu(UINT nIDResource, CMenu& menu);
// The module's cursor resource of that id (the same handle on every call);
// nullptr for an unknown id.
HCURSOR LoadDiagramCursor(UINT nIDResource);

DIAGRAM_NAMESPACE_END
