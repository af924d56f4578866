/*
 * Checks account linking with a games service provider, which can link, and with the device
 * provider, which cannot. SignIn scripts what the games service returns: a status, a player id and
 * an access code. Linking signs in through the provider, sends the access code to the server as
 * the Google credential and then unlinks the account's other devices. The last test drives the
 * provider alone, without a kit or a server call.
 */
#include "BackendKit/Core/Systems/AccountLinkingSystem/AccountLinkingSystem.h"
#include "BackendKit/Authentication/Providers/PlayGamesAuthProvider.h"
#include "game/BackendKit/KitFixture.h"
#include "platform/gameserver/GamesServiceSignIn.h"

#include <gtest/gtest.h>

using namespace Zandori::Omnira;
using Authentication::Providers::PlayGamesAuthProvider;
using Core::Systems::AccountLinkingSystem::AccountLinkingSystem;
using Platform::SignInStatus;

namespace
{

class AccountLinkingSystemTest : public KitTestSupport::KitFixture
{
protected:
    // Tests change its outcome after a provider has been built on it and the provider follows, so
    // it must outlive them. As a fixture member it is destroyed after the kits and providers local
    // to a test.
    Platform::GamesServiceSignIn SignIn;

    std::string Message(const std::exception_ptr& error) { return Engine::Exception::MessageOf(error); }
};

} // namespace

TEST_F(AccountLinkingSystemTest, LinkingKeepsThisDeviceAndRemovesTheOthers)
{
    auto kit = MakeKit(std::make_shared<PlayGamesAuthProvider>(SignIn));
    auto linking = kit->CreateSystem<AccountLinkingSystem>();
    LogIn(*kit);
    auto session = kit->Authenticator()->TryGetSession();
    const std::string userId = session->UserId();
    Server.AddDevice(userId, "old-phone-1");
    Server.AddDevice(userId, "old-phone-2");
    SignIn.SetSignInOutcome(SignInStatus::Success, "gplayer-42", "google-access-code-7");

    // An account without a link is a successful check with the payload false, not a failed result.
    auto checking = linking->IsDeviceLinked(session);
    const auto& before = Await(checking);
    ASSERT_FALSE(before.Failed()) << Message(before.Exception());
    EXPECT_FALSE(before.Payload());

    auto link = linking->LinkAccountAsync(session);
    const auto& linked = Await(link);
    ASSERT_FALSE(linked.Failed()) << Message(linked.Exception());
    auto account = Server.GetAccount(userId);
    // The account holds the access code that was sent, not the player id "gplayer-42".
    EXPECT_EQ(account.GoogleId, "google-access-code-7");
    EXPECT_EQ(account.Devices, std::vector<std::string>{Device.Id});
    // The account had three devices, this one and two old phones. One unlink request goes out for
    // each of the other two.
    EXPECT_EQ(Server.RequestCount("/v2/account/unlink/device"), 2u);

    // The guest login of this device still reaches the linked account.
    EXPECT_EQ(Server.FindAccountByDevice(Device.Id).Id, userId);
    auto again = linking->IsDeviceLinked(session);
    EXPECT_TRUE(Await(again).Payload());
}

TEST_F(AccountLinkingSystemTest, AnAccountIsAlreadyLinkedOnlyWhenItHasAGoogleId)
{
    auto kit = MakeKit(std::make_shared<PlayGamesAuthProvider>(SignIn));
    auto linking = kit->CreateSystem<AccountLinkingSystem>();
    LogIn(*kit);
    auto session = kit->Authenticator()->TryGetSession();

    // The games service gives no player id and the account has no Google id: not linked yet,
    // so the link goes ahead.
    SignIn.SetSignInOutcome(SignInStatus::Success, "", "code-first");
    auto first = linking->LinkAccountAsync(session);
    const auto& linked = Await(first);
    ASSERT_FALSE(linked.Failed()) << Message(linked.Exception());
    // A different code is offered this time. The refusal names "code-first", the id the account
    // already holds.
    SignIn.SetSignInOutcome(SignInStatus::Success, "gplayer-1", "code-second");
    auto second = linking->LinkAccountAsync(session);
    std::string message = Message(Await(second).Exception());
    EXPECT_NE(message.find("The account is already linked to a Google account: code-first"), std::string::npos)
        << message;
    // Still the first link's request: the second call was refused before it sent one.
    EXPECT_EQ(Server.RequestCount("/v2/account/link/google"), 1u);
}

TEST_F(AccountLinkingSystemTest, TheDeviceProviderCannotLink)
{
    auto kit = MakeKit();
    auto linking = kit->CreateSystem<AccountLinkingSystem>();
    LogIn(*kit);
    auto session = kit->Authenticator()->TryGetSession();
    // Taken after the login, so that any request made by the link attempt would show.
    size_t requests = Server.Requests().size();

    auto link = linking->LinkAccountAsync(session);
    EXPECT_EQ(Message(Await(link).Exception()),
              "[AccountLinkingSystem] Failed to link account using current provider: 'DeviceIdAuthProvider'. "
              "LinkAccountAsync: Engine::NotSupportedException: Unsupported authentication provider for linking.");
    // The provider is rejected before anything is sent. The check below differs: it reads the
    // account first and rejects the provider afterwards.
    EXPECT_EQ(Server.Requests().size(), requests);

    auto check = linking->IsDeviceLinked(session);
    const auto& checked = Await(check);
    EXPECT_FALSE(checked.Payload());
    EXPECT_NE(Message(checked.Exception())
                  .find("IsDeviceLinked: Engine::Exception: Unsupported authentication "
                        "provider for account linking check."),
              std::string::npos);
    EXPECT_EQ(Server.RequestCount("/v2/account"), 2u); // the login's read and the check's one
}

TEST_F(AccountLinkingSystemTest, TheGamesServiceProviderReportsEachStepOfItsSignIn)
{
    // Constructing the provider already activates the games service, and the second argument
    // switches its debug logging on.
    PlayGamesAuthProvider provider(SignIn, true);
    EXPECT_TRUE(SignIn.IsActivated());
    EXPECT_TRUE(SignIn.DebugLogging());
    EXPECT_FALSE(provider.Authenticated());

    SignIn.SetSignInOutcome(SignInStatus::Canceled, "p", "code");
    auto canceled = provider.Authenticate();
    // The scripted sign-in finishes inside the call, so the result is read without running frames.
    EXPECT_EQ(Message(canceled.Result().Exception()), "Authentication failed with status: Canceled");
    // A code was scripted, but after a cancelled sign-in the provider does not ask for it.
    EXPECT_EQ(SignIn.AccessRequestCount(), 0);
    EXPECT_EQ(Lines("Authentication failed with status: Canceled"), 1);

    SignIn.SetSignInOutcome(SignInStatus::Success, "player-9", "code-9");
    auto signedIn = provider.Authenticate();
    EXPECT_FALSE(signedIn.Result().Failed());
    EXPECT_EQ(provider.Token(), "code-9");
    EXPECT_EQ(provider.UserId(), "player-9");
    EXPECT_EQ(provider.Credentials().Token, "code-9");
    // The credentials carry the token alone; the Game Center part stays unset for this provider.
    EXPECT_FALSE(provider.Credentials().GameCenter.PlayerId.has_value());

    // A later failed sign-in keeps the earlier token.
    SignIn.SetSignInOutcome(SignInStatus::Success, "player-9", "");
    // A sign-in with status Success but an empty code counts as failed, since there is no token to
    // use.
    auto empty = provider.Authenticate();
    EXPECT_EQ(Message(empty.Result().Exception()), "Failed to retrieve token");
    EXPECT_TRUE(provider.Authenticated());
    EXPECT_EQ(provider.Token(), "code-9");
}
