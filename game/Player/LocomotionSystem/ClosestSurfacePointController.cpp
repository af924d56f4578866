/*
 * Moves its own object, each physics step, to a point between the hand and the tracked input that
 * stays in front of blocking surfaces. FixedUpdate recomputes the position from the two transforms
 * without keeping state between steps.
 */
#include "Player/LocomotionSystem/ClosestSurfacePointController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::ClosestSurfacePointController;
BIRDTOWN_REGISTER_COMPONENT(ClosestSurfacePointController)

namespace Velmora::VR::Locomotion
{

void ClosestSurfacePointController::Serialize(Engine::Archive& archive)
{
    archive.Field("layersToCheck", layersToCheck);
    archive.Field("layersToIgnore", layersToIgnore);
    archive.Field("offset", offset);
    archive.Field("raycastRadius", raycastRadius);
    archive.Field("handTransform", handTransform);
    archive.Field("rawInputTransform", rawInputTransform);
    archive.Field("visualHandCollider", visualHandCollider);
}

void ClosestSurfacePointController::FixedUpdate()
{
    const Engine::Transform* hand = handTransform.Get();
    const Engine::Transform* raw = rawInputTransform.Get();
    if (hand == nullptr || raw == nullptr)
        return;
    const Engine::Vector3 start = hand->GetPosition();
    const Engine::Vector3 tracked = raw->GetPosition();
    const Engine::Vector3 dir = Engine::Normalize(tracked - start);
    const float dist = Engine::Distance(tracked, start);
    Engine::RaycastHit hit;
    // The distance test comes first so that no cast is made along the direction of a zero vector.
    // A hit on a layer in layersToIgnore counts as no hit: layer 8 is tested as bit 256.
    if (dist > 0.0f && Engine::Physics::SphereCast(*this, start, raycastRadius, dir, hit, dist, {layersToCheck}))
        if (const Engine::Collider* struck = hit.collider.Get();
            struck != nullptr && (layersToIgnore & (1 << struck->GetGameObject().GetLayer())) == 0)
        {
            // Backs off along the cast: moving along +x with a hit at x = 0.6 and an offset of
            // 0.05, the object lands at 0.55.
            GetTransform().SetPosition(hit.point - dir * offset);
            return;
        }
    GetTransform().SetPosition(tracked);
}

} // namespace Velmora::VR::Locomotion
