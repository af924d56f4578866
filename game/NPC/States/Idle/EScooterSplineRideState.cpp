/*
 * Moves a rider and an e-scooter along a spline as a pair, once both are out of sight. Tick works
 * in two phases: it polls CheckVisibility until StartRide can run, then takes the spline's pose,
 * smooths the position and sends the same target to both bodies. _isStarted separates the phases
 * and also tells OnEndState whether the scooter was taken from physics. The inherited
 * _isInitialized gates the movement, so a started ride can still stand until that flag is set.
 */
#include "NPC/States/Idle/EScooterSplineRideState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/Splines/SplineModule.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;

BIRDTOWN_REGISTER_COMPONENT(EScooterSplineRideState)

void EScooterSplineRideState::Construct(
    IPlayerAreaSensor* sensorModule, Velmora::Actors::AttentionModule& attentionModule, IListenerRigSource* playerRig,
    Velmora::Actors::BodyReferencesModule& bodyReferencesModule, SplineModule& splineModule,
    Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::LocomotionAnimatorModule& locomotionAnimator,
    PersistentUpdateService& persistentUpdateService, PedestrianSensorModule* pedestrianSensor,
    Velmora::Actors::HeadIKModule* headIKModule)
{
    ConstructBase(sensorModule, attentionModule, playerRig);
    ConstructFollow(bodyReferencesModule, splineModule, animatorModule, locomotionAnimator, persistentUpdateService,
                    pedestrianSensor);
    _headIKModule = headIKModule;
    // Kept here as well as handed to the base, since CheckVisibility reads the bird's position
    // through it.
    _playerRig = playerRig;
}

void EScooterSplineRideState::Serialize(Engine::Archive& archive)
{
    SplineFollowStateBase::Serialize(archive);
    archive.Field("_offset", _offset);
    archive.Field("_eScooter", _eScooter);
    archive.Field("_boundsSize", _boundsSize);
    archive.Field("_playerDistanceThreshold", _playerDistanceThreshold);
}

void EScooterSplineRideState::OnInitializeState()
{
    // Squared once so CheckVisibility can compare without a root: 5 gives 25. A threshold changed
    // later has no effect until this runs again.
    _playerDistanceThresholdSqr = _playerDistanceThreshold * _playerDistanceThreshold;
    SplineFollowStateBase::OnInitializeState();
}

void EScooterSplineRideState::OnStartState()
{
    // Goes straight to IdleStateBase rather than through SplineFollowStateBase, and calls
    // BeginFollow itself once the ride flag is cleared.
    IdleStateBase::OnStartState();
    _isStarted = false;
    if (_headIKModule != nullptr)
        _headIKModule->SetBodyWeight(0.0f);
    BeginFollow();
}

bool EScooterSplineRideState::CheckVisibility(const Engine::Rigidbody& body) const
{
    // The box sits on the body's centre of mass in the body's own axes, so it covers what is drawn.
    const Engine::Vector3 center = body.GetWorldCenterOfMass();
    if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
        camera != nullptr && VLM::Utilities::IsBoxVisible(center, _boundsSize, body.GetRotation(), *camera))
        return true;
    // Reached when there is no main camera or the box is outside its view. The limit is inclusive:
    // with a threshold of 5, a bird offset by (3, 0, 4) gives 9 + 16 = 25 and still counts as
    // seen. Without a rig or a bird the body counts as unseen.
    IListenerRigSource* rig = _playerRig.Get();
    Engine::Transform* bird = rig != nullptr ? rig->LocomotionRigTransform() : nullptr;
    return bird != nullptr && Engine::SqrMagnitude(bird->GetPosition() - center) <= _playerDistanceThresholdSqr;
}

void EScooterSplineRideState::StartRide()
{
    // Activation is left to a routine while the follow is not initialized; the rest of the start
    // goes ahead either way, and Tick returns before moving anything in the meantime.
    if (_isInitialized)
        _splineModule->Activate();
    else
        StartRoutine(ActivateWhenInitialized());
    _isStarted = true;
    if (Engine::Rigidbody* scooter = _eScooter.Get())
        scooter->SetIsKinematic(true);
    _locomotionAnimator->ResetStrafeParameters(0.0f);
    _animatorModule->CrossFadeInFixedTime(Fields::States::ESCOOTER_IDLE, 0.2f);
    TweenMoving(0.0f, 1.0f);
}

bool EScooterSplineRideState::RepairBody(Engine::Rigidbody& body, const Engine::Vector3& position,
                                         const Engine::Quaternion& rotation)
{
    // A NaN in x stands for the whole position here; otherwise the body is left untouched, its
    // kinematic flag included.
    if (!std::isnan(body.GetPosition().x))
        return false;
    body.SetIsKinematic(true);
    body.GetTransform().SetPositionAndRotation(position, rotation);
    return true;
}

void EScooterSplineRideState::Tick(float delta)
{
    Engine::Rigidbody* body = _bodyReferencesModule->Rigidbody();
    if (body == nullptr)
        return;
    Engine::Rigidbody* scooter = _eScooter.Get();
    if (!_isStarted)
    {
        // Either body being seen puts the start off until a later tick. A missing scooter does not
        // block it: the rider's own check then decides.
        if ((scooter != nullptr && CheckVisibility(*scooter)) || CheckVisibility(*body))
            return;
        StartRide();
    }
    if (!_isInitialized)
        return;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    _splineModule->GetTargetTransform(position, rotation);
    // The smoothing restarts from the same pose, because a NaN held in _positionLerp would survive
    // every later blend.
    if (RepairBody(*body, position, rotation))
        _positionLerp = _positionLerpTarget = position;
    const Engine::Transform* controller = _splineModule->TrafficControllerTransform();
    // Without a controller the world origin takes the place of its origin in the test below.
    const Engine::Vector3 local = controller != nullptr ? controller->InverseTransformPoint(position) : position;
    // A pose at the controller's origin is an unset one: keep the last target and the body's heading.
    if (Engine::SqrMagnitude(local) < 1e-10f)
        rotation = body->GetRotation();
    else
        _positionLerpTarget = position;
    // The clamp stops a long step from overshooting: a speed of 5 with a delta of 0.02 closes a
    // tenth of the gap, while a delta of 0.5 gives 2.5, cut to 1, and lands on the target.
    const float t = std::clamp(_lerpSpeed * delta, 0.0f, 1.0f);
    _positionLerp += (_positionLerpTarget - _positionLerp) * t;
    // The offset turns with the heading and is added after the smoothing, so it does not build up
    // in _positionLerp from tick to tick.
    const Engine::Vector3 target = _positionLerp + rotation * _offset;
    body->MovePosition(target);
    body->MoveRotation(rotation);
    if (scooter != nullptr)
    {
        scooter->MovePosition(target);
        scooter->MoveRotation(rotation);
    }
}

void EScooterSplineRideState::OnEndState(bool byDestroy)
{
    SplineFollowStateBase::OnEndState(byDestroy);
    // Left to physics where it stopped.
    if (Engine::Rigidbody* scooter = _eScooter.Get(); scooter != nullptr && _isStarted)
        scooter->SetIsKinematic(false);
    if (_headIKModule != nullptr)
        _headIKModule->ResetBodyWeight();
    // Cleared last, as the release of the scooter above depends on it.
    _isStarted = false;
}

} // namespace Velmora::Zoo::Actors
