#pragma once
// Message maps: a table from a window message, or from a WM_COMMAND
// notification of one control, to a member function. A handler takes none,
// one (wParam) or two (wParam, lParam) arguments, each converted to the
// parameter's type, and returns nothing (0), a number, a bool or a handle.
//
// Built with OnMessage(msg::Paint, &CMyDlg::OnPaint) and
// OnCommand(notify::ButtonClicked, IDC_BUTTON, &CMyDlg::OnClickedButton);
// CDialog::Dispatch looks the entries up with FindEntry.
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/Messages.h"
#include "framework/Wnd.h"

namespace framework {

// The wParam of a WM_COMMAND from a control: its id in the low word, the
// notification code in the high word.
constexpr WParam CommandParam(int id, unsigned notifyCode) {
    return static_cast<WParam>((static_cast<unsigned>(id) & 0xFFFF) | (notifyCode << 16));
}

// The parts of a WM_COMMAND's wParam: the control's id and the notification code.
constexpr int CommandId(WParam wParam) { return static_cast<int>(wParam & 0xFFFF); }
constexpr unsigned NotifyCode(WParam wParam) {
    return static_cast<unsigned>((wParam >> 16) & 0xFFFF);
}

}  // namespace framework

struct MessageMapEntry {
    unsigned message;
    unsigned notifyCode;  // WM_COMMAND entries only
    int controlId;        // WM_COMMAND entries only
    std::function<platform::LResult(CWnd&, platform::WParam, platform::LParam)> invoke;
};
using MessageMap = std::vector<MessageMapEntry>;

// The entry of the map for the message, or null: a WM_COMMAND matches on its
// control id and notification code too.
const MessageMapEntry* FindEntry(const MessageMap& map, unsigned message, platform::WParam wParam);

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
    return {framework::msg::Command, notifyCode, controlId,
            [handler](CWnd& window, platform::WParam, platform::LParam) -> platform::LResult {
                (static_cast<Window&>(window).*handler)();
                return 0;
            }};
}
