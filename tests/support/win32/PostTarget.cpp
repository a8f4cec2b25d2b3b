// A receiver of posted messages on Windows: a message-only window whose posted
// messages are read from the creating thread's message queue.
#include "platform/win32/WindowsApi.h"

#include <mutex>

#include "support/PostTarget.h"

namespace testing_support {

namespace {

// The window class is registered and looked up under this one name, so both calls must use the
// same constant.
constexpr wchar_t kWindowClass[] = L"UpdateToolPostTarget";

// A second registration of the same class name in the process would fail, so call_once lets just
// the first PostTarget register it.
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

struct PostTarget::Impl {
    HWND window = nullptr;
};

PostTarget::PostTarget() : impl_(std::make_unique<Impl>()) {
    RegisterWindowClass();
    impl_->window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
}

// Windows lets only the creating thread destroy a window, so the object must die on the thread
// that built it.
PostTarget::~PostTarget() {
    if (impl_->window) ::DestroyWindow(impl_->window);
}

platform::WindowHandle PostTarget::Handle() const { return impl_->window; }

// Must run on the thread that built the target, since PeekMessageW reads only the caller's queue.
// A zero timeout still looks once.
bool PostTarget::Next(testing_support::PostedMessage& out, unsigned timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        if (::PeekMessageW(&msg, impl_->window, 0, 0, PM_REMOVE)) {
            out = testing_support::PostedMessage{msg.message, msg.wParam, msg.lParam};
            return true;
        }
        // The unsigned difference survives the tick counter's wrap: start 0xFFFFFFF0 and now 0x10
        // give 32 ms.
        const DWORD waited = ::GetTickCount() - start;
        // Returning here also keeps timeoutMs - waited below from wrapping round to a huge wait.
        if (waited >= timeoutMs) return false;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs - waited, QS_POSTMESSAGE,
                                      MWMO_INPUTAVAILABLE);
    }
}

}  // namespace testing_support
