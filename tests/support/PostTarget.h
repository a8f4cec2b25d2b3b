#pragma once
// A receiver of posted messages: a window handle that PostMessage accepts,
// with its messages read back in posting order on the thread that made it
// (a queue of the platform's with one handle).
#include "platform/MessageQueue.h"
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
    PostTarget() : handle_(queue_.AddHandle()) {}  // makes the target on the calling thread

    platform::WindowHandle Handle() const { return handle_; }
    // The next posted message; false when none arrives within timeoutMs.
    bool Next(PostedMessage& out, unsigned timeoutMs) {
        platform::QueuedMessage message;
        if (!queue_.Next(message, timeoutMs)) return false;
        out = {message.message, message.wParam, message.lParam};
        return true;
    }

private:
    platform::MessageQueue queue_;
    platform::WindowHandle handle_;
};

}  // namespace testing_support
