# Flags of the translation units that hold one instruction set's copy of the
# fast kernels and powers. Only those units get them; everything else stays
# plain x86-64.
set(COLOUR_AVX2_FLAGS -mavx2 -mfma)
set(COLOUR_AVX512_FLAGS -mavx512f -mavx512dq -mavx2 -mfma)
if(WIN32)
  # MinGW-w64 GCC keeps the Windows stack 16-byte aligned but spills vector
  # registers with aligned moves; have the assembler make them unaligned.
  list(APPEND COLOUR_AVX2_FLAGS -Wa,-muse-unaligned-vector-move)
  list(APPEND COLOUR_AVX512_FLAGS -Wa,-muse-unaligned-vector-move)
endif()
