/*
 * Collects both paws' colliders once in Awake, then turns off contacts pair by pair between them
 * and each collider handed in. A call before Awake finds the lists empty and has no effect, and
 * colliders added to a paw later are not covered.
 */
#include "GrabSystem/CollisionFeedback/HandsColliders.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(HandsColliders)

namespace
{
// A parent that is not set gives an empty list, so that paw is left out.
std::vector<Engine::Ref<Engine::Collider>> CollidersUnder(const Engine::Ref<Engine::GameObject>& parent)
{
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    if (const Engine::GameObject* object = parent.Get())
        for (Engine::Collider* collider : object->GetComponentsInChildren<Engine::Collider>())
            colliders.emplace_back(collider);
    return colliders;
}
} // namespace

void HandsColliders::Awake()
{
    _leftHandColliders = CollidersUnder(_leftHandCollidersParent);
    _rightHandColliders = CollidersUnder(_rightHandCollidersParent);
}

void HandsColliders::IgnoreCollision(Engine::Collider& collider)
{
    // Each pair is set on its own: one collider against two paws of three colliders makes six
    // calls.
    for (const auto* hand : {&_leftHandColliders, &_rightHandColliders})
        for (const Engine::Ref<Engine::Collider>& own : *hand)
            if (Engine::Collider* c = own.Get())
                Engine::Physics::IgnoreCollision(collider, *c, true);
}

void HandsColliders::IgnoreCollision(const std::vector<Engine::Collider*>& colliders)
{
    // Null entries are passed over, so callers need not filter their list.
    for (Engine::Collider* collider : colliders)
        if (collider != nullptr)
            IgnoreCollision(*collider);
}

void HandsColliders::Serialize(Engine::Archive& archive)
{
    archive.Field("_leftHand", _leftHand);
    archive.Field("_rightHand", _rightHand);
    archive.Field("_leftHandCollidersParent", _leftHandCollidersParent);
    archive.Field("_rightHandCollidersParent", _rightHandCollidersParent);
}

} // namespace Velmora::VR
