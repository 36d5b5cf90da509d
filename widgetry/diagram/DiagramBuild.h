// How one source set of the diagram framework serves two modules.
//
// Widgetry builds the framework as it stands. The design library builds the same
// sources a second time with WIDGETRY_DIAGRAM_DESIGN_BUILD defined: there the
// editing window the editors derive from is CDrawEntityWnd (the framework's
// window with the mouse wheel zooming the other way), the property dialog sits
// on the dialog base that the design library passes in (PropertyDlg.h), and
// every class lives in an inline namespace of its own. Code of that library
// still writes CEntity, CContainer, ...; the inline namespace only keeps the two
// builds' symbols apart, so that no call, vtable or group counter of one build is
// bound to the other when both libraries are loaded in one process.
//
// Code of the design library that needs only the names includes
// DiagramFwd.h instead of declaring "class CEntity;" itself.
#pragma once

#ifdef WIDGETRY_DIAGRAM_DESIGN_BUILD
#define DIAGRAM_NAMESPACE_BEGIN inline namespace corsel_diagram {
#define DIAGRAM_NAMESPACE_END }
#else
#define DIAGRAM_NAMESPACE_BEGIN
#define DIAGRAM_NAMESPACE_END
#endif
