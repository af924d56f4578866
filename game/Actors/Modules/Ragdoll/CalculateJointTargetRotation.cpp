/*
 * Stores the object's present rotation, taken relative to the connected body, as the target of its
 * joint.
 */
#include "Actors/Modules/Ragdoll/CalculateJointTargetRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

BIRDTOWN_REGISTER_COMPONENT(CalculateJointTargetRotation)

void CalculateJointTargetRotation::Calculate()
{
    auto* joint = GetComponent<Engine::ConfigurableJoint>();
    if (joint == nullptr)
        return;
    // With no connected body, identity makes the result the plain world rotation.
    Engine::Quaternion connected =
        joint->GetConnectedBody() != nullptr ? joint->GetConnectedBody()->GetRotation() : Engine::Quaternions::Identity;
    joint->targetRotation = Engine::Inverse(connected) * GetTransform().GetRotation();
}
