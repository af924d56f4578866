/*
 * Tests a button that pays its reward after being aimed at for three seconds. Place builds the
 * services and the button and counts OnFilled in Filled; Aim then hovers the button once per
 * frame. The tests vary three inputs, the debug ad toggle, the connection and the no-ads grant,
 * and tell a ring that filled from a reward that was paid.
 */
#include "UI/Ads/AdLookAtButton.h"
#include "AdsService/AdsService.h"
#include "AdsService/Purchasing/GamePurchaser.h"
#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SateliteService/IInternetReachability.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "platform/savekit/KeyValueSaveStore.h"

#include "engine/core/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

struct SwitchableReachability final : IInternetReachability
{
    bool Reachable = true;
    bool IsReachable() const override { return Reachable; }
};

// The button without the ad policy: where it would show an ad, nothing pays; where it skips the ad, OnFilled
// comes at once.
class AdLookAtButtonTest : public TestSupport::RuntimeFixture
{
protected:
    // Declared before Saves, which is constructed on a reference to it: members are destroyed in
    // reverse order, so the store outlives its user.
    std::unique_ptr<Platform::KeyValueSaveStore> Store;
    SaveLoadService Saves;
    PlayerLocalDataManager Player;
    DebugService Debug;
    SwitchableReachability Reachability;
    AdLookAtButton* Button = nullptr;
    int Filled = 0;

    void SetUp() override
    {
        Store = std::make_unique<Platform::KeyValueSaveStore>(DataFolder.Path / Platform::KeyValueSaveStore::FileName);
        Saves.Construct(*Store);
        Player.Construct(Saves);
    }
    void Place(bool online)
    {
        Reachability.Reachable = online;
        Engine::GameObject& services = PersistentScene().CreateGameObject("Services");
        auto* satellite = services.AddComponent<SateliteService>();
        satellite->Construct(&Reachability);
        auto* purchaser = services.AddComponent<GamePurchaser>();
        purchaser->Construct(Player);
        Button = PersistentScene().CreateGameObject("AdButton").AddComponent<AdLookAtButton>();
        Button->Construct(nullptr, satellite, &Debug, purchaser, nullptr);
        Button->OnFilled.Subscribe([this] { ++Filled; });
        Frame();
    }
    // The paw on the button for `seconds` of game time (its search hovers it every tick).
    void Aim(float seconds)
    {
        // Aim(2.9f) gives 174 ticks and Aim(3.1f) gives 186, on either side of the 180 that three
        // seconds take at 60 ticks a second.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            Button->OnHover();
            Frame();
        }
    }
};

TEST_F(AdLookAtButtonTest, TheRingFillsInThreeSecondsOfAimAndStartsOverWhenThePawLeaves)
{
    Debug.AdsToggle = false; // the reward without an ad, so the fill's end shows as OnFilled
    Place(true);
    Aim(2.9f);
    EXPECT_EQ(Filled, 0);
    // Fill counts seconds, not a share from 0 to 1.
    EXPECT_GT(Button->Fill(), 2.8f);
    Button->OnDeHover();
    Frame();
    EXPECT_EQ(Button->Fill(), 0.0f) << "leaving starts the ring over";
    Aim(3.1f);
    EXPECT_EQ(Filled, 1);
    Button->OnButtonPressTouch();
    Button->OnClick();
    // Longer than a whole fill, so a ring that quietly started again would pay a second time and
    // be caught.
    Aim(4.0f);
    EXPECT_EQ(Filled, 1) << "one reward per aim: presses and the full ring pay nothing more";
}

TEST_F(AdLookAtButtonTest, OfflineTheRingWaitsAndPressesDoNothingUnlessTheGrandProductSkipsTheAd)
{
    Place(false);
    Aim(4.0f);
    EXPECT_EQ(Button->Fill(), 0.0f) << "offline the ring stands still";
    Button->OnButtonPressTouch();
    Button->OnClick();
    EXPECT_FALSE(Button->IsCompleted()) << "offline presses do not fill";

    // Granted after the button was built and had already run, so the button must look at the
    // player's records as it goes. The ring still stands at 0 here, which is why a full three
    // seconds of aim are needed.
    Player.GrantNoAds(true);
    Aim(3.1f);
    EXPECT_EQ(Filled, 1) << "grand no-ads pays without an ad, offline too";
}

TEST_F(AdLookAtButtonTest, PlainNoAdsStillNeedsTheAd)
{
    // The argument picks the kind of grant: true is the grand one that skips the ad, false the
    // plain one.
    Player.GrantNoAds(false);
    Place(true);
    Aim(3.1f);
    // Proves that the ring did reach its end, so the zero below means an unpaid fill and not an
    // aim that was too short.
    EXPECT_TRUE(Button->IsCompleted());
    EXPECT_EQ(Filled, 0) << "the ad is asked for; without it nothing pays";
}

} // namespace
