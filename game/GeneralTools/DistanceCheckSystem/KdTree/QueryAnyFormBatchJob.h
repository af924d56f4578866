#pragma once
// Job body for the distance-check areas: query i runs a sphere or oriented-box query for _queryParams[i] and
// replaces the contents of Results[i] (keeping its storage). One index per call, any worker thread; each call
// writes only its own list. The caller owns both spans until the job has completed.

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryBatchParams.h"

#include <algorithm>
#include <span>
#include <vector>

struct QueryAnyFormBatchJob
{
    KnnContainer _container;
    std::span<const QueryBatchParams> _queryParams;
    std::span<std::vector<int>> Results;

    QueryAnyFormBatchJob(const KnnContainer& container, std::span<const QueryBatchParams> queryParams,
                         std::span<std::vector<int>> results)
        : _container(container), _queryParams(queryParams), Results(results)
    {
    }

    // Queries that have both parameters and a result list.
    int Length() const { return static_cast<int>(std::min(_queryParams.size(), Results.size())); }
    void Execute(int index) const;
    void Run() const;
};
