// Forward declarations of the diagram framework's classes.
#pragma once

#include "DiagramBuild.h"

DIAGRAM_NAMESPACE_BEGIN
class CEntity;
class CDiagramLine;
class CContainer;
class CDiagramClipboardHandler;
class CUndoItem;
class CDiagramEditor;
#ifdef WIDGETRY_DIAGRAM_DESIGN_BUILD
class CDrawEntityWnd;
#endif
class CDrawEditor;
class CDiagramMenu;
class CPropertyDlg;
DIAGRAM_NAMESPACE_END
