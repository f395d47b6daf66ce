# What makes a window program a Windows program: the GUI subsystem (no console window
# beside it), and a resource with its icon and version. The icon is the program's PNGs of
# cmake/Icons.cmake packed into one .ico by ImageMagick, as Windows' Qt has no SVG module;
# its name and comment come from the program's desktop entry, so that both systems
# describe it alike.
enable_language(RC)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)

# boardhost_windows_icon(PROGRAM ICO): the command that makes ICO from PROGRAM's PNGs.
function(boardhost_windows_icon program ico)
  boardhost_icon_pngs(${program} pngs)
  add_custom_command(OUTPUT ${ico}
                     COMMAND ${IMAGEMAGICK_CONVERT} ${pngs} ${ico}
                     DEPENDS ${pngs}
                     COMMENT "Making the Windows icon ${program}.ico"
                     VERBATIM)
endfunction()

# boardhost_desktop_entry_value(PROGRAM KEY OUT): the value of KEY= in the program's
# desktop entry.
function(boardhost_desktop_entry_value program key out)
  boardhost_program_file(${program} .desktop entry)
  file(STRINGS ${entry} lines REGEX "^${key}=")
  list(GET lines 0 line)
  string(REPLACE "${key}=" "" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# boardhost_windows_resource(TARGET PROGRAM): the icon and version resource of the window
# program PROGRAM, linked into TARGET (the program, or a test of its icon).
function(boardhost_windows_resource target program)
  set(ico ${CMAKE_BINARY_DIR}/windows/${program}.ico)
  if(NOT TARGET ${program}_windows_icon)
    boardhost_windows_icon(${program} ${ico})
    add_custom_target(${program}_windows_icon DEPENDS ${ico})

    set(BOARDHOST_RC_PROGRAM ${program})
    set(BOARDHOST_RC_ICON ${ico})
    boardhost_desktop_entry_value(${program} Name BOARDHOST_RC_NAME)
    boardhost_desktop_entry_value(${program} Comment BOARDHOST_RC_COMMENT)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in
                   ${CMAKE_BINARY_DIR}/windows/${program}.rc @ONLY)
  endif()
  set(rc ${CMAKE_BINARY_DIR}/windows/${program}.rc)
  add_dependencies(${target} ${program}_windows_icon)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${ico})
endfunction()

# boardhost_windows_program(TARGET): the window program TARGET as a Windows program.
function(boardhost_windows_program target)
  boardhost_windows_resource(${target} ${target})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
