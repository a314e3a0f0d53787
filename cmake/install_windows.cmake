# Installation and packaging of a Windows build: `cpack -G ZIP` packs
# vextrel.exe, the README, the manual page as plain text and the licence,
# whose notice goes with every copy, all in one folder, for a board to unpack
# beside its batch files.
find_program(VEXTREL_GROFF groff)
if(NOT VEXTREL_GROFF)
  message(FATAL_ERROR "groff not found (Debian package groff-base): the "
          "Windows package holds the manual as plain text")
endif()

# The manual page formatted as plain text for Windows.
set(manual_text ${PROJECT_BINARY_DIR}/vextrel.txt)
add_custom_command(
  OUTPUT ${manual_text}
  COMMAND ${CMAKE_COMMAND} -DGROFF=${VEXTREL_GROFF}
          -DPAGE=${manual_page} -DOUTPUT=${manual_text}
          -P ${CMAKE_CURRENT_LIST_DIR}/plain_manual.cmake
  DEPENDS ${manual_page}
          ${CMAKE_CURRENT_LIST_DIR}/plain_manual.cmake
  COMMENT "Formatting the manual as plain text")
add_custom_target(vextrel_manual_text ALL DEPENDS ${manual_text})

install(TARGETS vextrel RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${manual_text} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vextrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vextrel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "who-called-today bulletins for a dial-up bulletin board")
set(CPACK_PACKAGE_FILE_NAME vextrel-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)

include(CPack)

if(VEXTREL_BUILD_TESTS)
  set(install_tests ${PROJECT_SOURCE_DIR}/tests/install)

  # The manual page formats without a single warning.
  add_test(NAME "manual page lint"
           COMMAND ${install_tests}/manual_lint.sh
                   ${manual_page})

  # The ZIP package holds the program, the README and the manual, the
  # program needs no DLL that Windows does not have, and the packed program
  # runs on a board under wine.
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " program_emulator)
  add_test(NAME zip
           COMMAND ${install_tests}/zip_test.sh ${CMAKE_CPACK_COMMAND}
                   ${PROJECT_BINARY_DIR} ${CMAKE_OBJDUMP})
  set_tests_properties(zip PROPERTIES
      ENVIRONMENT "VEXTREL_PROGRAM_EMULATOR=${program_emulator}")
  set_tests_properties("manual page lint" PROPERTIES SKIP_RETURN_CODE 77)
endif()
