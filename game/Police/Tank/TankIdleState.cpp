/*
 * Loops over a random wait and a random heading and only hands the turret a point to aim at; the
 * turret module does the turning in its own Update.
 */
#include "Police/Tank/TankIdleState.h"

#include "Police/Tank/TankTurretModule.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(TankIdleState)

void TankIdleState::Serialize(Engine::Archive& archive)
{
    archive.Field("_periodRange", _periodRange);
}

Engine::Routine TankIdleState::StepByStep()
{
    while (true)
    {
        Engine::WaitForSeconds wait(Engine::Random::Range(_periodRange.x, _periodRange.y));
        co_await wait;
        if (Engine::Transform* turret = _turret->Turret())
        {
            const float heading = static_cast<float>(Engine::Random::Range(-180, 180)) * Engine::Mathf::Deg2Rad;
            // Called for its side effect of storing the aim point; the result is not needed. A
            // heading of 90 degrees gives a point 10 units along +X at the turret's own height.
            _turret->CheckDotToTarget(turret->GetPosition() +
                                      Engine::Vector3(std::sin(heading), 0.0f, std::cos(heading)) * 10.0f);
        }
    }
}
