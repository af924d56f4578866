#pragma once
// The bare-handed fight (id 14): the actor strafes at a stand-off point beside the bird, facing it, and every
// short while punches or kicks it within reach or throws something at it from farther off (a throwable of the
// projectile pool, launched from the hand and aimed at the bird). A blow lands at the clip's "Attack" event; contact
// lost for a while hands the actor back to idle. A state of the actor's machine, main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine
{
class Transform;
}
namespace Platform
{
class PathFindingService;
}
namespace Velmora::VR::Locomotion
{
class Locomotion;
}
namespace Velmora::Actors
{
class AnimatorModule;
class EmotionsModule;
class AttentionModule;
class HeadIKModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors
namespace Velmora::Zoo::Actors
{
class ActorPersonality;
}
class ActorVoicelineManager;

class MouthOpener;
class ObjectPoolMaster;
class PedestrianSensorModule;
class PlayerHealth;
class Projectile;
class ProjectileObjectPool;

namespace Velmora::Zoo::Actors
{

class ActorFightState final : public Velmora::Actors::StateBase
{
public:
    ~ActorFightState() override;

    // The bird and the path-finding service are the scene's when none is bound.
    void Construct(Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                   Velmora::Actors::EmotionsModule* emotions, PedestrianSensorModule* pedestrianSensor,
                   ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener,
                   Velmora::VR::Locomotion::Locomotion* bird, PlayerHealth* playerHealth,
                   Platform::PathFindingService* pathFinding, ObjectPoolMaster* objectPoolMaster);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    int StateID() const override;
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // The handler of the animator's event relay; public so tests can send an event directly.
    void OnAttack(const std::string& eventName);
    // True when a blow landing now would hit the bird.
    bool IsBirdInReach() const;

    Engine::Transform* Target() const { return _target.Get(); }
    bool IsSetUp() const { return _isSetUp; }
    float ElapsedTime() const { return _elapsedTime; }
    float PlayerDamage() const { return _playerDamage; }
    Engine::Transform* ThrowableParent() const { return _throwableParent.Get(); }
    float ThrowForceMultiplier() const { return _throwForceMultiplier; }

private:
    Engine::Routine MeleeAttack();
    Engine::Routine RangeAttack();
    // Takes a throwable, places it at the hand and launches it at the bird (where the bird will be, by the
    // prediction weights).
    void Release();
    void UpdateTargetPose();
    void MoveToTarget();
    bool IsInContact() const;
    Engine::Vector3 BirdPosition() const;
    Engine::Vector3 ActorPosition() const;
    void PlayLine(int prompt);
    Engine::Transform* BirdRig() const;

    float _duration = 10.0f;
    float _pathUpdateInterval = 0.2f;
    float _playerDamage = 20.0f;
    float _distanceToPlayer = 0.8f;
    float _actorVelocityForAttackLessThan = 0.5f;
    float _vectorFromPlayerLerpSpeed = 4.0f;
    float _attackDistance = 5.0f;
    float _rangeAttackMinDistance = 2.0f;
    float _meleeAttackDistanceToPlayer = 1.0f;
    float _attackDotToPlayer = 0.5f;
    float _attackDuration = 1.0f;
    float _kickDuration = 1.0f;
    float _throwDuration = 1.0f;
    float _throwForceMultiplier = 2.0f;
    Engine::Vector2 _attackPeriod{0.0f, 1.0f};
    float _verticalDistanceUp = 1.5f;
    // How far below the actor's root the bird may be for a hit (a depth, so a bird on the ground is in reach).
    float _verticalDistanceDown = 0.5f;
    Engine::Ref<Engine::Transform> _throwableParent;
    float _predictionMultiplier = 0.0f;
    float _verticalOffsetMultiplier = 0.0f;

    float _elapsedTime = 0.0f;
    float _pathUpdateTimer = 0.0f;
    bool _isSetUp = false;
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _vectorFromPlayer{};
    Engine::ScopedConnection _attackEvents;

    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;
    ActorPersonality* _actorPersonality = nullptr;
    Velmora::Actors::AttentionModule* _attentionModule = nullptr;
    Velmora::Actors::HeadIKModule* _headIK = nullptr;
    Velmora::Actors::EmotionsModule* _emotions = nullptr;
    PedestrianSensorModule* _pedestrianSensor = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    MouthOpener* _mouthOpener = nullptr;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _bird;
    Engine::Ref<PlayerHealth> _playerHealth;
    Engine::Ref<Platform::PathFindingService> _pathFinding;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    ProjectileObjectPool* _projectilePool = nullptr;
    // The throwable being released; taken and cleared within the release.
    Projectile* _projectile = nullptr;
};

} // namespace Velmora::Zoo::Actors
