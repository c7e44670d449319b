# The Windows form of a plug-in file (.mexw64), used by add_mex_deliverable.
#
# A DLL that exports mexFunction alone (its dllexport in host_api.h) and
# imports the host's libmx.dll and libmex.dll and the C runtime's msvcrt.dll,
# nothing else. The host's import libraries are made here from our own .def
# files, so the plug-ins link exactly as they would against the host.
# dlltool names the import libraries' symbols after the output path it is
# given, so it runs in their folder with bare file names: the build folder
# must not show in the plug-ins.
#
# No start files and no default libraries: no DLL entry point (the DLL has
# nothing to set up), none of MinGW's static C runtime with its
# initialisers and exit handlers, no libstdc++, libgcc or libwinpthread.
set(MEX_WINDOWS_IMPORT_DIR ${PROJECT_BINARY_DIR}/host-import-libraries)
file(MAKE_DIRECTORY ${MEX_WINDOWS_IMPORT_DIR})

foreach(host_library libmx libmex)
  set(def ${CMAKE_CURRENT_LIST_DIR}/${host_library}.def)
  set(import ${MEX_WINDOWS_IMPORT_DIR}/${host_library}.a)
  add_custom_command(OUTPUT ${import}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-lib ${host_library}.a
                             --dllname ${host_library}.dll
    WORKING_DIRECTORY ${MEX_WINDOWS_IMPORT_DIR}
    DEPENDS ${def}
    COMMENT "Import library for the host's ${host_library}.dll")
  list(APPEND MEX_WINDOWS_IMPORT_LIBRARIES ${import})
endforeach()
add_custom_target(host_import_libraries DEPENDS ${MEX_WINDOWS_IMPORT_LIBRARIES})

function(mex_deliverable_windows_form target)
  add_dependencies(${target} host_import_libraries)
  set_target_properties(${target} PROPERTIES
    SUFFIX .mexw64
    LINK_DEPENDS "${MEX_WINDOWS_IMPORT_LIBRARIES}")
  # No link time in the PE header: two builds of the same sources give the
  # same file.
  target_link_options(${target} PRIVATE -nostdlib "LINKER:--entry=0"
                      "LINKER:--no-undefined" "LINKER:--no-insert-timestamp")
  # msvcrt.dll's own pow, bound through its import entry (see
  # kernels/reference/platform_pow.h), not MinGW's static replacement in libmingwex.
  target_link_libraries(${target} PRIVATE ${MEX_WINDOWS_IMPORT_LIBRARIES} msvcrt)
endfunction()
