#include "platform/win32/SystemPath.h"

#include "platform/win32/WindowsApi.h"

namespace platform {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsAbsolute(const std::wstring& path) {
    const bool onDrive = path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]);
    const bool onShare = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    return onDrive || onShare;
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(path.size() + 1, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

}  // namespace

std::wstring SystemPath(const std::wstring& path) {
    if (path.size() < MAX_PATH || !IsAbsolute(path) || path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    const std::wstring full = FullPath(path);
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace platform
