/*
 * Checks the physics system around the simulation itself: who advances it, which layers exist, how
 * colliders are registered and which world an object belongs to. Tests create objects through the
 * fixture, change a mode, a state or a scene, and read the effect from positions, the step counter
 * or id lookups. Where a call should be refused, a log capture opened beforehand also checks that
 * a message was written.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace
{
// Adds nothing to the fixture. TEST_F needs a class of this name to group the tests.
class PhysicsSystemTest : public PhysicsFixture
{
};
} // namespace

TEST_F(PhysicsSystemTest, FrameLoopStepsUntilScriptModeTakesOver)
{
    auto& ball = Sphere("Ball", Vector3(0.0f, 10.0f, 0.0f));
    Body(ball);
    Steps(3);
    EXPECT_EQ(System.StepCount(), 3u);
    // Kept as the reference height: script mode has to hold the ball here until Simulate is
    // called.
    float y = ball.GetTransform().GetPosition().y;
    EXPECT_LT(y, 10.0f);

    Physics::SetSimulationMode(PersistentScene(), SimulationMode::Script);
    // These frames still run but must not step the physics, so the ball stays where it was.
    Steps(5);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, y);
    Physics::Simulate(PersistentScene(), Dt);
    EXPECT_LT(ball.GetTransform().GetPosition().y, y);
    // Three steps from the frames and one from Simulate. The five frames in script mode added
    // none.
    EXPECT_EQ(System.StepCount(), 4u);
}

TEST_F(PhysicsSystemTest, SimulateOutsideScriptModeIsRefused)
{
    auto& ball = Sphere("Ball", Vector3(0.0f, 10.0f, 0.0f));
    Body(ball);
    // Opened before the call, since only messages logged while it exists can be found in it.
    LogCapture capture;
    Physics::Simulate(PersistentScene(), Dt);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, 10.0f);
    EXPECT_TRUE(capture.Contains("Simulate"));
    Physics::SetSimulationMode(PersistentScene(), SimulationMode::Script);
    // A step of zero length is accepted in script mode but moves nothing.
    Physics::Simulate(PersistentScene(), 0.0f);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, 10.0f);
}

TEST_F(PhysicsSystemTest, LayersComeFromContent)
{
    EXPECT_EQ(LayerMask::NameToLayer(PersistentScene(), "Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer(PersistentScene(), "Player"), 7);
    // An unknown name gives -1, which must not be used as a shift count. GetMask leaves such names
    // out, as the last check shows.
    EXPECT_EQ(LayerMask::NameToLayer(PersistentScene(), "Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(PersistentScene(), 6), "Ground");
    // Bits 6 and 7 make 64 + 128 = 192. The unknown third name adds nothing.
    EXPECT_EQ(LayerMask::GetMask(PersistentScene(), {"Ground", "Player", "Nope"}), (1 << 6) | (1 << 7));
}

TEST_F(PhysicsSystemTest, MalformedLayerDataKeepsTheTable)
{
    PhysicsLayers layers;
    // A name's place in the list is its layer number, so Ground is 6 and Player is 7. A pair may
    // be given by names or by numbers, and [7, 7] stops a layer from colliding with itself.
    ASSERT_TRUE(layers.Load(nlohmann::json::parse(R"({"layers": ["Default", "", "", "", "", "", "Ground", "Player"],
                                                      "ignoredPairs": [["Ground", "Player"], [7, 7]]})")));
    EXPECT_FALSE(layers.Collide(6, 7));
    EXPECT_FALSE(layers.Collide(7, 7));
    EXPECT_TRUE(layers.Collide(6, 6));
    std::string error;
    // The message names the layer that could not be found, so a content author can trace it.
    EXPECT_FALSE(layers.Load(nlohmann::json::parse(R"({"ignoredPairs": [["Ground", "Nowhere"]]})"), &error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    // Two more kinds of bad input: layer names that are not strings, and a root that is not an
    // object.
    EXPECT_FALSE(layers.Load(nlohmann::json::parse(R"({"layers": [1, 2]})"), &error));
    EXPECT_FALSE(layers.Load(nlohmann::json::parse(R"([1])"), &error));
    // After three failed loads the names and the ignored pairs of the first load still apply, so a
    // load must not change the table until all of it has been read.
    EXPECT_EQ(layers.NameToLayer("Player"), 7);
    EXPECT_FALSE(layers.Collide(6, 7));
}

TEST_F(PhysicsSystemTest, ComponentsWithoutASystemAreLeftOutAndSaySo)
{
    // The runtime is given a pointer to this clock, so the clock is declared first and destroyed
    // last.
    ManualClock clock;
    Engine::Runtime bare({}, &clock);
    LogCapture capture;
    GameObject& go = bare.Scenes().PersistentScene().CreateGameObject("Lonely");
    // The missing system is noticed when the component is added, so the capture has to be open by
    // now.
    auto* box = go.AddComponent<BoxCollider>();
    EXPECT_TRUE(capture.Contains("PhysicsSystem"));
    EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
    // Queries on the collider itself still work.
    RaycastHit hit;
    EXPECT_TRUE(box->Raycast(Vector3(0.0f, 5.0f, 0.0f), Vectors::Down, hit, 10.0f));
}

TEST_F(PhysicsSystemTest, CollidersAreFoundByInstanceIdOnlyWhileInTheWorld)
{
    auto& box = Box("Box", Vector3(0.0f));
    auto& ball = Sphere("Ball", Vector3(3.0f, 0.0f, 0.0f));
    // The ids are copied while both colliders exist, because the ball is destroyed later and must
    // not be asked for its id after that.
    const int boxId = box.GetInstanceID();
    const int ballId = ball.GetInstanceID();
    EXPECT_EQ(System.FindCollider(boxId), &box);
    EXPECT_EQ(Physics::FindColliderByInstanceId(PersistentScene(), ballId), &ball);
    // Ids of other objects, and ids never handed out, find nothing.
    EXPECT_EQ(System.FindCollider(box.GetGameObject().GetInstanceID()), nullptr);
    EXPECT_EQ(System.FindCollider(0), nullptr);
    EXPECT_EQ(System.FindCollider(-12345), nullptr);

    // Disabling takes the collider out of the world and enabling brings it back under the same id.
    // Deactivating its object has the same effect.
    box.SetEnabled(false);
    EXPECT_EQ(System.FindCollider(boxId), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(System.FindCollider(boxId), &box);
    ball.GetGameObject().SetActive(false);
    EXPECT_EQ(System.FindCollider(ballId), nullptr);
    ball.GetGameObject().SetActive(true);

    Object::Destroy(&ball.GetGameObject());
    Steps(1);
    EXPECT_EQ(System.FindCollider(ballId), nullptr);
    EXPECT_EQ(System.FindCollider(boxId), &box);

    // Off the main thread the lookup is refused rather than racing registration.
    LogCapture capture;
    // Starts out non-null, so a null afterwards can only have come from the refused call.
    Collider* fromJob = &box;
    // Joining at once means that the main thread does not read the result while the other thread
    // writes it.
    std::thread([&] { fromJob = System.FindCollider(boxId); }).join();
    EXPECT_EQ(fromJob, nullptr);
    EXPECT_TRUE(capture.Contains("FindCollider"));
}

TEST_F(PhysicsSystemTest, ObjectsMovedToAnotherSceneJoinItsWorld)
{
    Scene other(Runtime.GetWorld(), "Other");
    GameObject& floor = other.CreateGameObject("OtherFloor");
    floor.GetTransform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<BoxCollider>()->SetSize(Vector3(10.0f, 1.0f, 10.0f));
    // The ball's lowest point is 0.1 m above the top of the floor in the other scene.
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.6f, 0.0f), 0.5f);
    Body(ball);
    // One step puts the ball into the first scene's world, so the move has to take it out of one
    // world and into another.
    Steps(1);
    PersistentScene().MoveRootTo(ball.GetGameObject(), other);
    // In 0.8 s the ball would fall about 3 m if it met no floor, so a height of 0.5 means the
    // other world is holding it.
    Steps(40);
    ASSERT_NE(System.FindWorld(other), nullptr);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.03f) << "it rests on the other scene's floor";
}
