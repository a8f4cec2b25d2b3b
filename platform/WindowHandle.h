#pragma once
// Window handles and posted messages, the way the rest of the program names
// them without knowing the operating system.
#include <cstdint>

namespace platform {

// An HWND on Windows; an opaque queue key elsewhere.
using WindowHandle = void*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
// What a window procedure returns for a message.
using LResult = std::intptr_t;

// Queues a message for the window and returns at once. The window's thread
// handles posted messages in posting order; a post to a window that is gone is
// dropped (false).
bool PostMessage(WindowHandle target, unsigned message, WParam wParam, LParam lParam);

// The first message number of the program's own messages (WM_APP).
constexpr unsigned kFirstAppMessage = 0x8000;

}  // namespace platform
