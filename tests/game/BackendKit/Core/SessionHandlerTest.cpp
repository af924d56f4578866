/*
 * Runs SessionHandler's restore series, login, logout and session setting against the fixture's
 * server, with the test moving the clock. A series needs SetRetryConfiguration first; it then
 * authenticates by device, pauses after a failed attempt and tries again until it succeeds or the
 * attempts run out. The tests follow it by counting device authentication requests and log lines,
 * and step over the pauses with Frame. Failures and cancellation both come back as failed results
 * with a message.
 */
#include "BackendKit/Core/SessionHandler.h"
#include "BackendKit/Authentication/AuthHandler.h"
#include "game/BackendKit/KitFixture.h"

#include <gtest/gtest.h>

using namespace Zandori::Omnira;
using Core::SessionHandler;
using TestSupport::LoopbackResponse;

namespace
{

class SessionHandlerTest : public KitTestSupport::KitFixture
{
protected:
    std::shared_ptr<Authentication::AuthHandler> Auth = std::make_shared<Authentication::AuthHandler>(
        Client, std::make_shared<Authentication::Providers::DeviceIdAuthProvider>(), Environment);
    // Initialised from Auth, so it must stay below it. It shares the cancellation source Cts,
    // through which Dispose reaches a series that is pausing.
    SessionHandler Handler{Cts, Auth, Client, Logger, Environment};

    // One such answer uses up one attempt, because the client here sends each authentication once.
    static LoopbackResponse Down() { return LoopbackResponse::Json(R"({"message":"unavailable","code":14})", 503); }
};

} // namespace

TEST_F(SessionHandlerTest, ARestoreSeriesTriesFiveTimesTenSecondsApartOnTheRealTimeClock)
{
    Server.FailNext("/v2/account/authenticate/device", {Down(), Down(), Down(), Down(), Down()});
    Handler.SetRetryConfiguration(5, std::chrono::milliseconds(10000));
    auto series = Handler.AttemptRestoreSessionAsync();

    // Five attempts have four pauses between them, so the loop stops at 4 and the fifth attempt
    // ends the series.
    for (size_t attempt = 1; attempt <= 4; ++attempt)
    {
        // The request count rises while the attempt is still open; the log line appears once it
        // has failed. Waiting for both keeps the clock from moving before the pause is due.
        ASSERT_TRUE(RunUntil(
            [&]
            {
                return Server.RequestCount("/v2/account/authenticate/device") == attempt &&
                       Lines("Retrying in 10000ms...") == int(attempt);
            }));
        EXPECT_EQ(Lines("[SessionHandler] Restore failed on attempt " + std::to_string(attempt)), 1);
        // Nothing more happens until ten seconds of real time have passed on the runtime's clock.
        Frames(5);
        EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), attempt);
        // 9.9 seconds fall short of the 10-second pause. The 0.2 added below make 10.1, which ends
        // it and starts the next attempt.
        Frame(9.9f);
        EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), attempt);
        Frame(0.2f);
    }
    const auto& result = Await(series);
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), 5u);
    // The fifth failure gets no warning of its own. It is reported by the final error, which is
    // logged once in full.
    EXPECT_EQ(Lines("[Warning] [SessionHandler] Restore failed on attempt"), 4);
    std::string final = Engine::Exception::MessageOf(result.Exception());
    // rfind with position 0 matches at the start only, so this is a prefix check; the text of the
    // last failure follows the prefix.
    EXPECT_EQ(final.rfind("[SessionHandler] Session restore failed after 5 attempts. Final error: ", 0), 0u);
    EXPECT_EQ(Lines("[Error] " + final), 1);
    EXPECT_FALSE(Handler.Initialized());
}

TEST_F(SessionHandlerTest, ASuccessfulSeriesInitialisesOnceAndAValidSessionIsKept)
{
    int initialized = 0;
    int sessionChanges = 0;
    Handler.OnInitialized += [&] { ++initialized; };
    Handler.OnSessionChange += [&] { ++sessionChanges; };
    Server.FailNext("/v2/account/authenticate/device", {Down()});
    Handler.SetRetryConfiguration(3, std::chrono::milliseconds(2000));
    auto series = Handler.AttemptRestoreSessionAsync();
    ASSERT_TRUE(RunUntil([&] { return Lines("Retrying in 2000ms...") == 1; }));
    // Passes the 2000 ms pause after the one refused attempt. The second attempt succeeds and the
    // third allowed one is not needed.
    Frame(2.1f);
    ASSERT_FALSE(Await(series).Failed());
    EXPECT_TRUE(Handler.Initialized());
    ASSERT_TRUE(Handler.Account() && Handler.Account()->UserRecord);
    EXPECT_EQ(Handler.Account()->UserRecord->Id, Handler.Session()->UserId());
    EXPECT_EQ(sessionChanges, 1);

    // The session is still valid: the next series succeeds without calling the server.
    size_t requests = Server.Requests().size();
    auto again = Handler.AttemptRestoreSessionAsync();
    ASSERT_FALSE(Await(again).Failed());
    EXPECT_EQ(Server.Requests().size(), requests);
    // The second series found a valid session, so neither event is raised again.
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(sessionChanges, 1);
}

TEST_F(SessionHandlerTest, SeriesEndsEarlyWithoutConfigurationOnCancellationAndAfterDispose)
{
    auto unconfigured = Handler.AttemptRestoreSessionAsync();
    // With no attempts configured the series finishes inside the call, so its result can be read
    // without running a frame.
    ASSERT_TRUE(unconfigured.IsCompleted());
    EXPECT_EQ(Engine::Exception::MessageOf(unconfigured.Result().Exception()),
              "[SessionHandler] Session restore failed after 0 attempts. No successful restore.");
    EXPECT_EQ(Server.Requests().size(), 0u);

    // The first answer fails the series that Dispose interrupts. The second fails the first
    // attempt of the series started after Dispose, which has to fail in order to reach a pause at
    // all.
    Server.FailNext("/v2/account/authenticate/device", {Down(), Down()});
    Handler.SetRetryConfiguration(5, std::chrono::milliseconds(10000));
    auto series = Handler.AttemptRestoreSessionAsync();
    ASSERT_TRUE(RunUntil([&] { return Lines("Retrying in 10000ms...") == 1; }));
    Handler.Dispose(); // cancels the kit's source, ending the pause
    const auto& canceled = Await(series);
    EXPECT_EQ(Engine::Exception::MessageOf(canceled.Exception()),
              "[SessionHandler] Restore session operation canceled.");
    EXPECT_EQ(Lines("[Error] [SessionHandler] Restore session operation canceled."), 1);
    // The cancelled pause is not followed by another attempt: one request out of the five allowed.
    EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), 1u);

    // The source is gone: the next pause cannot read its token.
    auto afterDispose = Handler.AttemptRestoreSessionAsync();
    const auto& broken = Await(afterDispose);
    EXPECT_EQ(Engine::Exception::MessageOf(broken.Exception()),
              "[SessionHandler] Unexpected critical error during restore. See InnerException for details. ");
    EXPECT_EQ(Lines("[SessionHandler] Unexpected error during restore: "), 1);
}

TEST_F(SessionHandlerTest, SessionsWhoseAccountCannotBeReadAreNotKept)
{
    auto none = Handler.SetSessionAsync(nullptr);
    EXPECT_EQ(Engine::Exception::MessageOf(Await(none).Exception()), "Cannot set session: Passed session is null.");

    auto loggingIn = Handler.LoginAsync();
    auto session = Await(loggingIn).Payload();
    ASSERT_TRUE(session);
    Server.FailNext("/v2/account", {LoopbackResponse::Text("not json at all")});
    int sessionChanges = 0;
    // Subscribed after the login, so only the SetSessionAsync call below can raise the count.
    Handler.OnSessionChange += [&] { ++sessionChanges; };
    auto setting = Handler.SetSessionAsync(session);
    const auto& failed = Await(setting);
    EXPECT_EQ(Engine::Exception::MessageOf(failed.Exception()), "[SessionHandler] Failed to retrieve account.");
    // The login gave a proper session, yet it is dropped because its account could not be read,
    // and listeners are not told of a change.
    EXPECT_EQ(Handler.Session(), nullptr);
    EXPECT_EQ(sessionChanges, 0);
    EXPECT_EQ(Lines("[SessionHandler] Failed retrieve account: Platform::InvalidServerAnswerException"), 1);
}

TEST_F(SessionHandlerTest, TheStoredDeviceIdWinsOverALaterIdentifier)
{
    Handler.SetRetryConfiguration(1, std::chrono::milliseconds(1000));
    auto first = Handler.AttemptRestoreSessionAsync();
    ASSERT_FALSE(Await(first).Failed());
    EXPECT_EQ(Runtime.Preferences().GetString("backend.deviceId"), Device.Id);
    // Copied before Device.Id is overwritten, to look up the first account afterwards.
    std::string firstId = Device.Id;
    Device.Id = "device-identifier-changed";
    // Without the logout the second series would find the session still valid and never send a
    // device id.
    auto loggingOut = Handler.LogoutAsync();
    ASSERT_FALSE(Await(loggingOut).Failed());
    auto second = Handler.AttemptRestoreSessionAsync();
    ASSERT_FALSE(Await(second).Failed());
    EXPECT_EQ(Server.FindAccountByDevice(firstId).Id, Handler.Session()->UserId());
    // Both logins used the stored id and reached the same account, although the device now reports
    // another identifier.
    EXPECT_EQ(Server.AccountCount(), 1u);
}
