#pragma once
// What DistanceSortJob found for one area: who entered and who left since the area's last change, the
// last reported entries, and whether the system must raise the area's events. One per area, held by the
// distance-check system; written only by the sort job. Each list is ascending and holds an agent once:
// the events go out in that order.

#include <vector>

struct SortJobResult
{
    // Agent indices in the previous members that are not in the current results.
    std::vector<int> LeaveArea;
    // Agent indices in the current results that are not in the previous members.
    std::vector<int> InArea;
    // The entries last reported; keeps an entry from being reported twice when the previous members were
    // not refreshed in between.
    std::vector<int> LastInArea;
    bool isChanged = false;
};
