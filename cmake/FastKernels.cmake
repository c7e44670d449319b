# Flags of the translation units that hold one instruction set's copy of the
# fast kernels and powers (x86-64 only). Only those units get them;
# everything else stays plain x86-64.
set(COLOUR_AVX2_FLAGS -mavx2 -mfma)
set(COLOUR_AVX512_FLAGS -mavx512f -mavx512dq -mavx2 -mfma)
if(WIN32)
  # MinGW-w64 GCC keeps the Windows stack 16-byte aligned but spills vector
  # registers with aligned moves; have the assembler make them unaligned.
  list(APPEND COLOUR_AVX2_FLAGS -Wa,-muse-unaligned-vector-move)
  list(APPEND COLOUR_AVX512_FLAGS -Wa,-muse-unaligned-vector-move)
endif()

# Compile options every static library of the fast kernels shares with the
# deliverables they go into: no exceptions or RTTI, and for macOS bundles
# cross-built without an SDK no system headers (the compiler's own, in
# freestanding mode, and the project's math.h stand-in).
function(colour_kernel_library target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  if(COLOUR_MACOS_WITHOUT_SDK)
    target_compile_options(${target} PRIVATE -nostdlibinc -nostdinc++ -ffreestanding)
    target_include_directories(${target} SYSTEM PRIVATE ${PROJECT_SOURCE_DIR}/cmake/macos/include)
  endif()
endfunction()
