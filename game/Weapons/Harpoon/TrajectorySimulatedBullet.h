#pragma once
// A launched object that flies on its own simulated ballistic path frame by frame: it integrates its velocity
// under gravity, tests the segment it crossed with a ray and stops where that meets a collider, or gives up after
// a flight time and goes back to the origin it rests under. Its owner (the held harpoon) drives the flight;
// main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine

enum class TrajectorySimulatedBulletState : int32_t
{
    None = 0,
    Fly = 1,
    Hit = 2,
    Return = 3,
};

inline std::span<const std::pair<TrajectorySimulatedBulletState, const char*>> EnumNames(TrajectorySimulatedBulletState)
{
    static constexpr std::pair<TrajectorySimulatedBulletState, const char*> names[] = {
        {TrajectorySimulatedBulletState::None, "None"},
        {TrajectorySimulatedBulletState::Fly, "Fly"},
        {TrajectorySimulatedBulletState::Hit, "Hit"},
        {TrajectorySimulatedBulletState::Return, "Return"},
    };
    return names;
}

class TrajectorySimulatedBullet : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDisable() override;

    // Launches from the origin's pose along its forward direction; false unless at rest.
    bool Launch(const Engine::Transform& origin, float launchSpeed);
    // One flight step of the frame's length; true exactly on the step that hits.
    bool SimulateTrajectory(float maxTime, int hitMask, std::span<Engine::Collider* const> ignoreColliders = {});
    // Back under the origin at once, from any state.
    void ResetToOrigin();
    void EnableColliders(bool enable);

    Engine::Transform& BulletTransform() const;
    const Engine::Vector3& Velocity() const { return _velocity; }
    TrajectorySimulatedBulletState State() const { return _state; }
    const Engine::RaycastHit& RaycastHit() const { return _raycastHit; }

    Engine::Event<> OnDisableAction;
    Engine::Event<> OnReturnToOrigin;

private:
    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::Transform> _origin;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Vector3 _velocity{0.0f};
    TrajectorySimulatedBulletState _state = TrajectorySimulatedBulletState::None;
    float _currentFlightTime = 0.0f;
    Engine::RaycastHit _raycastHit;
};
