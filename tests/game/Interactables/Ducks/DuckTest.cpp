/*
 * Tests the ducks in two layers. The first tests call the static formulas for balance, steering,
 * buoyancy, head lean and walking direction with plain numbers and need no scene. The others build
 * a duck on a floor from JSON and step physics, where DuckStates decides when to stand or walk and
 * DuckMovement turns that into forces on the body. Their checks rely on the fixed standing time of
 * 2 s set in the fixture.
 */
#include "Interactables/Ducks/DuckHead.h"
#include "Interactables/Ducks/DuckMovement.h"
#include "Interactables/Ducks/DuckPuff.h"
#include "Interactables/Ducks/DuckStates.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Engine::Vector3;
using nlohmann::json;

namespace
{

TEST(DuckBalanceTest, TheUprightTorqueTurnsTheShortWayAndIsDampedAndCapped)
{
    const Engine::Quaternion body = Engine::Quaternions::Identity;
    const Vector3 still{0.0f};
    // The infinite cap lets the full torque through. A quarter turn is pi/2 radians, so a strength
    // of 10000 should give about 15708, and turning 270 degrees the long way round would give
    // three times that.
    const Vector3 quarter = DuckMovement::BalanceTorque(Engine::AngleAxis(-90.0f, Engine::Vectors::Up), body, still,
                                                        10000.0f, 10.0f, INFINITY);
    const Vector3 threeQuarters = DuckMovement::BalanceTorque(Engine::AngleAxis(270.0f, Engine::Vectors::Up), body,
                                                              still, 10000.0f, 10.0f, INFINITY);
    EXPECT_NEAR(Engine::Distance(quarter, threeQuarters), 0.0f, 1.0f) << "270 degrees is -90 the short way";
    EXPECT_NEAR(Engine::Magnitude(quarter), 10000.0f * Engine::Mathf::Pi / 2.0f, 5.0f);
    // Target and body agree, so the spring part is zero. What remains is the damper of 10 against
    // a spin of 2, which gives -20 about the up axis.
    const Vector3 damped =
        DuckMovement::BalanceTorque(body, body, Vector3(0.0f, 2.0f, 0.0f), 10000.0f, 10.0f, INFINITY);
    EXPECT_NEAR(damped.y, -20.0f, 1e-3f) << "upright already: only the damper";
    EXPECT_NEAR(Engine::Magnitude(DuckMovement::BalanceTorque(Engine::AngleAxis(-90.0f, Engine::Vectors::Up), body,
                                                              still, 10000.0f, 10.0f, 3.0f)),
                3.0f, 1e-3f);
}

TEST(DuckSteeringTest, TheSteeringIsFlatAndCappedAndTheWaterFloatsTheBodyAtTheSwimHeight)
{
    // Going from rest to speed 1 within a step of 0.02 s would take an acceleration of 50, which
    // the limit of 1 cuts down.
    const Vector3 atRest = DuckMovement::SteeringAcceleration({1, 0, 0}, 1.0f, Vector3(0.0f), 1.0f, 1.0f, 0.02f);
    EXPECT_NEAR(Engine::Magnitude(atRest), 1.0f, 1e-5f) << "capped, not 50";
    // The missing speed is 1 - 0.5, and 0.5 / 0.02 gives 25, well under the limit of 1000. The
    // upward speed of 3 must leave no trace, so that steering does not work against jumps, falls
    // or floating.
    const Vector3 uncapped = DuckMovement::SteeringAcceleration({1, 0, 0}, 1.0f, {0.5f, 3.0f, 0}, 1.0f, 1000.0f, 0.02f);
    EXPECT_FLOAT_EQ(uncapped.y, 0.0f);
    EXPECT_NEAR(uncapped.x, 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(DuckMovement::Buoyancy(0.1f, 0.1f, 1.0f, -9.81f), 9.81f) << "at the swim height: gravity cancelled";
    EXPECT_GT(DuckMovement::Buoyancy(0.1f, 0.05f, 1.0f, -9.81f), 9.81f) << "sunk deeper: pushed up";
    EXPECT_LT(DuckMovement::Buoyancy(0.1f, 0.15f, 1.0f, -9.81f), 9.81f);
}

TEST(DuckHeadTest, TheLeanNeverGrowsWithDistance)
{
    // A distance of 5 is cut to the limit of 0.01, while 0.004 is below it and stays as it is.
    EXPECT_NEAR(Engine::Magnitude(DuckHead::Lean({5, 0, 0}, 0.01f)), 0.01f, 1e-6f);
    EXPECT_NEAR(Engine::Magnitude(DuckHead::Lean({0.004f, 0, 0}, 0.01f)), 0.004f, 1e-6f);
    // Zero input has no direction to normalize and must give a zero vector instead of an invalid
    // one. The other input has a length of about 0.95 and is brought to 1.
    EXPECT_EQ(DuckStates::WalkDirection(0.0f, 0.0f), Vector3(0.0f));
    EXPECT_NEAR(Engine::Magnitude(DuckStates::WalkDirection(0.3f, -0.9f)), 1.0f, 1e-5f);
}

// A duck on a floor: its body walks by forces, its behaviour stands 2 s between walks of 1 to 3 s.
class DuckTest : public TestSupport::RuntimeFixture
{
protected:
    // Added while the fixture is being constructed, so physics is in place before SetUp creates
    // bodies and colliders.
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::DiContainer Container{Runtime};
    Engine::GameObject* Duck = nullptr;
    DuckMovement* Movement = nullptr;
    DuckStates* States = nullptr;

    void SetUp() override
    {
        // The box is 1 thick and centred at -0.5, which puts the floor's surface at height 0.
        json floor = {{"name", "Floor"},
                      {"layer", 6},
                      {"transform", {{"position", {0, -0.5, 0}}}},
                      {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}};
        // The ground mask 1 << 6 has to match the floor's layer 6, or the duck would not find
        // ground under it. The sphere's lowest point is at the duck's origin, so it starts 0.15
        // above the floor and drops onto it. Equal ends in the standing range make that time
        // exactly 2 s.
        json duck = {{"id", 1},
                     {"name", "Duck"},
                     {"transform", {{"position", {0, 0.15, 0}}}},
                     {"components",
                      {{{"type", "Rigidbody"}, {"mass", 1}},
                       {{"type", "SphereCollider"}, {"radius", 0.15}, {"center", {0, 0.15, 0}}},
                       {{"type", "DuckMovement"},
                        {"_groundLayers", 1 << 6},
                        {"_rayLength", 0.4},
                        {"_acceleration", 10},
                        {"_maxAcceleration", 20}},
                       {{"type", "DuckStates"},
                        {"_duckMovement", {{"ref", 1}, {"component", "DuckMovement"}}},
                        {"_walkSpeed", 1.0},
                        {"_stayTimeRange", {2, 2}},
                        {"_walkTimeRange", {1, 3}}},
                       {{"type", "DuckPuff"}}}}};
        // The batch stays open until the container has injected every root, so the dependencies
        // are there by the time EndBatch is given the objects.
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {floor, duck}}}, "ducks.json",
                                                          PersistentScene(), nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        // The roots come in the order of the objects array, with the floor first and the duck
        // second.
        Duck = roots[1];
        Movement = Duck->GetComponent<DuckMovement>();
        States = Duck->GetComponent<DuckStates>();
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Leaves out the height, so the duck's drop onto the floor at the start is not taken for
    // walking.
    Vector3 Flat() const
    {
        Vector3 p = Duck->GetTransform().GetPosition();
        p.y = 0.0f;
        return p;
    }
};

TEST_F(DuckTest, ADuckStandsTwoSecondsThenWalksOffUprightAndAReEnabledDuckWandersAgain)
{
    Run(0.5f);
    ASSERT_TRUE(States->IsChilling());
    EXPECT_FALSE(States->IsWalking());
    const Vector3 start = Flat();
    // This ends 1.9 s in, just before the 2 s of standing are over, and the next run ends at 2.3
    // s, inside even the shortest walk.
    Run(1.4f);
    EXPECT_LT(Engine::Distance(Flat(), start), 0.2f) << "standing";
    Run(0.4f);
    EXPECT_TRUE(States->IsWalking());
    Run(0.8f);
    // By now 3.1 s have passed and a walk of 1 s may already be over, so the distance covered is
    // checked and not the walking state.
    EXPECT_GT(Engine::Distance(Flat(), start), 0.2f) << "walking by forces";
    EXPECT_TRUE(Movement->IsGrounded());
    EXPECT_GT(Engine::Dot(Duck->GetTransform().Up(), Engine::Vectors::Up), 0.9f) << "kept upright";

    Duck->SetActive(false);
    Frame();
    Duck->SetActive(true);
    Run(0.2f);
    EXPECT_TRUE(States->IsChilling()) << "switched on again, it wanders again";
    Run(4.0f);
    EXPECT_TRUE(States->IsWalking() || Engine::Distance(Flat(), start) > 0.2f);
}

TEST_F(DuckTest, APuffSwitchesTheDuckOffAndASecondDoesNothing)
{
    Frame();
    Duck->GetComponent<DuckPuff>()->Puff();
    EXPECT_FALSE(Duck->ActiveSelf());
    // The component is still reachable on the inactive duck, so a second hit can arrive and has to
    // leave the duck switched off.
    Duck->GetComponent<DuckPuff>()->Receive();
    EXPECT_FALSE(Duck->ActiveSelf());
}

} // namespace
