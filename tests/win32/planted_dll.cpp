// A stand-in for a system DLL, put beside a program to show whether the
// program loads it from its own folder. Built once under each name it
// stands in for (comctl32.dll, oleacc.dll, uiautomationcore.dll); it has
// none of their functions. When a process loads
// it, it writes NAME.loaded (its own file name) into the folder that
// CAESAR_PLANT_TRACE names, holding the path of the program that loaded it.
#include <windows.h>

#include <cwchar>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH * 2];
  const DWORD folder = GetEnvironmentVariableW(L"CAESAR_PLANT_TRACE", path, MAX_PATH);
  if (folder == 0 || folder >= MAX_PATH) return TRUE;
  wchar_t own[MAX_PATH];
  if (!GetModuleFileNameW(self, own, MAX_PATH)) return TRUE;
  const wchar_t* slash = std::wcsrchr(own, L'\\');
  std::wcscat(path, L"\\");
  std::wcsncat(path, slash ? slash + 1 : own, MAX_PATH - 16);
  std::wcscat(path, L".loaded");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  DWORD written = 0;
  WriteFile(file, program, length, &written, nullptr);
  CloseHandle(file);
  return TRUE;
}
