# The Windows installer, build-windows/boardhost-<version>-setup.exe, made by the target
# `installer` with NSIS (makensis): what the install step puts in place, under
# "Program Files\Board host", an entry per window program in the Start menu, an uninstaller
# and the entry in Windows' list of installed programs. The version is the project's.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS OR NOT Qt6_FOUND)
  message(STATUS "No installer: it needs makensis (Debian: nsis) and the windows (Qt)")
  return()
endif()

set(BOARDHOST_PRODUCT "Board host")
set(BOARDHOST_VENDOR "Board host developers")
set(boardhost_installer ${CMAKE_BINARY_DIR}/boardhost-${PROJECT_VERSION}-setup.exe)

# The Start menu's entries, named and described as the desktop entries name and describe
# the programs on Linux.
set(shortcuts "")
set(shortcuts_removed "")
foreach(program IN LISTS boardhost_window_programs)
  if(TARGET ${program})
    boardhost_desktop_entry_value(${program} Name name)
    boardhost_desktop_entry_value(${program} Comment comment)
    string(APPEND shortcuts
           "  CreateShortcut \"$SMPROGRAMS\\${BOARDHOST_PRODUCT}\\${name}.lnk\" \"$INSTDIR\\${program}.exe\" \"\" \"$INSTDIR\\${program}.exe\" 0 SW_SHOWNORMAL \"\" \"${comment}\"\n")
    string(APPEND shortcuts_removed "  Delete \"$SMPROGRAMS\\${BOARDHOST_PRODUCT}\\${name}.lnk\"\n")
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/installer/shortcuts.nsh
     "; Made by cmake/WindowsInstaller.cmake.\n"
     "!macro CreateShortcuts\n${shortcuts}!macroend\n"
     "!macro RemoveShortcuts\n${shortcuts_removed}!macroend\n")

add_custom_target(installer
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DMAKENSIS=${MAKENSIS}
          -DSCRIPT=${PROJECT_SOURCE_DIR}/cmake/windows/installer.nsi
          -DVERSION=${PROJECT_VERSION} "-DPRODUCT=${BOARDHOST_PRODUCT}" "-DVENDOR=${BOARDHOST_VENDOR}"
          -DOUTFILE=${boardhost_installer}
          -P ${PROJECT_SOURCE_DIR}/cmake/windows/MakeInstaller.cmake
  COMMENT "Making ${boardhost_installer}"
  VERBATIM)
foreach(program IN LISTS boardhost_window_programs ITEMS boardctl windows_deploy windows_docs)
  if(TARGET ${program})
    add_dependencies(installer ${program})
  endif()
endforeach()
