#pragma once
// Our small dialog framework: windows known by their handle, dialogs on
// numbered templates run modally, message maps and data exchange.
//
// A message map is a table from a window message, or from a WM_COMMAND
// notification of one control, to a member function. A handler takes none,
// one (wParam) or two (wParam, lParam) arguments, each converted to the
// parameter's type, and returns nothing (0), a number, a bool or a handle.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Messages.h"
#include "platform/Window.h"

namespace platform {

using LResult = std::intptr_t;
using IconHandle = void*;
using DeviceContext = void*;
using MenuHandle = void*;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

}  // namespace platform

class CWnd;

struct MessageMapEntry {
    unsigned message;
    unsigned notifyCode;  // WM_COMMAND entries only
    int controlId;        // WM_COMMAND entries only
    std::function<platform::LResult(CWnd&, platform::WParam, platform::LParam)> invoke;
};
using MessageMap = std::vector<MessageMapEntry>;

// The window's system menu.
class CSystemMenu {
public:
    explicit CSystemMenu(platform::MenuHandle menu) : m_hMenu(menu) {}
    bool IsValid() const { return m_hMenu != nullptr; }
    bool AppendSeparator();
    bool AppendItem(unsigned command, const std::wstring& text);

private:
    platform::MenuHandle m_hMenu;
};

// A window known by its handle. Copying it copies the handle only.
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
    platform::Rect GetClientRect() const;
    // Centres the window over its owner, or on the screen when it has none.
    void CenterWindow();
    void SetIcon(platform::IconHandle icon, bool big);
    CSystemMenu GetSystemMenu() const;

    // A modal box owned by this window; the button pressed (cmd::Ok, ...).
    int MessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);

    bool SetTimer(std::uintptr_t id, unsigned periodMs);
    bool KillTimer(std::uintptr_t id);
    bool PostMessage(unsigned message, platform::WParam wParam = 0, platform::LParam lParam = 0);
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

class CDialog;

// The direction of one data exchange between a dialog's controls and members.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : m_pDlgWnd(&dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;  // true: controls to members
};

// The text of control id and value.
void DDX_Text(CDataExchange* pDX, int id, std::wstring& value);
// control becomes the control id of the dialog.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// A dialog on a numbered template, run modally.
class CDialog : public CWnd {
public:
    // Without a parent the application's main window owns the dialog.
    explicit CDialog(int templateId, CWnd* parent = nullptr)
        : m_nTemplateId(templateId), m_pParentWnd(parent) {}
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog with the owner disabled meanwhile, and returns the
    // value given to EndDialog (-1 when the dialog could not be made).
    virtual std::intptr_t DoModal();
    void EndDialog(int result);
    bool UpdateData(bool saveAndValidate = true);

    // Called by the system half for every message of the dialog's window;
    // true when the message was handled, with its result.
    bool Dispatch(unsigned message, platform::WParam wParam, platform::LParam lParam,
                  platform::LResult& result);

protected:
    // The first exchange towards the controls; true gives the focus to the
    // first control with a tab stop.
    virtual bool OnInitDialog();
    // Takes the controls' data, then ends the dialog with cmd::Ok.
    virtual void OnOK();
    // Ends the dialog with cmd::Cancel.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    virtual const MessageMap& GetMessageMap() const;

private:
    bool DispatchOwn(unsigned message, platform::WParam wParam, platform::LResult& result);

    int m_nTemplateId;
    CWnd* m_pParentWnd;
};

// Building message maps: OnMessage(msg::Paint, &CMyDlg::OnPaint),
// OnCommand(notify::ButtonClicked, IDC_BUTTON, &CMyDlg::OnClickedButton).
namespace message_map {

template <class Arg>
Arg FromParam(std::uintptr_t value) {
    if constexpr (std::is_pointer_v<Arg>)
        return reinterpret_cast<Arg>(value);
    else
        return static_cast<Arg>(value);
}

template <class Result>
platform::LResult ToResult(Result result) {
    if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<platform::LResult>(result);
    else
        return static_cast<platform::LResult>(result);
}

template <class Window, class Result, class... Args>
platform::LResult Call(Window& window, Result (Window::*handler)(Args...), platform::WParam wParam,
                       platform::LParam lParam) {
    static_assert(sizeof...(Args) <= 2, "a handler takes at most wParam and lParam");
    auto invoke = [&]() -> Result {
        if constexpr (sizeof...(Args) == 0) {
            return (window.*handler)();
        } else if constexpr (sizeof...(Args) == 1) {
            return (window.*handler)(FromParam<Args...>(wParam));
        } else {
            using Types = std::tuple<Args...>;
            return (window.*handler)(
                FromParam<std::tuple_element_t<0, Types>>(wParam),
                FromParam<std::tuple_element_t<1, Types>>(static_cast<std::uintptr_t>(lParam)));
        }
    };
    if constexpr (std::is_void_v<Result>) {
        invoke();
        return 0;
    } else {
        return ToResult(invoke());
    }
}

}  // namespace message_map

template <class Window, class Result, class... Args>
MessageMapEntry OnMessage(unsigned message, Result (Window::*handler)(Args...)) {
    return {message, 0, 0,
            [handler](CWnd& window, platform::WParam wParam, platform::LParam lParam) {
                return message_map::Call(static_cast<Window&>(window), handler, wParam, lParam);
            }};
}

template <class Window>
MessageMapEntry OnCommand(unsigned notifyCode, int controlId, void (Window::*handler)()) {
    return {platform::msg::Command, notifyCode, controlId,
            [handler](CWnd& window, platform::WParam, platform::LParam) -> platform::LResult {
                (static_cast<Window&>(window).*handler)();
                return 0;
            }};
}

// The device context of one WM_PAINT, from its start to its end.
class CPaintDC {
public:
    explicit CPaintDC(CWnd& window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    platform::DeviceContext GetSafeHdc() const { return m_hDC; }
    bool DrawIcon(int x, int y, platform::IconHandle icon);

private:
    CWnd& m_window;
    platform::DeviceContext m_hDC;
    alignas(8) unsigned char m_paintData[128];  // the system's record of this paint
};

namespace platform {

// The dialog manager's default handling of a message of a dialog window.
LResult DefaultDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

}  // namespace platform
