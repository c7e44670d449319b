# macOS x86-64 (Intel Macs) from Linux with Debian's clang and ld64.lld,
# without an Apple SDK (macos-cross.cmake).
#
# Minimum macOS 11.0 (Big Sur): no newer than the oldest system that the
# host's recent Intel releases still support, so the bundles load on every
# Mac that runs such a host.
set(MACOS_CROSS_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/macos-cross.cmake)
