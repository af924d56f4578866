/*
 * Steers the drone by moving a PID target, never the body itself, which the PID follower brings
 * along. Callers place the destination with SetTarget, and UpdateMovement steps the PID target
 * towards it, along path corners when the seeker has delivered a path and straight when it has
 * not. Paths arrive through a callback, which replaces the corner list and its index together.
 * Neighbouring drones and noise bend the point aimed at, and the speed limit is applied last.
 * UpdateRotation turns the same PID target separately.
 */
#include "Police/Drones/DroneMovement.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "Police/Balance/MayhemBalanceValueFloat.h"
#include "Police/Drones/DroneSensorModule.h"

#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/Seeker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DroneMovement)

Engine::Vector3 DroneMovement::AvoidancePush(const Engine::Vector3& offset, float radius)
{
    const float distance = Engine::Magnitude(offset);
    if (distance > radius)
        return Engine::Vector3(0.0f);
    // Two drones on the same spot have no direction to part in; up is as good as any and keeps them flying.
    const Engine::Vector3 away = distance > Engine::NormalizeEpsilon ? offset / distance : Engine::Vectors::Up;
    // The push fades evenly with distance: radius 5 and offset (3, 0, 0) give (2, 0, 0), the edge
    // gives zero and the same spot gives the full 5 upwards.
    return away * (radius - distance);
}

void DroneMovement::Construct(DroneSensorModule* sensorModule)
{
    _sensorModule = sensorModule;
}

void DroneMovement::InitializeModule()
{
    // OverrideSpeed tells a held speed from a normal one by comparing with this value, so it has
    // to be taken while the movement speed is still the normal one.
    _defaultSpeed = _movementSpeed;
}

void DroneMovement::Serialize(Engine::Archive& archive)
{
    archive.Field("_body", _body);
    archive.Field("_pathfinder", _pathfinder);
    archive.Field("_pidTarget", _pidTarget);
    archive.Field("_destination", _destination);
    archive.Field("_movementSpeed", _movementSpeed);
    archive.Field("_updateFrequency", _updateFrequency);
    archive.Field("_minDistanceToPoint", _minDistanceToPoint);
    archive.Field("_obstacleLayer", _obstacleLayer);
    archive.Field("_avoidanceRadius", _avoidanceRadius);
    archive.Field("_isAddNoise", _isAddNoise);
    archive.Field("_noiseFrequency", _noiseFrequency);
    archive.Field("_noiseStrength", _noiseStrength);
}

void DroneMovement::SetTarget(Engine::Transform& target)
{
    Engine::Transform* destination = _destination.Get();
    if (destination == nullptr)
        return;
    // Hanging the destination under the target makes it follow a moving target with no further
    // calls. Path corners already found stay in use until the next path arrives.
    if (destination->GetParent() != &target)
        destination->SetParent(&target);
    destination->SetLocalPosition(Engine::Vector3(0.0f));
}

void DroneMovement::SetTarget(const Engine::Vector3& position)
{
    Engine::Transform* destination = _destination.Get();
    if (destination == nullptr)
        return;
    if (destination->GetParent() != &GetTransform())
        destination->SetParent(&GetTransform());
    destination->SetPosition(position);
}

void DroneMovement::ClearTarget()
{
    Engine::Transform* destination = _destination.Get();
    Engine::Transform* pidTarget = _pidTarget.Get();
    if (destination == nullptr || pidTarget == nullptr)
        return;
    destination->SetParent(&GetTransform());
    if (const Engine::Transform* body = _body.Get())
        pidTarget->SetPosition(body->GetPosition());
    destination->SetPosition(pidTarget->GetPosition());
    DropPath();
}

void DroneMovement::DropPath()
{
    _pathCorners.clear();
    _currentPathPointIndex = 0;
}

void DroneMovement::RecalculatePath()
{
    Platform::Seeker* seeker = _pathfinder.Get();
    const Engine::Transform* pidTarget = _pidTarget.Get();
    const Engine::Transform* destination = _destination.Get();
    if (seeker == nullptr || pidTarget == nullptr || destination == nullptr)
        return;
    seeker->StartPath(pidTarget->GetPosition(), destination->GetPosition(),
                      [this](Platform::Path& path) { OnPathCompleted(path); });
}

void DroneMovement::OnPathCompleted(const Platform::Path& path)
{
    // The index belongs to the path it counts along, so it is set only when that path is here; setting it at
    // the request would skip a corner of the path still being flown.
    if (path.error || path.nodes.size() < 2 || path.vectorPath.size() < 2)
    {
        DropPath();
        return;
    }
    _pathCorners = path.vectorPath;
    // Corner 0 is where the path begins, so the flight starts at 1; the size check above keeps
    // that index valid.
    _currentPathPointIndex = 1;
}

void DroneMovement::SetRotationTarget(Engine::Transform* target)
{
    _rotationTarget = target;
    // Kept apart from the Ref: should the Ref turn up empty later, UpdateRotation holds the
    // rotation instead of turning to the destination.
    _useSeparateTargetForRotation = target != nullptr;
}

bool DroneMovement::IsLineClear(const Engine::Vector3& from, const Engine::Vector3& to) const
{
    if (_obstacleLayer == 0)
        return true;
    return !Engine::Physics::Linecast(*this, from, to, {_obstacleLayer, Engine::QueryTriggerInteraction::Ignore});
}

void DroneMovement::UpdateMovement(float delta)
{
    Engine::Transform* pidTarget = _pidTarget.Get();
    const Engine::Transform* destination = _destination.Get();
    if (pidTarget == nullptr || destination == nullptr)
        return;
    _elapsedTime += delta;
    // The value is an interval despite its name: 0.5 asks for a path once 0.5 of delta has added
    // up, 0 asks on every tick and a negative value never asks.
    if (_updateFrequency >= 0.0f && _elapsedTime >= _updateFrequency)
    {
        RecalculatePath();
        _elapsedTime = 0.0f;
    }
    const Engine::Vector3 from = pidTarget->GetPosition();
    const Engine::Vector3 goal = destination->GetPosition();
    Engine::Vector3 step = from;
    if (!_pathCorners.empty())
    {
        Engine::Vector3 corner = _pathCorners[static_cast<size_t>(_currentPathPointIndex)];
        // Corners give only x and z, the height comes from the destination: corner (4, 0, 7) with
        // a goal at height 12 becomes (4, 12, 7).
        corner.y = goal.y;
        if (Engine::Distance(from, corner) <= _minDistanceToPoint)
        {
            // The tick on which a corner is reached does not move the target, the last corner included.
            if (++_currentPathPointIndex >= static_cast<int>(_pathCorners.size()))
            {
                DropPath();
                OnDestinationReached.Invoke();
            }
            return;
        }
        step = corner;
    }
    else
    {
        const Engine::Vector3 lineStart = _body.Get() != nullptr ? _body.Get()->GetPosition() : from;
        // The else branch is taken both when the goal is near and when an obstacle blocks the
        // line, and again on each tick while that lasts, so listeners of OnDestinationReached must
        // bear repeated calls.
        if (Engine::Distance(from, goal) > _minDistanceToPoint && IsLineClear(lineStart, goal))
            step = goal;
        else
            OnDestinationReached.Invoke();
    }

    if (_sensorModule != nullptr)
        for (const Engine::Ref<DistanceCheckAgent>& drone : _sensorModule->NearbyDrones())
            if (const DistanceCheckAgent* agent = drone.Get())
                step += AvoidancePush(from - agent->GetTransform().GetPosition(), _avoidanceRadius);

    if (_isAddNoise)
    {
        // The offset bends the point aimed at, not the position, and stays the same until the
        // timer draws a new one, which acts from the next tick.
        step += _noiseValue;
        _noiseTimer -= delta;
        if (_noiseTimer <= 0.0f)
        {
            _noiseTimer = Engine::Random::Range(_noiseFrequency.x, _noiseFrequency.y);
            _noiseValue = Engine::Random::OnUnitSphere() * _noiseStrength;
        }
    }
    // Pushes and noise cannot exceed the speed: at speed 5 and delta 0.02 the target moves 0.1 at
    // most, and a speed of 0 holds it still.
    pidTarget->SetPosition(Engine::MoveTowards(from, step, _movementSpeed * delta));
}

void DroneMovement::UpdateRotation()
{
    Engine::Transform* pidTarget = _pidTarget.Get();
    if (pidTarget == nullptr)
        return;
    if (_useSeparateTargetForRotation)
    {
        if (const Engine::Transform* rotation = _rotationTarget.Get())
            pidTarget->SetRotation(rotation->GetRotation());
        return;
    }
    if (const Engine::Transform* destination = _destination.Get())
    {
        const Engine::Vector3 look = destination->GetPosition() - pidTarget->GetPosition();
        if (Engine::SqrMagnitude(look) > Engine::NormalizeEpsilon)
            pidTarget->SetRotation(Engine::LookRotation(look));
    }
}

void DroneMovement::OverrideSpeed(const MayhemBalanceValueFloat& row)
{
    // A speed held apart from the default (a frozen drone's stop) stays until its holder lets go, and the
    // reset then takes the new default: a combo must not thaw a frozen drone.
    if (_movementSpeed == _defaultSpeed)
        _movementSpeed = row.Value;
    // Written after the comparison, which needs the old default. With default 5 and a row of 8, a
    // drone moving at 5 goes to 8, while one held at 0 stays at 0 and gets 8 only as its default.
    _defaultSpeed = row.Value;
}
