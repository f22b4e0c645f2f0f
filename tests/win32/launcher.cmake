# Included by tests/CMakeLists.txt before any test is made: cross-built
# test programs run under Wine, all in the one set-up of the test run
# (the fixture wine_env of tests/win32/CMakeLists.txt), and they are console
# programs, whatever the toolchain makes of the rest.
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_WIN32_EXECUTABLE OFF)
  set(CAESAR_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
  if(NOT CAESAR_TEST_LAUNCHER)
    set(CAESAR_TEST_LAUNCHER bash ${CMAKE_CURRENT_LIST_DIR}/wine_env.sh run ${CAESAR_WINE_DIR})
  endif()
  set(CAESAR_TEST_FIXTURES wine_env)
endif()
