# Install rules: both programs in bin/, and for the window a desktop entry
# and its icon in the freedesktop places, so that a desktop's menu lists it.
# Included after every subdirectory, since the targets are defined there.
include(GNUInstallDirs)

set(ORVI_DATA_DIR ${CMAKE_CURRENT_LIST_DIR}/../data)
set(ORVI_INSTALLED_FILES "")

if(TARGET orvi-sudoku)
  install(TARGETS orvi-sudoku RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND ORVI_INSTALLED_FILES ${CMAKE_INSTALL_BINDIR}/orvi-sudoku)
else()
  message(FATAL_ERROR "no orvi-sudoku target to install")
endif()

if(TARGET OrviSudokuSolver)
  install(TARGETS OrviSudokuSolver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${ORVI_DATA_DIR}/orvi-sudoku-solver.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ORVI_DATA_DIR}/orvi-sudoku-solver.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${ORVI_DATA_DIR}/orvi-sudoku-solver.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  list(APPEND ORVI_INSTALLED_FILES
    ${CMAKE_INSTALL_BINDIR}/OrviSudokuSolver
    ${CMAKE_INSTALL_DATADIR}/applications/orvi-sudoku-solver.desktop
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/orvi-sudoku-solver.svg
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/orvi-sudoku-solver.png)
elseif(ORVI_BUILD_GUI)
  message(FATAL_ERROR "ORVI_BUILD_GUI is on but there is no OrviSudokuSolver target to install")
endif()

if(ORVI_BUILD_TESTS)
  # The desktop entry as committed, and the whole installation staged into a
  # scratch DESTDIR inside the build folder.
  add_test(NAME desktop_entry_valid
           COMMAND ${CMAKE_COMMAND} -DDESKTOP_FILE=${ORVI_DATA_DIR}/orvi-sudoku-solver.desktop
                   -P ${CMAKE_CURRENT_LIST_DIR}/ValidateDesktopEntry.cmake)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DSTAGE_DIR=${CMAKE_BINARY_DIR}/install-check
                   "-DEXPECTED=${ORVI_INSTALLED_FILES}"
                   -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR}
                   -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
endif()
