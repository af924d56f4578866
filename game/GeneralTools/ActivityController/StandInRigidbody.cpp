/*
 * Setting a non-zero linear or angular velocity wakes the body, while a zero one is stored and
 * leaves the sleep state unchanged.
 */
#include "GeneralTools/ActivityController/StandInRigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(StandInRigidbody)

void StandInRigidbody::SetVelocity(const Engine::Vector3& velocity)
{
    _velocity = velocity;
    if (velocity != Engine::Vector3(0.0f))
        _sleeping = false;
}

void StandInRigidbody::SetAngularVelocity(const Engine::Vector3& angularVelocity)
{
    _angularVelocity = angularVelocity;
    if (angularVelocity != Engine::Vector3(0.0f))
        _sleeping = false;
}
