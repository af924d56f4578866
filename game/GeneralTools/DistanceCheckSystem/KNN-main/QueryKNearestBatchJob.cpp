/*
 * Answers a range of k-nearest queries, each writing its own block of k slots in one shared result
 * array.
 */
#include "GeneralTools/DistanceCheckSystem/KNN-main/QueryKNearestBatchJob.h"

#include <algorithm>

QueryKNearestBatchJob::QueryKNearestBatchJob(const KnnContainer& container,
                                             std::span<const Engine::Vector3> queryPositions, std::span<int> results)
    : m_container(container), m_queryPositions(queryPositions), m_results(results),
      m_k(queryPositions.empty() ? 0 : static_cast<int>(results.size() / queryPositions.size()))
{
}

void QueryKNearestBatchJob::Execute(int startIndex, int count) const
{
    int end = std::min(Length(), startIndex + count);
    for (int i = std::max(startIndex, 0); i < end; ++i)
    {
        m_container.QueryKNearest(
            m_queryPositions[static_cast<size_t>(i)],
            m_results.subspan(static_cast<size_t>(i) * static_cast<size_t>(m_k), static_cast<size_t>(m_k)));
    }
}
