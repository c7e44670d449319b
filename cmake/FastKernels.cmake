# Compile options every static library of the conversion core shares with
# the deliverables they go into: position-independent code, no exceptions or
# RTTI, and for macOS bundles cross-built without an SDK no system headers
# (the compiler's own, in freestanding mode, and the project's math.h
# stand-in).
function(colour_kernel_library target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  if(COLOUR_MACOS_WITHOUT_SDK)
    target_compile_options(${target} PRIVATE -nostdlibinc -nostdinc++ -ffreestanding)
    target_include_directories(${target} SYSTEM PRIVATE ${PROJECT_SOURCE_DIR}/cmake/macos/include)
  endif()
endfunction()

# The instruction sets, and the function that compiles a source once per set.
include(${CMAKE_CURRENT_LIST_DIR}/InstructionSets.cmake)
