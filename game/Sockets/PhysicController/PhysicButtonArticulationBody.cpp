/*
 * Turns the activator's hit and up signals into drive settings on the button's Y axis. Start saves
 * the drive's resting target and force limit, a press rewrites the drive, and a release writes the
 * saved values back. A press also releases the other buttons of its chain directly, so their
 * events run before its own. The objects to show simply listen to the two events.
 */
#include "Sockets/PhysicController/PhysicButtonArticulationBody.h"

#include "Sockets/PhysicController/ButtonActivator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/serialization/Archive.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(PhysicButtonArticulationBody)

void PhysicButtonArticulationBody::Serialize(Engine::Archive& archive)
{
    archive.Field("_buttonsChain", _buttonsChain);
    archive.Field("_pressedShows", _pressedShows);
}

void PhysicButtonArticulationBody::Awake()
{
    _buttonActivator = GetComponentInChildren<ButtonActivator>();
    _articulationBody = GetComponentInChildren<Engine::ArticulationBody>();
    // Copied into both listeners because this local is gone once Awake returns; a captured
    // reference would dangle.
    auto show = [this](bool pressed)
    {
        for (Engine::Ref<Engine::GameObject>& target : _pressedShows)
            if (Engine::GameObject* object = target.Get())
                object->SetActive(pressed);
    };
    OnButtonPressed.Subscribe([show] { show(true); });
    OnButtonUnpressed.Subscribe([show] { show(false); });
}

void PhysicButtonArticulationBody::Start()
{
    _upperLimit = 0.0f;
    if (const Engine::ArticulationBody* body = _articulationBody.Get())
    {
        // A press has to come after this: until then the saved force limit is 0, and a group hold
        // capped by it would push with no force.
        _restTarget = body->GetYDrive().target;
        _restForceLimit = body->GetYDrive().forceLimit;
    }
}

void PhysicButtonArticulationBody::OnEnable()
{
    if (ButtonActivator* activator = _buttonActivator.Get())
    {
        _hit = activator->OnActivatorHit.Subscribe([this](float speed) { SetButtonPressed(speed); });
        _up = activator->OnActivatorUp.Subscribe([this] { SetButtonUnpressed(); });
    }
}

void PhysicButtonArticulationBody::OnDisable()
{
    _hit.Reset();
    _up.Reset();
}

void PhysicButtonArticulationBody::SetButtonPressed(float)
{
    Engine::ArticulationBody* body = _articulationBody.Get();
    if (body == nullptr)
        return;
    Engine::ArticulationDrive drive = body->GetYDrive();
    if (!_buttonsChain.empty())
    {
        // Locked at the pressed end. A negative spring pushes away from the rest end with a force that grows
        // without bound and flings the cap through its limit; a positive spring whose target is the pressed end
        // pushes the same way, fades out at the end, and never exceeds what it gives across the whole travel.
        drive.upperLimit = drive.lowerLimit;
        drive.stiffness = GroupHoldStiffness;
        drive.target = drive.lowerLimit;
        // With a travel of 0.02 the spring gives at most 2000 * 0.02 = 40, so an authored limit of
        // 100 becomes 40, while one of 25 stays 25.
        drive.forceLimit = std::fmin(_restForceLimit, GroupHoldStiffness * std::fabs(drive.lowerLimit - _upperLimit));
        // From here the activator's up signal no longer releases the button; another button's
        // press does, by calling SetButtonUnpressed.
        _up.Reset();
    }
    else
        drive.stiffness = PressedStiffness;
    body->SetYDrive(drive);
    // The others go first: an object listed by both the old and the new button is hidden by the
    // release and then shown by OnButtonPressed below. The chain may list this button too, so it
    // is skipped.
    for (Engine::Ref<PhysicButtonArticulationBody>& other : _buttonsChain)
        if (PhysicButtonArticulationBody* button = other.Get(); button != nullptr && button != this)
            button->SetButtonUnpressed();
    IsPressed = true;
    OnButtonPressed.Invoke();
}

// Also runs on chain members that were not pressed, so OnButtonUnpressed can fire with no press
// before it.
void PhysicButtonArticulationBody::SetButtonUnpressed()
{
    if (ButtonActivator* activator = _buttonActivator.Get())
        activator->ActivatorLenght = ButtonActivator::DefaultLength;
    if (Engine::ArticulationBody* body = _articulationBody.Get())
    {
        Engine::ArticulationDrive drive = body->GetYDrive();
        drive.upperLimit = _upperLimit;
        drive.stiffness = ReleasedStiffness;
        drive.target = _restTarget;
        drive.forceLimit = _restForceLimit;
        body->SetYDrive(drive);
    }
    IsPressed = false;
    OnButtonUnpressed.Invoke();
}
