# What `cmake --install` puts under the prefix, and the Debian package made
# from it. Included at the end of the top CMakeLists.txt, so that every
# program's target is defined by then: the window program and its desktop
# files are installed exactly when its target exists.

include(GNUInstallDirs)

set(VOSTA_APP_ID com.tarnholm.vostatcp)  # the desktop entry's, the icon's and the metainfo's name
set(VOSTA_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(VOSTA_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vostatcp)

# The version of the package is the newest entry of its changelog.
file(STRINGS ${VOSTA_DATA_DIR}/debian/changelog VOSTA_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VOSTA_CHANGELOG_TOP MATCHES "^vostatcp \\(([^)]+)\\)")
  message(FATAL_ERROR "data/debian/changelog: the first line names no version")
endif()
set(VOSTA_VERSION ${CMAKE_MATCH_1})

if(TARGET vostatcp)
  set(VOSTA_HAVE_WINDOW ON)
else()
  set(VOSTA_HAVE_WINDOW OFF)
endif()

set(VOSTA_PROGRAMS vosta-backup vosta-controller-sim vosta-replay)
if(VOSTA_HAVE_WINDOW)
  list(PREPEND VOSTA_PROGRAMS vostatcp)
endif()

install(TARGETS ${VOSTA_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The help window opens the help files by bare name in the working
# directory, and, when that has none, here: it is told this folder of the
# install prefix when it is compiled (the package builds with /usr).
install(FILES ${VOSTA_DATA_DIR}/help/VOSTATCPE.HLP ${VOSTA_DATA_DIR}/help/VOSTATCPJ.HLP
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vostatcp)
if(VOSTA_HAVE_WINDOW)
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/qt/qt/HelpWindow.cpp TARGET_DIRECTORY vosta_qt APPEND PROPERTY
               COMPILE_DEFINITIONS VOSTA_INSTALLED_HELP_DIR="${CMAKE_INSTALL_FULL_DATADIR}/vostatcp")
endif()

# The nightly backup's user units, where systemd looks for those of
# packages (under /usr/local for a local install); enabled by the user only.
install(FILES ${VOSTA_DATA_DIR}/systemd/vostatcp-backup.service ${VOSTA_DATA_DIR}/systemd/vostatcp-backup.timer
              ${VOSTA_DATA_DIR}/systemd/vostatcp-backup-failed.service
        DESTINATION lib/systemd/user)

set(VOSTA_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${VOSTA_DATA_DIR}/icons/vostatcp.svg
        DESTINATION ${VOSTA_ICON_DIR}/scalable/apps RENAME ${VOSTA_APP_ID}.svg)
foreach(size 48 128)
  install(FILES ${VOSTA_DATA_DIR}/icons/vostatcp-${size}.png
          DESTINATION ${VOSTA_ICON_DIR}/${size}x${size}/apps RENAME ${VOSTA_APP_ID}.png)
endforeach()

# A menu entry and its metadata name the window program: without it they
# would offer a program that is not there.
if(VOSTA_HAVE_WINDOW)
  install(FILES ${VOSTA_DATA_DIR}/desktop/${VOSTA_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VOSTA_DATA_DIR}/desktop/${VOSTA_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Manual pages and the changelog go compressed, as man and the package
# tools expect them; -n keeps the name and time out of the header.
find_program(VOSTA_GZIP gzip REQUIRED)
set(VOSTA_COMPRESSED)
function(vosta_compress source destination)
  set(output ${CMAKE_BINARY_DIR}/compressed/${destination})
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${VOSTA_GZIP} -9n --stdout ${source} > ${output}
                     DEPENDS ${source}
                     COMMENT "Compressing ${destination}")
  set(VOSTA_COMPRESSED ${VOSTA_COMPRESSED} ${output} PARENT_SCOPE)
endfunction()

foreach(program ${VOSTA_PROGRAMS})
  vosta_compress(${VOSTA_DATA_DIR}/man/${program}.1 man1/${program}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/compressed/man1/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

vosta_compress(${VOSTA_DATA_DIR}/debian/changelog doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/compressed/doc/changelog.gz ${VOSTA_DATA_DIR}/debian/copyright
        DESTINATION ${VOSTA_PACKAGE_DOCDIR})
# For the Debian package only (cmake --install leaves it out).
install(FILES ${VOSTA_DATA_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vostatcp
        COMPONENT debian EXCLUDE_FROM_ALL)

add_custom_target(vosta_compressed ALL DEPENDS ${VOSTA_COMPRESSED})

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

if(BUILD_TESTING)
  # The desktop entry, the metainfo and the help files as the desktop's
  # tools and the help window read them.
  add_test(NAME DesktopData
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-desktop-data.sh ${VOSTA_DATA_DIR} ${VOSTA_APP_ID})
  set_tests_properties(DesktopData PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

  # The nightly backup's timer and service as systemd reads them.
  add_test(NAME SystemdUnits
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-systemd-units.sh ${VOSTA_DATA_DIR}/systemd
                   $<TARGET_FILE:vosta-backup>)
  set_tests_properties(SystemdUnits PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

  # Builds the package from these sources in a tree of its own (a release
  # build without tests) and checks it. It compiles, so it runs alone: the
  # timed waits of the other tests are not to compete with a compiler. The
  # package is the same whichever flavour runs the test, so only the
  # release build has it; and it needs Qt, as scripts/package does.
  if(VOSTA_HAVE_WINDOW AND NOT VOSTA_SANITIZE)
    add_test(NAME DebianPackage
             COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-package.sh
                     ${CMAKE_BINARY_DIR}/package-check ${VOSTA_VERSION})
    set_tests_properties(DebianPackage PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL TRUE)
  endif()
endif()
