/*
 * Checks how the authenticator guards the session and reports trouble, using a whole kit on top of
 * the loopback server. Failures show up in two places, the returned result and the log, and the
 * tests compare both. Waiting between restore attempts is driven by stepping frames, so no real
 * seconds pass.
 */
#include "BackendKit/Core/AuthenticationSystem/Authenticator.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "game/BackendKit/KitFixture.h"

#include <gtest/gtest.h>

using namespace Zandori::Omnira;
using Runtime::Exceptions::InvalidSessionException;
using TestSupport::LoopbackResponse;

namespace
{
class AuthenticatorTest : public KitTestSupport::KitFixture
{
protected:
    std::unique_ptr<Core::OmniraSDK> Kit = MakeKit();
};
} // namespace

TEST_F(AuthenticatorTest, SessionChecksLogAndTheStrictOneThrows)
{
    EXPECT_EQ(Kit->Authenticator()->TryGetSession(), nullptr);
    EXPECT_EQ(Lines("[Error] [Authenticator] Could not refresh session."), 1);
    try
    {
        Kit->Authenticator()->GetSession();
        ADD_FAILURE() << "no session was accepted";
    }
    catch (const InvalidSessionException& error)
    {
        EXPECT_EQ(error.Message(), "[Authenticator] Session is invalid or expired.");
    }
    // The count is cumulative: one line from TryGetSession and one from GetSession, which logs
    // before it throws.
    EXPECT_EQ(Lines("[Error] [Authenticator] Could not refresh session."), 2);

    LogIn(*Kit);
    EXPECT_TRUE(Kit->Authenticator()->GetSession());
    size_t requests = Server.Requests().size();
    auto again = Kit->Authenticator()->AuthenticateAsync();
    EXPECT_FALSE(Await(again).Failed());
    // With a valid session in place, authenticating again succeeds without sending a request.
    EXPECT_EQ(Server.Requests().size(), requests);
}

TEST_F(AuthenticatorTest, TheDefaultRestoreMakesFiveAttemptsTenSecondsApart)
{
    auto down = LoopbackResponse::Json(R"({"message":"down"})", 503);
    // Six faults are queued but the first restore uses only five, which leaves one for the shorter
    // restore below.
    Server.FailNext("/v2/account/authenticate/device", {down, down, down, down, down, down});
    // A negative attempt count falls back to the default of five, with four pauses between them.
    auto restoring = Kit->Authenticator()->RestoreSessionAsync(-3);
    for (int pause = 1; pause <= 4; ++pause)
    {
        // The log line shows that the pause has begun. Stepping ten seconds before that could
        // leave the restore waiting.
        ASSERT_TRUE(RunUntil([&] { return Lines("Retrying in 10000ms...") == pause; }));
        Frame(10.0f);
    }
    const auto& result = Await(restoring);
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), 5u);

    // Two attempts three seconds apart when asked for.
    Log.Clear();
    auto shorter = Kit->Authenticator()->RestoreSessionAsync(2, std::chrono::milliseconds(3000));
    ASSERT_TRUE(RunUntil([&] { return Lines("Retrying in 3000ms...") == 1; }));
    Frame(3.0f);
    EXPECT_FALSE(Await(shorter).Failed()); // the sixth answer is the last fault; the seventh works
}

TEST_F(AuthenticatorTest, LoginAndLogoutFailuresAreLogged)
{
    Server.FailNext("/v2/account/authenticate/device", {LoopbackResponse::Json(R"({"message":"banned"})", 403)});
    auto loggingIn = Kit->Authenticator()->LoginAsync();
    const auto& login = Await(loggingIn);
    EXPECT_TRUE(login.Failed());
    EXPECT_EQ(login.Payload(), nullptr);
    // The login line carries the exception's type as well as its message, while the logout line
    // below has the message alone.
    EXPECT_EQ(Lines("[Error] [Authenticator] Login failed: Platform::ApiResponseException: banned"), 1);

    LogIn(*Kit);
    Server.FailNext("/v2/session/logout", {LoopbackResponse::Json(R"({"message":"busy"})", 503)});
    auto loggingOut = Kit->Authenticator()->LogoutAsync();
    EXPECT_TRUE(Await(loggingOut).Failed());
    EXPECT_EQ(Lines("[Error] [Authenticator] Logout failed: busy"), 1);
}
