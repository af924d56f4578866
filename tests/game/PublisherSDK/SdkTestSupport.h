#pragma once
// A publisher SDK start against a real HTTPS loopback server: the plugin stand-in answers as a device would,
// the config server's host is the loopback server with its own certificate, and Restart begins a new run of the
// app on the same data folder (a second start) or on a fresh one.

#include "AdsService/GamePointAnalytics.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "platform/android/DeviceFacts.h"
#include "platform/android/PublisherPluginStandIn.h"

#include "engine/core/Clock.h"
#include "engine/runtime/Runtime.h"
#include "support/LoopbackHttpServer.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace SdkTestSupport
{

// The packaged configuration in content/publisher is for this game id and app version.
inline constexpr const char* GameId = "01J8ZQ4T6V9XKM3N5P7R2W0YBD";
inline constexpr const char* AppVersion = "1.0.0";
inline constexpr const char* Token = "3f6d2c1a-test-token-never-logged";

class SdkFixture : public ::testing::Test
{
protected:
    TestSupport::LoopbackHttpServer Server{TestSupport::LoopbackHttpServer::Scheme::Https};
    std::unique_ptr<TestSupport::TempDataFolder> Folder = std::make_unique<TestSupport::TempDataFolder>();
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Platform::PublisherPluginStandIn* Plugin = nullptr;
    BrisvaneSdkSettings Settings;

    void SetUp() override
    {
        Settings.gameId = GameId;
        Settings.configServerHost = "127.0.0.1:" + std::to_string(Server.Port());
        Settings.appToken = Token;
        Settings.caFile = Server.CertificateFile();
        Settings.requestConnectTimeoutSeconds = 1.0;
        Settings.requestTimeoutSeconds = 1.0;
        NewRun();
    }
    void TearDown() override
    {
        Runtime.reset();
        ResetStatics();
    }

    static void ResetStatics()
    {
        BrisvaneManager::ResetForNewRun();
        GamePointAnalytics::ResetForNewRun();
        BrisvaneConfig::remoteConfig = RemoteGameConfig{};
        BrisvaneConfig::gameId.clear();
    }

    // A new run of the app: the old runtime ends, the SDK's process-wide state starts over; the data folder
    // stays unless `freshInstall`.
    void NewRun(bool freshInstall = false, Platform::PublisherPluginStandIn::Settings plugin = {})
    {
        Runtime.reset();
        ResetStatics();
        if (freshInstall)
            Folder = std::make_unique<TestSupport::TempDataFolder>();
        Runtime = std::make_unique<Engine::Runtime>(TestSupport::TestRuntimeOptions(*Folder), &Clock);
        Platform::DeviceFacts& facts = Platform::DeviceFacts::Ensure(*Runtime);
        facts.AppVersion = AppVersion;
        facts.SystemLanguage = "en";
        Plugin = &Platform::PublisherPluginStandIn::Install(*Runtime, std::move(plugin));
    }

    void Frame()
    {
        Clock.Advance(1.0 / 60.0);
        Runtime->Loop().RunFrame(1.0f / 60.0f);
    }
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 10.0)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Starts the SDK and runs frames until it is initialised and its deferred events went out.
    bool Start()
    {
        Brisvane::Init(*Runtime, GameId, BrisvaneConfig::remoteConfig, Settings);
        bool ready = RunUntil([] { return Brisvane::initialized; });
        for (int i = 0; i < 3; ++i)
            Frame();
        return ready;
    }

    std::filesystem::path CachePath() const
    {
        return Folder->Path / (std::string("GameConfig_") + GameId + "_" + AppVersion);
    }
    std::string LookupPath() const { return std::string("/configs/version/") + GameId + "/" + AppVersion; }

    // The context of the first event of that name the plugin got, or "<none>".
    std::string ContextOf(const std::string& eventName) const
    {
        for (const auto& event : Plugin->Events())
            if (event.Name == eventName)
                return nlohmann::json::parse(event.Json).at("context").get<std::string>();
        return "<none>";
    }
};

} // namespace SdkTestSupport
