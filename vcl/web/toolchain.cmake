# Debian's emscripten, with what every program of this project needs on it.
# Before the include: Emscripten.cmake only sets the emulator if none is.
# Node 18 and later have fetch(), which this emscripten's loader then tries
# on a plain file path; without it the loader reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The core throws and catches: without this, a throw aborts the program.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# Debian's emscripten keeps its Node modules (acorn, terser) in Debian's
# Node path, where a Node from elsewhere does not look by itself.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
