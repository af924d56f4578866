/*
 * Turns a rope's finished particle positions into one matrix per segment and passes them to an
 * InstancedMeshRenderer on the same object. Initialize resolves the mesh, material and instancing
 * component and registers with the rope, and must run before UpdateRender has anything to draw
 * into. Each UpdateRender rebuilds the matrices and the box around them, then submits the links or
 * clears them depending on the camera's frustum. All of this happens on the main thread, so the
 * job hook adds no work.
 */
#include "Plugins/Ropes/Renderers/RopeChainRenderer.h"

#include "Plugins/Ropes/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/GeometryUtility.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/InstancedMeshRenderer.h"

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(RopeChainRenderer)

using Engine::Quaternion;
using Engine::Vector3;

void RopeChainRenderer::Serialize(Engine::Archive& archive)
{
    BaseRopeRenderer::Serialize(archive);
    archive.Field("link", _linkPath);
    archive.Field("linkMaterial", _linkMaterialPath);
    archive.Field("plug", plug);
}

// The rope keeps a bare pointer to this object in its job list, so it has to be taken out before
// the object goes.
void RopeChainRenderer::OnDestroy()
{
    if (Rope* rope = _rope.Get())
        rope->RemoveRopeJob(*this);
}

void RopeChainRenderer::Initialize(Rope& rope)
{
    Engine::RenderWorld& world = Engine::RenderWorld::Of(GetRuntime());
    // A mesh set in code wins; the path is loaded only when none is there. The material below
    // follows the same rule.
    if (!link && !_linkPath.Empty())
        link = world.Assets().LoadMesh(_linkPath.Path);
    if (!linkMaterial && !_linkMaterialPath.Empty())
        linkMaterial = world.Assets().LoadMaterial(_linkMaterialPath.Path);
    if (!link)
        Engine::Log::Error("[RopeChainRenderer] '{}' has no link mesh; its chain draws nothing",
                           GetGameObject().GetName());
    // May be null at this point; UpdateRender looks the camera up again whenever the reference is
    // empty.
    _mainCamera = Engine::Ref<Engine::Camera>(world.MainCamera());
    _linkBounds = link ? link->GetBounds() : Engine::Bounds{};
    _frustumPlanes = {};

    Engine::InstancedMeshRenderer* links = GetGameObject().GetComponent<Engine::InstancedMeshRenderer>();
    if (links == nullptr)
        links = GetGameObject().AddComponent<Engine::InstancedMeshRenderer>();
    links->SetSharedMesh(link);
    if (linkMaterial)
        links->SetSharedMaterial(linkMaterial);
    links->SetShadowCastingMode(Engine::ShadowCastingMode::On);
    links->SetReceiveShadows(true);
    links->UseLightProbes = true;
    _links = Engine::Ref<Engine::InstancedMeshRenderer>(links);
    // A renderer serves one rope at a time. Moving to another rope leaves the old one's job list
    // first.
    if (Rope* previous = _rope.Get(); previous != nullptr && previous != &rope)
        previous->RemoveRopeJob(*this);
    // AddRopeJob does not look for duplicates, so a repeated Initialize with the same rope must
    // not register again.
    if (_rope.Get() != &rope)
        rope.AddRopeJob(*this);
    _rope = &rope;
}

// Passing the handle through unchanged tells the rope there is nothing further to wait for.
Engine::JobHandle RopeChainRenderer::ScheduleRopeJob(Rope&, const Engine::JobHandle& previousHandle)
{
    return previousHandle;
}

void RopeChainRenderer::BuildMatrices(std::span<const Vector3> positions)
{
    const int n = static_cast<int>(positions.size());
    // All matrices start as zero; the loop fills n - 1 of them and the last stays zero, as it has
    // no following particle.
    matrices.assign(static_cast<size_t>(n), Engine::Matrix4x4(0.0f));
    const Quaternion plugRotation = plug ? plug->GetLocalRotation() : Engine::Quaternions::Identity;
    for (int k = 0; k + 1 < n; ++k)
    {
        const Vector3& p = positions[static_cast<size_t>(k)];
        const Vector3 d = Engine::Normalize(positions[static_cast<size_t>(k + 1)] - p);
        // The factors of a * b * c apply from right to left: c rolls the link about its own up
        // axis, b tips that axis onto the x axis, and a swings the x axis onto the segment.
        // Reordering them would roll the link about the wrong axis.
        const Quaternion a = Engine::FromToRotation(Engine::Vectors::Right, d);
        // Consecutive links stand at right angles to each other.
        const Quaternion b = Engine::Euler(k % 2 == 1 ? 90.0f : 0.0f, 0.0f, 90.0f);
        // The plug's roll grows along the chain: its z component scaled by how far along the link is.
        Quaternion partial = plugRotation;
        // The loop runs only for n of 2 or more, so the divisor is at least 1. With 5 particles
        // the links get 0, 1/4, 2/4 and 3/4 of the z component.
        partial.z *= static_cast<float>(k) / static_cast<float>(n - 1);
        const float roll = Engine::EulerAngles(partial).z;
        const Quaternion c = Engine::AngleAxis(-roll, Engine::Vectors::Up);
        matrices[static_cast<size_t>(k)] = Engine::TRS(p, a * b * c, Vector3(1.0f));
    }
    // The box grows from the first particle over all the others, the last included, padded by the
    // link's extents. With no particles it sits at the origin.
    _chainBounds = Engine::Bounds{n > 0 ? positions[0] : Vector3(0.0f), _linkBounds.extents};
    for (int k = 1; k < n; ++k)
        _chainBounds.Encapsulate(Engine::Bounds{positions[static_cast<size_t>(k)], _linkBounds.extents});
}

void RopeChainRenderer::UpdateRender(Rope& rope)
{
    BuildMatrices(rope.Points().AsSpan());
    _initialized = true;
    Engine::InstancedMeshRenderer* links = _links.Get();
    if (links == nullptr)
        return;
    // Handed over in the frame the rope moved, so the links drawn after this late pass are this step's.
    Engine::Camera* camera = _mainCamera.Get();
    if (camera == nullptr)
    {
        camera = Engine::RenderWorld::Of(GetRuntime()).MainCamera();
        _mainCamera = Engine::Ref<Engine::Camera>(camera);
    }
    if (camera != nullptr)
        _frustumPlanes = camera->CalculateFrustumPlanes();
    // No camera, no complete segment or a box outside the view: the instances are cleared, because
    // the ones submitted in an earlier frame would otherwise stay.
    if (camera == nullptr || matrices.size() < 2 ||
        !Engine::GeometryUtility::TestPlanesAABB(_frustumPlanes, _chainBounds))
    {
        links->SetInstances({});
        return;
    }
    // The trailing zero matrix is left out, so 5 particles give 4 instances.
    links->SetInstances(std::span<const Engine::Matrix4x4>(matrices.data(), matrices.size() - 1), _chainBounds);
}

bool RopeChainRenderer::IsVisibleInCamera(const Engine::Camera& camera, const Engine::Bounds& bounds)
{
    return Engine::GeometryUtility::TestPlanesAABB(camera.CalculateFrustumPlanes(), bounds);
}

} // namespace Velmora::Cordelle
