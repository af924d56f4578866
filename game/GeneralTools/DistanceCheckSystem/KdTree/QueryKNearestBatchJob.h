#pragma once
// Job body for many k-nearest queries, run in index ranges on worker threads: query i writes only its k slots
// of the result slice, from i * k. The caller owns both slices until the job has completed.

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"

struct QueryKNearestBatchJob
{
    KnnContainer _container;
    std::span<const Engine::Vector3> _queryPositions;
    std::span<int> _results;
    // Results per query: results length / query count (0 without queries). Slots past count * k are untouched.
    int _k = 0;

    QueryKNearestBatchJob(const KnnContainer& container, std::span<const Engine::Vector3> queryPositions,
                          std::span<int> results);

    int Length() const { return static_cast<int>(_queryPositions.size()); }
    // Runs queries startIndex .. startIndex + count - 1 (clamped to the queries there are).
    void Execute(int startIndex, int count) const;
    // Runs every query on the calling thread.
    void Run() const { Execute(0, Length()); }
};
