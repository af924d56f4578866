/*
 * Tests the parts that pose and move the bird's body: the wing rig, the height changer, the
 * locomotion hand and ghost mode. Build turns a JSON scene into live objects and Named finds one
 * below a root by its path. Most tests then change an input such as a target, a head position or a
 * key, run enough frames for the components to react, and read back transforms, colliders or
 * reported data. The clamp and the target height are also called directly, without frames.
 */
#include "support/RuntimeFixture.h"

#include "Player/LocomotionSystem/GhostModeController.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/LocomotionHand.h"
#include "Player/LocomotionSystem/WingRigController.h"
#include "Player/PlayerLocal/HeightChanger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using Velmora::VR::Locomotion::GhostModeController;
using Velmora::VR::Locomotion::LocomotionHand;
using Velmora::VR::Locomotion::MoveData;

namespace
{
class BirdRigTest : public TestSupport::RuntimeFixture
{
protected:
    // Both subsystems are added while the members are initialised, so they exist before a test
    // builds its scene.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    InputSystem& Input = Runtime.AddSubsystem(std::make_unique<InputSystem>(Runtime));

    // Creates all objects of the text in one batch and returns the roots in document order, which
    // the tests rely on when they index them. Children are not in the list; reach them through
    // Named.
    std::vector<GameObject*> Build(const std::string& text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "rig.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // The path starts below the root and leaves out the root's own name, as in
    // "ContainerL/ShoulderL/ForearmL". A name that doesn't match is a mistake in the test's scene.
    static GameObject& Named(GameObject& root, std::string_view path)
    {
        Transform* found = root.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetGameObject();
    }
};

// One wing: the shoulder at the origin facing +Z, the ground target 30 degrees right of forward and the flight
// target 40 degrees up, both within the 45-degree limit; a third target lies 60 degrees off.
const char* const WingRig = R"({"objects": [
  {"id": 1, "name": "Rig", "components": [
    {"type": "WingRigController", "CameraTarget": {"ref": 20}, "GroundFlyLerp": 0,
     "_leftForearm": {"ref": 3}, "_leftShoulder": {"ref": 2}, "_leftHand": {"ref": 4},
     "_leftFlyTarget": {"ref": 5}, "_leftHandGroundTarget": {"ref": 6}, "_leftArmContainer": {"ref": 7},
     "_leftArmGroundTarget": {"ref": 8}, "_leftHandBoostTarget": {"ref": 9},
     "_rightForearm": {"ref": 13}, "_rightShoulder": {"ref": 12}, "_rightHand": {"ref": 14},
     "_rightFlyTarget": {"ref": 15}, "_rightHandGroundTarget": {"ref": 16}, "_rightArmContainer": {"ref": 17},
     "_rightArmGroundTarget": {"ref": 18}, "_rightHandBoostTarget": {"ref": 19},
     "_boostResampleCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]}],
   "children": [
    {"id": 7, "name": "ContainerL", "children": [
      {"id": 2, "name": "ShoulderL", "children": [{"id": 3, "name": "ForearmL", "children": [
        {"id": 4, "name": "HandL", "transform": {"position": [0, 0.2, 0]}}]}]}]},
    {"id": 5, "name": "FlyL", "transform": {"position": [0, 0.6428, 0.766]}},
    {"id": 6, "name": "GroundL", "transform": {"position": [0.5, 0, 0.866]}},
    {"id": 8, "name": "ArmGroundL"}, {"id": 9, "name": "BoostL"},
    {"id": 17, "name": "ContainerR", "children": [
      {"id": 12, "name": "ShoulderR", "children": [{"id": 13, "name": "ForearmR", "children": [
        {"id": 14, "name": "HandR", "transform": {"position": [0, 0.2, 0]}}]}]}]},
    {"id": 15, "name": "FlyR", "transform": {"position": [0, 0.6428, 0.766]}},
    {"id": 16, "name": "GroundR", "transform": {"position": [0.866, 0, 0.5]}},
    {"id": 18, "name": "ArmGroundR"}, {"id": 19, "name": "BoostR"}]},
  {"id": 20, "name": "CameraTarget"}]})";
} // namespace

TEST_F(BirdRigTest, TheForearmPointsFromTheShoulderToItsHandTargetInBothPoses)
{
    auto roots = Build(WingRig);
    auto* wings = roots[0]->GetComponent<WingRigController>();
    Transform& forearmL = Named(*roots[0], "ContainerL/ShoulderL/ForearmL").GetTransform();
    Transform& forearmR = Named(*roots[0], "ContainerR/ShoulderR/ForearmR").GetTransform();
    // At the 60 frames per second implied by 12 frames for 0.2 s below, this is 3 seconds, long
    // enough for the smoothed forearms to settle within the tolerances.
    Frames(180); // the forearms follow at 5 per second

    const Vector3 groundL = Normalize(Vector3(0.5f, 0.0f, 0.866f));
    EXPECT_GT(Dot(forearmL.Up(), groundL), 0.9999f);
    // The right ground target lies 60 degrees off the shoulder's forward axis: the forearm stops at 45.
    EXPECT_NEAR(Angle(forearmR.Up(), Vectors::Forward), 45.0f, 0.2f);
    // The angle alone doesn't tell left from right. For a forearm turned 45 degrees right, up is
    // (0.707, 0, 0.707) and the cross product's y is +0.707; turned left, it would be -0.707.
    EXPECT_GT(Dot(Cross(Vectors::Forward, forearmR.Up()), Vectors::Up), 0.0f);

    // This is the requested blend. CurrentGroundFlyLerp is the shown one, which follows it over
    // time, so the two differ for the first frames.
    wings->GroundFlyLerp = 1.0f;
    Frames(12); // 0.2 s at 5 per second: the shown blend reaches the flight pose
    // The blend is expected to arrive at 1, not just to come near it: 12 frames at 5 per second
    // cover the whole range from 0.
    EXPECT_FLOAT_EQ(wings->CurrentGroundFlyLerp(), 1.0f);
    Frames(180);
    const Vector3 fly = Normalize(Vector3(0.0f, 0.6428f, 0.766f));
    // The flight target is 40 degrees up, inside the 45-degree limit, so both forearms reach it
    // exactly, also the right one that was stopped on the ground.
    EXPECT_GT(Dot(forearmL.Up(), fly), 0.9999f);
    EXPECT_GT(Dot(forearmR.Up(), fly), 0.9999f);
}

TEST_F(BirdRigTest, TheClampTurnsADirectionPastTheLimitOntoIt)
{
    const Vector3 sixty = Euler(0.0f, 60.0f, 0.0f) * Vectors::Forward;
    const Vector3 limited = WingRigController::ClampDirection(sixty, Vector2(-45.0f, 45.0f), Vectors::Forward);
    EXPECT_NEAR(Angle(limited, Vectors::Forward), 45.0f, 0.01f);
    // Shows that the result stays on the side of the input: 60 - 45 = 15 degrees apart. A
    // direction clamped to the opposite side would also be 45 degrees from forward, but 105 from
    // the input.
    EXPECT_NEAR(Angle(limited, sixty), 15.0f, 0.01f);
    // A zero direction passes unchanged.
    EXPECT_EQ(WingRigController::ClampDirection(Vector3(0.0f), Vector2(-45.0f, 45.0f), Vectors::Forward),
              Vector3(0.0f));
}

TEST_F(BirdRigTest, TheHeightChangerKeepsTheBodyInItsBand)
{
    // The changer gets no rig here, as TargetHeight needs only the limits set below and its two
    // arguments.
    auto roots = Build(R"({"objects": [{"id": 1, "name": "Changer", "components": [{"type": "HeightChanger"}]}]})");
    auto* changer = roots[0]->GetComponent<HeightChanger>();
    changer->BaseHeight = 1.0f;
    changer->MinHeight = 0.5f;
    changer->MaxHeight = 1.2f;
    struct Case
    {
        float headLocalY;
        float speed;
        bool byHead;
        float height;
    };
    // The head's height is twice its local y. Row 1: 2 * 0.45 = 0.9. Row 2: 0.9 + 0.15 * (1.0 -
    // 0.9) = 0.915. Row 3: 0.3 is below 0.5, so (0.3 + 0.5) / 2 = 0.4. Row 4: 1.6 is above 1.2, so
    // (1.6 + 1.2) / 2 = 1.4. Row 5: 0.3 + 0.3 * (1.0 - 0.3) = 0.51. The band pulls the height back
    // but is no hard clamp: 0.4 and 1.4 still lie outside it.
    const Case cases[] = {
        {0.45f, 0.5f, true, 0.9f},   // inside the band at walking speed: the head's height
        {0.45f, 1.0f, true, 0.915f}, // at 1 m/s or more, 15 % toward the base
        {0.15f, 0.5f, true, 0.4f},   // below the band: half way back to its lower edge
        {0.8f, -1.0f, true, 1.4f},   // above it, no speed reading: half way back to its upper edge
        {0.15f, 0.5f, false, 0.51f}, // not following the head: 30 % toward the base
    };
    for (const Case& c : cases)
    {
        changer->IsHightByHead = c.byHead;
        EXPECT_NEAR(changer->TargetHeight(c.headLocalY, c.speed), c.height, 1e-5f)
            << c.headLocalY << " at " << c.speed << (c.byHead ? " by head" : " by base");
    }
}

TEST_F(BirdRigTest, TheHeightChangerResizesTheBodyCapsuleFromTheHeadAndLeavesAnEqualOneAlone)
{
    auto roots = Build(R"({"objects": [
      {"id": 1, "name": "Body", "components": [{"type": "CapsuleCollider", "height": 1.0, "radius": 0.1}]},
      {"id": 2, "name": "Rig", "components": [
        {"type": "LocomotionRig", "headTransform": {"ref": 3}, "bodyCollider": {"ref": 1, "component": "CapsuleCollider"}},
        {"type": "HeightChanger", "_locomotionRig": {"ref": 2, "component": "LocomotionRig"}}],
       "children": [{"id": 3, "name": "Head", "transform": {"position": [0, 0.5, 0]}}]}]})");
    auto* body = roots[0]->GetComponent<CapsuleCollider>();
    auto* changer = roots[1]->GetComponent<HeightChanger>();
    // The test never assigns BaseHeight; it is expected to equal the capsule's height of 1.0.
    EXPECT_FLOAT_EQ(changer->BaseHeight, 1.0f);
    // The head at local y 0.5 gives 2 * 0.5 = 1.0, the height the capsule already has, so nothing
    // should change.
    Frames(5);
    EXPECT_FLOAT_EQ(body->GetHeight(), 1.0f);
    // Lowers the head to the value of the third row in the table of the test above, and the
    // capsule has to end at the same 0.4.
    Named(*roots[1], "Head").GetTransform().SetLocalPosition(Vector3(0.0f, 0.15f, 0.0f));
    Frames(5);
    EXPECT_NEAR(body->GetHeight(), 0.4f, 1e-5f);
}

TEST_F(BirdRigTest, ALocomotionHandOnTheGroundReportsItsMoveData)
{
    // The hand's trigger rests on a floor; its tracked paw is active 5 cm below it, inside the floor.
    auto roots = Build(R"({"objects": [
      {"id": 1, "name": "Floor", "layer": 6, "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"id": 2, "name": "Rig", "components": [
        {"type": "LocomotionRig", "trackingSpaceTransform": {"ref": 3}}],
       "children": [{"id": 3, "name": "Space", "children": [{"id": 4, "name": "RawPaw",
         "transform": {"position": [0, -0.03, 0]}}]}]},
      {"id": 5, "name": "Hand", "transform": {"position": [0, 0.02, 0]}, "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "radius": 0.05, "isTrigger": true},
        {"type": "LocomotionHand", "locomotionRig": {"ref": 2, "component": "LocomotionRig"},
         "handRaycastMask": 64, "slipping": 0.25, "rigidbody": {"ref": 5, "component": "Rigidbody"}}]}]})");
    auto* hand = roots[2]->GetComponent<LocomotionHand>();
    // The raw paw is set first, then the hand's own target position is passed in; the assertion
    // below makes sure that this left the paw active before contacts are examined.
    hand->SetRawHandTransform(&Named(*roots[1], "Space/RawPaw").GetTransform());
    hand->SetRealHandTransform(hand->GetTargetPosition());
    ASSERT_TRUE(hand->GetRealHandTransform().controllerActive);
    // The first velocity is the tracking-space one, the second the world one. They point along
    // different axes, so a swap would show, and the move data carries both negated: (0, 0, 2)
    // becomes (0, 0, -2) and (1, 0, 0) becomes (-1, 0, 0).
    hand->SetVelocities(Vector3(0.0f, 0.0f, 2.0f), Vector3(1.0f, 0.0f, 0.0f));
    // Declared before the connections, so the lists are destroyed after them and the callbacks
    // don't outlive what they write to.
    std::vector<MoveData> hits;
    std::vector<MoveData> moves;
    auto hitConnection = hand->OnHandHit.Subscribe([&](const MoveData& data) { hits.push_back(data); });
    auto moveConnection = hand->OnHandMove.Subscribe([&](const MoveData& data) { moves.push_back(data); });

    // The floor is already inside the trigger when the hand appears, so it enters in the first step.
    Frames(10);
    // The contact is reported once, on entry, while moves keep coming as long as the hand touches
    // the floor.
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_GT(moves.size(), 1u);
    EXPECT_TRUE(hand->Touch());
    const MoveData& data = moves.back();
    EXPECT_NEAR(Dot(data.normal, Vectors::Up), 1.0f, 1e-4f);
    EXPECT_NEAR(Distance(data.handPosition, Vector3(0.0f, 0.02f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(data.rawWorldVelocity, Vector3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(Distance(data.rawLocalVelocity, Vector3(0.0f, 0.0f, -2.0f)), 0.0f, 1e-5f);
    // A quarter of the way from the world velocity to the tracking-space one.
    EXPECT_NEAR(Distance(data.mixedVelocity, Vector3(-0.75f, 0.0f, -0.5f)), 0.0f, 1e-5f);
    EXPECT_TRUE(data.realHandTransform.controllerActive);
    EXPECT_EQ(data.collidedObject.Get(), &roots[0]->GetTransform());

    // A disabled hand still reports the first contact but no moves.
    hand->GetTransform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    // The floor's top is at y = 0 and the trigger's radius is 0.05, so at 3 m the hand is well
    // clear. The touch has to end here, or the descent below wouldn't count as a new contact.
    Frames(5);
    EXPECT_FALSE(hand->Touch());
    hand->IsDisabled = true;
    hand->GetTransform().SetPosition(Vector3(0.0f, 0.02f, 0.0f));
    // Taken after the hand was disabled, so a single further move would change the size.
    const size_t movesBefore = moves.size();
    Frames(5);
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(moves.size(), movesBefore);
}

TEST_F(BirdRigTest, GhostModeOffGivesEveryBodyItsOwnKinematicFlagBack)
{
    // A body with a dynamic paw and a kinematic grip body under it, and a crate outside the player.
    auto roots = Build(R"({"objects": [
      {"id": 1, "name": "Player", "children": [
        {"id": 2, "name": "Body", "transform": {"position": [0, 1, 0]}, "components": [
          {"type": "Rigidbody", "useGravity": false}, {"type": "CapsuleCollider", "height": 0.7, "radius": 0.2},
          {"type": "Locomotion", "rigidbody": {"ref": 2, "component": "Rigidbody"}},
          {"type": "GhostModeController", "locomotion": {"ref": 2, "component": "Locomotion"},
           "_inputActions": "input/GhostControls", "ghostModeButtonInput": "Ghost/GhostMode",
           "leftThumbstickInput": "Ghost/LeftThumbstick", "rightThumbstickInput": "Ghost/RightThumbstick",
           "boostButtonInput": "Ghost/Boost"}]},
        {"id": 3, "name": "Paw", "components": [{"type": "Rigidbody", "useGravity": false},
          {"type": "SphereCollider", "radius": 0.05}]},
        {"id": 4, "name": "GripBody", "components": [{"type": "Rigidbody", "isKinematic": true},
          {"type": "SphereCollider", "radius": 0.05, "isTrigger": true}]},
        {"id": 5, "name": "OffCollider", "components": [{"type": "SphereCollider", "enabled": false}]}]},
      {"id": 6, "name": "Crate", "transform": {"position": [5, 1, 0]}, "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}]})");
    // Root 0 is the player with its four children, root 1 the crate.
    GameObject& player = *roots[0];
    auto* ghost = Named(player, "Body").GetComponent<GhostModeController>();
    auto* locomotion = Named(player, "Body").GetComponent<Velmora::VR::Locomotion::Locomotion>();
    auto kinematic = [&](std::string_view path)
    { return Named(player, path).GetComponent<Rigidbody>()->IsKinematic(); };
    auto colliderOn = [&](std::string_view path) { return Named(player, path).GetComponent<Collider>()->IsEnabled(); };
    Frame();
    // Read after a frame and not taken from the document, so the later comparison uses the flag
    // the running components have settled on.
    const bool bodyKinematic = kinematic("Body");
    // Holding the key for 8 frames must switch the mode once, not once per frame. The frames after
    // the release let the second call count as a new press.
    auto toggle = [&]
    {
        Input.InjectKey("n", true);
        Frames(8);
        Input.InjectKey("n", false);
        Frames(2);
    };

    toggle();
    ASSERT_TRUE(ghost->IsGhostModeEnabled());
    // Ghost mode makes every body under the player kinematic, whatever its flag was. GripBody was
    // kinematic already and so shows no change until the mode ends.
    for (const char* path : {"Body", "Paw", "GripBody"})
        EXPECT_TRUE(kinematic(path)) << path;
    for (const char* path : {"Body", "Paw", "GripBody", "OffCollider"})
        EXPECT_FALSE(colliderOn(path)) << path;
    EXPECT_FALSE(locomotion->IsEnabled());
    // The crate is a control: a search that went beyond the player's hierarchy would have made it
    // kinematic too.
    EXPECT_FALSE(roots[1]->GetComponent<Rigidbody>()->IsKinematic()) << "the crate is not the player's";

    toggle();
    ASSERT_FALSE(ghost->IsGhostModeEnabled());
    // The flags must be remembered per body. Making all of them dynamic on the way out would
    // satisfy Paw but fail for GripBody, which began kinematic.
    EXPECT_EQ(kinematic("Body"), bodyKinematic);
    EXPECT_FALSE(kinematic("Paw"));
    EXPECT_TRUE(kinematic("GripBody"));
    EXPECT_TRUE(colliderOn("Body"));
    EXPECT_TRUE(colliderOn("Paw"));
    // The same holds for colliders: this one was disabled before ghost mode and has to stay so,
    // while those of Body and Paw come back on.
    EXPECT_FALSE(colliderOn("OffCollider"));
    EXPECT_TRUE(locomotion->IsEnabled());
}
