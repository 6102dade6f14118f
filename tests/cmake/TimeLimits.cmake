# Every CTest entry of the build has a time limit of its own, of at least two hang bounds
# (pagora_time_limit in cmake/Pagora.cmake): a wait that reaches its bound then fails its case and
# says what it waited for before the limit ends the program, and no entry takes CTest's default.
#   cmake -DCTEST=<ctest> -DBUILD=<build folder> -DLISTING=<folder> -DHANG_SECONDS=<s> -P TimeLimits.cmake
cmake_minimum_required(VERSION 3.20)

# The TIMEOUT property of the listing's test i, or "" when it has none.
function(time_limit_of listing i var)
  set(limit "")
  string(JSON count ERROR_VARIABLE missing LENGTH "${listing}" tests ${i} properties)
  if(NOT missing AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(k RANGE ${last})
      string(JSON property GET "${listing}" tests ${i} properties ${k} name)
      if(property STREQUAL "TIMEOUT")
        string(JSON limit GET "${listing}" tests ${i} properties ${k} value)
      endif()
    endforeach()
  endif()
  set(${var} "${limit}" PARENT_SCOPE)
endfunction()

# CTest lists the build's tests from a folder of its own (LISTING): even a listing writes the log
# of the last run in the folder it is given, which is the build's own run's while it goes on.
file(MAKE_DIRECTORY ${LISTING})
file(WRITE ${LISTING}/CTestTestfile.cmake "subdirs(\"${BUILD}\")\n")
execute_process(COMMAND ${CTEST} --show-only=json-v1 --test-dir ${LISTING}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD}")
endif()
math(EXPR least "2 * ${HANG_SECONDS}")
set(short)
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  time_limit_of("${listing}" ${i} limit)
  if(limit STREQUAL "")
    list(APPEND short "${name}: none")
  elseif(limit LESS least)
    list(APPEND short "${name}: ${limit} s")
  endif()
endforeach()
if(short)
  list(JOIN short "\n  " lines)
  message(FATAL_ERROR "tests whose time limit is not at least two hang bounds (${least} s):\n  ${lines}")
endif()
message(STATUS "${count} tests, each with a time limit of at least ${least} s")
