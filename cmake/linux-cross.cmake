# The part that the cross builds for ARM Linux share, included by their
# toolchain files once these have set:
#   VEXTREL_TRIPLET              the GNU triplet of Debian's cross compilers,
#                                whose target libraries are in /usr/TRIPLET
#   VEXTREL_QEMU_NAME            the qemu-user emulator of the target
#   VEXTREL_DEBIAN_ARCHITECTURE  the architecture of Debian's packages for it
# The programs such a build makes run on this host under qemu-user with the
# target's own libraries.
set(CMAKE_SYSTEM_NAME Linux)

set(VEXTREL_TARGET_ROOT /usr/${VEXTREL_TRIPLET} CACHE PATH
    "The target's libraries and headers")

set(CMAKE_C_COMPILER ${VEXTREL_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VEXTREL_TRIPLET}-g++)

# Libraries and headers from the target's tree only; programs run at build
# time from the host's.
set(CMAKE_FIND_ROOT_PATH ${VEXTREL_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs each test program, and the tests run the program, through this.
find_program(VEXTREL_QEMU ${VEXTREL_QEMU_NAME})
if(NOT VEXTREL_QEMU)
  message(FATAL_ERROR "${VEXTREL_QEMU_NAME} not found (Debian package "
          "qemu-user)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXTREL_QEMU} -L ${VEXTREL_TARGET_ROOT})
# The tests start the program through it too, keeping the host's preloaded
# libraries, such as faketime's, out of the target's loader: the emulator
# itself takes them, so a faked clock still reaches the program.
set(VEXTREL_PROGRAM_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR} -U LD_PRELOAD)
