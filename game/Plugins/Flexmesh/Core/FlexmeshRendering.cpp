/*
 * Lays out one shared mesh for a set of skinned renderers and draws it through an instanced draw
 * group. Rebuild walks the renderer list, joins vertices, bone weights and indices into the store
 * and the buffers the skinning program reads, and records a draw list. OnPerformCulling, the draw
 * group's callback, turns that list into commands without looking at the renderers, and
 * UpdateBounds only moves the group's bounds. The order of the renderer list ties everything
 * together: vertex ranges, bone offsets and per-renderer sub-meshes all follow it, so a changed
 * list needs a new Rebuild before they are read again.
 */
#include "Plugins/Flexmesh/Core/FlexmeshRendering.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <array>

namespace
{
// The element is a single float, not a vector, so the count is three times the vertex count: 100
// vertices give 300 elements of 4 bytes, 12 bytes a vertex. This relies on Vector3 being three
// packed floats.
std::shared_ptr<Engine::GraphicsBuffer> FlexmeshFloats(const std::vector<Engine::Vector3>& data, const char* name)
{
    auto buffer = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured,
                                                           static_cast<int>(data.size() * 3), 4, name);
    buffer->SetData(data);
    return buffer;
}

// Reads the mode from the skinned renderer although that component is switched off; a missing one
// counts as casting none. Rebuild asks twice, when it groups and when it fills the draws, and both
// answers must agree.
bool CastsShadows(const VLM::Flexmesh::FlexmeshRenderer& renderer)
{
    const Engine::SkinnedMeshRenderer* skinned = renderer.SkinnedRenderer();
    return skinned != nullptr && skinned->GetShadowCastingMode() != Engine::ShadowCastingMode::Off;
}
} // namespace

namespace VLM::Flexmesh
{

FlexmeshRendering::FlexmeshRendering(Engine::RenderWorld* world)
    : _store(std::make_shared<Engine::Mesh>("Flexmesh Store"))
{
    // Indices count from the start of the store, so all meshes together can pass the 65,535 that
    // 16 bits can hold.
    _store->SetIndexFormat(Engine::IndexFormat::UInt32);
    _draws.reserve(8);
    if (world == nullptr)
        return;
    // The callback captures this object, so the group must not outlive it or the draw list it
    // reads.
    _group = std::make_unique<Engine::InstancedDrawGroup>(
        *world, [this](Engine::InstancedDrawGroup&, const Engine::DrawGroupCullingContext& context,
                       Engine::DrawGroupCullingOutput& output) { return OnPerformCulling(context, output); });
    // The bases are byte addresses turned into words: 96 / 4 = 24 and 12384 / 4 = 3096. A matrix
    // takes 12 words, so 256 of them fill 3072 and the second block ends at word 6168, within the
    // 6176 allocated. The step of 4 hits words 0, 4 and 8, the diagonal.
    std::vector<float> words(InstanceBufferWords, 0.0f);
    // Packed 3 x 4 identity: columns (1,0,0) (0,1,0) (0,0,1) (0,0,0).
    for (uint32_t base : {ObjectToWorldAddress / 4, WorldToObjectAddress / 4})
        for (uint32_t i = 0; i < 256; ++i)
            for (uint32_t d = 0; d < 3; ++d)
                words[base + i * 12 + d * 4] = 1.0f;
    _instanceData = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Raw, InstanceBufferWords, 4,
                                                             "Flexmesh Instances");
    _instanceData->SetData(words);
    const Engine::DrawGroupShaderIds& ids = Engine::DrawGroupShaderIds::Get();
    // The flag shares one value with the byte address, so an address must stay clear of the flag's
    // bits.
    const std::array<Engine::DrawGroupProperty, 2> metadata{
        Engine::DrawGroupProperty{ids.ObjectToWorld, Engine::DrawGroupPerInstance | ObjectToWorldAddress},
        Engine::DrawGroupProperty{ids.WorldToObject, Engine::DrawGroupPerInstance | WorldToObjectAddress}};
    // Both ids are taken once and used by every later command. Rebuild therefore refills the same
    // mesh object; a new one in its place would have to be registered again.
    _batchId = _group->AddBatch(metadata, _instanceData);
    _storeId = _group->RegisterMesh(_store);
}

FlexmeshRendering::~FlexmeshRendering()
{
    // The group has to go first. It is declared before the draw list, so by default it would be
    // destroyed after it, leaving its callback with a dead vector; its batch also refers to the
    // instance buffer released below.
    _group.reset();
    for (auto* buffer : {&_instanceData, &_restPositions, &_restNormals, &_restDirections, &_skinWeights})
        if (*buffer)
            (*buffer)->Release();
}

// Joins the root positions as points and pads the result once at the end, instead of joining a box
// per renderer.
void FlexmeshRendering::UpdateBounds(const StaticList<FlexmeshRenderer>& renderers)
{
    if (!_group)
        return;
    // A person reaches at most this far from its root bone, arms out or lying down.
    constexpr float reach = 2.5f;
    Engine::Bounds bounds;
    bool first = true;
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::SkinnedMeshRenderer* skinned = renderer->SkinnedRenderer();
        const Engine::Transform* root = skinned != nullptr ? skinned->RootBone() : nullptr;
        // Without a root bone the first bone stands in; a renderer with neither is left out of the
        // bounds.
        if (root == nullptr && !renderer->Bones().empty())
            root = renderer->Bones().front().Get();
        if (root == nullptr)
            continue;
        const Engine::Vector3 at = root->GetPosition();
        if (first)
            bounds = Engine::Bounds::FromCenterSize(at, Engine::Vector3(0.0f));
        else
            bounds.Encapsulate(at);
        first = false;
    }
    // With no usable root the group keeps the bounds it had.
    if (first)
        return;
    bounds.Expand(2.0f * reach);
    _group->SetGlobalBounds(bounds);
}

// Materials are matched by pointer, and an entry is kept across rebuilds, so a material that comes
// back gets its earlier id. The list also keeps the material alive. Needs a draw group, which
// Rebuild checks before calling.
Engine::DrawGroupMaterialId FlexmeshRendering::AddMaterial(const std::shared_ptr<Engine::Material>& material)
{
    for (const RegisteredMaterial& m : _registeredMaterials)
        if (m.Material == material)
            return m.Id;
    Engine::DrawGroupMaterialId id = _group->RegisterMaterial(material);
    _registeredMaterials.push_back({material, id});
    return id;
}

// The context is ignored, so each pass gets the full draw list. The work is finished on return,
// hence the empty job handle.
Engine::JobHandle FlexmeshRendering::OnPerformCulling(const Engine::DrawGroupCullingContext&,
                                                      Engine::DrawGroupCullingOutput& output)
{
    // Every pass of a frame reads the same layout: it changes only in the frame routine.
    if (_draws.empty())
        return {};
    // All commands share this one entry, instance 0 with its identity matrix, because the vertices
    // are already in world space. Offset 0 is right only if the list arrives empty.
    output.VisibleInstances.push_back(0);
    for (size_t i = 0; i < _draws.size(); ++i)
    {
        const MaterialDraw& draw = _draws[i];
        Engine::DrawGroupCommand& command = output.Commands.emplace_back();
        command.VisibleOffset = 0;
        command.VisibleCount = 1;
        command.Batch = _batchId;
        command.Material = draw.MaterialId;
        command.Mesh = _storeId;
        command.SubMesh = static_cast<uint16_t>(draw.SubMesh);
        // Only the last range is compared, which works because Rebuild sorted the draws by layer
        // and casting. Draws (0, off), (0, on), (0, on), (3, off) give ranges that begin at
        // commands 0, 1 and 3 and hold 1, 2 and 1 commands.
        if (output.Ranges.empty() || output.Ranges.back().Filter.Layer != draw.Layer ||
            output.Ranges.back().Filter.CastShadows != draw.CastShadows)
        {
            Engine::DrawGroupRange& range = output.Ranges.emplace_back();
            range.CommandsBegin = static_cast<uint32_t>(output.Commands.size() - 1);
            range.Filter.Layer = draw.Layer;
            range.Filter.CastShadows = draw.CastShadows;
        }
        ++output.Ranges.back().CommandsCount;
    }
    return {};
}

// Works in passes: ranges and draws first, then vertex data, then indices, then the uploads. Each
// listed renderer must have a source mesh. Material, layer and shadow mode are captured here, so a
// later change shows only after another rebuild.
void FlexmeshRendering::Rebuild(const StaticList<FlexmeshRenderer>& renderers)
{
    _ranges.clear();
    _draws.clear();
    // One mesh with the channel is enough to give it to the whole store; the others are then
    // padded.
    bool anyUv4 = false;
    bool anyColors = false;
    int total = 0;
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::Mesh& mesh = *renderer->SourceMesh();
        // Meshes of 100, 50 and 200 vertices start at 0, 100 and 150. The sub-mesh stays -1 until
        // the index pass sets it.
        _ranges.push_back({total, mesh.VertexCount(), -1});
        total += mesh.VertexCount();
        anyUv4 = anyUv4 || mesh.HasVertexAttribute(Engine::VertexAttribute::TexCoord4);
        anyColors = anyColors || mesh.HasVertexAttribute(Engine::VertexAttribute::Color);
        const int layer = renderer->GetGameObject().GetLayer();
        const bool casts = CastsShadows(*renderer);
        bool known =
            std::any_of(_draws.begin(), _draws.end(),
                        [&](const MaterialDraw& d)
                        { return d.Material == renderer->Material() && d.Layer == layer && d.CastShadows == casts; });
        // Sub-mesh and material id are placeholders, as sorting and erasing may still move the
        // entry.
        if (!known)
            _draws.push_back({renderer->Material(), layer, casts, 0, 0});
    }
    // Draws of one layer and casting next to each other, so each is one range of commands.
    std::stable_sort(_draws.begin(), _draws.end(),
                     [](const MaterialDraw& a, const MaterialDraw& b)
                     { return a.Layer != b.Layer ? a.Layer < b.Layer : a.CastShadows < b.CastShadows; });
    // A renderer without a material keeps its range (outlines) but is not drawn.
    std::erase_if(_draws, [this](const MaterialDraw& d) { return _group && !d.Material; });
    // Numbered only now that the order is final, so draw m and sub-mesh m are the same index from
    // here on.
    for (size_t m = 0; m < _draws.size(); ++m)
    {
        _draws[m].SubMesh = static_cast<int>(m);
        if (_group)
            _draws[m].MaterialId = AddMaterial(_draws[m].Material);
    }

    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::BoneWeight> skin;
    skin.reserve(static_cast<size_t>(total));
    int boneOffset = 0;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector4> uv0;
    std::vector<Engine::Vector4> uv4;
    positions.reserve(static_cast<size_t>(total));
    normals.reserve(static_cast<size_t>(total));
    uv0.reserve(static_cast<size_t>(total));
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::Mesh& mesh = *renderer->SourceMesh();
        const size_t n = static_cast<size_t>(mesh.VertexCount());
        positions.insert(positions.end(), mesh.GetVertices().begin(), mesh.GetVertices().end());
        // Bone indices become bone store slots: the bone store is laid out in the same renderer order.
        const int bones = static_cast<int>(renderer->Bones().size());
        // Taken by value, so the source mesh keeps its own indices.
        for (Engine::BoneWeight w : mesh.GetBoneWeights())
        {
            for (size_t k = 0; k < 4; ++k)
            {
                // The negated comparison also catches a NaN weight. A dropped influence points at
                // the renderer's first bone with weight 0, so its slot still lies inside the bone
                // store.
                if (w.BoneIndex[k] < 0 || w.BoneIndex[k] >= bones || !(w.Weight[k] > 0.0f))
                {
                    w.BoneIndex[k] = 0;
                    w.Weight[k] = 0.0f;
                }
                // If the renderers before have 60 bones in total, bone 5 becomes slot 65.
                w.BoneIndex[k] += boneOffset;
            }
            skin.push_back(w);
        }
        boneOffset += bones;
        // All vertex arrays must stay the same length, so a mesh without a full set of normals
        // gets filler for each of its vertices. The other channels follow the same rule.
        if (mesh.GetNormals().size() == n)
            normals.insert(normals.end(), mesh.GetNormals().begin(), mesh.GetNormals().end());
        else
            normals.insert(normals.end(), n, Engine::Vector3(0.0f, 0.0f, -1.0f));
        const auto& sourceUv0 = mesh.GetUVs4(0);
        if (sourceUv0.size() == n)
            uv0.insert(uv0.end(), sourceUv0.begin(), sourceUv0.end());
        else
            uv0.insert(uv0.end(), n, Engine::Vector4(0.0f));
        if (anyColors)
        {
            // White stands in for missing colours.
            if (mesh.GetColors().size() == n)
                colors.insert(colors.end(), mesh.GetColors().begin(), mesh.GetColors().end());
            else
                colors.insert(colors.end(), n, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        }
        if (anyUv4)
        {
            const auto& sourceUv4 = mesh.GetUVs4(4);
            if (sourceUv4.size() == n)
                uv4.insert(uv4.end(), sourceUv4.begin(), sourceUv4.end());
            else
                uv4.insert(uv4.end(), n, Engine::Vector4(0.0f));
        }
    }

    // Indices: the material sub-meshes first, then one per renderer; all rebased onto the store.
    std::vector<uint32_t> indices;
    // Draws come first, renderers after them: with 3 draws, renderer slot 4 has sub-mesh 3 + 4 =
    // 7.
    std::vector<Engine::SubMeshDescriptor> subMeshes(_draws.size() + _ranges.size());
    // Kept per slot because a list is usually appended twice, once to its draw and once to the
    // renderer's own sub-mesh.
    std::vector<std::vector<int>> triangles;
    triangles.reserve(_ranges.size());
    for (FlexmeshRenderer* renderer : renderers)
    {
        const Engine::Mesh& mesh = *renderer->SourceMesh();
        // A mesh of several sub-meshes is drawn with its first, under the renderer's one material.
        triangles.push_back(mesh.SubMeshCount() > 0 ? mesh.GetTriangles(0) : std::vector<int>());
    }
    // Adds one renderer's triangles to a sub-mesh and widens its vertex span. Indices go to the
    // end of the shared list, so a sub-mesh must be complete before the next one starts.
    auto append = [&](Engine::SubMeshDescriptor& d, const std::vector<int>& source, const RendererRange& range)
    {
        for (int index : source)
            indices.push_back(static_cast<uint32_t>(index + range.VertexStart));
        d.IndexCount += static_cast<int>(source.size());
        // A count of 0 marks an unused descriptor, whose first vertex must not enter the minimum.
        // Both ends are computed before either field is written, as the end needs the old first
        // vertex. Span 100 to 150 joined with 300 to 500 gives first 100, count 400.
        int first = d.VertexCount == 0 ? range.VertexStart : std::min(d.FirstVertex, range.VertexStart);
        int end = std::max(d.FirstVertex + d.VertexCount, range.VertexStart + range.VertexCount);
        d.FirstVertex = first;
        d.VertexCount = end - first;
    };
    for (size_t m = 0; m < _draws.size(); ++m)
    {
        Engine::SubMeshDescriptor& d = subMeshes[m];
        d.IndexStart = static_cast<int>(indices.size());
        int slot = 0;
        for (FlexmeshRenderer* renderer : renderers)
        {
            const int layer = renderer->GetGameObject().GetLayer();
            // Must be the same test that built the draws, or a renderer's triangles would land in
            // no draw or the wrong one.
            if (renderer->Material() == _draws[m].Material && layer == _draws[m].Layer &&
                CastsShadows(*renderer) == _draws[m].CastShadows)
                append(d, triangles[static_cast<size_t>(slot)], _ranges[static_cast<size_t>(slot)]);
            ++slot;
        }
    }
    for (size_t r = 0; r < _ranges.size(); ++r)
    {
        Engine::SubMeshDescriptor& d = subMeshes[_draws.size() + r];
        d.IndexStart = static_cast<int>(indices.size());
        append(d, triangles[r], _ranges[r]);
        _ranges[r].SubMesh = static_cast<int>(_draws.size() + r);
    }

    // What the skinning program reads for the whole store: the rest shape (morphs write their ranges),
    // the outline directions and the weights.
    for (auto* buffer : {&_restPositions, &_restNormals, &_restDirections, &_skinWeights})
        if (*buffer)
        {
            (*buffer)->Release();
            buffer->reset();
        }
    if (total > 0)
    {
        // These uploads must precede the moves into the store below, which leave the vectors
        // without their data.
        _restPositions = FlexmeshFloats(positions, "Flexmesh Rest Positions");
        _restNormals = FlexmeshFloats(normals, "Flexmesh Rest Normals");
        if (anyUv4)
        {
            _restDirections = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured, total,
                                                                       16, "Flexmesh Rest Directions");
            _restDirections->SetData(uv4);
        }
        // 32 bytes a vertex: four 4-byte slots and four 4-byte weights.
        _skinWeights = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured, total, 32,
                                                                "Flexmesh Skin Weights");
        _skinWeights->SetData(skin);
    }
    _vertexCount = total;

    _store->Clear(false);
    _store->SetIndexFormat(Engine::IndexFormat::UInt32);
    _store->SetVertices(std::move(positions));
    _store->SetNormals(std::move(normals));
    _store->SetUVs(0, std::move(uv0), 2);
    if (anyColors)
        _store->SetColors(std::move(colors));
    if (anyUv4)
        _store->SetUVs(4, std::move(uv4), 4);
    _store->SetIndexData(std::move(indices), std::move(subMeshes));
    // Skinned vertices go anywhere in the town: the store is never culled by its own bounds.
    _store->SetBounds(Engine::Bounds::FromCenterSize(Engine::Vector3(0.0f), Engine::Vector3(2.0e6f)));
    _store->UploadMeshData(false);
}

} // namespace VLM::Flexmesh
