// Loads a DLL by its bare name (LoadLibraryW), as a program that trusts
// the default search order does: from a folder holding a planted DLL, it
// shows that the plant works. Prints the path of the module it got.
//
//   bare_name_load.exe NAME.dll   exit code 0 if loaded, 1 if not
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_name_load NAME.dll\n");
    return 2;
  }
  HMODULE module = LoadLibraryW(argv[1]);
  if (!module) {
    std::fprintf(stderr, "bare_name_load: %ls not loaded (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(module, path, MAX_PATH);
  std::printf("%ls\n", path);
  return 0;
}
