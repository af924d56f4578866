/*
 * Runs body and paw components in small scenes parsed from JSON text, on a real physics system,
 * and checks what state they settle into. Each test calls Build, picks its objects by their place
 * in the returned list, changes transforms, velocities or active flags, steps the runtime and then
 * reads the components' public state or the captured log. Frames have to run between a change and
 * its check, because the components do their work as the runtime steps.
 */
#include "support/RuntimeFixture.h"

#include "Player/PlayerLocal/BodyForceTrigger.h"
#include "Player/PlayerLocal/HandControllerEventDetector.h"
#include "Player/PlayerLocal/LimitedFollower.h"
#include "Player/PlayerLocal/PawAntiStuck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
class BodyRigTest : public TestSupport::RuntimeFixture
{
protected:
    // The runtime takes the system over through the moved unique_ptr and the fixture keeps a
    // reference to it. As a member initialiser this runs before the test body, so physics is there
    // before Build creates the first collider.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    // Returns the top-level objects in the order of the "objects" array, so roots[0] is the first
    // entry whatever its id. A nested child has to be found through its parent's transform.
    // Malformed text makes the parse throw, which fails the test.
    std::vector<GameObject*> Build(const std::string& text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "body.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
};

// A 2 m trigger box well away from the origin, and a crate that slides into it from the +X side.
const char* const ForceTrigger = R"({"objects": [
  {"id": 1, "name": "Volume", "transform": {"position": [20, 1, -10]}, "components": [
    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "BodyForceTrigger"}]},
  {"id": 2, "name": "Crate", "transform": {"position": [21.6, 1, -10]}, "components": [
    {"type": "Rigidbody", "useGravity": false, "drag": 0}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]})";
} // namespace

TEST_F(BodyRigTest, ACratePushedIntoTheForceTriggerIsPushedOut)
{
    auto roots = Build(ForceTrigger);
    auto* trigger = roots[0]->GetComponent<BodyForceTrigger>();
    auto* crate = roots[1]->GetComponent<Rigidbody>();
    // The reference point is the volume's centre, not the centre transformed a second time.
    EXPECT_NEAR(Distance(trigger->ReferencePoint(), Vector3(20.0f, 1.0f, -10.0f)), 0.0f, 1e-4f);

    // The box spans x 19 to 21 and the crate is 0.2 m deep on each side of its centre, so they
    // touch at a centre of x = 21.2. From 21.6 at 3 m/s the 0.4 m gap takes about 0.13 s, which
    // leaves most of the loop for the push back.
    crate->SetVelocity(Vector3(-3.0f, 0.0f, 0.0f));
    // Starts above the crate's 21.6, so the first frame's position replaces it.
    float deepest = 99.0f;
    bool inside = false;
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame();
        // Latched during the run, because the crate is expected to be out again, with the count
        // back at 0, when the loop ends.
        inside = inside || trigger->RigidbodiesInside() > 0;
        deepest = std::min(deepest, crate->GetPosition().x);
    }
    EXPECT_TRUE(inside);
    // It went in, was turned back before the centre and left the volume again, outwards and a little up.
    EXPECT_LT(deepest, 21.2f);
    EXPECT_GT(deepest, 20.0f);
    EXPECT_GT(crate->GetPosition().x, 21.2f);
    EXPECT_GT(crate->GetVelocity().x, 0.0f);
    EXPECT_GE(crate->GetVelocity().y, 0.0f);
    EXPECT_EQ(trigger->RigidbodiesInside(), 0);
}

TEST_F(BodyRigTest, ACrateDestroyedInsideTheForceTriggerIsForgotten)
{
    auto roots = Build(ForceTrigger);
    auto* trigger = roots[0]->GetComponent<BodyForceTrigger>();
    // Here the crate spans x 20.3 to 20.7, wholly within the box, so being counted does not depend
    // on it sliding in.
    roots[1]->GetTransform().SetPosition(Vector3(20.5f, 1.0f, -10.0f));
    Frames(3);
    ASSERT_EQ(trigger->RigidbodiesInside(), 1);
    // The crate disappears without crossing the box's boundary, so the count has to drop because
    // of the destruction itself.
    Object::Destroy(roots[1]);
    Frames(3);
    EXPECT_EQ(trigger->RigidbodiesInside(), 0);
}

TEST_F(BodyRigTest, AFollowerStaysAtItsPlaceAndWithinItsTurnLimit)
{
    auto roots = Build(R"({"objects": [
      {"id": 1, "name": "Target"},
      {"id": 2, "name": "Parent", "children": [{"id": 3, "name": "Follower", "transform": {"position": [0.1, 0.2, 0.3]},
        "components": [{"type": "LimitedFollower", "Target": {"ref": 1}, "_isLimitRotation": true}]}]}]})");
    Transform& target = roots[0]->GetTransform();
    Transform& follower = *roots[1]->GetTransform().Find("Follower");
    target.SetRotation(Euler(0.0f, 90.0f, 0.0f));
    // Long enough to settle. The target is turned 90 degrees but the follower must stop at 45, a
    // limit the scene switches on without giving an angle. The target also sits at the origin, so
    // an unchanged local position shows that the follower is not drawn to it.
    Frames(600);
    EXPECT_NEAR(Distance(follower.GetLocalPosition(), Vector3(0.1f, 0.2f, 0.3f)), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(follower.GetLocalRotation(), Quaternions::Identity), 45.0f, 0.01f);
}

TEST_F(BodyRigTest, TheGestureDetectorReadsTheTaggedZonesAroundItsPaw)
{
    // Trigger zones around the paw's cast point: idle, in front and paw down; a jump zone without arming
    // raises nothing.
    auto zone = [](int id, const char* name, const char* tag)
    {
        return std::string(R"({"id": )") + std::to_string(id) + R"(, "name": ")" + name +
               R"(", "transform": {"position": [0, 0, 0]}, "components": [{"type": "SphereCollider", "radius": 0.2,
                 "isTrigger": true}, {"type": ")" +
               tag + R"("}]})";
    };
    auto roots = Build(std::string(R"({"objects": [
      {"id": 1, "name": "Paw", "components": [{"type": "HandControllerEventDetector",
        "_sphereCastPoint": {"ref": 1}, "_eventCollidersDetectMask": 1}]},)") +
                       zone(2, "Idle", "IdleTrigger") + "," + zone(3, "Front", "InFrontHandTrigger") + "," +
                       zone(4, "Down", "HandIsDownTrigger") + "," + zone(5, "Jump", "JumpTrigger") + "]}");
    auto* detector = roots[0]->GetComponent<HandControllerEventDetector>();
    // The zones are trigger colliders, so physics queries must report triggers for the detector to
    // find them.
    Physics.SetQueriesHitTriggers(true);
    // The roots follow the text: 1 is the idle zone, 2 the front zone, 3 the paw-down zone and 4
    // the jump zone, which stays active throughout.
    roots[1]->SetActive(false);
    Frames(3);
    EXPECT_FALSE(detector->IsIdleConditions);
    EXPECT_TRUE(detector->IsHandInFrontConditions);
    EXPECT_TRUE(detector->IsHandDownConditions);
    EXPECT_FALSE(detector->IsArmed());
    EXPECT_FALSE(detector->IsForwardJumpConditions || detector->IsBackwardJumpConditions);

    roots[1]->SetActive(true);
    roots[2]->SetActive(false);
    roots[3]->SetActive(false);
    Frames(3);
    EXPECT_TRUE(detector->IsIdleConditions);
    EXPECT_TRUE(detector->IsArmed());
    EXPECT_FALSE(detector->IsHandInFrontConditions);
    EXPECT_FALSE(detector->IsHandDownConditions);

    // The armed state outlives the zone.
    roots[1]->SetActive(false);
    Frames(3);
    EXPECT_FALSE(detector->IsIdleConditions);
    EXPECT_TRUE(detector->IsArmed());
}

TEST_F(BodyRigTest, ThePawInFrontIsLoggedOncePerContact)
{
    // Created before the scene, so messages from the very first frames are counted too.
    LogCapture log;
    auto roots = Build(R"({"objects": [
      {"id": 1, "name": "Paw", "layer": 8, "components": [{"type": "SphereCollider", "radius": 0.05, "isTrigger": true},
        {"type": "PawAntiStuck"}, {"type": "HandControllerEventDetector", "PawAntiStuck": {"ref": 1, "component": "PawAntiStuck"}}]},
      {"id": 2, "name": "Front", "components": [{"type": "InFrontHandChecker", "_sphereCastPoint": {"ref": 2},
        "_handPhysicsMask": 256, "_rightPawAntiStuck": {"ref": 1, "component": "PawAntiStuck"}}]}]})");
    // The paw's collider is a trigger, so queries must include triggers. The checker's mask of 256
    // is 1 << 8, which matches the paw's layer 8.
    Physics.SetQueriesHitTriggers(true);
    auto* paw = roots[0]->GetComponent<PawAntiStuck>();
    // The paw stays in contact for all 30 frames, so a count of 1 shows that the message goes with
    // the start of a contact and not with each frame.
    Frames(30);
    EXPECT_TRUE(paw->IsHandInFront);
    EXPECT_EQ(log.Count("IIIIIIIIIIIIIIIIPaw"), 1);
    EXPECT_EQ(log.Count("$$$$$$$$$$$$$$$"), 1);

    // The paw must be seen to leave before it returns, otherwise the return would be the same
    // contact and the count would stay at 1.
    roots[0]->GetTransform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    Frames(5);
    EXPECT_FALSE(paw->IsHandInFront);
    roots[0]->GetTransform().SetPosition(Vector3(0.0f));
    Frames(5);
    EXPECT_EQ(log.Count("IIIIIIIIIIIIIIIIPaw"), 2);
}
