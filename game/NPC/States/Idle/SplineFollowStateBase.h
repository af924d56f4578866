#pragma once
// The base of the idle activities that move an actor along its pavement spline (the walk and the e-scooter
// ride): places the idle point on the spline once the traffic controller has given the actor its spline,
// rejoins the spline near the actor whenever the idle point is asked for, stops for another pedestrian and
// panics when the stop outlasts the wait. The wait counts real time (not slowed by the time scale) and only
// while the tick service runs, so a paused game holds it. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "NPC/States/Idle/IdleStateBase.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"

#include <memory>

class PedestrianSensorModule;
class PersistentUpdateService;
class SplineModule;

namespace Velmora::Actors
{
class AnimatorModule;
class LocomotionAnimatorModule;
} // namespace Velmora::Actors

namespace Velmora::Zoo::Actors
{

class SplineFollowStateBase : public IdleStateBase
{
public:
    ~SplineFollowStateBase() override;
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void OnInitializeState() override;
    // The end of a follow: the follower stops and leaves its pose in the idle point, the body gets back the
    // kinematic flag it had, and the legs, sensor and ticks are let go.
    void OnEndState(bool byDestroy) override;

    // Before initialisation the base's idle point; afterwards a new point of the spline within 10 m of the
    // actor on every read, where the follower restarts.
    Engine::Transform* TargetPoint() const override;

    bool IsInitialized() const { return _isInitialized; }
    bool IsWaiting() const { return _isWaiting; }
    // Real seconds left of the wait for a pedestrian to pass; 0 when not waiting.
    float WaitTimeLeft() const { return _isWaiting ? _waitTimeLeft : 0.0f; }

    // The physics-step tick, public so tests can step it with a chosen delta.
    virtual void Tick(float delta) = 0;

protected:
    SplineFollowStateBase(int stateID) : IdleStateBase(stateID) {}
    void ConstructFollow(Velmora::Actors::BodyReferencesModule& bodyReferencesModule, SplineModule& splineModule,
                         Velmora::Actors::AnimatorModule& animatorModule,
                         Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator,
                         PersistentUpdateService& persistentUpdateService, PedestrianSensorModule* pedestrianSensor);

    // Hands the actor's legs and steering over to the state, or back to the locomotion.
    void HoldLocomotion();
    void ReleaseLocomotion();
    // Takes the locomotion and makes the body kinematic for the follow, then listens for pedestrians and
    // starts the physics-step tick.
    void BeginFollow();
    void SubscribePedestrians();
    void UnsubscribePedestrians();
    // A pedestrian in the way stops the follower and starts the wait; its leaving resumes the follow.
    virtual void OnPedestrianDetected();
    virtual void OnPedestrianLost();

    void StartWait();
    void StopWait();
    // Tweens the animator's moving blend over 0.2 s.
    void TweenMoving(float from, float to);
    void RegisterTicks();
    void RemoveTicks();

    // Waits until the state is initialised, joins the spline, waits a frame and puts the animated root on
    // the follower's pose (the start of a run that came before the initialisation had finished).
    Engine::Routine ActivateWhenInitialized();
    // The follower's last valid pose in the idle point, where the activity resumes.
    void PlaceIdlePointOnFollower();

    float _maxWaitTime = 5.0f;
    // Fraction of the way to the follower closed per second (clamped to the whole way per step).
    float _lerpSpeed = 10.0f;
    Velmora::Actors::BodyReferencesModule* _bodyReferencesModule = nullptr;
    SplineModule* _splineModule = nullptr;
    Velmora::Actors::AnimatorModule* _animatorModule = nullptr;
    Velmora::Actors::LocomotionAnimatorModule* _locomotionAnimator = nullptr;
    // The tick service is game-wide and may go before the actor does.
    Engine::Ref<PersistentUpdateService> _persistentUpdateService;
    PedestrianSensorModule* _pedestrianSensor = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _isInitialized = false;
    Engine::Vector3 _positionLerp{0.0f};
    Engine::Vector3 _positionLerpTarget{0.0f};

private:
    Engine::Routine InitializeRoutine();
    void WaitTick();

    bool _isWaiting = false;
    float _waitTimeLeft = 0.0f;
    bool _ticking = false;
    bool _kinematicBefore = false;
    bool _holdsBody = false;
    Engine::Tween _movingTween;
    Engine::ScopedConnection _detectedConnection;
    Engine::ScopedConnection _lostConnection;
};

} // namespace Velmora::Zoo::Actors
