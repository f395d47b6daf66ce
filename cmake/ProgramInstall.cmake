# How a program is installed (not on Windows): the program in bin/ and its man page, made
# from its scdoc source with the project's version. The target `installables` builds
# exactly what is installed; cmake/Install.cmake tests every page made here.
include(GNUInstallDirs)

add_custom_target(installables)

find_program(SCDOC scdoc REQUIRED)

# boardhost_install_program(TARGET PAGE): the program and its man page from the scdoc source
# PAGE, compressed as Debian keeps man pages.
function(boardhost_install_program program page_source)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(source ${CMAKE_BINARY_DIR}/man/${program}.1.scd)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  configure_file(${page_source} ${source} @ONLY)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC} ${source} ${page}
    COMMAND gzip -9nf ${page}
    DEPENDS ${source}
    COMMENT "Making the man page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  add_dependencies(installables ${program} ${program}_man)
  set_property(GLOBAL APPEND PROPERTY BOARDHOST_MAN_PAGES ${page}.gz)
endfunction()
