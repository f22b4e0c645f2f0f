#pragma once

// The Windows API, for this backend's files: include this instead of
// <windows.h>. The component layer's own names for the character sets are
// macros in <windows.h> (of the same values), so its types come first.
#include "vcl/types.h"

#include <windows.h>
// These need <windows.h> before them.
#include <commctrl.h>
