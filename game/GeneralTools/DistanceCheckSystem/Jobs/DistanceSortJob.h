#pragma once
// Job body that compares, per area, the agents found now with the members the area had at its last change
// and fills that area's SortJobResult (entered, left, changed flag). One call per area, any worker; a call
// touches only its own area's lists and result. The distance-check system owns every buffer and keeps it
// unchanged until the job has completed.

#include "GeneralTools/DistanceCheckSystem/SortJobResult.h"

#include "engine/jobs/NativeList.h"

#include <span>
#include <vector>

struct DistanceSortJob
{
    // Read only; the system keeps each list sorted.
    std::span<const Engine::NativeList<int>> PreviousDetectedAgentsResultsList;
    // Current results from the query job. Each call sorts its own list in place, so that the members the
    // system copies from it stay sorted and the next comparison is a single merge.
    std::span<std::vector<int>> DetectedAgentsResults;
    std::span<SortJobResult> results;

    void Execute(int index) const;
    // What Execute finds for an area whose current members are known to equal its previous ones: nobody
    // entered or left, and a change only where last entries are there to forget. Reads neither list.
    void ExecuteUnchanged(int index) const;
    // What Execute finds for an area whose previous members were its current ones but for `entered` (in
    // now and not before) and `left` (before and not now), each ascending and disjoint. Reads neither list.
    void ExecuteEdited(int index, std::span<const int> entered, std::span<const int> left) const;

    // True when every element of `container` is in `other` (both ascending, each value once), with both
    // empty counting as true and exactly one empty as false. A containment test, whatever the name says.
    static bool IsIntersectsWith(std::span<const int> container, std::span<const int> other);

private:
    // Both ascending; a value may repeat in either.
    static void FindUnpairedValues(std::span<const int> list1, std::span<const int> list2, SortJobResult& result);
    // With InArea and LeaveArea found: marks the result changed and brings LastInArea up to date.
    static void Conclude(SortJobResult& result);
};
