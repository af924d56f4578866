#pragma once
// An agent's local-avoidance controller: while enabled it is an agent of its scene's
// PathFindingService simulator. Its owner gives it a target point with a speed, and asks for the
// movement of a position over a time, which bends around the other agents near it (straight at
// the target when none is). The owner moves the body; the controller never does. Main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <limits>

namespace Platform
{

class PathFindingService;

class RvoController : public Engine::Behaviour
{
public:
    float radius = 0.4f; // metres
    // Locked agents do not avoid; others go around them.
    bool locked = false;

    // Optional: without it the controller uses the first service of its scene.
    void Construct(PathFindingService* service);

    // Head for `point` at `speed` (m/s, at most `maxSpeed`), slowing down within a metre of
    // `endOfPath` (a point at infinity: never).
    void SetTarget(const Engine::Vector3& point, float speed, float maxSpeed,
                   const Engine::Vector3& endOfPath = Engine::Vector3(std::numeric_limits<float>::infinity()));
    // The movement of `position` (world) over `deltaTime` seconds: XZ only, y 0.
    Engine::Vector3 CalculateMovementDelta(const Engine::Vector3& position, float deltaTime);
    // The velocity the simulator chose last (XZ, y 0).
    Engine::Vector3 Velocity() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    PathFindingService* Service();
    Engine::Vector2 Wish(const Engine::Vector2& position) const;

    Engine::Ref<PathFindingService> _service;
    int _agent = -1;
    Engine::Vector3 _target{0.0f};
    Engine::Vector3 _endOfPath{std::numeric_limits<float>::infinity()};
    float _speed = 0.0f;
    float _maxSpeed = 0.0f;
};

} // namespace Platform
