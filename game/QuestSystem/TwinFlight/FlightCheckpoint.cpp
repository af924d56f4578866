/*
 * Waits for one kind of agent in one area and reports it once reached. Init has to come before
 * Activate, since without the distance system Activate plays the effect but subscribes to nothing.
 * An entry then runs through OnAgentInArea to Complete, which ends in Deactivate.
 */
#include "QuestSystem/TwinFlight/FlightCheckpoint.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(FlightCheckpoint)

void FlightCheckpoint::Serialize(Engine::Archive& archive)
{
    archive.Field("IsCompleted", IsCompleted);
    archive.Field("_distanceCheckArea", _distanceCheckArea);
    archive.Field("_playerType", _playerType);
    archive.Field("_fx", _fx);
}

void FlightCheckpoint::OnDestroy()
{
    _entryConnection.Reset();
}

void FlightCheckpoint::Init(DistanceCheckSystem& distanceCheckSystem)
{
    _distanceCheckSystem = &distanceCheckSystem;
}

void FlightCheckpoint::Activate()
{
    if (_distanceCheckSystem != nullptr)
        _entryConnection = _distanceCheckSystem->OnAgentInArea.Subscribe(
            [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentInArea(agent, area); });
    if (_fx)
        _fx->Play(true);
}

void FlightCheckpoint::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // The event covers other agents and areas too, so both the agent's type and the exact area
    // must match.
    if (agent.agentType == _playerType && &area == _distanceCheckArea.Get())
        Complete();
}

void FlightCheckpoint::Complete()
{
    // Set before the event, so a listener already reads the checkpoint as completed.
    IsCompleted = true;
    OnCheckpointCompleted.Invoke();
    Deactivate();
}

void FlightCheckpoint::Deactivate()
{
    _entryConnection.Reset();
    if (_fx)
        _fx->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
}
