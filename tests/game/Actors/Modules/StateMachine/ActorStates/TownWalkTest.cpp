/*
 * Loads the town's logic scene and steps it at a fixed rate until Pedestrian_0 has counted one
 * walk point. While it walks, the loop records the largest move in a single frame and the greatest
 * distance from the straight line between the first two points. Those two figures then show that
 * it walked without jumping and went around the buildings.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/StateMachine/ActorStates/WalkPointsState.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

using Velmora::Actors::StateMachineModule;
using Velmora::Actors::WalkPointsState;

namespace
{
class TownWalkTest : public TestSupport::ActorSceneFixture
{
};

// Returns the first object with exactly this name, or null if there is none, so callers assert the
// result before using it.
Engine::Transform* FindObject(Engine::Scene& scene, const std::string& name)
{
    for (Engine::Transform* t : scene.FindObjectsOfType<Engine::Transform>(true))
        if (t->GetGameObject().GetName() == name)
            return t;
    return nullptr;
}
} // namespace

// Pedestrian_0's first leg cuts across its block: it has to walk around the buildings on a path.
TEST_F(TownWalkTest, PedestrianWalksFromItsFirstWalkPointToItsSecondAroundTheBuildings)
{
    std::string error;
    ASSERT_TRUE(Runtime.Scenes().LoadScene("NonVrBlocking_04 Logic", &error)) << error;
    Engine::Scene& scene = ActiveScene();
    Engine::Transform* actor = FindObject(scene, "Pedestrian_0");
    ASSERT_NE(actor, nullptr);
    Engine::Transform* route = FindObject(scene, "Route_0");
    ASSERT_NE(route, nullptr);
    Engine::Vector3 second = route->GetChild(1)->GetPosition();
    WalkPointsState* walk = actor->GetGameObject().GetComponentInChildren<WalkPointsState>();
    ASSERT_NE(walk, nullptr);

    Frame();
    EXPECT_EQ(actor->GetGameObject().GetComponentInChildren<StateMachineModule>()->CurrentStateID(),
              WalkPointsState::WalkPoints)
        << "the actor entered its first state, the walk";
    // 72 m around the block at 1.5 m/s takes 48 s; two minutes of game time bound it.
    float longestGap = 0.0f;
    float offLine = 0.0f;
    Engine::Vector3 last = actor->GetPosition();
    Engine::Vector3 start = route->GetChild(0)->GetPosition();
    // Unit length is needed here, because the loop projects onto this direction with a bare dot
    // product.
    Engine::Vector3 line = Engine::Normalize(second - start);
    // At 30 frames a second, 120 * 30 = 3600 frames make the two minutes; the loop ends sooner
    // once a point is reached.
    for (int frame = 0; frame < 120 * 30 && walk->PointsReached() < 1; ++frame)
    {
        Frame(1.0f / 30.0f);
        Engine::Vector3 along = actor->GetPosition() - start;
        // Taking away the part that runs along the line leaves the sideways offset. With a line of
        // (0, 0, 1), an offset of (3, 0, 4) from the start leaves (3, 0, 0), which is 3 m off.
        offLine = std::max(offLine, Engine::Magnitude(along - line * Engine::Dot(along, line)));
        longestGap = std::max(longestGap, Engine::Distance(last, actor->GetPosition()));
        last = actor->GetPosition();
    }
    EXPECT_GE(walk->PointsReached(), 1);
    Engine::Vector3 at = actor->GetPosition();
    // Height is zeroed on both sides, so only the distance on the ground counts.
    EXPECT_LT(Engine::Distance(Engine::Vector3(at.x, 0.0f, at.z), Engine::Vector3(second.x, 0.0f, second.z)), 1.0f);
    // At 1.5 m/s a frame covers about 0.05 m, so the limit allows ten times a normal step.
    EXPECT_LT(longestGap, 0.5f) << "it walked, it did not jump";
    EXPECT_GT(offLine, 3.0f) << "the straight line runs through a house: the path bends around it";
}
