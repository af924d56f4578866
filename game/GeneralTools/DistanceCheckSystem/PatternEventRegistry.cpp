/*
 * Keeps one entry of enter and leave callbacks per event pattern and routes each agent event to a
 * single entry. Adding and removing go through EntryFor, which creates entries on demand, while
 * sending goes through FindDispatchEntry, which only looks them up.
 */
#include "GeneralTools/DistanceCheckSystem/PatternEventRegistry.h"

#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

EventsData& PatternEventRegistry::EntryFor(const EventPattern& pattern)
{
    // Operator[] inserts an empty entry for an unknown pattern, so even a removal can create one.
    // The reference survives later insertions, because unordered_map does not move its elements
    // when it rehashes.
    return _eventsData[pattern];
}

EventsData* PatternEventRegistry::FindDispatchEntry(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // Most scenes subscribe to no pattern: no need to make the keys.
    if (_eventsData.empty())
        return nullptr;
    const int t = agent.agentType.Value;
    const int z = area.AreaZoneType.Value;
    // The array order is the priority. If both the Any pattern and the area's instance pattern
    // have subscribers, only those of the Any pattern hear the event.
    const EventPattern patterns[] = {
        EventPattern(t, z, static_cast<int>(AreaFunction::Any)),
        EventPattern(t, area.InstanceID()),
        EventPattern(t, z, static_cast<int>(area.AreaFunction)),
    };
    // The first pattern with subscribers wins; an entry whose subscribers have all gone no longer hides
    // the patterns after it.
    for (const EventPattern& pattern : patterns)
        if (auto it = _eventsData.find(pattern); it != _eventsData.end() && it->second.HasSubscribers())
            return &it->second;
    return nullptr;
}

void PatternEventRegistry::SendInAreaEvent(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea)
{
    // The entry is looked up afresh for each event, so a subscription change between an agent's
    // enter and its leave can send the two to different patterns.
    if (EventsData* entry = FindDispatchEntry(distanceCheckAgent, distanceCheckArea))
        entry->OnAgentInArea.Invoke(distanceCheckAgent, distanceCheckArea);
}

void PatternEventRegistry::SendLeaveAreaEvent(DistanceCheckAgent& distanceCheckAgent,
                                              DistanceCheckArea& distanceCheckArea)
{
    if (EventsData* entry = FindDispatchEntry(distanceCheckAgent, distanceCheckArea))
        entry->OnAgentLeaveArea.Invoke(distanceCheckAgent, distanceCheckArea);
}

void PatternEventRegistry::AddOnInArea(const EventPattern& pattern, const AreaEventCallback& onInArea)
{
    EntryFor(pattern).OnAgentInArea.Add(onInArea);
}

void PatternEventRegistry::AddOnLeaveArea(const EventPattern& pattern, const AreaEventCallback& onLeaveArea)
{
    EntryFor(pattern).OnAgentLeaveArea.Add(onLeaveArea);
}

void PatternEventRegistry::RemoveOnInArea(const EventPattern& pattern, const AreaEventCallback& onInArea)
{
    // The entry stays in the map after its last callback goes, so dispatch has to test
    // HasSubscribers and not just whether the key exists.
    EntryFor(pattern).OnAgentInArea.Remove(onInArea);
}

void PatternEventRegistry::RemoveOnLeaveArea(const EventPattern& pattern, const AreaEventCallback& onLeaveArea)
{
    EntryFor(pattern).OnAgentLeaveArea.Remove(onLeaveArea);
}
