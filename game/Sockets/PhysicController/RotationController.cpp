/*
 * Compares the hinge angle with the borders around the current detent and steps the state when one
 * is crossed. Start derives the detent spacing from the limits and sets up the joint; each state
 * change then moves the drive's target, so the spring pulls towards the new detent. Sleeping stops
 * only the measuring, while a state set by code still turns the joint.
 */
#include "Sockets/PhysicController/RotationController.h"

#include "Player/PlayerLocal/SurfaceMarker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(RotationController)

namespace
{
// Joint positions come in radians, while the limits, steps and drive targets here are in degrees.
constexpr float RotationRadToDeg = 57.29578f;
}

void RotationController::Serialize(Engine::Archive& archive)
{
    PhysicController::Serialize(archive);
    archive.Field("IsSleeping", IsSleeping);
    archive.Field("_lowerLimit", _lowerLimit);
    archive.Field("_upperLimit", _upperLimit);
    archive.Field("_stiffness", _stiffness);
    archive.Field("_damping", _damping);
    archive.Field("_numOfStates", _numOfStates);
    archive.Field("_stateOnStart", _stateOnStart);
    archive.Field("_lenghtButtonOffset", _lenghtButtonOffset);
}

void RotationController::Awake()
{
    PhysicController::Awake();
    _surfaceMarker = GetComponent<SurfaceMarker>();
}

void RotationController::Start()
{
    Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr || body->IsRoot())
        return;
    // Twelve states have eleven gaps: limits 0 and 330 give a step of 30 and a threshold of 15.
    // The sum of magnitudes equals the span when the lower limit is at or below 0 and the upper at
    // or above it. A single state gets step 0 instead of a division by zero.
    _angleStep = _numOfStates > 1 ? (std::fabs(_lowerLimit) + std::fabs(_upperLimit)) / (_numOfStates - 1) : 0.0f;
    _angleThreshold = _angleStep * 0.5f;
    Engine::ArticulationDrive drive = Drive(*body, 0);
    drive.lowerLimit = _lowerLimit;
    drive.upperLimit = _upperLimit;
    drive.stiffness = _stiffness;
    drive.damping = _damping;
    drive.target = _lowerLimit;
    SetDrive(*body, 0, drive);
    body->SetUseGravity(false);
    body->SetAnchorPosition({0.0f, 0.0f, _lenghtButtonOffset});
    body->SetJointType(Engine::ArticulationJointType::RevoluteJoint);
    body->SetTwistLock(Engine::ArticulationDofLock::LimitedMotion);
    body->SetSwingYLock(Engine::ArticulationDofLock::LockedMotion);
    body->SetSwingZLock(Engine::ArticulationDofLock::LockedMotion);
    if (_stateOnStart >= 0 && _stateOnStart < _numOfStates)
    {
        IsSleeping = true;
        // Needs the step and the drive set above, since it computes the target from them.
        ChangeStateController(_stateOnStart);
    }
}

void RotationController::OnEnable()
{
    if (SurfaceMarker* marker = _surfaceMarker.Get())
        _touch = marker->OnSurfaceTouch.Subscribe([this](SurfaceDetector&, SurfaceMarker&) { IsSleeping = false; });
}

void RotationController::OnDisable()
{
    _touch.Reset();
}

void RotationController::Update()
{
    OnUpdate();
}

void RotationController::OnUpdate()
{
    const Engine::ArticulationBody* body = _articulationBody.Get();
    if (IsSleeping || body == nullptr || !body->IsActiveAndEnabled())
        return;
    const float angle = JointPosition(*body) * RotationRadToDeg;
    int state = _stateIndex;
    // With step 30, state 2 rests at 60 degrees, moves up above 75 and down below 45; exactly on a
    // border it stays. A knob held at 100 degrees climbs from state 0 to 3 over three frames.
    if (state + 1 < _numOfStates && angle > _lowerLimit + _angleStep * state + _angleThreshold)
    {
        ChangeStateController(state + 1);
        // Read again because listeners of the change may have set another state.
        state = _stateIndex;
    }
    if (state - 1 >= 0 && angle < _lowerLimit + _angleStep * state - _angleThreshold)
        ChangeStateController(state - 1);
    _currentAngle = angle;
    pressProgress =
        _upperLimit == _lowerLimit ? 0.0f : std::clamp((angle - _lowerLimit) / (_upperLimit - _lowerLimit), 0.0f, 1.0f);
}

void RotationController::SetTarget(float degrees)
{
    if (Engine::ArticulationBody* body = _articulationBody.Get())
    {
        Engine::ArticulationDrive drive = Drive(*body, 0);
        drive.target = degrees;
        SetDrive(*body, 0, drive);
    }
}

void RotationController::ChangeStateController(int stateIndex)
{
    // The index is not checked here; Start and OnUpdate test the range before they call.
    SetTarget(_lowerLimit + _angleStep * static_cast<float>(stateIndex));
    PhysicController::ChangeStateController(stateIndex);
}

void RotationController::ResetStateController()
{
    SetTarget(_lowerLimit);
    PhysicController::ChangeStateController(0);
}
