/*
 * Fires droppings in a small physics world and checks where they go, what they leave behind and
 * who hears of it. Most tests place the shooting point, fire through the scripted button or by
 * calling the controller directly, and run frames until the dropping has landed or expired.
 * Results are read from the lists that PoopWorld's subscriptions fill and from the active state of
 * the pooled objects. The last two tests fire nothing: one strikes the wall's receiver by hand,
 * the other checks the aiming arithmetic alone.
 */
#include "game/Player/Poop/PoopTestWorld.h"

#include "engine/physics/Collider.h"

using namespace Engine;

namespace
{
class DroppingsTest : public PoopTestSupport::PoopWorld
{
protected:
    void Aim(const Vector3& position) { Point->SetPosition(position); }
    // The index must be 0 to 2, the droppings PoolDocument makes, since a null from Find would be
    // dereferenced here.
    PoopLogic* PoopAt(int index) { return Find(("Poop" + std::to_string(index)).c_str())->GetComponent<PoopLogic>(); }
    int ActivePoops()
    {
        int count = 0;
        for (int i = 0; i < 3; ++i)
            count += PoopAt(i)->IsActive() ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(DroppingsTest, PressesShootOncePerIntervalAlongTheShootingPoint)
{
    // From a height of 30 nothing lands before the test ends, so the number of active droppings
    // equals the number of shots.
    Aim({-20, 30, 0});
    Input.Poop.Invoke();
    ASSERT_EQ(ActivePoops(), 1);
    EXPECT_NEAR(PoopAt(0)->Direction().y, -10.0f, 1e-4f);
    EXPECT_NEAR(PoopAt(0)->GetTransform().GetPosition().y, 30.0f, 1e-4f);
    Run(0.3f);
    Input.Poop.Invoke();
    EXPECT_EQ(ActivePoops(), 1);
    // That makes 18 + 12 frames, or 0.5 s, since the first shot: the press at 0.3 s came too
    // early, this one is due.
    Run(0.2f);
    Input.Poop.Invoke();
    EXPECT_EQ(ActivePoops(), 2);
    // Switched off, the controller ignores the button.
    Controller->SetEnabled(false);
    Run(0.6f);
    Input.Poop.Invoke();
    EXPECT_EQ(ActivePoops(), 2);
}

TEST_F(DroppingsTest, AHitOnTheWallSplashesSticksABlobStrikesItsReceiverAndTellsTheNeighbours)
{
    Run(1.5f); // past the detector's first period
    Input.Poop.Invoke();
    Run(1.0f);
    ASSERT_EQ(WallHits.size(), 1u);
    EXPECT_EQ(WallHits[0].ImpactType, ImpactType::Poop);
    EXPECT_EQ(WallHits[0].Damage, 1);
    EXPECT_EQ(WallHits[0].Invoker.Get(), &PoopAt(0)->GetGameObject());
    EXPECT_NEAR(WallHits[0].Point.y, 2.0f, 1e-3f);
    ASSERT_EQ(Pooped.size(), 1u);
    EXPECT_NEAR(Pooped[0].y, 2.0f, 1e-3f);
    EXPECT_EQ(HubPooped, std::vector<PoopableType>{PoopableType::Statue});
    EXPECT_FALSE(PoopAt(0)->GetGameObject().ActiveSelf());
    GameObject* blob = Find("Blob");
    ASSERT_TRUE(blob->ActiveSelf());
    EXPECT_NEAR(blob->GetTransform().GetPosition().y, 2.0f, 1e-3f);
    EXPECT_EQ(blob->GetTransform().GetLocalScale(), Vector3(1.0f));
    EXPECT_TRUE(Find("SplashFX")->ActiveSelf());
    EXPECT_FALSE(Find("Splash")->ActiveSelf());
}

TEST_F(DroppingsTest, TheSurfaceChoosesTheDecal)
{
    struct Case
    {
        const char* name;
        Vector3 aim;
        const char* decal; // null: none
    };
    for (const Case& c : {Case{"ground", {-5, 6, 0}, "Splash"}, Case{"character", {10, 6, 0}, nullptr}})
    {
        SCOPED_TRACE(c.name);
        Aim(c.aim);
        Controller->Shoot();
        Run(1.0f);
        EXPECT_FALSE(Find("Blob")->ActiveSelf());
        if (c.decal != nullptr)
        {
            EXPECT_TRUE(Find(c.decal)->ActiveSelf());
        }
        // Every hit is still heard around it.
        EXPECT_FALSE(Pooped.empty());
        // Emptied so that the second case can't pass on the message of the first.
        Pooped.clear();
    }
    EXPECT_TRUE(WallHits.empty());
}

TEST_F(DroppingsTest, ADecalFollowsItsBodyWithoutItsScaleAndComesBackWhenTheBodyGoes)
{
    Controller->Shoot();
    Run(1.0f);
    Transform& blob = Find("Blob")->GetTransform();
    ASSERT_EQ(Pool->StuckTo(blob), &Wall->GetTransform());
    EXPECT_EQ(blob.GetParent(), nullptr);
    Wall->GetTransform().SetPosition({3, 1, 0});
    Wall->GetTransform().SetLocalScale({4, 4, 4});
    Frame();
    EXPECT_NEAR(blob.GetPosition().x, 3.0f, 1e-3f);
    // The blob keeps its offset of 1 above the wall's centre; scaled by 4 along with the wall it
    // would sit at y = 5.
    EXPECT_NEAR(blob.GetPosition().y, 2.0f, 1e-3f);
    EXPECT_EQ(blob.GetLossyScale(), Vector3(1.0f));
    Object::Destroy(Wall);
    Frames(2);
    GameObject* back = Find("Blob");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_EQ(Pool->StuckTo(back->GetTransform()), nullptr);
}

TEST_F(DroppingsTest, ARelaunchedDroppingNeverActsOnItsOldSegment)
{
    const float step = Runtime.GetTime().FixedDeltaTime();
    Aim({0, 2.1f, 0});
    Controller->Shoot();
    // One step with no movement yet, then the step that asks for the segment through the wall's top.
    FrameWithSteps(step, 1);
    FrameWithSteps(step, 1);
    ASSERT_TRUE(PoopAt(0)->PendingRay().isValid);
    // The pool comes round to the same dropping and launches it far from the wall.
    Aim({-20, 30, 0});
    // Shoot isn't held back by the button's interval, so three calls in one frame take Poop1,
    // Poop2 and then Poop0 again, whose old ray is still pending.
    Controller->Shoot();
    Controller->Shoot();
    Controller->Shoot();
    ASSERT_TRUE(PoopAt(0)->IsActive());
    // Two steps give the answer to the old ray time to arrive; acting on it would record a wall
    // hit and switch the dropping off.
    FrameWithSteps(step, 1);
    FrameWithSteps(step, 1);
    EXPECT_TRUE(WallHits.empty());
    EXPECT_TRUE(PoopAt(0)->IsActive());
}

TEST_F(DroppingsTest, ADroppingThatHitsNothingStopsAfterItsLifetime)
{
    Physics.SetGravity({0, 0, 0});
    // Unrotated, the point faces along +z, and without gravity the shot stays level at y = 30,
    // above the colliders.
    Point->SetRotation(Euler({0, 0, 0}));
    Aim({0, 30, 0});
    Controller->Shoot();
    Run(9.9f);
    EXPECT_TRUE(PoopAt(0)->IsActive());
    Run(0.2f);
    EXPECT_FALSE(PoopAt(0)->IsActive());
    // 10 units per second for 10 s.
    EXPECT_NEAR(PoopAt(0)->GetTransform().GetPosition().z, 100.0f, 1.0f);
}

TEST_F(DroppingsTest, TheDetectorCountsPoopOncePerPeriod)
{
    int counted = 0;
    Detector->OnPooped.Subscribe([&] { ++counted; });
    auto hit = [&](ImpactType type) {
        WallReceiver->Hit(HitParams(nullptr, type, WallReceiver, {0, 2, 0}, {0, 0, 0}, -1.0f, 1));
    };
    Run(1.5f);
    hit(ImpactType::Poop);
    Run(0.8f);
    hit(ImpactType::Poop);
    EXPECT_EQ(counted, 1);
    Run(0.4f);
    hit(ImpactType::Water);
    hit(ImpactType::Gun);
    EXPECT_EQ(counted, 1);
    // The water and gun hits didn't use up the period, or this hit, 1.2 s after the last counted
    // one, would be refused.
    hit(ImpactType::Poop);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(HubPooped.size(), 2u);
}

TEST_F(DroppingsTest, TheLeadOfAnAimedShot)
{
    Physics.SetGravity({0, -9.81f, 0});
    const Vector3 target{10, 0, 0};
    EXPECT_EQ(Projectile::PredictTarget(PersistentScene(), {0, 0, 0}, 10.0f, target, {0, 0, 5}, 0.0f, 0.0f), target);
    const Vector3 aim = Projectile::PredictTarget(PersistentScene(), {0, 0, 0}, 10.0f, target, {0, 0, 5}, 1.0f, 1.0f);
    EXPECT_NEAR(aim.x, 10.0f, 1e-4f);
    // The flight to the led point (10, 0, 5) at speed 10 has a squared time of 125 / 100 = 1.25,
    // and half of 9.81 times 1.25 is the lift that makes up for the fall.
    EXPECT_NEAR(aim.y, 6.1313f, 1e-3f);
    EXPECT_NEAR(aim.z, 5.0f, 1e-4f);
}
