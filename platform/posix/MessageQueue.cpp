// A queue of posted messages on Linux: a receiver registered with the
// platform for each handle, read by the thread that made the queue.
#include "platform/MessageQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

struct MessageQueue::Impl {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<QueuedMessage> messages;
    std::vector<WindowHandle> handles;
};

MessageQueue::MessageQueue() : impl_(std::make_unique<Impl>()) {}

MessageQueue::~MessageQueue() {
    for (const WindowHandle handle : impl_->handles) UnregisterPostReceiver(handle);
}

WindowHandle MessageQueue::AddHandle() {
    Impl* impl = impl_.get();
    std::lock_guard<std::mutex> guard(impl->lock);
    const std::size_t index = impl->handles.size();
    // No post reaches the receiver before its handle is known to anyone.
    const WindowHandle handle =
        RegisterPostReceiver([impl, index](unsigned message, WParam wParam, LParam lParam) {
            std::lock_guard<std::mutex> guard(impl->lock);
            impl->messages.push_back({impl->handles[index], message, wParam, lParam});
            impl->arrived.notify_all();
        });
    impl->handles.push_back(handle);
    return handle;
}

bool MessageQueue::Next(QueuedMessage& out, unsigned timeoutMs) {
    std::unique_lock<std::mutex> guard(impl_->lock);
    if (!impl_->arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                 [this] { return !impl_->messages.empty(); }))
        return false;
    out = impl_->messages.front();
    impl_->messages.pop_front();
    return true;
}

}  // namespace platform
