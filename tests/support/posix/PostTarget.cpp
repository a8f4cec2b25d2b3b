#include "support/PostTarget.h"

#include "platform/posix/PosixApi.h"

namespace testing_support {

struct PostTarget::Impl {
    platform::WindowHandle queue = platform::posix::RegisterPostQueue();
};

PostTarget::PostTarget() : impl_(std::make_unique<Impl>()) {}

PostTarget::~PostTarget() { platform::posix::UnregisterPostQueue(impl_->queue); }

platform::WindowHandle PostTarget::Handle() const { return impl_->queue; }

bool PostTarget::Next(platform::PostedMessage& out, unsigned timeoutMs) {
    return platform::posix::TakePosted(impl_->queue, out, timeoutMs);
}

}  // namespace testing_support
