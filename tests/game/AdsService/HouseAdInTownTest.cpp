/*
 * Plays a house ad through the real town scene, from the debug panel's button to the close button.
 * A loopback HTTPS server gives the ad's description, its video and the answer to the impression
 * event, and the display fetches them with a client that accepts the server's certificate. The
 * display starts only when the SDK counts as initialized, so the test prepares the client and the
 * settings first and sets that flag last. Network work runs in real time, so waiting mixes game
 * frames with short sleeps.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "AdNetwork/Core/AdServiceConfig.h"
#include "AdNetwork/Core/Interstitials/VORUR.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "AdsService/AdDisplayService.h"
#include "AdsService/AdDisplayServiceUtil.h"
#include "Composition/DebugPanel.h"
#include "GameSystems/DebugService/DebugService.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "support/LoopbackHttpServer.h"
#include "tests/game/AdNetwork/TestCreative.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/widgets/Button.h"
#include "engine/web/HttpClient.h"

#include <thread>

namespace
{

using namespace Zandori::AdService;
using TestSupport::LoopbackResponse;

// The town as the game loads it, with a loopback ad network: the debug panel's house-ad button shows
// the popup over the town with the video's sound, and the close button ends it.
class HouseAdInTownTest : public TestSupport::ActorSceneFixture
{
protected:
    TestSupport::LoopbackHttpServer Server{TestSupport::LoopbackHttpServer::Scheme::Https};
    std::unique_ptr<Engine::HttpClient> Client;

    void SetUp() override
    {
        // The server uses its own certificate, so the client is given that file to check against.
        // A client without it would reject the connection.
        Client = std::make_unique<Engine::HttpClient>(Runtime,
                                                      Engine::HttpClientOptions{.CaFile = Server.CertificateFile()});
        Core::AdServiceConfig::API_PROD_URL = Server.Url("/");
        Server.Route("GET", "/v.mp4", LoopbackResponse::Text(TestSupport::TestCreativeBytes(true)));
        // Put together at run time because the server's address is known only once it runs. The
        // promo_url leads back to the video route above, so the whole ad comes from this one
        // server.
        Server.Route("POST", "/v1/ad-network",
                     LoopbackResponse::Json(
                         R"({"promo_url":")" + Server.Url("/v.mp4") +
                         R"(","android_redirect_url":"https://play.google.com/store/apps/details?id=com.other",)"
                         R"("ios_redirect_url":"i","media_type":"video/mp4","asset":"h","orig_asset_id":"h",)"
                         R"("orientation":"landscape","template":{"name":"t","placement":"popup",)"
                         R"("popup":{"enabled":true},"native":{}}})"));
        Server.Route("POST", "/v1/events", LoopbackResponse::Json("{}"));
        Core::Interstitials::VORURCache::Configure(*Client, DataFolder.Path / "cache");
        // Both reachability checks are replaced, so the result does not depend on the network of
        // the machine running the test.
        Core::Interstitials::VORUR::SetReachability([] { return true; });
        AdDisplayServiceUtil::Reachable = [] { return true; };
        BrisvaneManager::deviceId = "dev-1";
    }
    void TearDown() override
    {
        // The scene goes first, so its components are gone before the hooks, events and settings
        // they use are cleared. These are static and would otherwise reach the next test.
        Runtime.Scenes().UnloadActive();
        Core::Interstitials::VORUR::Reset();
        Core::Interstitials::VORUR::UnsubscribeAllEvents();
        Core::Interstitials::VORUR::SetReachability({});
        AdDisplayServiceUtil::Reachable = {};
        BrisvaneManager::initialized = false;
        BrisvaneManager::deviceId.reset();
        BrisvaneRemoteConfig::crossPromoConfig = {};
    }
    // Frame moves game time, while the sleep gives the server and the client real time to exchange
    // data. With 3000 rounds of at least 2 ms, it waits at least 6 s before giving up.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
};

TEST_F(HouseAdInTownTest, TheDebugPanelShowsTheHouseAdOverTheTownAndItsCloseButtonEndsIt)
{
    // A second launch: the ad policy starts the house-ad display from then on.
    Runtime.Preferences().SetInt("AppLaunchCount", 1);
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Contexts.ProjectContainer().Resolve<DebugService>().DebugOn = true;
    AdDisplayService* display = Find<AdDisplayService>("HouseAd");
    DebugPanel* panel = Find<DebugPanel>("DebugPanel");
    ASSERT_NE(display, nullptr);
    ASSERT_NE(panel, nullptr);
    // Possible only after the load, since the display comes with the scene, and needed before the
    // SDK flag is set, so that its first request already uses this client.
    display->SetHttpClient(Client.get());
    Frame();
    EXPECT_FALSE(display->IsPopupShown());

    BrisvaneRemoteConfig::crossPromoConfig.disableCrossPromo = false;
    // This opens the gate, so everything the display needs must be set by now.
    BrisvaneManager::initialized = true;
    ASSERT_TRUE(RunUntil([&] { return display->IsInitialized(); }));
    panel->Open();
    panel->houseAdButton.Get()->Press();
    // The press only starts the work; the task tells when the ad has been fetched and shown.
    ASSERT_TRUE(RunUntil([&] { return panel->HouseAdTask().IsCompleted(); }));
    EXPECT_TRUE(display->IsPopupShown());
    EXPECT_TRUE(display->videoAudioSource.Get()->IsPlaying());
    // The post arrives at the server some time after the popup shows, so it is waited for. The
    // count must be exactly one.
    EXPECT_TRUE(RunUntil([&] { return Server.RequestCount("/v1/events") == 1; })) << "the impression is posted";

    // 360 frames are six seconds at 60 frames a second, one more than the close button needs to
    // appear.
    Frames(6 * 60);
    ASSERT_TRUE(display->closeAdButton.Get()->GetGameObject().ActiveInHierarchy()) << "after 5 s";
    display->closeAdButton.Get()->Press();
    // No frame runs after the press, so the popup and its sound must end within the press itself.
    EXPECT_FALSE(display->IsPopupShown());
    EXPECT_FALSE(display->videoAudioSource.Get()->IsPlaying());
}

} // namespace
