#include "platform/posix/PosixApi.h"

#include "platform/Utf8.h"

namespace platform::posix {

std::string LocalPath(const std::wstring& path) {
    std::string local = utf8::FromWide(path);
    // A backslash is never part of a longer UTF-8 sequence.
    for (char& c : local)
        if (c == '\\') c = '/';
    return local;
}

std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    wide.reserve(path.size());
    for (std::size_t pos = 0; pos < path.size();)
        wide += static_cast<wchar_t>(utf8::Decode(path, pos).value_or(0xFFFD));
    return wide;
}

}  // namespace platform::posix
