#include "Actors/Pathfinding/PathCalculator.h"
#include "Actors/Pathfinding/PathfindingCalculatorService.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/PathFindingService.h"
#include "platform/pathfinding/Seeker.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::Vector3;

namespace
{

// A scene with the platform's path finder on a 10 x 3 grid whose column 8 is a wall (so column 9
// is out of reach), the funnel modifier, the steering service and one actor with a seeker and a
// path calculator. Frames are one physics step long; the step runs before the frame's updates,
// so a path asked for now arrives in the next frame's update and is steered by the step after.
class PathCalculatorTest : public TestSupport::RuntimeFixture
{
protected:
    static constexpr float Step = 0.02f;

    PathCalculatorTest()
    {
        Engine::GameObject& systems = PersistentScene().CreateGameObject("PathFinding");
        auto* finder = systems.AddComponent<Platform::PathFindingService>();
        Platform::GridGraphSettings settings;
        settings.width = 10;
        settings.depth = 3;
        auto graph = std::make_unique<Platform::GridGraph>(settings);
        for (int z = 0; z < 3; ++z)
            graph->SetWalkable(graph->NodeIndex(8, z), false);
        graph->RecalculateAllLinks();
        finder->AddGraph(std::move(graph));
        systems.AddComponent<Platform::FunnelModifier>();
        systems.AddComponent<PathfindingCalculatorService>();

        Engine::GameObject& actor = PersistentScene().CreateGameObject("Actor");
        actor.GetTransform().SetPosition({0.5f, 0.3f, 1.5f});
        actor.AddComponent<Platform::Seeker>();
        Calculator = actor.AddComponent<PathCalculator>();
    }

    void Steps(int count) { Frames(count, Step); }

    PathCalculator* Calculator = nullptr;
};

TEST_F(PathCalculatorTest, ARequestedPathIsStraightenedKeptAndSteeredAlong)
{
    int completions = 0;
    Calculator->RebuildPath({6.5f, 0.0f, 1.5f}, [&] { ++completions; });
    EXPECT_FALSE(Calculator->IsPathReady());
    EXPECT_EQ(Calculator->Calculate(false, Step), Vector3(0.5f, 0.0f, 1.5f)) << "no path yet: its own feet";
    Steps(1);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(Calculator->IsPathReady());
    std::span<const Vector3> points;
    ASSERT_TRUE(Calculator->GetPathPoints(points));
    // Straightened on an open row: the two ends only.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.back(), Vector3(6.5f, 0.0f, 1.5f));
    EXPECT_EQ(Calculator->GetPathLength(), 7 + 1);
    Steps(1);
    EXPECT_NEAR(Engine::Distance(Calculator->Calculate(true, Step), Vector3(1.5f, 0.0f, 1.5f)), 0.0f, 1e-5f);
}

TEST_F(PathCalculatorTest, WhileANewPathIsSearchedTheOldSteeringPointHolds)
{
    Calculator->RebuildPath({6.5f, 0.0f, 1.5f});
    Steps(2);
    Vector3 before = Calculator->Calculate(false, Step);
    Calculator->RebuildPath({0.5f, 0.0f, 0.5f});
    EXPECT_FALSE(Calculator->IsPathReady());
    EXPECT_EQ(Calculator->Calculate(false, Step), before);
    EXPECT_EQ(Calculator->GetTarget(), Vector3(0.5f, 0.0f, 0.5f));
    Steps(2);
    EXPECT_TRUE(Calculator->IsPathReady());
    EXPECT_NE(Calculator->Calculate(false, Step), before);
}

TEST_F(PathCalculatorTest, AFailedSearchKeepsNoPath)
{
    Calculator->RebuildPath({6.5f, 0.0f, 1.5f});
    Steps(2);
    ASSERT_TRUE(Calculator->IsPathReady());

    bool completed = false;
    Calculator->RebuildPath({9.5f, 0.0f, 1.5f}, [&] { completed = true; });
    Steps(2);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Calculator->IsPathReady());
    std::span<const Vector3> points;
    EXPECT_FALSE(Calculator->GetPathPoints(points));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(Calculator->GetPathLength(), 0);
    EXPECT_EQ(Calculator->Calculate(false, Step), Vector3(0.5f, 0.0f, 1.5f));
}

TEST_F(PathCalculatorTest, APathAskedForTwiceArrivesOnceForTheLaterTarget)
{
    int first = 0, second = 0;
    Calculator->RebuildPath({6.5f, 0.0f, 1.5f}, [&] { ++first; });
    Calculator->RebuildPath({3.5f, 0.0f, 0.5f}, [&] { ++second; });
    Steps(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    std::span<const Vector3> points;
    ASSERT_TRUE(Calculator->GetPathPoints(points));
    EXPECT_EQ(points.back(), Vector3(3.5f, 0.0f, 0.5f));
}

// Asks for a path and removes the calculator in the same update, so the calculator is gone at the
// end of the frame while its request still waits for the next one.
class AskThenRemove : public Engine::Behaviour
{
public:
    PathCalculator* Calculator = nullptr;
    void Update() override
    {
        if (Calculator == nullptr)
            return;
        Calculator->RebuildPath({6.5f, 0.0f, 1.5f});
        Engine::Object::Destroy(Calculator);
        Calculator = nullptr;
    }
};

TEST_F(PathCalculatorTest, ACalculatorRemovedBeforeItsPathArrivesIsNotCalled)
{
    Engine::GameObject& actor = Calculator->GetGameObject();
    actor.AddComponent<AskThenRemove>()->Calculator = Calculator;
    Steps(3);
    EXPECT_EQ(actor.GetComponent<PathCalculator>(), nullptr);
    EXPECT_TRUE(actor.GetComponent<Platform::Seeker>()->IsDone());
    EXPECT_EQ(actor.GetComponent<Platform::Seeker>()->GetCurrentPath(), nullptr) << "nothing was delivered";
}

} // namespace
