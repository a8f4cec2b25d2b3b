#include "platform/posix/PosixApi.h"

#include "platform/Utf8.h"

namespace platform::posix {

namespace {

// A byte of a Linux path that wide text cannot carry as itself travels as the
// lone surrogate U+DC00 + byte, which no UTF-8 decodes to: a byte that is
// not part of well-formed UTF-8, and the backslash, which in the program's
// wide paths separates the parts.
constexpr char32_t kByteMark = 0xDC00;
constexpr char kBackslash = '\\';

bool IsMarkedByte(char32_t c) {
    return c == kByteMark + kBackslash || (c >= kByteMark + 0x80 && c <= kByteMark + 0xFF);
}

wchar_t Marked(char byte) {
    return static_cast<wchar_t>(kByteMark + static_cast<unsigned char>(byte));
}

}  // namespace

std::string LocalPath(const std::wstring& path) {
    std::string local;
    local.reserve(path.size());
    for (const wchar_t wide : path) {
        const auto c = static_cast<char32_t>(wide);
        if (IsMarkedByte(c))
            local += static_cast<char>(c - kByteMark);
        else if (c == L'\\')
            local += '/';
        else
            utf8::Append(local, c);
    }
    return local;
}

std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    wide.reserve(path.size());
    for (std::size_t pos = 0; pos < path.size();) {
        const std::size_t start = pos;
        const std::optional<char32_t> c = utf8::Decode(path, pos);
        if (c && *c != static_cast<char32_t>(kBackslash)) {
            wide += static_cast<wchar_t>(*c);
        } else {
            wide += Marked(path[start]);
            pos = start + 1;
        }
    }
    return wide;
}

std::wstring PathText(const std::wstring& path) {
    std::wstring text = path;
    for (wchar_t& c : text)
        if (IsMarkedByte(static_cast<char32_t>(c))) c = c == Marked(kBackslash) ? L'\\' : L'\uFFFD';
    return text;
}

}  // namespace platform::posix
