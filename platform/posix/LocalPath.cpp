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

}  // namespace platform::posix
