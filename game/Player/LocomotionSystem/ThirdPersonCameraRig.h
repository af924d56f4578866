#pragma once
// Keeps the player camera behind the bird: each late frame it takes the pose of the camera pivot (which the
// body yaws and pitches), places the camera at an offset in the pivot's space, pulled in when something
// stands between the pivot and that place, and eases toward it. On the camera object; main thread only.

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

private:
    Engine::Ref<Engine::Transform> _pivot;
    Engine::Vector3 _offset{0.0f, 0.6f, -3.5f}; // metres, in the pivot's space
    float _followSharpness = 12.0f;             // per second; 0 snaps
    float _collisionRadius = 0.2f;              // metres
    int _collisionMask = 0;
};

} // namespace Velmora::VR::Locomotion
