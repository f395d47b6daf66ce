# What `cmake --install` puts in place: the programs in bin/, a desktop entry and an icon for
# each window program, and a man page for every program, made from its source in man/ by
# scdoc with the project's version. The target `installables` builds exactly what is
# installed.
include(GNUInstallDirs)

add_custom_target(installables)

find_program(SCDOC scdoc REQUIRED)
set(BOARDHOST_MAN_PAGES "")

# boardhost_install_program(TARGET): the program and its man page, compressed as Debian
# keeps man pages.
function(boardhost_install_program program)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(source ${CMAKE_BINARY_DIR}/man/${program}.1.scd)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/${program}.1.scd ${source} @ONLY)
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
  set(BOARDHOST_MAN_PAGES ${BOARDHOST_MAN_PAGES} ${page}.gz PARENT_SCOPE)
endfunction()

foreach(program IN ITEMS tarnel borvis pendra boardctl boardsim)
  if(TARGET ${program})
    boardhost_install_program(${program})
  endif()
endforeach()

foreach(program IN ITEMS tarnel borvis pendra)
  if(TARGET ${program})
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/${program}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/${program}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
endforeach()

# The network bridge: its program and man page, its example configuration (every board
# commented out; a conffile, cmake/Package.cmake) and its systemd service, which the
# package installs without enabling it.
if(TARGET boardbridge)
  boardhost_install_program(boardbridge)
  install(FILES ${PROJECT_SOURCE_DIR}/bridge/bridge.toml DESTINATION /etc/boardhost)
  install(FILES ${PROJECT_SOURCE_DIR}/bridge/boardbridge.service DESTINATION /lib/systemd/system)
endif()

# Every page shows all its sections, without a warning of man's, and the version the
# programs report.
if(TARGET boardctl)
  add_test(NAME man_pages
           COMMAND ${PROJECT_SOURCE_DIR}/man/tests/check-man-pages $<TARGET_FILE:boardctl> ${BOARDHOST_MAN_PAGES})
  set_tests_properties(man_pages PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The modules, which the programs load from ../${BOARDHOST_MODULE_DIR}.
get_property(boardhost_modules GLOBAL PROPERTY BOARDHOST_MODULES)
foreach(module IN LISTS boardhost_modules)
  install(TARGETS ${module} LIBRARY DESTINATION ${BOARDHOST_MODULE_DIR})
  add_dependencies(installables ${module})
endforeach()
