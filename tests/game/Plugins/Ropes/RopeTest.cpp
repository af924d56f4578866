/*
 * Drives live ropes through the frame loop and checks spawning, particle access, stepping,
 * collisions, splitting and interpolation. Ropes come from the fixture's MakeRope, whose optional
 * lambda sets up the components and settings before the test goes on. Frame and Frames then
 * advance the game, and particles are read between frames, because a scheduled step holds their
 * data until the late callback completes it. Probes that act during the update look into that
 * window on purpose. Destroying an object is followed by a frame before its effect is checked or
 * the next rope is made.
 */
#include "game/Plugins/Ropes/RopeFixture.h"

#include "Plugins/Ropes/CordelleManager.h"

#include "engine/core/error/ArgumentException.h"

#include <cmath>
#include <string>

using namespace Engine;
using namespace Velmora::Cordelle;

namespace
{
class RopeTest : public TestSupport::RopeFixture
{
};

// Rejects both NaN and infinity, which a division by a zero-length segment would produce.
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

TEST_F(RopeTest, TheSpawnCurveSetsParticleCountAndSpacingAndRepeatedPointsAreSteppedOver)
{
    struct Case
    {
        std::vector<Vector3> points;
        int particles;
        float spacing;
    };
    // A 1 m curve gives ten segments of 0.1 m and so 11 particles, while a curve of 0.05 m still
    // gets the two ends a rope needs. In the bent case particle 5 falls exactly on the corner at
    // 0.5 m, so the straight distance between neighbours stays 0.1 there too.
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {0.05f, 0, 0}}, 2, 0.05f},
        {{{0, 0, 0}, {1, 0, 0}}, 11, 0.1f},
        {{{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}}, 11, 0.1f},
        // Repeated points make segments of length 0, which must not be divided by.
        {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 11, 0.1f},
    };
    for (const Case& c : cases)
    {
        // No frame runs in this loop, so the positions and the length are those of the spawn
        // curve, before gravity changes them.
        Rope& rope = MakeRope(c.points);
        ASSERT_TRUE(rope.IsInitialized());
        const Measurements m = rope.GetMeasurements();
        EXPECT_EQ(m.particleCount, c.particles);
        EXPECT_EQ(m.segmentCount, c.particles - 1);
        EXPECT_NEAR(m.particleSpacing, c.spacing, 1e-5f);
        for (int i = 0; i < m.particleCount; ++i)
        {
            const Vector3 p = rope.GetPositionAt(i);
            ASSERT_TRUE(Finite(p)) << "particle " << i;
            if (i > 0)
            {
                EXPECT_NEAR(Distance(p, rope.GetPositionAt(i - 1)), c.spacing, 1e-4f) << "particle " << i;
            }
        }
        EXPECT_NEAR(rope.GetCurrentLength(), m.spawnCurveLength, 1e-4f);
    }

    // A rope that cannot be built stays usable: its count is 0 and reading a position gives the
    // zero vector instead of an error.
    Rope& single = MakeRope({{0, 0, 0}});
    EXPECT_FALSE(single.IsInitialized()) << "one point is no rope";
    EXPECT_EQ(single.GetMeasurements().particleCount, 0);
    EXPECT_EQ(single.GetPositionAt(0), Vector3(0.0f));
}

TEST_F(RopeTest, AccessorsClampIndicesAndDistancesAndRoundTripVelocities)
{
    Rope& rope = MakeRope({{0, 0, 0}, {1, 0, 0}});
    // Distances are clamped to the rope and rounded to the nearest particle. At a spacing of 0.1,
    // 0.149 is 1.49 steps and gives 1, 0.15 gives 2, and 100 gives the last index, 10.
    EXPECT_EQ(rope.GetParticleIndexAt(-5.0f), 0);
    EXPECT_EQ(rope.GetParticleIndexAt(0.149f), 1);
    EXPECT_EQ(rope.GetParticleIndexAt(0.15f), 2);
    EXPECT_EQ(rope.GetParticleIndexAt(100.0f), 10);
    EXPECT_FLOAT_EQ(rope.GetScalarDistanceAt(5), 0.5f);
    // Indices are not clamped to the nearest end here: 11 is one past the last particle and yields
    // 0. The velocity and mass reads below treat bad indices the same way.
    EXPECT_FLOAT_EQ(rope.GetScalarDistanceAt(11), 0.0f);

    rope.SetVelocityAt(3, {1, 2, 3});
    const Vector3 v = rope.GetVelocityAt(3);
    EXPECT_NEAR(v.x, 1, 1e-3f);
    EXPECT_NEAR(v.y, 2, 1e-3f);
    EXPECT_NEAR(v.z, 3, 1e-3f);
    EXPECT_EQ(rope.GetVelocityAt(-1), Vector3(0.0f));
    // Writing to an index outside the rope must be ignored without touching memory, and the read
    // then gives 0, not the 5 just passed in.
    rope.SetMassMultiplierAt(99, 5.0f);
    EXPECT_EQ(rope.GetMassMultiplierAt(99), 0.0f);

    // Both start at values no valid result can have, so a call that left them unwritten would fail
    // the checks.
    int index = -2;
    float distance = -1.0f;
    // The particle at x = 0.3 is nearest, 0.02 off sideways and 1 below, which gives sqrt(1 +
    // 0.0004), about 1.0002.
    rope.GetClosestParticle(Vector3(0.32f, 1, 0), index, distance);
    EXPECT_EQ(index, 3);
    EXPECT_NEAR(distance, std::sqrt(1.0f + 0.02f * 0.02f), 1e-4f);
    float along = 0.0f;
    // The ray runs straight down through particle 7 at x = 0.7 and reaches it after 5 m, which is
    // the distance along the ray.
    rope.GetClosestParticle(Ray({0.7f, 5, 0}, {0, -1, 0}), index, distance, along);
    EXPECT_EQ(index, 7);
    EXPECT_NEAR(along, 5.0f, 1e-4f);

    Rope& empty = MakeRope({});
    // Popping from an empty list must do nothing; the two pushes after it still end with exactly
    // two points.
    empty.PopSpawnPoint();
    empty.PushSpawnPoint();
    empty.PushSpawnPoint();
    ASSERT_EQ(empty.spawnPoints.size(), 2u);
    EXPECT_EQ(empty.spawnPoints[0], Vector3(1, 0, 0));
    EXPECT_EQ(empty.spawnPoints[1], Vector3(2, 0, 0)) << "one step on from the origin through the point";
    empty.PopSpawnPoint();
    EXPECT_EQ(empty.spawnPoints.size(), 2u) << "two points stay";
}

TEST_F(RopeTest, ParticlesAreRefusedToOrdinaryCodeWhileTheStepIsScheduledButNotToPreProcessors)
{
    // The cast only gives auto its pointer type. The real component is stored by the lambda below.
    auto* pre = static_cast<TestSupport::RopeProbePreProcessor*>(nullptr);
    Rope& rope = MakeRope({{0, 0, 0}, {1, 0, 0}},
                          [&](GameObject& go, Rope& r)
                          {
                              pre = go.AddComponent<TestSupport::RopeProbePreProcessor>();
                              r.ropePreProcessors.emplace_back(pre);
                          });
    int preReads = 0;
    // Runs inside the rope's own step, where reading particles is allowed. A throw here would keep
    // the counter at 0.
    pre->OnPreProcess = [&](Rope& r)
    {
        r.GetPositionAt(1);
        ++preReads;
    };
    std::string refused;
    bool scheduled = false;
    // The update callback runs while the step is in flight. It only records what it saw and
    // catches the exception itself, so the frame can finish and the checks follow afterwards.
    MakeProbe().OnUpdate = [&]
    {
        scheduled = rope.IsComputingSimulationFrame();
        try
        {
            rope.GetPositionAt(1);
        }
        catch (const ArgumentException& error)
        {
            refused = error.what();
        }
    };
    Frame();
    EXPECT_EQ(preReads, 1);
    EXPECT_TRUE(scheduled);
    // rfind with position 0 tests for a prefix: it returns 0 only if the text starts with the
    // sentence, so anything after it is left free.
    EXPECT_EQ(refused.rfind("This method using native data that cannot be accessed before simulation done.", 0), 0u)
        << refused;
    EXPECT_FALSE(rope.IsComputingSimulationFrame()) << "completed in its late callback";
    EXPECT_NO_THROW(rope.GetPositionAt(1));
}

TEST_F(RopeTest, ARopeSwitchedOffMidFrameGetsItsStepCompletedAndResumesWithItsConnections)
{
    Transform& anchor = MakePoint({0, 0, 0});
    Rope& rope = MakeRope(
        {{0, 0, 0}, {1, 0, 0}}, [&](GameObject& go, Rope& r)
        { Connect(go, r, RopeConnectionType::PinRopeToTransform, 0.0f).transformSettings.transform = &anchor; });
    // The probe keeps running in later frames, so this flag stops it from switching the rope off
    // again after the test has turned it back on.
    bool switchOff = true;
    bool readAfterSwitch = false;
    MakeProbe().OnUpdate = [&]
    {
        if (!switchOff)
            return;
        // Switching off must complete the scheduled step at once, because the rope's late callback
        // can no longer be counted on. The read straight after it proves that the data has been
        // given back.
        rope.SetActive(false);
        try
        {
            rope.GetPositionAt(0);
            readAfterSwitch = true;
        }
        catch (const ArgumentException&)
        {
        }
    };
    Frame();
    EXPECT_TRUE(readAfterSwitch);
    EXPECT_FALSE(rope.IsComputingSimulationFrame());
    switchOff = false;
    Frames(3);
    EXPECT_NO_THROW(rope.GetPositionAt(0));

    rope.SetActive(true);
    // Taken after the rope is back on but before any frame, so the fall below is measured from
    // where it resumed.
    const float before = rope.GetPositionAt(10).y;
    anchor.SetPosition({0, 0.01f, 0});
    Frames(3);
    EXPECT_EQ(rope.GetPositionAt(0), Vector3(0, 0.01f, 0)) << "the pin follows its anchor again";
    EXPECT_LT(rope.GetPositionAt(10).y, before - 0.01f) << "the free end falls again";
}

TEST_F(RopeTest, ADestroyedRopeToCollideWithIsDroppedFromTheStep)
{
    // The other rope lies 0.02 m above the ones made below, and gravity is off for all of them, so
    // only the collision can move a particle.
    Rope& other =
        MakeRope({{0, 0.02f, 0}, {1, 0.02f, 0}}, [](GameObject&, Rope& r) { r.simulation.gravityMultiplier = 0.0f; });
    // Made while the rope is alive and kept after its destruction, so the second call lists an
    // entry whose target is gone.
    const Ref<Rope> otherRef(&other);
    // Builds a fresh rope, steps it three frames and returns the height of its middle particle. It
    // then destroys the rope and runs a frame, so the next call does not meet it.
    auto pushed = [&](bool withOther)
    {
        Rope& rope = MakeRope({{0, 0, 0}, {1, 0, 0}},
                              [&](GameObject&, Rope& r)
                              {
                                  r.simulation.gravityMultiplier = 0.0f;
                                  // The radius of 0.05 is larger than the 0.02 gap, so the ropes
                                  // count as touching from the start.
                                  r.collisions.selfCollisionRadius = 0.05f;
                                  if (withOther)
                                      r.collisions.ropesToCollide.push_back(otherRef);
                              });
        Frames(3);
        const float y = rope.GetPositionAt(5).y;
        Object::Destroy(&rope.GetGameObject());
        Frame();
        return y;
    };
    EXPECT_LT(pushed(true), -0.005f) << "the other rope's particles push this one away";
    // The frame lets the destruction take effect before the stale entry is used.
    Object::Destroy(&other.GetGameObject());
    Frame();
    EXPECT_NEAR(pushed(true), 0.0f, 1e-5f) << "a destroyed entry pushes nothing and reads no released buffer";
}

TEST_F(RopeTest, SubStepsFollowGameTimeWhateverTheFrameRate)
{
    std::vector<float> falls;
    for (float frame : {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f})
    {
        // Nothing pins this rope, so it falls freely as a whole and the drop of particle 0 can be
        // compared with the free-fall formula.
        Rope& rope = MakeRope({{0, 0, 0}, {0.1f, 0, 0}},
                              [](GameObject&, Rope& r)
                              {
                                  r.simulation.gravity = {0, -10, 0};
                                  r.simulation.hasGravity = true;
                                  r.simulation.energyLoss = 0.0f;
                              });
        // The three rates need 72, 36 and 18 frames for the same 0.6 s. Rounding matters because
        // the float division may land just under the whole number, and a plain cast would lose a
        // frame.
        const int frames = static_cast<int>(std::lround(0.6f / frame));
        for (int i = 0; i < frames; ++i)
            Frame(frame);
        if (frame < 0.01f)
        {
            EXPECT_LE(rope.LastSubstepCount(), 2) << "a short frame runs few sub-steps";
        }
        falls.push_back(-rope.GetPositionAt(0).y);
        Object::Destroy(&rope.GetGameObject());
        Frame(frame);
    }
    // Half of 10 times 0.6 squared is 1.8 m. The wide tolerance allows for stepping in finite
    // sub-steps; the comparisons between rates below are stricter.
    EXPECT_NEAR(falls[0], 0.5f * 10.0f * 0.36f, 0.1f);
    EXPECT_NEAR(falls[0], falls[1], 0.03f);
    EXPECT_NEAR(falls[0], falls[2], 0.03f);
}

TEST_F(RopeTest, CollisionsUseHitsOfACompletedQueryAndHoldTheRopeOnABox)
{
    // The box is 1 high and centred at -0.5, so its top is at y = 0, 0.1 below the rope.
    MakeBox({0.5f, -0.5f, 0}, {3, 1, 1}, 0.0f);
    Rope& rope = MakeRope({{0, 0.1f, 0}, {1, 0.1f, 0}}, [](GameObject&, Rope& r) { r.collisions.enabled = true; });
    Frame();
    EXPECT_EQ(rope.CollisionPlaneCount(4), 0) << "a query queued this update has not been run yet";
    Frames(90);
    EXPECT_GE(rope.CollisionPlaneCount(4), 1);
    // Only every second particle is queried, so odd indices have no planes and the height loop
    // below steps by two.
    EXPECT_EQ(rope.CollisionPlaneCount(3), 0) << "stride 2";
    const CollisionPlane plane = rope.GetCollisionPlane(4, 0);
    EXPECT_NEAR(plane.normal.y, 1.0f, 1e-3f);
    for (int i = 0; i <= 10; i += 2)
        EXPECT_GT(rope.GetPositionAt(i).y, 0.05f) << "particle " << i << " rests on the box";
    EXPECT_LT(rope.GetPositionAt(4).y, 0.1f) << "it fell onto it";
}

TEST_F(RopeTest, RopeCollisionsPushTheBodiesTheyTouch)
{
    Rigidbody* body = MakeBox({0.5f, -0.5f, 0}, {3, 1, 1}, 1.0f, false);
    // At 5 per metre this 1 m rope is heavy enough for its push to show clearly in the body's
    // velocity.
    Rope& rope = MakeRope({{0, 0.1f, 0}, {1, 0.1f, 0}},
                          [](GameObject&, Rope& r) { r.collisions.enabled = true, r.simulation.massPerMeter = 5.0f; });
    Frames(30);
    EXPECT_LT(body->GetVelocity().y, -0.01f) << "the rope's weight pushed the body down";

    rope.collisions.influenceRigidbodies = false;
    // Clears the speed gained in the first part, so anything measured after three more frames
    // would have to come from the rope.
    body->SetVelocity({0, 0, 0});
    Frames(3);
    EXPECT_NEAR(body->GetVelocity().y, 0.0f, 1e-4f);
}

TEST_F(RopeTest, TheManagerIsMadeOnFirstUseAndRopesLeaveItWhenDisabledOrDestroyed)
{
    // Must come before the first MakeRope, because making a rope creates the manager.
    EXPECT_FALSE(CordelleManager::HasInstance());
    Rope& a = MakeRope({{0, 0, 0}, {1, 0, 0}});
    Rope& b = MakeRope({{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(CordelleManager::HasInstance());
    CordelleManager& manager = *CordelleManager::Current();
    EXPECT_EQ(manager.GetGameObject().GetName(), "Velmora.Cordelle.CordelleManager");
    EXPECT_EQ(manager.RopeCount(), 2);
    // Disabling takes effect at once, with no frame between. The destroyed rope below is counted
    // out only after a frame.
    a.SetEnabled(false);
    EXPECT_EQ(manager.RopeCount(), 1);
    Object::Destroy(&b.GetGameObject());
    Frame();
    EXPECT_EQ(manager.RopeCount(), 0);
}

TEST_F(RopeTest, SplittingMakesTwoRopesThatCarryTheOldParticlesAndTheirConnections)
{
    Transform& anchor = MakePoint({0, 0, 0});
    RopeConnection* pin = nullptr;
    Rope& rope = MakeRope({{0, 0, 0}, {1, 0, 0}},
                          [&](GameObject& go, Rope& r)
                          {
                              go.SetName("Line");
                              pin = &Connect(go, r, RopeConnectionType::PinRopeToTransform, 0.0f);
                              pin->transformSettings.transform = &anchor;
                          });
    // Ten frames move the particles off the spawn curve, so matching positions after the split
    // show that they were copied and not spawned anew.
    Frames(10);
    const Vector3 third = rope.GetPositionAt(3);
    const Vector3 seventh = rope.GetPositionAt(7);
    Rope* parts[2] = {nullptr, nullptr};
    // The cut falls after particle 4: the first part takes 0 to 4 and the second 5 to 10. Old
    // particle 7 is therefore index 2 of the second part.
    rope.SplitAt(4, parts);
    ASSERT_NE(parts[0], nullptr);
    ASSERT_NE(parts[1], nullptr);
    EXPECT_TRUE(rope.WasSplit());
    EXPECT_EQ(parts[0]->GetGameObject().GetName(), "Line_split0");
    EXPECT_EQ(parts[1]->GetGameObject().GetName(), "Line_split1");
    EXPECT_EQ(parts[0]->GetMeasurements().particleCount, 5);
    EXPECT_EQ(parts[1]->GetMeasurements().particleCount, 6);
    EXPECT_EQ(parts[0]->GetPositionAt(3), third) << "positions carry over";
    EXPECT_EQ(parts[1]->GetPositionAt(2), seventh);
    // Splitting a rope that has already been split must be harmless, even while its object is
    // still waiting to be removed.
    rope.SplitAt(2);
    Frame();
    EXPECT_EQ(PersistentScene().Find("Line"), nullptr) << "the old rope's object is gone";
    // The pin at the start belongs to the first part only.
    EXPECT_EQ(parts[0]->GetComponent<RopeConnection>() != nullptr, true);
    EXPECT_EQ(parts[1]->GetComponent<RopeConnection>(), nullptr);
    // Moving the anchor tells a working pin from a part that merely kept its old position.
    anchor.SetPosition({0, 0.01f, 0});
    Frames(2);
    EXPECT_EQ(parts[0]->GetPositionAt(0), Vector3(0, 0.01f, 0)) << "the copied pin holds the first part";

    Rope& line = MakeRope({{0, 0, 0}, {1, 0, 0}});
    Rope* ends[2] = {nullptr, nullptr};
    // A slot stays null when its part is not made, so callers have to check each one before using
    // it.
    line.SplitAt(10, ends);
    EXPECT_NE(ends[0], nullptr);
    EXPECT_EQ(ends[1], nullptr) << "a one-particle rope is refused";
}

TEST_F(RopeTest, InterpolatedPositionsFollowEveryStepBetweenOrAheadOfTheLastSubStep)
{
    for (RopeInterpolation mode : {RopeInterpolation::Interpolate, RopeInterpolation::Extrapolate})
    {
        Rope& rope = MakeRope({{0, 0, 0}, {1, 0, 0}}, [&](GameObject&, Rope& r) { r.interpolation = mode; });
        Frames(5);
        const NativeRope& state = rope.GetNativeRope();
        const NativeArray<Vector3> drawn = rope.InterpolatedPositions();
        ASSERT_EQ(drawn.Length(), state.Length());
        // Particle 10 is the free end, which moves enough for the direction of its last sub-step
        // to be measured.
        const Vector3 from = state.prevPositions[10];
        const Vector3 to = state.positions[10];
        const Vector3 moved = to - from;
        // This has to be an ASSERT, because the squared length of the move is a divisor below.
        ASSERT_GT(Magnitude(moved), 1e-4f) << "the free end falls";
        // How far along the last sub-step's move the drawn point stands: 0..1 between, 1..2 ahead.
        const float along = Dot(drawn[10] - from, moved) / Dot(moved, moved);
        // The cross product divided by the move's length is the distance of the drawn point from
        // the line. Position along it is the other half: if the sub-step went from y = 1.00 to
        // 0.98, a point at 0.99 gives 0.5 and one at 0.97 gives 1.5.
        EXPECT_NEAR(Magnitude(Cross(drawn[10] - from, moved)) / Magnitude(moved), 0.0f, 1e-5f) << "on the move's line";
        if (mode == RopeInterpolation::Interpolate)
        {
            EXPECT_GE(along, 0.0f);
            EXPECT_LE(along, 1.0f);
        }
        else
        {
            EXPECT_GE(along, 1.0f);
            EXPECT_LE(along, 2.0f);
        }

        // Scheduled by hand outside the frame loop, so the particles are refused until the next
        // frame completes the job.
        ASSERT_TRUE(rope.ScheduleInterpolation().IsCompleted() || rope.IsComputingSimulationFrame());
        EXPECT_THROW(rope.GetPositionAt(1), ArgumentException) << "the job's data until it completes";
        Frame();
        EXPECT_FALSE(rope.IsComputingSimulationFrame());
        EXPECT_NO_THROW(rope.GetPositionAt(1));
        Object::Destroy(&rope.GetGameObject());
        Frame();
    }
}
