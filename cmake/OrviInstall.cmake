# Install rules: both programs in bin/; for the window a desktop entry, its
# icon and its AppStream file in the freedesktop places, so that a desktop's
# menu and software centre list it; the manual pages, the bash completion of
# orvi-sudoku, and the licence and changelog in share/doc/orvi-sudoku-solver.
# The Debian package (cmake/OrviPackage.cmake) is this installation under
# /usr. Included after every subdirectory, since the targets are defined
# there.
include(GNUInstallDirs)
include(OrviRelease)
include(OrviManPages)

# Folders made by the installation get the usual rights whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ORVI_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)
set(ORVI_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging)
set(ORVI_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(ORVI_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${ORVI_PACKAGE_NAME})
set(ORVI_INSTALLED_FILES "")

# Where bash-completion looks for completions: pkg-config's completionsdir,
# taken relative to its prefix so that it follows the installation's prefix
# (/usr/share/bash-completion/completions for the package).
find_package(PkgConfig QUIET)
set(ORVI_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(_orvi_bc_dir bash-completion completionsdir)
  pkg_get_variable(_orvi_bc_prefix bash-completion prefix)
  if(_orvi_bc_dir AND _orvi_bc_prefix AND _orvi_bc_dir MATCHES "^${_orvi_bc_prefix}/(.+)$")
    set(ORVI_BASH_COMPLETION_DIR ${CMAKE_MATCH_1})
  endif()
endif()
if(NOT _orvi_bc_dir)
  message(STATUS "bash-completion's pkg-config file not found: the completion goes to "
                 "${ORVI_BASH_COMPLETION_DIR} (scripts/setup.sh installs bash-completion)")
endif()

if(TARGET orvi-sudoku)
  install(TARGETS orvi-sudoku RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ORVI_DATA_DIR}/orvi-sudoku.bash-completion
          DESTINATION ${ORVI_BASH_COMPLETION_DIR} RENAME orvi-sudoku)
  list(APPEND ORVI_INSTALLED_FILES
    ${CMAKE_INSTALL_BINDIR}/orvi-sudoku
    ${ORVI_BASH_COMPLETION_DIR}/orvi-sudoku)
  if(ORVI_MAN1_PAGE)
    install(FILES ${ORVI_MAN1_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND ORVI_INSTALLED_FILES ${CMAKE_INSTALL_MANDIR}/man1/orvi-sudoku.1.gz)
  endif()
else()
  message(FATAL_ERROR "no orvi-sudoku target to install")
endif()

if(TARGET OrviSudokuSolver)
  # ORVI_APP_ID comes from src/app/CMakeLists.txt.
  configure_file(${ORVI_DATA_DIR}/${ORVI_APP_ID}.metainfo.xml.in
                 ${ORVI_GENERATED_DIR}/${ORVI_APP_ID}.metainfo.xml @ONLY)
  install(TARGETS OrviSudokuSolver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ORVI_DATA_DIR}/${ORVI_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ORVI_GENERATED_DIR}/${ORVI_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${ORVI_DATA_DIR}/orvi-sudoku-solver.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${ORVI_DATA_DIR}/orvi-sudoku-solver.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  list(APPEND ORVI_INSTALLED_FILES
    ${CMAKE_INSTALL_BINDIR}/OrviSudokuSolver
    ${CMAKE_INSTALL_DATADIR}/applications/${ORVI_APP_ID}.desktop
    ${CMAKE_INSTALL_DATADIR}/metainfo/${ORVI_APP_ID}.metainfo.xml
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/orvi-sudoku-solver.svg
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/orvi-sudoku-solver.png)
  if(ORVI_MAN6_PAGE)
    install(FILES ${ORVI_MAN6_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    list(APPEND ORVI_INSTALLED_FILES ${CMAKE_INSTALL_MANDIR}/man6/OrviSudokuSolver.6.gz)
  endif()
elseif(ORVI_BUILD_GUI)
  message(FATAL_ERROR "ORVI_BUILD_GUI is on but there is no OrviSudokuSolver target to install")
endif()

# The licence in Debian's machine-readable form (its text taken from
# LICENSE) and the changelog, compressed as Debian wants it.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../LICENSE _orvi_license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" _orvi_license "${_orvi_license}")
string(STRIP "${_orvi_license}" _orvi_license)
string(REPLACE "\n\n" "\n.\n" _orvi_license "${_orvi_license}")
string(REPLACE "\n" "\n " ORVI_LICENSE_DEP5 " ${_orvi_license}")
configure_file(${ORVI_PACKAGING_DIR}/copyright.in ${ORVI_GENERATED_DIR}/copyright @ONLY)
configure_file(${ORVI_PACKAGING_DIR}/changelog.in ${ORVI_GENERATED_DIR}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${ORVI_GENERATED_DIR}/changelog.gz
  COMMAND ${GZIP} -9 -n -k -f ${ORVI_GENERATED_DIR}/changelog
  DEPENDS ${ORVI_GENERATED_DIR}/changelog
  VERBATIM)
add_custom_target(orvi_changelog ALL DEPENDS ${ORVI_GENERATED_DIR}/changelog.gz)
install(FILES ${ORVI_GENERATED_DIR}/copyright ${ORVI_GENERATED_DIR}/changelog.gz
        DESTINATION ${ORVI_DOC_DIR})
list(APPEND ORVI_INSTALLED_FILES ${ORVI_DOC_DIR}/copyright ${ORVI_DOC_DIR}/changelog.gz)

if(ORVI_BUILD_TESTS)
  # The desktop entry as committed, and the whole installation staged into a
  # scratch DESTDIR inside the build folder.
  if(TARGET OrviSudokuSolver)
    add_test(NAME desktop_entry_valid
             COMMAND ${CMAKE_COMMAND} -DDESKTOP_FILE=${ORVI_DATA_DIR}/${ORVI_APP_ID}.desktop
                     -P ${CMAKE_CURRENT_LIST_DIR}/ValidateDesktopEntry.cmake)
    set_tests_properties(desktop_entry_valid PROPERTIES LABELS package)
  endif()
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DSTAGE_DIR=${CMAKE_BINARY_DIR}/install-check
                   "-DEXPECTED=${ORVI_INSTALLED_FILES}"
                   -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR}
                   -DDESKTOP_ENTRY=${ORVI_APP_ID}.desktop
                   -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
  # The package test installs from the same build folder.
  set_tests_properties(install_layout PROPERTIES RESOURCE_LOCK orvi_install LABELS package)
endif()

include(OrviPackage)
