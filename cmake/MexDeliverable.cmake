# add_mex_deliverable(<target> OUTPUT_NAME <name> OUTPUT_DIRECTORY <dir>
#                     SOURCES <files...> [DEFINITIONS <defs...>])
#
# A plug-in file as the host loads it: the plug-in's source and the shared
# gateway library (with the floating-point environment it sets), exporting
# mexFunction alone, needing the host's libraries and the
# C runtime and nothing else (no C++ runtime: the host loads its own first).
#
# The file is stripped of everything the host does not need to load it
# (symbol tables, on macOS the local symbols), so that it carries no names
# of the build's own; the linker's unstripped output, whose function names
# the fused multiply-add check reads, is kept under the same name in the
# folder that the target's UNSTRIPPED_DIR property names.
# Instrumented builds keep their symbols for the sanitizers' reports.
set(MEX_DELIVERABLE_MAP ${CMAKE_CURRENT_LIST_DIR}/linux/mexFunction.map)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/MexDeliverableWindows.cmake)
elseif(APPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/macos/MexDeliverableMacos.cmake)
endif()

# A Mach-O bundle keeps its global symbols (mexFunction and the host's
# operations it imports); elsewhere every symbol table goes, the dynamic
# symbols that the loader reads stay. strip rewrites a PE file's header
# with the current time unless SOURCE_DATE_EPOCH gives it one; 0 is what
# the linker writes with --no-insert-timestamp.
if(APPLE)
  set(MEX_STRIP_OPTIONS -x)
else()
  set(MEX_STRIP_OPTIONS --strip-all)
endif()

function(mex_deliverable_strip target)
  if(COLOUR_INSTRUMENTED)
    return()
  endif()
  set(unstripped_dir ${PROJECT_BINARY_DIR}/unstripped/${target})
  set_target_properties(${target} PROPERTIES UNSTRIPPED_DIR ${unstripped_dir})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${unstripped_dir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${unstripped_dir}/
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_STRIP} ${MEX_STRIP_OPTIONS} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

function(add_mex_deliverable target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;OUTPUT_DIRECTORY" "SOURCES;DEFINITIONS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE gateway)
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fno-exceptions -fno-rtti)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  mex_deliverable_strip(${target})
  if(WIN32)
    mex_deliverable_windows_form(${target})
    return()
  elseif(APPLE)
    mex_deliverable_macos_form(${target})
    return()
  endif()
  target_link_libraries(${target} PRIVATE mx mex mat)
  set_target_properties(${target} PROPERTIES
    SUFFIX .${COLOUR_DELIVERABLE_SUFFIX}
    SKIP_BUILD_RPATH ON
    LINK_DEPENDS ${MEX_DELIVERABLE_MAP})
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${MEX_DELIVERABLE_MAP}"
    # libmat is needed although nothing of it is called.
    "LINKER:--no-as-needed")
  if(NOT COLOUR_INSTRUMENTED)
    # No start files and no default libraries: no C++ runtime, no libgcc_s,
    # and none of the start files' initialisers or exit handlers.
    target_link_options(${target} PRIVATE -nostdlib "LINKER:--no-undefined")
    target_link_libraries(${target} PRIVATE m c)
  else()
    target_link_libraries(${target} PRIVATE m)
  endif()
endfunction()
