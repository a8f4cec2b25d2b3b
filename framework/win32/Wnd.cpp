// Windows known by their handle, on Win32.
#include "platform/win32/WindowsApi.h"

#include <algorithm>

#include "framework/Wnd.h"

// Passes CWnd's calls to the matching user32 functions for the window in m_hWnd and keeps no other
// state. Failure shows in the returned value, such as false or an empty text, and never as an
// exception from Windows. Only CenterWindow computes something of its own: it takes the owner's or
// the monitor's area and fits the window inside the work area.
void CWnd::SetWindowText(const std::wstring& text) { ::SetWindowTextW(Hwnd(m_hWnd), text.c_str()); }

std::wstring CWnd::GetWindowText() const {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(Hwnd(m_hWnd))) + 1, L'\0');
    // The length asked for first may exceed the real one, so the text is cut to the count actually
    // copied, which leaves out the null. A failed call copies 0 and gives an empty string.
    text.resize(static_cast<size_t>(
        ::GetWindowTextW(Hwnd(m_hWnd), text.data(), static_cast<int>(text.size()))));
    return text;
}

CWnd CWnd::GetDlgItem(int id) const { return CWnd(::GetDlgItem(Hwnd(m_hWnd), id)); }

// The result says whether the window was disabled before, not whether the call succeeded.
bool CWnd::EnableWindow(bool enable) { return ::EnableWindow(Hwnd(m_hWnd), enable) != FALSE; }

bool CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(Hwnd(m_hWnd)) != FALSE; }

bool CWnd::IsIconic() const { return ::IsIconic(Hwnd(m_hWnd)) != FALSE; }

framework::Rect CWnd::GetClientRect() const {
    // Zeroed so that a failed call gives an empty rectangle.
    RECT client{};
    ::GetClientRect(Hwnd(m_hWnd), &client);
    return {client.left, client.top, client.right, client.bottom};
}

namespace {

// The work area of the monitor that shows the window (the owner, for a dialog).
RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is set first.
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// The start of a span of length size centred on [from, to), moved as little as
// needed to lie inside [low, high) (at low when it is longer).
int CentredInside(LONG from, LONG to, int size, LONG low, LONG high) {
    // A size of 200 on [100, 500) starts at 100 + (400 - 200) / 2 = 200; a size of 600 starts at
    // 0, overlapping both ends equally.
    const int centred = from + (to - from - size) / 2;
    // The lower bound is applied last so that it wins: size 1200 in [0, 1000) gives at most -200,
    // then 0, which keeps the left or top edge in view.
    return std::max<int>(low, std::min<int>(centred, high - size));
}

}  // namespace

void CWnd::CenterWindow() {
    const HWND window = Hwnd(m_hWnd);
    const HWND owner = ::GetWindow(window, GW_OWNER);
    // A hidden or minimised owner has no useful place on the screen, so the window is then centred
    // on the work area instead.
    const bool overOwner = owner && ::IsWindowVisible(owner) && !::IsIconic(owner);
    const RECT work = WorkAreaOf(overOwner ? owner : window);
    RECT area = work;
    if (overOwner) ::GetWindowRect(owner, &area);
    RECT own{};
    ::GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const int x = CentredInside(area.left, area.right, width, work.left, work.right);
    const int y = CentredInside(area.top, area.bottom, height, work.top, work.bottom);
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetIcon(framework::IconHandle icon, bool big) {
    ::SendMessageW(Hwnd(m_hWnd), WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                   reinterpret_cast<LPARAM>(icon));
}

CSystemMenu CWnd::GetSystemMenu() const {
    // FALSE asks for the window's own copy of the menu, which may be changed; TRUE would reset it
    // to the default.
    return CSystemMenu(::GetSystemMenu(Hwnd(m_hWnd), FALSE));
}

int CWnd::MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
    // The flags go through unchanged because the framework's values equal the MB_ constants, as
    // Dialog.cpp asserts.
    return ::MessageBoxW(Hwnd(m_hWnd), text.c_str(), caption.c_str(), flags);
}

bool CWnd::SetTimer(std::uintptr_t id, unsigned periodMs) {
    // Without a callback, the ticks arrive as WM_TIMER messages; setting the same id again
    // replaces the timer.
    return ::SetTimer(Hwnd(m_hWnd), id, periodMs, nullptr) != 0;
}

bool CWnd::KillTimer(std::uintptr_t id) { return ::KillTimer(Hwnd(m_hWnd), id) != FALSE; }

platform::LResult CWnd::SendMessage(unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
    return ::SendMessageW(Hwnd(m_hWnd), message, wParam, lParam);
}
