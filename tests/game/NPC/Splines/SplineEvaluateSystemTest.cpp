/*
 * Checks how followers are moved along splines, first through the static time and placement
 * functions, then through the native spline copy, and last through the whole system frame by
 * frame. In the system cases a follower is initialised on a road and activated; its change waits
 * until a frame runs, when its record joins the evaluation and its position can be read back.
 * Roads are straight and speeds are mostly 1 m/s, so an expected z is simply the start plus the
 * seconds run. Many cases turn on the gap between asking for a change and the frame that applies
 * it.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplinePoint.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
Platform::BezierKnot Knot(Vector3 position, Vector3 handle)
{
    Platform::BezierKnot knot;
    knot.Position = position;
    // Handles are offsets from the knot's position. Opposite ones let the curve pass through the
    // knot without a kink.
    knot.TangentIn = -handle;
    knot.TangentOut = handle;
    return knot;
}

// Straight along +z from the origin, `length` metres.
Platform::Spline Straight(float length)
{
    // Handles of a third of the length space the four control points evenly, for 10 m at 0, 3.33,
    // 6.67 and 10. Distance then grows linearly with the curve parameter, so half the time is half
    // the way.
    return Platform::Spline({Knot({0, 0, 0}, {0, 0, length / 3}), Knot({0, 0, length}, {0, 0, length / 3})}, false);
}

NativeSplinePointData LoopRecord(LoopMode loop, float duration, float xOffset = 0.0f)
{
    NativeSplinePointData record;
    // The identity matrix makes the spline's own coordinates the world coordinates the cases
    // compare with.
    record.Spline = NativeSplineUnsafe::CreateNativeSplineFast(Straight(10.0f), Matrix4x4(1.0f));
    record.LoopMode = loop;
    record.Duration = duration;
    record.XOffset = xOffset;
    return record;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(SplineEvaluateTest, NormalizedTimeFollowsTheLoopAndEasing)
{
    // With a duration of 4 s, 5 s is 1.25 runs: Loop keeps the remainder 0.25, PingPong comes back
    // to 0.75. Halfway through, EaseIn gives 0.5 squared, 0.25, and EaseOut gives 0.75. At three
    // quarters, EaseInOut gives 1 - 2 * 0.25 * 0.25 = 0.875.
    struct Case
    {
        LoopMode Loop;
        EasingMode Easing;
        float Elapsed;
        float Previous;
        float Expected;
    } cases[] = {
        {LoopMode::Loop, EasingMode::None, 5.0f, 0.9f, 0.25f},
        {LoopMode::PingPong, EasingMode::None, 5.0f, 0.0f, 0.75f},
        {LoopMode::LoopEaseInOnce, EasingMode::EaseIn, 2.0f, 0.0f, 0.25f},
        {LoopMode::LoopEaseInOnce, EasingMode::EaseIn, 5.0f, 0.0f, 0.5f},
        {LoopMode::Once, EasingMode::None, 3.0f, 0.0f, 0.75f},
        {LoopMode::Once, EasingMode::None, 9.0f, 1.0f, 1.0f},
        {LoopMode::Loop, EasingMode::EaseOut, 2.0f, 0.0f, 0.75f},
        {LoopMode::Loop, EasingMode::EaseInOut, 3.0f, 0.0f, 0.875f},
    };
    // LoopEaseInOnce eases the first run only. The eased run ends at twice the linear speed, and
    // later runs keep that speed to avoid a jump: at 5 s the remainder 0.25 is doubled to 0.5.
    for (const Case& c : cases)
        EXPECT_NEAR(SplineEvaluateSystem::NormalizedTime(c.Elapsed, 4.0f, c.Previous, c.Easing, c.Loop), c.Expected,
                    1e-5f)
            << "loop " << static_cast<int>(c.Loop) << " elapsed " << c.Elapsed;
    // A zero speed gives an infinite duration: the follower stays at its start.
    EXPECT_EQ(SplineEvaluateSystem::NormalizedTime(3.0f, INFINITY, 0.0f, EasingMode::None, LoopMode::Loop), 0.0f);
}

TEST(SplineEvaluateTest, EvaluationPlacesTheFollowerAlongTheSpline)
{
    NativeSplinePointData record = LoopRecord(LoopMode::Loop, 4.0f, 0.5f);
    SplineEvaluateSystem::Evaluate(record, 1.0f);
    EXPECT_TRUE(record.IsValid);
    // A quarter along the +z line, half a metre to its right.
    ExpectNear(record.Position, {0.5f, 0.0f, 2.5f}, 0.02f);
    ExpectNear(record.Rotation * Vectors::Forward, {0, 0, 1});

    // A finished single run stays at the far end.
    NativeSplinePointData once = LoopRecord(LoopMode::Once, 2.0f);
    // Four seconds on a two-second run, so the later steps start from a finished record and must
    // neither wrap nor overshoot.
    for (int i = 0; i < 4; ++i)
        SplineEvaluateSystem::Evaluate(once, 1.0f);
    EXPECT_EQ(once.NormalizedTime, 1.0f);
    ExpectNear(once.Position, {0, 0, 10});

    // No spline copy: nothing is read, nothing turns valid.
    NativeSplinePointData empty;
    SplineEvaluateSystem::Evaluate(empty, 1.0f);
    EXPECT_FALSE(empty.IsValid);
}

TEST(NativeSplineUnsafeTest, OpenSplineKeepsItsClosingCurveOutOfTheLength)
{
    std::vector<Platform::BezierKnot> knots = {Knot({0, 0, 0}, {0, 0, 1}), Knot({0, 0, 3}, {0, 0, 1}),
                                               Knot({0, 0, 6}, {0, 0, 1})};
    // Scale, then turn, then move: 90 degrees about the vertical takes +z to +x, so local z = 6
    // becomes x = 5 + 2 * 6 = 17.
    const Matrix4x4 moved = TRS({5, 0, 0}, Euler(0, 90, 0), Vector3(2.0f));
    const NativeSplineUnsafe open = NativeSplineUnsafe::CreateNativeSplineFast(Platform::Spline(knots, false), moved);
    const NativeSplineUnsafe closed = NativeSplineUnsafe::CreateNativeSplineFast(Platform::Spline(knots, true), moved);
    EXPECT_EQ(open.KnotCount(), 3);
    EXPECT_NEAR(open.Length(), 12.0f, 1e-3f); // scaled by 2
    // The closing curve covers at least the 12 m back to the first knot, and its handles point
    // away from the direct way, which makes it longer still.
    EXPECT_GT(closed.Length(), 24.0f);
    // In world space: turned to +x, moved by 5 and doubled.
    ExpectNear(open.Knot(2).Position, {17, 0, 0});
    ExpectNear(open.Curve(0).P1, {7, 0, 0});
    float u = 0.0f;
    // 0.75 of 12 m is 9 m: past the first curve's 6 m and 3 m into the second, hence curve 1 at u
    // = 0.5. Counting the closing curve would push the same fraction into curve 2.
    EXPECT_EQ(open.SplineToCurveT(0.75f, u, true), 1);
    EXPECT_NEAR(u, 0.5f, 1e-3f);
}

class SplineEvaluateSystemTest : public TestSupport::RuntimeFixture
{
protected:
    SplineEvaluateSystemTest()
    {
        // Inline jobs: each frame's evaluation is complete at the manager's flush.
        Runtime.Jobs().SetJobWorkerCount(0);
        // The cases step whole seconds, up to 5 at once; a smaller limit would cut those steps and
        // shift the expected positions.
        Runtime.GetTime().SetMaximumDeltaTime(10.0f);
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Systems");
        Manager = go.AddComponent<UltimateJobManager>();
        System = go.AddComponent<SplineEvaluateSystem>();
        System->Construct(*Manager);
        GameObject& road = PersistentScene().CreateGameObject("Road");
        Road = road.AddComponent<Platform::SplineContainer>();
        Road->AddSpline(Straight(10.0f));
        Runtime.Behaviours().EndBatch({&go, &road});
    }

    SplinePoint& Follower(const char* name, Vector3 position = {})
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        auto* point = go.AddComponent<SplinePoint>();
        point->Construct(*System);
        // On the 10 m road this makes a full run 10 s, so one second is a tenth of the normalized
        // time.
        point->maxSpeed = 1.0f;
        Runtime.Behaviours().EndBatch({&go});
        return *point;
    }

    // Every record's Index matches its slot and its follower's.
    void ExpectConsistent()
    {
        // Removals move records to other slots, and an Index left behind would point at another
        // follower's record.
        for (int i = 0; i < System->TotalCountOfEntities(); ++i)
            EXPECT_EQ(System->GetNativeData(i).Index, i);
    }

    UltimateJobManager* Manager = nullptr;
    SplineEvaluateSystem* System = nullptr;
    Platform::SplineContainer* Road = nullptr;
};

TEST_F(SplineEvaluateSystemTest, FollowersAdvanceAndResumeWhereTheyStopped)
{
    SplinePoint& a = Follower("A", {3, 3, 3});
    a.Initialize(*Road, 0.0f, 0.0f);
    a.Activate();
    EXPECT_FALSE(a.IsValid());
    ExpectNear(a.LastValidPosition(), {3, 3, 3}); // its own place until first evaluated
    Frame(1.0f);
    ASSERT_TRUE(a.IsValid());
    ExpectNear(a.LastValidPosition(), {0, 0, 1}, 0.02f);
    Frame(1.0f);
    a.Deactivate();
    // Five seconds that must not count. The follower keeps the place at z = 2 and, once active
    // again, goes on from there instead of from the start or from z = 7.
    Frame(5.0f);
    ExpectNear(a.LastValidPosition(), {0, 0, 2}, 0.02f);
    EXPECT_EQ(System->TotalCountOfEntities(), 0);
    a.Activate();
    Frame(1.0f);
    ExpectNear(a.LastValidPosition(), {0, 0, 3}, 0.02f);
}

TEST_F(SplineEvaluateSystemTest, PendingChangesLeaveOtherFollowersValid)
{
    SplinePoint& a = Follower("A");
    a.Initialize(*Road, 0.0f, 0.0f);
    a.Activate();
    Frame(1.0f);
    SplinePoint& b = Follower("B", {7, 7, 7});
    b.Initialize(*Road, 0.5f, 0.0f);
    b.Activate();
    // Only B's joining is waiting; A's was applied by the earlier frame. A's result has to stay
    // readable even though the set of records is about to change.
    EXPECT_EQ(System->PendingChangeCount(), 1);
    EXPECT_TRUE(a.IsValid());
    ExpectNear(a.LastValidPosition(), {0, 0, 1}, 0.02f);
    EXPECT_FALSE(b.IsValid());
    ExpectNear(b.LastValidPosition(), {7, 7, 7});
    Frame(1.0f);
    EXPECT_TRUE(b.IsValid());
    // A start of 0.5 is 5 m along the road, and one second adds the sixth.
    ExpectNear(b.LastValidPosition(), {0, 0, 6}, 0.02f);
}

TEST_F(SplineEvaluateSystemTest, ActivateAndDeactivateInOneFrameLeavesNoRecord)
{
    SplinePoint& a = Follower("A");
    SplinePoint& b = Follower("B");
    a.Initialize(*Road, 0.0f, 0.0f);
    b.Initialize(*Road, 0.0f, 0.0f);
    // No frame runs between these calls, so only the last request of each follower may count: A
    // ends up out, B in, and B once.
    a.Activate();
    a.Deactivate();
    b.Activate();
    b.Deactivate();
    b.Activate();
    Frame(1.0f);
    EXPECT_EQ(System->TotalCountOfEntities(), 1);
    EXPECT_FALSE(a.IsValid());
    EXPECT_TRUE(b.IsValid());
    // Leaving and coming back in one frame keeps one record, not two.
    b.Deactivate();
    // B keeps its progress as well, so the next second brings it to z = 2 and not back to z = 1.
    b.Activate();
    Frame(1.0f);
    EXPECT_EQ(System->TotalCountOfEntities(), 1);
    ExpectNear(b.LastValidPosition(), {0, 0, 2}, 0.02f);
}

TEST_F(SplineEvaluateSystemTest, FollowerWithoutSplineIsKeptOutOfTheJob)
{
    SplinePoint& a = Follower("A", {1, 2, 3});
    a.Activate();
    EXPECT_FALSE(a.IsRegistered());
    Frame(1.0f);
    EXPECT_EQ(System->TotalCountOfEntities(), 0);
    // An initialised follower reports its object's place before its first evaluation. This one was
    // never initialised, so it reports zero although it stands at (1, 2, 3).
    ExpectNear(a.LastValidPosition(), {0, 0, 0});
}

TEST_F(SplineEvaluateSystemTest, RemovalsInOneFrameKeepTheRecordsInOrder)
{
    SplinePoint* points[5];
    const char* names[] = {"P0", "P1", "P2", "P3", "P4"};
    for (int i = 0; i < 5; ++i)
    {
        points[i] = &Follower(names[i]);
        // Starts 1 m apart give each follower a position of its own, so reading a neighbour's
        // record would show.
        points[i]->Initialize(*Road, 0.1f * static_cast<float>(i), 0.0f);
        points[i]->Activate();
    }
    Frame(1.0f);
    // One record leaves from the middle and one from the end in the same frame, so closing the gap
    // must cope with a last slot that is going too.
    points[1]->Deactivate();
    points[4]->Deactivate();
    Frame(1.0f);
    ASSERT_EQ(System->TotalCountOfEntities(), 3);
    ExpectConsistent();
    for (int i : {0, 2, 3})
    {
        ASSERT_TRUE(points[i]->IsValid()) << i;
        // After two seconds follower i is at z = i + 2, for example P3 at 3 + 2 = 5.
        ExpectNear(points[i]->LastValidPosition(), {0, 0, 2.0f + static_cast<float>(i)}, 0.02f);
    }
}

TEST_F(SplineEvaluateSystemTest, ReinitialisingAnActiveFollowerKeepsItsRecordReadable)
{
    SplinePoint& a = Follower("A");
    a.Initialize(*Road, 0.0f, 0.0f);
    a.Activate();
    Frame(1.0f);
    // The new copy replaces the follower's; the record still runs on the old one until it rejoins.
    Road->Splines()[0] = Straight(20.0f);
    a.Reinitialize(0.0f, 0.0f);
    Frame(1.0f);
    // Still the old copy's progress, the second metre of the first run. Rejoining then takes up
    // the new copy and its start of 0, which is why z falls back to 1 below.
    ExpectNear(a.LastValidPosition(), {0, 0, 2}, 0.02f);
    a.Deactivate();
    a.Activate();
    Frame(1.0f);
    ExpectNear(a.LastValidPosition(), {0, 0, 1}, 0.02f);
}

TEST_F(SplineEvaluateSystemTest, OnceFollowerCompletesAtTheEnd)
{
    SplinePoint& a = Follower("A");
    a.loopMode = LoopMode::Once;
    // 10 m at 10 m/s is a run of one second.
    a.maxSpeed = 10.0f;
    a.Initialize(*Road, 0.0f, 0.0f);
    a.Activate();
    Frame(0.5f);
    EXPECT_FALSE(a.IsCompleted());
    // The total is now 1.1 s, past the end; the frame after it shows that the follower stays
    // there.
    Frame(0.6f);
    Frame(0.5f);
    EXPECT_TRUE(a.IsCompleted());
    ExpectNear(a.LastValidPosition(), {0, 0, 10}, 0.02f);
}
