/*
 * Runs the debug panel from its shipped template and checks what its controls do to the debug
 * service, the player's skins and the house-ad display. A test calls MakePanel, which binds the
 * services and instantiates the template, then presses buttons or moves sliders and reads the
 * result from the service, the texts or the stored player data. Time moves only when Frame is
 * called. The house-ad test also uses static settings of the ad classes, which it has to set
 * before use and clear at the end.
 */
#include "Composition/DebugPanel.h"
#include "AdNetwork/Core/AdServiceConfig.h"
#include "AdNetwork/Core/Interstitials/VORUR.h"
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "AdsService/AdDisplayService.h"
#include "AdsService/AdDisplayServiceUtil.h"
#include "GameSystems/DebugService/DebugService.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "game/Weapons/ItemSkinService/ItemSkinTestWorld.h"
#include "support/LoopbackHttpServer.h"
#include "tests/game/AdNetwork/TestCreative.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/web/HttpClient.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

// The shipped panel template in a container with the debug service, the records
// and the skin service.
class DebugPanelTest : public ::testing::Test
{
protected:
    // The template and its font must be in the test world's content before MakePanel instantiates
    // the panel.
    void SetUp() override
    {
        World.CopyContent("templates/DebugPanel");
        World.CopyContent("fonts/DejaVuSans");
    }

    // Builds a panel with debug on or off. The flag, the UI system and the bindings come before
    // the template, so they are in place when its components are created. It may be called again
    // in one test; the new container then replaces the old one.
    void MakePanel(bool debugOn)
    {
        Debug.DebugOn = debugOn;
        Engine::UiSystem::Ensure(*World.Runtime);
        _container = std::make_unique<Engine::DiContainer>(*World.Runtime);
        _container->Bind<DebugService>().FromInstance(Debug);
        _container->Bind<RecordService>().FromInstance(*World.Records);
        _container->Bind<ItemSkinService>().FromInstance(World.Skins);
        Engine::GameObject* root = _container->InstantiateTemplate("templates/DebugPanel");
        ASSERT_NE(root, nullptr);
        // The argument true makes the search include inactive objects, which is needed because the
        // panel starts hidden.
        Panel = root->GetComponentInChildren<DebugPanel>(true);
        ASSERT_NE(Panel, nullptr);
        Frame();
    }

    // Advances the clock and the loop by the same sixtieth of a second, so code that reads either
    // one sees the same passage of time.
    void Frame()
    {
        World.Clock.Advance(1.0 / 60.0);
        World.Runtime->Loop().RunFrame(1.0f / 60.0f);
    }

    bool Shown() const { return Panel->GetGameObject().ActiveInHierarchy(); }
    static std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text.Get()->GetText(); }

    // Members are destroyed in reverse order, so the container, declared last, goes before the
    // debug service and the world whose objects are bound in it.
    ItemSkinTestSupport::ItemSkinTestWorld World;
    DebugService Debug;
    DebugPanel* Panel = nullptr;

private:
    std::unique_ptr<Engine::DiContainer> _container;
};

TEST_F(DebugPanelTest, StartsHiddenAndOpensOnlyWhenDebugIsOn)
{
    for (bool debugOn : {false, true})
    {
        MakePanel(debugOn);
        EXPECT_FALSE(Shown()) << debugOn;
        Panel->openButton.Get()->Press();
        EXPECT_EQ(Shown(), debugOn);
        Panel->closeButton.Get()->Press();
        EXPECT_FALSE(Shown()) << "the panel's close control hides it";
        // Removes this round's panel through its parent and runs a frame, before the next round
        // builds another one in a new container.
        Engine::Object::Destroy(&Panel->GetTransform().GetParent()->GetGameObject());
        Frame();
    }
}

TEST_F(DebugPanelTest, TappingTheTopLeftCornerOpensItAndItsButtonsTakeTaps)
{
    // Input and screen size are set up before the panel exists, because this test goes through
    // real touch positions and does not call Press.
    auto& input = World.Runtime->AddSubsystem(std::make_unique<Engine::InputSystem>(*World.Runtime));
    Engine::UiSystem::Ensure(*World.Runtime).SetScreenSize({1280.0f, 720.0f});
    MakePanel(true);
    auto tap = [&](Engine::Component& target)
    {
        // A frame first, so a rectangle just shown has its place on the screen.
        Frame();
        auto& rect = *target.GetGameObject().GetComponent<Engine::RectTransform>();
        // The rectangle's centre is in its local space; the transform turns it into the point
        // where the touch is injected.
        Engine::Vector3 point = rect.GetTransform().TransformPoint(Engine::Vector3(rect.GetRect().Center(), 0.0f));
        // Press and release fall in separate frames, so the UI sees a touch begin and then end.
        // The same touch id, 3, ties the two together.
        input.InjectTouchDown(3, {point.x, point.y});
        Frame();
        input.InjectTouchUp(3, {point.x, point.y});
        Frame();
    };
    tap(*Panel->openButton.Get());
    EXPECT_TRUE(Shown());
    tap(*Panel->adsButton.Get());
    EXPECT_FALSE(Debug.AdsToggle);
    tap(*Panel->closeButton.Get());
    EXPECT_FALSE(Shown());
}

TEST_F(DebugPanelTest, SetUpShowsTheServiceValuesClampedToTheSliderRanges)
{
    // The slider limits 25 to 20, and the limited value is written back to the service, so opening
    // the panel can change an out-of-range setting. The other texts show the service's default
    // values.
    Debug.SetDebugFlySpeed(25.0f); // above the slider's 0..20
    MakePanel(true);
    EXPECT_FLOAT_EQ(Debug.DebugFlySpeed(), 20.0f);
    EXPECT_EQ(TextOf(Panel->flySpeedText), "Fly Speed: 20");
    EXPECT_EQ(TextOf(Panel->movementSpeedText), "Movement Speed: 2.33");
    EXPECT_EQ(TextOf(Panel->rotationSpeedInScopeText), "Rotation Speed In Scope: 4.65");
    EXPECT_EQ(TextOf(Panel->flyBoostMarginText), "Fly Boost Margin: 2.5");
    EXPECT_FLOAT_EQ(Debug.DebugRotationSpeedInScope(), 4.65f);
}

TEST_F(DebugPanelTest, SliderValuesAreRoundedToTwoDecimalsWithHalvesToEven)
{
    MakePanel(true);
    // The first two values are exact halves in binary: 0.125 is 12.5 hundredths and goes down to
    // the even 12, while 0.375 is 37.5 and goes up to the even 38. Trailing zeros are dropped in
    // the text, so 9.999 shows as 10 and not 10.00.
    const std::pair<float, const char*> cases[] = {
        {0.125f, "Movement Speed: 0.12"}, {0.375f, "Movement Speed: 0.38"}, {2.336f, "Movement Speed: 2.34"},
        {0.5f, "Movement Speed: 0.5"},    {3.0f, "Movement Speed: 3"},      {9.999f, "Movement Speed: 10"},
    };
    for (const auto& [moved, shown] : cases)
    {
        Panel->movementSpeedSlider.Get()->SetValue(moved);
        EXPECT_EQ(TextOf(Panel->movementSpeedText), shown) << moved;
        // "Movement Speed: " is 16 characters long, so the rest is the shown number. The service
        // must hold the rounded value, not the raw slider position.
        EXPECT_FLOAT_EQ(Debug.DebugMovementSpeed(), std::stof(std::string(shown).substr(16))) << moved;
    }
    Panel->rotationSpeedSlider.Get()->SetValue(12.345f);
    EXPECT_FLOAT_EQ(Debug.DebugRotationSpeed(), 12.35f) << "12.345f lies just above the half";
}

TEST_F(DebugPanelTest, WithDebugOffAPanelShownOtherwiseChangesNothing)
{
    MakePanel(false);
    // Activates the object directly, past the open button's own check, to show that each control
    // tests the debug flag for itself.
    Panel->GetGameObject().SetActive(true);
    Panel->movementSpeedSlider.Get()->SetValue(7.0f);
    Panel->adsButton.Get()->Press();
    Panel->unlockAllSkinsButton.Get()->Press();
    EXPECT_FLOAT_EQ(Debug.DebugMovementSpeed(), 2.33f);
    EXPECT_TRUE(Debug.AdsToggle);
    EXPECT_TRUE(World.Player.Data().ClaimedItemSkins.empty());
}

TEST_F(DebugPanelTest, AdsButtonFlipsTheSwitchAndColoursTheImage)
{
    MakePanel(true);
    Panel->Open();
    Panel->adsButton.Get()->Press();
    EXPECT_FALSE(Debug.AdsToggle);
    // Red stands for ads switched off and green for ads switched on.
    EXPECT_EQ(Panel->adsImage.Get()->GetColor(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    Panel->adsButton.Get()->Press();
    EXPECT_TRUE(Debug.AdsToggle);
    EXPECT_EQ(Panel->adsImage.Get()->GetColor(), Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(DebugPanelTest, UnlockAllSkinsClaimsEachOnceAndWearsThemAgainInRecordOrder)
{
    MakePanel(true);
    std::vector<std::string> worn;
    World.Skins.OnSkinChanged.Subscribe([&](const ItemId&, const ItemSkinId& skin) { worn.push_back(skin.Id); });

    // The second call claims nothing new, yet it puts each skin on again, so the change event
    // fires for the same three skins a second time.
    Panel->UnlockAllSkins();
    Panel->UnlockAllSkins();
    // The stray skin's item is not listed, so it is claimed but cannot be worn.
    const std::vector<std::string> order = {"PistolGold", "rust", "PistolCamo"};
    std::vector<std::string> twice = order;
    twice.insert(twice.end(), order.begin(), order.end());
    EXPECT_EQ(worn, twice);
    nlohmann::json stored = World.Stored();
    EXPECT_EQ(stored["ClaimedItemSkins"], nlohmann::json::array({"PistolGold", "rust", "PistolCamo", "Stray"}));
    // The pistol has two skins in the records, and wearing PistolCamo after PistolGold replaces
    // it. The harpoon has one, "rust".
    EXPECT_EQ(stored["ActiveItemSkins"], (nlohmann::json{{"Pistol", "PistolCamo"}, {"harpoon", "rust"}}))
        << "the last skin of an item in record order stays worn";
}

} // namespace

namespace
{

// The panel's house-ad button against a loopback ad network: the display starts once the remote
// configuration allows cross-promotion, the popup shows the video and the impression is posted.
TEST_F(DebugPanelTest, TheHouseAdButtonShowsThePopupAndReportsTheImpression)
{
    using namespace Zandori::AdService;
    TestSupport::LoopbackHttpServer server{TestSupport::LoopbackHttpServer::Scheme::Https};
    // The client has to be given the server's certificate, since the loopback ad network is served
    // over HTTPS.
    Engine::HttpClient client{*World.Runtime, {.CaFile = server.CertificateFile()}};
    Core::AdServiceConfig::API_PROD_URL = server.Url("/");
    server.Route("GET", "/v.mp4", TestSupport::LoopbackResponse::Text(TestSupport::TestCreativeBytes(true)));
    // The ad reply points its promo_url back at this server, so the video is fetched from the
    // route above and no outside address is contacted for it.
    server.Route(
        "POST", "/v1/ad-network",
        TestSupport::LoopbackResponse::Json(
            R"({"promo_url":")" + server.Url("/v.mp4") +
            R"(","android_redirect_url":"https://play.google.com/store/apps/details?id=com.other",)"
            R"("ios_redirect_url":"i","media_type":"video/mp4","asset":"h","orig_asset_id":"h","orientation":"portrait",)"
            R"("template":{"name":"t","placement":"popup","popup":{"enabled":true},"native":{}}})"));
    server.Route("POST", "/v1/events", TestSupport::LoopbackResponse::Json("{}"));
    Core::Interstitials::VORURCache::Configure(client, World.Runtime->Data().Root() / "cache");
    // The ad code and the display service each have their own reachability hook; both are set to
    // true so the result does not depend on the machine's network.
    Core::Interstitials::VORUR::SetReachability([] { return true; });
    AdDisplayServiceUtil::Reachable = [] { return true; };
    BrisvaneManager::deviceId = "dev-1";
    MakePanel(true);
    AdDisplayService* display = Panel->houseAdDisplay.Get();
    ASSERT_NE(display, nullptr);
    // Given to the display before the remote configuration lets it start, so that its first ad
    // request already goes through the trusting client.
    display->SetHttpClient(&client);
    // Runs frames until the condition holds, at most 3000 times. The 2 ms sleeps give the network
    // real time to answer, at least 6 seconds in all, while game time moves up to 50 seconds. The
    // condition is evaluated once more for the return value, so a timeout shows up as false.
    auto runUntil = [&](const std::function<bool()>& done)
    {
        for (int i = 0; i < 3000 && !done(); ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };

    // The display waits for these two static settings. They are set only now, when the panel
    // exists and has its client.
    BrisvaneRemoteConfig::crossPromoConfig.disableCrossPromo = false;
    BrisvaneManager::initialized = true;
    EXPECT_TRUE(runUntil([&] { return display->IsInitialized(); })) << "cross-promotion on: the display starts";
    EXPECT_EQ(server.RequestCount("/v1/ad-network"), 1u);

    Panel->Open();
    Panel->houseAdButton.Get()->Press();
    ASSERT_TRUE(runUntil([&] { return Panel->HouseAdTask().IsCompleted(); }));
    EXPECT_TRUE(display->adPrefab.Get()->ActiveInHierarchy());
    EXPECT_TRUE(display->videoAudioSource.Get()->IsPlaying());
    // The post may arrive after the show task has completed, so it is waited for. The body below
    // is then taken from the newest request.
    EXPECT_TRUE(runUntil([&] { return server.RequestCount("/v1/events") == 1; })) << "the impression is posted";
    const std::string body = server.Requests().back().Body;
    EXPECT_NE(body.find("impression"), std::string::npos) << body;
    // The close button is switched on by hand, so the test need not wait for the display to reveal
    // it.
    display->closeAdButton.Get()->GetGameObject().SetActive(true);
    display->closeAdButton.Get()->Press();
    EXPECT_FALSE(display->adPrefab.Get()->ActiveInHierarchy());

    // The display holds a pointer to the local HTTP client, while the fixture's world outlives
    // this test body. It is therefore destroyed, and a frame run, before the client goes out of
    // scope.
    Engine::Object::Destroy(&display->GetGameObject());
    Frame();
    // These settings are static and would carry over into later tests in the same process, so
    // subscriptions, hooks and flags are cleared here.
    Core::Interstitials::VORUR::Reset();
    Core::Interstitials::VORUR::UnsubscribeAllEvents();
    Core::Interstitials::VORUR::SetReachability({});
    AdDisplayServiceUtil::Reachable = {};
    BrisvaneManager::initialized = false;
    BrisvaneManager::deviceId.reset();
    BrisvaneRemoteConfig::crossPromoConfig = {};
}

} // namespace
