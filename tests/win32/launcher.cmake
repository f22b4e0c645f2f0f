# Included by tests/CMakeLists.txt before any test is made: cross-built
# test programs run under Wine, each on a copy of the test run's Wine prefix
# (made by the fixture wine_env of tests/win32/CMakeLists.txt) with a
# wineserver, an X server and a window manager of its own
# (tests/support/xsession.py), so that they can run side by side; and they
# are console programs, whatever the toolchain makes of the rest.
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_WIN32_EXECUTABLE OFF)
  set(CAESAR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
  set(CAESAR_WINE64 /usr/lib/wine/wine64 CACHE FILEPATH "Wine's loader for 64-bit programs")
  set(CAESAR_UNDER_WINE ${CAESAR_XSESSION} run --screen 1280x1024 --wine-from ${CAESAR_WINE_PREFIX} --)
  if(NOT CAESAR_TEST_LAUNCHER)
    set(CAESAR_TEST_LAUNCHER ${CAESAR_UNDER_WINE} ${CAESAR_WINE64})
  endif()
  set(CAESAR_TEST_FIXTURES wine_env)
endif()
