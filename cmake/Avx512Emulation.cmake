# The AVX-512 rows of the tests on a CPU without AVX-512: they run under an
# emulator (cmake/avx512/), all in one boot, and each row is reported from
# that run as a test of its own, with its own name, so that a change to the
# templates shared by every lane type is tested in its AVX-512 form on any
# x86-64 Linux machine. On a CPU with AVX-512 they run natively, as every
# other row; COLOUR_EMULATE_AVX512=1 in the environment of the configure
# step emulates them there too.
#
# The rows are the lane types' contract, the powers' tests (the hard cases
# through every route among them) and the kernels' tests (their bits
# against the scalar path's at every size) on the AVX-512 path, and the
# oracle on a sample of its arguments, on every path the emulated CPU has
# (not in the sanitizer build, which has no oracle). Not under
# ThreadSanitizer, which runs only the concurrency test.

set(COLOUR_EMULATE_AVX512 OFF)
if(COLOUR_BUILD_TESTS AND COLOUR_PLATFORM STREQUAL "linux" AND NOT CMAKE_CROSSCOMPILING
   AND NOT COLOUR_TSAN AND NOT COLOUR_FUZZ)
  if("$ENV{COLOUR_EMULATE_AVX512}" STREQUAL "1")
    set(COLOUR_EMULATE_AVX512 ON)
  else()
    # The flags the kernel shows are those of the features it enabled
    # (XSAVE's state included), as the CPU query of cpu/ asks.
    file(READ /proc/cpuinfo colour_cpuinfo)
    if(NOT colour_cpuinfo MATCHES "[ \t]avx512f[ \n]" OR NOT colour_cpuinfo MATCHES "[ \t]avx512dq[ \n]")
      set(COLOUR_EMULATE_AVX512 ON)
    endif()
  endif()
endif()
if(COLOUR_EMULATE_AVX512)
  message(STATUS "The AVX-512 rows of the tests run under the emulator (cmake/avx512/)")
endif()

set(COLOUR_AVX512_RESULTS "${CMAKE_BINARY_DIR}/avx512-emulated")

# A test program's tests, one ctest test each (gtest_discover_tests); where
# the rows run under the emulator, those that match the GoogleTest filter
# `avx512_rows` run there and the rest natively.
function(colour_discover_tests target prefix avx512_rows)
  if(NOT COLOUR_EMULATE_AVX512)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX ${prefix})
    return()
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX ${prefix}
                       TEST_FILTER "-${avx512_rows}")
  # gtest_discover_tests puts a target's emulator in front of each test it
  # adds (and of the listing): here the script that reports the row's
  # result from the emulated run, and lists natively.
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
               "${PROJECT_SOURCE_DIR}/cmake/avx512/emulated-result.sh;${COLOUR_AVX512_RESULTS}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX ${prefix}
                       TEST_FILTER "${avx512_rows}"
                       PROPERTIES FIXTURES_REQUIRED avx512_emulated)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "")
  colour_emulate_avx512(${target} "--gtest_filter=${avx512_rows}")
endfunction()

# A program to run under the emulator, with its arguments.
function(colour_emulate_avx512 target)
  set_property(GLOBAL APPEND PROPERTY COLOUR_AVX512_PROGRAMS
               "--;$<TARGET_FILE_NAME:${target}>;$<TARGET_FILE:${target}>;${ARGN}")
endfunction()

# The one emulated run, for every program named above: after them all.
function(colour_add_avx512_emulated_run)
  if(NOT COLOUR_EMULATE_AVX512)
    return()
  endif()
  # The emulator's mended faults, checked on the emulated CPU itself.
  add_executable(emulator_check "${PROJECT_SOURCE_DIR}/cmake/avx512/check_emulator.cpp")
  target_compile_options(emulator_check PRIVATE ${COLOUR_ISA_FLAGS_avx512})
  colour_emulate_avx512(emulator_check)
  add_test(NAME avx512.emulator_faults_stay_mended
           COMMAND "${PROJECT_SOURCE_DIR}/cmake/avx512/emulated-result.sh"
                   "${COLOUR_AVX512_RESULTS}" $<TARGET_FILE:emulator_check>)
  set_tests_properties(avx512.emulator_faults_stay_mended PROPERTIES FIXTURES_REQUIRED avx512_emulated)

  get_property(programs GLOBAL PROPERTY COLOUR_AVX512_PROGRAMS)
  add_test(NAME avx512.emulated_run
           COMMAND "${PROJECT_SOURCE_DIR}/cmake/avx512/run-in-emulator.sh"
                   "${COLOUR_AVX512_RESULTS}" ${programs})
  set_tests_properties(avx512.emulated_run PROPERTIES FIXTURES_SETUP avx512_emulated TIMEOUT 3600)
endfunction()
