# The tests' fake clock: faketime's library (Debian package libfaketime)
# preloaded, with its settings in the environment, into the processes whose
# date a test sets, beside tests/clock/faketime_private.cc, which keeps the
# library's state inside each process instead of in /dev/shm. Both are the
# host's, also in a cross build: the emulator (qemu-user, wine) is the
# host's program that takes them and hands the fake time on to the target's.
#
# Sets VEXTREL_FAKETIME_PRELOAD, the LD_PRELOAD value of a faked process ("",
# with a warning, where the library is missing), and VEXTREL_FAKETIME_NOON,
# the environment of a process pinned to noon of a fixed day, and makes the
# target vextrel_faketime_private, on which every test that fakes the clock
# depends.
file(GLOB libfaketime_candidates
     /usr/lib/*-linux-*/faketime/libfaketime.so.1
     /usr/lib/faketime/libfaketime.so.1)
list(SORT libfaketime_candidates)
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  list(FILTER libfaketime_candidates INCLUDE REGEX "/(x86_64-linux-gnu|lib)/")
endif()
set(libfaketime_found "")
if(libfaketime_candidates)
  list(GET libfaketime_candidates 0 libfaketime_found)
endif()
set(VEXTREL_LIBFAKETIME "${libfaketime_found}" CACHE FILEPATH
    "faketime's library of this host (Debian package libfaketime)")

# The keeper of each process's own clock, built with the host's compiler,
# without the sanitizers or the target of the build around it.
find_program(VEXTREL_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
set(faketime_private ${PROJECT_BINARY_DIR}/tests/libvextrel_faketime_private.so)
set(faketime_private_source ${PROJECT_SOURCE_DIR}/tests/clock/faketime_private.cc)
add_custom_command(
  OUTPUT ${faketime_private}
  COMMAND ${VEXTREL_HOST_CXX} -std=c++20 -O2 -shared -fPIC -Wall -Wextra
          -Wl,--as-needed -o ${faketime_private} ${faketime_private_source}
          -ldl
  DEPENDS ${faketime_private_source}
  COMMENT "Building the tests' private faketime clock for this host"
  VERBATIM)
add_custom_target(vextrel_faketime_private ALL DEPENDS ${faketime_private})

set(VEXTREL_FAKETIME_PRELOAD "")
set(VEXTREL_FAKETIME_NOON "")
if(VEXTREL_LIBFAKETIME AND VEXTREL_HOST_CXX)
  set(VEXTREL_FAKETIME_PRELOAD "${faketime_private}:${VEXTREL_LIBFAKETIME}")
  # Each process's clock starts at noon UTC of 1995-03-15 as the process
  # starts, so that no run crosses midnight; the time is given in seconds
  # since the epoch, which no process's time zone changes. The steady clock,
  # which timeouts measure, stays real.
  set(VEXTREL_FAKETIME_NOON
      "LD_PRELOAD=${VEXTREL_FAKETIME_PRELOAD}"
      "FAKETIME=@795268800" "FAKETIME_FMT=%s"
      "FAKETIME_DONT_FAKE_MONOTONIC=1")
else()
  message(WARNING "faketime's library (Debian package libfaketime) or a "
          "C++ compiler for this host not found: the tests that set the date "
          "of a run will fail")
endif()
