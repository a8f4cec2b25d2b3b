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
    struct Posted {
        std::size_t handleIndex;
        unsigned message;
        WParam wParam;
        LParam lParam;
    };
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<Posted> messages;
    std::vector<WindowHandle> handles;
};

MessageQueue::MessageQueue() : impl_(std::make_unique<Impl>()) {}

MessageQueue::~MessageQueue() {
    for (const WindowHandle handle : impl_->handles) UnregisterPostReceiver(handle);
}

// The platform delivers a post holding its own lock, which the receiver's
// lock then follows; so the queue's lock is never held while registering.
// A handle's posts begin only once it is known, after it is in handles.
WindowHandle MessageQueue::AddHandle() {
    Impl* impl = impl_.get();
    const std::size_t index = impl->handles.size();
    const WindowHandle handle =
        RegisterPostReceiver([impl, index](unsigned message, WParam wParam, LParam lParam) {
            std::lock_guard<std::mutex> guard(impl->lock);
            impl->messages.push_back({index, message, wParam, lParam});
            impl->arrived.notify_all();
        });
    std::lock_guard<std::mutex> guard(impl->lock);
    impl->handles.push_back(handle);
    return handle;
}

bool MessageQueue::Next(QueuedMessage& out, unsigned timeoutMs) {
    std::unique_lock<std::mutex> guard(impl_->lock);
    if (!impl_->arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                 [this] { return !impl_->messages.empty(); }))
        return false;
    const Impl::Posted posted = impl_->messages.front();
    impl_->messages.pop_front();
    out = {impl_->handles[posted.handleIndex], posted.message, posted.wParam, posted.lParam};
    return true;
}

}  // namespace platform
