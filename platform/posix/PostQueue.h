#pragma once
// The message queues behind PostMessage on Linux. A window registers a queue
// when it opens and unregisters it when it goes; handles are never reused, so
// a post to a window that is gone is dropped, whatever opened since.
#include "platform/PostTarget.h"

namespace platform::posix {

WindowHandle RegisterPostQueue();
// Drops the queue and everything still in it.
void UnregisterPostQueue(WindowHandle queue);
// The oldest message of the queue, waiting up to timeoutMs for one; false on
// timeout or for a queue that is not registered.
bool TakePosted(WindowHandle queue, PostedMessage& out, unsigned timeoutMs);

}  // namespace platform::posix
