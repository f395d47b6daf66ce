# The window programs' icons, drawn from their SVGs in their folders at build time by
# rsvg-convert, one PNG per size that window systems and task bars pick from: the programs
# carry them as resources, and the Windows build packs them into each program's .ico.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(boardhost_icon_sizes 16 24 32 48 64 128 256)

# boardhost_icon_pngs(PROGRAM OUT): the commands that draw PROGRAM's icon at each size into
# the calling folder's build folder, icons/PROGRAM/SIZE.png; OUT is set to the files.
function(boardhost_icon_pngs program out)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/icons/${program})
  boardhost_program_file(${program} .svg svg)
  set(pngs "")
  foreach(size IN LISTS boardhost_icon_sizes)
    add_custom_command(OUTPUT ${dir}/${size}.png
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                       COMMAND ${RSVG_CONVERT} --width ${size} --height ${size}
                               --output ${dir}/${size}.png ${svg}
                       DEPENDS ${svg}
                       VERBATIM)
    list(APPEND pngs ${dir}/${size}.png)
  endforeach()
  set(${out} ${pngs} PARENT_SCOPE)
endfunction()

# boardhost_icon_resources(TARGET PROGRAM): PROGRAM's icon as TARGET's resources
# ":/icons/PROGRAM/SIZE.png", which ui::appIcon(":/icons/PROGRAM") reads. Not on Windows,
# where the icon is the program's icon resource (cmake/WindowsResources.cmake).
function(boardhost_icon_resources target program)
  if(WIN32)
    return()
  endif()
  boardhost_icon_pngs(${program} pngs)
  qt_add_resources(${target} ${target}_${program}_icon PREFIX /icons/${program}
                   BASE ${CMAKE_CURRENT_BINARY_DIR}/icons/${program} FILES ${pngs})
endfunction()
