# What the Windows programs need beside them, put there at build time (so that the programs
# in bin/ and the tests run as they stand) and by the install step:
#   - the C++ run time of the mingw-w64 compilers (libstdc++, libgcc, winpthread), the one
#     Qt's DLLs use: every program but boardctl links it as DLLs, so that a process holds
#     one C++ run time, not one in the program and another in Qt;
#   - with the windows: Qt's Core, Gui and Widgets, the Windows platform plugin, the styles
#     and the image formats, and for Pendra's History chart QCustomPlot's DLL and Qt's
#     Print Support, in the folders beside the programs where Qt looks for plugins,
#     and Qt's German texts for the scopes' dialogs in translations/ (what windeployqt
#     would copy). A Qt without its texts (the cross-built one) takes the build machine's:
#     a translation file is the same on every platform, and that Qt is of the same version.
# boardctl links everything statically and runs without any DLL beside it.
if(TARGET boardctl AND MINGW)
  target_link_options(boardctl PRIVATE -static)
endif()

# boardhost_deploy(FILE FOLDER [BUILD_ONLY] [STRIP]): FILE beside the programs, in FOLDER
# under them ("." for their own folder); BUILD_ONLY files are for the tests and not
# installed. STRIP takes the debugging symbols and local names out of the copy (a DLL the
# compilers ship with them: libstdc++ alone carries some 20 MB of them); the file itself
# stays as it is, and the copy is what is installed.
set(boardhost_deployed "")
function(boardhost_deploy file folder)
  get_filename_component(name ${file} NAME)
  set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}/${name})
  set(strip "")
  set(installed ${file})
  if("STRIP" IN_LIST ARGN)
    set(strip COMMAND ${CMAKE_STRIP} --strip-unneeded ${copy})
    set(installed ${copy})
  endif()
  add_custom_command(OUTPUT ${copy}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
                     ${strip}
                     DEPENDS ${file}
                     VERBATIM)
  set(boardhost_deployed ${boardhost_deployed} ${copy} PARENT_SCOPE)
  if(NOT "BUILD_ONLY" IN_LIST ARGN)
    install(FILES ${installed} DESTINATION ${folder})
  endif()
endfunction()

if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "No strip for the target's DLLs (x86_64-w64-mingw32-strip, Debian: binutils-mingw-w64-x86-64)")
endif()

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler ${CMAKE_CXX_COMPILER} does not know its run-time DLL ${dll}")
  endif()
  get_filename_component(path ${path} REALPATH)
  boardhost_deploy(${path} . STRIP)
endforeach()

if(Qt6_FOUND)
  foreach(module Core Gui Widgets)
    get_target_property(path Qt6::${module} LOCATION)
    boardhost_deploy(${path} .)
  endforeach()
  # Pendra's History chart: the chart library's DLL and Qt's Print Support, which it draws
  # with (found again here, as pendra/ found them for the chart).
  if(TARGET pendra_history)
    find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
    find_package(QCustomPlotQt6 REQUIRED)
    get_target_property(path Qt6::PrintSupport LOCATION)
    boardhost_deploy(${path} .)
    get_target_property(path QCustomPlotQt6::QCustomPlotQt6 LOCATION)
    boardhost_deploy(${path} . STRIP)
  endif()
  # The tests' QApplication draws off screen, with no display: that plugin is theirs.
  foreach(plugin QWindowsIntegrationPlugin QWindowsVistaStylePlugin QGifPlugin QICOPlugin
                 QJpegPlugin QOffscreenIntegrationPlugin)
    get_target_property(path Qt6::${plugin} LOCATION)
    get_target_property(type Qt6::${plugin} QT_PLUGIN_TYPE)
    set(for_tests "")
    if(plugin STREQUAL "QOffscreenIntegrationPlugin")
      set(for_tests BUILD_ONLY)
    endif()
    boardhost_deploy(${path} ${type} ${for_tests})
  endforeach()
  get_filename_component(qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
  find_file(BOARDHOST_QT_GERMAN qtbase_de.qm PATHS ${qt_prefix}/translations /usr/share/qt6/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT BOARDHOST_QT_GERMAN)
    message(FATAL_ERROR "Qt's German texts (qtbase_de.qm) are missing: install qt6-translations-l10n")
  endif()
  boardhost_deploy(${BOARDHOST_QT_GERMAN} translations)
endif()
add_custom_target(windows_deploy ALL DEPENDS ${boardhost_deployed})

# The window programs install themselves (cmake/WindowProgram.cmake).
if(TARGET boardctl)
  install(TARGETS boardctl RUNTIME DESTINATION .)
endif()
