/*
 * Rebuilds the voxel list by walking a local grid, turning each point into world space, dropping
 * those inside blockers and testing a cube around the rest against the physics. The other fields
 * just pass through the archive.
 */
#include "Player/PlayerLocal/PopulateTransforms.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PopulateTransforms)

namespace
{
// Authored resolutions are capped so a typo cannot ask for billions of points.
constexpr int MaxGridPoints = 65536;
} // namespace

void PopulateTransforms::Voxel::Serialize(Engine::Archive& archive)
{
    archive.Field("position", position);
    archive.Field("size", size);
    archive.Field("marked", marked);
}

void PopulateTransforms::Serialize(Engine::Archive& archive)
{
    archive.Field("_showGrid", _showGrid);
    archive.Field("_transforms", _transforms);
    archive.Field("xResolution", xResolution);
    archive.Field("yResolution", yResolution);
    archive.Field("zResolution", zResolution);
    archive.Field("gridSize", gridSize);
    archive.Field("_blockers", _blockers);
    archive.Field("_voxels", _voxels);
    archive.Field("_voxelSize", _voxelSize);
    archive.Field("_layerMask", _layerMask);
    archive.Field("_debugMesh", _debugMesh);
    archive.Field("_debugMaterial", _debugMaterial);
}

bool PopulateTransforms::InsideBlockers(const Engine::Vector3& point) const
{
    // Blocker references that are null are skipped, so an empty list blocks nothing. Bounds are
    // tested, not the box's exact shape.
    for (const Engine::Ref<Engine::BoxCollider>& blocker : _blockers)
        if (const Engine::BoxCollider* box = blocker.Get(); box != nullptr && box->GetBounds().Contains(point))
            return true;
    return false;
}

void PopulateTransforms::Voxelize()
{
    // Cleared before the checks, so a rejected resolution leaves an empty list and not the
    // previous grid.
    _voxels.clear();
    if (xResolution <= 0 || yResolution <= 0 || zResolution <= 0)
        return;
    // Widened before multiplying so that large resolutions do not overflow int. 40 points on each
    // axis make 64000 and pass; 41 make 68921 and are refused.
    if (static_cast<long long>(xResolution) * yResolution * zResolution > MaxGridPoints)
    {
        Engine::Log::Error("[PopulateTransforms] A grid of {}x{}x{} points is more than {}", xResolution, yResolution,
                           zResolution, MaxGridPoints);
        return;
    }
    // With a voxel size of 1 and a grid size of 10 the points lie 10 local units apart, so x = 3
    // sits at 30.
    const float spacing = _voxelSize * static_cast<float>(gridSize);
    const Engine::Vector3 half(_voxelSize * 0.5f);
    for (int x = 0; x < xResolution; ++x)
        for (int y = 0; y < yResolution; ++y)
            for (int z = 0; z < zResolution; ++z)
            {
                const Engine::Vector3 point = GetTransform().TransformPoint(
                    Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * spacing);
                if (InsideBlockers(point))
                    continue;
                // The cube is given as half extents and stays aligned to the world axes, whatever
                // this object's rotation.
                const bool marked =
                    Engine::Physics::CheckBox(*this, point, half, Engine::Quaternions::Identity, {_layerMask});
                _voxels.push_back({point, _voxelSize, marked});
            }
}
