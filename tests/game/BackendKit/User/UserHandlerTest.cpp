#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/User/IUserHandler.h"
#include "BackendKit/User/UserConstants.h"
#include "game/BackendKit/KitFixture.h"

#include <gtest/gtest.h>

using namespace Zandori::Omnira;
using User::Payloads::UserMetadata;

namespace
{

class UserHandlerTest : public KitTestSupport::KitFixture
{
protected:
    std::unique_ptr<Core::OmniraSDK> Kit = MakeKit();
    // Payloads received by the update RPC, oldest first.
    std::vector<std::string> Sent;

    void SetUp() override
    {
        // Stores the payload as the account's new metadata, as well as recording it, so a later
        // refresh would see the update.
        Server.AddRpc(User::UserConstants::UPDATE_METADATA,
                      [this](const std::string& userId, const std::string& payload)
                      {
                          Sent.push_back(payload);
                          Server.SetMetadata(userId, payload);
                          return std::string("{}");
                      });
    }

    // Logs in with `metadata` already on the account, so the kit's cached account holds it.
    void LogInWithMetadata(const std::string& metadata)
    {
        // The login has to come first, because the user id that the metadata is stored under is
        // known only from the logged-in account. The refresh then replaces the cached account,
        // which was read before the metadata was set.
        LogIn(*Kit);
        Server.SetMetadata(Kit->Authenticator()->Account()->UserRecord->Id, metadata);
        auto refreshing = Kit->Authenticator()->RefreshAccountAsync();
        ASSERT_FALSE(Await(refreshing).Failed());
    }
};

} // namespace

TEST_F(UserHandlerTest, UpdatesMergeTheRequestIntoTheCachedMetadata)
{
    struct Case
    {
        const char* Name;
        const char* Cached;
        UserMetadata Request;
        const char* ExpectedSent;
    };
    // Request values are the override and then the last session. An absent override falls back to
    // the cached one and then to false, while an explicit false beats a cached true. An empty last
    // session counts as absent, so it keeps the cached map and cannot clear it. A filled one
    // replaces the map whole: cached "a" with requested "b" sends just "b". Cached keys match in
    // any letter case, and an unknown key such as "extra" is not sent on.
    const Case cases[] = {
        {"request empty keeps all",
         R"({"override":true,"last_session":{"a":"1"}})",
         {std::nullopt, UserMetadata::Variables{}},
         R"({"override":true,"last_session":{"a":"1"}})"},
        {"no override anywhere sends false",
         R"({"last_session":{"a":"1"}})",
         {std::nullopt, std::nullopt},
         R"({"override":false,"last_session":{"a":"1"}})"},
        {"no last session anywhere sends an empty object",
         R"({})",
         {std::nullopt, std::nullopt},
         R"({"override":false,"last_session":{}})"},
        {"a new last session replaces the old one whole",
         R"({"last_session":{"a":"1"}})",
         {std::nullopt, UserMetadata::Variables{{"b", "2"}}},
         R"({"override":false,"last_session":{"b":"2"}})"},
        {"the request's override wins",
         R"({"override":true})",
         {false, std::nullopt},
         R"({"override":false,"last_session":{}})"},
        {"keys in any case and unknown keys",
         R"({"OVERRIDE":true,"extra":5})",
         {std::nullopt, std::nullopt},
         R"({"override":true,"last_session":{}})"},
    };
    LogIn(*Kit);
    const std::string userId = Kit->Authenticator()->Account()->UserRecord->Id;
    for (const Case& c : cases)
    {
        Server.SetMetadata(userId, c.Cached);
        // Without this refresh the merge would start from the metadata of the previous case.
        auto refreshing = Kit->Authenticator()->RefreshAccountAsync();
        ASSERT_FALSE(Await(refreshing).Failed()) << c.Name;
        // Drops the previous case's payload, so that the size check below proves exactly one send
        // per update.
        Sent.clear();
        auto updating = Kit->UserHandler()->UpdateMetadataAsync(c.Request);
        ASSERT_FALSE(Await(updating).Failed()) << c.Name;
        ASSERT_EQ(Sent.size(), 1u) << c.Name;
        EXPECT_EQ(Sent[0], c.ExpectedSent) << c.Name;
    }
}

TEST_F(UserHandlerTest, SessionVariablesBecomeTheLastSession)
{
    std::vector<std::pair<std::string, std::string>> variables = {
        {"device_id", "d1"}, {"version", "1.0.0"}, {"test_group", "1"}};
    Kit->SetSessionVariables(&variables);
    // The cached override must survive an update that changes only the session variables.
    LogInWithMetadata(R"({"override":true})");
    auto updating = Kit->UserHandler()->UpdateSessionVariablesAsync();
    ASSERT_FALSE(Await(updating).Failed());
    ASSERT_EQ(Sent.size(), 1u);
    // The variables keep the order they were given in; sorted by name, "test_group" would come
    // before "version". The value "1" stays a string.
    EXPECT_EQ(Sent[0], R"({"override":true,"last_session":{"device_id":"d1","version":"1.0.0","test_group":"1"}})");
}

TEST_F(UserHandlerTest, NothingIsSentWithoutAnAccountOrWithUnreadableMetadata)
{
    // This part runs before login, so there is no account yet. Reading metadata then gives a
    // failed response and writes nothing to the log.
    Utility::Responses::Response<UserMetadata> before = Kit->UserHandler()->GetMetadata();
    EXPECT_EQ(Engine::Exception::MessageOf(before.Exception()), "Account or user is null");
    EXPECT_EQ(Log.Entries().size(), 0u);
    auto updating = Kit->UserHandler()->UpdateMetadataAsync({});
    EXPECT_EQ(Engine::Exception::MessageOf(Await(updating).Exception()),
              "[UserHandler] UpdateMetadataAsync failed to get existing metadata.");
    // No session variables were set on this kit, which is reported as a null session, both in the
    // response and as one warning line.
    auto noSession = Kit->UserHandler()->UpdateSessionVariablesAsync();
    EXPECT_EQ(Engine::Exception::MessageOf(Await(noSession).Exception()),
              "[UserHandler] Cannot update session variables: Session is null.");
    EXPECT_EQ(Lines("[Warning] [UserHandler] Cannot update session variables: Session is null."), 1);

    // From here on an account exists, but its metadata cannot be parsed. The response carries a
    // general message, and the details go to the error log.
    LogInWithMetadata("{broken");
    Utility::Responses::Response<UserMetadata> broken = Kit->UserHandler()->GetMetadata();
    EXPECT_EQ(Engine::Exception::MessageOf(broken.Exception()), "[UserHandler] GetMetadata failed.");
    EXPECT_EQ(Lines("[Error] [UserHandler] GetMetadata error : "), 1);
    // Values of the wrong kind are the metadata's own error, not the JSON library's.
    for (const char* metadata : {R"({"override":"yes"})", R"({"last_session":{"a":1}})"})
    {
        LogInWithMetadata(metadata);
        Utility::Responses::Response<UserMetadata> mistyped = Kit->UserHandler()->GetMetadata();
        ASSERT_TRUE(mistyped.Failed()) << metadata;
        // Searches the full text and not just the message, since the metadata's own error may sit
        // beneath the handler's general one.
        EXPECT_NE(Engine::Exception::FullText(mistyped.Exception()).find("[UserMetadata] "), std::string::npos)
            << Engine::Exception::FullText(mistyped.Exception());
    }
    EXPECT_TRUE(Sent.empty());
}
