// The program's backend. Linked into every program as an object of its own,
// since the core, which asks for it, comes after the backend's library.
#include "vcl/win32/backend.h"

std::unique_ptr<vcl::TBackend> vcl::CreateDefaultBackend() { return std::make_unique<vcl::win32::TWin32Backend>(); }
