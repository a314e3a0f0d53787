# GoogleTest for the tests. A native build takes the host's installed
# library; a cross build compiles it for the target from the sources that
# Debian's googletest package installs, as the host's library would not link.
if(CMAKE_CROSSCOMPILING)
  set(VEXTREL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built for the target of a cross build")
  if(NOT EXISTS ${VEXTREL_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${VEXTREL_GOOGLETEST_SOURCE}"
            " (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VEXTREL_GOOGLETEST_SOURCE}
                   ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Older sources name their targets only gtest and gtest_main.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
