# Helpers shared by every library and program of the suite.

set(SUITE_WARNINGS -Wall -Wextra)
set(SUITE_SANITIZER_DEFAULTS ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)

# Every library, program and test program of the suite compiles in unity
# batches: their sources share most of their headers, so one compiler run per
# batch parses them once instead of once per file.
option(SUITE_UNITY_BUILD "Compile the suite's libraries, programs and tests in batches" ON)
set(SUITE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources of one unity batch")
set(SUITE_UNITY_FOLDERS ${CMAKE_CURRENT_LIST_DIR}/..)
set(SUITE_TEST_OPTIMIZATION -Og CACHE STRING "Optimisation of the test programs' own code")

# suite_unity_build(TARGET [ALWAYS]): batches for a target under one of those
# folders, or for any target with ALWAYS (the test programs).
function(suite_unity_build target)
  if(NOT SUITE_UNITY_BUILD)
    return()
  endif()
  set(under "${ARGN}")
  if(NOT under STREQUAL "ALWAYS")
    set(under OFF)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(folder IN LISTS SUITE_UNITY_FOLDERS)
      cmake_path(NORMAL_PATH folder)
      cmake_path(IS_PREFIX folder ${dir} NORMALIZE inside)
      if(inside)
        set(under ON)
      endif()
    endforeach()
  endif()
  if(under)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SUITE_UNITY_BATCH_SIZE})
    # A source included into a batch counts as a header to GCC, which then
    # warns about every template instantiated with a type of its own
    # anonymous namespace; compiled alone the same code is fine.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(suite_compile_options target)
  target_compile_options(${target} PRIVATE ${SUITE_WARNINGS})
  suite_unity_build(${target})
  # A library's calls of its own functions (and its virtual tables' entries)
  # bind inside it when it is linked, not by a symbol lookup of the loader at
  # every start. No program of the suite replaces a library's function with its
  # own; their shared inline copies are alike.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  if(SUITE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${SUITE_SANITIZER_DEFAULTS})
      set_source_files_properties(${SUITE_SANITIZER_DEFAULTS} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()

# suite_add_library(NAME SOURCES ... [INCLUDE dir ...] [LINK lib ...])
# A shared library in the program folder; INCLUDE directories are public.
function(suite_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;INCLUDE;LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${A_INCLUDE})
  target_link_libraries(${name} PUBLIC ${A_LINK} PRIVATE ${A_PRIVATE_LINK})
  suite_compile_options(${name})
endfunction()

# suite_test_executable(NAME SOURCES ... [LINK lib ...])
# What every test program shares: built from its sources, linked with its
# libraries and testsupport, landing in the tests folder.
function(suite_test_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK} testsupport)
  suite_compile_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           INSTALL_RPATH "${SUITE_BIN_DIR}")
endfunction()

# suite_add_test(NAME SOURCES ... [LINK lib ...])
# A GoogleTest program registered with CTest; it runs in the program folder
# with the offscreen Qt platform so no display is needed. Its main and its
# helpers come from testsupport/.
function(suite_add_test name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  suite_test_executable(${name} ${ARGN})
  # Every test program compiles in batches: most of a suite's build is tests.
  suite_unity_build(${name} ALWAYS)
  # The code under test is in the libraries, optimised as the programs use
  # it; the tests' own code is only checks and fixtures, and optimising it for
  # speed cost more than half of the build.
  target_compile_options(${name} PRIVATE ${SUITE_TEST_OPTIMIZATION})
  # CTest names parameterised tests as GoogleTest does (by the suite's name
  # generator, else by index), never by a printed parameter value.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${SUITE_BIN_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SUITE_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()

# suite_add_fuzz(NAME SOURCES ... [LINK lib ...])
# A bounded fuzz test: a GoogleTest program whose own sources (the readers it
# compiles in among them) are built with AddressSanitizer and UBSan in every
# build, registered with CTest like the other tests. Its cases are seeded; the
# number of cases is multiplied by SUITE_FUZZ_SCALE (filekit/fuzz/Mutate.h).
set(FUZZ_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
function(suite_add_fuzz name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  suite_test_executable(${name} ${ARGN})
  if(NOT SUITE_SANITIZE)
    target_sources(${name} PRIVATE ${SUITE_SANITIZER_DEFAULTS})
  endif()
  target_compile_options(${name} PRIVATE ${FUZZ_SANITIZE})
  target_link_options(${name} PRIVATE ${FUZZ_SANITIZE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/filekit/fuzz)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${SUITE_BIN_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# suite_add_benchmark(NAME SOURCES ... [LINK lib ...])
function(suite_add_benchmark name)
  if(NOT SUITE_BUILD_BENCHMARKS)
    return()
  endif()
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK} benchmark::benchmark benchmark::benchmark_main)
  suite_compile_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "${SUITE_BIN_DIR}")
  # scripts/bench.sh runs every benchmark of this list (build/benchmarks.txt).
  set_property(GLOBAL APPEND PROPERTY SUITE_BENCHMARKS ${name})
endfunction()

# suite_benchmark_test(NAME [ARGS ...]): the benchmark NAME also runs with the
# tests (label "benchmark", in the program folder, offscreen) as a short
# check (--check): each of its benchmarks once, on its smaller problems, and
# it fails when one reports an error or a figure that is not sane. Its full
# timing run, with its figures against their targets, is scripts/bench.sh.
function(suite_benchmark_test name)
  if(NOT TARGET ${name})
    return()
  endif()
  cmake_parse_arguments(A "" "" "ARGS" ${ARGN})
  add_test(NAME ${name} COMMAND ${name} --check ${A_ARGS} WORKING_DIRECTORY ${SUITE_BIN_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS benchmark)
endfunction()

include(GoogleTest)

# suite_add_desktop_locale_runs(NAME [FILTER gtest-filter]): the cases of the
# test program NAME that the filter names run once more on a German and on a
# Russian desktop (LC_ALL set as such a desktop sets it; both write the decimal
# comma), each case in a process of its own as in the C run, under
# the case's name with "@de_DE" or "@ru_RU" behind it. The figures must be the
# ones of the C run.
set(SUITE_DESKTOP_LOCALES de_DE.UTF-8 ru_RU.UTF-8)
function(suite_add_desktop_locale_runs name)
  if(NOT SUITE_BUILD_TESTS OR NOT TARGET ${name})
    return()
  endif()
  cmake_parse_arguments(A "" "FILTER" "" ${ARGN})
  if(NOT A_FILTER)
    set(A_FILTER "*")
  endif()
  foreach(locale IN LISTS SUITE_DESKTOP_LOCALES)
    string(REGEX REPLACE "[.].*" "" tag ${locale})
    gtest_discover_tests(${name}
      TEST_SUFFIX "@${tag}"
      TEST_FILTER "${A_FILTER}"
      WORKING_DIRECTORY ${SUITE_BIN_DIR}
      # One value a property: a list here would lose its separators on the way
      # into the discovered tests. LC_ALL rules over LANG for the C library and Qt.
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:${locale}"
                 LABELS desktop_locale
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
