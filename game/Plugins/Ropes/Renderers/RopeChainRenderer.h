#pragma once
// Draws a rope as a chain of link meshes: one link per particle pair, standing along the segment,
// every other link turned a quarter about its length, all rolled by the plug's local rotation spread
// along the chain. The links go out in one instanced draw (through an InstancedMeshRenderer on the same
// object, added when missing), skipped while the chain's box lies outside the main camera. Main thread.

#include "Plugins/Ropes/BaseRopeRenderer.h"
#include "Plugins/Ropes/IRopeJobAssigner.h"

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{
class Camera;
class InstancedMeshRenderer;
class Material;
class Mesh;
class Transform;
} // namespace Engine

namespace Velmora::Cordelle
{

class RopeChainRenderer : public BaseRopeRenderer, public IRopeJobAssigner
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Initialize(Rope& rope) override;
    void UpdateRender(Rope& rope) override;
    void Dispose() override {}
    Engine::JobHandle ScheduleRopeJob(Rope& rope, const Engine::JobHandle& previousHandle) override;

    // The links of `positions` (world space): matrix k stands link k on the segment from particle k to
    // k + 1; the last matrix stays empty. Also gives the box around every link.
    void BuildMatrices(std::span<const Engine::Vector3> positions);
    static bool IsVisibleInCamera(const Engine::Camera& camera, const Engine::Bounds& bounds);

    const std::vector<Engine::Matrix4x4>& Matrices() const { return matrices; }
    const Engine::Bounds& ChainBounds() const { return _chainBounds; }

    // Set in code or loaded from the "link" and "linkMaterial" paths.
    std::shared_ptr<Engine::Mesh> link;
    std::shared_ptr<Engine::Material> linkMaterial;
    // Its local rotation's roll is spread along the chain (none: no roll).
    Engine::Ref<Engine::Transform> plug;

private:
    // The rope it registered with, which must stop asking it for jobs once it is gone.
    Engine::Ref<Rope> _rope;
    std::vector<Engine::Matrix4x4> matrices;
    Engine::AssetPath _linkPath;
    Engine::AssetPath _linkMaterialPath;
    bool _initialized = false;
    Engine::Bounds _linkBounds;
    Engine::Bounds _chainBounds;
    std::array<Engine::Plane, 6> _frustumPlanes{};
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<Engine::InstancedMeshRenderer> _links;
};

} // namespace Velmora::Cordelle
