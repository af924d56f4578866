#pragma once
// The e-scooter ride along the actor's spline route (id 36): the ride begins only while neither the rider nor
// the scooter is in the main camera's view and the bird is not close; rider and scooter are then kinematic
// and follow the spline's pose, smoothed, every physics step. A pedestrian in front stops the ride; a stop
// that outlasts the wait ends in the panic run. At the end the scooter is left to physics where it stands.
// Main thread only.

#include "NPC/States/Idle/SplineFollowStateBase.h"

namespace Engine
{
class Rigidbody;
}

namespace Velmora::Actors
{
class HeadIKModule;
}

namespace Velmora::Zoo::Actors
{

class EScooterSplineRideState final : public SplineFollowStateBase
{
public:
    EScooterSplineRideState() : SplineFollowStateBase(ActorStates::EScooterSplineRide) {}
    void Construct(IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule,
                   IListenerRigSource* playerRig, Velmora::Actors::BodyReferencesModule& bodyReferencesModule,
                   SplineModule& splineModule, Velmora::Actors::AnimatorModule& animatorModule,
                   Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator,
                   PersistentUpdateService& persistentUpdateService, PedestrianSensorModule* pedestrianSensor,
                   Velmora::Actors::HeadIKModule* headIKModule);
    void Serialize(Engine::Archive& archive) override;

    void OnInitializeState() override;
    void OnStartState() override;
    void OnEndState(bool byDestroy) override;
    void Tick(float delta) override;

    bool IsStarted() const { return _isStarted; }
    // Whether the body is seen: its box (centred on the body) in the main camera's view, or the bird within
    // the threshold of it.
    bool CheckVisibility(const Engine::Rigidbody& body) const;
    Engine::Rigidbody* EScooter() const { return _eScooter.Get(); }
    // A body whose position went NaN is put on the given pose; true when it needed it. It stays kinematic,
    // since the ride goes on moving it by kinematic moves.
    static bool RepairBody(Engine::Rigidbody& body, const Engine::Vector3& position,
                           const Engine::Quaternion& rotation);

private:
    void StartRide();

    // In the spline pose's own frame.
    Engine::Vector3 _offset{0.0f};
    Engine::Ref<Engine::Rigidbody> _eScooter;
    Engine::Vector3 _boundsSize{1.0f, 1.0f, 1.0f};
    // Metres.
    float _playerDistanceThreshold = 5.0f;
    float _playerDistanceThresholdSqr = 25.0f;
    bool _isStarted = false;
    Velmora::Actors::HeadIKModule* _headIKModule = nullptr;
    Engine::InterfaceRef<IListenerRigSource> _playerRig;
};

} // namespace Velmora::Zoo::Actors
