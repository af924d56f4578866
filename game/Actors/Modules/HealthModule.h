#pragma once
// Decides when a pedestrian-kind actor is knocked out: hits on its head, body and far form, hard landings
// on its body and nearby explosions either cost hit points with a short flinch on the animator's damage
// layer or knock it out at once into the ragdoll with a push. Refilled at every knock-out. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GameSystems/EventSystem/ActorType.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace Engine
{
class Collision;
class Transform;
} // namespace Engine
class GameplayEventSystem;
class RagdollModule;

namespace Velmora::QES
{
class QESReceiver;
class QueriedEventSystem;
class QESEventMessage;
} // namespace Velmora::QES

namespace Velmora::Actors
{

class Actor;
class AnimatorModule;
class BodyReferencesModule;
class CollisionModule;
class HeadIKModule;
class StateMachineModule;

class HealthModule final : public ActorModuleOf<HealthModule>
{
public:
    // The animator float that takes the flinch direction, -1 (from the left) to 1 (from the right).
    static constexpr const char* FlinchDirectionParameter = "HitDirection";
    static constexpr const char* DamageLayer = "Damage Layer";
    // Real seconds a flinch holds the damage layer.
    static constexpr float FlinchDuration = 0.2f;

    ~HealthModule() override;

    void Construct(Actor& actor, GameplayEventSystem* gameplayEventSystem, BodyReferencesModule& bodyReferences,
                   StateMachineModule& stateMachine, RagdollModule& ragdoll, AnimatorModule& animator,
                   CollisionModule* collisionModule, HeadIKModule* headIK,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem);
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    int Health() const { return _hp; }
    int MaxHealth() const { return _maxHp; }
    void OverrideMaxHP(int maxHp) { _maxHp = maxHp; }
    // Off: explosions cost hit points instead of knocking out, and head hits do nothing.
    void SetCanDieImmediately(bool canDie) { _canDieImmediately = canDie; }

    void KnockOut(ImpactType impactType, const Engine::Vector3& point, const Engine::Vector3& impulse,
                  bool causedByPlayer);
    void ApplyDamage(const HitParams& hitParams) { ApplyDamage(hitParams, true); }
    void InvokePlayerKnockingActor();

    void OnHeadHit(const HitParams& hit);
    void OnBodyHit(const HitParams& hit) { BodyHit(hit, true); }
    void OnCollision(const Engine::Collision& collision);
    // Position, force and the player-damage sign of an explosion message.
    void OnExplosion(const Engine::Vector3& position, float force, float playerDamage);

    bool IsFlinching() const { return _layerResetTween.IsActive(); }

    // causedByPlayer: whether the player gets the credit.
    Engine::Event<bool> OnKnockout;

private:
    void Subscribe();
    void Unsubscribe();
    bool IsKnockedOut() const;
    // `causedByPlayer` is false only for explosions the player did not set off.
    void BodyHit(const HitParams& hit, bool causedByPlayer);
    void ApplyDamage(const HitParams& hit, bool causedByPlayer);
    void Flinch(const Engine::Vector3& impulse);
    Engine::Vector3 RootPosition();

    int _hp = 0;
    int _maxHp = 0;
    float _knockoutImpulseTrigger = 1.0f;
    float _explosionForce = 6.5f;
    int _damageFromExplosion = 100;
    bool _canDieImmediately = true;
    ActorType _actorType = ActorType::Pedestrian;
    Engine::Ref<Velmora::QES::QESReceiver> _eventReceiver;
    Engine::Ref<Engine::Transform> _headCenterTransform;
    float _headRadius = 0.35f;
    Engine::Tween _layerResetTween;
    int _playerHitLayer = 0;
    int _poopLayer = -1;
    bool _subscribed = false;
    bool _idleStarted = false;

    Actor* _actor = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    BodyReferencesModule* _bodyReferences = nullptr;
    StateMachineModule* _stateMachine = nullptr;
    RagdollModule* _ragdoll = nullptr;
    AnimatorModule* _animator = nullptr;
    CollisionModule* _collisionModule = nullptr;
    HeadIKModule* _headIK = nullptr;
    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;

    // Made by Subscribe and dropped together by Unsubscribe.
    std::vector<Engine::ScopedConnection> _subscriptions;
};

} // namespace Velmora::Actors
