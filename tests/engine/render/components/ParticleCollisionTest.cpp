// Particle collisions against the real physics world: particles flying at a wall die where they meet it and
// report the points on its face, once per step and struck object; a wall off the collision mask, or a trigger,
// lets them through.
#include "engine/physics/PhysicsFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class ParticleCollisionTest : public PhysicsTest::PhysicsFixture
{
protected:
    // A point emitter at the origin shooting 10 m/s along +Z, its collisions on, against `mask`.
    ParticleSystem& Emitter(int mask)
    {
        GameObject& go = Object("Emitter", {0.0f, 0.0f, 0.0f});
        auto* system = go.AddComponent<ParticleSystem>();
        system->Main.StartSpeed = {10.0f, 10.0f};
        system->Main.StartLifetime = {2.0f, 2.0f};
        system->Main.SimulationSpace = ParticleSystemSimulationSpace::World;
        system->Shape.Enabled = false;
        system->Emission.RateOverTime = 0.0f;
        system->Collision.Enabled = true;
        system->Collision.CollidesWith = mask;
        system->Emit(8);
        return *system;
    }
};

TEST_F(ParticleCollisionTest, ParticlesDieOnTheWallAndReportPointsOnItsFace)
{
    BoxCollider& wall = Box("Wall", {0.0f, 0.0f, 3.0f}, {4.0f, 4.0f, 0.2f});
    Steps(1);
    ParticleSystem& system = Emitter(~0);
    std::vector<ParticleCollisionEvent> events;
    int raised = 0;
    system.OnParticleCollision.Subscribe(
        [&](GameObject& other)
        {
            ++raised;
            EXPECT_EQ(&other, &wall.GetGameObject());
            EXPECT_EQ(system.GetCollisionEvents(other, events), 8);
        });
    Steps(30); // 0.6 s: 6 m of flight, past the wall
    EXPECT_EQ(raised, 1) << "all eight struck in one step: one call for the wall";
    ASSERT_EQ(events.size(), 8u);
    for (const ParticleCollisionEvent& e : events)
    {
        EXPECT_NEAR(e.intersection.z, 2.9f, 1e-3);
        EXPECT_NEAR(e.normal.z, -1.0f, 1e-3);
        EXPECT_NEAR(e.velocity.z, 10.0f, 1e-3);
        EXPECT_EQ(e.colliderComponent.Get(), &wall);
    }
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleCollisionTest, AWallOffTheMaskOrATriggerLetsParticlesThrough)
{
    for (const bool trigger : {false, true})
    {
        BoxCollider& wall = Box(trigger ? "Trigger" : "OtherLayer", {0.0f, 0.0f, 3.0f}, {4.0f, 4.0f, 0.2f});
        wall.SetIsTrigger(trigger);
        wall.GetGameObject().SetLayer(trigger ? 0 : 5);
        Steps(1);
        ParticleSystem& system = Emitter(trigger ? ~0 : ~(1 << 5));
        int raised = 0;
        system.OnParticleCollision.Subscribe([&](GameObject&) { ++raised; });
        Steps(30);
        EXPECT_EQ(raised, 0) << (trigger ? "trigger" : "layer off the mask");
        EXPECT_EQ(system.ParticleCount(), 8);
        Object::Destroy(&wall.GetGameObject());
        Object::Destroy(&system.GetGameObject());
        Steps(1);
    }
}
} // namespace
