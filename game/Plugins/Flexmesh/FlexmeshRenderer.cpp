/*
 * Hands a skinned renderer's mesh to the shared GPU skinning system and keeps the registration in
 * step with the component's enabled state. Initialize takes over bones, material and mesh and
 * switches the skinned renderer off; OnEnable and OnDisable then register and remove the
 * component. TakeMesh serves both the first set-up and a later mesh swap. The skinned renderer
 * remains the source of the mesh and the blend-shape weights, which RefreshSourceMesh and
 * SyncBlendShapeWeights read again.
 */
#include "Plugins/Flexmesh/FlexmeshRenderer.h"

#include "Plugins/Flexmesh/Core/Flexmesh.h"
#include "Plugins/Flexmesh/Core/FlexmeshMorpher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <stdexcept>

namespace VLM::Flexmesh
{

BIRDTOWN_REGISTER_COMPONENT(FlexmeshRenderer)

FlexmeshRenderer::FlexmeshRenderer() = default;
FlexmeshRenderer::~FlexmeshRenderer() = default;

void FlexmeshRenderer::Serialize(Engine::Archive& archive)
{
    archive.Field("autoInitialize", autoInitialize);
    archive.Field("skinNormals", skinNormals);
    archive.Field("skinTangents", skinTangents);
}

void FlexmeshRenderer::Awake()
{
    if (autoInitialize)
        Initialize();
    // Set after Initialize on purpose: while it is false, Initialize leaves registration to the
    // component's own OnEnable. A later call registers at once.
    _awakeWasPassed = true;
}

void FlexmeshRenderer::OnEnable()
{
    if (_initialized)
        Flexmesh::Instance(GetRuntime()).RegisterRenderer(*this);
}

void FlexmeshRenderer::OnDisable()
{
    if (!_initialized)
        return;
    // Find can come back empty, in which case there is nothing to be removed from.
    if (Flexmesh* system = Flexmesh::Find(GetRuntime()))
        system->RemoveRenderer(*this);
}

void FlexmeshRenderer::OnDestroy()
{
    if (_initialized)
        if (Flexmesh* system = Flexmesh::Find(GetRuntime()))
            system->ForgetRenderer(*this);
    ReleaseResources();
}

void FlexmeshRenderer::ReleaseResources()
{
    _morpher.reset();
    _bindPoses = {};
    _bonePairs = {};
    _bones = {};
}

bool FlexmeshRenderer::Initialize()
{
    if (_initialized)
        return true;
    auto* skinned = GetGameObject().GetComponent<Engine::SkinnedMeshRenderer>();
    std::shared_ptr<Engine::Mesh> mesh = skinned != nullptr ? skinned->SharedMesh() : nullptr;
    const std::string& name = GetGameObject().GetName();
    if (mesh == nullptr)
    {
        Engine::Log::Error("[Flexmesh] '{}' has no skinned renderer with a mesh: it is not GPU skinned", name);
        return false;
    }
    // All checks come before the first change of state, so a failure leaves the skinned renderer
    // enabled and Initialize can be called again.
    if (!Fits(*mesh, skinned->Bones().size()))
        return false;
    // The system and the skinned renderer must be set before TakeMesh, which uses both when the
    // mesh has blend shapes.
    _system = &Flexmesh::Instance(GetRuntime());
    _skinnedMeshRenderer = skinned;
    _material = _system->DrawMaterialFor(skinned->SharedMaterial());
    _bones = skinned->Bones();
    _bonePairs.assign(_bones.size(), BonePair());
    TakeMesh(mesh);
    skinned->SetEnabled(false);
    // Must be true before OnEnable below, which does nothing otherwise.
    _initialized = true;
    if (_awakeWasPassed && IsActiveAndEnabled())
        OnEnable();
    return true;
}

bool FlexmeshRenderer::Fits(const Engine::Mesh& mesh, size_t bones) const
{
    const std::string& name = GetGameObject().GetName();
    if (bones == 0 || mesh.GetBoneWeights().size() != static_cast<size_t>(mesh.VertexCount()) ||
        mesh.GetBindPoses().size() != bones)
    {
        Engine::Log::Error("[Flexmesh] '{}': mesh '{}' needs bone weights per vertex and one bind pose per bone "
                           "({} bones, {} bind poses): it is not GPU skinned",
                           name, mesh.GetName(), bones, mesh.GetBindPoses().size());
        return false;
    }
    if (!mesh.IsReadable())
    {
        Engine::Log::Error("[Flexmesh] '{}': mesh '{}' is not readable: it is not GPU skinned", name, mesh.GetName());
        return false;
    }
    return true;
}

void FlexmeshRenderer::TakeMesh(const std::shared_ptr<Engine::Mesh>& mesh)
{
    _mesh = mesh;
    _bindPoses = mesh->GetBindPoses();
    static_assert(sizeof(Engine::BoneWeight) == 32, "the skinning program reads ivec4 indices, vec4 weights");
    // A morpher belongs to one mesh. For a mesh without blend shapes it stays null, which
    // SyncBlendShapeWeights accepts.
    _morpher.reset();
    _hasBlendShapes = mesh->BlendShapeCount() > 0;
    if (_hasBlendShapes)
    {
        _morpher = std::make_unique<FlexmeshMorpher>(mesh, _system->BlendShapesBuffers().GetBuffer(mesh));
        SyncBlendShapeWeights();
    }
}

bool FlexmeshRenderer::RefreshSourceMesh()
{
    auto* skinned = _skinnedMeshRenderer.Get();
    if (!_initialized || skinned == nullptr)
        return false;
    std::shared_ptr<Engine::Mesh> current = skinned->SharedMesh();
    // Remembering the refused mesh keeps the same error from being logged on every call.
    if (!current || current == _mesh || current.get() == _refusedMesh)
        return false;
    // Checked against the bones taken at initialisation, since a swap replaces the mesh and bind
    // poses but not the bones.
    if (!Fits(*current, _bones.size()))
    {
        _refusedMesh = current.get();
        return false;
    }
    TakeMesh(current);
    return true;
}

void FlexmeshRenderer::OnRegistrationRefused()
{
    if (auto* skinned = _skinnedMeshRenderer.Get())
        skinned->SetEnabled(true);
}

void FlexmeshRenderer::SyncBlendShapeWeights()
{
    auto* skinned = _skinnedMeshRenderer.Get();
    if (_morpher == nullptr || skinned == nullptr)
        return;
    const auto& shapes = _morpher->BlendShapes();
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        float weight = skinned->GetBlendShapeWeight(static_cast<int>(i));
        // Only weights that differ are passed on.
        if (weight != shapes[i].weight)
            _morpher->SetWeight(static_cast<int>(i), weight);
    }
}

bool FlexmeshRenderer::GetGpuCopy(std::shared_ptr<Engine::Mesh>& store, int& subMesh) const
{
    store.reset();
    subMesh = -1;
    // The element index matches a range only while the layout is current; after a change in the
    // renderer set it could name another renderer's triangles.
    if (!IsDrawnOnGpu() || _system == nullptr || !_system->LayoutIsCurrent())
        return false;
    const auto& ranges = _system->Rendering().Ranges();
    if (_elementIndex < 0 || _elementIndex >= static_cast<int>(ranges.size()))
        return false;
    store = _system->Rendering().Store();
    subMesh = ranges[static_cast<size_t>(_elementIndex)].SubMesh;
    return true;
}

void FlexmeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (!_hasBlendShapes)
        throw std::logic_error("This FlexmeshRenderer does not have blendshapes.");
    // The skinned renderer holds the weights the frame routine hands on, so both paths agree.
    if (auto* skinned = _skinnedMeshRenderer.Get())
        skinned->SetBlendShapeWeight(index, weight);
    // Setting the morpher alone would not last: the next SyncBlendShapeWeights would copy the
    // skinned renderer's old weight back.
    _morpher->SetWeight(index, weight);
}

} // namespace VLM::Flexmesh
