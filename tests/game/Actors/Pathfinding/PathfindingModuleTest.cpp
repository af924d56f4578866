/*
 * Walks a humanoid over a real path grid and checks the module that drives it, from setting a
 * target to the arrival event. The scene places a wall across the straight line to the target, so
 * arriving also proves that the path was searched and followed. One test moves the target during
 * the walk; the other stops the actor, then needs both a path update and a move call before it
 * walks again.
 */
#include "Actors/Pathfinding/PathfindingModule.h"

#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "platform/pathfinding/AIDestinationSetter.h"

namespace
{
// The humanoid on a walkable slab with the path finder over it and a wall between it and its target.
class PathfindingModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    PathfindingModule* Module = nullptr;
    Engine::Transform* Target = nullptr;

    void SetUp() override
    {
        // The grid spans 40 x 0.5 = 20 units a side, from -10 to 10. The wall covers x from -3 to
        // 3 and z from 2.75 to 3.25, and its layer 0 is the one in the obstacle mask.
        LoadHumanoid(R"({"id": 20, "name": "Target", "transform": {"position": [0, 0, 6]}},
            {"id": 21, "name": "Wall", "layer": 0, "transform": {"position": [0, 1, 3]},
             "components": [{"type": "BoxCollider", "size": [6, 2, 0.5]}]},
            {"id": 22, "name": "Pathfinding", "components": [
              {"type": "PathFindingService", "graphs": [{"origin": [-10, 0, -10], "width": 40, "depth": 40,
                "nodeSize": 0.5, "scanHeight": 10, "walkableMask": 64, "obstacleMask": 1, "agentRadius": 0.3,
                "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45}]},
              {"type": "FunnelModifier"}, {"type": "PathfindingCalculatorService"}]})");
        Module = &Humanoid->GetModule<PathfindingModule>();
        Target = &Find<Engine::Transform>("Target")->GetTransform();
    }

    Engine::Vector3 Position() const { return Humanoid->GetTransform().GetPosition(); }

    // Distance on the ground plane only, so a height difference between actor and target does not
    // count.
    static float Flat(const Engine::Vector3& a, const Engine::Vector3& b)
    {
        return Engine::Distance(Engine::Vector2(a.x, a.z), Engine::Vector2(b.x, b.z));
    }
};
} // namespace

TEST_F(PathfindingModuleTest, TheActorFollowsAMovingTargetAroundTheWallAndReportsArrivalOnce)
{
    Engine::LogCapture log;
    int reached = 0;
    Module->OnDestinationReached.Subscribe([&] { ++reached; });
    Module->SetSpeed(3.0f);
    Module->SetTarget(*Target);
    Frames(30, 1.0f / 30.0f);
    EXPECT_GT(Flat(Position(), {0.0f, 0.0f, 0.0f}), 0.5f) << "the actor is on its way";
    Target->SetPosition({4.0f, 0.0f, 6.0f});
    float nearestToWall = 100.0f;
    // Gives the walk at most 15 seconds and stops at the first arrival, so a lost actor fails the
    // checks instead of hanging the test.
    for (int i = 0; i < 15 * 30 && reached == 0; ++i)
    {
        Frame(1.0f / 30.0f);
        // Depth relative to the wall matters only while the actor is within the wall's x range.
        // The wall is 0.25 deep on either side of z = 3, so passing through it would bring this
        // value below 0.25.
        if (std::abs(Position().x) < 3.0f)
            nearestToWall = std::min(nearestToWall, std::abs(Position().z - 3.0f));
    }
    EXPECT_EQ(reached, 1);
    EXPECT_LT(Flat(Position(), Target->GetPosition()), 0.5f) << "it walked to where the target went";
    EXPECT_GT(nearestToWall, 0.25f) << "it went around the wall, not through it";
    // Another second at the target shows that standing there does not raise the event again.
    Frames(30, 1.0f / 30.0f);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(log.Count("[PathfindingModule] OnDestinationReached"), 1);
}

TEST_F(PathfindingModuleTest, AStoppedActorHoldsAndAFixedPointDropsTheFollowedTarget)
{
    auto* setter = Humanoid->GetComponent<Platform::AIDestinationSetter>();
    ASSERT_NE(setter, nullptr);
    Module->SetSpeed(3.0f);
    Module->SetTarget(*Target);
    Module->SetTargetPosition({-4.0f, 0.0f, -4.0f});
    EXPECT_EQ(setter->target.Get(), nullptr);
    Module->Stop();
    Engine::Vector3 start = Position();
    Frames(30, 1.0f / 30.0f);
    EXPECT_LT(Flat(Position(), start), 1e-3f) << "a stopped agent stays";
    Module->UpdatePath();
    Module->Move();
    int reached = 0;
    Module->OnDestinationReached.Subscribe([&] { ++reached; });
    for (int i = 0; i < 10 * 30 && reached == 0; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_EQ(reached, 1);
    // The dropped target stands at (0, 0, 6), far outside this tolerance, so following it would
    // fail here.
    EXPECT_LT(Flat(Position(), {-4.0f, 0.0f, -4.0f}), 0.5f) << "the point, not the target it followed before";
}
