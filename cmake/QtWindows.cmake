# Where the cross build for Windows finds Qt 6 built for mingw-w64 (Core, Gui, Widgets and
# Print Support), in this order: the environment variable BOARDHOST_QT_WINDOWS, the cache
# variable of the same name (-DBOARDHOST_QT_WINDOWS=DIR), the copy that ../shared/toolchains
# holds beside the project. Qt's host tools (moc, rcc, uic) are the build machine's own, of
# the same version. Without any, the build makes the parts without Qt and says how to get Qt.
# Also included into the cross build of a library that uses Qt (CMAKE_PROJECT_INCLUDE), so
# the shared copy is found from this file's own place.
set(boardhost_shared_qt ${CMAKE_CURRENT_LIST_DIR}/../../shared/toolchains/qt-6.4.2-mingw-w64)
if(DEFINED ENV{BOARDHOST_QT_WINDOWS} AND NOT "$ENV{BOARDHOST_QT_WINDOWS}" STREQUAL "")
  set(BOARDHOST_QT_WINDOWS "$ENV{BOARDHOST_QT_WINDOWS}" CACHE PATH "Qt 6 for mingw-w64" FORCE)
elseif(NOT BOARDHOST_QT_WINDOWS AND EXISTS ${boardhost_shared_qt}/lib/cmake/Qt6/Qt6Config.cmake)
  get_filename_component(boardhost_shared_qt ${boardhost_shared_qt} REALPATH)
  set(BOARDHOST_QT_WINDOWS ${boardhost_shared_qt} CACHE PATH "Qt 6 for mingw-w64" FORCE)
endif()

if(BOARDHOST_QT_WINDOWS AND EXISTS ${BOARDHOST_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake)
  message(STATUS "Qt 6 for Windows: ${BOARDHOST_QT_WINDOWS}")
  list(APPEND CMAKE_PREFIX_PATH ${BOARDHOST_QT_WINDOWS})
  list(APPEND CMAKE_FIND_ROOT_PATH ${BOARDHOST_QT_WINDOWS})
  # Debian keeps the host tools' CMake packages in the folder of its multiarch triplet.
  file(GLOB boardhost_host_qt_tools /usr/lib/*/cmake/Qt6CoreTools)
  if(NOT boardhost_host_qt_tools)
    message(FATAL_ERROR "Qt's host tools are missing: install qt6-base-dev-tools")
  endif()
  list(GET boardhost_host_qt_tools 0 boardhost_host_qt_tools)
  get_filename_component(QT_HOST_PATH_CMAKE_DIR ${boardhost_host_qt_tools} DIRECTORY)
  set(QT_HOST_PATH /usr)
else()
  message(WARNING
    "No Qt 6 for Windows found (BOARDHOST_QT_WINDOWS='${BOARDHOST_QT_WINDOWS}'), so the windows "
    "are left out. Build one with\n"
    "    scripts/build-qt-windows DIR        (about an hour on two cores)\n"
    "then configure again with the environment variable BOARDHOST_QT_WINDOWS=DIR.")
endif()
