/*
 * Listens to the distance check system while enabled and turns the first matching departure into
 * one OnKnockedDown report.
 */
#include "Interactables/Props/BowlingPinLogic.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BowlingPinLogic)

void BowlingPinLogic::Construct(DistanceCheckSystem* distanceCheckSystem)
{
    _distanceCheckSystem = distanceCheckSystem;
}

void BowlingPinLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_agent", _agent);
    archive.Field("_area", _area);
    archive.Field("_knockedOut", _knockedOut);
}

void BowlingPinLogic::OnEnable()
{
    // A pin archived as knocked out never subscribes, so loading it does not report it again.
    if (_distanceCheckSystem != nullptr && !_knockedOut)
        _leaveConnection = _distanceCheckSystem->OnAgentLeaveArea.Subscribe(
            [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentLeaveArea(agent, area); });
}

void BowlingPinLogic::OnDisable()
{
    Unsubscribe();
}

void BowlingPinLogic::Unsubscribe()
{
    _leaveConnection = {};
}

void BowlingPinLogic::OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // The system reports every agent and area, so other pins' departures arrive here too.
    if (_knockedOut || &agent != _agent.Get() || &area != _area.Get())
        return;
    // Flag and subscription are settled before the event, so listeners already see IsKnockedOut as
    // true and cannot cause a second report.
    _knockedOut = true;
    Unsubscribe();
    OnKnockedDown.Invoke(*this);
}
