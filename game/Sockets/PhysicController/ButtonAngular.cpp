/*
 * Reads the hinge angle each frame and turns crossings of the step angle into state changes. Those
 * changes in turn rewrite the joint's drive, whose lower limit and stiffness decide whether the
 * button is held or springs back. Start must have set up the joint, since its upper limit is the
 * full press angle that the hold relies on. The chain links the buttons of a group: one press
 * resets the others.
 */
#include "Sockets/PhysicController/ButtonAngular.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(ButtonAngular)

namespace
{
constexpr float RadToDeg = 57.29578f;
}

void ButtonAngular::Serialize(Engine::Archive& archive)
{
    PhysicController::Serialize(archive);
    archive.Field("IsSleeping", IsSleeping);
    archive.Field("_controllersChain", _controllersChain);
    archive.Field("_fullPressAngle", _fullPressAngle);
    archive.Field("_stepPressAngle", _stepPressAngle);
    archive.Field("_pressSpringForce", _pressSpringForce);
    archive.Field("_releaseSpringForce", _releaseSpringForce);
    archive.Field("_lenghtButtonOffset", _lenghtButtonOffset);
}

void ButtonAngular::Start()
{
    Engine::ArticulationBody* body = _articulationBody.Get();
    // A root link has no joint to its parent, so there is no drive to set up.
    if (body == nullptr || body->IsRoot())
        return;
    Engine::ArticulationDrive drive = Drive(*body, 0);
    drive.upperLimit = _fullPressAngle;
    drive.stiffness = _pressSpringForce;
    SetDrive(*body, 0, drive);
    body->SetUseGravity(false);
    body->SetAnchorPosition({0.0f, 0.0f, _lenghtButtonOffset});
    body->SetJointType(Engine::ArticulationJointType::RevoluteJoint);
    body->SetTwistLock(Engine::ArticulationDofLock::LimitedMotion);
    body->SetSwingYLock(Engine::ArticulationDofLock::LockedMotion);
    body->SetSwingZLock(Engine::ArticulationDofLock::LockedMotion);
}

void ButtonAngular::Update()
{
    const Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr || !body->IsActiveAndEnabled())
        return;
    const float angle = JointPosition(*body) * RadToDeg;
    // Both tests are strict, so an angle exactly at the step changes nothing. With a step of 10
    // degrees, 10.1 presses and 9.9 releases.
    if (IsPressed && angle < _stepPressAngle)
    {
        // The flag changes after the state call here and in the press branch, so code run from
        // that call still reads the old IsPressed.
        ResetStateController();
        IsPressed = false;
        _timeSinceButtonStateChanged = LevelTime();
    }
    else if (!IsPressed && angle > _stepPressAngle)
    {
        ChangeStateController(1);
        _timeSinceButtonStateChanged = LevelTime();
        IsPressed = true;
    }
    // With a full angle of 20 degrees, 5 gives 0.25 and 25 is clamped to 1; the zero test avoids a
    // division by zero.
    pressProgress = _fullPressAngle == 0.0f ? 0.0f : std::clamp(angle / _fullPressAngle, 0.0f, 1.0f);
}

// With keepLower set, the lowerLimit argument is ignored and the drive keeps its current one.
void ButtonAngular::SetXDrive(float lowerLimit, float stiffness, bool keepLower)
{
    Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr)
        return;
    Engine::ArticulationDrive drive = Drive(*body, 0);
    if (!keepLower)
        drive.lowerLimit = lowerLimit;
    drive.stiffness = stiffness;
    SetDrive(*body, 0, drive);
}

// Holding raises the lower limit to the full press angle, which Start also made the upper limit,
// so no travel is left, and stiffness 0 takes the spring out.
void ButtonAngular::ChangeStateController(int stateIndex)
{
    // In a group the button stays down; alone, its spring takes it back toward the drive's target.
    if (!_controllersChain.empty())
        SetXDrive(_fullPressAngle, 0.0f);
    else
        SetXDrive(0.0f, _releaseSpringForce, true);
    // The chain may list this button too; without the self check it would undo the hold just set.
    for (Engine::Ref<PhysicController>& other : _controllersChain)
        if (PhysicController* controller = other.Get(); controller != nullptr && controller != this)
            controller->ResetStateController();
    PhysicController::ChangeStateController(stateIndex);
}

void ButtonAngular::ResetStateController()
{
    SetXDrive(0.0f, _pressSpringForce);
    // The base version is called on purpose: this class's override would apply the pressed drive
    // and reset the chain again.
    PhysicController::ChangeStateController(0);
}

void ButtonAngular::SetButtonPress()
{
    SetXDrive(_fullPressAngle, _pressSpringForce);
}

void ButtonAngular::SetButtonRelease()
{
    SetXDrive(0.0f, _releaseSpringForce);
}

bool ButtonAngular::IsCanBeDeactivated() const
{
    // The field holds the level time of the last change, not a duration. It starts at 0, so a
    // button not yet pressed qualifies once level time passes 3 s.
    return !IsPressed && LevelTime() - _timeSinceButtonStateChanged > 3.0f;
}

void ButtonAngular::ShowDebugInfo() const
{
    const Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr)
        return;
    const float position = JointPosition(*body);
    Engine::Log::Info(" CURRENT POSITION {}", position * RadToDeg);
    Engine::Log::Info("DOF COUNT — {}| 0 — {}", body->GetDofCount(), position);
}
