# Modules the programs load on first use (modules/ProgramModule.h), on Linux.
# boardhost_add_module(TARGET FILE_NAME SOURCE... LINK LIBRARY...) makes FILE_NAME
# ("boardhost-network" gives libboardhost-network.so) in the module folder of the build
# folder, showing only the entry points marked visible, complete in itself; the install
# rules put it in the same folder under the prefix.
set(BOARDHOST_USE_MODULES OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(BOARDHOST_USE_MODULES ON)
endif()

function(boardhost_add_module target file_name)
  cmake_parse_arguments(PARSE_ARGV 2 module "" "" "LINK")
  add_library(${target} MODULE ${module_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${module_LINK})
  set_target_properties(${target} PROPERTIES
                        OUTPUT_NAME ${file_name}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${BOARDHOST_MODULE_DIR}
                        CXX_VISIBILITY_PRESET hidden)
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  set_property(GLOBAL APPEND PROPERTY BOARDHOST_MODULES ${target})
endfunction()
