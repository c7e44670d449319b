# The stand-in host, its tests and the demonstration as Windows programs.
#
# Programs and DLLs share one folder, where Windows looks for a program's
# DLLs first. They carry their own copies of libstdc++, libgcc and
# libwinpthread, so no MinGW DLL has to be found at run time.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
add_link_options(-static)

# Built on Linux, the programs run under Wine.
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh ${PROJECT_BINARY_DIR}/wine-prefix)
endif()
