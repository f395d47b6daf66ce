# What `cmake --install` puts in place: the programs in bin/, a desktop entry and an icon for
# each window program, and man pages made from the command-line tools' --help at build time
# (help2man). The target `installables` builds exactly what is installed.
include(GNUInstallDirs)

add_custom_target(installables)

foreach(program IN LISTS boardhost_window_programs)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/${program}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    add_dependencies(installables ${program})
  endif()
endforeach()

# boardhost_man_page(TARGET SUMMARY): the tool's man page, from its --help, compressed as
# Debian keeps man pages. The tool must print its help on stdout and exit 0.
find_program(HELP2MAN help2man REQUIRED)
function(boardhost_man_page target summary)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${target}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    # The sanitizer build's leak report at exit is no part of the help.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --version-string=${PROJECT_VERSION} --name=${summary}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target}
    COMMENT "Making the man page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  add_dependencies(installables ${target} ${target}_man)
endfunction()

if(TARGET boardsim)
  boardhost_man_page(boardsim "run a simulated board on a pseudo-terminal")
endif()
if(TARGET boardctl)
  boardhost_man_page(boardctl "talk to a board on a serial port from the command line")
endif()
