#pragma once
// Window handles and posted messages, the way the rest of the program names
// them without knowing the operating system.
#include <cstdint>
#include <functional>

namespace platform {

// An HWND on Windows; on Linux a key that a window backend registered.
using WindowHandle = void*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
// What a window procedure returns for a message.
using LResult = std::intptr_t;

// Queues a message for the window and returns at once. The window's thread
// handles posted messages in posting order; a post to a window that is gone is
// dropped (false).
bool PostMessage(WindowHandle target, unsigned message, WParam wParam, LParam lParam);

#ifndef _WIN32
// Linux has no message queue for a window: a window backend registers each
// window's receiver when it makes the window, and the handle it gets back is
// the window's handle. PostMessage hands each post to deliver on the posting
// thread, which queues it for the window's own thread. Once
// UnregisterPostReceiver returns, deliver is not called again and posts to the
// handle are dropped; handles are never reused.
using PostReceiver = std::function<void(unsigned message, WParam wParam, LParam lParam)>;
WindowHandle RegisterPostReceiver(PostReceiver deliver);
void UnregisterPostReceiver(WindowHandle handle);
#endif

}  // namespace platform
