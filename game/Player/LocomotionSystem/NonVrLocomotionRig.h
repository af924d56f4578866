#pragma once
// The playable bird's rig, on the bird's head object: the head stands for the bird's eyes (position and
// facing), and GroundPoint is where the body probes for ground. Scene data; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Velmora::VR::Locomotion
{

class NonVrLocomotionRig final : public Engine::Behaviour
{
public:
    Engine::Transform* GroundPoint() const { return _groundPoint.Get(); }
    Engine::Transform& Head() const { return GetTransform(); }

    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Transform> _groundPoint;
};

} // namespace Velmora::VR::Locomotion
