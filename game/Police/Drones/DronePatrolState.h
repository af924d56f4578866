#pragma once
// A peaceful drone's patrol (id 0): it flies in straight lines from one randomly chosen waypoint to the next,
// each blurred by a random offset, and says its patrol line when the bird is near enough to hear it. On the
// drone's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Police/Drones/DroneStates.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine
{
class Transform;
}
class ActorVoicelineManager;
class DroneMovement;
class DroneReferences;

class DronePatrolState final : public Velmora::Actors::StateBase
{
public:
    void Construct(DroneMovement& droneMovement, DroneReferences& droneReferences,
                   ActorVoicelineManager* actorVoicelineManager);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return DroneStateId(DroneStates::Patrol); }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    // Picks the next waypoint and its offset; the drone stays on its point when it has no waypoints.
    void FindNewWaypoint();
    void OnDestinationReached();

    const Engine::Vector3& CurrentWaypoint() const { return _currentWaypoint; }
    const std::vector<Engine::Ref<Engine::Transform>>& Waypoints() const { return _waypoints; }

private:
    std::vector<Engine::Ref<Engine::Transform>> _waypoints;
    // Metres: the radius of the random offset added to a waypoint.
    float _waypointRandomness = 5.0f;
    // The voice the drone's lines are spoken in.
    std::string _voiceId;
    Engine::Vector3 _currentWaypoint{0.0f};
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
    DroneMovement* _droneMovement = nullptr;
    DroneReferences* _droneReferences = nullptr;
    Engine::ScopedConnection _reachedConnection;
};
