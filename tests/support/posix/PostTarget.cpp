#include "support/PostTarget.h"

#include "support/posix/PostQueue.h"

namespace testing_support {

struct PostTarget::Impl {
    platform::WindowHandle queue = post_queue::Register();
};

PostTarget::PostTarget() : impl_(std::make_unique<Impl>()) {}

PostTarget::~PostTarget() { post_queue::Unregister(impl_->queue); }

platform::WindowHandle PostTarget::Handle() const { return impl_->queue; }

bool PostTarget::Next(testing_support::PostedMessage& out, unsigned timeoutMs) {
    return post_queue::Take(impl_->queue, out, timeoutMs);
}

}  // namespace testing_support
