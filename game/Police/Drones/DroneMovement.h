#pragma once
// Moves a drone's PID target, the point its PID follower pushes the body towards, at a set speed each tick of
// the drone's current state: straight at the destination while the line to it is clear (otherwise it reports
// the destination as reached), pushed away from nearby drones, with an optional wandering noise, and turned
// towards the destination or like a separate rotation target. On the drone template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}
class DistanceCheckAgent;
class DroneSensorModule;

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
    // Holds the drone where its body is now.
    void ClearTarget();
    // Null: the PID target turns towards the destination again.
    void SetRotationTarget(Engine::Transform* target);
    void SetUpdateFrequency(float seconds) { _updateFrequency = seconds; }
    void SetSpeed(float speed) { _movementSpeed = speed; }
    void ResetSpeed() { _movementSpeed = _defaultSpeed; }
    float Speed() const { return _movementSpeed; }
    float DefaultSpeed() const { return _defaultSpeed; }

    // One movement step of `delta` seconds, then one rotation step of the PID target.
    void UpdateMovement(float delta);
    void UpdateRotation();

    Engine::Transform* PidTarget() const { return _pidTarget.Get(); }
    Engine::Transform* Destination() const { return _destination.Get(); }

    Engine::Event<> OnDestinationReached;

private:
    bool IsLineClear(const Engine::Vector3& from, const Engine::Vector3& to) const;

    // The body's own transform: the straight-line test starts there and ClearTarget holds the drone there.
    Engine::Ref<Engine::Transform> _body;
    Engine::Ref<Engine::Transform> _pidTarget;
    Engine::Ref<Engine::Transform> _destination;
    Engine::Ref<Engine::Transform> _rotationTarget;
    float _movementSpeed = 1.0f;
    float _defaultSpeed = 1.0f;
    bool _useSeparateTargetForRotation = false;
    // Kept for the path requests of flights around buildings; the straight flight does not read it.
    float _updateFrequency = 1.0f;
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
