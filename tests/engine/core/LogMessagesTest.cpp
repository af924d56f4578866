/*
 * Checks that a listener which both raises and throws inside a raise is called once, has its
 * exception logged, and leaves the event working.
 */
#include "engine/core/LogMessages.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

TEST(LogMessagesTest, AThrowingListenerIsLoggedAndARaiseInsideAListenerIsNotRaisedAgain)
{
    Engine::LogCapture capture;
    int heard = 0;
    Engine::EventConnection nested = Engine::LogMessages::Subscribe(
        [&](const std::string& condition, const std::string&, Engine::LogType)
        {
            ++heard;
            // Without the guard against nested raises, this call would reach the same listener
            // again and recurse without end.
            Engine::LogMessages::Raise("from inside " + condition, "", Engine::LogType::Exception);
            throw std::runtime_error("listener broke");
        });
    EXPECT_NO_THROW(Engine::LogMessages::Raise("boom", "at Test", Engine::LogType::Exception));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(capture.Contains("[LogMessages] A log-message listener threw: listener broke"));
    // This listener throws on plain Log messages too, so the second raise also recovers from an
    // exception.
    Engine::LogMessages::Raise("again", "", Engine::LogType::Log);
    EXPECT_EQ(heard, 2) << "a failed raise leaves the event usable";
    Engine::LogMessages::Unsubscribe(nested);
    Engine::LogMessages::Raise("gone", "", Engine::LogType::Exception);
    EXPECT_EQ(heard, 2);
}

} // namespace
