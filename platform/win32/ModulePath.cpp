// The path of the running executable on Win32.
#include "platform/win32/WindowsApi.h"

#include "platform/ModulePath.h"
#include "platform/win32/OwnedHandle.h"
#include "platform/win32/SystemPath.h"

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

bool ModuleLiesOn(const HeldVolume& volume) {
    if (volume.root.empty()) return false;
    const std::wstring module = ModuleFileName();
    if (module.empty()) return false;
    const OwnedHandle file(::CreateFileW(SystemPath(module).c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return file.Valid() && ::GetFileInformationByHandle(file.Get(), &information) &&
           information.dwVolumeSerialNumber == static_cast<DWORD>(volume.device);
}

}  // namespace platform
