#pragma once
// What DistanceSortJob found for one area: who entered and who left since the area's last change, the
// last reported entries, and whether the system must raise the area's events. One per area, held by the
// distance-check system, which claims the sets from NativeHashSetPool; written only by the sort job.

#include "engine/jobs/NativeHashSet.h"

struct SortJobResult
{
    // Agent indices in the previous members that are not in the current results.
    Engine::NativeHashSet<int> LeaveArea;
    // Agent indices in the current results that are not in the previous members.
    Engine::NativeHashSet<int> InArea;
    // The entries last reported; keeps an entry from being reported twice when the previous members were
    // not refreshed in between.
    Engine::NativeHashSet<int> LastInArea;
    bool isChanged = false;
};
