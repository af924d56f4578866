#pragma once
// A level-design grid: sample points laid in its own local space, those inside blocker boxes dropped, each
// kept point marked when a cube around it touches colliders of the chosen layers, and one child object per
// unmarked point. The points and children are laid by tools/populate-grid over the scene's data, which
// writes them into the scene; the game only carries the result. Voxelize can also sample the running
// physics. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine
{
class BoxCollider;
class Transform;
} // namespace Engine

class PopulateTransforms final : public Engine::Behaviour
{
public:
    // One sample point of the grid.
    struct Voxel
    {
        Engine::Vector3 position{0.0f}; // world
        float size = 1.0f;              // edge of its test cube, metres
        bool marked = false;            // the cube touches colliders of the chosen layers

        void Serialize(Engine::Archive& archive);
    };

    void Serialize(Engine::Archive& archive) override;

    // Samples the grid against the running physics.
    void Voxelize();
    bool InsideBlockers(const Engine::Vector3& point) const;

    int Voxels() const { return static_cast<int>(_voxels.size()); }
    const std::vector<Voxel>& VoxelList() const { return _voxels; }
    const std::vector<Engine::Ref<Engine::Transform>>& Transforms() const { return _transforms; }

    int xResolution = 4;
    int yResolution = 4;
    int zResolution = 4;
    int gridSize = 10; // spacing in units of the voxel size

private:
    bool _showGrid = false;
    std::vector<Engine::Ref<Engine::Transform>> _transforms;
    std::vector<Engine::Ref<Engine::BoxCollider>> _blockers;
    std::vector<Voxel> _voxels;
    float _voxelSize = 1.0f;
    int _layerMask = 0;
    std::string _debugMesh;
    std::string _debugMaterial;
};
