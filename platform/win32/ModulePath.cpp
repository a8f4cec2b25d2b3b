// The path of the running executable on Win32.
#include "platform/win32/WindowsApi.h"

#include "platform/ModulePath.h"

namespace platform {

std::wstring ModuleFileName() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length < MAX_PATH ? length : 0);
}

}  // namespace platform
