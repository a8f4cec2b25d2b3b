#pragma once
// A window of the dialog framework, known by its handle.
#include <cstdint>
#include <string>

#include "framework/SystemMenu.h"
#include "platform/WindowHandle.h"

namespace framework {

// Windows and the parts of their messages as the platform names them.
using platform::LParam;
using platform::LResult;
using platform::WindowHandle;
using platform::WParam;

using IconHandle = void*;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

}  // namespace framework

// Copying a CWnd copies the handle only.
class CWnd {
public:
    CWnd() = default;
    explicit CWnd(platform::WindowHandle window) : m_hWnd(window) {}
    virtual ~CWnd() = default;

    platform::WindowHandle GetSafeHwnd() const { return m_hWnd; }
    void Attach(platform::WindowHandle window) { m_hWnd = window; }

    void SetWindowText(const std::wstring& text);
    std::wstring GetWindowText() const;
    CWnd GetDlgItem(int id) const;
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    bool IsIconic() const;
    framework::Rect GetClientRect() const;
    // Centres the window over its owner, or on the screen when it has none.
    void CenterWindow();
    void SetIcon(framework::IconHandle icon, bool big);
    CSystemMenu GetSystemMenu() const;

    // A modal box owned by this window; the button pressed (cmd::Ok, ...).
    int MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);

    bool SetTimer(std::uintptr_t id, unsigned periodMs);
    bool KillTimer(std::uintptr_t id);
    bool PostMessage(unsigned message, platform::WParam wParam = 0, platform::LParam lParam = 0) {
        return platform::PostMessage(m_hWnd, message, wParam, lParam);
    }
    platform::LResult SendMessage(unsigned message, platform::WParam wParam = 0,
                                  platform::LParam lParam = 0);

    // The system's default handling of the message being handled now, and
    // its result. Only inside a handler of a message map.
    platform::LResult Default();

protected:
    platform::WindowHandle m_hWnd = nullptr;

    struct CurrentMessage {
        unsigned message = 0;
        platform::WParam wParam = 0;
        platform::LParam lParam = 0;
    };
    CurrentMessage m_currentMessage;
    // Set while Default() runs, until the default handling asks the window's
    // own procedure (that is, us) about the same message once more.
    bool m_bDefaultPending = false;
};
