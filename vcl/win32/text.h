#pragma once

#include <string>
#include <string_view>

// The component layer speaks UTF-8; the Windows API speaks UTF-16.
namespace vcl::win32 {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace vcl::win32
