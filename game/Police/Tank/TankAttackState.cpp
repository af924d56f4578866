#include "Police/Tank/TankAttackState.h"

#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Police/PoliceSpawner.h"
#include "Police/Tank/TankReturnToSpawnModule.h"
#include "Police/Tank/TankTurretModule.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankAttackState)

void TankAttackState::Construct(TankTurretModule& turret, IListenerRigSource* playerRig, PoliceSpawner* policeSpawner,
                                TankReturnToSpawnModule& returnToSpawn)
{
    _turret = &turret;
    _playerRig = playerRig;
    _policeSpawner = policeSpawner;
    _returnToSpawn = &returnToSpawn;
}

void TankAttackState::Serialize(Engine::Archive& archive)
{
    archive.Field("_periodRange", _periodRange);
}

Engine::Vector3 TankAttackState::PredictTarget() const
{
    Engine::Transform* rig = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    return rig != nullptr ? rig->GetPosition() : _turret->AimPoint();
}

Engine::Routine TankAttackState::StepByStep()
{
    while (true)
    {
        bool returned = false;
        Engine::Routine attempt = _returnToSpawn->TryReturn(returned);
        co_await attempt;
        if (returned)
            co_return;
        if (_policeSpawner == nullptr || !_policeSpawner->IsTankNeed())
        {
            Engine::WaitForNextFrame idle;
            co_await idle;
            continue;
        }
        const float reload = Engine::Random::Range(_periodRange.x, _periodRange.y);
        const float start = GetWorld().GetTime().GameTime();
        while (GetWorld().GetTime().GameTime() - start < reload)
        {
            Engine::WaitForNextFrame frame;
            co_await frame;
            _turret->CheckDotToTarget(PredictTarget());
        }
        while (!_turret->CheckDotToTarget(PredictTarget()))
        {
            Engine::WaitForNextFrame frame;
            co_await frame;
        }
        _turret->Shoot();
    }
}
