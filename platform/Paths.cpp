#include "platform/Paths.h"

namespace {

std::size_t DriveLength(const std::wstring& path) {
    return path.size() >= 2 && path[1] == L':' ? 2 : 0;
}

// Where the file name starts: after the last separator, or after the drive.
std::size_t NameStart(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? DriveLength(path) : separator + 1;
}

}  // namespace

std::wstring FolderOfPath(const std::wstring& path) { return path.substr(0, NameStart(path)); }

std::wstring BaseNameOfPath(const std::wstring& path) {
    const std::wstring name = path.substr(NameStart(path));
    return name.substr(0, name.rfind(L'.'));
}
