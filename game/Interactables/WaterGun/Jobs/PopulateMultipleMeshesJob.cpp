/*
 * Builds each tube section once and copies it, so the second mesh needs no second round of ring
 * maths. Execute lets the single job fill its buffers, then copies that section's slice to the
 * same offsets in the second pair.
 */
#include "Interactables/WaterGun/Jobs/PopulateMultipleMeshesJob.h"

#include <algorithm>

void PopulateMultipleMeshesJob::Execute(int index)
{
    first.Execute(index);
    const int v = static_cast<int>(first.shape.size());
    const int n = static_cast<int>(first.particles.size());
    if (index < 0 || index >= n || v < 2)
        return;
    const auto vertexAt = static_cast<size_t>(index * v);
    std::copy_n(first.vertices.begin() + static_cast<std::ptrdiff_t>(vertexAt), v,
                vertices2.begin() + static_cast<std::ptrdiff_t>(vertexAt));
    if (index >= n - 1)
        return;
    // With 9 outline points a section has 6 * 8 = 48 indices, so section 2 copies 9 vertices from
    // 18 on and 48 indices from 96 on.
    const size_t per = static_cast<size_t>(6 * (v - 1));
    const size_t indexAt = static_cast<size_t>(index) * per;
    std::copy_n(first.indices.begin() + static_cast<std::ptrdiff_t>(indexAt), per,
                indices2.begin() + static_cast<std::ptrdiff_t>(indexAt));
}

void PopulateMultipleMeshesJob::Run()
{
    // Execute goes to first.Execute directly, not through first.Run, so the running length has to
    // be reset here.
    first.covered = 0.0f;
    for (int i = 0; i < static_cast<int>(first.particles.size()); ++i)
        Execute(i);
}
