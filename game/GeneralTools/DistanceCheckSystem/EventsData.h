#pragma once
// The subscribers of one event pattern of the distance-check system: an enter list and a leave list.
// Owned by the system, which never removes an entry once made. Main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallbackList.h"

class EventsData
{
public:
    AreaEventCallbackList OnAgentInArea;
    AreaEventCallbackList OnAgentLeaveArea;

    bool HasSubscribers() const { return !OnAgentInArea.Empty() || !OnAgentLeaveArea.Empty(); }
};
