#include "AdsService/AdDisplayService.h"
#include "AdNetwork/Core/AdServiceConfig.h"
#include "AdNetwork/Core/Interstitials/VORUR.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "AdNetwork/Core/MainThreadDispatcher.h"
#include "AdsService/AdDisplayServiceUtil.h"
#include "AdsService/ButtonPulser.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/error/InvalidOperationException.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "platform/android/AdActivityStandIn.h"
#include "platform/android/StoreLauncherStandIn.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebFixture.h"
#include "tests/game/AdNetwork/TestCreative.h"

#include <gtest/gtest.h>

namespace
{

using namespace Zandori::AdService;
using Core::Interstitials::VORUR;
using TestSupport::LoopbackResponse;

// Builds the server's answer for one ad. `asset` fills both asset fields and also names the ad's
// unit and its cached creative, so tests that must not share either pass a name of their own. The
// redirect address stays the same for each ad, and the title "Sky" is what the popup should show.
std::string AdJson(const std::string& url, const std::string& mediaType, const std::string& placement,
                   const std::string& asset = "house-1")
{
    return R"({"promo_url":")" + url +
           R"(","android_redirect_url":"https://play.google.com/store/apps/details?id=com.other",)"
           R"("ios_redirect_url":"i","ios_store_id":"1","bundles":{"android_bundle_id":"com.other"},"media_type":")" +
           mediaType + R"(","asset":")" + asset + R"(","orig_asset_id":")" + asset +
           R"(","orientation":"portrait","template":{"name":"t","placement":")" + placement +
           R"(","popup":{"enabled":true,"allow_close_outside_screen":true,"visuals":{"title":"Sky"}},)"
           R"("native":{"enabled":true}}})";
}

class AdDisplayServiceTest : public TestSupport::WebFixture
{
protected:
    TestSupport::LoopbackHttpServer Server{TestSupport::LoopbackHttpServer::Scheme::Https};
    // Must stay declared after Server: members are initialised in declaration order, and this one
    // reads the server's certificate file so that the client accepts its https addresses.
    Engine::HttpClient Client{Runtime, {.CaFile = Server.CertificateFile()}};
    Engine::LogCapture Log;
    Platform::AdActivityStandIn* Activity = nullptr;
    AdDisplayService* Display = nullptr;
    Engine::GameObject* Popup = nullptr;
    Engine::Button *Redirect = nullptr, *Close = nullptr, *Overlay = nullptr;
    Engine::RawImage* Image = nullptr;
    Engine::AudioSource* Sound = nullptr;
    Engine::Text* Title = nullptr;
    ButtonPulser* Pulser = nullptr;
    // What the display reported, in order. Tests compare the whole list, so an extra or repeated
    // event fails them as surely as a missing one.
    std::vector<std::string> Events;

    // Sets the static services up first and builds the scene after them, so that the display finds
    // the server address, reachability and publisher state in place from its first frame.
    void SetUp() override
    {
        Core::AdServiceConfig::API_PROD_URL = Server.Url("/");
        Server.Route("GET", "/v.mp4", LoopbackResponse::Text(TestSupport::TestCreativeBytes(true)));
        Core::Interstitials::VORURCache::Configure(Client, DataFolder.Path / "cache");
        // Reachability is asked in two places, the SDK and the display's helper, so both need an
        // answer that does not depend on the machine's network.
        VORUR::SetReachability([] { return true; });
        AdDisplayServiceUtil::Reachable = [] { return true; };
        Activity = &Platform::AdActivityStandIn::Install(Runtime);
        BrisvaneManager::initialized = true;
        BrisvaneRemoteConfig::crossPromoConfig.disableCrossPromo = false;

        Engine::Scene& scene = PersistentScene();
        Engine::GameObject& canvas = scene.CreateGameObject("HouseAdCanvas");
        Display = canvas.AddComponent<AdDisplayService>();
        Popup = &scene.CreateGameObject("Popup");
        Popup->GetTransform().SetParent(&canvas.GetTransform());
        // Makes a part of the popup, so hiding the popup hides it too. The RectTransform is added
        // here because the pulser needs the redirect button's one below.
        auto child = [&](const char* name) -> Engine::GameObject&
        {
            Engine::GameObject& go = scene.CreateGameObject(name);
            go.GetTransform().SetParent(&Popup->GetTransform());
            go.AddComponent<Engine::RectTransform>();
            return go;
        };
        // The overlay hangs on the canvas beside the popup, not under it, so hiding the popup does
        // not hide it and NothingOnScreen has to look at it separately.
        Engine::GameObject& overlay = scene.CreateGameObject("Overlay");
        overlay.GetTransform().SetParent(&canvas.GetTransform());
        Overlay = overlay.AddComponent<Engine::Button>();
        overlay.SetActive(false);
        Engine::GameObject& redirect = child("Play");
        Redirect = redirect.AddComponent<Engine::Button>();
        Pulser = redirect.AddComponent<ButtonPulser>();
        Pulser->buttonRect = redirect.GetComponent<Engine::RectTransform>();
        Close = child("Close").AddComponent<Engine::Button>();
        Image = child("Video").AddComponent<Engine::RawImage>();
        Sound = child("VideoSound").AddComponent<Engine::AudioSource>();
        // With automatic play off, a playing source can only mean that the display started it.
        Sound->SetPlayOnAwake(false);
        Title = child("Title").AddComponent<Engine::Text>();
        Display->adPrefab = Popup;
        Display->redirectButton = Redirect;
        Display->closeAdButton = Close;
        Display->overlayCloseButton = Overlay;
        Display->rawImage = Image;
        Display->videoAudioSource = Sound;
        Display->gameIdText = Title;
        Display->SetHttpClient(&Client);
        Display->OnAdDisplayed += [this] { Events.push_back("displayed"); };
        Display->OnAdClosed += [this] { Events.push_back("closed"); };
        Display->OnRedirectButtonClicked += [this] { Events.push_back("redirect"); };
        Display->OnAdFailed += [this](std::string reason) { Events.push_back("failed " + reason); };
        Frame();
    }
    // Waits for the activity's workers before draining, so that late answers are delivered while
    // the objects they refer to still exist. Then the static hooks and publisher values are put
    // back, or the next test would inherit them.
    void TearDown() override
    {
        Activity->WaitForWorkers();
        Core::MainThreadDispatcher::Drain();
        VORUR::Reset();
        VORUR::UnsubscribeAllEvents();
        VORUR::SetReachability({});
        AdDisplayServiceUtil::Reachable = {};
        BrisvaneManager::initialized = false;
        BrisvaneManager::deviceId.reset();
        BrisvaneRemoteConfig::crossPromoConfig = {};
    }

    // Replaces only the configuration answer. The creative at `path` needs a route of its own; the
    // default one is set up by the fixture.
    void Serve(const std::string& mediaType, const std::string& placement, const std::string& path = "/v.mp4")
    {
        Server.Route("POST", "/v1/ad-network", LoopbackResponse::Json(AdJson(Server.Url(path), mediaType, placement)));
    }
    void Initialize()
    {
        Engine::Task<> init = Display->InitializeAsync();
        ASSERT_TRUE(RunUntilDone(init));
        // Result() throws again what the task failed with, so a failed initialisation ends the
        // test here and not at some later check.
        init.Result();
    }
    // Runs the display to its end; the failure text, or "" when it showed.
    std::string Display_(double realSeconds = 20.0)
    {
        // The second argument asks for a rewarded ad; this helper shows only ordinary ones.
        Engine::Task<> display = Display->DisplayAdAsync(false, false);
        EXPECT_TRUE(RunUntilDone(display, realSeconds));
        try
        {
            display.Result();
            return "";
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
    }
    // The texture is checked as well as the player, because a stopped video could still leave its
    // last picture on the image.
    bool NothingOnScreen() const
    {
        return !Popup->ActiveSelf() && !Overlay->GetGameObject().ActiveSelf() && !Display->VideoPlayer()->IsPlaying() &&
               !Sound->IsPlaying() && Image->GetTexture() == nullptr;
    }
};

TEST_F(AdDisplayServiceTest, APopupAdPlaysWithSoundClosesAfterFiveSecondsAndRedirectsToTheStore)
{
    // The capitals matter: the format is still expected as "video/popup", so media type and
    // placement must be matched without regard to case.
    Serve("VIDEO/MP4", "Popup");
    Initialize();
    EXPECT_TRUE(Display->IsInitialized());
    EXPECT_FALSE(Display->DisableCrossPromoAds());
    EXPECT_EQ(Title->GetText(), "Sky");
    EXPECT_EQ(Display->RedirectUrl(), "https://play.google.com/store/apps/details?id=com.other");

    EXPECT_EQ(Display_(), "");
    EXPECT_EQ(Events, std::vector<std::string>{"displayed"});
    EXPECT_TRUE(Popup->ActiveSelf());
    EXPECT_TRUE(Overlay->GetGameObject().ActiveSelf());
    EXPECT_EQ(Display->Format(), "video/popup");
    EXPECT_EQ(Display->GetAnalyticsPlacement(), "popup_int");
    EXPECT_TRUE(std::filesystem::exists(Core::Interstitials::VORURCache::GetLocalPathForAsset("house-1")))
        << "the creative is cached";
    EXPECT_FALSE(Close->GetGameObject().ActiveSelf());
    ASSERT_NE(Image->GetTexture(), nullptr);
    EXPECT_TRUE(Sound->IsPlaying()) << "the video's sound plays on the popup's source";
    ASSERT_NE(Sound->GetClip(), nullptr);
    EXPECT_GT(Sound->GetClip()->Samples(), 0);

    // The version rises when the texture gets a new picture, so comparing it shows that the video
    // is moving without looking at pixels.
    const uint64_t firstVersion = Image->GetTexture()->Version();
    Frames(30);
    EXPECT_GT(Image->GetTexture()->Version(), firstVersion) << "frames keep changing";
    EXPECT_NEAR(Display->GetGameObject().GetTransform().GetLocalScale().x, 1.0f, 1e-3f) << "scaled in";

    // An application pause during the close delay does not lose the close button.
    Display->OnApplicationPause(true);
    Display->OnApplicationPause(false);
    // At 60 frames a second, the 30 frames above and these 240 come to 4.5 seconds, short of the
    // five-second delay. The 70 that follow bring it to about 5.7, which is past it.
    Frames(4 * 60);
    EXPECT_FALSE(Close->GetGameObject().ActiveSelf());
    // Holds if the pulse has not started or if the button is still at its normal size; only a
    // visible pulse before the close button appears would fail.
    EXPECT_FALSE(Pulser->HasPulseStarted() && Redirect->GetGameObject().GetTransform().GetLocalScale().x != 1.0f);
    Frames(70);
    EXPECT_TRUE(Close->GetGameObject().ActiveSelf()) << "after 5 s";
    Frames(20);
    EXPECT_NE(Redirect->GetGameObject().GetTransform().GetLocalScale().x, 1.0f) << "the install button pulses";

    auto& launcher = Platform::StoreLauncherStandIn::Install(Runtime);
    // The events and the clean-up are checked straight after the click, so they must happen within
    // it. Only the store launcher needs its worker and a frame.
    Redirect->OnClick.Invoke();
    EXPECT_EQ(Events, (std::vector<std::string>{"displayed", "redirect", "closed"}));
    EXPECT_TRUE(NothingOnScreen());
    launcher.WaitForWorkers();
    Frame();
    EXPECT_EQ(launcher.Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.other"});
}

TEST_F(AdDisplayServiceTest, FailingCreativesFailOnceAndLeaveNothingOnScreen)
{
    struct Case
    {
        std::string MediaType, Placement;
        LoopbackResponse Creative;
        std::string Expected;
    };
    // `Expected` is the beginning of the message, so a case can stop before a detail that it does
    // not fix. The delayed creative comes later than the 15-second preparation limit, so the limit
    // is what ends that case.
    std::vector<Case> cases = {
        {"text/html", "popup", LoopbackResponse::Text("x"),
         "[AdDisplayService] Placement/media type mismatch: placement=popup, mediaType=text/html. Aborting display."},
        {"video/mp4", "popup", LoopbackResponse::Text("<html>not a video</html>"), "AdDisplayService Ad not shown: "},
        {"video/mp4", "popup", LoopbackResponse::Text("", 500), "AdDisplayService Ad not shown: VideoPlayer error"},
        {"video/mp4", "popup", LoopbackResponse::Delayed(LoopbackResponse::Text(TestSupport::TestCreativeBytes()), 30),
         "AdDisplayService Ad not shown: Video prepare timed out after 15 seconds. Type: video/mp4"},
        {"video/mp4", "http", LoopbackResponse::Text(""),
         "AdDisplayService Ad not shown: VideoPlayer error: not an https address"},
        {"video/mp4", "banner", LoopbackResponse::Text("x"),
         "AdDisplayService Config fetch failed: Invalid or missing placement in config: 'banner'. Ad cannot be "
         "displayed.."},
    };
    // Initialising with a good configuration gives the display a valid redirect address, which the
    // check after the loop expects to find unchanged.
    Serve("video/mp4", "popup");
    Initialize();
    int n = 0;
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.Expected);
        // Each case has its own asset name and path. The cache goes by asset name, so a shared one
        // could let a case play or fail on another's creative.
        const std::string asset = "case-" + std::to_string(n++);
        const std::string path = "/" + asset + ".mp4";
        Server.Route("GET", path, c.Creative);
        // "http" is not a placement but a mark for the case with a plain http address; that ad is
        // sent as a popup, so the address is the only thing wrong with it.
        const bool plain = c.Placement == "http";
        std::string ad = AdJson(plain ? "http://127.0.0.1:9" + path : Server.Url(path), c.MediaType,
                                plain ? "popup" : c.Placement, asset);
        // A refused configuration must not leave its redirect behind.
        if (c.Placement == "banner")
            ad.replace(ad.find("com.other"), 9, "com.refused");
        Server.Route("POST", "/v1/ad-network", LoopbackResponse::Json(ad));
        Events.clear();
        // The slow one runs on a clock that moves a second a frame.
        const std::string error = Display_(40.0);
        EXPECT_EQ(error.substr(0, c.Expected.size()), c.Expected);
        // Exactly one event: a failing ad must not report that it was displayed or closed as well.
        ASSERT_EQ(Events.size(), 1u);
        EXPECT_EQ(Events[0], "failed " + error);
        EXPECT_TRUE(NothingOnScreen());
    }
    // The banner case is the last and the only one with com.refused in its redirect address, so
    // finding com.other here shows that the refused configuration was not taken over.
    EXPECT_EQ(Display->RedirectUrl(), "https://play.google.com/store/apps/details?id=com.other");
}

TEST_F(AdDisplayServiceTest, CancelDisplayLeavesNothingPlayingAndDisableKeepsOtherSdkListeners)
{
    Serve("video/mp4", "popup");
    Initialize();
    Initialize();
    int othersHeard = 0;
    // The connection lasts as long as this variable, so it must be kept. It is declared after the
    // counter that its callback refers to and is therefore destroyed before it.
    Engine::ScopedConnection other = VORUR::Event().OnInterstitialHiddenEvent.Subscribe(
        [&](std::string, Core::Interstitials::AdInfo) { ++othersHeard; });
    VORUR::Event().OnInterstitialHiddenEvent.Invoke("u", Core::Interstitials::AdInfo("u"));
    EXPECT_EQ(Events, std::vector<std::string>{"closed"}) << "two initialisations relay once";

    Events.clear();
    ASSERT_EQ(Display_(), "");
    Display->CancelDisplay();
    EXPECT_TRUE(NothingOnScreen());
    EXPECT_EQ(Events, std::vector<std::string>{"displayed"}) << "no closed event";

    Display->GetGameObject().SetActive(false);
    VORUR::Event().OnInterstitialHiddenEvent.Invoke("u", Core::Interstitials::AdInfo("u"));
    // One for each time the event was raised: once before the display was disabled and once after.
    EXPECT_EQ(othersHeard, 2) << "disabling removes only the display's own listeners";
    EXPECT_EQ(Events, std::vector<std::string>{"displayed"});
}

// Each kind the full-screen SDK loads: a video interstitial, a rewarded video and a playable (text/html).
TEST_F(AdDisplayServiceTest, NativeLoadWaitsHearOnlyTheirOwnUnitAndHaveATimeLimit)
{
    using LoadedEvent = Engine::Event<std::string, Core::Interstitials::AdInfo>;
    struct Kind
    {
        const char* Name;
        const char* MediaType;
        bool Rewarded;
        // A reference, so that Invoke reaches the listeners on the SDK's own event; a copy would
        // not be the event the display listens to.
        LoadedEvent& Loaded;
        // The display's events at the show's refusal: the SDK reports an interstitial or playable that is not
        // ready itself, and the display relays that as closed and failed; a rewarded one is refused by the display.
        std::vector<std::string> Refused;
        const char* Format;
    };
    VORUR::Events& sdk = VORUR::Event();
    // The media type tells a playable from a video, but the two video kinds differ only in the
    // `Rewarded` flag passed to the display. Each row names the load event that must end its wait.
    const Kind kinds[] = {
        {"interstitial",
         "video/mp4",
         false,
         sdk.OnInterstitialLoadedEvent,
         {"closed", "failed Ad not ready"},
         "video/native"},
        {"rewarded",
         "video/mp4",
         true,
         sdk.OnRewardedLoadedEvent,
         {"failed [AdDisplayService] VORUR failed to show rewarded."},
         "video/native"},
        {"playable", "text/html", false, sdk.OnPlayableLoadedEvent, {"closed", "failed Ad not ready"}, "html/native"},
    };
    // The creative never arrives in time, so only the events raised here and the time limit end the SDK's load.
    Server.Route("GET", "/slow", LoopbackResponse::Delayed(LoopbackResponse::Text("x"), 300));
    // This configuration is only for initialising; `display` below replaces it with one for each
    // new unit.
    Serve("video/mp4", "native", "/slow");
    Initialize();
    int displays = 0;
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.Name);
        // Each display has a unit of its own, so an earlier load still under way is none of its business. Returns
        // once the load is under way; the configuration comes over the network.
        std::string unit;
        // Starts one display and leaves its task running. `unit` is set on each call and read
        // afterwards by the test, so it always names the latest display's ad.
        auto display = [&]
        {
            unit = "house-" + std::to_string(++displays);
            Server.Route("POST", "/v1/ad-network",
                         LoopbackResponse::Json(AdJson(Server.Url("/slow"), kind.MediaType, "native", unit)));
            // Events and log are emptied before the start. Otherwise the routing line of an
            // earlier display would end the wait below before this load had begun.
            Events.clear();
            Log.Clear();
            Engine::Task<> task = Display->DisplayAdAsync(false, kind.Rewarded);
            EXPECT_TRUE(
                RunUntil([&] { return Log.Contains("[AdDisplayService] Routing display for placement: native"); }));
            return task;
        };

        Engine::Task<> answered = display();
        // Same event, other unit: the display has to compare the name and go on waiting.
        kind.Loaded.Invoke("another-unit", Core::Interstitials::AdInfo("another-unit"));
        Frames(3);
        EXPECT_FALSE(answered.IsCompleted()) << "another unit's load is not this ad's";
        // Loaded in the SDK's word but not ready: the show is refused, and the failure told once.
        kind.Loaded.Invoke(unit, Core::Interstitials::AdInfo(unit));
        Frames(3);
        ASSERT_TRUE(answered.IsCompleted()) << "its own unit ends the wait";
        // The refusal must reach the caller through the task as well as the listeners through the
        // event.
        EXPECT_THROW(answered.Result(), Engine::InvalidOperationException);
        EXPECT_EQ(Events, kind.Refused);
        EXPECT_EQ(Display->Format(), kind.Format);

        // The limit runs on the task scheduler's real-time clock, which this fixture moves by hand.
        Engine::Task<> stuck = display();
        // Each frame counts as a full second here, so 59 frames stay inside the limit and the two
        // after them pass it, without the test really waiting a minute.
        Frames(59, 1.0f);
        EXPECT_FALSE(stuck.IsCompleted()) << "still inside the limit";
        Frames(2, 1.0f);
        ASSERT_TRUE(stuck.IsCompleted()) << "a load that never answers ends at its time limit";
        // A load that runs out of time brings no "closed", because the show was never tried.
        EXPECT_EQ(Events, std::vector<std::string>{"failed AdDisplayService VORUR load timed out."});
    }
}

TEST_F(AdDisplayServiceTest, RequestsCarryEmptyDeviceFactsAndRedirectsOpenOnlyStoreLinksOrHttps)
{
    // With no version known, the property must still be sent, with an empty value; leaving it out
    // would change the count and shift the positions checked below.
    BrisvaneManager::appVersion.reset();
    BrisvaneManager::deviceId = "dev-1";
    AdDisplayServiceUtil::Bind(nullptr);
    Requests::AdConfigRequest request = AdDisplayServiceUtil::CreateAdConfigRequest(true);
    const auto& properties = request.Properties();
    // Stops the test if the count is wrong, since the checks below read up to index 14.
    ASSERT_EQ(properties.size(), 15u);
    EXPECT_EQ(properties[0], (std::pair<std::string, std::string>{"device_model", ""}));
    EXPECT_EQ(properties[13], (std::pair<std::string, std::string>{"app_version", ""}));
    // The `true` given to CreateAdConfigRequest arrives as text in the last property.
    EXPECT_EQ(properties[14].second, "true");
    // Only a negative offset carries a sign. -28800 seconds become "-08:00:00", and 19800 become
    // "05:30:00" with no plus.
    EXPECT_EQ(AdDisplayServiceUtil::FormatOffset(std::chrono::seconds(-8 * 3600)), "-08:00:00");
    EXPECT_EQ(AdDisplayServiceUtil::FormatOffset(std::chrono::seconds(5 * 3600 + 1800)), "05:30:00");
    EXPECT_EQ(AdDisplayServiceUtil::FormatOffset(std::chrono::seconds(0)), "00:00:00");
    EXPECT_EQ(properties[12].second.size(), 28u);
    EXPECT_EQ(properties[12].second.back(), 'Z');

    // Any https host is accepted here, unlike in the store launcher, which takes only store links.
    for (std::string url : {"market://details?id=x", "https://example.com/x"})
        EXPECT_TRUE(AdDisplayServiceUtil::IsOpenableAddress(url)) << url;
    for (std::string url :
         {"http://example.com", "javascript:alert(1)", "file:///etc/passwd", "intent://x", "https://a b", ""})
        EXPECT_FALSE(AdDisplayServiceUtil::IsOpenableAddress(url)) << url;
}

} // namespace
