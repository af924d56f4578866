/*
 * Picks the sphere or box search for one area query by its formType, and can also run the whole
 * batch in index order.
 */
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryAnyFormBatchJob.h"

void QueryAnyFormBatchJob::Execute(int index) const
{
    if (index < 0 || index >= Length())
        return;
    std::vector<int>& list = Results[static_cast<size_t>(index)];
    // Clearing before the form check leaves an unknown formType with an empty list, not the
    // previous hits.
    list.clear();
    const QueryBatchParams& params = _queryParams[static_cast<size_t>(index)];
    // A full size of (4, 2, 6) goes in as half extents (2, 1, 3).
    if (params.formType == 1)
        _container.QueryBox(params.position, params.size * 0.5f, params.rotation, list);
    else if (params.formType == 0)
        _container.QueryRange(params.position, params.size.x * 0.5f, list);
}

void QueryAnyFormBatchJob::Run() const
{
    for (int i = 0; i < Length(); ++i)
        Execute(i);
}
