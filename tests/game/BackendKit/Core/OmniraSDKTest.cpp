/*
 * Covers the kit's root: its argument checks, the registry of systems, disposal, and calls still
 * running when their owners go away. Small systems defined here go through the same creation path
 * as the real storage system and record their disposal in a shared list. Creation checks the
 * parameter count, then their types, then runs the constructor, and each stage reports failure in
 * its own way. The last test holds answers back on the server, so that objects can be destroyed
 * while requests are open.
 */
#include "BackendKit/Core/OmniraSDK.h"
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Core/ServerRecord.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/CloudStorageSystem.h"
#include "BackendKit/User/IUserHandler.h"
#include "BackendKit/User/UserConstants.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/FormatException.h"
#include "engine/core/error/InvalidOperationException.h"
#include "game/BackendKit/KitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive and alias stay in this file when files share a translation unit.
namespace OmniraSDKTests
{

using namespace Zandori::Omnira;
using Core::IOmniraSDK;
using Core::IOmniraSystem;
using Core::Systems::CloudStorageSystem::CloudStorageSystem;
namespace Requests = Core::Systems::CloudStorageSystem::Requests;

namespace
{

// Stand-ins for the live-ops systems, built the way the registry builds those.
class LoggingSystem : public IOmniraSystem
{
public:
    // A null list means that disposals are not recorded, which is what LeaderboardSystem uses.
    explicit LoggingSystem(std::vector<std::string>* disposed = nullptr) : _disposed(disposed) {}
    void Initialize() override {}
    void Dispose() override
    {
        if (_disposed)
            _disposed->push_back(SystemId());
    }

private:
    std::vector<std::string>* _disposed;
};
// Global because the registry builds the systems from the root and the given parameters, leaving
// no way to pass a list in. The fixture empties it before each test.
std::vector<std::string> gDisposed;

// Takes two custom parameters and refuses a null root or an empty host, which gives the tests a
// constructor that can fail.
class SurveySystem final : public LoggingSystem
{
public:
    SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey) : LoggingSystem(&gDisposed)
    {
        if (!sdk)
            throw Engine::ArgumentNullException("sdk");
        // The text is passed as the parameter name, so it reappears inside "(Parameter '...')" in
        // the translated message checked further down.
        if (host.empty())
            throw Engine::ArgumentNullException("No Survey host url provided.");
        Host = host;
        Key = apiKey;
    }
    std::string SystemId() const override { return "SurveySystem"; }
    std::string Host, Key;
};

class RewardPassSystem final : public LoggingSystem
{
public:
    explicit RewardPassSystem(IOmniraSDK*) : LoggingSystem(&gDisposed) {}
    std::string SystemId() const override { return "RewardPassSystem"; }
};

class LeaderboardSystem final : public LoggingSystem
{
public:
    explicit LeaderboardSystem(IOmniraSDK*) {}
    std::string SystemId() const override { return "LeaderboardSystem"; }
};

class OmniraSDKTest : public KitTestSupport::KitFixture
{
protected:
    std::unique_ptr<Core::OmniraSDK> Kit = MakeKit();

    void SetUp() override { gDisposed.clear(); }

    // Returns the message of the expected exception type. Another kind of exception, or none,
    // gives a text that cannot match, so the comparison fails and shows what happened.
    template <typename E> std::string ThrownBy(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const E& error)
        {
            return error.what();
        }
        catch (const std::exception& other)
        {
            return std::string("wrong kind: ") + Engine::Exception::FullText(other);
        }
        return "nothing thrown";
    }
};

} // namespace

TEST_F(OmniraSDKTest, TheConstructorNamesTheFirstMissingArgument)
{
    auto provider = std::make_shared<Authentication::Providers::DeviceIdAuthProvider>();
    using Args =
        std::tuple<std::shared_ptr<Platform::IGameServerClient>, decltype(provider), std::shared_ptr<Logger::ILogger>,
                   std::shared_ptr<Engine::CancellationTokenSource>, std::optional<std::string>>;
    // The first row lacks everything and expects "client", which shows that the client is checked
    // first. The other rows leave out one argument each, so the reported name can only come from
    // that one.
    const std::pair<Args, const char*> cases[] = {
        {{nullptr, nullptr, nullptr, nullptr, std::nullopt}, "client"},
        {{Client, nullptr, Logger, Cts, "g"}, "authProvider"},
        {{Client, provider, nullptr, Cts, "g"}, "logger"},
        {{Client, provider, Logger, nullptr, "g"}, "cts"},
        {{Client, provider, Logger, Cts, std::nullopt}, "gameId"},
    };
    for (const auto& [args, name] : cases)
    {
        try
        {
            Core::OmniraSDK kit(std::get<0>(args), std::get<1>(args), std::get<2>(args), std::get<3>(args),
                                std::get<4>(args), Environment);
            ADD_FAILURE() << name;
        }
        catch (const Engine::ArgumentNullException& error)
        {
            EXPECT_EQ(error.ParamName(), name);
        }
    }
    EXPECT_EQ(MakeKit()->GameId(), "skyvarn");
}

TEST_F(OmniraSDKTest, SystemsAreCreatedOncePerTypeWithTheirParameters)
{
    auto storage = Kit->CreateSystem<CloudStorageSystem>();
    EXPECT_EQ(Kit->TryGetSystem<CloudStorageSystem>(), storage);
    EXPECT_EQ(ThrownBy<Engine::ArgumentException>([&] { Kit->CreateSystem<CloudStorageSystem>(); }),
              "[OmniraSDK] System of type CloudStorageSystem is already registered.Use "
              "TryGetSystem<CloudStorageSystem>() to retrieve it.");
    // The refused second creation leaves the first system registered.
    EXPECT_EQ(Kit->TryGetSystem<CloudStorageSystem>(), storage);

    // The parameters are wrapped as `std::string` explicitly; a bare literal would be stored as a
    // `const char*`, a different type.
    auto survey = Kit->CreateSystem<SurveySystem>({std::string("https://surveys.invalid"), std::string("key")});
    EXPECT_EQ(survey->Host, "https://surveys.invalid");
    EXPECT_EQ(Lines("[Info] [OmniraSDK] System 'SurveySystem' added."), 1);
}

TEST_F(OmniraSDKTest, TheInterfacesCreateAndFindSystemsByType)
{
    IOmniraSDK& root = *Kit;
    auto storage = root.CreateSystem<CloudStorageSystem>();
    EXPECT_EQ(root.TryGetSystem<CloudStorageSystem>(), storage);
    EXPECT_THROW(root.CreateSystem<CloudStorageSystem>(), Engine::ArgumentException);

    // The initializer builds without registering; the root finds only what it registered.
    Core::SystemInitializer built;
    // Goes through the interface reference, so the interface's own `Create` template is the one
    // called, as with `root` above.
    Core::ISystemInitializer& initializer = built;
    const IOmniraSDK::SystemParameters parameters{std::string("https://surveys.invalid"), std::string("key")};
    auto survey = initializer.Create<SurveySystem>(&root, &parameters);
    EXPECT_EQ(survey->Host, "https://surveys.invalid");
    // The system exists and works, yet the root does not know it, because only the root's
    // CreateSystem registers.
    EXPECT_EQ(root.TryGetSystem<SurveySystem>(), nullptr);
    EXPECT_THROW(initializer.Create<SurveySystem>(nullptr, &parameters), Engine::ArgumentNullException);
}

TEST_F(OmniraSDKTest, WrongParametersAndFailingConstructorsAreTranslated)
{
    // One parameter where two are needed: the count is refused before the constructor runs.
    EXPECT_EQ(ThrownBy<Engine::InvalidOperationException>(
                  [&] { Kit->CreateSystem<SurveySystem>({std::string("https://surveys.invalid")}); }),
              "An unexpected error occurred while creating SurveySystem: SurveySystem requires 2 parameters: host "
              "url, apiKey.");
    EXPECT_EQ(ThrownBy<Engine::InvalidOperationException>([&] { Kit->CreateSystem<RewardPassSystem>({1}); }),
              "An unexpected error occurred while creating RewardPassSystem: RewardPassSystem does not support "
              "additional custom parameters.");
    // The count is right but both values are integers, so no constructor fits. `rfind` from
    // position 0 finds the text only as a prefix and gives `npos` otherwise.
    EXPECT_NE(ThrownBy<Engine::ArgumentException>(
                  [&] {
                      Kit->CreateSystem<SurveySystem>({1, 2});
                  })
                  .rfind("No suitable constructor found for type SurveySystem. Error: ", 0),
              std::string::npos);
    try
    {
        Kit->CreateSystem<SurveySystem>({std::string(), std::string("key")});
        ADD_FAILURE() << "an empty host was accepted";
    }
    catch (const Engine::ArgumentException& error)
    {
        // Count and types are fine here, so the constructor runs and throws. Its exception is
        // wrapped: the outer message quotes it, and the inner exception keeps its type, which the
        // rethrow checks.
        EXPECT_EQ(error.BareMessage(), "Error instantiating SurveySystem. Inner exception: Value cannot be null. "
                                       "(Parameter 'No Survey host url provided.')");
        EXPECT_THROW(std::rethrow_exception(error.InnerException()), Engine::ArgumentNullException);
    }
    // None of the failed attempts left a system behind under this type.
    EXPECT_EQ(Kit->TryGetSystem<SurveySystem>(), nullptr);
}

TEST_F(OmniraSDKTest, LookupDisposalAndSessionVariables)
{
    EXPECT_EQ(Kit->TryGetSystem<LeaderboardSystem>(), nullptr);
    EXPECT_EQ(Lines("[Warning] [OmniraSDK] System of type LeaderboardSystem not found."), 1);

    Kit->CreateSystem<RewardPassSystem>();
    Kit->CreateSystem<SurveySystem>({std::string("h"), std::string("k")});
    Kit->Dispose();
    // Each system is disposed once, and comparing the vectors checks the order too.
    EXPECT_EQ(gDisposed, (std::vector<std::string>{"RewardPassSystem", "SurveySystem"}));
    EXPECT_EQ(Lines("[Info] [OmniraSDK] OmniraSDK Disposed."), 1);
    // Dispose also empties the registry; otherwise creating this type again would throw the
    // "already registered" exception.
    EXPECT_NO_THROW(Kit->CreateSystem<RewardPassSystem>());

    std::vector<std::pair<std::string, std::string>> none;
    // The handler's refusal comes back as an exception, with the root's own prefix in front of the
    // handler's text.
    EXPECT_EQ(ThrownBy<Engine::InvalidOperationException>([&] { Kit->SetSessionVariables(&none); }),
              "[OmniraSDK] Failed to set session variables: [AuthHandler] Session variables cannot be null.");
}

TEST_F(OmniraSDKTest, TheServerRecordInUseIsAlwaysProduction)
{
    // The local entry is complete and `UseLocal` is true, so only a rule that ignores both can
    // return the production host.
    Core::ServerRecord record = Core::ServerRecord::Parse(
        R"({"Local":{"Protocol":"http","Host":"127.0.0.1","Port":7350,"Key":"local"},
            "Production":{"Protocol":"https","Host":"game.invalid","Port":443,"Key":"prod"},"UseLocal":true})",
        "ServerRecord.json");
    EXPECT_EQ(record.Config().Host, "game.invalid");
    EXPECT_EQ(record.Config().Port, 443);
    // A port given as text and a root that is not an object are both format errors.
    EXPECT_THROW(Core::ServerRecord::Parse(R"({"Production":{"Port":"x"}})", "bad.json"), Engine::FormatException);
    EXPECT_THROW(Core::ServerRecord::Parse("[1]", "bad.json"), Engine::FormatException);
}

TEST_F(OmniraSDKTest, DestroyingTheRootOrAHandlerMidRequestLetsTheCallsEnd)
{
    using TestSupport::LoopbackResponse;
    LogIn(*Kit);
    Server.AddRpc(User::UserConstants::UPDATE_METADATA, [](const std::string&, const std::string&) { return "{}"; });
    // Holds each answer back by 0.3, so the requests are still open when their owners are
    // destroyed below.
    auto late = [](LoopbackResponse answer) { return LoopbackResponse::Delayed(std::move(answer), 0.3); };
    Server.FailNext("/v2/account", {late(LoopbackResponse::Json(R"({"message":"busy"})", 503))});
    Server.FailNext("/v2/rpc/" + std::string(User::UserConstants::UPDATE_METADATA),
                    {late(LoopbackResponse::Json(R"({"message":"busy"})", 503))});
    Server.FailNext("/v2/storage", {late(LoopbackResponse::Json(R"({"acks":[]})"))});

    auto refreshing = Kit->Authenticator()->RefreshAccountAsync();
    auto updating = Kit->UserHandler()->UpdateMetadataAsync({std::nullopt, User::Payloads::UserMetadata::Variables{}});
    auto storage = Kit->CreateSystem<CloudStorageSystem>();
    storage->Initialize();
    std::vector<Requests::StorageEntry> entries{Requests::StorageEntry("s", "k", "v", std::nullopt)};
    auto saving = storage->SaveAsync(Requests::SaveStorageObjectRequest(entries));
    // Drops only the test's own reference; the root still holds the system it registered until
    // `Kit.reset()`.
    storage.reset();

    // A second root in the middle of its first login.
    auto other = MakeKit();
    Server.FailNext("/v2/account/authenticate/device", {late(LoopbackResponse::Json(R"({"message":"busy"})", 503))});
    auto authenticating = other->Authenticator()->AuthenticateAsync();

    // A handler of the caller's own, built on the kit and dropped mid-call.
    auto handler = std::make_shared<Core::RpcHandler>(Logger, Client, Kit->Authenticator());
    auto sending = handler->SendRequest(User::UserConstants::UPDATE_METADATA, std::nullopt, {});
    handler.reset();

    // Both roots go while their calls are waiting. The tasks are held in local variables, so their
    // results can still be awaited.
    Kit.reset();
    other.reset();
    EXPECT_TRUE(Await(refreshing).Failed());
    // One busy answer was queued for this RPC, while this call and `sending` both use it.
    // Whichever gets the 503 must try again after the root is gone, and both must end well.
    EXPECT_FALSE(Await(updating).Failed());
    EXPECT_TRUE(Await(saving).Failed());
    // The first login is answered with a 503, so success needs another attempt after a pause. The
    // longer limit leaves room for that.
    EXPECT_FALSE(Await(authenticating, 30.0).Failed());
    EXPECT_FALSE(Await(sending).Failed());
}

} // namespace OmniraSDKTests
