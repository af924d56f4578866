// The ads and purchases of the town as the game starts them, with the publisher SDK and its mediation and store
// stand-ins: after the remote cooldown the countdown panel slides in and the "int_gameplay" interstitial
// follows; aiming at the rewarded-ad button fills its ring and pays once; and the no-ads screen, opened from
// the HUD, sells no-ads for good (the banner goes, no interstitial comes, a reload keeps it) and a deferred
// grand purchase as grand, while a forged delivery grants nothing.
#include "support/TownWithPublisherSdk.h"

#include "AdsService/AdTimer.h"
#include "AdsService/AdsService.h"
#include "AdsService/InterstitialService.h"
#include "AdsService/Purchasing/GamePurchaser.h"
#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "UI/Ads/AdLookAtButton.h"
#include "UI/Ads/ScreenSpaceAdButton.h"
#include "UI/Component/CustomButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/NoAds/NoAdsScreen.h"

#include "platform/admediation/AdMediationStandIn.h"
#include "platform/purchasing/PurchasingStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

class AdsInTownTest : public TestSupport::TownWithPublisherSdkFixture
{
protected:
    // These point into the loaded town, so FindAds must run again after a reload before they are
    // used.
    InterstitialService* Timer = nullptr;
    AdTimer* Countdown = nullptr;
    GamePurchaser* Purchaser = nullptr;

    void BeforeTownLoads() override
    {
        TownWithPublisherSdkFixture::BeforeTownLoads();
        // Set after the base step, so it stands whatever that step wrote, and before the town
        // loads, so the first cooldown already lasts 10 s. The time limits in the tests are sized
        // to this value.
        BrisvaneConfig::remoteConfig.InterstisialCooldown = 10;
    }
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in. The wrapper makes SetUp stop too
        // when the town did not come up.
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        FindAds();
        ASSERT_TRUE(RunUntil(30.0f, [] { return Brisvane::initialized && BrisvaneAds::interstitialFetched; }))
            << "the SDK starts and loads an interstitial";
        // The remote ad timings of this test: no first-interstitial delay, no gap between interstitials.
        BrisvaneRemoteConfig::adsConfig.after_start = 0;
        BrisvaneRemoteConfig::adsConfig.between_interstitial = 0;
        BrisvaneRemoteConfig::adsConfig.after_rewarded = 0;
    }
    // Searches through Town, so after a reload FindTown has to come first.
    void FindAds()
    {
        Timer = Town->FindObjectOfType<InterstitialService>();
        Countdown = Town->FindObjectOfType<AdTimer>();
        Purchaser = Town->FindObjectOfType<GamePurchaser>();
        ASSERT_NE(Timer, nullptr);
        ASSERT_NE(Countdown, nullptr);
        ASSERT_NE(Purchaser, nullptr);
    }
    int InterstitialShows()
    {
        const auto& shows = Platform::AdMediationStandIn::Ensure(Runtime).Shows();
        return static_cast<int>(std::count_if(shows.begin(), shows.end(),
                                              [](const auto& show)
                                              { return show.Placement == BrisvaneConfig::AD_GAMEPLAY_INT; }));
    }
    Engine::RectTransform& Panel() { return *Town->Find("AdTimerPanel")->GetComponent<Engine::RectTransform>(); }
    // Judged by position: the panel counts as shown while its anchored y is below zero. It is
    // therefore already shown when the slide has just begun, and still shown until it is fully
    // back.
    bool PanelShown() { return Panel().GetAnchoredPosition().y < 0.0f; }
    CustomButton* ButtonNamed(const char* name)
    {
        Engine::GameObject* found = Town->Find(name);
        return found != nullptr ? found->GetComponent<CustomButton>() : nullptr;
    }
    // A banner that was never made and one that is hidden both give false, so the check also holds
    // in a freshly loaded town.
    bool BannerVisible()
    {
        const auto* banner = Platform::AdMediationStandIn::Ensure(Runtime).Banner("desktop-banner-unit");
        return banner != nullptr && banner->Visible;
    }
    // Resolved at each call from the project container and not searched for in the town, so it
    // needs no renewal after a reload.
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    // Turns the view with drags, as a player would, until the paw aims at `button`.
    bool TurnUntilAiming(AdLookAtButton& button)
    {
        // Each round measures the angle still missing and drags towards it, so the view closes in
        // without knowing the exact look sensitivity. After 40 rounds it gives up and returns
        // false.
        for (int i = 0; i < 40 && !button.IsHovering(); ++i)
        {
            const Engine::Transform& eye = Engine::Camera::Main(Runtime)->GetTransform();
            // The inverse rotation brings the offset into the camera's own axes, with x to the
            // side, y up and z ahead. A button at (1, 0, 10) is then about 5.7 degrees to the side
            // and 0 up.
            const Engine::Vector3 local =
                Engine::Inverse(eye.GetRotation()) * (button.GetTransform().GetPosition() - eye.GetPosition());
            const float yaw = std::atan2(local.x, local.z) * Engine::Mathf::Rad2Deg;
            const float pitch =
                std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * Engine::Mathf::Rad2Deg;
            // Four units of drag per degree: 5.7 degrees gives about 23. The clamp keeps a large
            // turn, such as 45 degrees giving 180, to a drag of 90, and the next round does the
            // rest.
            DragFreeScreen({std::clamp(yaw * 4.0f, -90.0f, 90.0f), std::clamp(pitch * 4.0f, -60.0f, 60.0f)}, 10);
            // Leaves up to 12 steps for the view and the aim to catch up with the drag, and ends
            // early so that a button already aimed at is not dragged past.
            for (int frame = 0; frame < 12 && !button.IsHovering(); ++frame)
                Step();
        }
        return button.IsHovering();
    }
    // Opens the no-ads screen from the HUD and waits for its close button to appear (2 s, then its pop-in).
    NoAdsScreen& OpenNoAdsScreen()
    {
        Press(ButtonNamed("NoAdsButton"), 0.15f);
        NoAdsScreen* screen = Town->FindObjectOfType<NoAdsScreen>(true);
        EXPECT_TRUE(screen != nullptr && screen->IsOpen());
        // After this wait a caller can press the close button at once.
        Run(2.8f);
        return *screen;
    }
};

TEST_F(AdsInTownTest, AfterTheRemoteCooldownTheCountdownSlidesInAndTheInterstitialFollows)
{
    // The limit leaves slack over the 10 s cooldown, since only the order of events is tested
    // here, not the exact second.
    ASSERT_TRUE(RunUntil(25.0f, [&] { return Countdown->IsCountingDown(); })) << "the cooldown ends in a countdown";
    Run(0.5f);
    EXPECT_TRUE(PanelShown()) << "the countdown panel slides in";
    EXPECT_EQ(InterstitialShows(), 0) << "nothing shows while the panel counts";
    ASSERT_TRUE(RunUntil(6.0f, [&] { return InterstitialShows() == 1; })) << "the interstitial follows the count";
    ASSERT_TRUE(RunUntil(5.0f, [&] { return !Brisvane::isInterstitialShowing() && !PanelShown(); }))
        << "the panel slides out once the interstitial closed";

    // The next one comes a whole cooldown later.
    Run(8.0f);
    // 8 s is short of the 10 s cooldown, so no countdown may run yet. The 4 s that follow reach 12
    // s, past its end.
    EXPECT_FALSE(Countdown->IsCountingDown());
    EXPECT_TRUE(RunUntil(4.0f, [&] { return Countdown->IsCountingDown(); }));
}

TEST_F(AdsInTownTest, AimingAtTheRewardedButtonFillsItsRingAndPaysOnceAndHoldsTheInterstitialsOff)
{
    ASSERT_TRUE(RunUntil(20.0f, [] { return BrisvaneAds::rewardedFetched; })) << "the stand-in loads a rewarded ad";
    Engine::GameObject* target = Town->Find("RewardedAdButton");
    ASSERT_NE(target, nullptr);
    auto* button = target->GetComponent<AdLookAtButton>();
    // Puts the bird 2 units from the button along z and 1.15 below it, so that turning the view
    // alone is enough to aim.
    Bird->Teleport(target->GetTransform().GetPosition() + Engine::Vector3(0.0f, -1.15f, -2.0f));
    Run(0.5f);
    // Only the gain is checked, so the test does not depend on the money a new record starts with.
    const int before = Records().Data().Money;
    auto* ring = Town->FindObjectOfType<ScreenSpaceAdButton>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(TurnUntilAiming(*button)) << "the paw aims at the button";
    EXPECT_EQ(ring->Target(), button) << "the ring on the screen follows the aimed button";
    EXPECT_TRUE(ring->Ring()->GetGameObject().ActiveInHierarchy());

    bool adShown = false, interstitialDuringAd = false;
    const int interstitials = InterstitialShows();
    // The condition runs again and again while the game steps, so it also serves to watch the ad.
    // Both flags latch: an interstitial seen once during the ad stays recorded after the ad has
    // ended.
    ASSERT_TRUE(RunUntil(10.0f,
                         [&]
                         {
                             if (Brisvane::isRewardedShowing())
                             {
                                 adShown = true;
                                 interstitialDuringAd = interstitialDuringAd || InterstitialShows() != interstitials;
                             }
                             return Records().Data().Money != before;
                         }))
        << "a full ring plays the ad, and the watched ad pays";
    EXPECT_TRUE(adShown);
    EXPECT_FALSE(interstitialDuringAd) << "no interstitial comes during a rewarded ad";
    EXPECT_EQ(Records().Data().Money - before, 500);
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Timer->IsWaiting(); })) << "the cooldown starts again after the ad";

    // The view has not been turned away, so these presses go to the button that has already paid.
    // The 3 s afterwards give a wrongly started ad time to show up or pay.
    for (int i = 0; i < 3; ++i)
    {
        Press(Hud->GrabButton(), 0.15f);
        Run(0.3f);
    }
    Run(3.0f);
    EXPECT_FALSE(Brisvane::isRewardedShowing()) << "presses on a filled button start no further ad";
    EXPECT_EQ(Records().Data().Money - before, 500) << "and pay nothing more";
}

TEST_F(AdsInTownTest, BuyingNoAdsOnTheScreenRemovesTheBannerAndTheInterstitialsAndSurvivesAReload)
{
    // The banner must be seen first, otherwise its absence after the purchase would prove nothing.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return BannerVisible(); })) << "the banner shows under the HUD";
    NoAdsScreen& screen = OpenNoAdsScreen();
    EXPECT_EQ(screen.BasePriceText()->GetText(), "2.99 USD") << "the store's price";
    EXPECT_EQ(screen.GrandPriceText()->GetText(), "4.99 USD");
    ASSERT_TRUE(screen.CloseButton()->GetGameObject().ActiveInHierarchy()) << "the close button appears";
    Press(screen.BaseNoAdsButton(), 0.15f);
    // Checked straight after the press with no further run, so the grant and the closing of the
    // screen must be done by the time Press returns.
    EXPECT_TRUE(Records().Data().NoAdsPurchased);
    EXPECT_FALSE(screen.IsOpen()) << "a purchase closes the screen";
    Run(1.0f);
    EXPECT_FALSE(BannerVisible());
    // More than two cooldowns of 10 s, so an interstitial that still ran would have come. The
    // count starts with the test, so none may have shown before the purchase either.
    Run(25.0f);
    EXPECT_EQ(InterstitialShows(), 0) << "no interstitial after no-ads";
    EXPECT_FALSE(Countdown->IsCountingDown());

    std::string error;
    ASSERT_TRUE(LoadTownScene(error)) << error;
    FindTown();
    FindAds();
    Run(8.0f);
    EXPECT_TRUE(Records().Data().NoAdsPurchased) << "the purchase is kept";
    // Asks the purchaser of the new town as well as the record, so the kept flag must also have
    // reached the freshly loaded component.
    EXPECT_TRUE(Purchaser->NoAdsPurchased());
    EXPECT_FALSE(BannerVisible());
}

TEST_F(AdsInTownTest, ADeferredGrandPurchaseCompletesAsGrandAndAForgedDeliveryGrantsNothing)
{
    Platform::PurchasingStandIn& store = Platform::PurchasingStandIn::Ensure(Runtime);
    const Platform::StoreProduct grand = *store.FindProduct(GamePurchaser::PRODUCT_GRAND_NO_ADS);
    // The receipt is well formed and names the right product, but its transaction was not made by
    // a purchase in this store. Form alone must not be enough for a grant.
    store.DeliverFromOutside({grand, "forged.1", Platform::PurchasingStandIn::MakeReceipt(grand, "forged.1", 1)});
    Run(0.5f);
    EXPECT_FALSE(Records().Data().NoAdsPurchased) << "a receipt the store never issued grants nothing";

    // Kept now, so that its active state can be read at the end without searching for it again.
    Engine::GameObject& openButton = ButtonNamed("NoAdsButton")->GetGameObject();
    NoAdsScreen& screen = OpenNoAdsScreen();
    // Has to be set before the press, because it decides how the next purchase ends.
    store.NextOutcome = Platform::PurchaseOutcome::Deferred;
    Press(screen.GrandNoAdsButton(), 0.15f);
    EXPECT_FALSE(Records().Data().GrandNoAdsPurchased) << "nothing while the payment waits";
    EXPECT_TRUE(screen.IsOpen());
    // The offer is closed before the payment arrives, so the grant below must not depend on an
    // open screen.
    Press(screen.CloseButton(), 0.15f);
    Run(0.5f);

    store.CompleteDeferred();
    Run(0.5f);
    EXPECT_TRUE(Records().Data().NoAdsPurchased);
    EXPECT_TRUE(Records().Data().GrandNoAdsPurchased) << "the delivery completes as the grand product";
    Run(0.5f);
    EXPECT_FALSE(openButton.ActiveSelf()) << "with both owned the no-ads button goes";
}

} // namespace

namespace
{

TEST_F(AdsInTownTest, TheOfferLiftsOnlyItsOwnPauseAndTheSettingsSayRestoringIsUnsupported)
{
    PauseLogic* pause = Town->FindObjectOfType<PauseLogic>();
    ASSERT_NE(pause, nullptr);
    // No interstitial covers the screens in this test: the debug panel's ads switch is off.
    Contexts.ProjectContainer().Resolve<DebugService>().AdsToggle = false;
    // The switch is turned off first, then an interstitial that may already be up is waited out.
    // The other way round, a new one could start in between.
    ASSERT_TRUE(RunUntil(10.0f, [] { return !Brisvane::isInterstitialShowing(); }));
    Run(0.5f);
    NoAdsScreen& screen = OpenNoAdsScreen();
    EXPECT_TRUE(pause->IsPaused()) << "the open offer pauses the game";
    Press(screen.CloseButton(), 0.15f);
    // The pause must be gone as soon as the press returns, while the screen object itself has up
    // to 3 s to go inactive.
    EXPECT_FALSE(pause->IsPaused()) << "closing lifts the offer's own pause";
    EXPECT_TRUE(RunUntil(3.0f, [&] { return !screen.GetGameObject().ActiveSelf(); }))
        << "the screen hides though no close animation plays";

    // The game is already paused when the offer opens, so the offer must notice that this pause is
    // not its own and leave it on closing.
    pause->Pause();
    OpenNoAdsScreen();
    Press(screen.CloseButton(), 0.15f);
    EXPECT_TRUE(pause->IsPaused()) << "a pause someone else made stays";
    // Lifted by the test itself, so the taps on the settings that follow meet a running game.
    pause->Unpause();
    Run(0.5f);

    Tap(ScreenOf(*Town->Find("SettingsButton")->GetComponent<Engine::RectTransform>()), 4);
    Run(0.3f);
    Engine::GameObject* restore = Town->Find("RestorePurchasesButton");
    ASSERT_NE(restore, nullptr);
    Tap(ScreenOf(*restore->GetComponent<Engine::RectTransform>()), 4);
    Run(0.2f);
    Engine::GameObject* told = Town->Find("SupportFailed");
    ASSERT_NE(told, nullptr);
    // GamePurchaserTest expects the same sentence from the purchaser, so a change of wording
    // touches both tests.
    EXPECT_EQ(told->GetComponent<Engine::Text>()->GetText(), "RestorePurchases FAILED. Unsupported Platform.");
    EXPECT_FALSE(Records().Data().NoAdsPurchased);
}

} // namespace
