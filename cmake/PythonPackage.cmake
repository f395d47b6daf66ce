# The Debian package python3-boardhost: the package boardhost of python/ in Debian's folder
# for Python 3 modules. Its files are the install component `python`, which a full install
# leaves out, so that the programs' package stays as it is; cpack makes this package from
# its own configuration, CPackConfig-python.cmake beside CPackConfig.cmake, which takes the
# programs' package's settings and changes what differs. It depends on the Python its
# extension is built for (the ABI: one minor version), on NumPy, and on the programs'
# package of the same build, whose modules (the spectrum, network ports) it loads. Its
# maintainer scripts compile the Python files at install and remove their byte code at
# removal, as Debian's Python packages do (cmake/debian/python3-boardhost/).
install(TARGETS boardhost_python LIBRARY DESTINATION ${BOARDHOST_PYTHON_INSTALL_DIR}
        COMPONENT python EXCLUDE_FROM_ALL)
foreach(file IN LISTS BOARDHOST_PYTHON_FILES)
  install(FILES ${BOARDHOST_PYTHON_PACKAGE}/${file} DESTINATION ${BOARDHOST_PYTHON_INSTALL_DIR}
          COMPONENT python EXCLUDE_FROM_ALL)
endforeach()
set(BOARDHOST_PYTHON_DEB_NAME python3-boardhost)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${BOARDHOST_PYTHON_DEB_NAME} COMPONENT python EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/python3-boardhost/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${BOARDHOST_PYTHON_DEB_NAME}
        COMPONENT python EXCLUDE_FROM_ALL)
add_dependencies(installables boardhost_python)

math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
set(python_abi "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${next_minor})")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackConfig-python.cmake @ONLY CONTENT [[
# Made by cmake/PythonPackage.cmake: the package python3-boardhost.
include("@CMAKE_BINARY_DIR@/CPackConfig.cmake")
set(CPACK_PACKAGE_NAME "@BOARDHOST_PYTHON_DEB_NAME@")
set(CPACK_PACKAGE_FILE_NAME "@BOARDHOST_PYTHON_DEB_NAME@-@PROJECT_VERSION@-Linux")
set(CPACK_INSTALL_CMAKE_PROJECTS "@CMAKE_BINARY_DIR@;@PROJECT_NAME@;python;/")
set(CPACK_DEBIAN_PACKAGE_SOURCE "@PROJECT_NAME@")
set(CPACK_DEBIAN_PACKAGE_SECTION "python")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "@PROJECT_SOURCE_DIR@/cmake/debian/python3-boardhost/postinst;@PROJECT_SOURCE_DIR@/cmake/debian/python3-boardhost/prerm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "@python_abi@, python3-numpy, @PROJECT_NAME@ (= @BOARDHOST_PACKAGE_VERSION@)")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Python module for the Tarnel and Borvis scopes and the VARO I/O board")
set(CPACK_PACKAGE_DESCRIPTION "The module boardhost drives the boards of the boardhost programs from Python
3: a scope's capture comes as a record with its samples as NumPy arrays, saved
and read as the record files the programs write, measured as boardctl measures
it; the VARO board's inputs are read and its outputs set. Errors are
exceptions, a device is a context manager.")
]])
