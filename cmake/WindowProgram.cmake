# The window programs: which there are (window-programs.txt, which the scripts read too),
# boardhost_window_program, which makes one with everything that belongs to it, and
# boardhost_scope_program, which makes a scope's layers and its program.
file(STRINGS ${PROJECT_SOURCE_DIR}/window-programs.txt boardhost_window_program_lines REGEX "^[a-z]")
set(boardhost_window_programs "")
foreach(line IN LISTS boardhost_window_program_lines)
  string(REGEX MATCH "^[a-z0-9_]+" program "${line}")
  list(APPEND boardhost_window_programs ${program})
endforeach()

# boardhost_program_file(PROGRAM SUFFIX OUT): the file PROGRAM SUFFIX (".svg") in the folder
# that makes the program.
function(boardhost_program_file program suffix out)
  get_target_property(folder ${program} SOURCE_DIR)
  set(${out} ${folder}/${program}${suffix} PARENT_SCOPE)
endfunction()

# What making and installing one needs: its icon, and on Windows its resources, else its
# man page and install rules.
if(Qt6_FOUND)
  include(${CMAKE_CURRENT_LIST_DIR}/Icons.cmake)
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/ProgramInstall.cmake)
endif()

# boardhost_window_program(PROGRAM SOURCES source... LINK library...): the window program
# PROGRAM of the calling folder, its main.cpp (SOURCES) on the program shell (shell/) with
# its window (LINK). Beside them the folder holds, named after the program, its desktop
# entry PROGRAM.desktop, its icon PROGRAM.svg and its man page PROGRAM.1.scd. The program
# carries its icon, drawn from the SVG at build time (cmake/Icons.cmake). On Windows it is a
# Windows program with its icon and version resources (cmake/WindowsResources.cmake),
# installed in the install folder; elsewhere it is installed in bin/ with its man page,
# made by scdoc, its desktop entry and its icon (cmake/ProgramInstall.cmake).
function(boardhost_window_program program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  if(NOT program IN_LIST boardhost_window_programs)
    message(FATAL_ERROR "The window program ${program} is not listed in window-programs.txt")
  endif()
  add_executable(${program} ${arg_SOURCES})
  target_link_libraries(${program} PRIVATE ${arg_LINK} shell)
  set_property(GLOBAL APPEND PROPERTY BOARDHOST_WINDOW_PROGRAMS ${program})
  boardhost_icon_resources(${program} ${program})
  if(WIN32)
    boardhost_windows_program(${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  else()
    boardhost_install_program(${program} ${CMAKE_CURRENT_SOURCE_DIR}/${program}.1.scd)
    install(FILES ${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${program}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
endfunction()

# boardhost_scope_program(PROGRAM CORE source... DISPLAY source... WINDOW source...): a scope
# program of the calling folder in the layers every scope has: PROGRAM_core (settings,
# request, exchange, record conversions and the board's descriptor; plain C++, for the
# registry, the programs without a window and the tests), and where Qt is PROGRAM_display
# (the graticule and traces on the widgets' paint box), PROGRAM_window (its TForm1 on the
# scope window's machinery of scopewindow/) and the window program itself from main.cpp.
function(boardhost_scope_program program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "CORE;DISPLAY;WINDOW")
  add_library(${program}_core STATIC ${arg_CORE})
  target_link_libraries(${program}_core PUBLIC framing board record)
  if(Qt6_FOUND)
    add_library(${program}_display STATIC ${arg_DISPLAY})
    target_link_libraries(${program}_display PUBLIC ${program}_core widgets)
    add_library(${program}_window STATIC ${arg_WINDOW})
    target_link_libraries(${program}_window PUBLIC ${program}_display scopewindow)
    boardhost_window_program(${program} SOURCES main.cpp LINK ${program}_window)
  endif()
endfunction()

# After the folders: every program listed has been made where Qt is, and no other.
function(boardhost_check_window_programs)
  if(NOT Qt6_FOUND)
    return()
  endif()
  get_property(made GLOBAL PROPERTY BOARDHOST_WINDOW_PROGRAMS)
  if(NOT made STREQUAL boardhost_window_programs)
    message(FATAL_ERROR "window-programs.txt lists \"${boardhost_window_programs}\", "
                        "but the folders make \"${made}\"")
  endif()
endfunction()
