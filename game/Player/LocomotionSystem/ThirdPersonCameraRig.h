#pragma once
// Keeps the player camera behind the bird: each late frame it takes the pose of the camera pivot (which the
// body yaws and pitches), places the camera at an offset in the pivot's space, pulled in when something
// stands between the pivot and that place, and eases toward it. It eases outward only: a wall between the
// pivot and the camera pulls it in at once, so the view never passes through a solid collider, and it
// keeps the near plane's corners off walls. On the camera object; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}

namespace Velmora::VR::Locomotion
{

class ThirdPersonCameraRig final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 100;

    void Start() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    // Snaps to the wanted pose at once (start, teleports).
    void SnapToTarget();
    Engine::Vector3 WantedPosition() const;
    // How far from walls the camera keeps: the set radius, or more where the near plane's corners reach
    // further from the camera than that.
    float ClearanceRadius() const;

private:
    // `to` moved toward the pivot until nothing solid lies between them.
    Engine::Vector3 PulledIn(const Engine::Vector3& origin, const Engine::Vector3& to) const;

    Engine::Ref<Engine::Transform> _pivot;
    Engine::Vector3 _offset{0.0f, 0.6f, -3.5f}; // metres, in the pivot's space
    float _followSharpness = 12.0f;             // per second; 0 snaps
    float _collisionRadius = 0.2f;              // metres
    int _collisionMask = 0;
};

} // namespace Velmora::VR::Locomotion
