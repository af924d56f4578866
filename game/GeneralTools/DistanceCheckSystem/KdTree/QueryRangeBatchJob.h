#pragma once
// Job body for many radius queries, run in index ranges on worker threads: query i writes only Results[i].
// Each result keeps at most its own capacity, farthest points first. The caller owns all three spans until
// the job has completed.

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"
#include "GeneralTools/DistanceCheckSystem/KdTree/RangeQueryResult.h"

struct QueryRangeBatchJob
{
    KnnContainer _container;
    std::span<const Engine::Vector3> _queryPositions;
    // Radius of each query, metres.
    std::span<const float> _queryRanges;
    std::span<RangeQueryResult> Results;

    QueryRangeBatchJob(const KnnContainer& container, std::span<const Engine::Vector3> queryPositions,
                       std::span<const float> ranges, std::span<RangeQueryResult> results)
        : _container(container), _queryPositions(queryPositions), _queryRanges(ranges), Results(results)
    {
    }

    // Queries that have a position, a range and a result.
    int Length() const;
    void Execute(int startIndex, int count) const;
    void Run() const { Execute(0, Length()); }
};
