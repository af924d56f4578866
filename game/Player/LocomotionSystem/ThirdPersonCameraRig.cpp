#include "Player/LocomotionSystem/ThirdPersonCameraRig.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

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
    Engine::RaycastHit hit;
    if (Engine::Physics::SphereCast(*this, origin, radius, direction, hit, distance, solid))
        reach = std::min(reach, hit.distance);
    // A sweep that starts touching a wall (the bird pressed against it) does not see that wall: the ray does,
    // and the camera then stops its clearance short of the hit.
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
