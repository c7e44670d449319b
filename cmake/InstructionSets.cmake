# The instruction sets of the fast kernels and powers, said once. Each entry
# is one path of the tables of paths, and its code is the same sources
# (powers/powers_isa.cpp, kernels/kernels_isa.cpp) compiled for that set:
#
#   name        its lane type is lanes/lanes_<name>.h (lanes_<name>::Lanes),
#               and the paths' tables and tests show the name
#   enumerator  its number in the tables: cpu_path::Path::<enumerator>
#               (cpu/cpu_path.h, where the CPU query chooses among them)
#   processor   x86_64, arm64, or any
#   flags       the compiler flags of its translation units
#
# octave/package/src/Makefile reads the same entries from this file, one
# quoted entry a line, so keep that form.
set(COLOUR_INSTRUCTION_SETS
  "scalar kScalar any"
  "avx2 kAvx2 x86_64 -mavx2 -mfma"
  "avx512 kAvx512 x86_64 -mavx512f -mavx512dq -mavx2 -mfma"
  "neon kNeon arm64"
)

# The instruction sets of this build's processor (COLOUR_ARCH), in the
# list's order: COLOUR_ISAS holds their names, COLOUR_ISA_PATH_<name> the
# enumerator and COLOUR_ISA_FLAGS_<name> the flags of each.
set(COLOUR_ISAS)
foreach(entry IN LISTS COLOUR_INSTRUCTION_SETS)
  string(REPLACE " " ";" fields "${entry}")
  list(POP_FRONT fields name enumerator processor)
  if(processor STREQUAL "any" OR processor STREQUAL COLOUR_ARCH)
    list(APPEND COLOUR_ISAS ${name})
    set(COLOUR_ISA_PATH_${name} ${enumerator})
    # MinGW-w64 GCC keeps the Windows stack 16-byte aligned but spills
    # vector registers with aligned moves; have the assembler make them
    # unaligned.
    if(WIN32 AND fields)
      list(APPEND fields -Wa,-muse-unaligned-vector-move)
    endif()
    set(COLOUR_ISA_FLAGS_${name} ${fields})
  endif()
endforeach()

# colour_add_isa_sources(<target> <source>)
#
# Compiles <source> once per instruction set of the build into the static
# library <target>: one object library per set, <target>_<name>, with
# -DCOLOUR_ISA=<name> -DCOLOUR_PATH=<enumerator> (lanes/isa_lanes.h), the
# set's flags, and the options of every library of the conversion core
# (colour_kernel_library).
function(colour_add_isa_sources target source)
  foreach(name IN LISTS COLOUR_ISAS)
    set(objects ${target}_${name})
    add_library(${objects} OBJECT ${source})
    target_compile_definitions(${objects} PRIVATE COLOUR_ISA=${name}
                                                  COLOUR_PATH=${COLOUR_ISA_PATH_${name}})
    target_compile_options(${objects} PRIVATE ${COLOUR_ISA_FLAGS_${name}})
    colour_kernel_library(${objects})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
  endforeach()
endfunction()
