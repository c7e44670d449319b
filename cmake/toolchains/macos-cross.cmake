# What both macOS cross builds share (macos-x86_64-cross.cmake and
# macos-arm64-cross.cmake, which set MACOS_CROSS_ARCH): Debian's clang and
# ld64.lld, without an Apple SDK. The plug-ins compile against a minimal
# header of our own (cmake/macos/include) and link against text stubs (.tbd)
# of our own for the host's libraries and libSystem (cmake/macos/stubs).
# Only the deliverables are built; nothing here can run.
#
# The minimum macOS version, 11.0 (Big Sur), is the default of
# CMAKE_OSX_DEPLOYMENT_TARGET and can be overridden on the command line.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR ${MACOS_CROSS_ARCH})
set(CMAKE_OSX_ARCHITECTURES ${MACOS_CROSS_ARCH} CACHE STRING "")
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0 CACHE STRING "Minimum macOS version")

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${MACOS_CROSS_ARCH}-apple-macos${CMAKE_OSX_DEPLOYMENT_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${MACOS_CROSS_ARCH}-apple-macos${CMAKE_OSX_DEPLOYMENT_TARGET})
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib CACHE FILEPATH "")
# One thread: ld64.lld cuts its output into pieces per thread to hash LC_UUID.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--threads=1")
endforeach()

# No SDK, so the compiler checks cannot link a program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Tells cmake/macos/MexDeliverableMacos.cmake to use our header and stubs.
set(COLOUR_MACOS_WITHOUT_SDK ON)
