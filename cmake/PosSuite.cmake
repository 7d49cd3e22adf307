# One function per kind of deliverable. Everything is found from the repository root:
#   #include "platform/base/Clock.h"
#
#   pos_library(NAME SOURCES ... [LINKS ...])        static part library linked into deliverables
#   pos_program(NAME SOURCES ... [LINKS ...])        executable in build/bin
#   pos_module(NAME SOURCES ... [LINKS ...])         loadable .so in build/bin, opened by absolute path
#                                                    (no "lib" prefix: Name.dll becomes Name.so)
#   pos_test(NAME SOURCES ... [LINKS ...] [LABELS ...] [DEPENDS ...])
#                                                    GoogleTest executable in build/bin/tests, run by CTest
#                                                    in a fresh machine root of its own, built after DEPENDS
#   pos_service_test(NAME UNIT_LINKS ... PROCESS_LINKS ... PROCESS_DEPENDS ... SOURCES ... [PROCESS]
#                    [LINKS ...] [LABELS ...] [DEPENDS ...])
#                                                    a printer service's test (not in the fuzz build):
#                                                    pos_test with the service's links for a unit test,
#                                                    for a PROCESS test, or LINKS
#   pos_test_family_copy(LIBRARY)                    LIBRARY copied beside the services' test builds
#                                                    (bin/tests/family), target LIBRARY_TestFamilyCopy
#   pos_data(DEST_SUBDIR FILES ...)                  data files copied beside the programs
#   pos_benchmark(NAME SOURCES ... [LINKS ...])      Google Benchmark program in build/bench (not a test)

function(_pos_common target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The device core a deliverable links (the module's, or a double for tests) is the one the printer
# kit's libraries run on: they link it after themselves (printerkit/devcore/CMakeLists.txt).
set(POS_DEVICE_CORES IoCoreA IoCoreA_double IoCoreB IoCoreB_double)
function(_pos_devcore target)
  foreach(core ${POS_DEVICE_CORES})
    if(core IN_LIST ARGN)
      set_property(TARGET ${target} PROPERTY PRINTERKIT_DEVCORE ${core})
    endif()
  endforeach()
endfunction()

# Libraries under platform/ stand for the system's own shared libraries: their state (clock,
# windows, named objects, last error, ...) is one per process, whichever module calls them. So
# they are shared objects (build/bin/lib<name>.so) with their whole face exported; every other
# part library is static.
function(pos_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(rel MATCHES "^platform/")
    add_library(${name} SHARED ${A_SOURCES})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default C_VISIBILITY_PRESET default
                          VISIBILITY_INLINES_HIDDEN OFF BUILD_RPATH "$ORIGIN")
    # The platform's libraries hold process-wide objects (window and named-object registries)
    # that live until the process ends: a module that brought one in never unloads it.
    target_link_options(${name} PRIVATE -Wl,-z,nodelete)
    if(NOT POS_FUZZ)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  _pos_common(${name})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
endfunction()

function(pos_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _pos_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  _pos_devcore(${name} ${A_LINKS})
  # Programs look for their modules beside themselves.
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN" ENABLE_EXPORTS ON)
endfunction()

function(pos_module name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  _pos_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  _pos_devcore(${name} ${A_LINKS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" BUILD_RPATH "$ORIGIN")
  if(NOT POS_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# A shared object that other deliverables link at build time (the network-configuration
# API library, for example); it still has no "lib" prefix and lands in build/bin.
function(pos_shared name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  _pos_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  _pos_devcore(${name} ${A_LINKS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" BUILD_RPATH "$ORIGIN")
  if(NOT POS_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# The machine roots CTest gives the tests, one folder per test.
set(POS_TEST_ROOTS ${CMAKE_BINARY_DIR}/test-roots)

function(pos_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;LABELS;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _pos_common(${name})
  # Every test has its layer's test helpers: platform_testing, outside_testing or suite_testing.
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(rel MATCHES "^platform/")
    set(helpers platform_testing)
  elseif(rel MATCHES "^outside/")
    set(helpers outside_testing)
  else()
    set(helpers suite_testing)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LINKS} ${helpers} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  _pos_devcore(${name} ${A_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${POS_BIN_DIR}/tests BUILD_RPATH "${POS_BIN_DIR}")
  target_compile_definitions(${name} PRIVATE POS_BIN_DIR="${POS_BIN_DIR}" POS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Tests run from build/bin, as the programs do, each in a machine root of its own that is made
  # empty before every run (build/test-roots/NAME): no test reaches the user's or the machine's.
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-in-fresh-root.sh ${POS_TEST_ROOTS}
           $<TARGET_FILE:${name}> WORKING_DIRECTORY ${POS_BIN_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "POSSUITE_ROOT=${POS_TEST_ROOTS}/${name}")
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
  # The programs and modules a test starts or loads, built before it runs.
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
endfunction()

# The body of each printer service's test function (posprinter_test, posprinter2_test,
# posprinterlegacy_test in the service's top CMakeLists.txt). The service names what its unit tests
# link (UNIT_LINKS: its core on the device core's double) and what its process tests link and need
# built (PROCESS_LINKS, PROCESS_DEPENDS: the module through regsvr, reg and oposctl on devsim). A
# test links UNIT_LINKS; one marked PROCESS links PROCESS_LINKS and is built after PROCESS_DEPENDS
# and its own DEPENDS; one that links otherwise names its LINKS. The fuzz build leaves the
# services' tests out.
function(pos_service_test name)
  cmake_parse_arguments(A "PROCESS" "" "UNIT_LINKS;PROCESS_LINKS;PROCESS_DEPENDS;SOURCES;LINKS;LABELS;DEPENDS" ${ARGN})
  if(POS_FUZZ)
    return()
  endif()
  if(A_PROCESS AND A_LINKS)
    message(FATAL_ERROR "${name}: a PROCESS test links the service's process links; name LINKS without PROCESS")
  elseif(A_PROCESS)
    set(A_LINKS ${A_PROCESS_LINKS})
    list(PREPEND A_DEPENDS ${A_PROCESS_DEPENDS})
  elseif(NOT A_LINKS)
    set(A_LINKS ${A_UNIT_LINKS})
  endif()
  pos_test(${name} SOURCES ${A_SOURCES} LINKS ${A_LINKS} LABELS ${A_LABELS} DEPENDS ${A_DEPENDS})
endfunction()

# The printer services' test builds of their modules (bin/tests/family/) load some libraries from
# beside themselves: the target LIBRARY_TestFamilyCopy copies one there (not in the fuzz build).
function(pos_test_family_copy library)
  if(POS_FUZZ)
    return()
  endif()
  add_custom_target(${library}_TestFamilyCopy ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/tests/family
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${CMAKE_BINARY_DIR}/bin/tests/family/
    DEPENDS ${library})
endfunction()

# Speed and memory goals: Google Benchmark programs, built with everything, run by hand.
function(pos_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _pos_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark Threads::Threads)
  _pos_devcore(${name} ${A_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench BUILD_RPATH "${POS_BIN_DIR}")
  target_compile_definitions(${name} PRIVATE POS_BIN_DIR="${POS_BIN_DIR}")
endfunction()

function(pos_data dest)
  cmake_parse_arguments(A "" "" "FILES" ${ARGN})
  foreach(f ${A_FILES})
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(n ${f} NAME)
    configure_file(${abs} ${POS_BIN_DIR}/${dest}/${n} COPYONLY)
  endforeach()
endfunction()

# libFuzzer target (only with POS_FUZZ and clang).
function(pos_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _pos_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  _pos_devcore(${name} ${A_LINKS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(pos_fuzzers ${name})
endfunction()
