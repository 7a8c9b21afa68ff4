# 64-bit ARM Linux (aarch64): 64-bit Raspberry Pi OS, on the Pi 3, 4, 5 and
# Zero 2 W.
set(GLIX_CROSS_TRIPLET aarch64-linux-gnu)
set(GLIX_CROSS_PROCESSOR aarch64)
set(GLIX_PROCESSOR_NAME "64-bit ARM (aarch64)")
set(GLIX_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
