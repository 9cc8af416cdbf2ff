# ORVI_SANITIZE: build everything with AddressSanitizer and
# UndefinedBehaviorSanitizer. The first report ends the program with an error,
# so that a test run cannot pass over one. Frame pointers keep the reports'
# stacks whole, and the library's own assertions catch an index outside a
# std::array, which AddressSanitizer cannot see inside the grid.
option(ORVI_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(ORVI_SANITIZE)
  set(_orvi_sanitize_flags
    -fsanitize=address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer
  )
  add_compile_options(${_orvi_sanitize_flags} -D_GLIBCXX_ASSERTIONS)
  add_link_options(${_orvi_sanitize_flags})
endif()

# ORVI_FUZZ: build the libFuzzer targets of fuzz/ (clang only). The whole
# build gets the fuzzer's coverage hooks and both sanitizers, so that the
# engine under test is instrumented as well as the target.
option(ORVI_FUZZ "Build the libFuzzer targets (needs clang++)" OFF)

if(ORVI_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVI_FUZZ needs clang++ (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  if(NOT ORVI_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
