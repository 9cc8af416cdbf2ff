# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DEXPECTED=<a;b> -DBINDIR=bin
#       -DDATADIR=share -DDESKTOP_ENTRY=<id>.desktop -P CheckInstall.cmake
# Installs the build into STAGE_DIR as DESTDIR (prefix /usr) and checks that
# every expected file is there, that the programs start from there, and that
# the desktop entry names a program and an icon that were installed with it.
set(Prefix /usr)
set(Root ${STAGE_DIR}${Prefix})
file(REMOVE_RECURSE ${STAGE_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${Prefix}
                RESULT_VARIABLE Rc OUTPUT_VARIABLE Out ERROR_VARIABLE Out)
if(NOT Rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${Out}")
endif()

foreach(Rel IN LISTS EXPECTED)
  if(NOT EXISTS ${Root}/${Rel})
    message(FATAL_ERROR "not installed: ${Prefix}/${Rel}")
  endif()
endforeach()

# Nothing lands outside the prefix.
file(GLOB Top RELATIVE ${STAGE_DIR} ${STAGE_DIR}/*)
if(NOT Top STREQUAL "usr")
  message(FATAL_ERROR "installed outside ${Prefix}: ${Top}")
endif()

if(EXISTS ${Root}/${BINDIR}/orvi-sudoku)
  execute_process(COMMAND ${Root}/${BINDIR}/orvi-sudoku --help
                  RESULT_VARIABLE Rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT Rc EQUAL 0)
    message(FATAL_ERROR "the installed orvi-sudoku --help exited with ${Rc}")
  endif()
endif()

set(Entry ${Root}/${DATADIR}/applications/${DESKTOP_ENTRY})
if(EXISTS ${Entry})
  execute_process(COMMAND ${CMAKE_COMMAND} -DDESKTOP_FILE=${Entry}
                          -P ${CMAKE_CURRENT_LIST_DIR}/ValidateDesktopEntry.cmake
                  RESULT_VARIABLE Rc)
  if(NOT Rc EQUAL 0)
    message(FATAL_ERROR "the installed desktop entry is not valid")
  endif()
  file(STRINGS ${Entry} ExecLine REGEX "^Exec=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" Program "${ExecLine}")
  if(NOT EXISTS ${Root}/${BINDIR}/${Program})
    message(FATAL_ERROR "the desktop entry starts ${Program}, which is not in ${Prefix}/${BINDIR}")
  endif()
  file(STRINGS ${Entry} IconLine REGEX "^Icon=")
  string(REGEX REPLACE "^Icon=" "" Icon "${IconLine}")
  file(GLOB_RECURSE Icons ${Root}/${DATADIR}/icons/hicolor/*/apps/${Icon}.*)
  if(Icons STREQUAL "")
    message(FATAL_ERROR "no icon named ${Icon} in the hicolor theme")
  endif()
endif()
