/*
 * Stores one transform's matrix at its slot; `matrices` must reach past index.
 */
#include "Plugins/ColorCulling/UpdateMatricesJob.h"

#include "engine/core/Transform.h"

void UpdateMatricesJob::Execute(int index, const Engine::Transform& transform) const
{
    matrices[static_cast<size_t>(index)] = transform.LocalToWorldMatrix();
}
