// A DLL the tests plant beside a program under a system DLL's name: loaded,
// it leaves a marker file beside itself (its own path and ".loaded").
#include "platform/win32/WindowsApi.h"

#include <string>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    std::wstring marker(32768, L'\0');
    marker.resize(::GetModuleFileNameW(instance, marker.data(), static_cast<DWORD>(marker.size())));
    marker += L".loaded";
    ::CloseHandle(
        ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return TRUE;
}
