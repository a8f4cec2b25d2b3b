#pragma once
// A receiver of posted messages: a window handle that PostMessage accepts,
// with its messages read back in posting order on the thread that made it.
#include <memory>

#include "platform/WindowHandle.h"

namespace testing_support {

// A posted message as its receiver reads it back.
struct PostedMessage {
    unsigned message = 0;
    platform::WParam wParam = 0;
    platform::LParam lParam = 0;
};

class PostTarget {
public:
    PostTarget();   // makes the target on the calling thread
    ~PostTarget();  // posts to the handle are dropped from here on
    PostTarget(const PostTarget&) = delete;
    PostTarget& operator=(const PostTarget&) = delete;

    platform::WindowHandle Handle() const;
    // The next posted message; false when none arrives within timeoutMs.
    bool Next(testing_support::PostedMessage& out, unsigned timeoutMs);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
