# The manual page, made with the project's version.
set(manual_page ${PROJECT_BINARY_DIR}/man/vextrel.1)
configure_file(${PROJECT_SOURCE_DIR}/man/vextrel.1.in ${manual_page} @ONLY)

# A Windows build packs a ZIP file instead (see install_windows.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/install_windows.cmake)
  return()
endif()

# Installation and packaging: the program goes to bin/, its manual page to
# share/man/man1/, its copyright file and changelog to share/doc/vextrel/
# and its systemd units to lib/systemd/system/ under the install prefix; `cpack -G DEB` packs the same files under /usr
# into a Debian package. The package, the manual page and the changelog
# carry the project's version.
include(GNUInstallDirs)

# Who makes the package, in its control file and its changelog.
set(VEXTREL_MAINTAINER "Vextrel developers <developers@vextrel.org>")

# The manual page and the changelog compressed as Debian has them: at the
# highest level, with no name or time stamp in the header, so that the same
# text always gives the same bytes.
find_program(VEXTREL_GZIP gzip REQUIRED)
set(package_docs ${PROJECT_BINARY_DIR}/package-docs)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${package_docs}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
               ${package_docs}/copyright @ONLY)
add_custom_command(
  OUTPUT ${package_docs}/vextrel.1.gz ${package_docs}/changelog.gz
  COMMAND ${VEXTREL_GZIP} -9n -c ${manual_page} > ${package_docs}/vextrel.1.gz
  COMMAND ${VEXTREL_GZIP} -9n -c ${package_docs}/changelog
          > ${package_docs}/changelog.gz
  DEPENDS ${manual_page} ${package_docs}/changelog
  VERBATIM)
add_custom_target(vextrel_package_docs ALL
                  DEPENDS ${package_docs}/vextrel.1.gz
                          ${package_docs}/changelog.gz)

install(TARGETS vextrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${package_docs}/vextrel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_docs}/copyright ${package_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The systemd units that renew a board's bulletins by themselves, and the
# unprivileged user they run as, which the package's postinst makes.
set(systemd_units ${PROJECT_SOURCE_DIR}/packaging/systemd)
install(FILES ${systemd_units}/vextrel@.service ${systemd_units}/vextrel@.path
              ${systemd_units}/vextrel@.timer
        DESTINATION lib/systemd/system)
install(FILES ${systemd_units}/vextrel.sysusers
        DESTINATION lib/sysusers.d RENAME vextrel.conf)

set(CPACK_PACKAGE_NAME vextrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vextrel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "who-called-today bulletins for a dial-up bulletin board")
set(CPACK_PACKAGE_DESCRIPTION
    "Vextrel reads a bulletin board's caller log and user file and writes two
bulletins of today's calls for the board to show its callers: a plain one
in code page 437 and an ANSI-colour one. Run it after every call from the
board's logoff or event script.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEXTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A cross build's package is for the target's architecture, which its
# toolchain names; left unset, CPack takes the host's.
if(CMAKE_CROSSCOMPILING AND VEXTREL_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VEXTREL_DEBIAN_ARCHITECTURE})
endif()

# The package depends on the library versions its program needs. For the
# host's own build dpkg-shlibdeps (from dpkg-dev, with file) works them out;
# for a cross build, whose target libraries no installed package of the
# target holds, packaging/library-depends.sh works out the same from the
# program's symbol versions as cpack packs it (cmake/deb_depends.cmake).
find_program(VEXTREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(VEXTREL_FILE_PROGRAM file)
if(CMAKE_CROSSCOMPILING)
  set(CPACK_VEXTREL_DEPENDS_SCRIPT
      ${PROJECT_SOURCE_DIR}/packaging/library-depends.sh)
  set(CPACK_VEXTREL_PROGRAM ${PROJECT_BINARY_DIR}/vextrel)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/deb_depends.cmake)
elseif(VEXTREL_DPKG_SHLIBDEPS AND VEXTREL_FILE_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps or file not found (Debian packages "
          "dpkg-dev and file): the Debian package names its libraries "
          "without the versions its program needs")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

include(CPack)

if(VEXTREL_BUILD_TESTS)
  set(install_tests ${PROJECT_SOURCE_DIR}/tests/install)

  # The installed program, run from a temporary prefix on a small board.
  add_test(NAME install
           COMMAND ${install_tests}/install_test.sh ${CMAKE_COMMAND}
                   ${PROJECT_BINARY_DIR})

  # The manual page formats without a single warning.
  add_test(NAME "manual page lint"
           COMMAND ${install_tests}/manual_lint.sh ${manual_page})

  # The Debian package holds the program and its manual page, both of the
  # project's version, and the packed program runs.
  add_test(NAME deb
           COMMAND ${install_tests}/deb_test.sh ${CMAKE_CPACK_COMMAND}
                   ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
                   ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})

  # Both exit 77 when the tools they need are not installed.
  set_tests_properties("manual page lint" deb PROPERTIES SKIP_RETURN_CODE 77)
  # Both write the install manifest of the build tree.
  set_tests_properties(install deb PROPERTIES RESOURCE_LOCK install_manifest)
  # Both run the program they unpacked, a cross build's through its emulator.
  if(VEXTREL_PROGRAM_EMULATOR)
    list(JOIN VEXTREL_PROGRAM_EMULATOR " " program_emulator)
    set_tests_properties(install deb PROPERTIES
        ENVIRONMENT "VEXTREL_PROGRAM_EMULATOR=${program_emulator}")
  endif()
endif()
