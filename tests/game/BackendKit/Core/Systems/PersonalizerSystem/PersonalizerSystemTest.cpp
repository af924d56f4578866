/*
 * Checks that a configuration fetched by version and name is converted into a type the caller
 * supplies, and that each kind of bad reply gives a failed result with its own text. The fixture's
 * RPC handler returns whatever the test has put in Reply and records the request bodies. Most
 * tests set Reply, start a call through Get and await it, and Failure bundles these steps for
 * replies that must not succeed.
 */
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerSystem.h"
#include "engine/async/CancellationTokenSource.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace PersonalizerSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::PersonalizerSystem;

namespace
{

// The defaults matter: they show which fields a reply has left untouched.
struct TownConfig
{
    int a = 0;
    std::string greeting = "hello";
};

// The JSON library finds this function by argument-dependent lookup, so it must stay in the same
// namespace as TownConfig.
void from_json(const nlohmann::ordered_json& json, TownConfig& config)
{
    // A missing key keeps the present value, but a key of the wrong type throws. The test with
    // "a":"many" relies on that throw.
    config.a = json.value("a", config.a);
    config.greeting = json.value("greeting", config.greeting);
}

class PersonalizerSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<PersonalizerSystem> Personalizer;
    std::string Reply;
    // Filled before the handler can throw, so its size counts the calls that reached the handler.
    std::vector<std::string> Bodies;

    void SetUp() override
    {
        Personalizer = Kit->CreateSystem<PersonalizerSystem>();
        Server.AddRpc("omnira/personalizer/config/get",
                      [this](const std::string&, const std::string& payload)
                      {
                          Bodies.push_back(payload);
                          if (Reply == "throw")
                              throw std::runtime_error("config store down");
                          return Reply;
                      });
    }
    // Version and name are fixed, so tests vary the reply and the token alone.
    Engine::Task<Utility::Responses::Response<TownConfig>> Get(Engine::CancellationToken ct = {})
    {
        return Personalizer->GetConfig<TownConfig>(
            Requests::GetPersonalizerConfigRequest(std::string("1.2.3"), std::string("town")), ct);
    }
    // Expects the call to fail and returns the message. The reply is added to the test output
    // because callers loop over several.
    std::string Failure(const std::string& reply)
    {
        Reply = reply;
        auto getting = Get();
        const auto& config = Await(getting);
        EXPECT_TRUE(config.Failed()) << reply;
        return Message(config.Exception());
    }
};

} // namespace

TEST_F(PersonalizerSystemTest, ConvertsTheConfigObjectIntoTheCallersType)
{
    LogIn(*Kit);
    // The reply's version differs from the requested 1.2.3 and is accepted all the same. Unknown
    // keys, inside the config and beside it, are ignored.
    Reply = R"({"version":"9.9.9","config":{"a":1,"unknown":[1]},"other":true})";
    auto getting = Get();
    const auto& config = Await(getting);
    ASSERT_FALSE(config.Failed()) << Message(config.Exception());
    EXPECT_EQ(config.Payload().a, 1);
    EXPECT_EQ(config.Payload().greeting, "hello");
    EXPECT_EQ(Bodies.back(), R"({"version":"1.2.3","config_name":"town"})");

    // No cache: a second call asks again.
    auto again = Get();
    Await(again);
    EXPECT_EQ(Bodies.size(), 2u);
}

// Three stages are told apart by their messages: the shape of the reply, an empty config, and the
// conversion into the caller's type.
TEST_F(PersonalizerSystemTest, RepliesOfTheWrongShapeOrTypeAreFailedResults)
{
    LogIn(*Kit);
    const std::string schema = "[PersonalizerSystem] GetConfig Invalid payload JSON schema.";
    // The version must be present and be a string, and the config must be present and be an
    // object. Each reply breaks at least one of these rules.
    for (const char* reply : {R"({"version":1,"config":{"a":1}})", R"({"version":"1.0.0","config":[1]})", "null",
                              R"({"config":{"a":1}})", R"({"version":"1.0.0","config":null})", "[]"})
        EXPECT_EQ(Failure(reply), schema);
    // An empty object has the right shape, so it gets past the schema check and is turned down by
    // the next one.
    EXPECT_EQ(Failure(R"({"version":"1.0.0","config":{}})"),
              "[PersonalizerSystem] GetConfig Config payload is empty or not a valid object.");

    // Shape and content pass here, and the failure comes from from_json, where "many" can't be
    // read as an int.
    Reply = R"({"version":"1.0.0","config":{"a":"many"}})";
    auto converting = Get();
    const auto& converted = Await(converting);
    EXPECT_EQ(Message(converted.Exception()),
              "[PersonalizerSystem] DeserializeConfigResponse Failed to convert JObject to requested config type.");
    try
    {
        // The result holds an exception pointer, so it has to be rethrown to reach the inner
        // exception, which keeps the cause of the failed conversion.
        std::rethrow_exception(converted.Exception());
    }
    catch (const Engine::Exception& error)
    {
        EXPECT_NE(error.InnerException(), nullptr);
    }
}

TEST_F(PersonalizerSystemTest, TheRequestRefusesBadVersionsAndEmptyNames)
{
    const std::string format =
        "Version must be in format 'major.minor.patch' with non-negative integers (e.g., '2.0.1')|version";
    auto build = [](std::optional<std::string> version, std::optional<std::string> name)
    { return ArgumentErrorOf([&] { Requests::GetPersonalizerConfigRequest(version, name); }); };
    // In order: too few parts, a leading zero, too many parts, a negative part, a prefix, and a
    // trailing space.
    for (const char* version : {"1.0", "01.0.0", "1.0.0.0", "1.-1.0", "v1.0.0", "1.0.0 "})
        EXPECT_EQ(build(version, "c"), format) << version;
    // A lone zero is a valid part, as are numbers of several digits. ArgumentErrorOf answers "no
    // error" when nothing is thrown.
    for (const char* version : {"0.0.0", "10.20.30"})
        EXPECT_EQ(build(version, "c"), "no error") << version;
    EXPECT_EQ(build(std::nullopt, "c"), "Version cannot be null or empty|version");
    EXPECT_EQ(build("", "c"), "Version cannot be null or empty|version");
    EXPECT_EQ(build("1.0.0", ""), "ConfigName cannot be null or empty|configName");
    // The name is tested for being empty and nothing more, so a single space passes.
    EXPECT_EQ(build("1.0.0", " "), "no error");
}

TEST_F(PersonalizerSystemTest, SessionServerAndCancellationFailuresAreFailedResults)
{
    // Runs before LogIn on purpose. The empty Bodies below shows that the call was stopped before
    // it reached the handler.
    EXPECT_TRUE(Failure("{}").starts_with(
        "Session is invalid or expired for [PersonalizerApiClient]. GetPersonalizerConfigAsync: "));
    EXPECT_TRUE(Bodies.empty());
    LogIn(*Kit);
    const std::string failed =
        "[PersonalizerApiClient] GetPersonalizerConfigAsync Failed to retrieve Personalizer configuration. ";
    EXPECT_TRUE(Failure("throw").starts_with(failed));
    // A reply that isn't JSON gives the same opening text as an error on the server, so callers
    // can't tell the two apart by it.
    EXPECT_TRUE(Failure("{not json").starts_with(failed));
    Engine::CancellationTokenSource cts;
    // The token is cancelled before the call starts, so no timing is involved.
    cts.Cancel();
    auto cancelled = Get(cts.Token());
    EXPECT_TRUE(Message(Await(cancelled).Exception())
                    .starts_with("[PersonalizerApiClient] GetPersonalizerConfigAsync request was canceled: "));

    Personalizer->Initialize();
    EXPECT_EQ(Lines("[Info] [PersonalizerSystem] Initialized."), 1);
}

} // namespace PersonalizerSystemTests
