# The diagram framework in Widgetry: its sources and headers, and its test programs.
include(${CMAKE_CURRENT_LIST_DIR}/Framework.cmake)

list(APPEND WIDGETRY_SOURCES ${DIAGRAM_FRAMEWORK_SOURCES})

# Widgetry is defined after this file is read: its framework headers are added
# once the directory is done.
cmake_language(EVAL CODE
  "cmake_language(DEFER CALL target_include_directories Widgetry PUBLIC [[${DIAGRAM_FRAMEWORK_DIR}]])")

# libemf2svg is the independent reader that checks the exported metafiles.
set(DIAGRAM_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/diagram)
suite_add_test(widgetry_diagram_tests
  SOURCES
    ${DIAGRAM_TEST_DIR}/entity_test.cpp
    ${DIAGRAM_TEST_DIR}/container_test.cpp
    ${DIAGRAM_TEST_DIR}/editor_test.cpp
    ${DIAGRAM_TEST_DIR}/interaction_test.cpp
    ${DIAGRAM_TEST_DIR}/export_test.cpp
  LINK Widgetry testsupport
)
if(TARGET widgetry_diagram_tests)
  find_library(EMF2SVG_LIBRARY emf2svg)
  find_path(EMF2SVG_INCLUDE emf2svg.h)
  if(EMF2SVG_LIBRARY AND EMF2SVG_INCLUDE)
    target_compile_definitions(widgetry_diagram_tests PRIVATE SUITE_HAVE_EMF2SVG)
    target_include_directories(widgetry_diagram_tests PRIVATE ${EMF2SVG_INCLUDE})
    target_link_libraries(widgetry_diagram_tests PRIVATE ${EMF2SVG_LIBRARY})
  endif()
endif()

# The design library's build beside Widgetry's, in one process.
suite_add_test(widgetry_diagram_design_tests
  SOURCES
    ${DIAGRAM_TEST_DIR}/design_build_test.cpp
    ${DIAGRAM_TEST_DIR}/design_build_peer.cpp
  LINK Corsel Widgetry
)
if(TARGET widgetry_diagram_design_tests)
  # The peer sees Widgetry's build of the framework: never in one batch with
  # the test, which sees the design library's.
  set_source_files_properties(${DIAGRAM_TEST_DIR}/design_build_peer.cpp TARGET_DIRECTORY widgetry_diagram_design_tests
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
