# The layer check (scripts/check-layers): every build fails when an include goes against
# the layers, names no folder, or reaches into a program folder from outside. It reads all
# the sources in a moment, so it runs at every build. On the system's Python, which the
# set-up installs; a build on Windows itself may have none and goes without the check.
find_program(BOARDHOST_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BOARDHOST_PYTHON3 AND CMAKE_HOST_WIN32)
  find_program(BOARDHOST_PYTHON3 NAMES python3 python)
endif()
if(BOARDHOST_PYTHON3)
  add_custom_target(layer_check ALL
                    COMMAND ${BOARDHOST_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/check-layers ${PROJECT_SOURCE_DIR}
                    VERBATIM)
  # The check itself, on small trees that break each of its rules.
  if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME layer_check_tests
             COMMAND ${BOARDHOST_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/tests/check-layers-test)
  endif()
elseif(CMAKE_HOST_UNIX)
  message(FATAL_ERROR "No /usr/bin/python3 for the layer check: install python3 (scripts/setup.sh)")
else()
  message(STATUS "No Python: the build goes without the layer check")
endif()
