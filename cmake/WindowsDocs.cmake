# What the Windows install puts beside the programs to be read: README.txt, the README's
# part on installing and using the programs on Windows, and LICENSE.txt, the copyright and
# licence terms (the installer shows them too). Both with CR LF line ends, for Notepad.
set(boardhost_windows_docs ${CMAKE_BINARY_DIR}/windows-docs)
set(boardhost_readme_txt ${boardhost_windows_docs}/README.txt)
set(boardhost_license_txt ${boardhost_windows_docs}/LICENSE.txt)
add_custom_command(OUTPUT ${boardhost_readme_txt}
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${boardhost_readme_txt}
                           "-DTITLE=Board host ${PROJECT_VERSION} on Windows"
                           "-DFROM=### Installing and using the programs" "-DTO=### Building for Windows (developers)"
                           -P ${PROJECT_SOURCE_DIR}/cmake/windows/WindowsText.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/windows/WindowsText.cmake
                   VERBATIM)
add_custom_command(OUTPUT ${boardhost_license_txt}
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/cmake/debian/copyright
                           -DOUTPUT=${boardhost_license_txt}
                           -P ${PROJECT_SOURCE_DIR}/cmake/windows/WindowsText.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
                           ${PROJECT_SOURCE_DIR}/cmake/windows/WindowsText.cmake
                   VERBATIM)
add_custom_target(windows_docs ALL DEPENDS ${boardhost_readme_txt} ${boardhost_license_txt})
install(FILES ${boardhost_readme_txt} ${boardhost_license_txt} DESTINATION .)
