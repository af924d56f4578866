/*
 * Stores a control's state and announces each change together with the speeds its meter reads at
 * that moment. Derived controls do their own work and then call the base ChangeStateController,
 * which raises OnStateChanged; the object toggles hang on that same event. The static helpers let
 * them reach a drive by axis number.
 */
#include "Sockets/PhysicController/PhysicController.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

void PhysicController::Serialize(Engine::Archive& archive)
{
    archive.Field("_pressToggles", _pressToggles);
}

void PhysicController::Awake()
{
    _speedometer = GetComponent<Speedometer>();
    _articulationBody = GetComponent<Engine::ArticulationBody>();
    // Flips rather than follows the state: through states 0, 1, 0, 1 a lamp that starts off goes
    // on, stays on, then goes off.
    OnStateChanged.Subscribe(
        [this](PhysicController&, int state, float, float)
        {
            if (state == 0)
                return;
            for (Engine::Ref<Engine::GameObject>& toggle : _pressToggles)
                if (Engine::GameObject* target = toggle.Get())
                    target->SetActive(!target->ActiveSelf());
        });
}

void PhysicController::ChangeStateController(int stateIndex)
{
    // The meter reads 0 until its system has measured it once.
    const Speedometer* meter = _speedometer.Get();
    _applyLinearForce = meter != nullptr ? meter->WorldLinearSpeed() : 0.0f;
    _applyAngularForce = meter != nullptr ? meter->WorldAngularSpeed() : 0.0f;
    // Stored before the event, so a listener that asks StateIndex() gets the new state. An
    // unchanged state is announced as well.
    _stateIndex = stateIndex;
    OnStateChanged.Invoke(*this, stateIndex, _applyLinearForce, _applyAngularForce);
}

void PhysicController::ResetStateController()
{
    // The qualified call skips a derived ChangeStateController, so an override's extra work does
    // not run on this path.
    PhysicController::ChangeStateController(0);
}

Engine::ArticulationDrive PhysicController::Drive(const Engine::ArticulationBody& body, int axis)
{
    // Axis 1 is Y and 2 is Z; any other number means X, as in SetDrive.
    return axis == 1 ? body.GetYDrive() : axis == 2 ? body.GetZDrive() : body.GetXDrive();
}

void PhysicController::SetDrive(Engine::ArticulationBody& body, int axis, const Engine::ArticulationDrive& drive)
{
    if (axis == 1)
        body.SetYDrive(drive);
    else if (axis == 2)
        body.SetZDrive(drive);
    else
        body.SetXDrive(drive);
}

float PhysicController::JointPosition(const Engine::ArticulationBody& body)
{
    const Engine::ArticulationReducedSpace position = body.GetJointPosition();
    return position.dofCount > 0 ? position[0] : 0.0f;
}

float PhysicController::LevelTime() const
{
    return GetRuntime().GetTime().TimeSinceLevelLoad();
}
