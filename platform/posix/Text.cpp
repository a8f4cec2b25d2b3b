// Linux has no ANSI code page: Windows-1252 stands in for it, converted as
// Windows converts it, so names read the same on both systems.
#include "platform/Text.h"

#include "platform/Windows1252.h"

namespace platform {

std::wstring WidenAnsi(std::string_view narrow) {
    std::wstring wide;
    wide.reserve(narrow.size());
    for (char c : narrow)
        wide += static_cast<wchar_t>(windows1252::CodePointOf(static_cast<unsigned char>(c)));
    return wide;
}

}  // namespace platform
