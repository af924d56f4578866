#pragma once
// Put on objects the bird's body must pass through: at start its colliders (and those of its active
// descendants) stop touching the body's two capsules. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
}

namespace Velmora::VR::Locomotion
{

class Locomotion;

class LocomotionBodyIgnoreMarker final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Start() override;

private:
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Ref<Locomotion> _locomotion;
};

} // namespace Velmora::VR::Locomotion
