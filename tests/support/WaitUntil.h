#pragma once
// Waiting for what another thread or process brings about, bounded so that a
// fault fails its test instead of hanging it.
#include <chrono>
#include <thread>

namespace testing_support {

// Checks condition every pause until it holds; false once timeout has passed.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pause = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// The first value of find that is not null; null once timeout has passed.
template <class Find>
auto FirstFound(Find find, std::chrono::milliseconds timeout) {
    decltype(find()) found{};
    WaitUntil([&] { return (found = find()) != nullptr; }, timeout);
    return found;
}

}  // namespace testing_support
