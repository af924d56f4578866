/*
 * Tests grabbing from end to end: finding a target, pulling it to the paw, holding, dropping and
 * throwing it, and the components that react to a held or struck pickup. The usual path starts in
 * the attractor, whose Tick looks for a target and moves a pull along and whose grab button starts
 * the pull; on arrival the grabber takes the grip, parents the pickup to the controller and sets
 * up the joint. Many tests skip the pull and call Grab directly. Time moves in two ways: Tick
 * advances the attractor alone, while Frame runs the whole runtime with physics and coroutines.
 * Settings in BrisvaneConfig are static, so tests that change them put them back.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GrabSystem/CollisionFeedback/GrabbedMaxVelocity.h"
#include "GrabSystem/ForceUngrip.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/Input/IWorldButton.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "UI/HUD/InfoButtonService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/JsonArchive.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace Engine;

namespace
{
// A paw (grabber, its controller, the attractor pulling to it) and a crate 4 m in front of a camera that looks
// at it, over a floor, with real physics. Nothing else is bound: the pickups run without the tick service.
class GrabSystemTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    // Spawn injects new objects from this container, so it has to be ready before the constructor
    // body makes its first spawn.
    DiContainer Container{Runtime};
    // These pointers are borrowed from the scene, which destroys the objects in the fixture's
    // destructor.
    HandsGrabber* Grabber = nullptr;
    HandAttractor* Attractor = nullptr;
    Transform* Controller = nullptr;
    Pickup* Crate = nullptr;
    GripBase* CrateGrip = nullptr;

    GrabSystemTest()
    {
        // Children are placed relative to the bird at z = -4, so the controller stands at (0, 1,
        // -3.5), 3.5 m from the crate. Mask 512 is 1 << 9, the crate's layer. The throw mask 64 is
        // 1 << 6, a layer with no object on it, so a throw has no surface to aim at. The claw is
        // inactive on purpose: the trigger test needs a collider that an active-only search would
        // miss.
        auto roots = Spawn(R"({"objects": [
            {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -4]}, "components": [{"type": "Camera"}]},
            {"id": 1, "name": "Bird", "transform": {"position": [0, 0, -4]}, "components": [
              {"type": "HandsGrabber", "_controllerRight": {"ref": 2}, "_handGoalRight": {"ref": 2},
               "_handAttractorRight": {"ref": 3, "component": "HandAttractor"}, "_legsRig": {"ref": 1},
               "_handColliderRight": {"ref": 4}, "throwSurfaceLayer": 64}],
             "children": [
              {"id": 4, "name": "PawCollider", "transform": {"position": [0, 1, -1]}, "components": [
                {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}],
               "children": [{"name": "Claw", "active": false, "components": [{"type": "SphereCollider", "radius": 0.05, "isTrigger": true}]}]},
              {"id": 2, "name": "Controller", "transform": {"position": [0, 1, 0.5]}},
              {"id": 3, "name": "Attractor", "transform": {"position": [0, 1, 0.3]}, "components": [
                {"type": "HandAttractor", "_hand": {"ref": 2}, "_gripLayerMask": 512, "_SphereCastDistance": 10}]}]},
            {"id": 10, "name": "Crate", "layer": 9, "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
              {"type": "Pickup", "IsAttractable": true, "GrabScale": 0.5}, {"type": "GripBase"},
              {"type": "GrabbedMaxVelocity", "_rigidbody": {"ref": 10, "component": "Rigidbody"}, "_grip": {"ref": 10, "component": "GripBase"}}]}]})");
        Grabber = roots[2]->GetComponent<HandsGrabber>();
        Controller = roots[2]->GetTransform().Find("Controller");
        Attractor = roots[2]->GetTransform().Find("Attractor")->GetGameObject().GetComponent<HandAttractor>();
        Crate = roots[3]->GetComponent<Pickup>();
        CrateGrip = roots[3]->GetComponent<GripBase>();
        // The grabber is the only service given; the other four are null, so the tests run without
        // them unless they call Construct again.
        Attractor->Construct(Grabber, nullptr, nullptr, nullptr, nullptr);
        Frame();
    }
    ~GrabSystemTest() override { PersistentScene().DestroyAll(); }

    // Injection comes between the instantiation and EndBatch, so that the components have their
    // dependencies by the time the batch is closed. Returns the roots in the order of the JSON.
    std::vector<GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    // Sets serialised fields as scene data would.
    void SetFields(Behaviour& component, nlohmann::json fields)
    {
        // Goes through the component's own Serialize in read mode. The callers pass one or two
        // keys and rely on the fields they leave out keeping their values.
        SerializationContext context;
        context.Assets = &Runtime.Assets();
        JsonArchive archive(Archive::Mode::Read, fields, context);
        component.Serialize(archive);
    }
    // False for an empty paw. The comparison is by pickup and not by grip, so it holds whichever
    // grip of the pickup was taken.
    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }
};
} // namespace

TEST_F(GrabSystemTest, ThePullMovesTheCrateKinematicAtTwoMetresASecondAndTheGrabberTakesItOnArrival)
{
    // A tick of zero length runs the search without moving anything.
    Attractor->Tick(0.0f);
    ASSERT_EQ(Attractor->PickupHover(), Crate);
    EXPECT_TRUE(Crate->Outline()->IsActive()) << "without the tick service the outline follows at once";
    // The crate is authored kinematic; it is made dynamic here so that the kinematic check during
    // the pull proves that the pull set it.
    Crate->Rigidbody()->SetIsKinematic(false);
    Attractor->OnGrabRight();
    ASSERT_TRUE(Attractor->IsPulling());
    const Vector3 start = Crate->GetTransform().GetPosition();
    // 3.5 m at 2 m/s make a pull of 1.75 s. A quarter of it is 0.4375 s, in which the crate covers
    // 0.875 m.
    const float distance = Distance(start, Controller->GetPosition());
    // A quarter of the way after a quarter of distance / 2 m/s.
    Attractor->Tick(distance / 2.0f * 0.25f);
    EXPECT_TRUE(CrateGrip->IsAttractedRight);
    EXPECT_TRUE(Crate->Rigidbody()->IsKinematic());
    EXPECT_NEAR(Distance(Crate->GetTransform().GetPosition(), start), distance * 0.25f, 1e-3f);
    // The scale runs along with the way, from 1 to the grab scale 0.5: a quarter of the way gives
    // 0.875.
    EXPECT_NEAR(Crate->GetTransform().GetLocalScale().x, 1.0f - 0.5f * 0.25f, 1e-4f);
    // One and a quarter pulls in total. The excess must not carry the crate beyond the controller,
    // so the position afterwards has to match it.
    Attractor->Tick(distance / 2.0f);
    EXPECT_FALSE(Attractor->IsPulling());
    EXPECT_FALSE(CrateGrip->IsAttractedRight);
    ASSERT_TRUE(Holds(Crate));
    EXPECT_LT(Distance(Crate->GetTransform().GetPosition(), Controller->GetPosition()), 1e-4f);
    EXPECT_FALSE(Crate->IsGrabbable());
    Attractor->OnGrabRight();
    EXPECT_FALSE(Attractor->IsPulling()) << "a held crate is not hovered, so the button starts nothing";
}

TEST_F(GrabSystemTest, AnAbandonedPullClearsTheAttractedFlagAndGivesTheBodyBack)
{
    // Dynamic before the pull, unlike the authored state, so that giving the body back can be told
    // from leaving it kinematic.
    Crate->Rigidbody()->SetIsKinematic(false);
    Attractor->Tick(0.0f);
    Attractor->OnGrabRight();
    Attractor->Tick(0.2f);
    ASSERT_TRUE(CrateGrip->IsAttractedRight);
    // Something else takes it mid-pull.
    Crate->SetIsGrabbable(false);
    // The attractor notices on its next tick that the crate can no longer be grabbed. Only 0.4 s
    // of the 1.75 s have passed, so the pull ends by being abandoned and not by arriving.
    Attractor->Tick(0.2f);
    EXPECT_FALSE(Attractor->IsPulling());
    EXPECT_FALSE(CrateGrip->IsAttractedRight);
    EXPECT_FALSE(Crate->CheckIsAttracted());
    EXPECT_FALSE(Crate->Rigidbody()->IsKinematic()) << "the body is as it was before the pull";
}

TEST_F(GrabSystemTest, TheHeldPoseTurnsAboutTheGrabPointTakesTheGrabScaleUnderThePawAndADropGivesTheSceneScaleBack)
{
    // A grip 0.2 m to the side of a crate whose old parent is scaled: the grab point itself lands on the paw,
    // whichever way the pickup is turned, and the held scale is the grab scale whatever the old parent's was.
    auto roots = Spawn(R"({"objects": [{"name": "Shelf", "transform": {"scale": [2, 2, 2]}, "children": [
        {"id": 1, "name": "Box", "transform": {"scale": [0.8, 0.8, 0.8]},
         "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "Pickup", "GrabScale": 0.5}],
         "children": [{"name": "Handle", "transform": {"position": [0.2, 0, 0], "rotation": [0, 90, 0]},
                       "components": [{"type": "GripFixed"}]}]}]}]})");
    // The box's own scale is 0.8, which the shelf doubles to 1.6 in the world. The two values
    // differ so that the checks can tell local scale from world scale.
    Transform& box = *roots[0]->GetTransform().GetChild(0);
    auto* handle = box.Find("Handle")->GetGameObject().GetComponent<GripBase>();
    Frame();
    Grabber->Grab(*handle, HandType::Right);
    ASSERT_EQ(box.GetParent(), Controller);
    EXPECT_NEAR(box.GetLocalScale().x, 0.5f, 1e-5f);
    // The handle is turned by 90 degrees against the box, so the box has to turn about as far for
    // the handle to line up with the paw.
    EXPECT_GT(Angle(box.GetLocalRotation(), Quaternions::Identity), 80.0f);
    // At the held scale the handle is 0.2 * 0.5 = 0.1 m from the box's origin, so it is the box
    // that ends up off the controller, not the handle.
    EXPECT_LT(Distance(handle->GetTransform().GetPosition(), Controller->GetPosition()), 1e-4f);
    Grabber->Drop(true, true);
    // The authored local 0.8 comes back, not the 1.6 it measured on the shelf.
    EXPECT_NEAR(box.GetLocalScale().x, 0.8f, 1e-5f) << "let go, it has the scale the scene gave it";
}

TEST_F(GrabSystemTest, DropLeavesTheJointInPlacePushesForwardAndKeepsTheSceneScale)
{
    Grabber->Grab(*CrateGrip, HandType::Right);
    // The joint belongs to the paw and outlives each grab. The pointer is kept to check after the
    // drop that it is still the same one.
    ConfigurableJoint* joint = Grabber->GripJointRight();
    ASSERT_NE(joint, nullptr);
    // Applies the grip's own drive settings to the joint; the values below are those of a grip
    // whose JSON sets none.
    Grabber->UpdateGrip(*CrateGrip, HandType::Right);
    EXPECT_EQ(joint->slerpDrive.positionSpring, 300.0f);
    EXPECT_EQ(joint->xDrive.positionDamper, 15.0f);
    EXPECT_EQ(joint->slerpDrive.maximumForce, std::numeric_limits<float>::max());
    int ungrabs = 0;
    auto counted = Grabber->OnEndUngrab.Subscribe([&](GripBase*, HandType) { ++ungrabs; });
    Grabber->Drop(true, true);
    EXPECT_EQ(ungrabs, 1);
    EXPECT_EQ(Grabber->GripJointRight(), joint) << "the grip joint is disconnected, not removed";
    EXPECT_EQ(joint->GetConnectedBody(), nullptr);
    EXPECT_EQ(Crate->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(Crate->GetTransform().GetLocalScale(), Crate->SceneScale());
    EXPECT_TRUE(Crate->IsGrabbable());
    // The push reaches the velocity in the next physics step. It needs a dynamic body, so the drop
    // must also have ended the kinematic state the crate was authored with.
    Frame();
    EXPECT_NEAR(Crate->Rigidbody()->GetVelocity().z, 5.0f, 0.2f) << "the drop push along the legs' facing";
    // With an empty paw Drop has to return without raising the event again.
    Grabber->Drop(true, true);
    EXPECT_EQ(ungrabs, 1) << "nothing held, nothing dropped";
}

TEST_F(GrabSystemTest, AThrowReleasesAfterItsDelayAndASecondThrowMeanwhileIsIgnored)
{
    Grabber->Grab(*CrateGrip, HandType::Right);
    int throws = 0;
    auto counted = Grabber->OnThrow.Subscribe([&] { ++throws; });
    // The event comes with the request and not with the release: the count is already 1 while the
    // crate is still held. The second call finds a throw pending and does nothing.
    Grabber->Throw(true, true);
    Grabber->Throw(true, true);
    EXPECT_EQ(throws, 1);
    // Halfway through the delay; the next frame of the same length completes 0.1 s.
    Frame(0.05f);
    EXPECT_TRUE(Holds(Crate));
    Frame(0.05f);
    EXPECT_FALSE(Holds(Crate));
    EXPECT_FALSE(Grabber->IsThrowPending());
    // One step turns both pushes into velocity: 5 from the drop and 10 from the throw give 15.
    Frame();
    // Along the camera's forward axis (nothing on the throw layers is ahead) on top of the drop push.
    EXPECT_NEAR(Crate->Rigidbody()->GetVelocity().z, 15.0f, 0.5f);
}

TEST_F(GrabSystemTest, AHeldGripCapsTheBodysSpeedsAndTheReleaseLiftsTheCaps)
{
    Engine::Rigidbody& body = *Crate->Rigidbody();
    // Without a grip holding the body there is no linear cap, expressed as the largest float.
    EXPECT_EQ(body.GetMaxLinearVelocity(), std::numeric_limits<float>::max());
    // The caps follow the grip's state, so grabbing is all it takes; no frame has to pass before
    // they apply.
    Grabber->Grab(*CrateGrip, HandType::Right);
    EXPECT_EQ(body.GetMaxLinearVelocity(), 10.0f);
    EXPECT_EQ(body.GetMaxAngularVelocity(), 10.0f);
    Grabber->Drop(true, true);
    EXPECT_EQ(body.GetMaxLinearVelocity(), std::numeric_limits<float>::max());
    // Released, the angular cap goes to 7 while the linear one becomes unlimited, so the two
    // cannot be reset with one shared value.
    EXPECT_EQ(body.GetMaxAngularVelocity(), 7.0f);
}

TEST_F(GrabSystemTest, TheRemoteButtonSearchSettingsAreCheckedAndClamped)
{
    struct Case
    {
        float Distance, Radius;
        float ExpectedDistance, ExpectedRadius;
    };
    const float nan = std::nanf("");
    // Two different rules are at work. A distance that is not finite and a radius of zero or below
    // are replaced by the defaults 100 and 0.1. Usable values outside the range are moved to its
    // nearer end: 0.5 to 500 for the distance, 0.01 to 2 for the radius. So 50 becomes 2, but -1
    // becomes 0.1 and not 0.01.
    const Case cases[] = {{100.0f, 0.1f, 100.0f, 0.1f},
                          {nan, -1.0f, 100.0f, 0.1f},
                          {std::numeric_limits<float>::infinity(), 0.0f, 100.0f, 0.1f},
                          {1e9f, 50.0f, 500.0f, 2.0f},
                          {0.1f, 0.001f, 0.5f, 0.01f}};
    // The configuration is static and would carry the last case into later tests. The checks in
    // the loop do not end the test when they fail, so the line that restores it is reached.
    const RemoteGameConfig saved = BrisvaneConfig::remoteConfig;
    for (const Case& c : cases)
    {
        BrisvaneConfig::remoteConfig.ButtonDetectionDistance = c.Distance;
        BrisvaneConfig::remoteConfig.ButtonDetectionRadius = c.Radius;
        // The settings are read in Start, so it is called again after each change.
        Attractor->Start();
        EXPECT_EQ(Attractor->ButtonSearchDistance(), c.ExpectedDistance) << c.Distance;
        EXPECT_EQ(Attractor->ButtonSearchRadius(), c.ExpectedRadius) << c.Radius;
    }
    BrisvaneConfig::remoteConfig = saved;
}

TEST_F(GrabSystemTest, ARespawnAnimationStoppedFromOutsideStillEndsItsAnimatedState)
{
    // The place where the cone is spawned, (3, 0, 0), is also where a respawn brings it back. The
    // attach time of 1 s keeps the animation running well past the single frame that follows.
    auto roots = Spawn(R"({"objects": [{"name": "Cone", "transform": {"position": [3, 0, 0]}, "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "Pickup", "_isAutoRespawnable": true, "AttachTime": 1}]}]})");
    auto* cone = roots[0]->GetComponent<Pickup>();
    Frame();
    cone->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    cone->RespawnAnimate(true, false, true);
    Frame();
    EXPECT_TRUE(cone->IsInAnimation());
    // Deactivating the object stops the animation before its end. The state has to be cleared all
    // the same, or the pickup would count as animated from then on.
    roots[0]->SetActive(false);
    Frame();
    EXPECT_FALSE(cone->IsInAnimation());
    roots[0]->SetActive(true);
    // Only the second argument differs from the first call; it skips the animation, so the cone is
    // back in place after one frame.
    cone->RespawnAnimate(true, true, true);
    Frame();
    EXPECT_LT(Distance(cone->GetTransform().GetPosition(), Vector3(3.0f, 0.0f, 0.0f)), 1e-4f) << "forced: at once";
}

TEST_F(GrabSystemTest, AHeldHandleWhoseJointCarriesTooMuchIsTornOutOfThePaw)
{
    // A handle with a 10 kg weight hanging from its joint, taken into the paw: the joint's load (the weight's
    // 98 N and more as the paw drags it along) is over the 50 N limit.
    auto roots = Spawn(R"({"objects": [
        {"id": 1, "name": "Weight", "transform": {"position": [5, 3, 0]}, "components": [
          {"type": "Rigidbody", "mass": 10}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
        {"id": 2, "name": "Handle", "transform": {"position": [5, 4, 0]}, "components": [
          {"type": "Rigidbody", "isKinematic": true}, {"type": "Pickup"}, {"type": "GripBase"},
          {"type": "FixedJoint", "connectedBody": {"ref": 1, "component": "Rigidbody"}},
          {"type": "ForceUngrip"}]}]})");
    auto* handle = roots[1]->GetComponent<GripBase>();
    // Nothing is bound in the container, so the grabber is handed over here for the component to
    // have something to release from.
    roots[1]->GetComponent<ForceUngrip>()->Construct(Grabber);
    Frame();
    Grabber->Grab(*handle, HandType::Right);
    // Makes sure the grab took hold; without this the final check would also pass for a handle
    // that was never held.
    ASSERT_TRUE(Grabber->IsGrabbedRight());
    // The limit is checked against the load the solver reports, so the joint needs some physics
    // steps before it can give way.
    Frames(10);
    EXPECT_FALSE(Grabber->IsGrabbedRight());
}

TEST_F(GrabSystemTest, AHitBurstsDustAtTheContactSizedByTheBlowOncePerFifthOfASecond)
{
    // The rate over time is zero and nothing plays on awake, so any particle counted below comes
    // from the burst of a blow.
    auto roots = Spawn(R"({"objects": [
        {"id": 1, "name": "Dust", "components": [{"type": "ParticleSystem",
          "main": {"playOnAwake": false, "looping": false, "duration": 0.5}, "emission": {"rateOverTime": 0}}]},
        {"id": 2, "name": "Bin", "transform": {"position": [3, 1, 0]}, "components": [
          {"type": "Rigidbody", "useGravity": false}, {"type": "Pickup"},
          {"type": "HitImpactVisual", "_hitImpactComponent": {"ref": 2, "component": "Pickup"},
           "_particleSystem": {"ref": 1, "component": "ParticleSystem"}}]}]})");
    auto* dust = roots[0]->GetComponent<ParticleSystem>();
    auto* bin = roots[1]->GetComponent<Pickup>();
    Frames(20); // past the first 0.2 s of game time
    Collision blow;
    // An impulse of 2 asks for 2 / 10 * 30 = 6 particles.
    blow.impulse = {0.0f, 2.0f, 0.0f};
    blow.contacts.push_back(ContactPoint{{3.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    bin->OnCollisionEnter(blow);
    ASSERT_TRUE(dust->IsPlaying());
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(dust->Emission.Bursts.size(), 1u);
    EXPECT_EQ(dust->Emission.Bursts[0].Count, 6) << "30 per 10 units of impulse";
    EXPECT_EQ(dust->GetTransform().GetPosition(), Vector3(3.0f, 0.5f, 0.0f));
    EXPECT_LT(Distance(dust->GetTransform().Forward(), Vectors::Up), 1e-5f) << "along the contact normal";
    // The burst only fills the list of emissions; the particles themselves appear when the system
    // is updated.
    Frame();
    EXPECT_EQ(dust->ParticleCount(), 6);

    // A second blow within 0.2 s counts for nothing; one at the threshold never counts.
    blow.contacts[0].point = {9.0f, 0.0f, 0.0f};
    // The contact point has moved to x = 9, so a blow that counted would give itself away by
    // taking the dust there.
    bin->OnCollisionEnter(blow);
    EXPECT_EQ(dust->GetTransform().GetPosition(), Vector3(3.0f, 0.5f, 0.0f));
    // A quarter of a second, past the 0.2 s limit, so that from here only the strength of the blow
    // decides.
    Frames(15);
    blow.impulse = {1.0f, 0.0f, 0.0f};
    bin->OnCollisionEnter(blow);
    EXPECT_EQ(dust->GetTransform().GetPosition(), Vector3(3.0f, 0.5f, 0.0f));
    // No time has passed since the refused blow, so this one counting also shows that a refused
    // blow does not start a new wait.
    blow.impulse = {1.01f, 0.0f, 0.0f};
    bin->OnCollisionEnter(blow);
    EXPECT_EQ(dust->GetTransform().GetPosition(), Vector3(9.0f, 0.0f, 0.0f));

    // Without a particle system every counted blow says so, and nothing else happens.
    auto bare = Spawn(R"({"objects": [{"id": 1, "name": "Cone", "components": [{"type": "Rigidbody"},
        {"type": "Pickup"}, {"type": "HitImpactVisual", "_hitImpactComponent": {"ref": 1, "component": "Pickup"}}]}]})");
    LogCapture log;
    // The blow still carries 1.01, just over the threshold, so it counts and reaches the component
    // that has nothing to play.
    bare[0]->GetComponent<Pickup>()->OnCollisionEnter(blow);
    EXPECT_TRUE(log.Contains("HitImpactVisual component has no ParticleSystem specified and basically does nothing!"));
}

TEST_F(GrabSystemTest, AHeldPickupTurnsWithItsOwnInertiaTensorUntilItIsLetGo)
{
    auto roots = Spawn(R"({"objects": [{"id": 1, "name": "Cone", "transform": {"position": [3, 1, 0]}, "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.3, 0.6, 0.3]}, {"type": "Pickup"},
        {"type": "GripBase"}, {"type": "PickupTensor", "_tensor": [0.2, 0.1, 0.3], "_rotationTensor": [0, 90, 0]}]}]})");
    auto* body = roots[0]->GetComponent<Rigidbody>();
    auto* grip = roots[0]->GetComponent<GripBase>();
    Frame();
    // Recorded before the grab, while the tensor still comes from the collider's shape, to compare
    // with after the drop.
    const Vector3 shaped = body->GetInertiaTensor();
    Grabber->Grab(*grip, HandType::Right);
    // Automatic computation has to be off while held, otherwise the body would work its tensor out
    // again from the collider and lose the one set by hand.
    EXPECT_FALSE(body->GetAutomaticInertiaTensor());
    EXPECT_EQ(body->GetInertiaTensor(), Vector3(0.2f, 0.1f, 0.3f));
    EXPECT_LT(Angle(body->GetInertiaTensorRotation(), Euler(0.0f, 90.0f, 0.0f)), 0.01f);
    Grabber->Drop(true, true);
    EXPECT_TRUE(body->GetAutomaticInertiaTensor());
    // Turning the automatic tensor on again is not enough in itself: the value has to be computed
    // anew, with the one set by hand gone.
    EXPECT_LT(Distance(body->GetInertiaTensor(), shaped), 1e-6f) << "from its collider again";
}

TEST_F(GrabSystemTest, TheCheaperSearchLooksAlongThePawsOwnAimAndFallsBackToTheViewPastWhatIsNoPickup)
{
    SetFields(*Attractor, {{"_isCheaperRaycast", true}});
    // The camera looks away: only the paw's own aim finds the crate.
    Transform& camera = Camera::Main(Runtime)->GetTransform();
    // A quarter turn about the vertical makes the camera look along +x, while the crate lies along
    // +z.
    camera.SetRotation(Euler(0.0f, 90.0f, 0.0f));
    Attractor->Tick(0.0f);
    EXPECT_EQ(Attractor->PickupHover(), Crate);
    EXPECT_TRUE(Attractor->IsHover());

    // A post on the grip layers in the paw's way belongs to no pickup: the view's search decides, and the view
    // sees the crate once it looks at it again.
    Spawn(R"({"objects": [{"name": "Post", "layer": 9, "transform": {"position": [0, 1, -2]},
        "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]})");
    // The new post has to be part of the physics scene before the search can hit it.
    Frame();
    Attractor->Tick(0.0f);
    // The paw's aim ends at the post and the camera still looks along +x, so neither search has a
    // pickup to offer.
    EXPECT_EQ(Attractor->PickupHover(), nullptr);
    // Looking along +z again, the camera has the post at z = -2 in front of the crate as well, so
    // the view's search must look past a collider that belongs to no pickup.
    camera.SetRotation(Quaternions::Identity);
    Attractor->Tick(0.0f);
    EXPECT_EQ(Attractor->PickupHover(), Crate);
}

namespace
{
// A look-at ad button as far as the paw sees one: it counts its hovers and may leave its ring to the screen.
class AdButtonStandIn final : public Behaviour, public IWorldButton
{
public:
    // Set by the test before each tick; together with the remote setting it decides who shows the
    // ring.
    bool OnScreen = true;
    int Hovers = 0;
    bool Enabled() const override { return true; }
    // The button is its own target, so the test can compare the prompt's target with this object's
    // transform.
    Transform& ButtonTransform() override { return GetTransform(); }
    void OnHover() override { ++Hovers; }
    void OnDeHover() override {}
    void OnButtonPressTouch() override {}
    bool UsesOnScreenAdButton() const override { return OnScreen; }
};
} // namespace

TEST_F(GrabSystemTest, AnAdButtonWhoseRingIsOnTheScreenIsHoveredWithoutTheGrabPrompt)
{
    // Takes the crate off the line of sight so that the button behind it is what the search finds.
    Crate->GetGameObject().SetActive(false);
    auto roots = Spawn(R"({"objects": [
        {"name": "Info", "components": [{"type": "InfoButtonService"}]},
        {"name": "AdButton", "layer": 10, "transform": {"position": [0, 1, 3]},
         "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})");
    auto* info = roots[0]->GetComponent<InfoButtonService>();
    auto* button = roots[1]->AddComponent<AdButtonStandIn>();
    // Replaces the services from the fixture's constructor; the prompt service is the only one
    // that changes.
    Attractor->Construct(Grabber, nullptr, nullptr, nullptr, info);
    // Both masks are 1024, the bit of layer 10 on which the button lies.
    SetFields(*Attractor, {{"buttonLayerOnly", 1 << 10}, {"buttonLayer", 1 << 10}});
    Frame();
    const RemoteGameConfig saved = BrisvaneConfig::remoteConfig;
    struct Case
    {
        bool ScreenAdButton, OnScreen, Prompt;
    };
    // The grab prompt is left out only if both the remote setting and the button ask for the ring
    // on the screen; one of them alone keeps the prompt.
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}})
    {
        BrisvaneConfig::remoteConfig.ScreenAdButton = c.ScreenAdButton;
        button->OnScreen = c.OnScreen;
        // Clears the target left by the case before, so that a prompt found below was shown by
        // this tick.
        info->Hide();
        const int hovers = button->Hovers;
        // The button stays the same through the cases and is still told of the hover on each tick,
        // hence one more call per case.
        Attractor->Tick(0.0f);
        EXPECT_EQ(Attractor->WorldButton(), button);
        EXPECT_EQ(button->Hovers, hovers + 1) << "hovered either way";
        EXPECT_EQ(info->Target() == &button->GetTransform(), c.Prompt) << c.ScreenAdButton << c.OnScreen;
    }
    BrisvaneConfig::remoteConfig = saved;
}

TEST_F(GrabSystemTest, TheGripJointTakesItsDrivesPerAxisWhenAskedAndItsMotionsFromSixStates)
{
    auto roots = Spawn(R"({"objects": [{"name": "Lever", "components": [{"type": "GripBase", "separateJointAxes": true,
        "_linearSpringX": 100, "_linearSpringY": 200, "_linearSpringZ": 300, "_linearDamperZ": 7}]}]})");
    const GripBase& lever = *roots[0]->GetComponent<GripBase>();
    // The joint is there without anything being held, so it can be configured and read directly.
    ConfigurableJoint& joint = *Grabber->GripJointRight();
    // This overload follows the grip's request for separate axes: each linear axis takes its own
    // spring, while the rotation stays on the single slerp drive.
    HandsGrabber::ConfigureJoint(joint, lever);
    EXPECT_EQ(joint.rotationDriveMode, RotationDriveMode::Slerp);
    EXPECT_EQ(joint.xDrive.positionSpring, 100.0f);
    EXPECT_EQ(joint.yDrive.positionSpring, 200.0f);
    EXPECT_EQ(joint.zDrive.positionSpring, 300.0f);
    EXPECT_EQ(joint.zDrive.positionDamper, 7.0f);
    EXPECT_EQ(joint.slerpDrive.positionSpring, 300.0f);
    // The grip itself is not const, only this reference to it, so the cast is allowed by the
    // language.
    Grabber->UpdateGrip(const_cast<GripBase&>(lever), HandType::Right);
    EXPECT_EQ(joint.xDrive.positionSpring, 3000.0f) << "the paw's own update keeps one linear drive";

    // One state per axis in the order GetMotion numbers them: true frees the axis and false locks
    // it. The mix makes a shifted or swapped index visible.
    const bool states[6] = {true, false, true, false, false, true};
    Grabber->ChangeHandAngularityState(HandType::Right, states);
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(joint.GetMotion(axis), states[axis] ? ConfigurableJointMotion::Free : ConfigurableJointMotion::Locked)
            << axis;
    // One state too few. Axis 1 was locked above and would be freed if the array were applied in
    // part.
    const bool freed[5] = {true, true, true, true, true};
    LogCapture log;
    Grabber->ChangeHandAngularityState(HandType::Right, freed);
    EXPECT_EQ(joint.GetMotion(1), ConfigurableJointMotion::Locked) << "five states change nothing";
    EXPECT_TRUE(log.Contains("Failed to change angularity of Right hand (states.Length =5"));

    // The arguments are linear spring and damper, then angular spring and damper; the force limit
    // is not passed and stays at the maximum.
    HandsGrabber::ConfigureJoint(joint, 10.0f, 1.0f, 20.0f, 2.0f);
    EXPECT_EQ(joint.yDrive.positionSpring, 10.0f);
    EXPECT_EQ(joint.slerpDrive.positionDamper, 2.0f);
    EXPECT_EQ(joint.slerpDrive.maximumForce, std::numeric_limits<float>::max());
}

TEST_F(GrabSystemTest, ThePawsTriggerCollidersTouchAfterTheirDelayInactiveOnesToo)
{
    const auto& colliders = Grabber->CollidersRight();
    // The paw's own collider and the claw's, although the claw's object is inactive.
    ASSERT_EQ(colliders.size(), 2u);
    // It is a coroutine and has to be started on the grabber; calling it alone would not run the
    // delay.
    Grabber->StartRoutine(Grabber->DisableTriggerCollidersRight(0.1f));
    Frame(0.05f);
    for (const auto& collider : colliders)
        EXPECT_TRUE(collider.Get()->IsTrigger());
    // 0.11 s in total, just past the delay of 0.1 s.
    Frame(0.06f);
    for (const auto& collider : colliders)
        EXPECT_FALSE(collider.Get()->IsTrigger()) << collider.Get()->GetGameObject().GetName();
}

TEST_F(GrabSystemTest, BothHandsOnAHeldGripChangeNothingAndALeftHandedFlightGrabIsLetGoOnReturn)
{
    auto roots = Spawn(R"({"objects": [{"name": "Kite", "transform": {"position": [3, 1, 0]}, "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "Pickup"}, {"type": "GripBase", "_twoHandsGrabInFlight": true}]}]})");
    auto* kite = roots[0]->GetComponent<GripBase>();
    Frame();
    Grabber->Grab(*kite, HandType::Right);
    int grabs = 0;
    // Subscribed after the first grab, so a count of zero means that taking the held grip with
    // both hands raised no new grab.
    auto counted = Grabber->OnEndGrab.Subscribe([&](GripBase*, HandType) { ++grabs; });
    Grabber->TryGrabWithBothHands();
    EXPECT_EQ(grabs, 0);
    EXPECT_EQ(Grabber->GrabbedGripRight(), kite);
    EXPECT_FALSE(Grabber->IsGrabbedLeft());

    // The grabber remembers which hand a grab was asked for, and only a left-handed one ends on
    // return. The right-hand grab therefore has to survive this call.
    Grabber->ReturnToNormalGrab();
    EXPECT_TRUE(Grabber->IsGrabbedRight()) << "grabbed with the right hand, it stays";
    Grabber->Drop(true, true);
    // The same kite is taken again after the drop, so the hand is the only difference from the
    // first round.
    Grabber->Grab(*kite, HandType::Left);
    ASSERT_TRUE(Grabber->IsGrabbedRight()) << "a left-hand grab is held by the right paw";
    Grabber->ReturnToNormalGrab();
    EXPECT_FALSE(Grabber->IsGrabbedRight());
}

TEST_F(GrabSystemTest, APickupTakesItsOwnCentreOfMassARecreatedBodyTheRecordedSettingsAndARootBodyItsGrips)
{
    // The barrel has a body with settings of its own and a child marking its centre of mass; the
    // handle has a pickup and a grip but no body, so it depends on the cart's.
    auto roots = Spawn(R"({"objects": [{"id": 1, "name": "Cart", "transform": {"position": [6, 0, 0]}, "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1, 0.2, 1]}],
      "children": [
        {"id": 2, "name": "Barrel", "transform": {"position": [0, 1, 0]}, "components": [
          {"type": "Rigidbody", "mass": 3, "drag": 0.5, "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.6, 0.4]},
          {"type": "Pickup", "_isUniqueCenterOfMass": true, "uniqueCenterOfMass": {"ref": 3}}, {"type": "GripBase"}],
         "children": [{"id": 3, "name": "Ballast", "transform": {"position": [0, -0.2, 0]}}]},
        {"name": "Handle", "transform": {"position": [0.5, 0.2, 0]}, "components": [
          {"type": "Pickup"}, {"type": "GripBase"}]}]}]})");
    Frame();
    Transform& cart = roots[0]->GetTransform();
    auto* barrel = cart.Find("Barrel")->GetGameObject().GetComponent<Pickup>();
    // The ballast's offset in the barrel's own space, 0.2 below its origin, and not its place in
    // the world.
    EXPECT_NEAR(Distance(barrel->Rigidbody()->GetCenterOfMass(), Vector3(0.0f, -0.2f, 0.0f)), 0.0f, 1e-5f);

    // A sleeping group took the body away; the pickup makes its own again, as it was authored, free of the cart.
    Object::Destroy(barrel->Rigidbody());
    // Lets the destruction take effect, so that the body made below does not meet the old one on
    // the same object.
    Frame();
    // The world position is kept because the barrel is about to leave its parent, which must not
    // move it.
    const Vector3 where = barrel->GetTransform().GetPosition();
    // The old body is gone by now, so its settings have to come from what the pickup recorded
    // earlier: mass 3, drag 0.5 and no gravity.
    Rigidbody* recreated = barrel->RigidbodyRecreate();
    ASSERT_NE(recreated, nullptr);
    EXPECT_EQ(barrel->Rigidbody(), recreated);
    EXPECT_FLOAT_EQ(recreated->GetMass(), 3.0f);
    EXPECT_FLOAT_EQ(recreated->GetDrag(), 0.5f);
    EXPECT_FALSE(recreated->GetUseGravity());
    EXPECT_FALSE(recreated->IsKinematic());
    EXPECT_EQ(barrel->GetTransform().GetParent(), nullptr);
    EXPECT_LT(Distance(barrel->GetTransform().GetPosition(), where), 1e-5f);

    // The handle has no body of its own: the cart's moves it, and its grips are gathered under the cart.
    auto* handle = cart.Find("Handle")->GetGameObject().GetComponent<Pickup>();
    // The result is returned and also stored, so RigidbodyRoot gives the same body afterwards.
    EXPECT_EQ(handle->RecalculateRootRigidbody(), roots[0]->GetComponent<Rigidbody>());
    EXPECT_EQ(handle->RigidbodyRoot(), roots[0]->GetComponent<Rigidbody>());
    // One grip, the handle's own: the barrel has left the cart together with its grip. Asserted
    // because the next line reads the first element.
    ASSERT_EQ(handle->Grips().size(), 1u);
    EXPECT_EQ(handle->Grips()[0].Get(), cart.Find("Handle")->GetGameObject().GetComponent<GripBase>());
}
