// The shell's "open" on Win32.
#include "platform/win32/WindowsApi.h"

#include "platform/Shell.h"

namespace platform {

std::uintptr_t ShellOpen(WindowHandle owner, const std::wstring& path) {
    const HINSTANCE result =
        ::ShellExecuteW(Hwnd(owner), L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::uintptr_t>(result);
}

}  // namespace platform
