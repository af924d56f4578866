#include "support/TownPlay.h"

#include "GeneralTools/ActivityController/ObjectActivityController.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Sockets/HandRay/ButtonRayUI.h"
#include "Sockets/HandRay/MonitorGlow.h"
#include "Sockets/Sockets/Socket.h"
#include "Sockets/Sockets/Socketable.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <ostream>

using namespace Engine;

namespace
{
// The props by the bird's start as a player meets them: the crate stack, the chained crate, the kiosk's shelf
// and the notice board, reached with a drag to aim and the HUD's buttons.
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

    // The player's presence area goes where the bird goes: flown off to the west, the stack falls asleep
    // behind it; turned round and flown back, it wakes.
    const Vector3 stackAt = stack->GetTransform().GetPosition();
    auto away = [&] { return Distance(Bird->GetTransform().GetPosition(), stackAt); };
    auto flyUntil = [&](auto reached)
    {
        const bool done = RunUntil(15.0f,
                                   [&]
                                   {
                                       HoldStick(1.0f);
                                       return reached();
                                   });
        ReleaseStick();
        return done;
    };
    PlaceBird({-8.0f, 0.05f, -23.0f});
    Run(0.5f);
    FindStick();
    TakeOff();
    DragFreeScreen({-540.0f, 0.0f});
    ASSERT_TRUE(flyUntil([&] { return away() > 34.0f; })) << "stopped " << away() << " m away";
    ASSERT_TRUE(RunUntil(8.0f, [&] { return !stack->IsActive(); }));
    for (Pickup* crate : crates)
        EXPECT_FALSE(crate->IsEnabled()) << crate->GetGameObject().GetName();

    DragFreeScreen({1080.0f, 0.0f});
    ASSERT_TRUE(flyUntil([&] { return away() < 20.0f; })) << "stopped " << away() << " m away";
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

namespace
{
// Two ways a player pulls a chained crate away: turning round to walk off with it, which draws the chain taut
// along the ground, and taking off with it.
struct PullAway
{
    const char* name;
    bool fly;
};
void PrintTo(const PullAway& pull, std::ostream* out)
{
    *out << pull.name;
}

class ChainedCrateInTownTest : public PropsInTownTest, public ::testing::WithParamInterface<PullAway>
{
};
} // namespace

TEST_P(ChainedCrateInTownTest, HeldStillItStaysInThePawAndPulledAwayItTearsOutAndHangsOnItsChain)
{
    auto* crate = Named<Pickup>("ChainedCrate");
    ASSERT_NE(crate, nullptr);
    const Joint* chain = crate->GetComponent<Joint>();
    const Vector3 ring = Town->Find("Ring")->GetTransform().GetPosition();
    // The chain gives each axis 1.8 m of play about the ring.
    auto onItsChain = [&]
    {
        const Vector3 off = crate->GetTransform().GetPosition() - ring;
        return std::fabs(off.x) < 1.9f && std::fabs(off.y) < 1.9f && std::fabs(off.z) < 1.9f;
    };
    // Beside the post, so the post does not hide the crate.
    ASSERT_TRUE(GrabFromAside(*crate, {-9.5f, 0.05f, -15.5f}));
    Run(1.0f);
    EXPECT_TRUE(Holds(crate)) << "held where the chain is slack";

    FindStick();
    if (GetParam().fly)
        TakeOff();
    else
        DragFreeScreen({1080.0f, 0.0f});
    const bool tornOut = RunUntil(4.0f,
                                  [&]
                                  {
                                      HoldStick(GetParam().fly ? -1.0f : 1.0f);
                                      return !Holds(crate);
                                  });
    ReleaseStick();
    ASSERT_TRUE(tornOut) << "the chain never pulled the crate out of the paw";
    EXPECT_EQ(Grabber->GrabbedGripRight(), nullptr);
    Run(2.0f);
    EXPECT_FALSE(chain->IsBroken());
    EXPECT_FALSE(crate->Rigidbody()->IsKinematic());
    EXPECT_TRUE(onItsChain()) << "the crate hangs on by its chain after it left the paw";
}

INSTANTIATE_TEST_SUITE_P(Town, ChainedCrateInTownTest,
                         ::testing::Values(PullAway{"Walking", false}, PullAway{"Flying", true}),
                         [](const ::testing::TestParamInfo<PullAway>& info) { return info.param.name; });

TEST_F(PropsInTownTest, APhoneLetGoOverTheKioskShelfMovesInFollowsTheShelfAndAGrabTakesItOut)
{
    Transform& kiosk = Town->Find("KeyKiosk")->GetTransform();
    auto* shelf = kiosk.Find("Shelf")->GetGameObject().GetComponent<Socket>();
    ASSERT_NE(shelf, nullptr);
    Socketable* phone = nullptr;
    for (Socketable* candidate : Town->FindObjectsOfType<Socketable>())
        if (candidate->GetTransform().GetParent() == nullptr &&
            Distance(candidate->GetTransform().GetPosition(), kiosk.GetPosition()) < 1.5f &&
            candidate->GetGameObject().GetName() == "Phone")
            phone = candidate;
    ASSERT_NE(phone, nullptr);
    auto* pickup = phone->GetComponent<Pickup>();
    ASSERT_FALSE(shelf->IsAttached()) << "the phone starts on its hook above the shelf";

    ASSERT_TRUE(GrabFromAside(*pickup, {0.95f, 0.05f, -38.8f}));
    EXPECT_FALSE(phone->IsAttached);
    // Stood where the paw comes over the shelf and let go there.
    const Vector3 detector = shelf->GetTransform().Find("Detector")->GetPosition();
    const Vector3 reach = pickup->GetTransform().GetPosition() - Bird->GetTransform().GetPosition();
    PlaceBird({detector.x - reach.x, 0.05f, detector.z - reach.z});
    Run(0.5f);
    ASSERT_LT(Distance(pickup->GetTransform().GetPosition(), detector), 0.3f) << "the paw never came over the shelf";
    Press(Hud->GrabButton(), 0.15f);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return shelf->IsAttached(); })) << "the let-go phone never moved in";
    Run(1.0f);
    EXPECT_EQ(phone->Socket(), shelf);
    const Transform& shelfPoint = *shelf->GetTransform().Find("ShelfPoint");
    EXPECT_LT(Distance(phone->SocketAttachPoint()->GetPosition(), shelfPoint.GetPosition()), 0.01f);
    EXPECT_TRUE(pickup->Rigidbody()->IsKinematic()) << "frozen on the shelf";

    // The shelf carried along (the kiosk moved), the phone keeps its place on it.
    kiosk.SetPosition(kiosk.GetPosition() + Vector3(0.0f, 0.0f, 0.5f));
    Run(0.2f);
    EXPECT_LT(Distance(phone->SocketAttachPoint()->GetPosition(), shelfPoint.GetPosition()), 0.01f);
    kiosk.SetPosition(kiosk.GetPosition() - Vector3(0.0f, 0.0f, 0.5f));
    Run(0.2f);

    // From the shelf's open end, where the phone shows its broad side.
    ASSERT_TRUE(GrabFromAside(*pickup, {2.4f, 0.05f, -37.5f}));
    EXPECT_FALSE(shelf->IsAttached()) << "a grab takes the phone out";
    EXPECT_FALSE(phone->IsAttached);
}
