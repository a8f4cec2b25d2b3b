/*
 * Checks that messages posted to a window handle, mostly from other threads, come out complete, in
 * order and under the right handle. In the threaded tests each post carries its index in wParam,
 * so the reading loop on the test's own thread can tell a lost, repeated or swapped post by
 * comparing values. A handle whose target is gone must refuse posts instead of passing them on.
 */
#include "support/PostTarget.h"

#include "platform/AppMessages.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/MessageQueue.h"

namespace {

constexpr unsigned kMessage = kAfterAppMessages;

// The poster numbers its posts, so post 4 must arrive as kMessage + 1 with wParam 4 and lParam -4;
// the negative value also shows that the sign survives the trip.
TEST(PostTargetTest, DeliversPostsFromAnotherThreadInOrder) {
    testing_support::PostTarget target;
    const platform::WindowHandle handle = target.Handle();
    ASSERT_NE(handle, nullptr);
    constexpr int kPosts = 500;
    std::thread poster([handle] {
        for (int i = 0; i < kPosts; ++i)
            EXPECT_TRUE(platform::PostMessage(handle, kMessage + (i % 3),
                                              static_cast<platform::WParam>(i),
                                              static_cast<platform::LParam>(-i)));
    });
    for (int i = 0; i < kPosts; ++i) {
        testing_support::PostedMessage message;
        ASSERT_TRUE(target.Next(message, 5000)) << "post " << i;
        EXPECT_EQ(message.message, kMessage + (i % 3));
        EXPECT_EQ(message.wParam, static_cast<platform::WParam>(i));
        EXPECT_EQ(message.lParam, static_cast<platform::LParam>(-i));
    }
    poster.join();
    // All 500 posts are taken and the poster has ended, so a further message could only be a
    // surplus one.
    testing_support::PostedMessage extra;
    EXPECT_FALSE(target.Next(extra, 50));
}

TEST(PostTargetTest, PostsToATargetThatIsGoneAreDropped) {
    platform::WindowHandle gone;
    {
        testing_support::PostTarget target;
        gone = target.Handle();
        EXPECT_TRUE(platform::PostMessage(gone, kMessage, 1, 2));
    }
    EXPECT_FALSE(platform::PostMessage(gone, kMessage, 1, 2));

    // Made only after the first target is gone, so a handle value used again would show here.
    testing_support::PostTarget other;
    EXPECT_NE(other.Handle(), gone);
    EXPECT_FALSE(platform::PostMessage(gone, kMessage, 3, 4));
    testing_support::PostedMessage message;
    EXPECT_FALSE(other.Next(message, 20)) << "nothing of the old target reaches the new one";
}

// Several handles of one queue, one job's thread posting to each: every post
// comes back with the handle it was posted to, each handle's in its order.
TEST(MessageQueueTest, TellsThePostsOfItsHandlesApart) {
    platform::MessageQueue queue;
    constexpr int kHandles = 3;
    constexpr int kPosts = 300;
    std::vector<platform::WindowHandle> handles;
    for (int i = 0; i < kHandles; ++i) handles.push_back(queue.AddHandle());
    ASSERT_NE(handles[0], nullptr);
    ASSERT_NE(handles[0], handles[1]);
    std::vector<std::thread> posters;
    for (int h = 0; h < kHandles; ++h)
        posters.emplace_back([handle = handles[static_cast<std::size_t>(h)], h] {
            for (int i = 0; i < kPosts; ++i)
                EXPECT_TRUE(platform::PostMessage(handle, kMessage,
                                                  static_cast<platform::WParam>(i),
                                                  static_cast<platform::LParam>(h)));
        });
    // The wParam due next from each handle. Posts of different handles may interleave freely, so
    // order is checked per handle: after 0 and 1 from handle 2, next[2] is 2.
    std::vector<int> next(kHandles, 0);
    for (int i = 0; i < kHandles * kPosts; ++i) {
        platform::QueuedMessage message;
        ASSERT_TRUE(queue.Next(message, 5000)) << "post " << i;
        const auto h = static_cast<std::size_t>(message.lParam);
        ASSERT_LT(h, handles.size());
        EXPECT_EQ(message.target, handles[h]);
        EXPECT_EQ(message.wParam, static_cast<platform::WParam>(next[h]++));
    }
    for (std::thread& poster : posters) poster.join();
}

}  // namespace
