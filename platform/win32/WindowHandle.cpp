// Posted messages on Win32.
#include "platform/WindowHandle.h"

#include "platform/win32/WindowsApi.h"

namespace platform {

bool PostMessage(WindowHandle target, unsigned message, WParam wParam, LParam lParam) {
    return ::PostMessageW(Hwnd(target), message, wParam, lParam) != FALSE;
}

}  // namespace platform
