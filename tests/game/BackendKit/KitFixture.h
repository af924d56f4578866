#pragma once
// The backend kit against a loopback game server: a runtime on a manual clock, the engine's web
// client, the game-server client stand-in, the preference and token stores in a fresh data
// folder, and a kit root with the device-id provider. RunUntilDone pumps frames in real time
// while requests travel; Pause(seconds) jumps the manual clock for the kit's real-time waits.

#include "BackendKit/Authentication/Providers/DeviceIdAuthProvider.h"
#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/OmniraSDK.h"
#include "BackendKit/Logger/EngineLogger.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Log.h"
#include "engine/web/HttpClient.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/IDeviceIdentity.h"
#include "platform/gameserver/SecureTokenStore.h"
#include "support/LoopbackGameServer.h"
#include "support/WebFixture.h"

#include <memory>
#include <string>

namespace KitTestSupport
{

// The device's identifier as a test sets it.
class TestDeviceIdentity final : public Platform::IDeviceIdentity
{
public:
    std::string Id = "device-identifier-0001";
    std::string UniqueIdentifier() const override { return Id; }
};

class KitFixture : public TestSupport::WebFixture
{
protected:
    Engine::LogCapture Log;
    TestSupport::LoopbackGameServer Server;
    Platform::SecureTokenStore Tokens{DataFolder.Path / Platform::SecureTokenStore::FileName};
    TestDeviceIdentity Device;
    Zandori::Omnira::Core::KitPlatform Environment{Runtime, Runtime.Preferences(), Tokens, Device};
    std::shared_ptr<Platform::GameServerClient> Client = MakeClient(5.0);
    std::shared_ptr<Zandori::Omnira::Logger::ILogger> Logger =
        std::make_shared<Zandori::Omnira::Logger::EngineLogger>();
    std::shared_ptr<Engine::CancellationTokenSource> Cts = std::make_shared<Engine::CancellationTokenSource>();

    std::shared_ptr<Platform::GameServerClient> MakeClient(double timeoutSeconds)
    {
        Platform::GameServerClientOptions options;
        options.Scheme = "http";
        options.Host = "127.0.0.1";
        options.Port = Server.Port();
        options.ServerKey = Server.ServerKey();
        options.TimeoutSeconds = timeoutSeconds;
        return std::make_shared<Platform::GameServerClient>(Runtime, options);
    }

    std::unique_ptr<Zandori::Omnira::Core::OmniraSDK>
    MakeKit(std::shared_ptr<Zandori::Omnira::Authentication::Providers::IAuthProvider> provider = nullptr)
    {
        if (!provider)
            provider = std::make_shared<Zandori::Omnira::Authentication::Providers::DeviceIdAuthProvider>();
        return std::make_unique<Zandori::Omnira::Core::OmniraSDK>(Client, provider, Logger, Cts, std::string("skyvarn"),
                                                                  Environment);
    }

    // Waits for `task`, failing the test when it does not end within `realSeconds`.
    template <typename T> const T& Await(const Engine::Task<T>& task, double realSeconds = 10.0)
    {
        EXPECT_TRUE(RunUntilDone(task, realSeconds)) << "the task did not end";
        return task.Result();
    }

    // A kit logged in by a device login (restore from nothing).
    void LogIn(Zandori::Omnira::Core::OmniraSDK& kit)
    {
        auto authenticating = kit.Authenticator()->AuthenticateAsync();
        ASSERT_FALSE(Await(authenticating).Failed());
    }

    // Lines written so far containing `text`.
    int Lines(std::string_view text) const { return Log.Count(text); }
};

} // namespace KitTestSupport
