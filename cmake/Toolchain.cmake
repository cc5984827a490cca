# Language level, warnings, sanitizers and the tools that make rebuilding quick.

option(PULSELANE_WERROR "Treat warnings as errors" OFF)
option(PULSELANE_BATCH "Compile neighbouring sources together" ON)
set(PULSELANE_SANITIZE "" CACHE STRING "Value for -fsanitize=, such as address,undefined")
option(PULSELANE_FUZZ "Instrument everything for coverage-guided fuzzing and build the fuzzers (clang only)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Line tables are enough for stack traces and profiles, and cost a fraction of full debug information.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1")

# g++ 12 reports false -Wrestrict and -Wmaybe-uninitialized warnings from inside the standard library.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers
                    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict$<SEMICOLON>-Wno-maybe-uninitialized>
                    $<$<BOOL:${PULSELANE_WERROR}>:-Werror>)

if(PULSELANE_BATCH)
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>) # it takes a batched source for a header
endif()

if(PULSELANE_SANITIZE)
  set(CMAKE_CXX_FLAGS_RELEASE "-Og -g1")
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_compile_options(-fsanitize=${PULSELANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${PULSELANE_SANITIZE})
endif()

if(PULSELANE_FUZZ)
  # The fuzzers link libFuzzer's main themselves; everything else only reports its coverage to it.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # These settings let precompiled headers be cached, and let all checkouts on a machine share their objects.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()
