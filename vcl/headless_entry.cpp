// The backend of programs that need no window system (tools such as the
// build's layout check): linked whole, like every backend's entry.
#include "vcl/headless_backend.h"

std::unique_ptr<vcl::TBackend> vcl::CreateDefaultBackend() { return std::make_unique<vcl::THeadlessBackend>(); }
