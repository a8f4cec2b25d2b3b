#pragma once
// Conversions of text between the system's narrow code page and wide text.
#include <string>
#include <string_view>

namespace platform {

// Narrow text in the ANSI code page of the calling thread as wide text. Where
// the system has no such code page, Windows-1252 stands in for it.
std::wstring WidenAnsi(std::string_view narrow);

}  // namespace platform
