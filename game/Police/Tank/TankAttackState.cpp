/*
 * One endless routine, StepByStep, runs the fight as a cycle of return attempt, need check,
 * reload, lining up and shot, with PredictTarget giving a fresh aim point each frame. The turret
 * and the return module must be set by Construct before the routine runs. The bird and the spawner
 * may be null: without a bird the turret's own aim point is used, and without a spawner the cycle
 * never gets past the return attempt.
 */
#include "Police/Tank/TankAttackState.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/PoliceSpawner.h"
#include "Police/Tank/TankReturnToSpawnModule.h"
#include "Police/Tank/TankTurretModule.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankAttackState)

void TankAttackState::Construct(TankTurretModule& turret, Velmora::VR::Locomotion::Locomotion* bird,
                                PoliceSpawner* policeSpawner, TankReturnToSpawnModule& returnToSpawn)
{
    _turret = &turret;
    _bird = bird;
    _policeSpawner = policeSpawner;
    _returnToSpawn = &returnToSpawn;
}

void TankAttackState::Serialize(Engine::Archive& archive)
{
    archive.Field("_periodRange", _periodRange);
    archive.Field("_predictionMultiplier", _predictionMultiplier);
    archive.Field("_verticalOffsetMultiplier", _verticalOffsetMultiplier);
}

Engine::Vector3 TankAttackState::PredictTarget() const
{
    Engine::Transform* rig = _bird != nullptr ? _bird->LocomotionRigTransform() : nullptr;
    Engine::Transform* shotPoint = _turret->ShotPoint();
    if (rig == nullptr || shotPoint == nullptr)
        return _turret->AimPoint();
    // With no speedometer the velocity is zero, so the prediction has no movement to lead by.
    // Otherwise direction (0, 0, 1) at speed 5 gives (0, 0, 5).
    const ::Speedometer* speedometer = _bird->Speedometer();
    const Engine::Vector3 velocity = speedometer != nullptr
                                         ? speedometer->DirectionGlobal() * speedometer->WorldLinearSpeed()
                                         : Engine::Vector3(0.0f);
    return Projectile::PredictTarget(*this, shotPoint->GetPosition(), _turret->ShotForce(), rig->GetPosition(),
                                     velocity, _predictionMultiplier, _verticalOffsetMultiplier);
}

Engine::Routine TankAttackState::StepByStep()
{
    while (true)
    {
        bool returned = false;
        // TryReturn reports through this reference, so `returned` means something only after the
        // await has finished.
        Engine::Routine attempt = _returnToSpawn->TryReturn(returned);
        co_await attempt;
        if (returned)
            co_return;
        // The need is tested once per cycle: a reload that has begun goes on to its shot even if
        // the need ends meanwhile. The one-frame wait guarantees that this branch yields before it
        // loops.
        if (_policeSpawner == nullptr || !_policeSpawner->IsTankNeed())
        {
            Engine::WaitForNextFrame idle;
            co_await idle;
            continue;
        }
        const float reload = Engine::Random::Range(_periodRange.x, _periodRange.y);
        const float start = GetWorld().GetTime().GameTime();
        // A draw of 4.5 begun at game time 100 keeps this loop going until 104.5. The check's
        // result is ignored here, since the shot has to wait for the reload anyway.
        while (GetWorld().GetTime().GameTime() - start < reload)
        {
            Engine::WaitForNextFrame frame;
            co_await frame;
            _turret->CheckDotToTarget(PredictTarget());
        }
        // Tested before waiting, so a turret already on target fires without losing another frame.
        // There is no time limit: the shot is held for as long as the check fails.
        while (!_turret->CheckDotToTarget(PredictTarget()))
        {
            Engine::WaitForNextFrame frame;
            co_await frame;
        }
        _turret->Shoot();
    }
}
