#include "Actors/Modules/HealthModule.h"

#include "Actors/Modules/Collision/CollisionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/KnockOutEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(HealthModule)

namespace
{
bool IsZero(const Engine::Vector3& v)
{
    return Engine::SqrMagnitude(v) < 1e-10f;
}
bool CountsAsDamage(ImpactType type)
{
    return type == ImpactType::Gun || type == ImpactType::Poop || type == ImpactType::Frost;
}
} // namespace

HealthModule::~HealthModule()
{
    _layerResetTween.Kill();
}

void HealthModule::Construct(Actor& actor, GameplayEventSystem* gameplayEventSystem,
                             BodyReferencesModule& bodyReferences, StateMachineModule& stateMachine,
                             RagdollModule& ragdoll, AnimatorModule& animator, CollisionModule* collisionModule,
                             HeadIKModule* headIK, Velmora::QES::QueriedEventSystem* queriedEventSystem)
{
    _actor = &actor;
    _gameplayEventSystem = gameplayEventSystem;
    _bodyReferences = &bodyReferences;
    _stateMachine = &stateMachine;
    _ragdoll = &ragdoll;
    _animator = &animator;
    _collisionModule = collisionModule;
    _headIK = headIK;
    _queriedEventSystem = queriedEventSystem;
    if (IsEnabled())
        Subscribe();
}

void HealthModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxHp", _maxHp);
    archive.Field("_knockoutImpulseTrigger", _knockoutImpulseTrigger);
    archive.Field("_explosionForce", _explosionForce);
    archive.Field("_damageFromExplosion", _damageFromExplosion);
    archive.Field("_canDieImmediately", _canDieImmediately);
    int actorType = static_cast<int>(_actorType);
    archive.Field("_actorType", actorType);
    _actorType = static_cast<ActorType>(actorType);
    archive.Field("_eventReceiver", _eventReceiver);
    archive.Field("_headCenterTransform", _headCenterTransform);
    archive.Field("_headRadius", _headRadius);
}

void HealthModule::InitializeModule()
{
    _playerHitLayer = Engine::LayerMask::GetMask(*this, {"Player", "Hand"});
    _poopLayer = Engine::LayerMask::NameToLayer(*this, "Poop");
}

void HealthModule::OnEnable()
{
    _hp = _maxHp;
    Subscribe();
}

void HealthModule::OnDisable()
{
    Unsubscribe();
}

void HealthModule::Subscribe()
{
    if (_subscribed || _bodyReferences == nullptr)
        return;
    _subscribed = true;
    if (RagdollHitReciever* head = _bodyReferences->HeadHitReciever())
        _subscriptions.push_back(head->OnHit.Subscribe([this](HitParams hit) { OnHeadHit(hit); }));
    if (RagdollHitReciever* body = _bodyReferences->BodyHitReciever())
        _subscriptions.push_back(body->OnHit.Subscribe([this](HitParams hit) { OnBodyHit(hit); }));
    if (RagdollHitReciever* far = _bodyReferences->ImposterHitReciever())
        _subscriptions.push_back(far->OnHit.Subscribe([this](HitParams hit) { OnBodyHit(hit); }));
    if (_collisionModule != nullptr)
        _subscriptions.push_back(_collisionModule->OnCollisionEnterAction.Subscribe(
            [this](const Engine::Collision& collision) { OnCollision(collision); }));
    if (Velmora::QES::QESReceiver* receiver = _eventReceiver.Get())
        _subscriptions.push_back(receiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message)
            {
                auto& explosion = static_cast<Velmora::QES::ExplosionEventMessage&>(message);
                OnExplosion(explosion.Position, explosion.Force, explosion.PlayerDamage);
            }));
    // Landings count only once the actor has stood in its idle state.
    _subscriptions.push_back(_stateMachine->StateChanged.Subscribe(
        [this](int, int current)
        {
            if (StateBase* idle = _stateMachine->IdleState(); idle != nullptr && idle->StateID() == current)
                _idleStarted = true;
        }));
}

void HealthModule::Unsubscribe()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    _subscriptions.clear();
}

bool HealthModule::IsKnockedOut() const
{
    return _stateMachine != nullptr && _stateMachine->IsState(ActorStatesBase::Knockout);
}

Engine::Vector3 HealthModule::RootPosition()
{
    return _animator != nullptr ? _animator->Root().GetPosition() : GetTransform().GetPosition();
}

void HealthModule::BodyHit(const HitParams& hit, bool causedByPlayer)
{
    if (IsKnockedOut() || Engine::Magnitude(hit.Impulse) < _knockoutImpulseTrigger)
        return;
    if (CountsAsDamage(hit.ImpactType))
        ApplyDamage(hit, causedByPlayer);
    else
        KnockOut(hit.ImpactType, hit.Point, hit.Impulse, causedByPlayer);
}

void HealthModule::OnHeadHit(const HitParams& hit)
{
    if (!_canDieImmediately || IsKnockedOut() || Engine::Magnitude(hit.Impulse) < _knockoutImpulseTrigger)
        return;
    const Engine::GameObject* invoker = hit.Invoker.Get();
    bool byBird = invoker != nullptr && Engine::LayerMask::Contains(_playerHitLayer, invoker->GetLayer());
    if (byBird || hit.ImpactType == ImpactType::None || hit.ImpactType == ImpactType::Gun ||
        hit.ImpactType == ImpactType::Water)
        KnockOut(hit.ImpactType, hit.Point, hit.Impulse, true);
}

void HealthModule::ApplyDamage(const HitParams& hit, bool causedByPlayer)
{
    if (hit.Damage <= 0)
    {
        Engine::Log::Warning("[HealthModule] Trying to apply incorrect damage {} to actor {}", hit.Damage,
                             GetGameObject().GetName());
        return;
    }
    _hp -= hit.Damage;
    Flinch(hit.Impulse);
    bool inHead = hit.ImpactType == ImpactType::Gun && _headCenterTransform &&
                  Engine::Distance(hit.Point, _headCenterTransform->GetPosition()) <= _headRadius;
    if (_hp < 1 || inHead)
        KnockOut(hit.ImpactType, hit.Point, hit.Impulse, causedByPlayer);
}

void HealthModule::Flinch(const Engine::Vector3& impulse)
{
    Engine::Vector3 forward = _animator->Root().Forward();
    Engine::Vector3 direction = Engine::Normalize(impulse);
    forward.y = 0.0f;
    direction.y = 0.0f;
    float angle = Engine::SignedAngle(forward, direction, Engine::Vector3(0.0f, 1.0f, 0.0f));
    if (!std::isfinite(angle))
        angle = 0.0f;
    _layerResetTween.Kill();
    if (_headIK != nullptr)
        _headIK->SetBodyWeight(0.0f);
    _animator->SetLayerWeight(DamageLayer, 1.0f);
    if (Engine::Animator* animator = _animator->Animator())
        animator->SetFloat(FlinchDirectionParameter, angle / 180.0f);
    _layerResetTween = GetRuntime().Tweens().DelayedCall(
        FlinchDuration,
        [this]
        {
            _animator->SetLayerWeight(DamageLayer, 0.0f);
            if (_headIK != nullptr)
                _headIK->ResetBodyWeight();
        },
        true);
}

void HealthModule::KnockOut(ImpactType impactType, const Engine::Vector3& point, const Engine::Vector3& impulse,
                            bool causedByPlayer)
{
    if (IsKnockedOut())
        return;
    _stateMachine->ChangeState(ActorStatesBase::Knockout);
    if (!IsZero(point) && !IsZero(impulse))
        if (Engine::Rigidbody* root = _ragdoll->RootBone())
        {
            float force = impactType == ImpactType::Gun ? _explosionForce * 0.25f : _explosionForce;
            root->AddForceAtPosition((impulse + Engine::Vector3(0.0f, 1.0f, 0.0f)) * force, point,
                                     Engine::ForceMode::VelocityChange);
        }
    _hp = _maxHp;
    if (causedByPlayer)
    {
        InvokePlayerKnockingActor();
        if (_queriedEventSystem != nullptr)
            _queriedEventSystem->SendSpatialEvent(
                RootPosition(), std::make_unique<Velmora::QES::KnockOutEventMessage>(Engine::Ref<Actor>(_actor)));
    }
    OnKnockout.Invoke(causedByPlayer);
}

void HealthModule::InvokePlayerKnockingActor()
{
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnPlayerKnockOutActor(_actorType);
}

void HealthModule::OnExplosion(const Engine::Vector3& position, float force, float playerDamage)
{
    Engine::Vector3 body = _bodyReferences->Rigidbody() != nullptr ? _bodyReferences->Rigidbody()->GetPosition()
                                                                   : GetTransform().GetPosition();
    Engine::Vector3 impulse = Engine::Normalize(body - position) * force;
    // Only explosions the player set off carry a negative player damage; the others earn no credit.
    bool causedByPlayer = playerDamage < 0.0f;
    if (_canDieImmediately)
        KnockOut(ImpactType::None, position, impulse, causedByPlayer);
    else
        BodyHit(HitParams({}, ImpactType::Gun, {}, position, impulse, -1.0f, _damageFromExplosion), causedByPlayer);
}

void HealthModule::OnCollision(const Engine::Collision& collision)
{
    if (!_idleStarted || IsKnockedOut() || _stateMachine->IsState(ActorStatesBase::Standup))
        return;
    const Engine::GameObject* other = collision.GetGameObject();
    if (other != nullptr && other->GetLayer() == _poopLayer)
        return;
    if (std::fabs(collision.impulse.y) > 4.5f)
        KnockOut(ImpactType::None, RootPosition(), Engine::Vector3(0.0f), false);
}

} // namespace Velmora::Actors
