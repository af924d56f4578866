/*
 * Turns hits and blasts into lost health, a shove on the body and finally a change to the
 * knock-out state. Direct hits come through OnHit and blasts through BlastHit, which differ in how
 * they decide whether the bird is to blame; both end in Hit. The state machine is the gate: while
 * it is in KnockOut, Hit ignores what arrives, so the health refilled at the knock-out stays whole
 * until the drone rises. Leaving that state also brings back the first damage look.
 */
#include "Police/Drones/DroneHealthModule.h"

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Police/Balance/MayhemBalanceValueInt.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/MeshFilter.h"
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
    archive.Field("_damageStates", _damageStates);
}

void DroneHealthModule::InitializeModule()
{
    // Health copies the maximum only here and at the end of a knock-out in Hit, so a maximum
    // changed in between shows in MaxHealth() before it shows in Health().
    _hp = _maxHp;
    _playerHitLayerMask = Engine::LayerMask::GetMask(*this, {"Player", "Hand"});
    _playerExplosionLayerMask = Engine::LayerMask::GetMask(*this, {"Player", "Hand", "Pickup"});
    if (HitRecieverBase* receiver = _droneReferences->HitReciever())
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    if (Velmora::QES::QESReceiver* receiver = _droneReferences->QESReceiver())
    {
        _explosionConnection = receiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message) { OnExplode(message); });
        // A receiver not listening for disco bursts answers with a logged refusal and no connection.
        if (receiver->Handles(typeid(Velmora::QES::DiscoExplosionEventMessage)))
            _discoConnection = receiver->Subscribe<Velmora::QES::DiscoExplosionEventMessage>(
                [this](Velmora::QES::QESEventMessage& message) { OnDiscoExplode(message); });
    }
    // Back on its feet, the drone looks intact again.
    _stateConnection = _stateMachineModule->StateChanged.Subscribe(
        [this](int previous, int)
        {
            if (previous == DroneStateId(DroneStates::KnockOut))
                ChangeDamageState(0);
        });
}

void DroneHealthModule::OnDestroy()
{
    _hitConnection.Reset();
    _explosionConnection.Reset();
    _discoConnection.Reset();
    _stateConnection.Reset();
}

bool DroneHealthModule::IsByPlayer(const HitParams& hit) const
{
    // A weapon's hit carries the weapon, held by the bird; a hit that names nobody is nobody's doing.
    const Engine::GameObject* invoker = hit.Invoker.Get();
    if (invoker == nullptr)
        return false;
    // GetLayer gives a layer number while the mask has one bit per layer: layer 3 tests bit 1 << 3
    // = 8.
    if ((_playerHitLayerMask & (1 << invoker->GetLayer())) != 0)
        return true;
    // An invoker on another layer still counts as the bird when the hit has an impact type other
    // than None.
    return hit.ImpactType != ImpactType::None;
}

void DroneHealthModule::OnHit(const HitParams& hit)
{
    Hit(hit, IsByPlayer(hit));
}

void DroneHealthModule::BlastHit(const HitParams& hit)
{
    const Engine::GameObject* invoker = hit.Invoker.Get();
    // IsByPlayer cannot serve here: blasts are sent as Gun hits, so its impact type test would
    // credit the bird with a blast from any named invoker.
    Hit(hit, invoker != nullptr && Engine::LayerMask::Contains(_playerExplosionLayerMask, invoker->GetLayer()));
}

void DroneHealthModule::Hit(const HitParams& hit, bool byPlayer)
{
    if (_stateMachineModule->IsState(DroneStateId(DroneStates::KnockOut)))
        return;
    const bool damaging =
        hit.ImpactType == ImpactType::Gun || hit.ImpactType == ImpactType::Poop || hit.ImpactType == ImpactType::Frost;
    if (damaging)
    {
        ApplyDamage(hit);
        // With 100 health and hits of 30 the drone is left at 70, 40 and 10 and returns below each
        // time; the fourth hit leaves -20 and falls through to the knock-out.
        if (_hp >= 1)
        {
            // The helicopter has no attack of its own: hit, it goes on as it was.
            Velmora::Actors::StateBase* attack = nullptr;
            if (_stateMachineModule->TryGetState(DroneStateId(DroneStates::Attack), attack))
                _stateMachineModule->ChangeState(DroneStateId(DroneStates::Attack));
            return;
        }
    }
    // Shows the last look whatever health is left, since a non-damaging hit gets here without
    // touching _hp. The check keeps an empty list from giving index -1.
    if (!_damageStates.empty())
        ChangeDamageState(static_cast<int>(_damageStates.size()) - 1);
    if (byPlayer && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnPlayerKnockOutDrone();
    _stateMachineModule->ChangeState(DroneStateId(DroneStates::KnockOut));
    OnKnockout.Invoke(byPlayer);
    // Refilled last, so OnKnockout listeners still read the health the drone went down with.
    _hp = _maxHp;
}

void DroneHealthModule::ApplyDamage(const HitParams& hit)
{
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnActorTriggered(ActorType::Police);
    _hp -= hit.Damage;
    CheckDamageState();
    if (Engine::Rigidbody* body = _droneReferences->Rigidbody())
    {
        const Engine::Vector3 push = hit.Impulse * _impulseMult;
        body->AddForceAtPosition(push, hit.Point, Engine::ForceMode::VelocityChange);
        // The same vector serves as the torque, so the drone also spins about the line of the
        // push.
        body->AddTorque(push, Engine::ForceMode::VelocityChange);
    }
}

void DroneHealthModule::OnExplode(Velmora::QES::QESEventMessage& message)
{
    const auto& explosion = static_cast<Velmora::QES::ExplosionEventMessage&>(message);
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    // The push points from the blast to the body: a blast at the origin with force 10 and a body
    // at (0, 3, 4) give (0, 6, 8), which ApplyDamage scales by _impulseMult, 0.1 by default, to
    // (0, 0.6, 0.8).
    const Engine::Vector3 at = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
    // Police and tank rockets blow up near drones too: only the bird's own blasts are its knock-out.
    BlastHit(HitParams(explosion.Invoker, ImpactType::Gun, {}, explosion.Position,
                       Engine::Normalize(at - explosion.Position) * explosion.Force, -1.0f, _damageFromExplosion));
}

void DroneHealthModule::OnDiscoExplode(Velmora::QES::QESEventMessage& message)
{
    // The push is straight up wherever the burst was. Sent as a Gun hit, it costs health in Hit
    // instead of knocking the drone out at once.
    const auto& disco = static_cast<Velmora::QES::DiscoExplosionEventMessage&>(message);
    BlastHit(HitParams(disco.invoker, ImpactType::Gun, {}, disco.position, Engine::Vector3(0.0f, 1.0f, 0.0f), -1.0f,
                       static_cast<int>(disco.damage)));
}

void DroneHealthModule::OverrideMaxHealh(const MayhemBalanceValueInt& row)
{
    _maxHp = row.Value;
}

void DroneHealthModule::CheckDamageState()
{
    const int index = VehicleDamageLook::RowFor(_damageStates, _hp);
    // Hits that stay within the same look are skipped here, so the body is changed only when the
    // row changes.
    if (index != _currentDamageStateID)
        ChangeDamageState(index);
}

void DroneHealthModule::ChangeDamageState(int index)
{
    _currentDamageStateID = index;
    const Engine::Ref<Engine::MeshFilter> body = _droneReferences->MeshFilter();
    _damageLook.ShowBody(_damageStates, index, _droneReferences->SmokeVFX(), body, GetRuntime());
}
