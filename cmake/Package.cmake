# The Debian package of everything installed. Its library dependencies are found by
# dpkg-shlibdeps from the installed programs; what no program links but the windows need
# at run time is named here: Qt's platform plugins (X11, Wayland), the fonts the windows'
# captions are laid out for, and Qt's translations (the scopes' file dialogs in German).
# Its version is the project's with the packaging revision after it, as Debian writes a
# package that is not Debian's own (VERSION-1).
set(BOARDHOST_MAINTAINER "Board host developers <boardhost@example.org>"
    CACHE STRING "The package's maintainer, \"Name <address>\"")
set(BOARDHOST_PACKAGE_REVISION 1 CACHE STRING "The packaging revision after the project's version")
set(BOARDHOST_PACKAGE_VERSION ${PROJECT_VERSION}-${BOARDHOST_PACKAGE_REVISION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME boardhost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${BOARDHOST_PACKAGE_REVISION})
set(CPACK_PACKAGE_CONTACT ${BOARDHOST_MAINTAINER})
# The summary is the short description; the lines of the long one stay within 79
# characters, as lintian counts them with the space that Debian puts before each.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host programs for the Tarnel and Borvis scopes and the VARO I/O board")
set(CPACK_PACKAGE_DESCRIPTION
"Tarnel and Borvis, two-channel oscilloscope displays, and Pendra, the control
panel of the VARO I/O board, for boards attached to a serial port or served
over the network by ser2net. boardctl captures, logs and drives the same boards
from the command line and lists the serial ports a board could be on; boardsim
runs simulated boards on pseudo-terminals. boardbridge serves the boards on an
MQTT broker, with Home Assistant discovery, as a systemd service.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# The Debian documentation every package carries: a machine-readable copyright file and
# the changelog, its entry for this version dated by SOURCE_DATE_EPOCH when set.
set(BOARDHOST_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
string(TIMESTAMP BOARDHOST_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_dependencies(installables debian_changelog)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${BOARDHOST_DOC_DIR})
# What lintian rightly asks of a package for Debian's archive but not of this one, which is
# built for installing here (cmake/debian/lintian-overrides says why for each).
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})

# The bridge's configuration in /etc is the administrator's: a conffile, which an upgrade
# keeps as edited.
if(TARGET boardbridge)
  file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/boardhost/bridge.toml\n")
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
endif()

include(CPack)

# The package passes lintian without an error or a warning: where lintian is there, a test
# makes the package of this build in a folder of its own and runs lintian on it.
find_program(LINTIAN lintian)
if(LINTIAN)
  add_test(NAME package_lintian COMMAND ${PROJECT_SOURCE_DIR}/scripts/package-lint --build ${CMAKE_BINARY_DIR})
  set_tests_properties(package_lintian PROPERTIES TIMEOUT 900 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
