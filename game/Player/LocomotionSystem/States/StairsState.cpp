/*
 * Holds the body on marked stairs by overriding values that belong to Locomotion and its belly
 * capsule. A fresh pass of the entry test saves the hand multiplier, belly radius and surface, the
 * update overrides them, and the exit writes the saved values back. The exit therefore depends on
 * an entry test having passed before it.
 */
#include "Player/LocomotionSystem/States/StairsState.h"

#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"
#include "Player/LocomotionSystem/States/StairsMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::States::StairsState;
BIRDTOWN_REGISTER_COMPONENT(StairsState)

namespace Velmora::VR::Locomotion::States
{

void StairsState::Serialize(Engine::Archive& archive)
{
    archive.Field("stairsLayerMask", _stairsLayerMask);
    archive.Field("stairsDrag", _stairsDrag);
    archive.Field("handsColliderMultiplier", _handsColliderMultiplier);
    archive.Field("gravityPower", _gravityPower);
}

bool StairsState::CanEnterState(const Engine::Vector2& /*input*/)
{
    NonVrLocomotionRig* rig = _locomotion->Rig();
    if (rig == nullptr)
        return false;
    const float length = _locomotion->ScaledColliderHeight() * _locomotion->ScaleFactor();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(*this, rig->GetTransform().GetPosition(), -Engine::Vectors::Up, hit, length,
                                  {_stairsLayerMask}))
        return false;
    Engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr || collider->GetGameObject().GetComponent<StairsMarker>() == nullptr)
        return false;
    // While active, skip the captures below: they would save the overridden multiplier and the
    // zero radius, and OnExit would then restore those.
    if (IsCanEnterOrActive)
        return true;
    _handRadiusMultiplierBefore = _locomotion->HandsRadiusMultiplier;
    if (Engine::CapsuleCollider* belly = _locomotion->BellyCollider())
        _colliderRadius = belly->GetRadius();
    _detectedSurface = &collider->GetTransform();
    return true;
}

void StairsState::OnUpdate(const Engine::Vector2& /*input*/)
{
    _locomotion->HandsRadiusMultiplier = _handsColliderMultiplier;
    _locomotion->SetDrag(_stairsDrag);
    // Downward gravity has a negative y, so g comes out positive: -9.81 with power 2 gives 19.62.
    const float g = _gravityPower * -_locomotion->DefaultGravity().y;
    if (Engine::Rigidbody* body = _locomotion->Rigidbody())
    {
        const Engine::Transform* surface = _detectedSurface.Get();
        const Engine::Vector3 surfaceUp = surface != nullptr ? surface->Up() : Engine::Vectors::Up;
        // On a level surface the two forces cancel. With the surface's up axis leaning 30 degrees
        // and g at 19.62, they leave about 9.8 sideways against the lean and 2.6 upward.
        body->AddForce(-surfaceUp * g, Engine::ForceMode::Force);
        body->AddForce(Engine::Vectors::Up * g, Engine::ForceMode::Force);
    }
    if (Engine::CapsuleCollider* belly = _locomotion->BellyCollider())
        belly->SetRadius(0.0f);
}

void StairsState::OnExit()
{
    _locomotion->HandsRadiusMultiplier = _handRadiusMultiplierBefore;
    if (Engine::CapsuleCollider* belly = _locomotion->BellyCollider())
        belly->SetRadius(_colliderRadius);
    _locomotion->RestoreDrag();
}

} // namespace Velmora::VR::Locomotion::States
