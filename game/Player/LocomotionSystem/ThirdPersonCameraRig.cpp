#include "Player/LocomotionSystem/ThirdPersonCameraRig.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

using Velmora::VR::Locomotion::ThirdPersonCameraRig;
BIRDTOWN_REGISTER_COMPONENT(ThirdPersonCameraRig)

namespace Velmora::VR::Locomotion
{

void ThirdPersonCameraRig::Serialize(Engine::Archive& archive)
{
    archive.Field("pivot", _pivot);
    archive.Field("offset", _offset);
    archive.Field("followSharpness", _followSharpness);
    archive.Field("collisionRadius", _collisionRadius);
    archive.Field("collisionMask", _collisionMask);
}

void ThirdPersonCameraRig::Start()
{
    // Without a pivot in the data the rig follows the player's camera pivot.
    if (_pivot.Get() == nullptr)
        if (Locomotion* player = GetScene().FindObjectOfType<Locomotion>())
            _pivot = player->PlayerCamera();
    SnapToTarget();
}

Engine::Vector3 ThirdPersonCameraRig::WantedPosition() const
{
    Engine::Transform* pivot = _pivot.Get();
    if (pivot == nullptr)
        return GetTransform().GetPosition();
    const Engine::Vector3 origin = pivot->GetPosition();
    return PulledIn(origin, origin + pivot->GetRotation() * _offset);
}

float ThirdPersonCameraRig::ClearanceRadius() const
{
    const auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (camera == nullptr || camera->Orthographic())
        return _collisionRadius;
    const float nearPlane = camera->NearClipPlane();
    const float halfHeight = nearPlane * std::tan(camera->FieldOfView() * 0.5f * Engine::Mathf::Deg2Rad);
    const float halfWidth = halfHeight * camera->Aspect();
    return std::max(_collisionRadius,
                    std::sqrt(nearPlane * nearPlane + halfHeight * halfHeight + halfWidth * halfWidth));
}

Engine::Vector3 ThirdPersonCameraRig::PulledIn(const Engine::Vector3& origin, const Engine::Vector3& to) const
{
    const Engine::Vector3 toWanted = to - origin;
    const float distance = Engine::Magnitude(toWanted);
    if (_collisionMask == 0 || distance < 0.00001f)
        return to;
    const Engine::Vector3 direction = toWanted / distance;
    const Engine::QueryFilter solid{_collisionMask, Engine::QueryTriggerInteraction::Ignore};
    const float radius = ClearanceRadius();
    float reach = distance;
    // The sweep lists what already touches its sphere at the pivot first, at distance 0 on whichever side it
    // lies. What touches it on the far side from the camera (a post the bird walks into, a wall it flies into)
    // is not in the camera's way; what touches it on the camera's side (a wall at the bird's back), or holds the
    // pivot itself, leaves the camera no room. The hits come nearest first; a list full of touches at the start
    // leaves no room to judge.
    std::array<Engine::RaycastHit, 8> hits;
    const auto found = std::span(hits).first(static_cast<size_t>(
        Engine::Physics::SphereCastNonAlloc(*this, origin, radius, direction, hits, distance, solid)));
    const auto stops = [&](const Engine::RaycastHit& h)
    {
        if (h.distance > 0.0f)
            return true;
        const Engine::Vector3 toTouch = h.collider.Get()->ClosestPoint(origin) - origin;
        return Engine::Dot(toTouch, direction) > 0.0f || Engine::SqrMagnitude(toTouch) < 1e-10f;
    };
    if (const auto stop = std::find_if(found.begin(), found.end(), stops); stop != found.end())
        reach = std::min(reach, stop->distance);
    else if (found.size() == hits.size())
        reach = 0.0f;
    // A touch let pass may still reach round into the camera's line (a mesh's far side): the ray sees it, and the
    // camera stops its clearance short of the hit.
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(*this, origin, direction, hit, distance, solid))
        reach = std::min(reach, std::max(0.0f, hit.distance - radius));
    return origin + direction * reach;
}

void ThirdPersonCameraRig::SnapToTarget()
{
    Engine::Transform* pivot = _pivot.Get();
    if (pivot == nullptr)
        return;
    GetTransform().SetPositionAndRotation(WantedPosition(), pivot->GetRotation());
}

void ThirdPersonCameraRig::LateUpdate()
{
    Engine::Transform* pivot = _pivot.Get();
    if (pivot == nullptr)
        return;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Frame-rate independent easing; the rotation follows at once so the view matches the steering axes.
    const float t = _followSharpness > 0.0f ? 1.0f - std::exp(-_followSharpness * dt) : 1.0f;
    const Engine::Vector3 origin = pivot->GetPosition();
    const Engine::Vector3 wanted = WantedPosition();
    Engine::Vector3 position = Engine::Lerp(GetTransform().GetPosition(), wanted, t);
    // Eased only outward: where the wanted place is nearer the pivot than the eased one, the camera takes it
    // at once, and the eased place is itself kept clear of walls the pivot moved past.
    if (Engine::SqrMagnitude(wanted - origin) < Engine::SqrMagnitude(position - origin))
        position = wanted;
    else
        position = PulledIn(origin, position);
    GetTransform().SetPositionAndRotation(position, pivot->GetRotation());
}

} // namespace Velmora::VR::Locomotion
