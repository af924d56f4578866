#pragma once
// Job body for the distance-check areas: query i runs a sphere or oriented-box query for m_queryParams[i] and
// replaces the contents of Results[i] (keeping its storage). One index per call, any worker thread; each call
// writes only its own list. The caller owns both spans until the job has completed.

#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"
#include "GeneralTools/DistanceCheckSystem/KNN-main/QueryBatchParams.h"

#include <algorithm>
#include <span>
#include <vector>

struct QueryAnyFormBatchJob
{
    KnnContainer m_container;
    std::span<const QueryBatchParams> m_queryParams;
    std::span<std::vector<int>> Results;

    QueryAnyFormBatchJob(const KnnContainer& container, std::span<const QueryBatchParams> queryParams,
                         std::span<std::vector<int>> results)
        : m_container(container), m_queryParams(queryParams), Results(results)
    {
    }

    // Queries that have both parameters and a result list.
    int Length() const { return static_cast<int>(std::min(m_queryParams.size(), Results.size())); }
    void Execute(int index) const;
    void Run() const;
};
