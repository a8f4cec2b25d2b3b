// The path of the running executable on Win32.
#include "platform/win32/WindowsApi.h"

#include "platform/ModulePath.h"

namespace platform {

std::wstring ModuleFileName() {
    // The buffer grows until the path fits: a path cut short names no file.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace platform
