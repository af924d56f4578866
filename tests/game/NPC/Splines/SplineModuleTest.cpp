/*
 * Checks how a walker is placed on a pavement and set walking, and how a separate component
 * animates an object along a path. The walker's module initialises the spline point beside it,
 * finds a place near the walker, restarts the point at that place's time and reads back the
 * position the evaluate system produces each frame. The animator needs no such system: the cases
 * advance it with Tick and compare its output directly. Both use straight splines, so expected
 * places follow from length, time and the container's turn.
 */
#include "support/RuntimeFixture.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/SplineAnimateModified.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplineModule.h"
#include "NPC/Splines/SplinePoint.h"
#include "Police/Vehicles/TrafficController.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;
using Velmora::JobManager::UltimateJobManager;

namespace
{
Platform::BezierKnot SplineKnot(Vector3 position, Vector3 handle)
{
    Platform::BezierKnot knot;
    knot.Position = position;
    knot.TangentIn = -handle;
    knot.TangentOut = handle;
    return knot;
}

// Straight along local +z from `from`, `length` metres.
Platform::Spline StraightFrom(Vector3 from, float length)
{
    // Handles of a third of the length keep progress along the line even, so a normalized time
    // times the length is the distance walked.
    return Platform::Spline(
        {SplineKnot(from, {0, 0, length / 3}), SplineKnot(from + Vector3(0, 0, length), {0, 0, length / 3})}, false);
}

void ExpectSplineNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplineModuleTest : public TestSupport::RuntimeFixture
{
protected:
    SplineModuleTest()
    {
        // With no workers the evaluation runs inline, so a position can be read as soon as Frame
        // returns.
        Runtime.Jobs().SetJobWorkerCount(0);
        Runtime.GetTime().SetMaximumDeltaTime(10.0f);
        Runtime.Behaviours().BeginBatch();
        GameObject& systems = PersistentScene().CreateGameObject("Systems");
        auto* manager = systems.AddComponent<UltimateJobManager>();
        System = systems.AddComponent<SplineEvaluateSystem>();
        System->Construct(*manager);
        Traffic = systems.AddComponent<TrafficController>();
        // A pavement 20 m long turned to run along world +x, 5 m north of the origin.
        GameObject& pavement = PersistentScene().CreateGameObject("Pavement");
        pavement.GetTransform().SetPositionAndRotation({0, 0, 5}, Euler(0, 90, 0));
        Pavement = pavement.AddComponent<Platform::SplineContainer>();
        Pavement->AddSpline(StraightFrom({0, 0, 0}, 20.0f));
        GameObject& walker = PersistentScene().CreateGameObject("Walker");
        // Level with x = 8 on the pavement, which is T = 8 / 20 = 0.4, and 4 m to its side.
        walker.GetTransform().SetPosition({8, 0, 9});
        Point = walker.AddComponent<SplinePoint>();
        Point->Construct(*System);
        Point->maxSpeed = 1.0f;
        Module = walker.AddComponent<SplineModule>();
        Runtime.Behaviours().EndBatch({&systems, &pavement, &walker});
    }

    SplineEvaluateSystem* System = nullptr;
    TrafficController* Traffic = nullptr;
    Platform::SplineContainer* Pavement = nullptr;
    SplinePoint* Point = nullptr;
    SplineModule* Module = nullptr;
};
} // namespace

TEST_F(SplineModuleTest, TheClosestPointLiesOnTheTurnedPavementShiftedToItsRightAndFacingAlongIt)
{
    Module->InitializeSpline(*Traffic, *Pavement, 0.0f);
    const float xOffset = Module->XAxisOffset();
    // The offset differs from walker to walker, so a case can hold it only to its range and must
    // read the actual value for exact checks.
    EXPECT_GE(xOffset, -0.25f);
    EXPECT_LE(xOffset, 0.25f);
    // A second placement keeps the walker's own sideways offset.
    Module->InitializeSpline(*Traffic, *Pavement, 0.5f);
    EXPECT_EQ(Module->XAxisOffset(), xOffset);

    for (int i = 0; i < 5; ++i)
    {
        // With a range the point may lie up to 10 m along the pavement from the walker's own x =
        // 8, so the checks tie the position to the returned T instead of a fixed place.
        const SplineModule::ClosestPoint closest = Module->GetClosestPointOnSpline(10.0f);
        // The pavement runs along world +x at z = 5; its right is world -z.
        ExpectSplineNear(closest.Rotation * Vector3(0, 0, 1), {1, 0, 0});
        // An offset of 0.2 to the right gives z = 4.8, since right is -z here.
        EXPECT_NEAR(closest.Position.z, 5.0f - xOffset, 1e-3f);
        EXPECT_NEAR(closest.Position.x, closest.T * 20.0f, 0.05f);
        EXPECT_LE(std::abs(closest.Position.x - 8.0f), 10.0f + 0.05f);
    }
    // Without a range the answer is the walker's projection onto the line itself, without the
    // sideways shift.
    const SplineModule::ClosestPoint own = Module->GetClosestPointOnSpline();
    ExpectSplineNear(own.Position, {8, 0, 5}, 0.01f);
}

TEST_F(SplineModuleTest, TheFollowerRestartedAtTheClosestPointsTimeWalksOnFromThere)
{
    Module->InitializeSpline(*Traffic, *Pavement, 0.0f);
    const SplineModule::ClosestPoint closest = Module->GetClosestPointOnSpline(10.0f);
    // Has to come before Activate: a record that is already running keeps its old spline and time
    // until it rejoins.
    Module->ReinitializeSpline(closest.T);
    Module->Activate();
    EXPECT_TRUE(Point->IsEnabled());
    // A first evaluation is needed before the position is valid. A millisecond moves the walker
    // only 1 mm, well within the tolerance.
    Frame(0.001f);
    ASSERT_TRUE(Module->IsValid());
    ExpectSplineNear(Module->Position(), closest.Position, 0.02f);
    // The range ends at x = 18, so one more metre stays short of the pavement's end at 20 and the
    // follower cannot wrap.
    Frame(1.0f);
    ExpectSplineNear(Module->Position(), closest.Position + Vector3(1, 0, 0), 0.02f);
    Module->Deactivate();
    // Both checks come without a frame in between, so leaving must show at once and not only after
    // the next flush.
    EXPECT_FALSE(Point->IsEnabled());
    EXPECT_FALSE(Point->IsRegistered());
}

namespace
{
class SplineAnimateModifiedTest : public TestSupport::RuntimeFixture
{
protected:
    SplineAnimateModifiedTest()
    {
        Runtime.Behaviours().BeginBatch();
        // Two splines joined end to end: 10 m along +z, then 10 m along +z from (5, 0, 10).
        GameObject& path = PersistentScene().CreateGameObject("Path");
        Path = path.AddComponent<Platform::SplineContainer>();
        Path->AddSpline(StraightFrom({0, 0, 0}, 10.0f));
        Path->AddSpline(StraightFrom({5, 0, 10}, 10.0f));
        GameObject& go = PersistentScene().CreateGameObject("Animated");
        Animate = go.AddComponent<SplineAnimateModified>();
        Animate->m_Target = Path;
        Animate->m_LoopMode = LoopMode::Once;
        Animate->m_Duration = 2.0f;
        Runtime.Behaviours().EndBatch({&path, &go});
        // Subscribed once the batch has ended but before a case ticks, so a completion during a
        // run is counted.
        Animate->Completed.Subscribe([this] { ++Completions; });
    }

    Platform::SplineContainer* Path = nullptr;
    SplineAnimateModified* Animate = nullptr;
    int Completions = 0;
};
} // namespace

TEST_F(SplineAnimateModifiedTest, AOnceRunReachesTheEndOfTheJoinedPathCompletesOnceAndStops)
{
    ASSERT_TRUE(Animate->IsPlaying());
    // The 5 m sideways step between the two splines is not part of the length: 10 + 10 m in 2 s
    // gives 10 m/s.
    EXPECT_FLOAT_EQ(Animate->SplineLength(), 20.0f);
    EXPECT_FLOAT_EQ(Animate->MaxSpeed(), 10.0f);
    Animate->Tick(0.5f);
    ExpectSplineNear(Animate->AnimatedPosition, {0, 0, 5}, 0.05f);
    ExpectSplineNear(Animate->AnimatedRotation * Vector3(0, 0, 1), {0, 0, 1});
    Animate->Tick(1.0f);
    // 1.5 s of 2 s is 15 m, which is the whole first spline and 5 m of the second.
    ExpectSplineNear(Animate->AnimatedPosition, {5, 0, 15}, 0.05f);
    // The first of these ticks reaches the end and the other three run past it, which would expose
    // a repeated completion or a wrap to the start.
    for (int i = 0; i < 4; ++i)
        Animate->Tick(0.5f);
    EXPECT_FLOAT_EQ(Animate->NormalizedTime(), 1.0f);
    EXPECT_FALSE(Animate->IsPlaying());
    EXPECT_EQ(Completions, 1);
    // The end of the path stays the end.
    ExpectSplineNear(Animate->AnimatedPosition, {5, 0, 20}, 0.05f);
}

TEST_F(SplineAnimateModifiedTest, DurationAndSpeedAreSetOnlyInTheirOwnMethod)
{
    Animate->SetMaxSpeed(4.0f); // Time mode: ignored
    EXPECT_FLOAT_EQ(Animate->MaxSpeed(), 10.0f);
    Animate->SetDuration(4.0f);
    // The 20 m path in 4 s.
    EXPECT_FLOAT_EQ(Animate->MaxSpeed(), 5.0f);
    Animate->m_Method = SplineAnimateModified::Method::Speed;
    Animate->SetDuration(1.0f); // Speed mode: ignored
    EXPECT_FLOAT_EQ(Animate->Duration(), 4.0f);
    Animate->SetMaxSpeed(2.0f);
    // In Speed mode the duration follows instead: 20 m at 2 m/s.
    EXPECT_FLOAT_EQ(Animate->Duration(), 10.0f);
    Animate->SetMaxSpeed(-1.0f);
    // A negative speed is held at zero and does not turn the motion round.
    EXPECT_FLOAT_EQ(Animate->MaxSpeed(), 0.0f);
}

// Forward and up must lie on different lines, or the two together fix no orientation.
TEST_F(SplineAnimateModifiedTest, SettingAnAxisToTheOtherSwapsThemAndOneOnTheOthersLineIsRefused)
{
    struct Case
    {
        bool Up;
        SplineAxis Set;
        SplineAxis Forward;
        SplineAxis UpAxis;
    };
    // Asking for the axis the other one holds hands over the old value, so up = Z sends forward to
    // Y. The negative of the other's axis lies on the same line but is not a swap, so both keep
    // their values.
    const Case cases[] = {
        {true, SplineAxis::ZAxis, SplineAxis::YAxis, SplineAxis::ZAxis},
        {true, SplineAxis::NegativeZAxis, SplineAxis::ZAxis, SplineAxis::YAxis},
        {true, SplineAxis::XAxis, SplineAxis::ZAxis, SplineAxis::XAxis},
        {false, SplineAxis::YAxis, SplineAxis::YAxis, SplineAxis::ZAxis},
        {false, SplineAxis::NegativeYAxis, SplineAxis::ZAxis, SplineAxis::YAxis},
    };
    for (const Case& c : cases)
    {
        // Accepted cases change both axes, so each one starts again from forward Z and up Y.
        Animate->m_ObjectForwardAxis = SplineAxis::ZAxis;
        Animate->m_ObjectUpAxis = SplineAxis::YAxis;
        if (c.Up)
            Animate->SetObjectUpAxis(c.Set);
        else
            Animate->SetObjectForwardAxis(c.Set);
        EXPECT_EQ(Animate->ObjectForwardAxis(), c.Forward) << static_cast<int>(c.Set);
        EXPECT_EQ(Animate->ObjectUpAxis(), c.UpAxis) << static_cast<int>(c.Set);
    }
}
