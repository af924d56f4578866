#include "Plugins/Ropes/SimulateRopeJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Velmora::Cordelle;
using Engine::Vector3;

namespace
{
// A job over the given particles with no collisions, no targets and no rope pushes.
struct JobRig
{
    explicit JobRig(const std::vector<Vector3>& positions, const std::vector<Vector3>& previous = {},
                    const std::vector<float>& masses = {})
    {
        const int n = static_cast<int>(positions.size());
        job.rope.positions = Engine::NativeList<Vector3>(n);
        job.rope.prevPositions = Engine::NativeList<Vector3>(n);
        job.rope.particleSettings = Engine::NativeList<ParticleSettings>(n);
        for (int i = 0; i < n; ++i)
        {
            job.rope.positions.Add(positions[static_cast<size_t>(i)]);
            job.rope.prevPositions.Add(previous.empty() ? positions[static_cast<size_t>(i)]
                                                        : previous[static_cast<size_t>(i)]);
            ParticleSettings settings;
            settings.massMultiplier = masses.empty() ? 1.0f : masses[static_cast<size_t>(i)];
            job.rope.particleSettings.Add(settings);
        }
        job.ropesToCollide = Engine::NativeList<NativeRope>(1);
        job.collisionPlanesActive = Engine::NativeArray<int32_t>(n);
        job.collisionPlanes = Engine::NativeArray<CollisionPlane>(3 * n);
        job.particleTargets = Engine::NativeArray<ParticleTarget>(3);
        job.particleTargetFeedbacks = Engine::NativeArray<Vector3>(3);
        job.isChanged = Engine::NativeArray<char>(1);
        job.sweepForward = Engine::NativeArray<char>(1);
        job.sweepForward[0] = 1;
        job.substepTime = 0.1f;
        job.substeps = 1;
        job.solverIterations = 1;
        job.desiredSpacing = 1.0f;
    }
    Vector3 P(int i) const { return job.rope.positions[i]; }
    Vector3 Q(int i) const { return job.rope.prevPositions[i]; }

    SimulateRopeJob job;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(SimulateRopeJobTest, VerletIntegrationMatchesTheHandComputedSteps)
{
    // Two sub-steps of 0.1 s from rest under 10 m/s^2: -0.1, then -0.1 + 0.1 x (-1 - 1) = -0.3.
    JobRig fall({{0, 0, 0}});
    fall.job.externalAcceleration = {0, -10, 0};
    fall.job.substeps = 2;
    fall.job.Execute();
    ExpectNear(fall.P(0), {0, -0.3f, 0});
    ExpectNear(fall.Q(0), {0, -0.1f, 0});
    EXPECT_EQ(fall.job.isChanged[0], 1) << "it moved during the second sub-step";

    // A velocity of 1 m / 0.5 s kept at half: 1 + 0.5 x 0.5 x 2 = 1.5.
    JobRig coast({{1, 0, 0}}, {{0, 0, 0}});
    coast.job.substepTime = 0.5f;
    coast.job.energyKept = 0.5f;
    coast.job.Execute();
    ExpectNear(coast.P(0), {1.5f, 0, 0});

    // A pinned particle is not integrated and its previous position follows it: no velocity builds up.
    JobRig pinned({{0, 0, 0}}, {{0, 1, 0}}, {0.0f});
    pinned.job.externalAcceleration = {0, -10, 0};
    pinned.job.Execute();
    ExpectNear(pinned.P(0), {0, 0, 0});
    ExpectNear(pinned.Q(0), {0, 0, 0});
    EXPECT_EQ(pinned.job.isChanged[0], 0);

    // No sub-steps owed: nothing moves.
    JobRig idle({{0, 0, 0}});
    idle.job.externalAcceleration = {0, -10, 0};
    idle.job.substeps = 0;
    idle.job.Execute();
    ExpectNear(idle.P(0), {0, 0, 0});
}

TEST(SimulateRopeJobTest, SticksShareTheCorrectionByInverseMass)
{
    struct Case
    {
        float m0, m1;
        float x0, x1;
    };
    const Case cases[] = {
        {1, 1, 0.5f, 1.5f}, // both halves
        {0, 1, 0.0f, 1.0f}, // pinned end: the free one takes it all
        {0, 0, 0.0f, 2.0f}, // weights sum to 0: neither moves
    };
    for (const Case& c : cases)
    {
        JobRig rig({{0, 0, 0}, {2, 0, 0}}, {}, {c.m0, c.m1});
        rig.job.Execute();
        ExpectNear(rig.P(0), {c.x0, 0, 0});
        ExpectNear(rig.P(1), {c.x1, 0, 0});
    }

    // A loop adds the stick from the last particle back to the first.
    JobRig loop({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 3, 0}}, {}, {0, 0, 0, 1});
    loop.job.isLoop = true;
    loop.job.Execute();
    EXPECT_NEAR(Engine::Distance(loop.P(3), loop.P(0)), 1.0f, 1e-5f) << "the closing stick is solved last";
}

TEST(SimulateRopeJobTest, SweepDirectionCarriesOverAcrossSubStepsAndSteps)
{
    JobRig rig({{0, 0, 0}, {1, 0, 0}});
    rig.job.solverIterations = 3;
    rig.job.Execute();
    EXPECT_EQ(rig.job.sweepForward[0], 0) << "three toggles";
    rig.job.substeps = 2;
    rig.job.Execute();
    EXPECT_EQ(rig.job.sweepForward[0], 0) << "six more toggles";
}

TEST(SimulateRopeJobTest, CollisionPlanesPushOutRecordFeedbackAndApplyFriction)
{
    JobRig rig({{0, 0.01f, 0}});
    rig.job.collisionsEnabled = true;
    rig.job.radius = 0.05f;
    rig.job.friction = 0.1f;
    rig.job.collisionPlanesActive[0] = 1;
    rig.job.collisionPlanes[0] = CollisionPlane{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    rig.job.Execute();
    ExpectNear(rig.P(0), {0, 0.05f, 0});
    ExpectNear(rig.job.collisionPlanes[0].feedback, {0, -0.04f, 0});
    // The push itself is relative motion: friction drags the previous position 0.04 x 0.1 after it.
    ExpectNear(rig.Q(0), {0, 0.014f, 0});

    // Exactly at the radius: no push, and the friction step is 0.
    JobRig touching({{0, 0.05f, 0}}, {{-0.1f, 0.05f, 0}});
    touching.job.substepTime = 1.0f;
    touching.job.collisionsEnabled = true;
    touching.job.radius = 0.05f;
    touching.job.friction = 1.0f;
    touching.job.collisionPlanesActive[0] = 1;
    touching.job.collisionPlanes[0] = CollisionPlane{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    touching.job.Execute();
    ExpectNear(touching.P(0), {0.1f, 0.05f, 0});
    ExpectNear(touching.Q(0), {0, 0.05f, 0});

    // Planes are skipped for particles that do not collide with colliders, and when collisions are off.
    JobRig off({{0, 0.01f, 0}});
    off.job.radius = 0.05f;
    off.job.collisionPlanesActive[0] = 1;
    off.job.collisionPlanes[0] = CollisionPlane{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    off.job.Execute();
    ExpectNear(off.P(0), {0, 0.01f, 0});
}

TEST(SimulateRopeJobTest, TargetsPullTheirParticleAndFeedTheMoveBack)
{
    JobRig rig({{0, 0, 0}});
    rig.job.solverIterations = 2;
    rig.job.particleTargets[0] = ParticleTarget{0, {1, 0, 0}, 0.5f};
    rig.job.particleTargets[1] = ParticleTarget{-1, {9, 9, 9}, 1.0f};
    rig.job.particleTargetFeedbacks[1] = {5, 5, 5};
    rig.job.Execute();
    ExpectNear(rig.P(0), {0.75f, 0, 0});
    ExpectNear(rig.job.particleTargetFeedbacks[0], {-0.75f, 0, 0});
    // Cleared at the start of the step.
    ExpectNear(rig.job.particleTargetFeedbacks[1], {0, 0, 0});
}

TEST(SimulateRopeJobTest, RopePushesSeparateCloseParticlesAndCoincidentOnesStayFinite)
{
    // Pushes are off at the default radius 0 and apart at 0.5 (each pair pushed from both sides).
    JobRig none({{0, 0, 0}, {0.1f, 0, 0}});
    none.job.selfCollision = true;
    none.job.desiredSpacing = 0.1f;
    none.job.Execute();
    ExpectNear(none.P(1), {0.1f, 0, 0});

    JobRig apart({{0, 0, 0}, {0.1f, 0, 0}});
    apart.job.selfCollision = true;
    apart.job.selfRadius = 0.5f;
    apart.job.desiredSpacing = 0.0f;
    apart.job.stiffness = 0.0f;
    apart.job.Execute();
    EXPECT_GT(apart.P(1).x - apart.P(0).x, 0.4f);

    JobRig same({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    same.job.selfCollision = true;
    same.job.selfRadius = 0.5f;
    same.job.desiredSpacing = 0.1f;
    same.job.Execute();
    for (int i = 0; i < 3; ++i)
    {
        const Vector3 p = same.P(i);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "particle " << i;
    }

    // Another rope's particles push only this rope's.
    JobRig other({{0, 0, 0}});
    JobRig mine({{0.1f, 0, 0}});
    mine.job.selfCollision = true;
    mine.job.selfRadius = 0.3f;
    mine.job.ropesToCollide.Add(other.job.rope);
    mine.job.Execute();
    ExpectNear(mine.P(0), {0.3f, 0, 0});
    ExpectNear(other.P(0), {0, 0, 0});
}
