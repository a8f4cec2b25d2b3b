// Linux has no ANSI code page: Windows-1252 stands in for it, converted as
// Windows converts it, so names read the same on both systems.
#include "platform/Text.h"

namespace platform {

namespace {

// Bytes 0x80-0x9F; the five bytes 1252 leaves undefined map to U+0080 + n.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t FromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return static_cast<wchar_t>(kWindows1252High[byte - 0x80]);
    return static_cast<wchar_t>(byte);
}

}  // namespace

std::wstring WidenAnsi(std::string_view narrow) {
    std::wstring wide;
    wide.reserve(narrow.size());
    for (char c : narrow) wide += FromWindows1252(static_cast<unsigned char>(c));
    return wide;
}

}  // namespace platform
