// Posted messages on Linux: each handle names the receiver a window backend
// registered for it.
#include "platform/WindowHandle.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// One lock for the map, held while delivering too, so that a receiver cannot
// go between being found and being handed a post.
struct Receivers {
    std::mutex lock;
    std::map<WindowHandle, PostReceiver> byHandle;
    std::uintptr_t lastKey = 0;
};

Receivers& TheReceivers() {
    static Receivers receivers;
    return receivers;
}

}  // namespace

bool PostMessage(WindowHandle target, unsigned message, WParam wParam, LParam lParam) {
    Receivers& receivers = TheReceivers();
    std::lock_guard<std::mutex> guard(receivers.lock);
    const auto found = receivers.byHandle.find(target);
    if (found == receivers.byHandle.end()) return false;
    found->second(message, wParam, lParam);
    return true;
}

WindowHandle RegisterPostReceiver(PostReceiver deliver) {
    Receivers& receivers = TheReceivers();
    std::lock_guard<std::mutex> guard(receivers.lock);
    auto* handle = reinterpret_cast<WindowHandle>(++receivers.lastKey);
    receivers.byHandle.emplace(handle, std::move(deliver));
    return handle;
}

void UnregisterPostReceiver(WindowHandle handle) {
    Receivers& receivers = TheReceivers();
    std::lock_guard<std::mutex> guard(receivers.lock);
    receivers.byHandle.erase(handle);
}

}  // namespace platform
