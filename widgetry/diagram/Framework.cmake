# The diagram framework's one source set. Widgetry builds it (Sources.cmake);
# the design library builds it a second time with WIDGETRY_DIAGRAM_DESIGN_BUILD
# and DIAGRAM_DIALOG_BASE_HEADER (see DiagramBuild.h and PropertyDlg.h).
set(DIAGRAM_FRAMEWORK_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DIAGRAM_FRAMEWORK_SOURCES
  ${DIAGRAM_FRAMEWORK_DIR}/DiagramEntity.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/DiagramContainer.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/DiagramEditor.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/DiagramEditorInput.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/DrawEditor.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/DiagramMenu.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/PropertyDlg.cpp
  ${DIAGRAM_FRAMEWORK_DIR}/DiagramResources.cpp
)
