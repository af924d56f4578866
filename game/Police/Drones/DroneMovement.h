#pragma once
// Moves a drone's PID target, the point its PID follower pushes the body towards, at a set speed each tick of
// the drone's current state: along the corners of a path round the buildings once the path-finding platform
// has delivered one, otherwise straight at the destination while the line to it is clear (and else it reports
// the destination as reached), pushed away from nearby drones, with an optional wandering noise, and turned
// towards the destination or like a separate rotation target. On the drone template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine
{
class Transform;
}
namespace Platform
{
class Path;
class Seeker;
} // namespace Platform
class DistanceCheckAgent;
class DroneSensorModule;
struct MayhemBalanceValueFloat;

class DroneMovement final : public Velmora::Actors::ActorModuleOf<DroneMovement>
{
public:
    // The push away from one drone at `offset` (PID target minus that drone): zero beyond `radius`, growing to
    // `radius` metres as the drones meet.
    static Engine::Vector3 AvoidancePush(const Engine::Vector3& offset, float radius);

    void Construct(DroneSensorModule* sensorModule);
    void InitializeModule() override;
    void Serialize(Engine::Archive& archive) override;

    // Follows `target` as it moves.
    void SetTarget(Engine::Transform& target);
    // A fixed point in the world.
    void SetTarget(const Engine::Vector3& position);
    // Holds the drone where its body is now, and drops the current path.
    void ClearTarget();
    // Null: the PID target turns towards the destination again.
    void SetRotationTarget(Engine::Transform* target);
    void SetUpdateFrequency(float seconds) { _updateFrequency = seconds; }
    void SetSpeed(float speed) { _movementSpeed = speed; }
    void ResetSpeed() { _movementSpeed = _defaultSpeed; }
    // The mayhem balance sets the speed to return to, and the speed itself unless another is held.
    void OverrideSpeed(const MayhemBalanceValueFloat& row);
    float Speed() const { return _movementSpeed; }
    float DefaultSpeed() const { return _defaultSpeed; }

    // Seconds between path requests; negative: no path is requested.
    float UpdateFrequency() const { return _updateFrequency; }

    // Asks the path seeker for a path from the PID target to the destination; the result replaces the current
    // path when it arrives, read from its second corner.
    void RecalculatePath();
    // A delivered path: one with fewer than two nodes or corners counts as none.
    void OnPathCompleted(const Platform::Path& path);
    bool HasPath() const { return !_pathCorners.empty(); }
    const std::vector<Engine::Vector3>& PathCorners() const { return _pathCorners; }
    int CurrentPathPointIndex() const { return _currentPathPointIndex; }

    // One movement step of `delta` seconds, then one rotation step of the PID target.
    void UpdateMovement(float delta);
    void UpdateRotation();

    Engine::Transform* PidTarget() const { return _pidTarget.Get(); }
    Engine::Transform* Destination() const { return _destination.Get(); }

    Engine::Event<> OnDestinationReached;

private:
    bool IsLineClear(const Engine::Vector3& from, const Engine::Vector3& to) const;
    void DropPath();

    // The body's own transform: the straight-line test starts there and ClearTarget holds the drone there.
    Engine::Ref<Engine::Transform> _body;
    Engine::Ref<Engine::Transform> _pidTarget;
    Engine::Ref<Engine::Transform> _destination;
    Engine::Ref<Engine::Transform> _rotationTarget;
    float _movementSpeed = 1.0f;
    float _defaultSpeed = 1.0f;
    bool _useSeparateTargetForRotation = false;
    Engine::Ref<Platform::Seeker> _pathfinder;
    float _updateFrequency = 1.0f;
    float _elapsedTime = 0.0f;
    // The current path's corners in the world, empty without one; the drone flies them at its destination's
    // height, since the grid's corners lie on the ground.
    std::vector<Engine::Vector3> _pathCorners;
    int _currentPathPointIndex = 0;
    float _minDistanceToPoint = 1.0f;
    int _obstacleLayer = 0;
    float _avoidanceRadius = 2.0f;
    bool _isAddNoise = false;
    Engine::Vector3 _noiseValue{0.0f};
    Engine::Vector2 _noiseFrequency{1.0f, 3.0f};
    float _noiseTimer = 0.0f;
    float _noiseStrength = 0.25f;
    DroneSensorModule* _sensorModule = nullptr;
};
