# GoogleTest for the tests. A native build takes the host's installed
# library; a cross build compiles it for the target from the sources that
# Debian's googletest package installs, as the host's library would not link.
# Sets VEXTREL_GOOGLETEST_FOUND; without GoogleTest the program still builds
# and the tests are left out, with a notice that says how to have them.
set(VEXTREL_GOOGLETEST_FOUND OFF)
if(CMAKE_CROSSCOMPILING)
  set(VEXTREL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built for the target of a cross build")
  if(EXISTS ${VEXTREL_GOOGLETEST_SOURCE}/CMakeLists.txt)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${VEXTREL_GOOGLETEST_SOURCE}
                     ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    # Older sources name their targets only gtest and gtest_main.
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
    set(VEXTREL_GOOGLETEST_FOUND ON)
  endif()
  set(googletest_wanted "GoogleTest's sources in ${VEXTREL_GOOGLETEST_SOURCE}"
      " (Debian: apt-get install googletest)")
else()
  find_package(GTest QUIET)
  set(VEXTREL_GOOGLETEST_FOUND ${GTest_FOUND})
  set(googletest_wanted "GoogleTest (Debian: apt-get install libgtest-dev)")
endif()

if(NOT VEXTREL_GOOGLETEST_FOUND)
  string(CONCAT notice "The tests are off: they need " ${googletest_wanted}
         ". Install it, or run scripts/install-packages.sh, which installs "
         "everything the tests need, and configure again. The program builds "
         "without them; -DVEXTREL_BUILD_TESTS=OFF leaves the tests out "
         "without this notice.")
  message(WARNING "${notice}")
endif()
