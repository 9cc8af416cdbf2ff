# The manual pages, built with the project into <build>/man/:
#   orvi-sudoku.1       by help2man from `orvi-sudoku --help` and --version,
#                       with docs/man/orvi-sudoku.h2m for the prose around
#                       them: the option list is the program's own;
#   OrviSudokuSolver.6  by scdoc from docs/man/OrviSudokuSolver.6.scd.in (the
#                       window has no --help to draw from).
# Each is also compressed (gzip -9n, as Debian installs manual pages).
# Sets ORVI_MAN1_PAGE and ORVI_MAN6_PAGE (the .gz files to install).
option(ORVI_BUILD_MANPAGES "Build the manual pages (needs help2man and scdoc)" ON)
set(ORVI_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(ORVI_MAN_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../docs/man)
set(ORVI_MAN1_PAGE "")
set(ORVI_MAN6_PAGE "")

if(ORVI_BUILD_MANPAGES)
  find_program(HELP2MAN help2man)
  find_program(SCDOC scdoc)
  find_program(GZIP gzip)
  foreach(Tool HELP2MAN SCDOC GZIP)
    if(NOT ${Tool})
      string(TOLOWER ${Tool} Name)
      message(FATAL_ERROR "${Name} not found: install it (scripts/setup.sh does), "
                          "or configure with -DORVI_BUILD_MANPAGES=OFF")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${ORVI_MAN_DIR})

  add_custom_command(
    OUTPUT ${ORVI_MAN_DIR}/orvi-sudoku.1
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ORVI_RELEASE_EPOCH} LC_ALL=C.UTF-8
            ${HELP2MAN} --no-info --section=1
            --include=${ORVI_MAN_SOURCE_DIR}/orvi-sudoku.h2m
            --output=${ORVI_MAN_DIR}/orvi-sudoku.1 $<TARGET_FILE:orvi-sudoku>
    DEPENDS orvi-sudoku ${ORVI_MAN_SOURCE_DIR}/orvi-sudoku.h2m
    COMMENT "help2man: orvi-sudoku.1"
    VERBATIM)
  set(Pages orvi-sudoku.1)

  if(TARGET OrviSudokuSolver)
    configure_file(${ORVI_MAN_SOURCE_DIR}/OrviSudokuSolver.6.scd.in
                   ${ORVI_MAN_DIR}/OrviSudokuSolver.6.scd @ONLY)
    add_custom_command(
      OUTPUT ${ORVI_MAN_DIR}/OrviSudokuSolver.6
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ORVI_RELEASE_EPOCH}
              ${CMAKE_COMMAND} -DSCDOC=${SCDOC} -DINPUT=${ORVI_MAN_DIR}/OrviSudokuSolver.6.scd
              -DOUTPUT=${ORVI_MAN_DIR}/OrviSudokuSolver.6 -P ${CMAKE_CURRENT_LIST_DIR}/RunScdoc.cmake
      DEPENDS ${ORVI_MAN_DIR}/OrviSudokuSolver.6.scd ${CMAKE_CURRENT_LIST_DIR}/RunScdoc.cmake
      COMMENT "scdoc: OrviSudokuSolver.6"
      VERBATIM)
    list(APPEND Pages OrviSudokuSolver.6)
  endif()

  set(Compressed "")
  foreach(Page IN LISTS Pages)
    add_custom_command(
      OUTPUT ${ORVI_MAN_DIR}/${Page}.gz
      COMMAND ${GZIP} -9 -n -k -f ${ORVI_MAN_DIR}/${Page}
      DEPENDS ${ORVI_MAN_DIR}/${Page}
      VERBATIM)
    list(APPEND Compressed ${ORVI_MAN_DIR}/${Page}.gz)
  endforeach()
  add_custom_target(orvi_manpages ALL DEPENDS ${Compressed})

  set(ORVI_MAN1_PAGE ${ORVI_MAN_DIR}/orvi-sudoku.1.gz)
  if(TARGET OrviSudokuSolver)
    set(ORVI_MAN6_PAGE ${ORVI_MAN_DIR}/OrviSudokuSolver.6.gz)
  endif()
endif()
