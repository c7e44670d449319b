# 64-bit Arm Linux from x86-64 Linux with Debian's aarch64-linux-gnu cross
# compiler, the target's C library from libc6-dev-arm64-cross in
# /usr/aarch64-linux-gnu. The host has no release for this platform: the
# build exists to run the Arm code of the plug-ins, the stand-in host and the
# case tables under qemu-aarch64 (cmake/aarch64/run-under-qemu.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(AARCH64_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${AARCH64_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${AARCH64_TRIPLET}-g++)
set(AARCH64_SYSROOT /usr/${AARCH64_TRIPLET})

set(CMAKE_FIND_ROOT_PATH ${AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The build's programs (the tests, and GoogleTest's listing of them) run
# under qemu's user-mode emulation, with the target's loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../aarch64/run-under-qemu.sh ${AARCH64_SYSROOT})
