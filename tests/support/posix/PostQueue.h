#pragma once
// The message queues behind PostMessage in builds without windows, for the
// tests' PostTarget. A window registers a queue when it opens and unregisters
// it when it goes; handles are never reused, so a post to a window that is
// gone is dropped, whatever opened since.
#include "platform/WindowHandle.h"
#include "support/PostTarget.h"

namespace testing_support::post_queue {

platform::WindowHandle Register();
// Drops the queue and everything still in it.
void Unregister(platform::WindowHandle queue);
// The oldest message of the queue, waiting up to timeoutMs for one; false on
// timeout or for a queue that is not registered.
bool Take(platform::WindowHandle queue, PostedMessage& out, unsigned timeoutMs);

}  // namespace testing_support::post_queue
