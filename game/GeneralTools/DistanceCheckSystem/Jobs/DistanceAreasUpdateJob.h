#pragma once
// Job body that turns each area's placement into its k-d tree query: one call per area, any worker,
// writing only queryBatchParams[index]. The distance-check system copies the placements from the area
// transforms on the main thread at the end of the frame (transforms are main-thread objects) and owns both
// buffers until the job has completed.

#include "GeneralTools/DistanceCheckSystem/KdTree/QueryBatchParams.h"

#include "engine/math/Quaternion.h"

#include <span>

// An area transform as the job reads it.
struct AreaPlacement
{
    Engine::Vector3 position{0.0f};   // world
    Engine::Vector3 localScale{1.0f}; // full extents of the area
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct DistanceAreasUpdateJob
{
    std::span<QueryBatchParams> queryBatchParams;

    // The form is left as it was set when the area was added.
    void Execute(int index, const AreaPlacement& transform) const
    {
        QueryBatchParams& query = queryBatchParams[static_cast<size_t>(index)];
        query.position = transform.position;
        query.size = transform.localScale;
        query.rotation = transform.rotation;
    }
};
