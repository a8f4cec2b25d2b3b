// A receiver of posted messages on Linux: a queue registered with the
// platform, read by the thread that made it.
#include "support/PostTarget.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace testing_support {

struct PostTarget::Impl {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<PostedMessage> messages;
    platform::WindowHandle handle = nullptr;
};

PostTarget::PostTarget() : impl_(std::make_unique<Impl>()) {
    // The callback captures the heap-allocated Impl, not the PostTarget, and takes its lock
    // because posts may come from another thread than the one in Next.
    Impl* impl = impl_.get();
    impl_->handle = platform::RegisterPostReceiver(
        [impl](unsigned message, platform::WParam wParam, platform::LParam lParam) {
            std::lock_guard<std::mutex> guard(impl->lock);
            impl->messages.push_back({message, wParam, lParam});
            impl->arrived.notify_all();
        });
}

// The body runs before impl_ is destroyed, so the receiver is unregistered while the Impl its
// callback points to still exists.
PostTarget::~PostTarget() { platform::UnregisterPostReceiver(impl_->handle); }

platform::WindowHandle PostTarget::Handle() const { return impl_->handle; }

bool PostTarget::Next(PostedMessage& out, unsigned timeoutMs) {
    std::unique_lock<std::mutex> guard(impl_->lock);
    // The condition is tested before any waiting: a message already queued returns at once, and a
    // timeout of 0 merely polls.
    if (!impl_->arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                 [this] { return !impl_->messages.empty(); }))
        return false;
    out = impl_->messages.front();
    impl_->messages.pop_front();
    return true;
}

}  // namespace testing_support
