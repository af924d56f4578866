/*
 * Runs the login handler against a loopback server and checks three things after each call: the
 * returned session, the stored tokens and the requests the server saw. A restore picks its path
 * from what is stored: a device login when there is nothing, a refresh when a usable pair exists,
 * and the provider's login when an expired login is marked as the provider's. The tokens and the
 * provider mark sit in separate stores, so the tests set up a path by editing either one between
 * restores. Faults queued on the server are used up by the next matching requests.
 */
#include "BackendKit/Authentication/AuthHandler.h"
#include "BackendKit/Authentication/AuthConstants.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "game/BackendKit/KitFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Zandori::Omnira;
using Authentication::AuthConstants;
using Authentication::AuthHandler;
using Authentication::Providers::DeviceIdAuthProvider;
using SessionPtr = Platform::IGameServerClient::SessionPtr;

namespace
{

class AuthHandlerTest : public KitTestSupport::KitFixture
{
protected:
    // Declared before `Handler`, because members are initialized in declaration order and the
    // handler takes the provider in its constructor.
    std::shared_ptr<DeviceIdAuthProvider> Provider = std::make_shared<DeviceIdAuthProvider>();
    AuthHandler Handler{Client, Provider, Environment};

    // Restores and expects success. A failure is recorded with the full exception text but does
    // not stop the test, so the first test asserts the session before using it.
    SessionPtr Restore(const std::string& deviceId)
    {
        auto restoring = Handler.RestoreAsync(deviceId);
        const auto& result = Await(restoring);
        EXPECT_FALSE(result.Failed()) << Engine::Exception::FullText(result.Exception());
        return result.Payload();
    }
    std::string StoredAuthToken() const { return Tokens.GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN); }
};

} // namespace

TEST_F(AuthHandlerTest, FirstRestoreLogsInByTheGivenDeviceIdAndKeepsTheTokensOwnerOnly)
{
    SessionPtr session = Restore("given-device-id");
    ASSERT_TRUE(session);
    EXPECT_EQ(Server.FindAccountByDevice("given-device-id").Id, session->UserId());
    EXPECT_TRUE(session->Vars().empty());
    EXPECT_EQ(StoredAuthToken(), session->AuthToken());
    EXPECT_EQ(Tokens.GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN), session->RefreshToken());
    // 0 marks a login made by the device id given to the restore; the provider's own login stores
    // 1. The default of -1 keeps a missing key from passing as 0.
    EXPECT_EQ(Runtime.Preferences().GetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, -1), 0);

    // The tokens live only in the owner-only file, and no log line shows them.
    EXPECT_FALSE(Runtime.Preferences().HasKey(AuthConstants::PLAYER_PREFS_AUTH_TOKEN));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(Tokens.File().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
    // owner, with nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    for (const auto& entry : Log.Entries())
    {
        EXPECT_EQ(entry.Message.find(session->AuthToken()), std::string::npos) << entry.Message;
        EXPECT_EQ(entry.Message.find(session->RefreshToken()), std::string::npos) << entry.Message;
    }
}

TEST_F(AuthHandlerTest, AStoredSessionIsRefreshedAndARejectedRefreshFallsBackToADeviceLogin)
{
    SessionPtr first = Restore("device-one");
    // The first restore left a token pair behind, so this one goes through the refresh: a new auth
    // token for the same user, and one request to the refresh path.
    SessionPtr refreshed = Restore("device-one");
    EXPECT_NE(refreshed->AuthToken(), first->AuthToken());
    EXPECT_EQ(refreshed->UserId(), first->UserId());
    EXPECT_EQ(StoredAuthToken(), refreshed->AuthToken());
    EXPECT_EQ(Server.RequestCount("/v2/account/session/refresh"), 1u);

    // The server no longer knows the refresh token: a device login replaces the stored login.
    Server.RevokeRefreshTokens();
    SessionPtr replaced = Restore("device-one");
    // One device login came from the first restore and one from the fallback. The account is found
    // again by the same device id, so the user id stays the same.
    EXPECT_EQ(Server.RequestCount("/v2/account/authenticate/device"), 2u);
    EXPECT_EQ(replaced->UserId(), first->UserId());
    EXPECT_EQ(StoredAuthToken(), replaced->AuthToken());
    // A rejected refresh is a handled case, so it leaves no failure line in the log.
    EXPECT_EQ(Lines("Session restore failed"), 0);
}

TEST_F(AuthHandlerTest, ARefreshFailingOtherwiseIsLoggedTwiceAndKeepsTheStoredTokens)
{
    Restore("device-one");
    std::string stored = StoredAuthToken();
    // A 500 is a server fault and says nothing about the token. The restore must fail here instead
    // of falling back to a device login, and the tokens must stay so that a later restore can use
    // them.
    Server.FailNext("/v2/account/session/refresh",
                    {TestSupport::LoopbackResponse::Json(R"({"message":"database down","code":13})", 500)});
    auto restoring = Handler.RestoreAsync("device-one");
    const auto& result = Await(restoring);
    ASSERT_TRUE(result.Failed());
    // `rfind` with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(Engine::Exception::MessageOf(result.Exception()).rfind("[AuthHandler] Session restore failed.", 0), 0u);
    EXPECT_EQ(Lines("[AuthHandler] Session restore failed: "), 2);
    EXPECT_EQ(Lines("database down"), 2);
    EXPECT_EQ(StoredAuthToken(), stored);
}

TEST_F(AuthHandlerTest, StoredLoginsThatCannotBeUsedAsTheyAre)
{
    // Only a refresh token: the restore fails without touching the store.
    Tokens.SetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN, "refresh-only");
    auto restoring = Handler.RestoreAsync("device-one");
    const auto& onlyRefresh = Await(restoring);
    ASSERT_TRUE(onlyRefresh.Failed());
    EXPECT_EQ(Engine::Exception::MessageOf(onlyRefresh.Exception()).rfind("[AuthHandler] Session restore failed.", 0),
              0u);
    EXPECT_EQ(Lines("[AuthHandler] Session restore failed: "), 1);
    EXPECT_EQ(Tokens.GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN), "refresh-only");
    // The failure is decided locally: not a single request reaches the server.
    EXPECT_EQ(Server.Requests().size(), 0u);

    // An expired login by the provider is renewed by the provider's login, which for the device
    // provider logs in with the device's identifier, not the id given to the restore.
    Tokens.DeleteKey(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN);
    // A lifetime of -60 issues tokens that are already a minute past their expiry. The normal
    // lifetime is put back before the second restore, so that the renewed session is valid.
    Server.SetTokenLifetime(-60);
    Restore("device-one");
    Server.SetTokenLifetime(3600);
    // Marks the expired login as the provider's. With 0 left in place, the restore would not be
    // testing the provider's path.
    Runtime.Preferences().SetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, 1);
    SessionPtr renewed = Restore("device-one");
    // The account belongs to `Device.Id` although "device-one" was passed, which shows that the
    // provider chose the identifier.
    EXPECT_EQ(Server.FindAccountByDevice(Device.Id).Id, renewed->UserId());
    EXPECT_EQ(Runtime.Preferences().GetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, -1), 1);
}

TEST_F(AuthHandlerTest, SessionVariablesGoWithLoginsAsACopy)
{
    // An empty list is refused as well as a null pointer, and its message speaks of null too.
    auto empty = AuthHandler::SessionVariables{};
    Zandori::Omnira::Utility::Responses::Response<> rejected = Handler.SetSessionVariables(&empty);
    ASSERT_TRUE(rejected.Failed());
    EXPECT_EQ(Engine::Exception::MessageOf(rejected.Exception()), "[AuthHandler] Session variables cannot be null.");
    EXPECT_TRUE(Handler.SetSessionVariables(nullptr).Failed());

    AuthHandler::SessionVariables variables = {{"device_id", "d1"}, {"version", "1.2.3"}};
    EXPECT_FALSE(Handler.SetSessionVariables(&variables).Failed());
    // Added after the variables were handed over, so it must not reach the login. The session ends
    // up with the first two pairs only.
    variables.push_back({"late", "change"});
    SessionPtr session = Restore("device-one");
    EXPECT_EQ(session->Vars(), (AuthHandler::SessionVariables{{"device_id", "d1"}, {"version", "1.2.3"}}));
}

TEST_F(AuthHandlerTest, TheProviderLoginNeverSendsThePlaceholderToken)
{
    auto loggingIn = Handler.LoginAsync();
    const auto& login = Await(loggingIn);
    ASSERT_FALSE(login.Failed());
    EXPECT_EQ(Server.FindAccountByDevice(Device.Id).Id, login.Payload()->UserId());
    EXPECT_EQ(Runtime.Preferences().GetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, -1), 1);
    // Looks through the body and every header value of each request, since a token could travel in
    // either.
    for (const auto& request : Server.Requests())
    {
        EXPECT_EQ(request.Body.find(DeviceIdAuthProvider::PlaceholderToken), std::string::npos);
        for (const auto& [name, value] : request.Headers)
            EXPECT_EQ(value.find(DeviceIdAuthProvider::PlaceholderToken), std::string::npos);
    }
}

TEST_F(AuthHandlerTest, LogoutRemovesOnlyTheTokensAndAFailedLogoutKeepsThem)
{
    SessionPtr session = Restore("device-one");
    // Queues a single fault: the first logout gets the 503, and the second one, with the same
    // session, goes through.
    Server.FailNext("/v2/session/logout", {TestSupport::LoopbackResponse::Json(R"({"message":"busy"})", 503)});
    auto failing = Handler.LogoutAsync(session);
    EXPECT_TRUE(Await(failing).Failed());
    EXPECT_EQ(Lines("[AuthHandler] Logout failed: "), 1);
    EXPECT_TRUE(Tokens.HasKey(AuthConstants::PLAYER_PREFS_AUTH_TOKEN));

    auto loggingOut = Handler.LogoutAsync(session);
    EXPECT_FALSE(Await(loggingOut).Failed());
    EXPECT_FALSE(Tokens.HasKey(AuthConstants::PLAYER_PREFS_AUTH_TOKEN));
    EXPECT_FALSE(Tokens.HasKey(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN));
    // The provider mark outlives the logout; only the two tokens are removed.
    EXPECT_TRUE(Runtime.Preferences().HasKey(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH));
}
