/*
 * Collects each radius query's hits in a scratch list, then copies as many as fit into that
 * query's fixed-capacity result.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryRangeBatchJob.h"

#include <algorithm>

int QueryRangeBatchJob::Length() const
{
    // The shortest span decides: 5 positions, 4 ranges and 6 results run 4 queries.
    return static_cast<int>(std::min({_queryPositions.size(), _queryRanges.size(), Results.size()}));
}

void QueryRangeBatchJob::Execute(int startIndex, int count) const
{
    // One list per worker thread, reused: the batch allocates nothing once warm.
    thread_local std::vector<int> list;
    int end = std::min(Length(), startIndex + count);
    for (int i = std::max(startIndex, 0); i < end; ++i)
    {
        size_t slot = static_cast<size_t>(i);
        // The scratch list still holds the hits of the last query run on this thread.
        list.clear();
        _container.QueryRange(_queryPositions[slot], _queryRanges[slot], list);
        Results[slot].SetResults(list);
    }
}
