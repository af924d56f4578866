/*
 * Sets the frame rate, the physics step and who steps the physics. Awake ties the fixed step to
 * the target rate and leaves the stepping to a PhysicsRunner, the engine's fixed update or this
 * component's Update. _stepsPhysics is true only in the last case and is given up for good once a
 * runner turns up, so the physics is not stepped twice.
 */
#include "GrabSystem/CommonVR/VRAppController.h"

#include "GameSystems/PhysicsRunner/PhysicsRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/window/FramePacer.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(VRAppController)

bool VRAppController::HasPhysicsRunner() const
{
    return GetScene().FindObjectOfType<PhysicsRunner>(true) != nullptr;
}

void VRAppController::Awake()
{
    Engine::Time& time = GetRuntime().GetTime();
    // Checked before anything is set, as the rate is a divisor below.
    if (_targetFPS <= 0)
    {
        Engine::Log::Error("[VRAppController] '{}' asks for {} frames per second; nothing is changed",
                           GetGameObject().GetName(), _targetFPS);
        return;
    }
    if (_overrideFPS)
    {
        time.SetTargetFrameRate(_targetFPS);
        // With vertical sync on, the display would set the pace instead of the target rate.
        Engine::FramePacer::Ensure(GetRuntime()).SetVSyncCount(0);
    }
    // Applied even when the frame rate is not overridden: a target of 50 gives a step of 0.02 s.
    time.SetFixedDeltaTime(1.0f / static_cast<float>(_targetFPS));
    auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>();
    if (physics == nullptr)
        return;
    if (HasPhysicsRunner())
    {
        // The runner switched automatic simulation off and steps once per physics step.
        _stepsPhysics = false;
        return;
    }
    physics->SetSimulationMode(_autoPhysicsUpdate ? Engine::SimulationMode::FixedUpdate
                                                  : Engine::SimulationMode::Script);
    _stepsPhysics = !_autoPhysicsUpdate;
}

void VRAppController::Update()
{
    if (!_stepsPhysics)
        return;
    // A runner that arrived later takes the stepping over.
    if (HasPhysicsRunner())
    {
        _stepsPhysics = false;
        return;
    }
    // Steps by the frame's own delta, so their length varies with the frame rate; a frame with no
    // time passed is skipped.
    if (auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>())
        if (const float delta = GetRuntime().GetTime().DeltaTime(); delta > 0.0f)
            physics->Simulate(delta);
}

void VRAppController::Serialize(Engine::Archive& archive)
{
    archive.Field("_autoPhysicsUpdate", _autoPhysicsUpdate);
    archive.Field("_overrideFPS", _overrideFPS);
    archive.Field("_targetFPS", _targetFPS);
}

} // namespace Velmora::VR
