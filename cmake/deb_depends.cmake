# Read by cpack as it packs (CPACK_PROJECT_CONFIG_FILE): the Debian package
# of a cross build depends on the library versions its program needs, worked
# out from the built program by packaging/library-depends.sh, as
# dpkg-shlibdeps cannot for a target whose libraries no installed package of
# the target holds.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_VEXTREL_DEPENDS_SCRIPT)
  execute_process(
    COMMAND ${CPACK_VEXTREL_DEPENDS_SCRIPT} ${CPACK_VEXTREL_PROGRAM}
            ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}
    OUTPUT_VARIABLE depends
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR depends STREQUAL "")
    message(FATAL_ERROR "The library versions that ${CPACK_VEXTREL_PROGRAM} "
            "needs could not be worked out")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
endif()
