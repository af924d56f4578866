#pragma once
// A bird body that can fly: walk, flight, fall and platform states with the flight model, and a health
// bound for crashes. Fast velocity blends make speeds settle within a second.

#include "game/Player/BirdBodyFixture.h"

#include "Player/FlyPrototype/FlyingController.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/PlayerDamage/PlayerHealth.h"

namespace BirdTestSupport
{

class FlyBirdFixture : public BirdBodyFixture
{
protected:
    PlayerHealth* Health = nullptr;

    FlyBirdFixture()
    {
        auto roots = Spawn({{"objects", {{{"name", "Health"}, {"components", {{{"type", "PlayerHealth"}}}}}}}});
        Health = roots.front()->GetComponent<PlayerHealth>();
        Container.Bind<PlayerHealth>().FromInstance(*Health);
    }

    Velmora::VR::Locomotion::Locomotion& SpawnFlyingBird(Engine::Vector3 position = {0.0f, 0.0f, 0.0f},
                                                         float idleAmplitude = 1.0f)
    {
        const int obstacles = 1 | (1 << GroundLayer) | (1 << 9);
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
        nlohmann::json model = nlohmann::json::array(
            {{{"type", "FlyingController"},
              {"_locomotionRig", {{"ref", 4}, {"component", "NonVrLocomotionRig"}}},
              {"_groundLayerMask", 1 << GroundLayer},
              {"_interactableLayerMask", obstacles},
              {"_groundPoint", {{"ref", 3}}},
              {"_momentumGain", 2},
              {"_momentumLoss", 1},
              {"flystate", {{"ref", 1}, {"component", "FlyState"}}}}});
        return SpawnBird(states, {{"FlyingController", {{"ref", 1}, {"component", "FlyingController"}}}}, position, model);
    }

    static FlyingController& Model(Velmora::VR::Locomotion::Locomotion& bird)
    {
        return *bird.GetComponent<FlyingController>();
    }
    static FlyState& Flight(Velmora::VR::Locomotion::Locomotion& bird) { return *bird.GetState<FlyState>(); }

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
