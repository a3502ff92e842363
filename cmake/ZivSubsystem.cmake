# ziv_subsystem(<target> [DEPS <targets>...])
#
# Builds the .cpp files of the calling folder and its sub-folders (not
# main.cpp, which belongs to the folder's program) into a static library
# (shared with ZIV_SHARED_LIBS). A folder that has no sources yet
# becomes an interface target, so that dependants can already name it.
# Headers are included by their path from the repository root
# ("library/file.h").
function(ziv_subsystem target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} ${ZIV_LIBRARY_TYPE} ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ziv_test_suite(<name> DIR <folder under tests/> LIBS <targets>... [QT] [RECURSE])
#
# One GoogleTest program per test folder, built from every .cpp in that
# folder (and, with RECURSE, in its sub-folders); each test case becomes its
# own CTest test. QT marks suites
# that open windows: they run on Qt's offscreen platform.
function(ziv_test_suite name)
  cmake_parse_arguments(ARG "QT;RECURSE" "DIR" "LIBS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ziv_test_support GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ziv_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(env
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp"
      "ZIV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
      "ZIV_BUILD_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # The environment goes through "cmake -E env" run in front of the suite:
  # gtest_discover_tests flattens a list given as the ENVIRONMENT property, so
  # only its first entry would reach the tests.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  # Listing a sanitized suite's tests can take longer than the default five
  # seconds on a busy machine.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()
