# Cross build for 64-bit ARM Linux (a Raspberry Pi 3, 4 or 5 with a 64-bit
# system) by Debian's aarch64-linux-gnu compilers; the programs it builds run
# on this host under qemu-user with the target's own libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VEXTREL_TARGET_ROOT /usr/aarch64-linux-gnu CACHE PATH
    "The target's libraries and headers")

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers from the target's tree only; programs run at build
# time from the host's.
set(CMAKE_FIND_ROOT_PATH ${VEXTREL_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs each test program, and the tests run the program, through this.
find_program(VEXTREL_QEMU qemu-aarch64)
if(NOT VEXTREL_QEMU)
  message(FATAL_ERROR "qemu-aarch64 not found (Debian package qemu-user)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXTREL_QEMU} -L ${VEXTREL_TARGET_ROOT})
# The tests start the program through it too, keeping the host's preloaded
# libraries, such as faketime's, out of the target's loader: the emulator
# itself takes them, so a faked clock still reaches the program.
set(VEXTREL_PROGRAM_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR} -U LD_PRELOAD)

# The architecture of Debian's packages for this target.
set(VEXTREL_DEBIAN_ARCHITECTURE arm64)
