#pragma once
// Job body for one radius query, appending to a list the caller owns (and must not touch until the job has
// completed). Reads the tree only.

#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"

struct QueryRangeJob
{
    KnnContainer m_container;
    std::vector<int>* m_result = nullptr;
    // Radius in metres.
    float m_range = 0.0f;
    Engine::Vector3 m_queryPosition;

    QueryRangeJob(const KnnContainer& container, const Engine::Vector3& queryPosition, float range,
                  std::vector<int>& result)
        : m_container(container), m_result(&result), m_range(range), m_queryPosition(queryPosition)
    {
    }

    void Execute() const { m_container.QueryRange(m_queryPosition, m_range, *m_result); }
};
