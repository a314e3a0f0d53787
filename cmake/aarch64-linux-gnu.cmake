# Cross build for 64-bit ARM Linux (a Raspberry Pi 3, 4 or 5 with a 64-bit
# system) by Debian's aarch64-linux-gnu compilers, tested under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VEXTREL_TRIPLET aarch64-linux-gnu)
set(VEXTREL_QEMU_NAME qemu-aarch64)
set(VEXTREL_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
