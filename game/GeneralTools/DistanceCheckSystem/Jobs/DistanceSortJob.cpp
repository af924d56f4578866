/*
 * Finds, per area, which agents entered and left, and decides whether that counts as a change. The
 * three Execute variants differ in how they get the two difference lists: by merging the members,
 * by taking them as empty, or by copying them from the caller. Conclude then sets isChanged from
 * those lists and from LastInArea, which carries over between passes, so a result must stay with
 * its area slot.
 */
#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceSortJob.h"

#include <algorithm>

namespace
{
// Appends a value that arrives in ascending order, once.
void AddOnce(std::vector<int>& list, int value)
{
    if (list.empty() || list.back() != value)
        list.push_back(value);
}
} // namespace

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
    if (result.InArea.empty() && result.LeaveArea.empty() && result.LastInArea.empty() &&
        std::equal(previous.begin(), previous.end(), current.begin(), current.end()))
    {
        result.isChanged = false;
        return;
    }
    if (!std::is_sorted(current.begin(), current.end()))
        std::sort(current.begin(), current.end());
    // The system keeps the previous members sorted; others are sorted here.
    if (std::is_sorted(previous.begin(), previous.end()))
    {
        FindUnpairedValues(previous, current, result);
        return;
    }
    std::vector<int> sorted(previous.begin(), previous.end());
    std::sort(sorted.begin(), sorted.end());
    FindUnpairedValues(sorted, current, result);
}

void DistanceSortJob::ExecuteUnchanged(int index) const
{
    const size_t slot = static_cast<size_t>(index);
    if (slot >= results.size())
        return;
    SortJobResult& result = results[slot];
    result.isChanged = false;
    result.LeaveArea.clear();
    result.InArea.clear();
    // With InArea now empty, a non-empty LastInArea marks the result changed once and is emptied
    // here; the next such call reports no change.
    Conclude(result);
}

void DistanceSortJob::ExecuteEdited(int index, std::span<const int> entered, std::span<const int> left) const
{
    const size_t slot = static_cast<size_t>(index);
    if (slot >= results.size())
        return;
    SortJobResult& result = results[slot];
    result.isChanged = false;
    result.LeaveArea.assign(left.begin(), left.end());
    result.InArea.assign(entered.begin(), entered.end());
    Conclude(result);
}

void DistanceSortJob::FindUnpairedValues(std::span<const int> list1, std::span<const int> list2, SortJobResult& result)
{
    result.isChanged = false;
    result.LeaveArea.clear();
    result.InArea.clear();

    // LeaveArea = previous - current, InArea = current - previous, each value once: a merge of the two
    // ascending lists (a value may repeat in either).
    size_t i = 0;
    // Previous {1, 2, 4} against current {2, 2, 5} gives LeaveArea {1, 4} and InArea {5}.
    size_t j = 0;
    while (i < list1.size() && j < list2.size())
    {
        if (list1[i] < list2[j])
            AddOnce(result.LeaveArea, list1[i++]);
        else if (list2[j] < list1[i])
            AddOnce(result.InArea, list2[j++]);
        else
        {
            // Skips the whole run of the value in both lists; advancing one step each would leave
            // the second 2 of {2, 2} unpaired against {2} and report it as entered.
            const int same = list1[i];
            while (i < list1.size() && list1[i] == same)
                ++i;
            while (j < list2.size() && list2[j] == same)
                ++j;
        }
    }
    for (; i < list1.size(); ++i)
        AddOnce(result.LeaveArea, list1[i]);
    for (; j < list2.size(); ++j)
        AddOnce(result.InArea, list2[j]);
    Conclude(result);
}

void DistanceSortJob::Conclude(SortJobResult& result)
{
    // Entries already in LastInArea are not news: InArea {3} with LastInArea {3, 5} changes
    // nothing and keeps both, while InArea {3, 7} marks a change and replaces the list.
    if (!IsIntersectsWith(result.InArea, result.LastInArea))
    {
        result.isChanged = true;
        result.LastInArea.assign(result.InArea.begin(), result.InArea.end());
    }
    if (!result.LeaveArea.empty())
        result.isChanged = true;
}

bool DistanceSortJob::IsIntersectsWith(std::span<const int> container, std::span<const int> other)
{
    // Needed because std::includes accepts an empty container in anything, which would hide that
    // the last entries are gone.
    if (container.empty() != other.empty())
        return false;
    return std::includes(other.begin(), other.end(), container.begin(), container.end());
}
