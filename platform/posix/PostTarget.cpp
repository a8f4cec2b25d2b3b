/*
 * Ties one queue of posted messages to an object's lifetime: construction registers it, Next takes
 * messages through its handle, and destruction unregisters it with whatever is left.
 */
#include "platform/PostTarget.h"

#include "platform/posix/PosixApi.h"

namespace platform {

struct PostTarget::Impl {
    WindowHandle queue = posix::RegisterPostQueue();
};

PostTarget::PostTarget() : impl_(std::make_unique<Impl>()) {}

PostTarget::~PostTarget() { posix::UnregisterPostQueue(impl_->queue); }

WindowHandle PostTarget::Handle() const { return impl_->queue; }

bool PostTarget::Next(PostedMessage& out, unsigned timeoutMs) {
    return posix::TakePosted(impl_->queue, out, timeoutMs);
}

}  // namespace platform
