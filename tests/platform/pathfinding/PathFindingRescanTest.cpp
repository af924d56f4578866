/*
 * Loads the same small scene several times and checks when the path finder reuses its last scan
 * instead of scanning again. The outcome is read in two ways: from the walkability of one grid
 * row, and from the log line that tells of a reuse. The loads of a test share the fixture's
 * runtime, so what one leaves behind is there for the next.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "platform/pathfinding/PathFindingService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{

// A yard scanned by its path finder at start, with a wall whose x the test sets.
class PathFindingRescanTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& System = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));

    // The walkable row z = 2 of the yard's grid after loading it with the wall at `wallX`.
    std::string LoadYard(float wallX)
    {
        // Layer 6 matches walkableMask 64; the wall names no layer and is picked up by
        // obstacleMask 1, the bit of layer 0.
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Ground", "layer": 6, "transform": {"position": [4, -0.5, 2]},
             "components": [{"type": "BoxCollider", "size": [8, 1, 4]}]},
            {"id": 2, "name": "Wall", "transform": {"position": [0, 1, 2]},
             "components": [{"type": "BoxCollider", "size": [1, 2, 4]}]},
            {"id": 3, "name": "Pathfinding", "components": [{"type": "PathFindingService", "graphs": [
             {"origin": [0, 0, 0], "width": 8, "depth": 4, "nodeSize": 1, "scanHeight": 10, "walkableMask": 64,
              "obstacleMask": 1, "agentRadius": 0.3}]}]}]})");
        // Index 1 is the wall, so its place in the list matters.
        document["objects"][1]["transform"]["position"][0] = wallX;
        std::string error;
        EXPECT_TRUE(Runtime.Scenes().LoadSceneDocument("PathFindingRescanYard", document, &error)) << error;
        Frame();
        auto* service = Runtime.Scenes().ActiveScene()->FindObjectOfType<Platform::PathFindingService>();
        std::string row;
        // An empty row fails the caller's comparison instead of crashing on a missing graph.
        if (service == nullptr || service->GetGraph(0) == nullptr)
            return row;
        const Platform::GridGraph& graph = *service->GetGraph(0);
        for (int x = 0; x < graph.Width(); ++x)
            row += graph.IsWalkable(graph.NodeIndex(x, 2)) ? '.' : '#';
        return row;
    }

    static bool TookOver(const Engine::LogCapture& log)
    {
        for (const auto& entry : log.Entries())
            if (entry.Message.find("Took over the last scan") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(PathFindingRescanTest, AReloadOfTheSameSceneTakesOverItsScanAndAMovedWallIsScannedAgain)
{
    // The 1 m wall at 2.5 covers x 2 to 3. The next centres, 1.5 and 3.5, are 0.5 m from its
    // faces, more than the agent radius of 0.3, so one column is blocked.
    EXPECT_EQ(LoadYard(2.5f), "..#.....");
    {
        Engine::LogCapture log;
        EXPECT_EQ(LoadYard(2.5f), "..#.....");
        EXPECT_TRUE(TookOver(log)) << "nothing changed: the last scan stands";
    }
    // Begins after the first capture has gone, so the earlier message can't be mistaken for a new
    // one.
    Engine::LogCapture log;
    EXPECT_EQ(LoadYard(5.5f), ".....#..");
    EXPECT_FALSE(TookOver(log));
}

} // namespace
