/*
 * Grows batch bounds one element row at a time. Each row's local box is carried into its batch's
 * space corner by corner, then either replaces the batch's seed bounds or widens them. The flags
 * in _firstBoundsFound persist between Execute calls, so Run clears them before a new pass.
 */
#include "Plugins/VelmoraBatcher/Jobs/CalculateMeshBoundsJob.h"

#include <cmath>

namespace Velmora::Batcher
{

void CalculateMeshBoundsJob::Execute(int index)
{
    const BatchElementData& row = ElementData[static_cast<size_t>(index)];
    BatchData& b = Batches[static_cast<size_t>(row.batchIndex)];
    const Engine::Matrix4x4 m = b.parentTransform * row.transform;
    const Engine::Vector3& lo = row.MeshData.boundsMin;
    const Engine::Vector3& hi = row.MeshData.boundsMax;
    // Inverted infinities let the first real coordinate win both comparisons; an axis that gets
    // only NaN keeps them.
    Engine::Vector3 cornersMin(INFINITY);
    Engine::Vector3 cornersMax(-INFINITY);
    for (int corner = 0; corner < 8; ++corner)
    {
        // The bits of the corner number pick the side per axis: corner 5 (binary 101) takes hi.x,
        // lo.y, hi.z.
        const Engine::Vector4 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z,
                                    1.0f);
        const Engine::Vector3 p =
            Compressed ? Engine::Vector3(b.parentTransform * (row.transform * local)) : Engine::Vector3(m * local);
        for (int k = 0; k < 3; ++k)
        {
            if (std::isnan(p[k]))
                continue;
            cornersMin[k] = std::min(cornersMin[k], p[k]);
            cornersMax[k] = std::max(cornersMax[k], p[k]);
        }
    }
    const size_t batch = static_cast<size_t>(row.batchIndex);
    if (_firstBoundsFound.size() <= batch)
        _firstBoundsFound.resize(batch + 1, false);
    const Engine::Vector3 sum = b.boundsMin + b.boundsMax;
    // The flag stops a second replacement when the first row's own box is centred on zero, for
    // example -1 to 1.
    if (!_firstBoundsFound[batch] && sum.x == 0.0f && sum.y == 0.0f && sum.z == 0.0f)
    {
        for (int k = 0; k < 3; ++k)
        {
            // A coordinate with no number keeps the old bound.
            if (std::isfinite(cornersMin[k]))
                b.boundsMin[k] = cornersMin[k];
            if (std::isfinite(cornersMax[k]))
                b.boundsMax[k] = cornersMax[k];
        }
        _firstBoundsFound[batch] = true;
        return;
    }
    for (int k = 0; k < 3; ++k)
    {
        // An axis left at its infinities fails both tests, so the old bound stays.
        if (cornersMax[k] >= b.boundsMax[k])
            b.boundsMax[k] = cornersMax[k];
        if (cornersMin[k] <= b.boundsMin[k])
            b.boundsMin[k] = cornersMin[k];
    }
}

} // namespace Velmora::Batcher
