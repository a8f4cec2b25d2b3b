// PostMessage onto queues that the tests read, one per window handle.
#include "support/posix/PostQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

using platform::WindowHandle;
using testing_support::PostedMessage;

// Held through shared_ptr, so a Take still waiting on arrived keeps the queue alive after
// Unregister erases it from the map.
struct Queue {
    std::deque<PostedMessage> messages;
    std::condition_variable arrived;
};

// One lock for the registry and every queue: posts are rare and small.
struct Registry {
    std::mutex lock;
    std::map<WindowHandle, std::shared_ptr<Queue>> queues;
    // Incremented before use and never taken back: the first handle is 1, so no handle is null and
    // none is given out twice.
    std::uintptr_t lastKey = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace platform {

bool PostMessage(WindowHandle target, unsigned message, WParam wParam, LParam lParam) {
    auto& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.queues.find(target);
    if (found == registry.queues.end()) return false;
    found->second->messages.push_back(PostedMessage{message, wParam, lParam});
    // Sent with the lock held; a woken Take goes on once this guard lets go, and rechecks its
    // condition then.
    found->second->arrived.notify_all();
    return true;
}

}  // namespace platform

namespace testing_support::post_queue {

WindowHandle Register() {
    auto& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The handle is only a number in pointer form, a key for the map; nothing here dereferences
    // it.
    auto* key = reinterpret_cast<WindowHandle>(++registry.lastKey);
    registry.queues.emplace(key, std::make_shared<Queue>());
    return key;
}

void Unregister(WindowHandle queue) {
    auto& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto found = registry.queues.find(queue);
    if (found == registry.queues.end()) return;
    // Comes before the erase, which invalidates found. A waiting Take cannot look until the lock
    // is free, and by then the handle is gone from the map.
    found->second->arrived.notify_all();
    registry.queues.erase(found);
}

bool Take(WindowHandle queue, PostedMessage& out, unsigned timeoutMs) {
    auto& registry = TheRegistry();
    std::unique_lock<std::mutex> guard(registry.lock);
    const auto found = registry.queues.find(queue);
    if (found == registry.queues.end()) return false;
    // This copy keeps the condition variable alive through the wait, in which the lock is released
    // and Unregister may run.
    const std::shared_ptr<Queue> held = found->second;
    const auto gone = [&] { return registry.queues.count(queue) == 0; };
    held->arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [&] { return !held->messages.empty() || gone(); });
    // A queue unregistered during the wait gives false even if messages were left in it.
    if (held->messages.empty() || gone()) return false;
    out = held->messages.front();
    held->messages.pop_front();
    return true;
}

}  // namespace testing_support::post_queue
