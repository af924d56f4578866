/*
 * Divides one flat result buffer evenly among the query positions and gives each query its own
 * slice to fill.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryKNearestBatchJob.h"

#include <algorithm>

// The division rounds down: 10 result slots for 3 positions give a _k of 3. Without positions it
// is skipped, as it would divide by zero.
QueryKNearestBatchJob::QueryKNearestBatchJob(const KnnContainer& container,
                                             std::span<const Engine::Vector3> queryPositions, std::span<int> results)
    : _container(container), _queryPositions(queryPositions), _results(results),
      _k(queryPositions.empty() ? 0 : static_cast<int>(results.size() / queryPositions.size()))
{
}

void QueryKNearestBatchJob::Execute(int startIndex, int count) const
{
    int end = std::min(Length(), startIndex + count);
    for (int i = std::max(startIndex, 0); i < end; ++i)
    {
        // With a _k of 3, query 2 gets slots 6 to 8, so ranges run in parallel never overlap.
        _container.QueryKNearest(
            _queryPositions[static_cast<size_t>(i)],
            _results.subspan(static_cast<size_t>(i) * static_cast<size_t>(_k), static_cast<size_t>(_k)));
    }
}
