# Who and what the release is: the names, places and date that the package,
# the AppStream file, the manual pages and the Debian changelog share. The
# version is the project's (project(... VERSION) in CMakeLists.txt).
set(ORVI_PACKAGE_NAME orvi-sudoku-solver)          # the Debian package, its doc folder
set(ORVI_RELEASE_DATE 2026-12-22)                  # the release of PROJECT_VERSION
set(ORVI_HOMEPAGE https://github.com/orvi-sudoku/orvi-sudoku-solver)
set(ORVI_CONTACT_EMAIL orvi-sudoku@users.noreply.github.com)
set(ORVI_MAINTAINER "Orvi Sudoku Solver developers <${ORVI_CONTACT_EMAIL}>")

# The date as seconds since 1970 (help2man and scdoc date the manual pages
# with it, through SOURCE_DATE_EPOCH, so a rebuild gives the same pages) and
# as RFC 2822 for the changelog.
execute_process(COMMAND date -u -d "${ORVI_RELEASE_DATE}" +%s
                OUTPUT_VARIABLE ORVI_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _orvi_rc)
execute_process(COMMAND date -u -R -d "${ORVI_RELEASE_DATE}"
                OUTPUT_VARIABLE ORVI_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _orvi_rc EQUAL 0 OR ORVI_RELEASE_EPOCH STREQUAL "")
  message(FATAL_ERROR "cannot read the release date ${ORVI_RELEASE_DATE} with date(1)")
endif()
