# The macOS form of a plug-in file (.mexmaci64 for x86-64, .mexmaca64 for
# Apple silicon), used by add_mex_deliverable.
#
# A Mach-O bundle (MH_BUNDLE) that exports _mexFunction alone and links
# against the host's libmx, libmex and libmat (@rpath/libmx.dylib and so on,
# libmat needed although nothing of it is called) and libSystem, nothing
# else: no libc++. The host's libraries are linked through text stubs of our
# own (stubs/*.tbd, for both architectures), as no host is installed where
# the plug-ins are built. Their versions are 0, so the bundles ask for no
# particular version of the host's libraries and load with any.
#
# Every bundle carries LC_UUID (the linker's), without which the loader of
# recent macOS releases refuses an image. An arm64 bundle also carries the
# linker's ad-hoc code signature (LC_CODE_SIGNATURE: SHA-256 hashes of its
# pages): arm64 macOS kills a process that loads an unsigned image.
#
# Cross-built on Linux (COLOUR_MACOS_WITHOUT_SDK, set by the toolchain file)
# there is no SDK: the plug-ins' one declaration from the C library comes
# from include/math.h here, the compiler's own freestanding stdint.h gives
# the integer types, and libSystem is linked through its stub too. On a Mac
# the SDK gives both.
set(MEX_MACOS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MEX_MACOS_HOST_STUBS ${MEX_MACOS_DIR}/stubs/libmx.tbd ${MEX_MACOS_DIR}/stubs/libmex.tbd
                         ${MEX_MACOS_DIR}/stubs/libmat.tbd)

function(mex_deliverable_macos_form target)
  set_target_properties(${target} PROPERTIES SUFFIX .${COLOUR_DELIVERABLE_SUFFIX})
  target_link_options(${target} PRIVATE -nostdlib "LINKER:-exported_symbol,_mexFunction")
  if(COLOUR_ARCH STREQUAL "arm64")
    target_link_options(${target} PRIVATE "LINKER:-adhoc_codesign")
  endif()
  target_link_libraries(${target} PRIVATE ${MEX_MACOS_HOST_STUBS})
  if(COLOUR_MACOS_WITHOUT_SDK)
    # No system or C++ library headers; the compiler's own stay.
    target_compile_options(${target} PRIVATE -nostdlibinc -nostdinc++)
    target_include_directories(${target} SYSTEM PRIVATE ${MEX_MACOS_DIR}/include)
    target_link_libraries(${target} PRIVATE ${MEX_MACOS_DIR}/stubs/libSystem.tbd)
  else()
    target_link_libraries(${target} PRIVATE System)
  endif()
endfunction()
