# The Windows build's own parts: the window programs as Windows programs (icon, version,
# no console), what they need beside them, the README and licence, the install step, and
# the installer.
include(cmake/WindowsResources.cmake)
foreach(program IN LISTS boardhost_window_programs)
  if(TARGET ${program})
    boardhost_windows_program(${program})
  endif()
endforeach()
if(TARGET desktop_tests)
  boardhost_windows_resource(desktop_tests tarnel)
endif()
include(cmake/WindowsDeploy.cmake)
include(cmake/WindowsDocs.cmake)
include(cmake/WindowsInstaller.cmake)
