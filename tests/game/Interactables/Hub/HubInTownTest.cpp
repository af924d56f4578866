/*
 * Plays the hub, the gun shop, the bowling pins and the rating prompt in a loaded town. Tests
 * place the bird, let time run so the world can react, then aim, tap or push the stick and check
 * both the scene components and the player's records. The records come from the project container
 * and outlive a scene reload, while pointers into the town have to be looked up again after one.
 * Two derived fixtures prepare records or configuration in BeforeTownLoads, so the town comes up
 * with them already set.
 */
#include "support/TownPlay.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "Interactables/Hub/HubLogic.h"
#include "Interactables/Props/BowlingPinLogic.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/GunShop/GunShop.h"
#include "UI/GunShop/GunShopEntry.h"
#include "UI/RateUs/RateUsPopUp.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

// The hub west of the town, its gun shop north of it and the bowling pins east of it, played with touches: the
// stick, the fly button, taps on world buttons where the camera shows them.
class HubInTownTest : public TestSupport::TownPlayFixture
{
protected:
    HubLogic* Hub = nullptr;
    GunShop* Shop = nullptr;
    // Copied while the fixture is constructed, before SetUp and so before a derived fixture edits
    // the global configuration. TearDown writes it back, which keeps one test's settings out of
    // the next.
    RemoteGameConfig Saved = BrisvaneConfig::remoteConfig;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(FindHub());
    }
    void TearDown() override { BrisvaneConfig::remoteConfig = Saved; }
    // Kept apart from SetUp because a test that reloads the town must call it again: the earlier
    // Hub and Shop pointers belong to the old scene.
    void FindHub()
    {
        Hub = Town->FindObjectOfType<HubLogic>();
        Shop = Town->FindObjectOfType<GunShop>();
        ASSERT_NE(Hub, nullptr);
        ASSERT_NE(Shop, nullptr);
        Frames(30);
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    Vector3 HubCentre() const { return Hub->GetTransform().GetPosition(); }
    // A tap where the camera shows `target`.
    void TapOn(const Transform& target)
    {
        // The projection gives a usable screen point only while the target is in the camera's
        // view, so callers turn the bird with AimAt first.
        const Vector3 p = Camera::Main(Runtime)->WorldToScreenPoint(target.GetPosition());
        Tap({p.x, p.y}, 3);
        Run(0.2f);
    }
};

TEST_F(HubInTownTest, FlyingBackIntoTheHubsSurroundingsOpensItsCurtainsWithinTwoSeconds)
{
    // The bird has been by the hub and gone away again: the hub sleeps behind closed curtains.
    PlaceBird(HubCentre() + Vector3(8.0f, 0.05f, 0.0f));
    Run(0.5f);
    PlaceBird({0.0f, 0.05f, -30.0f});
    // The time away lets the curtains shut. The two checks that follow pin down the starting
    // state, so the opening seen later cannot be left over from the first visit.
    Run(1.5f);
    ASSERT_FALSE(Hub->IsActive());
    ASSERT_FALSE(Hub->IsCurtainOpened());

    // From the east, turned to the hub's way in and flown straight at it.
    PlaceBird(HubCentre() + Vector3(24.0f, 0.05f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(AimAt(*Town->Find("Hub")->GetTransform().Find("WallEastNorth")));
    TakeOff();
    HoldStick(1.0f);
    // The bird starts 24 units from the centre and has about 7 to fly before this holds. The two
    // seconds for the curtains are counted from here, not from take-off.
    const bool near =
        RunUntil(15.0f, [&] { return Distance(Bird->GetTransform().GetPosition(), HubCentre()) < 17.0f; });
    ASSERT_TRUE(near) << "the bird flew up to the hub";
    // The stick is still held while this polls, so the curtains have to open during the approach.
    // A weight of 100 is fully open.
    EXPECT_TRUE(RunUntil(2.0f, [&] { return Hub->CurtainWeight() >= 100.0f; })) << "the curtains open within 2 s";
    ReleaseStick();
    EXPECT_TRUE(Hub->IsActive());
}

TEST_F(HubInTownTest, AShopPressTakesTheSpinCostSavesOneWeaponAndThePedestalHandsItToThePaw)
{
    const int money = Records().Data().Money;
    ASSERT_GE(money, 100);
    PlaceBird(Shop->GetTransform().GetPosition() + Vector3(4.0f, 0.05f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(AimAt(Shop->GetTransform()));
    TapOn(*Shop->GetTransform().Find("PurchaseButton"));
    EXPECT_EQ(Records().Data().Money, money - 100) << "the first spin's cost";
    // Read right after the tap and before the wait for the spin to end, so the prize must be
    // recorded without waiting for the highlight to stop.
    ASSERT_EQ(Records().Data().UnlockedWeapons.size(), 1u) << "one weapon saved at once";
    ASSERT_NE(Shop->LastWon(), nullptr);
    // Keeps the last pedestal that was lit, since Highlighted can be null on some frames,
    // including the one where the spin is found to have ended.
    GunShopEntry* lastLit = nullptr;
    const bool ended = RunUntil(15.0f,
                                [&]
                                {
                                    if (Shop->Highlighted() != nullptr)
                                        lastLit = Shop->Highlighted();
                                    return !Shop->IsSpinning();
                                });
    ASSERT_TRUE(ended);
    EXPECT_EQ(lastLit, Shop->LastWon()) << "the highlight ends on the won pedestal";
    ASSERT_TRUE(Shop->LastWon()->IsUnlocked());

    // Whichever pedestal won: turned to it and its button tapped.
    ASSERT_TRUE(AimAt(Shop->LastWon()->GetTransform()));
    TapOn(*Shop->LastWon()->GetTransform().Find("TakeButton"));
    Weapon* held = HeldRight<Weapon>();
    ASSERT_NE(held, nullptr) << "the pedestal put its weapon into the paw";
    EXPECT_EQ(held->WeaponType(), Shop->LastWon()->WeaponType());
}

class HubAllWonInTownTest : public HubInTownTest
{
protected:
    // These weapons are put into the records ahead of the town, so the shop should find nothing
    // left to win when it is pressed.
    void BeforeTownLoads() override
    {
        for (int weapon : {2, 5, 6, 9})
            Records().Data().UnlockedWeapons.insert(weapon);
    }
};

TEST_F(HubAllWonInTownTest, AShopPressWithNothingLeftLockedTakesNothing)
{
    const int money = Records().Data().Money;
    PlaceBird(Shop->GetTransform().GetPosition() + Vector3(4.0f, 0.05f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(AimAt(Shop->GetTransform()));
    TapOn(*Shop->GetTransform().Find("PurchaseButton"));
    // The extra second gives a late charge or a delayed spin time to show up before the checks.
    Run(1.0f);
    EXPECT_EQ(Records().Data().Money, money);
    EXPECT_EQ(Records().Data().SpinIndex, 0);
    EXPECT_FALSE(Shop->IsSpinning());
}

TEST_F(HubInTownTest, WalkingIntoTheBowlingPinsKnocksOneOver)
{
    int knocked = 0;
    // Holds the subscriptions for the whole test. It is declared after knocked and so destroyed
    // before it, which cuts the callbacks before the counter they refer to goes away.
    std::vector<ScopedConnection> counting;
    BowlingPinLogic* first = nullptr;
    for (BowlingPinLogic* pin : Town->FindObjectsOfType<BowlingPinLogic>())
    {
        counting.push_back(pin->OnKnockedDown.Subscribe([&](BowlingPinLogic&) { ++knocked; }));
        if (pin->GetGameObject().GetName() == "BowlingPin_0")
            first = pin;
    }
    ASSERT_NE(first, nullptr);
    // Three units south of the pin and slightly below its position, so pushing the stick forward
    // leads straight into it.
    PlaceBird(first->GetTransform().GetPosition() + Vector3(0.0f, -0.15f, -3.0f));
    // The bird still faces north (+z), as it starts: the pins stand straight ahead.
    Run(0.5f);
    ASSERT_EQ(knocked, 0) << "the pins stand until something hits them";
    HoldStick(1.0f);
    // The result is not needed here, because the check on knocked below fails if six seconds pass
    // without a hit.
    RunUntil(6.0f, [&] { return knocked > 0; });
    ReleaseStick();
    EXPECT_GE(knocked, 1) << "a pin was knocked off its spot";
    int down = 0;
    for (BowlingPinLogic* pin : Town->FindObjectsOfType<BowlingPinLogic>())
        down += pin->IsKnockedOut() ? 1 : 0;
    // Compares events with pin states: a pin that reported twice would give knocked 2 against down
    // 1.
    EXPECT_EQ(down, knocked) << "each pin reports once";
}

class RateUsInTownTest : public HubInTownTest
{
protected:
    void BeforeTownLoads() override
    {
        // Set before the town loads, with a delay of 3 seconds that the waits in the test are
        // built around.
        BrisvaneConfig::remoteConfig.RateUsAfterTime = true;
        BrisvaneConfig::remoteConfig.RateUsTimer = 3;
    }
    // The true argument includes inactive objects, which is needed because the prompt starts
    // switched off.
    RateUsPopUp* PopUp() const { return Town->FindObjectOfType<RateUsPopUp>(true); }
    // In the hub and out again.
    void VisitTheHub()
    {
        PlaceBird(HubCentre() + Vector3(0.0f, 0.15f, 0.0f));
        Run(0.5f);
        PlaceBird(HubCentre() + Vector3(9.0f, 0.05f, 0.0f));
        Run(0.5f);
    }
};

TEST_F(RateUsInTownTest, LeavingTheHubShowsTheRatePromptOnceAfterTheDelayAndNeverAfterAReload)
{
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_FALSE(PopUp()->GetGameObject().ActiveSelf());
    VisitTheHub();
    // VisitTheHub has already spent 0.5 s outside, so this reaches about 2.5 s of the 3 s delay.
    // The next wait extends to about 4.5 s and must see the prompt appear.
    Run(2.0f);
    EXPECT_FALSE(PopUp()->GetGameObject().ActiveSelf()) << "not before the delay";
    EXPECT_TRUE(RunUntil(2.0f, [&] { return PopUp()->GetGameObject().ActiveSelf(); }));
    EXPECT_TRUE(Records().Data().RateUsShown);
    PopUp()->DisableObject();

    std::string error;
    ASSERT_TRUE(LoadTownScene(error)) << error;
    ASSERT_NO_FATAL_FAILURE(FindTown());
    ASSERT_NO_FATAL_FAILURE(FindHub());
    VisitTheHub();
    // With the 0.5 s from the visit this is about 5.5 s outside, well past the 3 s delay, so a
    // prompt that was going to return would have done so.
    Run(5.0f);
    EXPECT_FALSE(PopUp()->GetGameObject().ActiveSelf()) << "asked once per install";
}

} // namespace
