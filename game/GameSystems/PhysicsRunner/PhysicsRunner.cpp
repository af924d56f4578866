/*
 * Steps the physics world by hand: Awake switches it to script mode, then FixedUpdate advances it
 * by one fixed step while the flag is set. Without a physics subsystem, Awake logs the error and
 * FixedUpdate does nothing.
 */
#include "GameSystems/PhysicsRunner/PhysicsRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

BIRDTOWN_REGISTER_COMPONENT(PhysicsRunner)

void PhysicsRunner::Awake()
{
    // Script mode stays after the runner is gone: nothing else steps the world then.
    if (auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>())
        physics->SetSimulationMode(Engine::SimulationMode::Script);
    else
        Engine::Log::Error("[PhysicsRunner] There is no physics to step on '{}'", GetGameObject().GetName());
    // Replaces any value set before Awake.
    _needToUpdatePhysics = true;
}

void PhysicsRunner::FixedUpdate()
{
    if (!_needToUpdatePhysics)
        return;
    if (auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>())
        physics->Simulate(GetRuntime().GetTime().FixedDeltaTime());
}
