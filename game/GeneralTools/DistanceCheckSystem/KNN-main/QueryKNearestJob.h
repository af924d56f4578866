#pragma once
// Job body for one k-nearest query; k is the length of the result slice. Reads the tree only; the caller owns
// the result slice until the job has completed.

#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"

struct QueryKNearestJob
{
    KnnContainer m_container;
    std::span<int> m_result;
    Engine::Vector3 m_queryPosition;

    QueryKNearestJob(const KnnContainer& container, const Engine::Vector3& queryPosition, std::span<int> result)
        : m_container(container), m_result(result), m_queryPosition(queryPosition)
    {
    }

    void Execute() const { m_container.QueryKNearest(m_queryPosition, m_result); }
};
