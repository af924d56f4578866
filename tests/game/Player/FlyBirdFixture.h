/*
 * Gives flight tests a bird they can spawn, launch and step. The constructor creates a health
 * component, a grabber and a pickup with two grips, and binds the first two in the container.
 * SpawnFlyingBird then describes the movement states and the flight model as JSON and hands both
 * to SpawnBird. A test spawns the bird, calls TakeOff, advances it with Step and reads the outcome
 * through Model and Flight.
 */
#pragma once
// A bird body that can fly: walk, flight, fall and platform states with the flight model, and a health
// bound for crashes. Fast velocity blends make speeds settle within a second.

#include "game/Player/BirdBodyFixture.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/FlyPrototype/FlyingController.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/PlayerDamage/PlayerHealth.h"

namespace BirdTestSupport
{

class FlyBirdFixture : public BirdBodyFixture
{
protected:
    PlayerHealth* Health = nullptr;
    HandsGrabber* Grabber = nullptr;
    // A pickup's ground grip, whose flight grip is the pickup's second grip.
    GripBase* GroundGrip = nullptr;
    GripBase* FlightGrip = nullptr;

    FlyBirdFixture()
    {
        // The lookups below go by position: root 0 is the health object, root 1 the paw, root 2
        // the pickup, whose children 0 and 1 are the ground and the flight grip. Reordering these
        // objects means changing the indices too.
        auto roots = Spawn(nlohmann::json::parse(R"({"objects": [
            {"name": "Health", "components": [{"type": "PlayerHealth"}]},
            {"name": "Paw", "components": [{"type": "HandsGrabber"}]},
            {"id": 1, "name": "Pickup", "components": [{"type": "Rigidbody"}, {"type": "Pickup"}], "children": [
              {"id": 2, "name": "GroundGrip", "components": [{"type": "GripBase", "pickup": {"ref": 1},
                "RetargetGripInFly": true, "RetargetGrip": {"ref": 3, "component": "GripBase"}}]},
              {"id": 3, "name": "FlightGrip", "components": [{"type": "GripBase", "pickup": {"ref": 1}}]}]}]})"));
        Health = roots[0]->GetComponent<PlayerHealth>();
        Grabber = roots[1]->GetComponent<HandsGrabber>();
        GroundGrip = roots[2]->GetTransform().GetChild(0)->GetGameObject().GetComponent<GripBase>();
        FlightGrip = roots[2]->GetTransform().GetChild(1)->GetGameObject().GetComponent<GripBase>();
        // Bound in the constructor, so both instances are registered before a test can spawn a
        // bird.
        Container.Bind<PlayerHealth>().FromInstance(*Health);
        Container.BindInterfacesAndSelfTo<HandsGrabber>().FromInstance(*Grabber);
    }

    Velmora::VR::Locomotion::Locomotion& SpawnFlyingBird(Engine::Vector3 position = {0.0f, 0.0f, 0.0f},
                                                         float idleAmplitude = 1.0f)
    {
        // Layer 0, the ground layer and layer 9 (bit value 512) count as obstacles, while the
        // model's ground mask below holds the ground layer alone.
        const int obstacles = 1 | (1 << GroundLayer) | (1 << 9);
        // Id 1 carries the states and the model, which point at each other: FlyState and FallState
        // name the FlyingController, and the model names the FlyState. Ids 3, 4 and 5 must exist
        // in the document that SpawnBird builds.
        nlohmann::json states = nlohmann::json::array(
            {{{"type", "WalkState"}, {"velocityLerpSpeed", 50}},
             {{"type", "FlyState"},
              {"_landStopLayerMask", 1 << GroundLayer},
              {"cameraTransform", {{"ref", 5}}},
              {"_flyingController", {{"ref", 1}, {"component", "FlyingController"}}},
              {"jumpForce", 2},
              {"flyVelocityLerpSpeed", 20},
              {"boostVelocityLerpSpeed", 20},
              {"idleAmplitude", idleAmplitude}},
             {{"type", "FallState"}, {"_flyingController", {{"ref", 1}, {"component", "FlyingController"}}}},
             {{"type", "MovingPlatformState"}}});
        nlohmann::json model =
            nlohmann::json::array({{{"type", "FlyingController"},
                                    {"_locomotionRig", {{"ref", 4}, {"component", "NonVrLocomotionRig"}}},
                                    {"_groundLayerMask", 1 << GroundLayer},
                                    {"_interactableLayerMask", obstacles},
                                    {"_groundPoint", {{"ref", 3}}},
                                    {"_momentumGain", 2},
                                    {"_momentumLoss", 1},
                                    {"flystate", {{"ref", 1}, {"component", "FlyState"}}}}});
        return SpawnBird(states, {{"FlyingController", {{"ref", 1}, {"component", "FlyingController"}}}}, position,
                         model);
    }

    // Dereferences the lookup directly, so pass a bird from SpawnFlyingBird, which adds the model.
    static FlyingController& Model(Velmora::VR::Locomotion::Locomotion& bird)
    {
        return *bird.GetComponent<FlyingController>();
    }
    static FlyState& Flight(Velmora::VR::Locomotion::Locomotion& bird) { return *bird.GetState<FlyState>(); }

    // Each frame lasts one fixed time step, so tests can turn step counts into time: Step(10)
    // advances 10 * FixedDeltaTime seconds.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            Frame(Runtime.GetTime().FixedDeltaTime());
    }
    // Presses fly and runs the step that takes off.
    void TakeOff()
    {
        Input.Fly.Invoke();
        Step();
    }
};

} // namespace BirdTestSupport
