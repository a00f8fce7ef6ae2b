# Shared compile settings and the helpers every folder uses to declare its target.

add_library(vexl_options INTERFACE)
target_compile_options(vexl_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXL_WERROR)
  target_compile_options(vexl_options INTERFACE -Werror)
endif()
if(VEXL_SANITIZE)
  target_compile_options(vexl_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vexl_options INTERFACE -fsanitize=address,undefined)
endif()
option(VEXL_FUZZ "Instrument for libFuzzer (clang) and build the fuzz targets in tests/fuzz" OFF)
if(VEXL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEXL_FUZZ needs clang (libFuzzer)")
  endif()
endif()
# Only the fuzz targets link libFuzzer's main() (-fsanitize=fuzzer). Coverage
# for libFuzzer in every library and test is what a long fuzzing run needs to
# find new inputs (the fuzz preset, scripts/fuzz); replaying the seed corpora
# does not need it, and it makes every binary larger, slower to start and
# slower to build, so the asan preset leaves it off.
option(VEXL_FUZZ_COVERAGE "Instrument every library for libFuzzer coverage (needs VEXL_FUZZ)" OFF)
if(VEXL_FUZZ_COVERAGE)
  if(NOT VEXL_FUZZ)
    message(FATAL_ERROR "VEXL_FUZZ_COVERAGE needs VEXL_FUZZ")
  endif()
  target_compile_options(vexl_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(vexl_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
option(VEXL_TSAN "Build with ThreadSanitizer" OFF)
if(VEXL_TSAN)
  target_compile_options(vexl_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vexl_options INTERFACE -fsanitize=thread)
endif()
target_include_directories(vexl_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_definitions(vexl_options INTERFACE
  VEXL_VERSION_STRING="${PROJECT_VERSION}"
  VEXL_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  VEXL_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  VEXL_VERSION_PATCH=${PROJECT_VERSION_PATCH})

# vexl_pch(<target> [TEST] [QT_GUI] [QT_WIDGETS])
# With VEXL_PCH (the asan preset, which CI builds from nothing) a target compiles
# the standard headers most sources include once, with GoogleTest and
# GoogleMock for a test and the common Qt headers where it uses Qt: parsing
# them again in every source is most of a clean build's time. The plain
# build leaves it off, so a missing #include still fails there.
option(VEXL_PCH "Precompile the common headers of each target" OFF)
set(VEXL_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstring>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <span> <string>
  <string_view> <utility> <vector>)
set(VEXL_PCH_QT_GUI <QColor> <QFont> <QImage> <QPainter> <QRect> <QString>)
set(VEXL_PCH_QT_WIDGETS <QApplication> <QDialog> <QLabel> <QPushButton> <QWidget>)
function(vexl_pch target)
  if(NOT VEXL_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "TEST;QT_GUI;QT_WIDGETS" "" "" ${ARGN})
  set(headers ${VEXL_PCH_STD})
  if(ARG_TEST)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(ARG_QT_GUI OR ARG_QT_WIDGETS)
    list(APPEND headers ${VEXL_PCH_QT_GUI})
  endif()
  if(ARG_QT_WIDGETS)
    list(APPEND headers ${VEXL_PCH_QT_WIDGETS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# vexl_no_undefined(<target>)
# A shared library must find every symbol it uses in itself or in what it
# links, so one that reaches into a folder it does not depend on fails to
# link instead of loading by luck. Clang links the sanitizer runtimes into
# executables only, which leaves their symbols open in a shared library:
# clang sanitizer builds skip the check (the gcc builds keep it).
function(vexl_no_undefined target)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (VEXL_SANITIZE OR VEXL_FUZZ OR VEXL_TSAN)))
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()

# vexl_install_library(<target>)
# Installs a shared library of the programs into the library folder, where
# its run path finds the libraries it links: they lie beside it.
function(vexl_install_library target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endfunction()

# With VEXL_UNITY_LIBS (the sanitizer presets) a library declared UNITY
# compiles its sources eight to a unit, as the tests do with
# VEXL_UNITY_TESTS: the project's own headers are then parsed once for eight
# files. Names a source of such a library keeps to itself (an unnamed
# namespace, a static function) must therefore differ from those of its
# other sources.
option(VEXL_UNITY_LIBS "Compile the sources of the libraries declared UNITY in batches" OFF)

# vexl_library(<name> [UNITY] [DEPS <targets>...] [EXCLUDE <subfolders>...])
# One shared library per folder, made of every source in the calling folder
# and its subfolders, but those named in EXCLUDE (which build targets of
# their own).
# Shared, so that the persistent classes register themselves by static
# initialisation in every program and test that links the folder. The
# compiler links with --as-needed by default, which would drop a library
# none of whose symbols a program names (and with it what it installs as it
# loads, such as the paging packet builder): whatever links a library keeps
# it. Each is installed with the programs.
function(vexl_library name)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(subfolder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/")
  endforeach()
  add_library(${name} SHARED ${sources})
  target_link_libraries(${name} PUBLIC vexl_options ${ARG_DEPS})
  target_link_options(${name} INTERFACE "LINKER:--no-as-needed")
  vexl_install_library(${name})
  vexl_no_undefined(${name})
  # Qt's lower-case keywords are macros (slots, signals, emit) that would
  # rewrite any variable of that name in a source batched after a Qt
  # header: the libraries write Q_SIGNALS, Q_SLOTS and Q_EMIT.
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
  if(VEXL_UNITY_LIBS AND ARG_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if(Qt6::Widgets IN_LIST ARG_DEPS)
    vexl_pch(${name} QT_WIDGETS)
  elseif(Qt6::Gui IN_LIST ARG_DEPS)
    vexl_pch(${name} QT_GUI)
  else()
    vexl_pch(${name})
  endif()
endfunction()

# With VEXL_UNITY_TESTS (the asan preset) a test executable compiles
# its sources eight to a unit: GoogleTest, GoogleMock and the headers under
# test are then parsed once for eight files, which halves a clean build.
# Names a test file keeps to itself (an unnamed namespace) must therefore
# differ from those of the other files of its folder.
option(VEXL_UNITY_TESTS "Compile each test executable's sources in batches" OFF)

# Builds every test executable labelled "threaded" (the ThreadSanitizer stage
# builds this target only).
add_custom_target(threaded_tests)

# With VEXL_TEST_SHARDS at 0 every test is a CTest test of its own, run in a
# process of its own. A sanitizer build spends about half a second of CPU
# starting each process (loading and relocating the instrumented libraries),
# which over some 1,800 tests is most of a CI run: the sanitizer presets set
# a count instead, and each executable becomes that many CTest tests, each
# running its share of the tests in one process (GoogleTest's sharding).
set(VEXL_TEST_SHARDS 0 CACHE STRING "CTest tests per test executable (0: one per test)")

# vexl_test(<name> [GUI] [DEPS <targets>...] [ENV <var=value>] [LABELS <label>]
#           [SHARDS <count>] [RESOURCE_LOCK <name>])
# One GoogleTest executable made of every source in the calling folder.
# GUI executables run their tests inside one QApplication (test_support_gui).
# Every test in it carries the label; an executable that holds code which
# starts threads is labelled "threaded", so all its tests also run under
# ThreadSanitizer (ctest -L threaded). SHARDS sets the shard count of one
# executable: more for one whose tests are long, so its shards still spread
# over the cores; 1 for one whose every process pays a costly start (the web
# engine's).
# RESOURCE_LOCK names a resource the tests hold while they run (the tests that
# start positions, the driver daemon and the rack as processes of their own
# hold "positions"). It has VEXL_RESOURCE_SLOTS slots: each test takes the
# next of that many CTest locks in turn, so ctest -j runs at most that many
# of them at once beside the rest of the suite. Such a test mostly waits on
# its processes' timers (a rack shard uses about a third of one processor),
# so two at once keep a small machine busy without running many of them
# against each other.
set(VEXL_RESOURCE_SLOTS 2 CACHE STRING "Tests holding one RESOURCE_LOCK that CTest runs at once")

# The next of the VEXL_RESOURCE_SLOTS locks of resource <resource>, in turn
# over every test that holds it.
function(vexl_next_resource_lock resource out)
  get_property(taken GLOBAL PROPERTY "VEXL_RESOURCE_TAKEN_${resource}")
  if(NOT taken)
    set(taken 0)
  endif()
  math(EXPR slot "${taken} % ${VEXL_RESOURCE_SLOTS}")
  math(EXPR taken "${taken} + 1")
  set_property(GLOBAL PROPERTY "VEXL_RESOURCE_TAKEN_${resource}" ${taken})
  set(${out} "${resource}-${slot}" PARENT_SCOPE)
endfunction()

function(vexl_test name)
  cmake_parse_arguments(ARG "GUI" "SHARDS;RESOURCE_LOCK" "DEPS;ENV;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  if(ARG_GUI)
    set(main_library test_support_gui)
  else()
    set(main_library GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE vexl_options ${ARG_DEPS} GTest::gtest GTest::gmock ${main_library})
  target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  if(VEXL_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if(ARG_GUI)
    vexl_pch(${name} TEST QT_WIDGETS)
  else()
    vexl_pch(${name} TEST)
  endif()
  target_compile_definitions(${name} PRIVATE
    VEXL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Test discovery flattens property values, so a list in ENVIRONMENT would
  # lose all but its first entry: the test's own variable goes through
  # ENVIRONMENT_MODIFICATION, one entry.
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_ENV)
    list(LENGTH ARG_ENV count)
    if(count GREATER 1)
      message(FATAL_ERROR "vexl_test(${name}): at most one ENV variable")
    endif()
    string(REGEX REPLACE "^([^=]+)=" "\\1=set:" modification "${ARG_ENV}")
    list(APPEND properties ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  # One label at most, for the same reason.
  if(ARG_LABELS)
    list(LENGTH ARG_LABELS count)
    if(count GREATER 1)
      message(FATAL_ERROR "vexl_test(${name}): at most one label")
    endif()
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(VEXL_TEST_SHARDS GREATER 0)
    set(shards ${VEXL_TEST_SHARDS})
    if(ARG_SHARDS)
      set(shards ${ARG_SHARDS})
    endif()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      add_test(NAME ${name}.shard${index} COMMAND ${name})
      set(modifications "GTEST_TOTAL_SHARDS=set:${shards}" "GTEST_SHARD_INDEX=set:${index}")
      if(ARG_ENV)
        list(APPEND modifications "${modification}")
      endif()
      set_tests_properties(${name}.shard${index} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        ENVIRONMENT_MODIFICATION "${modifications}")
      if(ARG_LABELS)
        set_tests_properties(${name}.shard${index} PROPERTIES LABELS "${ARG_LABELS}")
      endif()
      if(ARG_RESOURCE_LOCK)
        vexl_next_resource_lock(${ARG_RESOURCE_LOCK} lock)
        set_tests_properties(${name}.shard${index} PROPERTIES RESOURCE_LOCK "${lock}")
      endif()
    endforeach()
  else()
    if(ARG_RESOURCE_LOCK)
      vexl_next_resource_lock(${ARG_RESOURCE_LOCK} lock)
      list(APPEND properties RESOURCE_LOCK "${lock}")
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ${properties})
  endif()
  if("threaded" IN_LIST ARG_LABELS)
    add_dependencies(threaded_tests ${name})
  endif()
endfunction()
