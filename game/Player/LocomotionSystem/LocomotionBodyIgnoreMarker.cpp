/*
 * Makes an object's colliders ignore the player body's two capsules. Awake finds the body in the
 * scene, and Start collects the colliders and passes each one to it.
 */
#include "Player/LocomotionSystem/LocomotionBodyIgnoreMarker.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

using Velmora::VR::Locomotion::LocomotionBodyIgnoreMarker;
BIRDTOWN_REGISTER_COMPONENT(LocomotionBodyIgnoreMarker)

namespace Velmora::VR::Locomotion
{

void LocomotionBodyIgnoreMarker::Awake()
{
    _locomotion = GetScene().FindObjectOfType<Locomotion>();
}

void LocomotionBodyIgnoreMarker::Start()
{
    // Collected once, so colliders added or activated later are not covered. Without a body in the
    // scene the list is still filled but nothing is ignored.
    _colliders.clear();
    for (Engine::Collider* collider : GetGameObject().GetComponentsInChildren<Engine::Collider>(false))
        _colliders.emplace_back(collider);
    Locomotion* locomotion = _locomotion.Get();
    if (locomotion == nullptr)
        return;
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        if (Engine::Collider* c = collider.Get())
            locomotion->IgnoreBodyCollider(*c);
}

} // namespace Velmora::VR::Locomotion
