#include "Player/LocomotionSystem/ThirdPersonCameraRig.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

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
    const Engine::Vector3 wanted = origin + pivot->GetRotation() * _offset;
    const Engine::Vector3 toWanted = wanted - origin;
    const float distance = Engine::Magnitude(toWanted);
    Engine::RaycastHit hit;
    if (_collisionMask != 0 && distance > 0.00001f &&
        Engine::Physics::SphereCast(*this, origin, _collisionRadius, toWanted / distance, hit, distance,
                                    {_collisionMask, Engine::QueryTriggerInteraction::Ignore}))
        return origin + toWanted / distance * hit.distance;
    return wanted;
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
    const Engine::Vector3 position = Engine::Lerp(GetTransform().GetPosition(), WantedPosition(), t);
    GetTransform().SetPositionAndRotation(position, pivot->GetRotation());
}

} // namespace Velmora::VR::Locomotion
