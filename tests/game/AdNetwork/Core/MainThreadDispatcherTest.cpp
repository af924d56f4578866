/*
 * Checks when work posted from another thread gets to run on the main thread: on return from a
 * pause, on regained focus, or in an ordinary frame. The fixture gives the dispatcher its runtime
 * before the test and drains the queue after it. Each step adds one more number to the same list,
 * so the list shows both order and timing.
 */
#include "AdNetwork/Core/MainThreadDispatcher.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

using Zandori::AdService::Core::MainThreadDispatcher;

class MainThreadDispatcherLifecycleTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override { MainThreadDispatcher::Initialize(Runtime); }
    void TearDown() override { MainThreadDispatcher::Drain(); }

    // Posts from another thread, as the ad activity and the store launcher answer.
    void PostFromAnotherThread(std::vector<int>& ran, int value)
    {
        std::thread poster([&ran, value]
                           { MainThreadDispatcher::RunOnMainThread([&ran, value] { ran.push_back(value); }); });
        // Once joined, the post has surely been made, so an empty `ran` means the work is waiting,
        // not late.
        poster.join();
    }
};

TEST_F(MainThreadDispatcherLifecycleTest, AnAnswerPostedInTheBackgroundRunsOnResumeAndOnRegainedFocusWithoutAFrame)
{
    std::vector<int> ran;
    PostFromAnotherThread(ran, 1);
    Runtime.SetApplicationPaused(true);
    EXPECT_TRUE(ran.empty()) << "going to the background drains nothing";
    Runtime.SetApplicationPaused(false);
    EXPECT_EQ(ran, (std::vector<int>{1}));

    PostFromAnotherThread(ran, 2);
    Runtime.SetApplicationFocus(false);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    Runtime.SetApplicationFocus(true);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    PostFromAnotherThread(ran, 3);
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

} // namespace
