// Widgetry's build of the framework, for the design-build test: compiled without
// the design library's names.
#undef WIDGETRY_DIAGRAM_DESIGN_BUILD
#include "DiagramEditor.h"
#include "port/responder.h"

int WidgetryNextGroup() { return NextDiagramGroup(); }

double WidgetryZoomAfterWheel(CWnd* parent, short delta) {
  CContainer data;
  CDiagramEditor editor;
  if (!editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), parent, &data)) return -1.0;
  editor.SetZoom(1.0);
  port::user::Wheel(&editor, POINT{50, 50}, delta);
  const double zoom = editor.GetZoom();
  editor.DestroyWindow();
  return zoom;
}
