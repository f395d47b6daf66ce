# What makes a window program a Windows program: the GUI subsystem (no console window
# beside it), and a resource with its icon and version. The icon is made at build time from
# the program's SVG in desktop/ (rsvg-convert draws each size, ImageMagick packs them into
# one .ico), as Windows' Qt has no SVG module; its name and comment come from the
# program's desktop entry, so that both systems describe it alike.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED)

# The sizes Windows picks from: list views, title bars, the Start menu, large icons.
set(boardhost_icon_sizes 16 24 32 48 64 128 256)

# boardhost_windows_icon(SVG ICO): the command that makes ICO from SVG.
function(boardhost_windows_icon svg ico)
  get_filename_component(name ${ico} NAME_WE)
  set(dir ${CMAKE_BINARY_DIR}/windows/icons/${name})
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir})
  set(pngs "")
  foreach(size IN LISTS boardhost_icon_sizes)
    list(APPEND commands COMMAND ${RSVG_CONVERT} --width ${size} --height ${size}
                                 --output ${dir}/${size}.png ${svg})
    list(APPEND pngs ${dir}/${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${ico} ${commands}
                     COMMAND ${IMAGEMAGICK_CONVERT} ${pngs} ${ico}
                     DEPENDS ${svg}
                     COMMENT "Making the Windows icon ${name}.ico"
                     VERBATIM)
endfunction()

# boardhost_desktop_entry_value(PROGRAM KEY OUT): the value of KEY= in the program's
# desktop entry.
function(boardhost_desktop_entry_value program key out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/desktop/${program}.desktop lines REGEX "^${key}=")
  list(GET lines 0 line)
  string(REPLACE "${key}=" "" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# boardhost_windows_resource(TARGET PROGRAM): the icon and version resource of the window
# program PROGRAM, linked into TARGET (the program, or a test of its icon).
function(boardhost_windows_resource target program)
  set(ico ${CMAKE_BINARY_DIR}/windows/${program}.ico)
  if(NOT TARGET ${program}_windows_icon)
    boardhost_windows_icon(${PROJECT_SOURCE_DIR}/desktop/${program}.svg ${ico})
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
