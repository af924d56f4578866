/*
 * Polls a ray every frame and raises an event only when the result differs from the stored one, so
 * a cap held down reports one hit and, later, one release.
 */
#include "Sockets/PhysicController/ButtonActivator.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ButtonActivator)

void ButtonActivator::Serialize(Engine::Archive& archive)
{
    archive.Field("_chordLayerMask", _chordLayerMask);
    archive.Field("_speedometer", _speedometer);
}

void ButtonActivator::Start()
{
    // Start overwrites a length assigned earlier; changes made after it last.
    ActivatorLenght = DefaultLength;
}

void ButtonActivator::Update()
{
    const Engine::Transform& transform = GetTransform();
    const bool hit = Engine::Physics::Raycast(*this, transform.GetPosition(), -Engine::Normalize(transform.Up()),
                                              ActivatorLenght, {_chordLayerMask});
    if (hit == _isActivatorHit)
        return;
    // The state is stored before the events, so a listener asking IsActivatorHit gets the new
    // answer.
    _isActivatorHit = hit;
    if (hit)
    {
        const Speedometer* meter = _speedometer.Get();
        OnActivatorHit.Invoke(meter != nullptr ? meter->WorldLinearSpeed() : 0.0f);
    }
    else
        OnActivatorUp.Invoke();
}
