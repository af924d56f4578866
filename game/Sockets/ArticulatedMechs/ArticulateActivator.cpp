/*
 * Each frame Step sets the drive's target, reads the joint back as a progress from 0 to 1, and
 * turns that into state, press and progress events. Start must run first, as it captures the joint
 * limits that both the target and the progress are scaled by. Every drive change goes through
 * ReadDrive and WriteDrive on the configured axis, so the target and the click's stiffness are
 * altered without overwriting each other. A control that is not Measurable is left alone by Step.
 */
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(ArticulateActivator)

void ArticulateActivator::Serialize(Engine::Archive& archive)
{
    // Only settings are stored. The limits come from the joint in Start, and the state and
    // progress begin at their defaults.
    archive.Field("_articulateType", _articulateType);
    archive.Field("_axes", _axes);
    archive.Field("_inverted", _inverted);
    archive.Field("_activateThreshold", _activateThreshold);
    archive.Field("_deactivateThreshold", _deactivateThreshold);
    archive.Field("positionStiffness", positionStiffness);
    archive.Field("positionDamping", positionDamping);
    archive.Field("rotationStiffness", rotationStiffness);
    archive.Field("rotationDamping", rotationDamping);
    archive.Field("targetValueStepSpeed", targetValueStepSpeed);
    archive.Field("usePhysicClick", usePhysicClick);
    archive.Field("physicClickStiffnessMul", physicClickStiffnessMul);
    archive.Field("debugPress", debugPress);
    archive.Field("_pressToggles", _pressToggles);
}

void ArticulateActivator::Awake()
{
    _articulationBody = GetComponent<Engine::ArticulationBody>();
    // Each object flips its own active state, so one that is on and one that is off swap with a
    // press. Releasing the control changes nothing here, and references that no longer resolve are
    // skipped.
    OnPress.Subscribe(
        [this]
        {
            for (Engine::Ref<Engine::GameObject>& toggle : _pressToggles)
                if (Engine::GameObject* target = toggle.Get())
                    target->SetActive(!target->ActiveSelf());
        });
}

// Needs an existing body: Start checks for it directly, and Step does so through Measurable.
Engine::ArticulationDrive ArticulateActivator::ReadDrive() const
{
    const Engine::ArticulationBody& body = *_articulationBody.Get();
    switch (_axes)
    {
    case ArticulateAxes::Y:
        return body.GetYDrive();
    case ArticulateAxes::Z:
        return body.GetZDrive();
    default:
        return body.GetXDrive();
    }
}

// Replaces the whole drive, so callers start from ReadDrive and change only their own fields.
void ArticulateActivator::WriteDrive(const Engine::ArticulationDrive& drive)
{
    Engine::ArticulationBody& body = *_articulationBody.Get();
    switch (_axes)
    {
    case ArticulateAxes::Y:
        body.SetYDrive(drive);
        break;
    case ArticulateAxes::Z:
        body.SetZDrive(drive);
        break;
    default:
        body.SetXDrive(drive);
        break;
    }
}

bool ArticulateActivator::Measurable() const
{
    // A sliding control on a joint without a degree of freedom has no position to read: it does nothing.
    const Engine::ArticulationBody* body = _articulationBody.Get();
    // Rotation needs no degree of freedom here because its angle is read from the transform, not
    // from the joint position.
    return body != nullptr && (_articulateType == ArticulateType::Rotation || body->GetDofCount() > 0);
}

void ArticulateActivator::Start()
{
    if (_articulationBody.Get() == nullptr)
        return;
    Engine::ArticulationDrive drive = ReadDrive();
    // Captured once: if the joint's limits change later, progress and target still use these.
    lowerLimit = drive.lowerLimit;
    upperLimit = drive.upperLimit;
    const bool position = _articulateType == ArticulateType::Position;
    drive.stiffness = position ? positionStiffness : rotationStiffness;
    drive.damping = position ? positionDamping : rotationDamping;
    WriteDrive(drive);
    if (!Measurable())
        return;
    // No event at start: a control that starts on switches on in its first frame.
    UpdateProgress();
    lastProgress = progress;
}

void ArticulateActivator::Update()
{
    Step(GetRuntime().GetTime().DeltaTime());
}

void ArticulateActivator::Step(float deltaTime)
{
    if (!Measurable())
        return;
    ForcePressCheck(deltaTime);
    UpdateProgress();
    // Between the two thresholds the state is kept, which stops flicker at the edge. With 0.5 and
    // 0.3, a progress of 0.4 stays on after a press and stays off on the way in.
    if (progress >= _activateThreshold && !_currentState)
    {
        _currentState = true;
        OnChangeState.Invoke(true);
        OnPress.Invoke();
    }
    else if (progress < _deactivateThreshold && _currentState)
    {
        _currentState = false;
        OnChangeState.Invoke(false);
    }
    // An exact comparison, so a joint that has not moved raises no event and leaves the stiffness
    // untouched.
    if (progress != lastProgress)
    {
        OnProgressChanged.Invoke(progress);
        // The click follows the activation threshold alone. With the position defaults, stiffness
        // falls from 1000 to 500 at 0.5 and returns to 1000 just below it, even while the control
        // is still on.
        if (usePhysicClick)
            UpdatePhysic(progress >= _activateThreshold ? physicClickStiffnessMul : 1.0f);
    }
    lastProgress = progress;
}

float ArticulateActivator::GetRealAngle(float angle)
{
    // For example 350 becomes -10, so a lever with limits around zero does not jump when it
    // crosses it; 180 stays 180.
    return angle > 180.0f ? angle - 360.0f : angle;
}

void ArticulateActivator::UpdateProgress()
{
    float value = 0.0f;
    // Index 0 exists because Measurable requires a degree of freedom for this type.
    if (_articulateType == ArticulateType::Position)
        value = _articulationBody.Get()->GetJointPosition()[0];
    else
        value = GetRealAngle(GetTransform().GetLocalEulerAngles()[static_cast<int>(_axes)]);
    // With limits -20 and 20, a value of 10 gives 30 / 40 = 0.75, or 0.25 when inverted. Equal
    // limits would divide by zero, so they count as 0 before the inversion.
    progress =
        upperLimit == lowerLimit ? 0.0f : std::clamp((value - lowerLimit) / (upperLimit - lowerLimit), 0.0f, 1.0f);
    if (_inverted)
        progress = 1.0f - progress;
}

void ArticulateActivator::ForcePressCheck(float deltaTime)
{
    const bool active = debugPress || isForcePressed;
    Engine::ArticulationDrive drive = ReadDrive();
    // A Force drive gets its target at once, while other drive types ramp: at speed 1 a 0.02 s
    // frame moves the step by 0.02, so full travel takes one second.
    if (drive.driveType == Engine::ArticulationDriveType::Force)
        targetValueStep = active ? 1.0f : 0.0f;
    else
        targetValueStep =
            std::clamp(targetValueStep + (active ? 1.0f : -1.0f) * deltaTime * targetValueStepSpeed, 0.0f, 1.0f);
    // Mirrored to match UpdateProgress: when inverted, a step of 0 aims at the upper limit, which
    // is where progress reads 0.
    const float fraction = std::clamp(_inverted ? 1.0f - targetValueStep : targetValueStep, 0.0f, 1.0f);
    drive.target = lowerLimit + (upperLimit - lowerLimit) * fraction;
    WriteDrive(drive);
}

void ArticulateActivator::UpdatePhysic(float factor)
{
    Engine::ArticulationDrive drive = ReadDrive();
    const bool position = _articulateType == ArticulateType::Position;
    // Scaled from the configured values rather than the drive's current ones, so repeated calls do
    // not compound the factor.
    drive.stiffness = (position ? positionStiffness : rotationStiffness) * factor;
    drive.damping = (position ? positionDamping : rotationDamping) * factor;
    WriteDrive(drive);
}
