// The shell's "open" on Win32.
#include <windows.h>

#include <shellapi.h>

#include "platform/Shell.h"

namespace platform {

std::uintptr_t ShellOpen(WindowHandle owner, const std::wstring& path) {
    const HINSTANCE result = ::ShellExecuteW(static_cast<HWND>(owner), L"open", path.c_str(),
                                             nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::uintptr_t>(result);
}

}  // namespace platform
