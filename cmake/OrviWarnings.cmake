# The warnings every target of the project is built with, as an interface
# target that each one links privately: code taken from elsewhere (Qt,
# GoogleTest, Google Benchmark) comes in as system headers and is not held
# to them. Conversions are on so that every narrowing in the search's bit
# tables is written out as a cast.
add_library(orvi_warnings INTERFACE)
target_compile_options(orvi_warnings INTERFACE
  -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)
