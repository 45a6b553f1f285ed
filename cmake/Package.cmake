# The Debian package, made by CPack's DEB generator from the install rules
# (scripts/package runs it). Its dependencies come from the shared libraries
# of the programs, through dpkg-shlibdeps.

# scripts/package asks for the window: a terminal package without the
# terminal is no use to anybody, so a build without Qt stops here instead.
option(VOSTA_REQUIRE_WINDOW "Stop when Qt 6 Widgets is missing, instead of leaving vostatcp out" OFF)
if(VOSTA_REQUIRE_WINDOW AND NOT VOSTA_HAVE_WINDOW)
  message(FATAL_ERROR "Qt 6 Widgets was not found, so the package would have no vostatcp: "
                      "scripts/setup installs it (the Debian package qt6-base-dev)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vostatcp)
set(CPACK_PACKAGE_VERSION ${VOSTA_VERSION})
set(CPACK_PACKAGE_VENDOR Tarnholm)
set(CPACK_PACKAGE_CONTACT "Tarnholm VostaTCP maintainers <vostatcp@tarnholm.example>")
# Where the build's prefix says (scripts/package builds with /usr), so that
# the help files' folder compiled into the window program is the package's.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal for a robot controller's console over Telnet")
# The extended description, wrapped at 80 columns as the package tools want it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "VostaTCP connects to an industrial robot controller over Telnet and shows\n"
  "its text console in 80-column rows with a history of 200 lines. A save or\n"
  "load command typed with a path on the PC moves the program between the\n"
  "controller and that folder. A host list, a log file and English and\n"
  "Japanese menus come with it.\n"
  "\n"
  "The package also holds vosta-backup, which saves the programs of every\n"
  "controller of the host list at once and tells which ones changed (with a\n"
  "systemd user timer for a nightly run, not enabled),\n"
  "vosta-controller-sim, a simulated controller console, and vosta-replay,\n"
  "which replays captured controller output through the terminal.")
if(NOT VOSTA_HAVE_WINDOW)
  string(APPEND CPACK_PACKAGE_DESCRIPTION
    "\n\nThis build holds the tools and the data only: the window program is not\npart of it.")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vostatcp_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VOSTA_HAVE_WINDOW)
  # Qt loads its display plugins and its translations (the Japanese window's
  # standard buttons and file dialog) at run time, so no library names them;
  # and the grid needs a fixed-pitch font with the Japanese characters.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
endif()

# One package of everything, the package-only files included.
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

include(CPack)
