/*
 * Checks when a collision turns into feedback and what it does to the body that took it. Feedback
 * events are counted by listeners that the fixture attaches when it spawns its scene, so a test
 * acts, lets frames pass and then reads a counter or a velocity. Hits reach the code in two ways:
 * hand-built ones go straight into OnCollisionEnter where the exact impulse matters, and real ones
 * come out of the simulation where the whole path matters. The last test spawns a second scene
 * beside the fixture's own and uses neither counter.
 */
#include "support/RuntimeFixture.h"

#include "GrabSystem/CollisionFeedback/CollisionFeedbackHand.h"
#include "GrabSystem/CollisionFeedback/CollisionFeedbackPickup.h"
#include "GrabSystem/CollisionFeedback/HandsColliders.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using Velmora::VR::CollisionFeedbackHand;
using Velmora::VR::CollisionFeedbackPickup;

namespace
{
// A paw's body with hand feedback and a pickup without grips with pickup feedback, both counting hits from
// layer 6, above a wall of layer 6 and beside a post of layer 0. Real physics.
class CollisionFeedbackTest : public TestSupport::RuntimeFixture
{
protected:
    // Added while the members are initialised, so the physics exists before the constructor body
    // spawns bodies and colliders.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    CollisionFeedbackHand* Hand = nullptr;
    CollisionFeedbackPickup* Thrown = nullptr;
    Rigidbody* HandBody = nullptr;
    Rigidbody* ThrownBody = nullptr;
    Collider* Wall = nullptr;
    Collider* Post = nullptr;
    // Both counters only grow through the listeners; a test that checks several hits has to reset
    // its counter between them.
    int HandFeedbacks = 0;
    int ThrownFeedbacks = 0;

    CollisionFeedbackTest()
    {
        // BeginBatch and EndBatch bracket the instantiation, and EndBatch takes the roots it
        // produced, so the three calls have to keep this order.
        Runtime.Behaviours().BeginBatch();
        // Mask 64 is 1 << 6, the wall's layer; the post names no layer and falls outside it. The
        // wall's near face is at z = 1.75 and its top at y = 3, so the crate at z = -2 can be
        // thrown straight into it while the paw at y = 5 stays clear of everything.
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Paw", "transform": {"position": [0, 5, 0]}, "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 0.5}, {"type": "SphereCollider", "radius": 0.05},
              {"type": "CollisionFeedbackHand", "_layerMask": 64}]},
            {"id": 2, "name": "Crate", "transform": {"position": [0, 1, -2]}, "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 2}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
              {"type": "Pickup"},
              {"type": "CollisionFeedbackPickup", "_layerMask": 64, "_pickup": {"ref": 2, "component": "Pickup"}}]},
            {"name": "Wall", "layer": 6, "transform": {"position": [0, 1, 2]}, "components": [
              {"type": "BoxCollider", "size": [4, 4, 0.5]}]},
            {"name": "Post", "transform": {"position": [10, 1, 0]}, "components": [
              {"type": "BoxCollider", "size": [1, 1, 1]}]}]})"),
                                                  "feedback.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // The indices follow the order of the objects in the JSON; inserting an object there
        // shifts them.
        Hand = roots[0]->GetComponent<CollisionFeedbackHand>();
        HandBody = roots[0]->GetComponent<Rigidbody>();
        Thrown = roots[1]->GetComponent<CollisionFeedbackPickup>();
        ThrownBody = roots[1]->GetComponent<Rigidbody>();
        Wall = roots[2]->GetComponent<Collider>();
        Post = roots[3]->GetComponent<Collider>();
        Hand->Feedback.Subscribe([this](const Collision&) { ++HandFeedbacks; });
        Thrown->Feedback.Subscribe([this](const Collision&) { ++ThrownFeedbacks; });
        Frame();
    }
    // Runs before the members and the base class go, so the objects are destroyed while the
    // runtime and the counters their listeners write to still exist.
    ~CollisionFeedbackTest() override { PersistentScene().DestroyAll(); }

    // Builds a hit without simulating one. The impulse points along -z, away from the wall as seen
    // from the paw, and its length is the given value: 2 gives (0, 0, -2). The single contact sits
    // at the other object's origin, which is enough for code that needs a contact to be there.
    static Collision Hit(Collider& other, float impulse)
    {
        Collision collision;
        collision.collider = &other;
        collision.impulse = Vector3(0.0f, 0.0f, -impulse);
        ContactPoint contact;
        contact.point = other.GetTransform().GetPosition();
        collision.contacts.push_back(contact);
        return collision;
    }
};
} // namespace

// The cases share one hand and run in order, so each depends on the time and the feedback left by
// those before it.
TEST_F(CollisionFeedbackTest, OnlyHitsHarderThanTheMinimumFromCountedLayersAtMostFiveTimesASecondGiveFeedback)
{
    struct Case
    {
        const char* what;
        bool fromWall;
        float impulse;
        float after;
        int feedbacks;
    };
    // `after`: seconds since the case before.
    const Case cases[] = {
        {"exactly the minimum", true, 1.0f, 0.3f, 0},
        {"from a layer that does not count", false, 3.0f, 0.3f, 0},
        {"a hard hit", true, 2.0f, 0.3f, 1},
        {"0.1 s after that feedback", true, 3.0f, 0.1f, 0},
        {"0.25 s after that feedback", true, 3.0f, 0.15f, 1},
    };
    for (const Case& c : cases)
    {
        // Time passes before the hit. The last two cases add up: 0.1 s and then 0.15 s make 0.25 s
        // since the hard hit, over the 0.2 s gap. The refused hit in between must not restart the
        // wait, or 0.15 s would be too short and the last case would give 0.
        Frame(c.after);
        // Cleared so that the expected value is this hit's own count and not a running total.
        HandFeedbacks = 0;
        Hand->OnCollisionEnter(Hit(c.fromWall ? *Wall : *Post, c.impulse));
        EXPECT_EQ(HandFeedbacks, c.feedbacks) << c.what;
    }
}

TEST_F(CollisionFeedbackTest, TheHandIsPushedBackByTheImpulse)
{
    // Moves the time past the 0.2 s between feedbacks, so that this hit is not held back by the
    // limit.
    Frame(0.3f);
    Hand->OnCollisionEnter(Hit(*Wall, 2.0f));
    Frame();
    // With 2 units of impulse on 0.5 kg the speed is 4 m/s towards -z. Gravity is off and nothing
    // touches the paw, so no other force enters the figure.
    EXPECT_NEAR(HandBody->GetVelocity().z, -2.0f / 0.5f, 0.05f) << "impulse over mass, away from the wall";
}

// Goes through the real simulation: no test code calls OnCollisionEnter here, the contact with the
// wall has to do it.
TEST_F(CollisionFeedbackTest, AThrownPickupWithoutAMainGripHitsTheWallWithFeedbackAndIsNotPushed)
{
    ASSERT_EQ(Thrown->GetComponent<Pickup>()->MainGrip(), nullptr);
    ThrownBody->SetVelocity(Vector3(0.0f, 0.0f, 8.0f));
    // The crate's front has 3.6 m to go, which takes 0.45 s at 8 m/s, or about 27 frames at 60 a
    // second. The bound of 60 ends the test if the hit never comes, and stopping at the first
    // feedback reads the velocity right after the impact.
    for (int i = 0; i < 60 && ThrownFeedbacks == 0; ++i)
        Frame();
    EXPECT_EQ(ThrownFeedbacks, 1) << "the hit on the wall counts";
    EXPECT_LT(ThrownBody->GetVelocity().z, 0.5f) << "stopped or bounced by the wall alone";
    // A push like the hand's would show here. Stopping 2 kg at 8 m/s takes an impulse of 16, and
    // giving that back over the mass would add another 8 m/s towards -z.
    EXPECT_GT(ThrownBody->GetVelocity().z, -8.0f);
}

// The pad is a child of the left paw, 0.2 m deep around z = 5, and lies right in the ball's path.
// The ball starts at z = 3, beyond the fixture's wall, which ends at z = 2.25, so the pad is the
// only obstacle.
TEST_F(CollisionFeedbackTest, HandsCollidersLetAChosenColliderPassThroughThePaws)
{
    Runtime.Behaviours().BeginBatch();
    auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "LeftPaw", "children": [{"name": "Pad", "transform": {"position": [0, 0, 5]},
          "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]}]},
        {"id": 2, "name": "RightPaw"},
        {"name": "Colliders", "components": [{"type": "HandsColliders", "_leftHand": {"ref": 1},
          "_leftHandCollidersParent": {"ref": 1}, "_rightHand": {"ref": 2}, "_rightHandCollidersParent": {"ref": 2}}]},
        {"name": "Ball", "transform": {"position": [0, 0, 3]}, "components": [
          {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.1}]}]})"),
                                              "hands.json", PersistentScene(), nullptr, Runtime.Assets());
    Runtime.Behaviours().EndBatch(roots);
    auto* colliders = roots[2]->GetComponent<Velmora::VR::HandsColliders>();
    auto* ball = roots[3]->GetComponent<Rigidbody>();
    // The ids 1 and 2 also occur in the fixture's JSON; references resolve within the document
    // being instantiated, so this is the paw spawned here.
    EXPECT_EQ(colliders->LeftHand(), roots[0]);
    // Only the ball's collider is named; the paw colliders it is to pass come from the two parents
    // given in the JSON. It has to be set before the ball reaches the pad.
    colliders->IgnoreCollision(*roots[3]->GetComponent<Collider>());
    ball->SetVelocity(Vector3(0.0f, 0.0f, 6.0f));
    // 40 frames are two thirds of a second, or 4 m at 6 m/s, so a free ball gets to about z = 7. A
    // ball stopped by the pad would stay near z = 4.8.
    Frames(40);
    EXPECT_GT(ball->GetPosition().z, 6.0f) << "through the left paw's pad";
}
