#include "Police/Drones/DroneHealthModule.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Sockets/HitReciever/HitParams.h"
#include "Sockets/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DroneHealthModule)

void DroneHealthModule::Construct(GameplayEventSystem* gameplayEventSystem,
                                  Velmora::Actors::StateMachineModule& stateMachine, DroneReferences& droneReferences)
{
    _gameplayEventSystem = gameplayEventSystem;
    _stateMachineModule = &stateMachine;
    _droneReferences = &droneReferences;
}

void DroneHealthModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxHp", _maxHp);
    archive.Field("_impulseMult", _impulseMult);
    archive.Field("_damageFromExplosion", _damageFromExplosion);
}

void DroneHealthModule::InitializeModule()
{
    _hp = _maxHp;
    _playerHitLayerMask = Engine::LayerMask::GetMask(*this, {"Player", "Hand"});
    if (HitRecieverBase* receiver = _droneReferences->HitReciever())
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    if (Velmora::QES::QESReceiver* receiver = _droneReferences->QESReceiver())
        _explosionConnection = receiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message) { OnExplode(message); });
}

void DroneHealthModule::OnDestroy()
{
    _hitConnection.Reset();
    _explosionConnection.Reset();
}

bool DroneHealthModule::IsByPlayer(const HitParams& hit) const
{
    // A weapon's hit carries the weapon, held by the bird; an explosion carries nobody and counts only as
    // the bird's when the bird set it off, which the message does not say, so it does not count.
    const Engine::GameObject* invoker = hit.Invoker.Get();
    if (invoker == nullptr)
        return false;
    if ((_playerHitLayerMask & (1 << invoker->GetLayer())) != 0)
        return true;
    return hit.ImpactType != ImpactType::None;
}

void DroneHealthModule::OnHit(const HitParams& hit)
{
    if (_stateMachineModule->IsState(DroneStateId(DroneStates::KnockOut)))
        return;
    const bool damaging =
        hit.ImpactType == ImpactType::Gun || hit.ImpactType == ImpactType::Poop || hit.ImpactType == ImpactType::Frost;
    if (damaging)
    {
        ApplyDamage(hit);
        if (_hp >= 1)
        {
            _stateMachineModule->ChangeState(DroneStateId(DroneStates::Attack));
            return;
        }
    }
    const bool byPlayer = IsByPlayer(hit);
    if (byPlayer && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnPlayerKnockOutDrone();
    _stateMachineModule->ChangeState(DroneStateId(DroneStates::KnockOut));
    OnKnockout.Invoke(byPlayer);
    _hp = _maxHp;
}

void DroneHealthModule::ApplyDamage(const HitParams& hit)
{
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnActorTriggered(ActorType::Police);
    _hp -= hit.Damage;
    if (Engine::Rigidbody* body = _droneReferences->Rigidbody())
    {
        const Engine::Vector3 push = hit.Impulse * _impulseMult;
        body->AddForceAtPosition(push, hit.Point, Engine::ForceMode::VelocityChange);
        body->AddTorque(push, Engine::ForceMode::VelocityChange);
    }
}

void DroneHealthModule::OnExplode(Velmora::QES::QESEventMessage& message)
{
    const auto& explosion = static_cast<Velmora::QES::ExplosionEventMessage&>(message);
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    const Engine::Vector3 at = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
    OnHit(HitParams({}, ImpactType::Gun, {}, explosion.Position,
                    Engine::Normalize(at - explosion.Position) * explosion.Force, -1.0f, _damageFromExplosion));
}
