#include "../PublisherSDK/SdkTestSupport.h"

#include "AdsService/AdsService.h"
#include "AdsService/InterstitialService.h"
#include "AdsService/Purchasing/GamePurchaser.h"
#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "PublisherSDK/BrisvaneAds.h"

#include "platform/admediation/AdMediationStandIn.h"
#include "platform/savekit/KeyValueSaveStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace
{

class InterstitialServiceTest : public SdkTestSupport::SdkFixture
{
protected:
    DebugService Debug;

    // The timer with the ad policy beside it, whose no-ads state comes from `playerData` where given.
    InterstitialService& Place(PlayerLocalDataManager* playerData = nullptr)
    {
        // All three components are added before any is constructed, because the policy and the
        // timer each take a pointer to the other. With no `playerData` the purchaser is left
        // unconstructed.
        Engine::GameObject& ads = Runtime->Scenes().PersistentScene().CreateGameObject("Ads");
        auto* purchaser = ads.AddComponent<GamePurchaser>();
        if (playerData != nullptr)
            purchaser->Construct(*playerData);
        auto* policy = ads.AddComponent<AdsService>();
        auto* timer = ads.AddComponent<InterstitialService>();
        policy->Construct(purchaser, timer);
        timer->Construct(policy, &Debug);
        Policy = policy;
        return *timer;
    }
    // Null until Place has run; the component belongs to the "Ads" object, so it is not deleted
    // here.
    AdsService* Policy = nullptr;
    bool BannerVisible()
    {
        // A null banner means that none has been created yet, which counts as not visible.
        const auto* banner = Platform::AdMediationStandIn::Ensure(*Runtime).Banner("desktop-banner-unit");
        return banner != nullptr && banner->Visible;
    }
    void RunSeconds(double seconds)
    {
        // Counts 60 frames to a second and cuts off any fraction: 4.0 gives 240 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
            Frame();
    }
};

TEST_F(InterstitialServiceTest, TheTownAsksForTheBannerAndTheDebugSwitchHidesAndBringsItBack)
{
    Place();
    ASSERT_TRUE(Start());
    // The two runs fall on either side of the threshold: 4 s is too early, and 4 + 2 = 6 s is past
    // it.
    RunSeconds(4.0);
    EXPECT_FALSE(BannerVisible()) << "not before 5 s after the SDK is ready";
    RunSeconds(2.0);
    EXPECT_TRUE(BannerVisible());

    Debug.AdsToggle = false;
    Frame();
    EXPECT_FALSE(BannerVisible());
    Debug.AdsToggle = true;
    Frame();
    EXPECT_TRUE(BannerVisible());
}

TEST_F(InterstitialServiceTest, ANoAdsPurchaseInThePlayerRecordKeepsTheBannerAway)
{
    Platform::KeyValueSaveStore store(Folder->Path / Platform::KeyValueSaveStore::FileName);
    SaveLoadService saves;
    saves.Construct(store);
    PlayerLocalDataManager player;
    player.Construct(saves);
    player.Data().GrandNoAdsPurchased = true;

    Place(&player);
    ASSERT_TRUE(Start());
    // Seven seconds is well past the wait, so a missing banner comes from the purchase and not
    // from the timing.
    RunSeconds(7.0);
    EXPECT_TRUE(Policy->IsNoAdsActive());
    EXPECT_FALSE(BannerVisible());
    // The request flag is checked too, so a banner that was asked for but not yet drawn would fail
    // here.
    EXPECT_FALSE(BrisvaneAds::showBannerWhenReady);
}

TEST_F(InterstitialServiceTest, WhileTheBannerShowsTheHudsSafeAreaEndsAboveIt)
{
    Engine::Scene& scene = Runtime->Scenes().PersistentScene();
    Engine::GameObject& hud = scene.CreateGameObject("HUD");
    hud.AddComponent<Engine::RectTransform>();
    auto* canvas = hud.AddComponent<Engine::Canvas>();
    canvas->SetScaleFactor(2.0f); // a screen twice the HUD's reference size
    Engine::GameObject& area = scene.CreateGameObject("SafeArea", &hud.GetTransform());
    auto* safeArea = area.AddComponent<Engine::RectTransform>();
    // Anchors at both corners with a zero size delta stretch the area over its parent, so its
    // lower offset starts at 0.
    safeArea->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    safeArea->SetSizeDelta({0.0f, 0.0f});

    Place().SetHudSafeArea(safeArea);
    ASSERT_TRUE(Start());
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(safeArea->GetOffsetMin().y, 0.0f) << "no banner yet";
    RunSeconds(4.0);
    ASSERT_TRUE(BannerVisible());
    const float bannerPixels = Platform::AdMediationStandIn::Ensure(*Runtime).BannerStripHeight();
    EXPECT_GT(bannerPixels, 0.0f);
    // Offsets are in canvas units and the strip is in pixels, hence the division by the scale
    // factor: a strip of 100 pixels would lift the area by 50 units.
    EXPECT_FLOAT_EQ(safeArea->GetOffsetMin().y, bannerPixels / 2.0f);

    Debug.AdsToggle = false;
    // The layout is read after two frames, which gives the area time to follow once the banner has
    // gone.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(safeArea->GetOffsetMin().y, 0.0f) << "the HUD takes the whole screen back";
}

} // namespace
