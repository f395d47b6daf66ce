# The Debian package of everything installed. Its library dependencies are found by
# dpkg-shlibdeps from the installed programs; what no program links but the windows need
# at run time is named here: Qt's platform plugins (X11, Wayland), the fonts the windows'
# captions are laid out for, and Qt's translations (the scopes' file dialogs in German).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME boardhost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Board host developers <boardhost@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host programs for the Tarnel and Borvis scopes and the VARO I/O board")
set(CPACK_PACKAGE_DESCRIPTION "Tarnel and Borvis, two-channel oscilloscope displays, and Pendra,
the control panel of the VARO I/O board, for boards attached to a serial port; boardsim runs
simulated boards on pseudo-terminals.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
