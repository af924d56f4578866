/*
 * Keeps a drone moving between waypoints through the movement module's reached event, with no
 * timer of its own. OnStartState picks a point and sets it as the target, the updates step the
 * movement towards it, and each arrival picks the next. The connection lives from start to end of
 * the state, so arrivals in other states leave the patrol alone.
 */
#include "Police/Drones/DronePatrolState.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/VoicelineType.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DronePatrolState)

void DronePatrolState::Construct(DroneMovement& droneMovement, DroneReferences& droneReferences,
                                 ActorVoicelineManager* actorVoicelineManager)
{
    _droneMovement = &droneMovement;
    _droneReferences = &droneReferences;
    _actorVoicelineManager = actorVoicelineManager;
}

void DronePatrolState::Serialize(Engine::Archive& archive)
{
    archive.Field("_waypoints", _waypoints);
    archive.Field("_waypointRandomness", _waypointRandomness);
    archive.Field("_voiceId", _voiceId);
}

void DronePatrolState::OnStartState()
{
    _reachedConnection = _droneMovement->OnDestinationReached.Subscribe([this] { OnDestinationReached(); });
    // A patrol flies straight lines between its waypoints and asks for no paths.
    _droneMovement->SetUpdateFrequency(-1.0f);
    FindNewWaypoint();
    _droneMovement->SetTarget(_currentWaypoint);
}

void DronePatrolState::OnUpdateState(float delta)
{
    _droneMovement->UpdateMovement(delta);
    _droneMovement->UpdateRotation();
}

void DronePatrolState::OnDestinationReached()
{
    FindNewWaypoint();
    _droneMovement->SetTarget(_currentWaypoint);
}

// Path requests go back to one a second, whatever interval was set before the patrol began.
void DronePatrolState::OnEndState(bool)
{
    _reachedConnection.Reset();
    if (_droneMovement != nullptr)
        _droneMovement->SetUpdateFrequency(1.0f);
}

// Also where the patrol line is spoken, so it can sound on entering the state and again at each
// arrival.
void DronePatrolState::FindNewWaypoint()
{
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    if (body != nullptr && _actorVoicelineManager != nullptr && !_voiceId.empty() &&
        _actorVoicelineManager->IsCloseEnough(body->GetPosition()))
        _actorVoicelineManager->PlayOnPosition(body->GetPosition(), VoicelineType::DronePatrol, _voiceId);
    // Waypoints whose reference is empty are left out first, so the random draw picks among usable
    // ones only.
    std::vector<const Engine::Transform*> points;
    for (const Engine::Ref<Engine::Transform>& waypoint : _waypoints)
        if (const Engine::Transform* point = waypoint.Get())
            points.push_back(point);
    // Without a waypoint there is nowhere to go: the drone hovers where it is rather than fly to the origin.
    if (points.empty())
    {
        _currentWaypoint = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
        return;
    }
    // With three points the index runs from 0 to 2, which relies on Range leaving out its upper
    // bound. The last waypoint is not excluded and may come up twice running.
    const Engine::Transform* point =
        points[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(points.size())))];
    // The offset goes up and down as well as sideways: at a randomness of 5, a waypoint at height
    // 20 can give a point between heights 15 and 25.
    _currentWaypoint = point->GetPosition() + Engine::Random::OnUnitSphere() * _waypointRandomness;
}
