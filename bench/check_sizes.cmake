# Lists the benchmarks of PROGRAM as scripts/bench runs them with
# BENCH_SIZES=1000,10000 and fails when one would run at another tree size
# (a bare number as its last argument) or when none runs at 10000; and a
# BENCH_SIZES that holds no sizes must stop the program with a message.
set(ENV{BENCH_SIZES} "1000,10000")
execute_process(COMMAND ${PROGRAM} --benchmark_list_tests=true
  OUTPUT_VARIABLE list RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --benchmark_list_tests failed (${rc})")
endif()
string(REPLACE "\n" ";" lines "${list}")
set(at10000 FALSE)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "/(iterations|min_time|repeats|threads):[^/]*|/manual_time|/real_time" ""
    bare "${line}")
  if(bare MATCHES "/([0-9]+)$")
    if(NOT CMAKE_MATCH_1 STREQUAL "1000" AND NOT CMAKE_MATCH_1 STREQUAL "10000")
      message(FATAL_ERROR "${line} runs at a size that BENCH_SIZES=1000,10000 leaves out")
    endif()
    if(CMAKE_MATCH_1 STREQUAL "10000")
      set(at10000 TRUE)
    endif()
  endif()
endforeach()
if(NOT at10000)
  message(FATAL_ERROR "no benchmark of ${PROGRAM} runs at 10000:\n${list}")
endif()

set(ENV{BENCH_SIZES} "1000,tien")
execute_process(COMMAND ${PROGRAM} --benchmark_list_tests=true
  OUTPUT_VARIABLE list ERROR_VARIABLE fout RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT fout MATCHES "BENCH_SIZES holds 'tien'")
  message(FATAL_ERROR "BENCH_SIZES=1000,tien gave ${rc} and '${fout}'")
endif()
