# macOS on Apple silicon (arm64) from Linux with Debian's clang and
# ld64.lld, without an Apple SDK (macos-cross.cmake).
#
# Minimum macOS 11.0 (Big Sur), the first release for Apple silicon, so the
# bundles load on every Apple-silicon Mac that runs the host.
set(MACOS_CROSS_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/macos-cross.cmake)
