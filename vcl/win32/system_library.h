#pragma once

#include "vcl/win32/win_api.h"

namespace vcl::win32 {

// The system's DLLs come from the system folder alone. A DLL that is not
// one of the system's known ones is otherwise looked for in the program's
// own folder first, where anyone who can put a file beside the program (a
// download folder, a class share) would have it run.

// Makes the system folder the process's default search for every load that
// names no folder, the system's own DLLs' loads among them. Called once,
// before anything in the program loads a DLL (default_backend.cpp).
void SearchSystemFolderOnly();

// `name` (L"oleacc.dll") from the system folder, its own imports from there
// too; nullptr if the system has no such DLL. Every load the backend makes
// goes through here.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace vcl::win32
