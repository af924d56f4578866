/*
 * Checks four small helpers of the player's rig, each driven by time: height calibration, pulling
 * a stuck paw back, the delayed lift flag and the restart button. Each test builds just the
 * objects its helper needs, triggers it and runs frames up to and then past the moment something
 * should happen. The waits are counted in frames of a sixtieth of a second, so 30 frames stand for
 * half a second. Most tests therefore check twice, once before the delay has run out and once
 * after.
 */
#include "support/RuntimeFixture.h"

#include "Actors/Modules/Ragdoll/RagdollLiftController.h"
#include "GrabSystem/CommonVR/CalibrateHeight.h"
#include "GrabSystem/CommonVR/HandsUnstucker.h"
#include "GrabSystem/CommonVR/Restart.h"
#include "GrabSystem/Managers/HandsGrabber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Adds physics and a JSON spawner to the runtime; it holds no objects of its own, so each test
// starts from an empty persistent scene.
class RigHelpersTest : public TestSupport::RuntimeFixture
{
protected:
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    // Returns the roots in the order the JSON lists them, which is how the tests index them. The
    // pointers do not own anything: the scene does, until the destructor clears it. Nothing is
    // injected here, so a component with a Construct method has to be given its dependencies by
    // the test.
    std::vector<GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(text), "rig.json", PersistentScene(), nullptr,
                                                  Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }
    ~RigHelpersTest() override { PersistentScene().DestroyAll(); }
};
} // namespace

TEST_F(RigHelpersTest, CalibrationLiftsTheRigSoTheCameraStandsAtTheTargetHeightAndTheGroundWithIt)
{
    auto roots = Spawn(R"({"objects": [
        {"id": 1, "name": "Rig", "transform": {"position": [2, 0.3, -1]}, "children": [
          {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0.5, 0]},
           "components": [{"type": "Camera"}]}]},
        {"id": 2, "name": "Ground", "transform": {"position": [4, -0.2, 7]}},
        {"name": "Calibrate", "components": [{"type": "CalibrateHeight", "_cameraOffsetObject": {"ref": 1},
          "_groundObject": {"ref": 2}}]}]})");
    // The camera is found through its MainCamera tag, so the tag in the JSON matters as much as
    // the component.
    ASSERT_NE(Camera::Main(Runtime), nullptr);
    Frames(3);
    EXPECT_LT(Distance(roots[0]->GetTransform().GetPosition(), Vector3(2.0f, 1.2f, -1.0f)), 1e-5f);
    EXPECT_LT(Distance(roots[1]->GetTransform().GetPosition(), Vector3(4.0f, 1.0f, 7.0f)), 1e-5f)
        << "1.2 above its start height";
}

// Only the right hand is wired up; the left references stay unset and the helper has to cope with
// that.
TEST_F(RigHelpersTest, ARightPawAMetreOrMoreFromItsControllerForASecondIsSnappedBack)
{
    auto roots = Spawn(R"({"objects": [
        {"id": 1, "name": "Controller", "transform": {"position": [0, 1, 0]}},
        {"id": 2, "name": "Paw", "transform": {"position": [0, 1, 1]}},
        {"name": "Bird", "components": [{"type": "HandsGrabber", "_controllerRight": {"ref": 1},
          "_handColliderRight": {"ref": 2}}, {"type": "HandsUnstucker"}]}]})");
    auto* unstucker = roots[2]->GetComponent<HandsUnstucker>();
    // Spawn does not inject, so the grabber that knows the paw and the controller is handed over
    // here, before the first frame runs.
    unstucker->Construct(roots[2]->GetComponent<HandsGrabber>());
    Transform& paw = roots[1]->GetTransform();
    // 50 frames are about 0.83 s, just short of the second; the 30 that follow bring the total to
    // about 1.33 s.
    Frames(50);
    EXPECT_NEAR(paw.GetPosition().z, 1.0f, 1e-5f) << "exactly a metre counts as too far, but not yet for a second";
    Frames(30);
    EXPECT_LT(Distance(paw.GetPosition(), Vector3(0.0f, 1.0f, 0.0f)), 1e-5f);
    paw.SetPosition(Vector3(0.0f, 1.0f, 0.9f));
    // 1.5 s at 0.9 m: long enough for the snap if the distance counted, so the paw staying put is
    // down to the distance and not to the time.
    Frames(90);
    EXPECT_NEAR(paw.GetPosition().z, 0.9f, 1e-5f) << "near enough stays where it is";
}

TEST_F(RigHelpersTest, TheLiftFlagIsSetAtOnceAndClearedAfterItsDelayUnlessSetAgain)
{
    auto roots = Spawn(R"({"objects": [{"name": "Actor", "components": [{"type": "RagdollLiftController"}]}]})");
    auto* lift = roots[0]->GetComponent<RagdollLiftController>();
    // A zero delay takes effect within the call: the flag is read back without a frame in between.
    lift->SetGrabbedByBothHands(true, 0.0f);
    EXPECT_TRUE(lift->GrabbedByBothHands());
    lift->SetGrabbedByBothHands(false, 0.5f);
    // A third of a second out of the half second asked for.
    Frames(20);
    EXPECT_TRUE(lift->GrabbedByBothHands()) << "still within the delay";
    lift->SetGrabbedByBothHands(true, 0.0f);
    // 50 frames, about 0.83 s, have now passed since the clear was asked for. Had setting the flag
    // again not cancelled it, the clear would have struck at 0.5 s.
    Frames(30);
    EXPECT_TRUE(lift->GrabbedByBothHands()) << "the pending clear was stopped";
    lift->SetGrabbedByBothHands(false, 0.5f);
    // Two thirds of a second with nothing setting the flag again, so this time the clear goes
    // through.
    Frames(40);
    EXPECT_FALSE(lift->GrabbedByBothHands());
}

TEST_F(RigHelpersTest, HoldingTheRestartButtonForASecondReloadsTheSceneAndAShorterPressDoesNot)
{
    ASSERT_TRUE(Runtime.Scenes().LoadScene("SplashScene"));
    std::vector<std::string> loaded;
    // Subscribed after the first load, so the list holds reloads only.
    Runtime.Scenes().SceneLoaded.Subscribe([&](Scene& scene) { loaded.push_back(scene.GetName()); });
    // Created in the active scene, the one that is reloaded, and not in the persistent one; the
    // pointer is not used again once the reload has had its chance to run.
    auto* restart = Runtime.Scenes().ActiveScene()->CreateGameObject("Restart").AddComponent<Velmora::VR::Restart>();
    restart->OnButtonLowerPressedRight();
    Frames(30);
    restart->OnButtonLowerReleasedRight();
    // The press is 1.5 s old by now, so a timer that went on after the release would have reloaded
    // the scene.
    Frames(60);
    EXPECT_TRUE(loaded.empty()) << "released after half a second";
    restart->OnButtonLowerPressedRight();
    // About 1.17 s. Comparing with a list of one name also fails if holding on causes a second
    // reload.
    Frames(70);
    EXPECT_EQ(loaded, std::vector<std::string>{"SplashScene"}) << "held past a second, once";
}
