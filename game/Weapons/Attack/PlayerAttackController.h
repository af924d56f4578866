#pragma once
// The bird's melee hit: every hit receiver in a sphere around the hit origin and within a cone around its
// forward gets a small hit. A component on the bird, bound by PlayerInstaller; the attack service calls DoHit.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine
class Pickup;

class PlayerAttackController final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // `pickup` is the held item (it is the hit's invoker) or null.
    void DoHit(Pickup* pickup);

    Engine::Ref<Engine::Transform> hitOrigin;
    float radius = 1.0f;
    // Degrees, 0 to 180: the half-angle of the cone.
    float angle = 60.0f;
    float hitForce = 1.0f;
    int32_t damage = 1;
    int hitMask = -1;

private:
    // Filled by the sphere query; allocated once with the controller.
    std::array<Engine::Collider*, 30> _results{};
};
