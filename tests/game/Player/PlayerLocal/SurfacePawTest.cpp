/*
 * Drives one spring-held paw against a floating lid in a running physics scene and checks
 * touching, grabbing, carrying, releasing and pulling in. Build turns JSON text into objects,
 * injects their dependencies and fills the fixture's pointers, so a fixture test has to call it
 * before it uses them. The test then moves Controller or switches the claws through Poser, lets
 * frames run so that spring, detector and grabber can react, and reads the outcome from the joint,
 * the marker and the lid's body. Checks made with no frame in between pin down what happens inside
 * the call itself. The spring's gain and clamp formulas are tested apart, without a scene.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "Player/PlayerLocal/Grabber.h"
#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"
#include "Player/PlayerLocal/UngrabableMarker.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// One paw (spring, poser, detector, grabber, joint, speed meter) on its controller 0.2 m in front of a lid that
// floats without gravity, beside a crate that shares the lid's bouncy material. Real physics and real meters.
class SurfacePawTest : public TestSupport::RuntimeFixture
{
protected:
    // Added by a member initialiser, so the physics subsystem exists before the constructor body
    // creates its first object.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    DiContainer Container{Runtime};
    Grabber* PawGrabber = nullptr;
    PawStatePoser* Poser = nullptr;
    SurfaceDetector* Detector = nullptr;
    VisualHandPID* Spring = nullptr;
    Transform* Controller = nullptr;
    Rigidbody* Lid = nullptr;
    SurfaceMarker* LidMarker = nullptr;
    Collider* CrateCollider = nullptr;
    // The roots of the latest Build, in JSON order: controller, paw, lid, crate. A test that
    // builds repeatedly destroys these first, because the next Build overwrites the list.
    std::vector<GameObject*> Built;
    std::shared_ptr<PhysicMaterial> Bouncy = std::make_shared<PhysicMaterial>();

    SurfacePawTest()
    {
        Runtime.Jobs().SetJobWorkerCount(0);
        // The meters receive their manager while the batch is still open, so Construct has run
        // before EndBatch is given the object.
        Runtime.Behaviours().BeginBatch();
        GameObject& systems = PersistentScene().CreateGameObject("Systems");
        auto* manager = systems.AddComponent<Velmora::JobManager::UltimateJobManager>();
        auto* meters = systems.AddComponent<SpeedometerSystem>();
        meters->Construct(*manager);
        Runtime.Behaviours().EndBatch({&systems});
        // Build injects every root from this container, so the binding has to be in place before
        // the first Build.
        Container.Bind<SpeedometerSystem>().FromInstance(*meters);
    }
    // The destructor body runs before the members are destroyed, so the objects go while Container
    // and Bouncy still exist.
    ~SurfacePawTest() override { PersistentScene().DestroyAll(); }

    // `lid` is the lid's marker JSON (type, release acceleration); `extraLid` more of its components.
    void Build(const std::string& lidMarker, const std::string& extraLid = "")
    {
        // The lid is 0.4 m deep around z = 0.3, so its near face is at z = 0.1, between the
        // detector's start at 0 and its end at 0.15, while the paw's 0.03 m sphere does not reach
        // it. Walking and flying share that end point. Layer mask 1 selects layer 0 alone, which
        // keeps the paw on layer 10 out of its own detection. `lidMarker` is spliced in after a
        // comma and must be at least one bare key-value pair; `extraLid` follows a closed object
        // and must start with its own comma.
        const std::string text = R"({"objects": [
            {"id": 1, "name": "Controller", "transform": {"position": [0, 1, 0]}},
            {"id": 2, "name": "Paw", "layer": 10, "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 0.2},
              {"type": "SphereCollider", "radius": 0.03},
              {"type": "ConfigurableJoint"},
              {"type": "Speedometer"},
              {"type": "VisualHandPID", "HandController": {"ref": 1}},
              {"type": "PawStatePoser"},
              {"type": "SurfaceDetector", "StartDetectPoint": {"ref": 3}, "WalkEndDetectPoint": {"ref": 4},
               "FlyEndDetectPoint": {"ref": 4}, "PawStatePoser": {"ref": 2, "component": "PawStatePoser"},
               "_detectSurfaceLayers": 1},
              {"type": "Grabber", "PawStatePoser": {"ref": 2, "component": "PawStatePoser"},
               "_pawColliders": [{"ref": 2, "component": "SphereCollider"}]}],
             "children": [
              {"id": 3, "name": "Start"},
              {"id": 4, "name": "WalkEnd", "transform": {"position": [0, 0, 0.15]}}]},
            {"id": 5, "name": "Lid", "transform": {"position": [0, 1, 0.3]}, "components": [
              {"type": "Rigidbody", "useGravity": false, "mass": 3},
              {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
              {"type": "SurfaceMarker", )" +
                                 lidMarker + R"(})" + extraLid + R"(]},
            {"id": 6, "name": "Crate", "transform": {"position": [3, 1, 0]}, "components": [
              {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]})";
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "paw.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        // Injection happens inside the batch, so the components have their dependencies by the
        // time EndBatch takes the roots.
        for (GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Built = roots;
        // The indices follow the order of the top-level JSON objects, not their ids: the paw's
        // children 3 and 4 are not roots, so the lid with id 5 is roots[2]. Reordering the JSON
        // means changing these lines.
        Controller = &roots[0]->GetTransform();
        PawGrabber = roots[1]->GetComponent<Grabber>();
        Poser = roots[1]->GetComponent<PawStatePoser>();
        Detector = roots[1]->GetComponent<SurfaceDetector>();
        Spring = roots[1]->GetComponent<VisualHandPID>();
        Lid = roots[2]->GetComponent<Rigidbody>();
        LidMarker = roots[2]->GetComponent<SurfaceMarker>();
        CrateCollider = roots[3]->GetComponent<Collider>();
        Bouncy->bounciness = 0.6f;
        roots[2]->GetComponent<Collider>()->SetSharedMaterial(Bouncy);
        CrateCollider->SetSharedMaterial(Bouncy);
        Frame();
    }
    // Reads the material the lid's collider uses now, not Bouncy, so a test can tell a change to
    // the lid alone from a change to the shared material.
    float LidBounciness() const { return LidMarker->SurfaceColliders.front().Get()->GetMaterial().bounciness; }
    // Moves the controller in equal steps, one frame each, so that the spring follows a motion
    // rather than a jump. Counting from 1 makes the last step land exactly on `to`; one metre over
    // 30 frames is about 0.033 m a frame.
    void MoveController(const Vector3& to, int frames)
    {
        const Vector3 from = Controller->GetPosition();
        for (int i = 1; i <= frames; ++i)
        {
            Controller->SetPosition(Lerp(from, to, static_cast<float>(i) / frames));
            Frame();
        }
    }
};
} // namespace

TEST_F(SurfacePawTest, TouchClassifiesTheMarkerAndOnlyADynamicOneIsGrabbedUnderOpenClaws)
{
    struct Case
    {
        const char* marker;
        const char* extra;
        SurfaceType type;
        bool grabbed;
    };
    // The last row differs from the first only by the extra marker component: the surface is still
    // reported as Dynamic, but it must not be grabbed. Detection and permission to grab are thus
    // checked separately.
    const Case cases[] = {
        {R"("SurfaceType": 2, "SurfaceMaterial": 2)", "", SurfaceType::Dynamic, true},
        {R"("SurfaceType": 1, "SurfaceMaterial": 2)", "", SurfaceType::Static, false},
        {R"("SurfaceType": 3, "SurfaceMaterial": 2)", "", SurfaceType::Ground, false},
        {R"("SurfaceType": 4, "SurfaceMaterial": 2)", "", SurfaceType::Player, false},
        {R"("SurfaceType": 5, "SurfaceMaterial": 2)", "", SurfaceType::CatWatch, false},
        {R"("SurfaceType": 2, "SurfaceMaterial": 2)", R"(, {"type": "UngrabableMarker"})", SurfaceType::Dynamic, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.marker + std::string(c.extra));
        Build(c.marker, c.extra);
        int touches = 0;
        SurfaceType reported = SurfaceType::None;
        // The handler refers to locals of this iteration, so the detector has to be gone before
        // the iteration ends.
        Detector->OnTouch.Subscribe(
            [&](SurfaceType type, GameObject*, float, Collider*)
            {
                ++touches;
                reported = type;
            });
        Poser->OpenClaw();
        Frames(3);
        EXPECT_EQ(Detector->DetectedSurfaceType, c.type);
        EXPECT_EQ(Detector->DetectedSurfaceMaterial, SurfaceMaterial::Wood);
        EXPECT_EQ(reported, c.type);
        EXPECT_GT(touches, 0);
        EXPECT_EQ(Poser->CurrentPawPose, PawPose::Touch);
        EXPECT_TRUE(LidMarker->IsPawTuched);
        EXPECT_EQ(PawGrabber->IsGrabbing, c.grabbed);
        EXPECT_EQ(PawGrabber->Joint()->GetConnectedBody() == Lid, c.grabbed);
        // The old lid and paw occupy the same places as the next ones, so they are destroyed and a
        // frame is run before the next Build.
        for (GameObject* root : Built)
            Object::Destroy(root);
        Frame();
    }
}

TEST_F(SurfacePawTest, HiddenClawsStoreTheTouchAndOpeningThemGrabsWhileItLasts)
{
    Build(R"("SurfaceType": 2)");
    Frames(3);
    ASSERT_TRUE(Detector->IsTouched());
    EXPECT_FALSE(PawGrabber->IsGrabbing);
    // No frame runs between opening the claws and the check, so the grab has to happen within this
    // call, from the touch already held by the detector.
    Poser->OpenClaw();
    EXPECT_TRUE(PawGrabber->IsGrabbing) << "the stored touch is grabbed at the claws' opening";
    Poser->OpenClaw();
    EXPECT_TRUE(PawGrabber->IsGrabbing) << "a second opening while holding changes nothing";
}

TEST_F(SurfacePawTest, TheLockedLidFollowsThePawAndATwoStepReleaseThrowsItAndGivesBackItsOwnBounce)
{
    Build(R"("SurfaceType": 2, "IsHaveReleaseAcceleration": true)");
    Poser->OpenClaw();
    Frames(3);
    ASSERT_TRUE(PawGrabber->IsGrabbing);
    ASSERT_EQ(PawGrabber->Joint()->GetConnectedBody(), Lid);
    // Indices 0 to 5 cover the joint's three linear and three angular axes; one left free would
    // let the lid slide or turn in the paw.
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(PawGrabber->Joint()->GetMotion(axis), ConfigurableJointMotion::Locked);
    EXPECT_FLOAT_EQ(LidBounciness(), 0.0f);
    EXPECT_FLOAT_EQ(Bouncy->bounciness, 0.6f) << "the crate sharing the material keeps its bounce";
    EXPECT_FLOAT_EQ(Lid->GetAngularDrag(), 1.0f);
    EXPECT_TRUE(Spring->IsRotationClamped);
    // The 3 is the lid's mass from the JSON, handed to the spring by the grab.
    EXPECT_FLOAT_EQ(Spring->GrabbedObjectMass, 3.0f);
    EXPECT_TRUE(LidMarker->IsGrabbed);

    // The paw carries the lid up by a metre: the touch point stays on the paw.
    MoveController(Vector3(0.0f, 2.0f, 0.0f), 30);
    // The extra frames let the spring catch up. The lid started at y = 1, so 1.8 allows 0.2 m of
    // lag on the one-metre lift.
    Frames(20);
    EXPECT_GT(Lid->GetPosition().y, 1.8f);
    EXPECT_LT(Distance(Lid->GetPosition(), Spring->GetTransform().GetPosition()), 0.5f);

    // Swing sideways and let go while moving.
    const Vector3 start = Controller->GetPosition();
    // Twelve steps of 0.04 m carry the controller 0.48 m along x, and the claws close straight
    // after the last one, while the paw still has speed to pass on.
    for (int i = 1; i <= 12; ++i)
    {
        Controller->SetPosition(start + Vector3(0.04f * i, 0.0f, 0.0f));
        Frame();
    }
    Poser->CloseClaw();
    EXPECT_TRUE(PawGrabber->IsGrabbing) << "the joint lets go only after the next physics step";
    EXPECT_FALSE(LidMarker->IsGrabbed) << "the release is announced in the first step";
    Frame();
    Frame();
    EXPECT_FALSE(PawGrabber->IsGrabbing);
    EXPECT_EQ(PawGrabber->Joint()->GetConnectedBody(), nullptr);
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(PawGrabber->Joint()->GetMotion(axis), ConfigurableJointMotion::Free);
    EXPECT_FLOAT_EQ(LidBounciness(), 0.6f);
    EXPECT_GT(Lid->GetVelocity().x, 0.5f) << "thrown along the paw's motion";
    EXPECT_FALSE(PawGrabber->IsCanGrab) << "grabbing is blocked for 0.4 s";
    // Opening the claws during the block must not take the lid again, even though it has only just
    // left the paw.
    Poser->OpenClaw();
    EXPECT_FALSE(PawGrabber->IsGrabbing);
    Frames(30);
    EXPECT_TRUE(PawGrabber->IsCanGrab);
}

TEST_F(SurfacePawTest, AMarkerWithoutReleaseAccelerationGetsItsBounceBackAndIsNotThrown)
{
    Build(R"("SurfaceType": 2)");
    Poser->OpenClaw();
    Frames(3);
    ASSERT_TRUE(PawGrabber->IsGrabbing);
    // Read while the lid is held, so the later comparison is with the drag during the grab, not
    // with the one before it.
    const float drag = Lid->GetAngularDrag();
    Poser->CloseClaw();
    Frames(2);
    EXPECT_FALSE(PawGrabber->IsGrabbing);
    EXPECT_FLOAT_EQ(LidBounciness(), 0.6f);
    EXPECT_FLOAT_EQ(Lid->GetAngularDrag(), drag);
    // The controller never moved, so the lid has next to no speed of its own and a larger one
    // could only come from a throw.
    EXPECT_LT(Magnitude(Lid->GetVelocity()), 0.5f);
}

TEST(VisualHandPIDMath, GainsAndClampFactor)
{
    const VisualHandPID::Gains g = VisualHandPID::SpringGains(80.0f, 1.0f, 0.02f);
    // With these inputs kp is 57600 and kd is 360, so d = 1 / (1 + 7.2 + 23.04), about 0.032. That
    // gives gains of roughly 1844 and 48.4; the 0.0004 is the 0.02 step squared.
    const float kp = 480.0f * 480.0f * 0.25f;
    const float kd = 4.5f * 80.0f;
    const float d = 1.0f / (1.0f + kd * 0.02f + kp * 0.0004f);
    EXPECT_FLOAT_EQ(g.ksg, kp * d);
    EXPECT_FLOAT_EQ(g.kdg, (kd + kp * 0.02f) * d);
    EXPECT_NEAR(VisualHandPID::ForceByAngleDeviation(90.0f, 90.0f, 0.15f, 1.0f), 2.7f, 1e-5f);
    // A deviation of 170 degrees gives the same 2.7 as 90, so the angle is capped at the second
    // argument. A small deviation, or a zero last argument, gives 1, which leaves a force
    // unscaled.
    EXPECT_NEAR(VisualHandPID::ForceByAngleDeviation(170.0f, 90.0f, 0.15f, 1.0f), 2.7f, 1e-5f);
    EXPECT_FLOAT_EQ(VisualHandPID::ForceByAngleDeviation(5.0f, 90.0f, 0.15f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(VisualHandPID::ForceByAngleDeviation(90.0f, 90.0f, 0.15f, 0.0f), 1.0f);
}

TEST_F(SurfacePawTest, AKinematicSpringBodyFollowsItsControllerExactly)
{
    Build(R"("SurfaceType": 1)");
    Rigidbody& body = *Spring->Rigidbody();
    // Made kinematic before the controller jumps 3 m, so the body has to land on the target within
    // three frames with no spring lag.
    body.SetIsKinematic(true);
    Controller->SetPosition(Vector3(2.0f, 3.0f, -1.0f));
    Frames(3);
    EXPECT_LT(Distance(body.GetPosition(), Vector3(2.0f, 3.0f, -1.0f)), 1e-4f);
    EXPECT_LT(Spring->DistanceToHand, 1e-4f);
}

TEST_F(SurfacePawTest, ClawsAndPosesRaiseTheirEventsInOrder)
{
    Build(R"("SurfaceType": 1)");
    // Paw and controller move together, out of the lid's reach and without stretching the spring.
    // A touch here would change the pose and add events to the log.
    Spring->GetTransform().SetPosition(Vector3(0.0f, 5.0f, -3.0f));
    Controller->SetPosition(Vector3(0.0f, 5.0f, -3.0f));
    // These frames run before the subscriptions, so pose changes caused by leaving the lid are not
    // logged.
    Frames(3);
    PawStatePoser& poser = *Poser;
    std::vector<std::string> log;
    poser.OnSetIdle.Subscribe([&] { log.push_back("idle"); });
    poser.OnTouch.Subscribe([&] { log.push_back("touch"); });
    poser.OnClawsOpen.Subscribe([&] { log.push_back("open"); });
    poser.OnClawsHided.Subscribe([&] { log.push_back("hide"); });
    poser.OpenClaw();
    EXPECT_EQ(log, (std::vector<std::string>{"open", "idle"}));
    EXPECT_EQ(poser.IdleStateName(), "ClawOpen");
    log.clear();
    // A repeated touch pose raises nothing, and closing the claws in that pose reports only the
    // hiding. The idle pose checked below differs: it raises its event on each call.
    poser.SetPawPoseTouch();
    poser.SetPawPoseTouch();
    poser.CloseClaw();
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "hide"}));
    EXPECT_EQ(poser.IdleStateName(), "PawIdle");
    log.clear();
    poser.SetPawPoseIdle();
    poser.SetPawPoseIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"idle", "idle"}));
}

TEST_F(SurfacePawTest, TheSpringSettlesOnItsControllerAfterTheFixedStepChanges)
{
    Build(R"("SurfaceType": 1)");
    Rigidbody& body = *Spring->Rigidbody();
    // One physics step a frame, at a fine step first and then at a coarse one set after the spring started:
    // gains kept from the fine step would throw the paw about at the coarse one.
    for (const float step : {1.0f / 240.0f, 1.0f / 30.0f})
    {
        Runtime.GetTime().SetFixedDeltaTime(step);
        const Vector3 start = body.GetPosition();
        // The target lies about 0.224 m away and towards negative z, so the paw moves clear of the
        // lid. The overshoot limit of 1.2 times that is about 0.268 m from the start.
        const Vector3 target = start + Vector3(0.1f, 0.0f, -0.2f);
        Controller->SetPosition(target);
        float farthest = 0.0f;
        for (int i = 0; i < 90; ++i)
        {
            // The frame lasts exactly one fixed step, so 90 frames are 90 physics steps in both
            // passes: 0.375 s at the fine step and 3 s at the coarse one.
            Frame(step);
            farthest = std::max(farthest, Distance(body.GetPosition(), start));
        }
        EXPECT_LT(Distance(body.GetPosition(), target), 0.005f) << "step " << step;
        EXPECT_LT(farthest, Distance(start, target) * 1.2f) << "no swing far past the controller, step " << step;
    }
}

TEST_F(SurfacePawTest, ThePullInDrawsADynamicSurfaceToTheOpenPawAndNothingUnderHiddenClaws)
{
    for (const bool open : {true, false})
    {
        Build(R"("SurfaceType": 2)");
        // At z = 1.2 the lid's near face is 1 m from the paw, far past the detector's 0.15 m. The
        // frame after the move lets the detector drop the touch from Build; otherwise opening the
        // claws could grab the lid at once instead of pulling it in.
        Lid->SetPosition(Vector3(0.0f, 1.0f, 1.2f));
        Frame();
        int pulls = 0;
        int ends = 0;
        PawGrabber->OnPullIn.Subscribe([&](SurfaceMarker&) { ++pulls; });
        LidMarker->OnSurfacePullingEnded.Subscribe([&](SurfaceDetector&, SurfaceMarker&) { ++ends; });
        if (open)
            Poser->OpenClaw();
        // The routine is started in both passes. Under hidden claws it must raise neither event
        // and leave the weightless lid within a millimetre of where it was put.
        PawGrabber->StartRoutine(PawGrabber->PullInObjectContinuous(LidMarker));
        Frames(70);
        EXPECT_EQ(pulls, open ? 1 : 0) << open;
        EXPECT_EQ(ends, open ? 1 : 0) << open;
        if (open)
            EXPECT_LT(Lid->GetPosition().z, 0.6f) << "drawn towards the paw";
        else
            EXPECT_NEAR(Lid->GetPosition().z, 1.2f, 1e-3f);
        for (GameObject* root : Built)
            Object::Destroy(root);
        Frame();
    }
}
