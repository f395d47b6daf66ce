# Makes the Windows installer (run by the target `installer`): installs the build into a
# staging folder, lists its files for the installer and the uninstaller, and runs makensis
# on installer.nsi. Takes BUILD_DIR, MAKENSIS, SCRIPT, VERSION, PRODUCT, VENDOR, OUTFILE.
set(work ${BUILD_DIR}/installer)
set(root ${work}/root)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root}
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing into ${root} failed")
endif()

# The uninstaller removes exactly what the installer put in place, never a folder whole:
# a user's own files in the folder stay, and so does the folder then.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
set(last_folder "-")
set(bytes 0)
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT folder STREQUAL last_folder)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(folder STREQUAL "")
      string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
      list(PREPEND folders "${windows_folder}")
    endif()
    set(last_folder "${folder}")
  endif()
  string(APPEND install "  File \"${root}/${file}\"\n")
  string(APPEND uninstall "  Delete \"$INSTDIR\\${windows_file}\"\n")
  file(SIZE ${root}/${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
foreach(folder IN LISTS folders)
  string(APPEND uninstall "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
file(WRITE ${work}/files.nsh
     "; Made by cmake/windows/MakeInstaller.cmake.\n"
     "!define INSTALLED_KB ${kilobytes}\n"
     "!macro InstallFiles\n${install}!macroend\n"
     "!macro UninstallFiles\n${uninstall}!macroend\n")

execute_process(COMMAND ${MAKENSIS} -V2 -NOCD
                        "-DVERSION=${VERSION}" "-DPRODUCT=${PRODUCT}" "-DVENDOR=${VENDOR}"
                        "-DOUTFILE=${OUTFILE}" "-DWORK=${work}" ${SCRIPT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()
