# Cross build for 64-bit Windows (10 and later) by Debian's mingw-w64
# compilers, the -posix ones, whose threads std::thread needs. The programs
# it builds run on this host under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEXTREL_TARGET_ROOT /usr/x86_64-w64-mingw32 CACHE PATH
    "The target's libraries and headers")

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers from the target's tree only; programs run at build
# time from the host's.
set(CMAKE_FIND_ROOT_PATH ${VEXTREL_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program carries its own C and C++ runtime and threads library, so
# that it runs alone on a Windows machine with none of mingw-w64's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest runs each test program through wine, in a prefix of the build tree's
# own that cmake/wine-run.sh makes on first use.
find_program(VEXTREL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(NOT VEXTREL_WINE)
  message(FATAL_ERROR "wine not found (Debian package wine64)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
    ${CMAKE_BINARY_DIR}/wine ${VEXTREL_WINE})
# The tests are Windows programs themselves and start the program as Windows
# starts it, with no emulator in between.
set(VEXTREL_PROGRAM_EMULATOR "")
