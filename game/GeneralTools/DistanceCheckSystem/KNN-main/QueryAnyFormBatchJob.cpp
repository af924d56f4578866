/*
 * Runs one sphere or box query per index and leaves its hits in the list of the same index.
 */
#include "GeneralTools/DistanceCheckSystem/KNN-main/QueryAnyFormBatchJob.h"

void QueryAnyFormBatchJob::Execute(int index) const
{
    if (index < 0 || index >= Length())
        return;
    std::vector<int>& list = Results[static_cast<size_t>(index)];
    // The container's queries append, so old hits must go first. Other form types leave the list
    // empty.
    list.clear();
    const QueryBatchParams& params = m_queryParams[static_cast<size_t>(index)];
    if (params.formType == 1)
        m_container.QueryBox(params.position, params.size * 0.5f, params.rotation, list);
    else if (params.formType == 0)
        m_container.QueryRange(params.position, params.size.x * 0.5f, list);
}

void QueryAnyFormBatchJob::Run() const
{
    for (int i = 0; i < Length(); ++i)
        Execute(i);
}
