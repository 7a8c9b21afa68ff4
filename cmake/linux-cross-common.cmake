# Cross-build for Linux on ARM (the Raspberry Pi's systems) with Debian's
# cross compilers. The programs run under qemu-user for the tests, started
# through it by name, so the machine needs no binfmt set-up. Included by
# linux-aarch64.cmake and linux-arm.cmake, which set GLIX_CROSS_TRIPLET (the
# compilers' prefix), GLIX_CROSS_PROCESSOR, GLIX_PROCESSOR_NAME (for --help)
# and GLIX_QEMU with GLIX_QEMU_OPTIONS (the emulator and its options).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${GLIX_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${GLIX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GLIX_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GLIX_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program static, the tests' too: the Pi needs no libraries of ours,
# and qemu needs no target root to find a dynamic loader in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(GLIX_QEMU_PROGRAM ${GLIX_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(GLIX_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLIX_QEMU_PROGRAM} ${GLIX_QEMU_OPTIONS})
endif()
