#pragma once
// A queue of posted messages without a window of the program's own: handles
// that PostMessage accepts, whose posts are read back in posting order on the
// thread that made the queue, each with the handle it was posted to. The
// console programs' copy jobs report to one, a handle each.
#include <memory>

#include "platform/WindowHandle.h"

namespace platform {

struct QueuedMessage {
    WindowHandle target = nullptr;
    unsigned message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

class MessageQueue {
public:
    MessageQueue();   // on the thread that reads it
    ~MessageQueue();  // posts to the handle are dropped from here on
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // A new handle whose posts come into this queue; null when the system
    // could make none.
    WindowHandle AddHandle();
    // The next posted message; false when none arrives within timeoutMs.
    bool Next(QueuedMessage& out, unsigned timeoutMs);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
