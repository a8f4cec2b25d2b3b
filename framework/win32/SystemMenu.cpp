// The system menu on Win32.
#include "platform/win32/WindowsApi.h"

#include "framework/SystemMenu.h"

// Adds entries at the end of the menu in m_hMenu, in call order; false means Windows did not add
// the entry.
bool CSystemMenu::AppendSeparator() {
    return ::AppendMenuW(static_cast<HMENU>(m_hMenu), MF_SEPARATOR, 0, nullptr) != FALSE;
}

bool CSystemMenu::AppendItem(unsigned command, const std::wstring& text) {
    return ::AppendMenuW(static_cast<HMENU>(m_hMenu), MF_STRING, command, text.c_str()) != FALSE;
}
