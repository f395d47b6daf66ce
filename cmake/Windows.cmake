# The Windows build's own parts beyond the window programs (which cmake/WindowProgram.cmake
# makes Windows programs, with icon, version and no console): what they need beside them,
# the README and licence, the install step, and the installer.
include(cmake/WindowsDeploy.cmake)
include(cmake/WindowsDocs.cmake)
include(cmake/WindowsInstaller.cmake)
