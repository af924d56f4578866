/*
 * Keeps the agent's registration with the system in step with its enabled state and, when asked
 * to, maintains its area list by subscribing to its own enter and leave events. Enabling attaches
 * those handlers before registering, so events raised from registration onwards reach the list.
 * Disabling detaches them before unregistering, so a leave event raised by that call no longer
 * edits it.
 */
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(DistanceCheckAgent)

void DistanceCheckAgent::Construct(DistanceCheckSystem& distanceCheckSystem)
{
    _distanceCheckSystem = &distanceCheckSystem;
}

void DistanceCheckAgent::Serialize(Engine::Archive& archive)
{
    archive.Field("agentType", agentType);
    archive.Field("areas", areas);
    archive.Field("collectAreas", collectAreas);
}

void DistanceCheckAgent::OnEnable()
{
    // The handlers follow the enabled state, so toggling before the system applies a change never
    // attaches them twice.
    if (collectAreas)
        AttachAreaHandlers();
    if (AddedToList())
        return;
    if (!_distanceCheckSystem)
    {
        Engine::Log::Error(
            "[DistanceCheckAgent] '{}' was enabled without a distance-check system; it is not registered",
            GetGameObject().GetName());
        return;
    }
    _distanceCheckSystem->RegisterAgent(*this);
}

void DistanceCheckAgent::OnDisable()
{
    DetachAreaHandlers();
    if (!AddedToList() || !_distanceCheckSystem)
        return;
    _distanceCheckSystem->UnregisterAgent(*this);
}

void DistanceCheckAgent::AttachAreaHandlers()
{
    // A connection still held means the handler is already subscribed; subscribing again would run
    // it twice per event.
    if (!_inAreaConnection)
        _inAreaConnection = OnAgentInArea.Subscribe([this](DistanceCheckArea& area) { OnInArea(area); });
    if (!_leaveAreaConnection)
        _leaveAreaConnection = OnAgentLeaveArea.Subscribe([this](DistanceCheckArea& area) { OnLeaveArea(area); });
}

void DistanceCheckAgent::DetachAreaHandlers()
{
    _inAreaConnection.Reset();
    _leaveAreaConnection.Reset();
}

void DistanceCheckAgent::OnInArea(DistanceCheckArea& area)
{
    // Matched by address, so a repeated enter keeps the single entry and its place: with A, B
    // listed, entering A again leaves A, B.
    for (const Engine::Ref<DistanceCheckArea>& known : areas)
        if (known.Get() == &area)
            return;
    areas.emplace_back(area);
}

void DistanceCheckAgent::OnLeaveArea(DistanceCheckArea& area)
{
    auto it = std::find_if(areas.begin(), areas.end(),
                           [&](const Engine::Ref<DistanceCheckArea>& known) { return known.Get() == &area; });
    // An area that was never listed, such as one entered before the handlers were attached, is
    // ignored.
    if (it != areas.end())
        areas.erase(it);
}

void DistanceCheckAgent::DropArea(const DistanceCheckArea* area)
{
    // Destroyed areas read null and go in the same pass, so a null argument removes just those.
    std::erase_if(areas, [&](const Engine::Ref<DistanceCheckArea>& known)
                  { return known.Get() == nullptr || known.Get() == area; });
}
