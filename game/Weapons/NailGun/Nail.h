#pragma once
// One pooled nail of a nail gun: launched as a rigid body, it sticks in the first decoration or character it
// touches, pushes that body, and then follows it without being parented to it, so it is never destroyed with
// it and hides while its target's object is switched off (a pedestrian back in its pool). Owned by a
// NailObjectPool that hands it out again; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <array>
#include <vector>

namespace Engine
{
class Collider;
class ParticleSystem;
class Renderer;
class Rigidbody;
class Transform;
} // namespace Engine

class Nail final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Launches the nail from the point's pose along its forward direction; the force acts over one step.
    void SetupNail(const Engine::Transform& shootingPosition, float shootForce);
    // Sticks the nail in what it touched.
    void Stuck(Engine::Collider& col);

    bool IsStuck() const { return _isStuck; }
    // What the nail is stuck in; null while flying or when that went away.
    Engine::Transform* StuckTo() const { return _target.Get(); }

private:
    void CollectColliders();
    void SetCollidersEnabled(bool enabled);
    void SetHidden(bool hidden);

    bool _isStuck = false;
    Engine::Ref<Engine::Rigidbody> _rb;
    int _hitLayers = -1;
    Engine::Ref<Engine::ParticleSystem> _hitFX;
    int _stuckMask = 0;
    // The contact test's buffer, made with the nail so a step allocates nothing.
    std::array<Engine::Collider*, 3> _cachedCols{};
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    bool _collidersKnown = false;
    bool _hidden = false;

    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _offset{0.0f};
    Engine::Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
