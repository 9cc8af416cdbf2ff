# The Debian package, made by CPack from the install rules (OrviInstall.cmake)
# under /usr: `cpack -G DEB --config <build>/CPackConfig.cmake`, which
# scripts/package.sh runs. dpkg-shlibdeps finds the runtime dependencies.
# Included at the end of OrviInstall.cmake, whose variables it uses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ORVI_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvi Sudoku Solver developers")
set(CPACK_PACKAGE_CONTACT "${ORVI_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORVI_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku solver that replays each step of the solve")
# The long description, wrapped as it will show (CPack indents each line
# and marks the blank ones for the control file).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Orvi Sudoku Solver solves classic 9x9 Sudoku puzzles and lets you
replay, step by step, how each puzzle was solved.

The window, OrviSudokuSolver, takes a puzzle as nine lines of nine
digits or one of six samples, fills what plain logic allows (naked and
hidden singles), completes the rest by a depth-first search, checks and
times the result, and replays the recorded steps on a 9x9 grid where
each cell shows its digit large and its remaining candidates small and
grey.

The command line tool orvi-sudoku, on the same solver, solves files of
puzzles in batch, one per line, with reports of each solve and its
steps, on as many threads as asked.]=])
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # orvi-sudoku-solver_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVI_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts: Liberation Mono and Sans stand in for Courier New and
# MS Sans Serif (src/widgets/FormFonts.cpp). DejaVu, its last resort, comes
# with fontconfig on any desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# After CPack has staged the installation: the programs stripped as dh_strip
# does, and the one lintian override, with its reason, for the package alone
# (only CPACK_ variables reach CPack's scripts).
set(CPACK_ORVI_STRIP ${CMAKE_STRIP})
set(CPACK_ORVI_PROGRAMS orvi-sudoku)
if(TARGET OrviSudokuSolver)
  list(APPEND CPACK_ORVI_PROGRAMS OrviSudokuSolver)
endif()
set(CPACK_ORVI_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/../packaging/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/../packaging/PrepareDebStaging.cmake)
include(CPack)

# The checks of what is installed and packaged, from the normal build only
# (the sanitizer build tests the same files with slower programs).
if(ORVI_BUILD_TESTS AND NOT ORVI_SANITIZE AND ORVI_BUILD_MANPAGES AND TARGET OrviSudokuSolver)
  set(Checks ${CMAKE_CURRENT_LIST_DIR}/../tests/package)
  set(Docs ${CMAKE_CURRENT_LIST_DIR}/../docs)
  # Both manual pages render without a warning from man or groff.
  add_test(NAME manpages_render
           COMMAND bash ${Checks}/check_manpages.sh ${ORVI_MAN1_PAGE} ${ORVI_MAN6_PAGE})
  # Every option of --help is in the rendered orvi-sudoku(1) and is offered
  # by the completion; the completion offers --jobs values and file names.
  add_test(NAME help_options_covered
           COMMAND bash ${Checks}/check_help_options.sh $<TARGET_FILE:orvi-sudoku>
                   ${ORVI_MAN1_PAGE} ${ORVI_DATA_DIR}/orvi-sudoku.bash-completion)
  # appstreamcli validate --no-net, and the file agrees with the desktop
  # entry, the version, the release date and the screenshots in docs/.
  add_test(NAME appstream_valid
           COMMAND bash ${Checks}/check_appstream.sh
                   ${ORVI_GENERATED_DIR}/${ORVI_APP_ID}.metainfo.xml
                   ${ORVI_DATA_DIR}/${ORVI_APP_ID}.desktop ${PROJECT_VERSION} ${ORVI_RELEASE_DATE} ${Docs})
  # Builds the .deb, unpacks it and checks its files, control fields,
  # lintian, and all of the above on the unpacked copies.
  add_test(NAME package_deb
           COMMAND bash ${Checks}/check_deb.sh
                   --build ${CMAKE_BINARY_DIR} --source ${CMAKE_SOURCE_DIR}
                   --package ${ORVI_PACKAGE_NAME} --version ${PROJECT_VERSION}
                   --app-id ${ORVI_APP_ID} --release-date ${ORVI_RELEASE_DATE}
                   --maintainer "${ORVI_MAINTAINER}" --homepage ${ORVI_HOMEPAGE}
                   --completion-dir ${ORVI_BASH_COMPLETION_DIR})
  set_tests_properties(package_deb PROPERTIES RESOURCE_LOCK orvi_install TIMEOUT 300)
  # "ctest -LE package" leaves the packaging checks out of the quick loop.
  set_tests_properties(manpages_render help_options_covered appstream_valid package_deb PROPERTIES LABELS package)
endif()
