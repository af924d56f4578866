#pragma once
// Places its object every physics step at the tracked hand position, or, when a sphere cast from the hand
// toward that position meets a surface first, just in front of that surface. Main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine

namespace Velmora::VR::Locomotion
{

class ClosestSurfacePointController final : public Engine::Behaviour
{
public:
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    int layersToCheck = 0;
    int layersToIgnore = 0;
    float offset = 0.0f;        // metres kept in front of the surface
    float raycastRadius = 0.0f; // metres
    Engine::Ref<Engine::Transform> handTransform;
    Engine::Ref<Engine::Transform> rawInputTransform;
    Engine::Ref<Engine::Collider> visualHandCollider;
};

} // namespace Velmora::VR::Locomotion
