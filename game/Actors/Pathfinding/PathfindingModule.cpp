/*
 * Passes movement orders to the agent and its destination setter, and passes the agent's arrival
 * event on to this module's listeners. InitializeModule must run before arrivals are reported. The
 * orders skip whichever of the two components is absent.
 */
#include "Actors/Pathfinding/PathfindingModule.h"

#include "Actors/Pathfinding/AIPathModified.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/AIDestinationSetter.h"

BIRDTOWN_REGISTER_COMPONENT(PathfindingModule)

void PathfindingModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_aiDestinationSetter", _aiDestinationSetter);
    archive.Field("_aiPath", _aiPath);
}

void PathfindingModule::InitializeModule()
{
    AIPathModified* agent = _aiPath.Get();
    if (agent == nullptr)
    {
        Engine::Log::Error("[PathfindingModule] '{}' has no path-following agent", GetGameObject().GetName());
        return;
    }
    // A repeated initialisation keeps the first subscription, so one arrival is not announced
    // twice.
    if (!_reachedConnection)
        _reachedConnection = agent->OnDestinationReached.Subscribe([this] { OnAgentDestinationReached(); });
}

void PathfindingModule::OnDestroy()
{
    // The subscribed lambda holds `this`, so it must not outlive the module.
    _reachedConnection.Reset();
}

void PathfindingModule::OnAgentDestinationReached()
{
    OnDestinationReached.Invoke();
    Engine::Log::Info("[PathfindingModule] OnDestinationReached");
}

void PathfindingModule::SetTarget(Engine::Transform& target)
{
    if (Platform::AIDestinationSetter* setter = _aiDestinationSetter.Get())
        setter->target = target;
    if (AIPathModified* agent = _aiPath.Get())
    {
        // The setter moves the destination only in its update: the search now needs it already.
        agent->SetDestination(target.GetPosition());
        agent->SearchPath();
    }
}

void PathfindingModule::SetTargetPosition(const Engine::Vector3& point)
{
    // The setter has to let go of its transform first, or its next update would replace the fixed
    // point with that transform's position.
    if (Platform::AIDestinationSetter* setter = _aiDestinationSetter.Get())
        setter->target = nullptr;
    if (AIPathModified* agent = _aiPath.Get())
    {
        agent->SetDestination(point);
        agent->SearchPath();
    }
}

void PathfindingModule::Move()
{
    if (AIPathModified* agent = _aiPath.Get())
        agent->canMove = true;
}

void PathfindingModule::Stop()
{
    // Only the flag changes: target and destination stay set for a later Move.
    if (AIPathModified* agent = _aiPath.Get())
        agent->canMove = false;
}

void PathfindingModule::SetSpeed(float speed)
{
    if (AIPathModified* agent = _aiPath.Get())
        agent->maxSpeed = speed;
}

void PathfindingModule::UpdatePath()
{
    // Unlike the two target setters, which search at once because the destination changed, this
    // leaves a running search to finish.
    if (AIPathModified* agent = _aiPath.Get(); agent != nullptr && !agent->PathPending())
        agent->SearchPath();
}
