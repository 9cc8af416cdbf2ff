# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) after it has installed the project
# into its staging folder and before it packs it, on what belongs to the
# Debian package alone and not to `cmake --install`:
#   - strips the programs as Debian's dh_strip does (the symbols, and the
#     .comment and .note sections that lintian finds unneeded);
#   - adds the lintian overrides, each with its reason.
set(Root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

foreach(Program IN LISTS CPACK_ORVI_PROGRAMS)
  if(NOT EXISTS ${Root}/bin/${Program})
    message(FATAL_ERROR "PrepareDebStaging: no ${Root}/bin/${Program} to strip")
  endif()
  execute_process(COMMAND ${CPACK_ORVI_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${Root}/bin/${Program}
                  RESULT_VARIABLE Rc)
  if(NOT Rc EQUAL 0)
    message(FATAL_ERROR "PrepareDebStaging: strip ${Program} failed")
  endif()
endforeach()

set(Dir ${Root}/share/lintian/overrides)
file(MAKE_DIRECTORY ${Dir})
file(COPY_FILE ${CPACK_ORVI_LINTIAN_OVERRIDES} ${Dir}/${CPACK_PACKAGE_NAME})
file(CHMOD ${Dir}/${CPACK_PACKAGE_NAME} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
