# Cross build for 32-bit ARM Linux with hardware floating point (a Raspberry
# Pi 2, 3, 4 or 5 with a 32-bit system, Debian's armhf) by Debian's
# arm-linux-gnueabihf compilers, tested under qemu-arm. Their target is
# Debian's armhf baseline, ARMv7 without NEON, so the vector code of the
# caller-log reader takes its plain form here.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VEXTREL_TRIPLET arm-linux-gnueabihf)
set(VEXTREL_QEMU_NAME qemu-arm)
set(VEXTREL_DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
