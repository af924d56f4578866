#pragma once
// One area query of QueryAnyFormBatchJob: a sphere or an oriented box. Plain value filled by the
// distance-check system on the main thread and by its area update job, read by the query job.

#include "engine/math/Quaternion.h"

struct QueryBatchParams
{
    // Centre, world space.
    Engine::Vector3 position{0.0f};
    // Full extents in metres; a sphere's radius is size.x / 2.
    Engine::Vector3 size{0.0f};
    // Box orientation, used as given (not normalised): all four components 0 means no rotation.
    Engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
    // 0 = sphere, 1 = box; any other value matches nothing.
    int formType = 0;
};
