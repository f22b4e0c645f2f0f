// The program's backend. Linked into every program as an object of its own,
// since the core, which asks for it, comes after the backend's library.
#include <cstddef>

#include "vcl/win32/backend.h"
#include "vcl/win32/system_library.h"

std::unique_ptr<vcl::TBackend> vcl::CreateDefaultBackend() { return std::make_unique<vcl::win32::TWin32Backend>(); }

// DLLs from the system folder only, set before anything of the program's
// can load one: the first of the constructors a program may order (101)
// runs before every other static object's, and so before main. What the
// program file imports has been loaded by then (only system DLLs).
[[gnu::constructor(101)]] static void SearchSystemFolderOnlyFromTheStart() { vcl::win32::SearchSystemFolderOnly(); }

// The run-time's last words on an exception that nothing caught name its
// type as compiled rather than demangled; in exchange the program carries
// no demangler (about 46 KB). abi::__cxa_demangle is the C++ ABI's public
// function, and failing with -2 is one of its documented answers; the
// linker's --wrap sends every call to it here (CMakeLists.txt).
extern "C" char* __wrap___cxa_demangle(const char*, char*, std::size_t*, int* status) {
  if (status) *status = -2;  // "not a valid name": the caller shows it as it is
  return nullptr;
}
