// A queue of posted messages on Windows: a message-only window for each
// handle, whose posted messages are read from the creating thread's queue.
#include "platform/MessageQueue.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/win32/WindowsApi.h"

namespace platform {

namespace {

constexpr wchar_t kWindowClass[] = L"UpdateToolMessageQueue";

void RegisterWindowClass() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        ::RegisterClassExW(&windowClass);
    });
}

}  // namespace

struct MessageQueue::Impl {
    std::vector<HWND> windows;

    bool Holds(HWND window) const {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

MessageQueue::MessageQueue() : impl_(std::make_unique<Impl>()) { RegisterWindowClass(); }

MessageQueue::~MessageQueue() {
    for (const HWND window : impl_->windows) ::DestroyWindow(window);
}

WindowHandle MessageQueue::AddHandle() {
    const HWND window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window) impl_->windows.push_back(window);
    return window;
}

bool MessageQueue::Next(QueuedMessage& out, unsigned timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (impl_->Holds(msg.hwnd)) {
                out = QueuedMessage{msg.hwnd, msg.message, msg.wParam, msg.lParam};
                return true;
            }
            ::DispatchMessageW(&msg);
            continue;
        }
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= timeoutMs) return false;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs - waited, QS_POSTMESSAGE,
                                      MWMO_INPUTAVAILABLE);
    }
}

}  // namespace platform
