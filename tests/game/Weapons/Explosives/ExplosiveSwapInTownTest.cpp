#include "support/TownPlay.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "Weapons/Explosives/Dynamite.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;
using Velmora::VR::Locomotion::PlayerAnimator;

namespace
{
// The bird throws a stick of dynamite with rounds to spare: each throw puts a fresh stick from the weapon pool
// into its paw until the rounds run out.
class ExplosiveSwapInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Run(1.0f);
    }

    // Hidden ones too: the pool's spares wait out of sight.
    Dynamite* Stick(std::string_view name) const
    {
        for (Dynamite* stick : Town->FindObjectsOfType<Dynamite>(true))
            if (stick->GetGameObject().GetName() == name)
                return stick;
        return nullptr;
    }
    Dynamite* HeldStick() const { return HeldRight<Dynamite>(); }
};
} // namespace

TEST_F(ExplosiveSwapInTownTest, EachThrowBringsAFreshStickWithOneRoundLessAndNeverTakesALitOneFromTheStreet)
{
    Dynamite* first = Stick("Dynamite_1");
    Dynamite* lit = Stick("Dynamite_2");
    Dynamite* spare = Stick("Dynamite_3");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(spare, nullptr);
    ASSERT_EQ(first->CurrentAmmoCount(), 3);
    auto* animator = Town->FindObjectOfType<PlayerAnimator>(true);
    ASSERT_NE(animator, nullptr);
    int drops = 0;
    ScopedConnection dropping =
        Contexts.ProjectContainer().Resolve<GameplayEventSystem>().OnPlayerDrop.Subscribe([&] { ++drops; });

    // One of the pool's two spare sticks lies lit on the street, away from the bird.
    Bird->Teleport(first->GetTransform().GetPosition() + Vector3(0.0f, 0.05f, -1.0f));
    Run(0.3f);
    lit->GetGameObject().SetActive(true);
    lit->GetPickup()->Rigidbody()->SetPosition(Vector3(12.0f, 0.3f, -31.0f));
    lit->GetTransform().SetPosition(Vector3(12.0f, 0.3f, -31.0f));
    lit->ActivateExplosive();

    GripBase* grip = first->GetComponent<GripBase>();
    ASSERT_NE(grip, nullptr);
    Grabber->Grab(*grip, HandType::Right);
    Run(0.5f);
    ASSERT_EQ(HeldStick(), first);
    Press(Hud->HitButton());
    Run(0.1f);
    EXPECT_TRUE(first->IsActivated());
    EXPECT_TRUE(animator->IsHitAnimationLocked()) << "no attack swing while the swap runs";
    Run(0.5f);
    EXPECT_EQ(HeldStick(), spare) << "the lit stick on the street is not handed out";
    EXPECT_TRUE(lit->IsActivated());
    EXPECT_TRUE(lit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spare->IsActivated());
    EXPECT_EQ(spare->CurrentAmmoCount(), 2);
    EXPECT_EQ(spare->AmmoCount(), 3);
    EXPECT_FALSE(animator->IsHitAnimationLocked());

    // Both lit sticks go off and go back to the pool; the next throw brings the other spare.
    Run(lit->Duration() + 0.5f);
    EXPECT_FALSE(lit->GetGameObject().ActiveSelf());
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    ASSERT_EQ(HeldStick(), spare);
    Press(Hud->HitButton());
    Run(0.6f);
    EXPECT_EQ(HeldStick(), lit) << "a stick that went off is a spare again";
    EXPECT_EQ(lit->CurrentAmmoCount(), 1);
    EXPECT_FALSE(lit->IsActivated());
    EXPECT_EQ(drops, 0) << "the paw never stayed empty";

    // The last round: thrown, and the paw stays empty.
    Press(Hud->HitButton());
    Run(0.6f);
    EXPECT_TRUE(lit->IsActivated());
    EXPECT_EQ(Grabber->GrabbedGripRight(), nullptr);
    EXPECT_EQ(drops, 1) << "the drop is raised once, on the last throw";
    EXPECT_FALSE(animator->IsHitAnimationLocked()) << "the attack swing plays again";
}
