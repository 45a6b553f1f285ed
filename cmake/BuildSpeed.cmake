# The build's own means of going quicker (docs/performance.md has the
# figures): ccache when it is installed, and precompiled headers. Included by
# the top CMakeLists.txt before any target, so that every target gets them.

option(VOSTA_CCACHE "Compile through ccache when it is installed" ON)
# scripts/build turns it on for the release build and off for the sanitizer
# build: without the precompiled headers a file that misses an include of its
# own still fails to compile there.
option(VOSTA_PCH "Precompiled Qt headers for the window, vostatcp, the Qt tests and the window's benchmark" ON)
# Likewise: in a batch, a file also sees what the files before it included.
option(VOSTA_UNITY_TESTS "Compile each test program's files in batches (unity build)" ON)

if(VOSTA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VOSTA_CCACHE_PROGRAM ccache)
  if(VOSTA_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VOSTA_CCACHE_PROGRAM})
  endif()
endif()
# ccache takes a file compiled with a precompiled header only when told that
# the header's macros and __TIME__ do not matter, and when the preprocessed
# form names the header (-fpch-preprocess); otherwise it compiles it uncached.
if(VOSTA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
                                  ${CMAKE_CXX_COMPILER_LAUNCHER})
  add_compile_options(-fpch-preprocess)
endif()

# The precompiled headers: only where a file's own code is small beside the
# headers it parses, the window's Qt headers. The layers below the window, the
# tools and the fuzz targets include little; a header of theirs took longer to
# make than it saved. The GoogleTest programs' batches parse GoogleTest once a
# batch anyway, and with its header precompiled GCC 12 warned, wrongly, of a
# std::string copy out of bounds (-Warray-bounds) in two of them.
# The window's (vosta_qt's, used by vostatcp, the Qt tests and the window's
# benchmark too): the standard headers that most files include and the Qt
# headers that the window's files include most. Never in a layer below it.
set(VOSTA_PCH_QT
    <algorithm> <cstdint> <cstring> <functional> <memory> <optional> <string> <string_view>
    <utility> <vector> <QAction> <QApplication> <QDialog> <QFont> <QFontMetrics> <QGridLayout>
    <QImage> <QKeyEvent> <QLabel> <QMenu> <QPainter> <QPointer> <QString> <QTimer> <QVBoxLayout>
    <QWidget>)

# vosta_precompile(TARGET HEADERS header...)   the target's own precompiled header
# vosta_precompile(TARGET REUSE_FROM OTHER)    OTHER's, for a target compiled with
#                                              the same flags (checked: -Winvalid-pch
#                                              and -Werror fail a mismatch)
function(vosta_precompile target)
  cmake_parse_arguments(PCH "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(NOT VOSTA_PCH)
    return()
  endif()
  if(PCH_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${PCH_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${PCH_HEADERS})
  endif()
endfunction()

# A test program: with VOSTA_UNITY_TESTS its files compiled in batches of up
# to eight, one translation unit a batch, so that the headers are parsed and
# their inline functions compiled once a batch instead of once a file; in
# RelWithDebInfo with line tables only (-g1: a failing test's stack still
# names files, functions and lines; no local variables for a debugger).
function(vosta_test_program target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${VOSTA_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()
