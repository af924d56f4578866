#pragma once
// What the handgun and rifle fights share: the actor draws, takes a stand-off point at its own distance from
// the bird (or holds its post), runs there when far and strafes facing the bird when near, keeps its gun on
// the bird, and while still and seeing it fires every short while; the bird grabbing the gun in its hand
// gets a real weapon and leaves the actor bare-handed. The kinds say what a shot launches. A state of the
// actor's machine, main thread only.

#include "Police/States/Guns/GunStateBase.h"

#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <string>

// The rest of the construction's modules are declared by the bases.
class ActorVoicelineManager;
class MouthOpener;
class Projectile;

namespace Velmora::Zoo::Actors
{

class GunFightState : public GunStateBase
{
public:
    enum class MovementType
    {
        None = 0,
        Walk = 1,
        Run = 2,
    };

    ~GunFightState() override;

    // The bird, its paws and the path-finding service are the scene's when none is bound.
    void Construct(Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                   Velmora::Actors::BodyReferencesModule& bodyReferences,
                   Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                   ::HandsIKModule* handsIK, Velmora::Actors::EmotionsModule* emotions,
                   PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
                   ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener,
                   Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber,
                   Platform::PathFindingService* pathFinding, Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return _stateID; }
    void OnInitializeState() override;
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // The balance hook for the spread of a shot, by stars (damage and pauses are the base's).
    void OverrideAccuracy(float inaccuracy) { _inaccuracyMult = inaccuracy; }

    // The animator's event relay: "GunToggle" shows or hides the gun.
    void OnEvent(const std::string& eventName);
    void OnGrabStarted(GripBase* grip, bool left) override;
    // Fires one shot now, as the shooting loop does once the actor is still, facing and seeing the bird.
    Engine::Routine Shoot();

    bool IsEntering() const { return _entering; }
    MovementType Movement() const { return _movementType; }
    int DistanceToPlayer() const { return _distanceToPlayer; }

protected:
    // `drawDelay`: seconds the gun takes out of the holster before the hands hold it (shown at once when 0).
    // `dropOnKnockout`: a knock-out from this state drops a weapon of the drop kind.
    GunFightState(int stateID, float playerDamage, float drawDelay, bool dropOnKnockout, int shotLine);

    // Launches the shot's projectiles along `aim` (unit, muzzle to the aim point) spread to `direction`.
    virtual void Fire(const Engine::Vector3& aim, const Engine::Vector3& direction) = 0;
    // False when something blocks the line of fire.
    virtual bool IsLineOfFireClear() const { return true; }
    // Launches `projectile` from the muzzle along `direction` with the state's damage; nothing for null.
    void SpawnProjectile(Projectile* projectile, const Engine::Vector3& direction);
    ProjectileObjectPool* ProjectilePool() const { return _projectilePool; }
    Engine::Transform* Muzzle() const { return _projectileSpawnPoint.Get(); }

private:
    Engine::Routine Entry(int entry);
    void ChooseMovement();
    void PlaceTarget() override;
    void OnStateChanged(int previousState, int currentState) override;

    bool _holdPosition = false;
    bool _holdPositionUpdateOnStart = false;
    Engine::Vector2 _distanceToPlayerMinMax{2.0f, 6.0f};
    float _attackDistance = 5.0f;

    int _distanceToPlayer = 2;
    // True from the start of an entry until its routine finishes or the state ends.
    bool _entering = false;
    Engine::Vector3 _lastTargetPosition{};
    Engine::Vector3 _lastValidPosition{};
    MovementType _movementType = MovementType::None;
    int _stateID;
    float _drawDelay;
    bool _dropOnKnockout;
    int _shotLine;
    Engine::ScopedConnection _animationEvents;

    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    MouthOpener* _mouthOpener = nullptr;
};

} // namespace Velmora::Zoo::Actors
