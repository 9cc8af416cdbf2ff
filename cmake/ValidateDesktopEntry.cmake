# cmake -DDESKTOP_FILE=<file> -P ValidateDesktopEntry.cmake
# Runs desktop-file-validate (Debian package desktop-file-utils) on the entry
# and checks the keys that put the window in a desktop's games menu.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate not found: install desktop-file-utils (scripts/setup.sh does)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${DESKTOP_FILE}
                RESULT_VARIABLE Rc OUTPUT_VARIABLE Out ERROR_VARIABLE Out)
# desktop-file-validate exits 0 on hints too; any line it prints is a finding.
if(NOT Rc EQUAL 0 OR NOT Out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE}:\n${Out}")
endif()

file(STRINGS ${DESKTOP_FILE} Lines)
foreach(Key "Type=Application" "Name=Orvi Sudoku Solver" "Exec=OrviSudokuSolver %f"
            "Icon=orvi-sudoku-solver" "Categories=Game;LogicGame;"
            "StartupWMClass=OrviSudokuSolver")
  list(FIND Lines "${Key}" Found)
  if(Found EQUAL -1)
    message(FATAL_ERROR "${DESKTOP_FILE}: no line \"${Key}\"")
  endif()
endforeach()
