/*
 * Tests events and threads that are created suspended. An event stays signalled through waits
 * until Reset, and WaitForEither returns the index of the signalled one, with 0 winning when both
 * are. The thread test builds on this: its events tell whether the entry function ran too early
 * and hold it until the test lets it end.
 */
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include "support/EventProbe.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using platform::Event;
using platform::Thread;

TEST(EventTest, StaysSignalledUntilReset) {
    Event event;
    EXPECT_FALSE(testing_support::IsSignalled(event));
    event.Set();
    event.Set();
    EXPECT_TRUE(testing_support::IsSignalled(event));
    Event other;
    EXPECT_EQ(platform::WaitForEither(other, event), 1);
    EXPECT_TRUE(testing_support::IsSignalled(event));  // the wait resets nothing
    event.Reset();
    EXPECT_FALSE(testing_support::IsSignalled(event));
}

TEST(EventTest, WaitPrefersTheFirstWhenBothAreSignalled) {
    Event first;
    Event second;
    // Signalled in the reverse of the argument order, so that a result of 0 comes from the
    // position and not from which was set first.
    second.Set();
    first.Set();
    EXPECT_EQ(platform::WaitForEither(first, second), 0);
    EXPECT_EQ(platform::WaitForEither(first, second), 0);
}

TEST(EventTest, WaitWakesWhenAnotherThreadSignals) {
    Event first;
    Event second;
    std::thread signaller([&] { second.Set(); });
    EXPECT_EQ(platform::WaitForEither(first, second), 1);
    signaller.join();
    std::thread another([&] { first.Set(); });
    EXPECT_TRUE(platform::WaitFor(first));
    another.join();
    EXPECT_TRUE(testing_support::IsSignalled(first));  // the wait resets nothing
}

struct HeldRun {
    Event resumed;  // set by the test right after Resume
    std::atomic<bool> ranBeforeResume{false};
    Event finish;
};

unsigned Entry(void* parameter) {
    auto& run = *static_cast<HeldRun*>(parameter);
    run.ranBeforeResume = !testing_support::IsSignalled(run.resumed);
    // Nothing sets this one, so the wait below ends only through finish, and the thread stays
    // active until the test allows it to return.
    Event never;
    platform::WaitForEither(run.finish, never);
    return 7;
}

TEST(ThreadTest, RunsOnlyOnceResumedAndEndsWithTheEntrysResult) {
    HeldRun run;
    auto thread = Thread::CreateSuspended(&Entry, &run);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->ExitCode(), platform::kStillActive);
    // Gives a thread that was not held back every chance to run first.
    platform::Sleep(20);
    // Must come before Resume: set afterwards, a properly held thread could run first, find it
    // unsignalled and be reported as having started early.
    run.resumed.Set();
    thread->Resume();
    EXPECT_EQ(thread->ExitCode(), platform::kStillActive);

    run.finish.Set();
    testing_support::WaitUntil([&] { return thread->ExitCode() != platform::kStillActive; },
                               std::chrono::seconds(30), std::chrono::milliseconds(1));
    EXPECT_EQ(thread->ExitCode(), 7u);
    EXPECT_FALSE(run.ranBeforeResume);
}

}  // namespace
