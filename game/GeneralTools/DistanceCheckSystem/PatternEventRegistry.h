#pragma once
// The distance-check system's subscriptions by event pattern, and the choice of which pattern's subscribers
// hear an agent's enter or leave. A zone pattern matches an agent type, a zone type and an area function
// (AreaFunction::Any for every function); an instance pattern an agent type and one area's InstanceID.
// Owned by DistanceCheckSystem, which never removes an entry once made; main thread only, like the events.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/DistanceCheckSystem/EventPattern.h"
#include "GeneralTools/DistanceCheckSystem/EventsData.h"

#include <unordered_map>

class DistanceCheckAgent;
class DistanceCheckArea;

class PatternEventRegistry
{
public:
    void AddOnInArea(const EventPattern& pattern, const AreaEventCallback& onInArea);
    void AddOnLeaveArea(const EventPattern& pattern, const AreaEventCallback& onLeaveArea);
    void RemoveOnInArea(const EventPattern& pattern, const AreaEventCallback& onInArea);
    void RemoveOnLeaveArea(const EventPattern& pattern, const AreaEventCallback& onLeaveArea);

    // Raises the enter or leave to the subscribers of the first of these patterns that has any: the agent
    // type with the area's zone type and AreaFunction::Any, with the area's InstanceID, then with the zone
    // type and the area's own function. Nobody hears it when none has subscribers.
    void SendInAreaEvent(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);
    void SendLeaveAreaEvent(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);

    void Clear() { _eventsData.clear(); }

private:
    EventsData* FindDispatchEntry(DistanceCheckAgent& agent, DistanceCheckArea& area);
    EventsData& EntryFor(const EventPattern& pattern);

    std::unordered_map<EventPattern, EventsData, EventPattern::Hash> _eventsData;
};
