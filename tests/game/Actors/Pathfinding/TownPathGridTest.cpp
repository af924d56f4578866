/*
 * Loads the real town scene and checks the path grid built from its colliders: which places can be
 * walked, at what height, and whether a route crosses the town. Physics and the context system are
 * added before the scene loads, since the grid needs the colliders and the container lookup needs
 * a scene context. The last checks confirm that the scene also brings the funnel modifier and the
 * steering service.
 */
#include "Actors/Pathfinding/PathfindingCalculatorService.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/PhysicsSystem.h"
#include "platform/pathfinding/FunnelModifier.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathFindingService.h"

#include <gtest/gtest.h>

using Engine::Vector3;

namespace
{

// The town scene builds its path grid from its colliders when it loads.
class TownPathGridTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));
};

TEST_F(TownPathGridTest, StreetsAndPavementsAreWalkableAndHousesTreesAndTheFountainAreNot)
{
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Frames(2);
    auto* service = Runtime.Scenes().ActiveScene()->FindObjectOfType<Platform::PathFindingService>();
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(service->GraphCount(), 1);
    const Platform::GridGraph& grid = *service->GetGraph(0);

    struct Case
    {
        const char* what;
        Vector3 point;
        bool walkable;
        float height;
    };
    // Heights tell surfaces apart: with a tolerance of 0.02, street at 0.04 and pavement at 0.2
    // cannot be confused. For blocked places the height is a filler and is not compared.
    const Case cases[] = {
        {"a street", {0.5f, 0.0f, -80.5f}, true, 0.04f},
        {"the pavement between a block's houses", {-60.5f, 0.0f, -60.5f}, true, 0.2f},
        {"inside a house", {-67.5f, 0.0f, -67.5f}, false, 0.0f},
        {"a tree trunk", {-30.5f, 0.0f, -30.5f}, false, 0.0f},
        {"the fountain's basin", {-20.5f, 0.0f, -20.5f}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        int node = grid.NodeAt(c.point);
        // A negative index means the point has no node, which must stop the test before the index
        // is used.
        ASSERT_GE(node, 0) << c.what;
        EXPECT_EQ(grid.IsWalkable(node), c.walkable) << c.what;
        if (c.walkable)
        {
            EXPECT_NEAR(grid.Height(node), c.height, 0.02f) << c.what;
        }
    }

    Platform::Path path;
    // Single walkable nodes do not prove a connected town; a route between opposite corners does.
    service->FindPath({-80.0f, 0.0f, -80.0f}, {80.0f, 0.0f, 80.0f}, path);
    EXPECT_FALSE(path.error) << path.errorLog;
    // Compares addresses: the container must resolve the very component in the scene, not another
    // instance.
    EXPECT_EQ(&Contexts.SceneContainer().Resolve<Platform::FunnelModifier>(),
              Runtime.Scenes().ActiveScene()->FindObjectOfType<Platform::FunnelModifier>());
    EXPECT_NE(PathfindingCalculatorService::Current(), nullptr);
}

} // namespace
