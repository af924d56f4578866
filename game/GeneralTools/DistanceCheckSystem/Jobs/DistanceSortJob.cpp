#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceSortJob.h"

#include <algorithm>

void DistanceSortJob::Execute(int index) const
{
    const size_t slot = static_cast<size_t>(index);
    if (slot >= results.size() || slot >= PreviousDetectedAgentsResultsList.size() ||
        slot >= DetectedAgentsResults.size())
        return;
    std::vector<int>& current = DetectedAgentsResults[slot];
    SortJobResult& result = results[slot];
    const std::span<const int> previous = PreviousDetectedAgentsResultsList[slot].AsSpan();
    // Nothing new and nothing left over from the last comparison: it would find just that.
    if (result.InArea.IsEmpty() && result.LeaveArea.IsEmpty() && result.LastInArea.IsEmpty() &&
        std::equal(previous.begin(), previous.end(), current.begin(), current.end()))
    {
        result.isChanged = false;
        return;
    }
    std::sort(current.begin(), current.end());
    FindUnpairedValues(previous, current, result);
}

void DistanceSortJob::ExecuteUnchanged(int index) const
{
    const size_t slot = static_cast<size_t>(index);
    if (slot >= results.size())
        return;
    SortJobResult& result = results[slot];
    result.isChanged = false;
    result.LeaveArea.Clear();
    result.InArea.Clear();
    Conclude(result);
}

void DistanceSortJob::FindUnpairedValues(std::span<const int> list1, std::span<const int> list2, SortJobResult& result)
{
    result.isChanged = false;
    result.LeaveArea.Clear();
    result.InArea.Clear();

    // LeaveArea = previous - current, InArea = current - previous, each value once.
    if (std::is_sorted(list1.begin(), list1.end()) && std::is_sorted(list2.begin(), list2.end()))
    {
        // A merge touches the sets only for real differences, so a quiet area allocates nothing.
        size_t i = 0;
        size_t j = 0;
        while (i < list1.size() && j < list2.size())
        {
            if (list1[i] < list2[j])
                result.LeaveArea.Add(list1[i++]);
            else if (list2[j] < list1[i])
                result.InArea.Add(list2[j++]);
            else
            {
                const int same = list1[i];
                while (i < list1.size() && list1[i] == same)
                    ++i;
                while (j < list2.size() && list2[j] == same)
                    ++j;
            }
        }
        for (; i < list1.size(); ++i)
            result.LeaveArea.Add(list1[i]);
        for (; j < list2.size(); ++j)
            result.InArea.Add(list2[j]);
    }
    else
    {
        for (int value : list1)
            result.LeaveArea.Add(value);
        for (int value : list2)
        {
            result.InArea.Add(value);
            result.LeaveArea.Remove(value);
        }
        for (int value : list1)
            result.InArea.Remove(value);
    }
    Conclude(result);
}

void DistanceSortJob::Conclude(SortJobResult& result)
{
    if (!IsIntersectsWith(result.InArea, result.LastInArea))
    {
        result.isChanged = true;
        CopyFromTo(result.LastInArea, result.InArea);
    }
    if (!result.LeaveArea.IsEmpty())
        result.isChanged = true;
}

bool DistanceSortJob::IsIntersectsWith(const Engine::NativeHashSet<int>& container,
                                       const Engine::NativeHashSet<int>& other)
{
    if (container.IsEmpty() != other.IsEmpty())
        return false;
    for (int value : container)
        if (!other.Contains(value))
            return false;
    return true;
}

void DistanceSortJob::CopyFromTo(Engine::NativeHashSet<int>& to, const Engine::NativeHashSet<int>& from)
{
    to.Clear();
    for (int value : from)
        to.Add(value);
}
