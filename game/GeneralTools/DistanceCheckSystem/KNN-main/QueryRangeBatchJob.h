#pragma once
// Job body for many radius queries, run in index ranges on worker threads: query i writes only Results[i].
// Each result keeps at most its own capacity, farthest points first. The caller owns all three spans until
// the job has completed.

#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"
#include "GeneralTools/DistanceCheckSystem/KNN-main/RangeQueryResult.h"

struct QueryRangeBatchJob
{
    KnnContainer m_container;
    std::span<const Engine::Vector3> m_queryPositions;
    // Radius of each query, metres.
    std::span<const float> m_queryRanges;
    std::span<RangeQueryResult> Results;

    QueryRangeBatchJob(const KnnContainer& container, std::span<const Engine::Vector3> queryPositions,
                       std::span<const float> ranges, std::span<RangeQueryResult> results)
        : m_container(container), m_queryPositions(queryPositions), m_queryRanges(ranges), Results(results)
    {
    }

    // Queries that have a position, a range and a result.
    int Length() const;
    void Execute(int startIndex, int count) const;
    void Run() const { Execute(0, Length()); }
};
