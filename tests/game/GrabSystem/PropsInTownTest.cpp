#include "support/TownPlay.h"

#include "GeneralTools/ActivityController/ObjectActivityController.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/HandRay/ButtonRayUI.h"
#include "Sockets/HandRay/MonitorGlow.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;

namespace
{
// The props by the bird's start as a player meets them: the crate stack and the notice board, reached with a
// drag to aim and the HUD's buttons.
class PropsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Frames(30);
    }

    template <typename T> T* Named(const char* name) const
    {
        for (T* candidate : Town->FindObjectsOfType<T>())
            if (candidate->GetGameObject().GetName() == name)
                return candidate;
        return nullptr;
    }
    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }
    // Stood 2.5 m short of the pickup, aimed at it and the grab button pressed; whether the paw took it.
    bool GrabFromAside(Pickup& pickup, const Vector3& stand)
    {
        PlaceBird(stand);
        Run(0.5f);
        if (!AimAt(pickup.GetTransform()))
        {
            ADD_FAILURE() << "the sight never rested on " << pickup.GetGameObject().GetName();
            return false;
        }
        Press(Hud->GrabButton(), 0.15f);
        return RunUntil(4.0f, [&] { return Holds(&pickup); });
    }
};
} // namespace

TEST_F(PropsInTownTest, TheCrateStackSleepsWhileTheBirdIsAwayAndItsCratesAreGrabbableAfterItWakes)
{
    auto* stack = Town->Find("CrateStack")->GetComponent<ObjectActivityController>();
    ASSERT_NE(stack, nullptr);
    Pickup* crates[] = {Named<Pickup>("StackedCrate_0"), Named<Pickup>("StackedCrate_1")};
    ASSERT_NE(crates[0], nullptr);
    ASSERT_NE(crates[1], nullptr);
    ASSERT_TRUE(stack->IsActive()) << "the stack is near the start";

    // The player's presence area stands over the start; taken away, the stack is out of it.
    Transform& presence = Town->Find("PlayerPresenceArea")->GetTransform();
    const Vector3 home = presence.GetPosition();
    presence.SetPosition({300.0f, 0.0f, 300.0f});
    ASSERT_TRUE(RunUntil(8.0f, [&] { return !stack->IsActive(); }));
    for (Pickup* crate : crates)
        EXPECT_FALSE(crate->IsEnabled()) << crate->GetGameObject().GetName();

    presence.SetPosition(home);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return stack->IsActive(); }));
    ASSERT_TRUE(GrabFromAside(*crates[1], {-8.0f, 0.05f, -23.0f}));
    EXPECT_TRUE(stack->IsActive());
    for (Pickup* crate : crates)
    {
        EXPECT_TRUE(crate->IsEnabled());
        EXPECT_EQ(crate->Rigidbody(), crate->GetComponent<Rigidbody>()) << "each crate moves by its own new body";
    }
    EXPECT_TRUE(crates[1]->Rigidbody()->IsKinematic()) << "held";
}

TEST_F(PropsInTownTest, TheNoticeBoardGlowsWhileLookedAtAndTheHitButtonClicksIt)
{
    auto* board = Named<Velmora::VR::ButtonRayUI>("NoticeBoard");
    ASSERT_NE(board, nullptr);
    auto* glow = board->GetGameObject().GetComponent<Velmora::VR::MonitorGlow>();
    int clicks = 0;
    ScopedConnection counting = board->OnClick.Subscribe([&] { ++clicks; });
    EXPECT_EQ(glow->GlowWeight(), 0.0f);
    PlaceBird({2.4f, 0.05f, -27.0f});
    ASSERT_TRUE(AimAt(board->GetTransform()));
    Run(0.5f);
    EXPECT_NEAR(glow->GlowWeight(), 1.0f, 1e-3f);
    EXPECT_TRUE(board->GetTransform().Find("Label")->GetGameObject().ActiveSelf());
    Press(Hud->HitButton(), 0.15f);
    Run(0.2f);
    EXPECT_EQ(clicks, 1);
    DragFreeScreen({400.0f, 0.0f});
    Run(0.5f);
    EXPECT_NEAR(glow->GlowWeight(), 0.0f, 1e-3f) << "looked away";
}
