# What `cmake --install` puts in place besides the window programs, which install
# themselves (cmake/WindowProgram.cmake): boardctl and boardsim in bin/ with their man pages
# from man/, and the modules; and the test of every man page.
foreach(program IN ITEMS boardctl boardsim)
  if(TARGET ${program})
    boardhost_install_program(${program} ${PROJECT_SOURCE_DIR}/man/${program}.1.scd)
  endif()
endforeach()

# The network bridge: its program and man page, its example configuration (every board
# commented out; a conffile, cmake/Package.cmake) and its systemd service, which the
# package installs without enabling it.
if(TARGET boardbridge)
  boardhost_install_program(boardbridge ${PROJECT_SOURCE_DIR}/man/boardbridge.1.scd)
  install(FILES ${PROJECT_SOURCE_DIR}/bridge/bridge.toml DESTINATION /etc/boardhost)
  install(FILES ${PROJECT_SOURCE_DIR}/bridge/boardbridge.service DESTINATION /lib/systemd/system)
endif()

# Every page shows all its sections, without a warning of man's, and the version the
# programs report.
if(TARGET boardctl)
  get_property(boardhost_man_pages GLOBAL PROPERTY BOARDHOST_MAN_PAGES)
  add_test(NAME man_pages
           COMMAND ${PROJECT_SOURCE_DIR}/man/tests/check-man-pages $<TARGET_FILE:boardctl> ${boardhost_man_pages})
  set_tests_properties(man_pages PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The modules, which the programs load from ../${BOARDHOST_MODULE_DIR}.
get_property(boardhost_modules GLOBAL PROPERTY BOARDHOST_MODULES)
foreach(module IN LISTS boardhost_modules)
  install(TARGETS ${module} LIBRARY DESTINATION ${BOARDHOST_MODULE_DIR})
  add_dependencies(installables ${module})
endforeach()
