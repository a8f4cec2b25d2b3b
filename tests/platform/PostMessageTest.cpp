#include "support/PostTarget.h"

#include "platform/AppMessages.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr unsigned kMessage = kAfterAppMessages;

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

    testing_support::PostTarget other;
    EXPECT_NE(other.Handle(), gone);
    EXPECT_FALSE(platform::PostMessage(gone, kMessage, 3, 4));
    testing_support::PostedMessage message;
    EXPECT_FALSE(other.Next(message, 20)) << "nothing of the old target reaches the new one";
}

}  // namespace
