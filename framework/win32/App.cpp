// The application object on Win32: the restart registration, the common
// controls and the wait cursor.
#include "platform/win32/WindowsApi.h"

#include "framework/App.h"

static_assert(CWinApp::kRestartManagerSupportRestart == 1);

void CWinApp::BeginWaitCursor() {
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    if (m_nWaitCursorCount++ == 0)
        m_hPreviousCursor = ::SetCursor(wait);
    else
        ::SetCursor(wait);
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursorCount == 0) return;
    if (--m_nWaitCursorCount == 0) {
        const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
        ::SetCursor(m_hPreviousCursor ? static_cast<HCURSOR>(m_hPreviousCursor) : arrow);
    }
}

namespace framework {

bool RegisterCommonControls() {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_WIN95_CLASSES;
    static_assert(sizeof classes == 8 && ICC_WIN95_CLASSES == 0xFF);
    return ::InitCommonControlsEx(&classes) != FALSE;
}

bool RegisterForRestart() { return SUCCEEDED(::RegisterApplicationRestart(nullptr, 0)); }

void LimitDllSearchToSystemFolder() {
    // Asked of kernel32 by name: Windows before 8 has the call only with an update.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories =
        reinterpret_cast<SetDirectories>(reinterpret_cast<void (*)()>(
            ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

}  // namespace framework
