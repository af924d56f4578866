#include "Police/Vehicles/VehicleLogic.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "NPC/Splines/SplinePoint.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(VehicleLogic)

VehicleLogic::~VehicleLogic() = default;

void VehicleLogic::Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem* gameplayEventSystem)
{
    _distanceCheckSystem = distanceCheckSystem;
    _gameplayEventSystem = gameplayEventSystem;
}

void VehicleLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("speedLerp", speedLerp);
    archive.Field("splinePoint", splinePoint);
    archive.Field("_rb", _rb);
    archive.Field("_wheels", _wheels);
    archive.Field("_wheelRotationSpeed", _wheelRotationSpeed);
    archive.Field("_rideArea", _rideArea);
    archive.Field("_obstacleArea", _obstacleArea);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_obstacleAgentType", _obstacleAgentType);
    archive.Field("speedAcceleration", speedAcceleration);
    archive.Field("delayToStop", delayToStop);
}

void VehicleLogic::OnEnable()
{
    if (_distanceCheckSystem == nullptr)
        return;
    _inAreaConnection = _distanceCheckSystem->OnAgentInArea.Subscribe(
        [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentInArea(agent, area); });
    _leaveAreaConnection = _distanceCheckSystem->OnAgentLeaveArea.Subscribe(
        [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentLeaveArea(agent, area); });
}

void VehicleLogic::OnDisable()
{
    _inAreaConnection = {};
    _leaveAreaConnection = {};
    if (_playerAgentsRiding > 0 && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_rb.Get());
    _playerAgentsRiding = 0;
}

void VehicleLogic::Start()
{
    StartRoutine(StartSequence());
}

void VehicleLogic::Initialize(Platform::SplineContainer& splineContainer, float offset)
{
    SplinePoint* point = splinePoint.Get();
    if (point == nullptr)
    {
        Engine::Log::Error("[VehicleLogic] '{}' has no spline point", GetGameObject().GetName());
        return;
    }
    point->Initialize(splineContainer, offset, 0.0f);
    _isInitialized = true;
}

Engine::Routine VehicleLogic::StartSequence()
{
    if (!_isInitialized)
    {
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
    // A car nobody initialised has no spline: it stays parked rather than joining the job with nothing.
    SplinePoint* point = splinePoint.Get();
    if (!_isInitialized || point == nullptr)
    {
        Engine::Log::Warning("[VehicleLogic] '{}' was not initialised and stays parked", GetGameObject().GetName());
        co_return;
    }
    point->Activate();
    Engine::WaitForNextFrame first;
    co_await first;
    Engine::WaitForNextFrame second;
    co_await second;
    const Engine::Vector3 start = point->LastValidPosition();
    const Engine::Quaternion facing = point->LastValidQuaternion();
    GetTransform().SetPositionAndRotation(start, facing);
    if (Engine::Rigidbody* rb = _rb.Get())
    {
        rb->SetPosition(start);
        rb->SetRotation(facing);
    }
    // The wheels spin in place under the car, whatever they were parented to in the template.
    for (const auto& wheel : _wheels)
        if (Engine::Transform* w = wheel.Get())
            w->SetParent(&GetTransform(), true);
    Engine::WaitForNextFrame third;
    co_await third;
    _canAffectPlayer = true;
    IsActive = true;
    _canMove = _detectedObstacles.empty();
    if (!_canMove)
        point->Deactivate();
}

void VehicleLogic::FixedUpdate()
{
    if (!_isInitialized || !IsActive)
        return;
    SplinePoint* point = splinePoint.Get();
    Engine::Rigidbody* rb = _rb.Get();
    if (point == nullptr || rb == nullptr)
        return;
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    Engine::Vector3 target;
    Engine::Quaternion rotation;
    point->LastValidTransform(target, rotation);
    const float now = GetWorld().GetTime().TimeSinceLevelLoad();
    const float goal = _canMove || now - _stopMovingTime <= delayToStop ? speedLerp : 0.0f;
    _targetSpeed += (goal - _targetSpeed) * std::clamp(speedAcceleration * dt, 0.0f, 1.0f);
    const Engine::Vector3 from = rb->GetPosition();
    rb->MovePosition(from + (target - from) * std::clamp(_targetSpeed * dt, 0.0f, 1.0f));
    rb->MoveRotation(rotation);
    const float degrees = _wheelRotationSpeed * _targetSpeed * dt;
    for (const auto& wheel : _wheels)
        if (Engine::Transform* w = wheel.Get())
            w->Rotate(Engine::Vector3(degrees, 0.0f, 0.0f), Engine::Space::Self);
}

bool VehicleLogic::IsPlayer(const DistanceCheckAgent& agent) const
{
    return agent.agentType == _playerAgentType;
}

void VehicleLogic::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!IsActive)
        return;
    // The player may carry several agents: the ride starts with the first inside and ends with the last out.
    if (&area == _rideArea.Get() && IsPlayer(agent) && _canAffectPlayer && _playerAgentsRiding++ == 0 &&
        _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformEntered(_rb.Get());
    CheckForObstacles(agent, area, true);
}

void VehicleLogic::OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!IsActive)
        return;
    if (&area == _rideArea.Get() && IsPlayer(agent) && _playerAgentsRiding > 0 && --_playerAgentsRiding == 0 &&
        _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_rb.Get());
    CheckForObstacles(agent, area, false);
}

void VehicleLogic::CheckForObstacles(DistanceCheckAgent& agent, DistanceCheckArea& area, bool onEnter)
{
    if (&area != _obstacleArea.Get())
        return;
    const int type = agent.agentType.Value;
    if (type < 0 || type > 127 || !_obstacleAgentType.HasFlagByIndex(type))
        return;
    auto listed = std::find_if(_detectedObstacles.begin(), _detectedObstacles.end(),
                               [&](const Engine::Ref<DistanceCheckAgent>& a) { return a.Get() == &agent; });
    SplinePoint* point = splinePoint.Get();
    if (onEnter)
    {
        if (listed != _detectedObstacles.end())
            return;
        _detectedObstacles.emplace_back(&agent);
        // The follower waits where it is; the car closes on it for a moment, then eases to a stop.
        if (point != nullptr)
            point->Deactivate();
        _canMove = false;
        _stopMovingTime = GetWorld().GetTime().TimeSinceLevelLoad();
        return;
    }
    if (listed != _detectedObstacles.end())
        _detectedObstacles.erase(listed);
    // Agents destroyed while inside never leave: forget them too.
    std::erase_if(_detectedObstacles, [](const Engine::Ref<DistanceCheckAgent>& a) { return !a; });
    if (_detectedObstacles.empty() && IsActive)
    {
        if (point != nullptr)
            point->Activate();
        _canMove = true;
    }
}
