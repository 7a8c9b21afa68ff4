# 32-bit ARM Linux, Debian's armel (ARMv5TE, soft float): it runs on every
# 32-bit Raspberry Pi OS, the Pi 1 and Zero's ARMv6 among them, where an
# armhf (ARMv7) program stops with "Illegal instruction". The tests run on
# the Pi 1's processor, the ARM1176, so an instruction it lacks fails them.
set(GLIX_CROSS_TRIPLET arm-linux-gnueabi)
set(GLIX_CROSS_PROCESSOR arm)
set(GLIX_PROCESSOR_NAME "32-bit ARM (ARMv5TE and later)")
set(GLIX_QEMU qemu-arm)
set(GLIX_QEMU_OPTIONS -cpu arm1176)
# 64-bit file offsets, inode numbers and times, as on a 64-bit system: with
# the 32-bit ones readdir() stops with EOVERFLOW at an entry whose inode or
# offset does not fit, and a directory listing would end there.
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
