/*
 * Checks turning, re-centring and teleporting a tracking rig so that its centre, not its origin,
 * ends up in the wanted place. The centre is a child of the rig, so it is placed by moving and
 * turning the rig around it. Turns and resets show their result right after the call, whereas a
 * teleport runs over several frames and is watched frame by frame. Positions are compared in world
 * space.
 */
#include "Player/LocomotionSystem/States/PlayerTransformManipulator.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Velmora::VR::Locomotion::States::PlayerTransformManipulator;

namespace
{
// A rig whose centre stands one metre to the right of its origin, and two teleport targets.
class PlayerTransformManipulatorTest : public TestSupport::RuntimeFixture
{
protected:
    // These pointers are filled by SetUp and refer to objects owned by the scene; they dangle once
    // TearDown has run.
    PlayerTransformManipulator* Manipulator = nullptr;
    Engine::Transform* Rig = nullptr;
    Engine::Transform* Centre = nullptr;
    Engine::Transform* Near = nullptr;
    Engine::Transform* Far = nullptr;

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        // The targets differ in position, height and yaw, so a wrong target shows up in the
        // position check as well as in the angle check. The rig is the single entry in
        // TrackingSpaces and carries the centre with it.
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Rig", "children": [{"id": 2, "name": "Centre", "transform": {"position": [1, 0, 0]}}]},
            {"id": 3, "name": "Near", "transform": {"position": [5, 0, 5], "rotation": [0, 90, 0]}},
            {"id": 4, "name": "Far", "transform": {"position": [-8, 2, 0], "rotation": [0, 180, 0]}},
            {"id": 5, "name": "Manipulator", "components": [{"type": "PlayerTransformManipulator",
              "PlayerCenter": {"ref": 2}, "TrackingSpaces": [{"ref": 1}]}]}]})"),
                                                          "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // The roots come back in document order: rig, near target, far target, manipulator.
        // Reordering the JSON means changing these indices.
        Rig = &roots[0]->GetTransform();
        Centre = Rig->Find("Centre");
        Near = &roots[1]->GetTransform();
        Far = &roots[2]->GetTransform();
        Manipulator = roots[3]->GetComponent<PlayerTransformManipulator>();
    }
    // The objects live in the persistent scene, so they are removed explicitly after each test.
    void TearDown() override { PersistentScene().DestroyAll(); }

    static void ExpectNear(const Engine::Vector3& a, const Engine::Vector3& b, const char* what)
    {
        EXPECT_LT(glm::distance(a, b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
    }
};
} // namespace

TEST_F(PlayerTransformManipulatorTest, ATurnPivotsAboutTheCentreAndReCentringBringsItToTheOrigin)
{
    Manipulator->AddRotation(90.0f);
    ExpectNear(Centre->GetPosition(), Engine::Vector3(1.0f, 0.0f, 0.0f), "the centre stays put");
    // The rig starts one metre to the left of the centre, at offset (-1, 0, 0). A yaw of 90
    // degrees turns that offset into (0, 0, 1), and added to the centre at (1, 0, 0) it gives (1,
    // 0, 1).
    ExpectNear(Rig->GetPosition(), Engine::Vector3(1.0f, 0.0f, 1.0f), "the rig swings round it");
    EXPECT_NEAR(Rig->GetEulerAngles().y, 90.0f, 1e-3f);

    // Brings the centre onto the point where the rig's origin stands at the time of the call, (1,
    // 0, 1), so the rig itself has to shift by (0, 0, 1).
    Manipulator->ResetPosition();
    ExpectNear(Centre->GetPosition(), Engine::Vector3(1.0f, 0.0f, 1.0f), "the centre on the rig's old origin");
    // The centre has the rig's yaw already: re-centring the rotation turns by nothing.
    const Engine::Vector3 before = Rig->GetPosition();
    Manipulator->ResetRotation();
    ExpectNear(Rig->GetPosition(), before, "no turn");
}

TEST_F(PlayerTransformManipulatorTest, ATeleportJumpsOnTheSecondFrameAndTheLaterOfTwoOverlappingOnesWins)
{
    Manipulator->TeleportTo(Near, 0.0f, false, false, 0.5f);
    // The flag is up as soon as the call returns, before a frame has run.
    EXPECT_TRUE(Manipulator->IsTeleporting());
    Frame();
    ExpectNear(Centre->GetPosition(), Engine::Vector3(1.0f, 0.0f, 0.0f), "not yet after one frame");
    Frame();
    ExpectNear(Centre->GetPosition(), Near->GetPosition(), "at the end of the second frame");
    EXPECT_NEAR(Centre->GetEulerAngles().y, 90.0f, 1e-3f);
    Frame();
    EXPECT_FALSE(Manipulator->IsTeleporting());

    // A respawn started while another runs: the later target wins and the body is switched on once.
    Manipulator->TeleportTo(Near, 0.2f, false, false, 0.5f);
    Frame();
    // Starts one frame into the first teleport, before that one has jumped, so the two really
    // overlap.
    Manipulator->TeleportTo(Far, 0.0f, false, false, 0.5f);
    // Leaves time for both teleports to run out; a late jump by the first would leave the centre
    // at the near target.
    Frames(30);
    ExpectNear(Centre->GetPosition(), Far->GetPosition(), "the later target");
    EXPECT_NEAR(Centre->GetEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_FALSE(Manipulator->IsTeleporting());
}
