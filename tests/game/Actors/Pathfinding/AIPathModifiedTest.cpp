/*
 * Sends one agent across a small grid and checks that it reports its arrival once. The path
 * service with its graph is set up before the agent is given a destination, and the frames then
 * carry it there.
 */
#include "Actors/Pathfinding/AIPathModified.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "platform/pathfinding/PathFindingService.h"
#include "platform/pathfinding/Seeker.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class AIPathModifiedTest : public TestSupport::RuntimeFixture
{
};

TEST_F(AIPathModifiedTest, ArrivalRaisesOnDestinationReachedOnce)
{
    auto* service = PersistentScene().CreateGameObject("PathFinding").AddComponent<Platform::PathFindingService>();
    Platform::GridGraphSettings settings;
    settings.width = 6;
    settings.depth = 2;
    service->AddGraph(std::make_unique<Platform::GridGraph>(settings));

    Engine::GameObject& actor = PersistentScene().CreateGameObject("Actor");
    actor.GetTransform().SetPosition({0.5f, 0.0f, 0.5f});
    actor.AddComponent<Platform::Seeker>();
    auto* agent = actor.AddComponent<AIPathModified>();
    agent->maxSpeed = 3.0f;
    int reached = 0;
    agent->OnDestinationReached.Subscribe([&] { ++reached; });
    agent->SetDestination({5.5f, 0.0f, 1.5f});
    // The straight way is about 5.1 m, or 1.7 s at 3 m/s. The 3 s run therefore goes on well after
    // the arrival, where a repeated event would be counted.
    Frames(60, 0.05f);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(agent->ReachedEndOfPath());
}

} // namespace
