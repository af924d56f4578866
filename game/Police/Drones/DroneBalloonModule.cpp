/*
 * Turns balloon hits into a lift on the drone's body. OnHit passes the three balloon impacts to
 * Activate, which knocks the drone out, ties a pooled balloon to it and starts the fixed update if
 * it is not running. FixedTick then pushes the body up and ages the balloons. A balloon leaves by
 * running out of time, by making room for a new one or by going down on its own, and each way goes
 * through Remove, which keeps the balloon list and the subscription list in step.
 */
#include "Police/Drones/DroneBalloonModule.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Police/Drones/DroneKnockOutState.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonObjectPool.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(DroneBalloonModule)

void DroneBalloonModule::Construct(DroneReferences& droneReferences, PersistentUpdateService* persistentUpdateService,
                                   ObjectPoolMaster* poolMaster,
                                   Velmora::Actors::StateMachineModule& stateMachineModule)
{
    _droneReferences = &droneReferences;
    _persistentUpdateService = persistentUpdateService;
    _stateMachineModule = &stateMachineModule;
    _poolMaster = poolMaster;
    if (poolMaster != nullptr)
        _balloonObjectPool = poolMaster->TryGetPool<BalloonObjectPool>();
}

void DroneBalloonModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxNum", _maxNum);
    archive.Field("_duration", _duration);
    archive.Field("_elevationForces", _elevationForces);
}

void DroneBalloonModule::InitializeModule()
{
    // At least one, because Activate drops entry 0 once the count reaches the limit; a limit of 0
    // would make it do so on an empty list.
    _maxNum = std::max(_maxNum, 1);
    // Every count up to the most balloons has a lift: a short list repeats its last entry.
    if (_elevationForces.empty())
        _elevationForces.push_back(0.0f);
    // With a limit of 5, the entries 6, 10.5 and 14 become 6, 10.5, 14, 14 and 14.
    while (static_cast<int>(_elevationForces.size()) < _maxNum)
        _elevationForces.push_back(_elevationForces.back());
    if (HitRecieverBase* receiver = _droneReferences != nullptr ? _droneReferences->HitReciever() : nullptr)
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
}

void DroneBalloonModule::OnDestroy()
{
    // The subscriptions and the update hold callbacks into this object, so they must end before it
    // does.
    _hitConnection.Reset();
    _balloonConnections.clear();
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
}

void DroneBalloonModule::OnHit(const HitParams& hit)
{
    if (hit.ImpactType == ImpactType::BalloonBlue || hit.ImpactType == ImpactType::BalloonGreen ||
        hit.ImpactType == ImpactType::BalloonYellow)
        Activate(hit.ImpactType);
}

float DroneBalloonModule::Lift() const
{
    if (_balloonInfos.empty() || _elevationForces.empty())
        return 0.0f;
    // Two balloons give index 1, which is 10.5 in the default list. The empty case is handled
    // above because 0 - 1 would wrap round to a huge index.
    const size_t index = std::min(_balloonInfos.size(), _elevationForces.size()) - 1;
    return _elevationForces[index];
}

void DroneBalloonModule::Activate(ImpactType type)
{
    // The knock-out does not depend on the balloon: the drone goes limp even if no pool or body is
    // found below.
    if (_stateMachineModule != nullptr)
    {
        DroneKnockOutState* knockOut = nullptr;
        if (_stateMachineModule->TryGetState(DroneStateId(DroneStates::KnockOut), knockOut) && knockOut != nullptr)
        {
            // Set before the change, so that the knock-out finds it when it starts.
            knockOut->doNotApplyForcesThisTime = true;
            _stateMachineModule->ChangeState(DroneStateId(DroneStates::KnockOut));
        }
    }

    // Looked up again if the drone was made before the pools were.
    if (_balloonObjectPool == nullptr && _poolMaster != nullptr)
        _balloonObjectPool = _poolMaster->TryGetPool<BalloonObjectPool>();
    Engine::Rigidbody* body = _droneReferences != nullptr ? _droneReferences->Rigidbody() : nullptr;
    if (_balloonObjectPool == nullptr || body == nullptr)
        return;
    // Taken before the list is full-checked: the pool may pop one of this drone's own balloons to reuse it, and
    // that pop removes its entry first.
    ActorBalloon* balloon = _balloonObjectPool->GetBalloon(type);
    if (balloon == nullptr)
        return;
    balloon->Activate(*body);

    // Makes room before adding, so the list never grows past the limit.
    if (static_cast<int>(_balloonInfos.size()) >= _maxNum)
        Remove(0, true);
    // Both lists grow together; Remove uses one index for the two.
    _balloonInfos.push_back({body, 0.0f, balloon});
    _balloonConnections.emplace_back(balloon->OnDeactivation.Subscribe([this] { OnBalloonDeactivated(); }));

    // Registered only for the first balloon; later ones share the running update.
    if (!_isActive && _persistentUpdateService != nullptr)
    {
        _isActive = true;
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, _updateHandle, true);
    }
}

void DroneBalloonModule::Remove(size_t index, bool pop)
{
    // The subscription goes first and the entry is erased before the balloon is popped. Otherwise
    // the pop would call OnBalloonDeactivated, which would come back into this method for the same
    // entry. Without pop, the balloon is already down and is only forgotten.
    _balloonConnections[index].Reset();
    ActorBalloon* balloon = _balloonInfos[index].Balloon.Get();
    _balloonInfos.erase(_balloonInfos.begin() + static_cast<std::ptrdiff_t>(index));
    _balloonConnections.erase(_balloonConnections.begin() + static_cast<std::ptrdiff_t>(index));
    if (pop && balloon != nullptr)
        balloon->Deactivate();
}

void DroneBalloonModule::Deactivate()
{
    _isActive = false;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
}

void DroneBalloonModule::FixedTick(float delta)
{
    // The update stops here, on the first step that finds no balloons, and not in Remove.
    if (_balloonInfos.empty())
    {
        Deactivate();
        return;
    }
    // As a velocity change the lift ignores the body's mass: two balloons at 10.5 and a step of
    // 0.02 seconds add 0.21 m/s. It comes before the ageing, so a balloon that expires in this
    // step still counts.
    if (Engine::Rigidbody* body = _droneReferences->Rigidbody())
        body->AddForce(Engine::Vector3(0.0f, Lift() * delta, 0.0f), Engine::ForceMode::VelocityChange);
    // Backwards, so that erasing an entry does not make the loop skip the one after it.
    for (size_t i = _balloonInfos.size(); i-- > 0;)
    {
        _balloonInfos[i].Time += delta;
        if (_balloonInfos[i].Time >= _duration)
            Remove(i, true);
    }
}

void DroneBalloonModule::OnBalloonDeactivated()
{
    // The event does not say which balloon went down, so the whole list is searched for entries
    // that are gone or inactive.
    for (size_t i = _balloonInfos.size(); i-- > 0;)
    {
        const ActorBalloon* balloon = _balloonInfos[i].Balloon.Get();
        if (balloon == nullptr || !balloon->IsActive())
            Remove(i, false);
    }
}
