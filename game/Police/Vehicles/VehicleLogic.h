#pragma once
// A traffic car: its kinematic body closes on its own spline follower every physics step, so the car drives
// the road spline it was initialised on. It stops while obstacle agents (pedestrians) are in its obstacle
// area, and announces itself as a moving platform while the player is in its ride area. Initialised by the
// TrafficController at the start of the scene. On the car's root object; main thread only.

#include "GeneralTools/ScriptableEnum/BitFlags.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

namespace Platform
{
class SplineContainer;
}

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;
class SplinePoint;

class VehicleLogic final : public Engine::Behaviour
{
public:
    ~VehicleLogic() override;

    void Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Binds the follower to the road at `offset` (a fraction of the spline); the car starts from there.
    void Initialize(Platform::SplineContainer& splineContainer, float offset);

    SplinePoint* GetSplinePoint() const { return splinePoint.Get(); }
    bool IsInitialized() const { return _isInitialized; }
    bool CanMove() const { return _canMove; }
    int ObstacleCount() const { return static_cast<int>(_detectedObstacles.size()); }
    // The current follow rate (per second).
    float TargetSpeed() const { return _targetSpeed; }

    // Drives and reacts; false while starting.
    bool IsActive = false;

    // Follow rate while the car may move (per second).
    float speedLerp = 10.0f;
    Engine::Ref<SplinePoint> splinePoint;
    // How fast the follow rate approaches its goal (per second).
    float speedAcceleration = 2.5f;
    // Seconds a stopped car keeps its follow rate before it fades to 0.
    float delayToStop = 1.5f;

private:
    Engine::Routine StartSequence();
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void CheckForObstacles(DistanceCheckAgent& agent, DistanceCheckArea& area, bool onEnter);
    bool IsPlayer(const DistanceCheckAgent& agent) const;

    Engine::Ref<Engine::Rigidbody> _rb;
    std::vector<Engine::Ref<Engine::Transform>> _wheels;
    // Degrees per unit of follow rate and second.
    float _wheelRotationSpeed = 10.0f;
    Engine::Ref<DistanceCheckArea> _rideArea;
    Engine::Ref<DistanceCheckArea> _obstacleArea;
    CheckAgentType _playerAgentType;
    BitFlags _obstacleAgentType;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::EventConnection _inAreaConnection;
    Engine::EventConnection _leaveAreaConnection;
    bool _isInitialized = false;
    bool _canAffectPlayer = false;
    bool _canMove = false;
    // The player's agents now inside the ride area.
    int _playerAgentsRiding = 0;
    // Seconds since the level loaded when the car last had to stop.
    float _stopMovingTime = 0.0f;
    float _targetSpeed = 0.0f;
    std::vector<Engine::Ref<DistanceCheckAgent>> _detectedObstacles;
};
