# A Windows program file stays within its size budget: 400 KB (409,600
# bytes), the aim for a download that a school's network or a USB stick
# takes without a thought. Deterministic: the file's size in bytes.
#
# usage: cmake -DEXE=PROGRAM.exe [-DLIMIT=BYTES] -P program_size.cmake
if(NOT DEFINED EXE)
  message(FATAL_ERROR "usage: cmake -DEXE=PROGRAM.exe [-DLIMIT=BYTES] -P program_size.cmake")
endif()
if(NOT DEFINED LIMIT)
  set(LIMIT 409600)
endif()
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "FAIL: no ${EXE}")
endif()
file(SIZE "${EXE}" size)
math(EXPR left "${LIMIT} - ${size}")
if(size GREATER LIMIT)
  math(EXPR over "${size} - ${LIMIT}")
  message(FATAL_ERROR "FAIL: ${EXE} is ${size} bytes, ${over} over the budget of ${LIMIT}")
endif()
message(STATUS "ok:   ${EXE} is ${size} bytes, ${left} within the budget of ${LIMIT}")
