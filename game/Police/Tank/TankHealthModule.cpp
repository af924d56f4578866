/*
 * Hits and explosions arrive through two subscriptions, share ApplyDamage for the cost, the look
 * and the push, and meet again in Knock once the hit points are used up. They differ in how the
 * player gets the credit: Die judges a hit by its invoker and impact type, while OnExplode asks
 * the explosion who set it off. The state machine's Knockout state doubles as the guard, because
 * both handlers ignore whatever arrives during it. The hit points are refilled at the knock-out
 * itself, not when the tank recovers.
 */
#include "Police/Tank/TankHealthModule.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankHealthModule)

void TankHealthModule::Construct(GameplayEventSystem* gameplayEventSystem,
                                 Velmora::Actors::StateMachineModule& stateMachine, TankReferencesModule& references)
{
    _gameplayEventSystem = gameplayEventSystem;
    _stateMachine = &stateMachine;
    _references = &references;
}

void TankHealthModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxHp", _maxHp);
    archive.Field("_impulseMult", _impulseMult);
    archive.Field("_damageFromExplosion", _damageFromExplosion);
    archive.Field("_damageStates", _damageStates);
}

void TankHealthModule::InitializeModule()
{
    _hp = _maxHp;
    _playerHitLayerMask = Engine::LayerMask::GetMask(*this, {"Player", "Hand"});
    _playerExplosionLayerMask = Engine::LayerMask::GetMask(*this, {"Player", "Hand", "Pickup"});
    // Either receiver may be missing from the references; the tank then simply doesn't hear that
    // source of damage.
    if (HitRecieverBase* receiver = _references->HitReciever())
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    if (Velmora::QES::QESReceiver* receiver = _references->QESReceiver())
        _explosionConnection = receiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message) { OnExplode(message); });
    // Leaving the knock-out brings the intact look back.
    _stateConnection = _stateMachine->StateChanged.Subscribe(
        [this](int previous, int)
        {
            if (previous == TankStateId(TankStates::Knockout))
                ChangeDamageState(0);
        });
}

void TankHealthModule::OnDestroy()
{
    // The handlers capture `this`, so they must be disconnected before the module goes away.
    _hitConnection.Reset();
    _explosionConnection.Reset();
    _stateConnection.Reset();
}

bool TankHealthModule::IsKnockedOut() const
{
    return _stateMachine->IsState(TankStateId(TankStates::Knockout));
}

void TankHealthModule::OnHit(const HitParams& hit)
{
    if (IsKnockedOut())
        return;
    const bool damaging =
        hit.ImpactType == ImpactType::Gun || hit.ImpactType == ImpactType::Poop || hit.ImpactType == ImpactType::Frost;
    // Water, shocks, balloons, the harpoon and plain knocks do a tank no harm.
    if (!damaging)
        return;
    ApplyDamage(hit);
    if (_hp <= 0)
        Die(hit, false);
}

void TankHealthModule::OnExplode(Velmora::QES::QESEventMessage& message)
{
    if (IsKnockedOut())
        return;
    // The cast relies on the subscription in InitializeModule, which registers this handler for
    // ExplosionEventMessage only.
    const auto& explosion = static_cast<Velmora::QES::ExplosionEventMessage&>(message);
    const Engine::Rigidbody* body = _references->Rigidbody();
    const Engine::Vector3 at = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
    // The blast is turned into an ordinary hit so that ApplyDamage can serve both. The push points
    // from the blast to the body: a blast at the origin with force 10 and the body at (0, 0, 4)
    // gives (0, 0, 10), with no fall-off over distance here. The damage is a fixed amount, so with
    // the defaults of 300 and 100 the third blast brings the tank to 0.
    const HitParams hit(explosion.Invoker, ImpactType::Gun, {}, explosion.Position,
                        Engine::Normalize(at - explosion.Position) * explosion.Force, -1.0f, _damageFromExplosion);
    ApplyDamage(hit);
    // Police rockets explode too: only a blast the bird set off (its explosive, its launcher's shell) is its
    // knock-out.
    if (_hp <= 0)
        Knock(hit, explosion.IsSetOffBy(_playerExplosionLayerMask), false);
}

void TankHealthModule::ApplyDamage(const HitParams& hit)
{
    // The total may drop below 0, and the row is looked up with that value, because the callers
    // test for a knock-out only afterwards.
    _hp -= hit.Damage;
    CheckDamageState();
    if (Engine::Rigidbody* body = _references->Rigidbody())
    {
        // An impulse of length 20 with the default multiplier 0.1 gives a velocity change of 2,
        // whatever the body's mass. The same vector is used again as the torque.
        const Engine::Vector3 push = hit.Impulse * _impulseMult;
        body->AddForceAtPosition(push, hit.Point, Engine::ForceMode::VelocityChange);
        body->AddTorque(push, Engine::ForceMode::VelocityChange);
    }
}

void TankHealthModule::CheckDamageState()
{
    const int index = VehicleDamageLook::RowFor(_damageStates, _hp);
    // The look is rebuilt only when the row changes, so hits within one row leave the smoke and
    // meshes alone.
    if (index != _currentDamageStateID)
        ChangeDamageState(index);
}

void TankHealthModule::ChangeDamageState(int index)
{
    _currentDamageStateID = index;
    _damageLook.Show(_damageStates, index, _references->SmokeVFX(), _references->MeshFilters(), GetRuntime());
}

void TankHealthModule::Die(const HitParams& hitParams, bool force)
{
    const Engine::GameObject* invoker = hitParams.Invoker.Get();
    // Without an invoker the player never gets the credit. The layer test turns a layer number
    // into a mask bit, so layer 3 becomes 8. OnHit passes on only the three impact types named
    // here, so the layer decides only for direct callers of Die with another type.
    const bool byPlayer =
        (invoker != nullptr && (_playerHitLayerMask & (1 << invoker->GetLayer())) != 0) ||
        (invoker != nullptr && (hitParams.ImpactType == ImpactType::Gun || hitParams.ImpactType == ImpactType::Poop ||
                                hitParams.ImpactType == ImpactType::Frost));
    Knock(hitParams, byPlayer, force);
}

void TankHealthModule::Knock(const HitParams&, bool byPlayer, bool force)
{
    // The last row is shown whatever the hit points are, since Die can be called on a tank that
    // has some left. With 4 rows that is row 3.
    if (!_damageStates.empty())
        ChangeDamageState(static_cast<int>(_damageStates.size()) - 1);
    // `force` silences only this game-wide event; OnKnockout is still raised below with the same
    // `byPlayer`.
    if (byPlayer && !force && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnPlayerKnockOutTank();
    _stateMachine->ChangeState(TankStateId(TankStates::Knockout));
    OnKnockout.Invoke(byPlayer);
    // Refilled after OnKnockout, so a listener that reads Health() during the event still sees the
    // value that led here.
    _hp = _maxHp;
}
