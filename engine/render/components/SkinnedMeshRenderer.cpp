/*
 * Resolves a shared mesh lazily, then deforms copies of its vertices on the CPU, blend shapes
 * first and bones second. Drawing, baking and world-vertex queries all go through Deform, and each
 * must look at its toWorld result to know which space the vertices came back in. Drawing keeps its
 * arrays in members to reuse their storage, while the const queries use local arrays and so leave
 * the draw's data alone. A mesh with neither usable bones nor a nonzero blend weight is drawn
 * directly, without deformation.
 */
#include "engine/render/components/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/PrimitiveMeshes.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(SkinnedMeshRenderer)

SkinnedMeshRenderer::SkinnedMeshRenderer() : _deformed(std::make_shared<Mesh>("Skinned"))
{
    _deformed->MarkDynamic();
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::Serialize(Archive& archive)
{
    Renderer::Serialize(archive);
    archive.Field("mesh", _meshPath);
    archive.Field("primitive", _primitive);
    archive.Field("bones", _bones);
    archive.Field("rootBone", _rootBone);
    archive.Field("boundsCenter", _localBounds.center);
    archive.Field("boundsExtents", _localBounds.extents);
    archive.Field("updateWhenOffscreen", UpdateWhenOffscreen);
    archive.Field("blendShapeWeights", _weights);
    if (archive.IsReading())
    {
        if (!_primitive.empty() && !PrimitiveMeshes::Parse(_primitive))
            archive.Fail("primitive", "unknown primitive '" + _primitive + "'");
        // Makes the next SharedMesh call look up the mesh that was just read.
        _resolved = false;
    }
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::SharedMesh() const
{
    if (!_resolved)
    {
        // Set before loading, so a load that yields nothing is not tried again on every call. A
        // valid primitive name takes precedence over the mesh path.
        _resolved = true;
        RenderAssets& assets = RenderWorld::Of(GetRuntime()).Assets();
        auto* self = const_cast<SkinnedMeshRenderer*>(this);
        if (auto type = PrimitiveMeshes::Parse(_primitive))
            self->_mesh = assets.Primitive(*type);
        else if (!_meshPath.Empty())
            self->_mesh = assets.LoadMesh(_meshPath.Path);
    }
    return _mesh;
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    // Stops a pending lazy load from replacing the mesh set here.
    _resolved = true;
    _mesh = std::move(mesh);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    return index >= 0 && index < static_cast<int>(_weights.size()) ? _weights[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    std::shared_ptr<Mesh> mesh = SharedMesh();
    if (!mesh || index < 0 || index >= mesh->BlendShapeCount())
    {
        Log::Error("[SkinnedMeshRenderer] '{}' has no blend shape {}", GetGameObject().GetName(), index);
        return;
    }
    // The list grows only as far as the highest index set; the new slots in between are 0, the
    // same value that GetBlendShapeWeight reports for slots not stored.
    if (_weights.size() <= static_cast<size_t>(index))
        _weights.resize(static_cast<size_t>(index) + 1, 0.0f);
    _weights[static_cast<size_t>(index)] = weight;
}

// Needs a mesh: callers test SharedMesh for null first. Blend shape deltas are in mesh space, so
// they must be added before the bone matrices carry the vertices into world space.
void SkinnedMeshRenderer::Deform(std::vector<Vector3>& positions, std::vector<Vector3>& normals, bool& toWorld,
                                 std::vector<Matrix4x4>& skin, std::vector<Vector4>* directions) const
{
    std::shared_ptr<Mesh> mesh = SharedMesh();
    positions = mesh->GetVertices();
    normals = mesh->GetNormals();
    size_t n = positions.size();
    bool hasNormals = normals.size() == n;
    if (directions != nullptr)
        *directions = mesh->GetUVs4(4);
    const bool hasDirections = directions != nullptr && directions->size() == n;
    // Blend shapes: between the two frames around the weight (or from zero to the first frame).
    for (int s = 0; s < mesh->BlendShapeCount() && static_cast<size_t>(s) < _weights.size(); ++s)
    {
        float w = _weights[static_cast<size_t>(s)];
        if (w == 0.0f)
            continue;
        const BlendShape& shape = mesh->GetBlendShape(s);
        // Picks the first frame whose weight reaches w, or the last frame if none does. With
        // frames at 50 and 100, a weight of 75 blends them with t = 0.5. A single frame at 100
        // with weight 120 gives t = 1.2, so the shape is extrapolated past its last frame.
        size_t upper = 0;
        while (upper + 1 < shape.Frames.size() && shape.Frames[upper].Weight < w)
            ++upper;
        const BlendShapeFrame& hi = shape.Frames[upper];
        const BlendShapeFrame* lo = upper > 0 ? &shape.Frames[upper - 1] : nullptr;
        float loWeight = lo != nullptr ? lo->Weight : 0.0f;
        float t = hi.Weight != loWeight ? (w - loWeight) / (hi.Weight - loWeight) : 1.0f;
        for (size_t v = 0; v < n; ++v)
        {
            Vector3 a = lo != nullptr ? lo->DeltaVertices[v] : Vector3(0.0f);
            positions[v] += a + (hi.DeltaVertices[v] - a) * t;
            if (hasNormals && !hi.DeltaNormals.empty())
            {
                Vector3 an = lo != nullptr && !lo->DeltaNormals.empty() ? lo->DeltaNormals[v] : Vector3(0.0f);
                normals[v] += an + (hi.DeltaNormals[v] - an) * t;
            }
        }
    }
    const auto& weights = mesh->GetBoneWeights();
    const auto& bindPoses = mesh->GetBindPoses();
    toWorld = false;
    // Without one weight entry per vertex, or without bones, the vertices stay in the mesh's local
    // space and toWorld stays false, so the caller still has to apply this transform.
    if (weights.size() != n || _bones.empty())
        return;
    skin.assign(_bones.size(), Matrix4x4(1.0f));
    const Matrix4x4& self = GetTransform().LocalToWorldMatrix();
    for (size_t b = 0; b < _bones.size(); ++b)
    {
        Transform* bone = _bones[b].Get();
        Matrix4x4 bind = b < bindPoses.size() ? bindPoses[b] : Matrix4x4(1.0f);
        // A bone slot with no transform uses the renderer's own matrix, without a bind pose, so
        // its vertices follow the object rigidly.
        skin[b] = bone != nullptr ? bone->LocalToWorldMatrix() * bind : self;
    }
    for (size_t v = 0; v < n; ++v)
    {
        Matrix4x4 m(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            int bone = weights[v].BoneIndex[static_cast<size_t>(k)];
            float w = weights[v].Weight[static_cast<size_t>(k)];
            if (w <= 0.0f || bone < 0 || static_cast<size_t>(bone) >= skin.size())
                continue;
            m += skin[static_cast<size_t>(bone)] * w;
            total += w;
        }
        // A vertex with no usable influence follows the object itself. Otherwise the sum is
        // rescaled to a total of 1: weights 0.5 and 0.3 add up to 0.8, so the matrix is multiplied
        // by 1.25. Without this, skipped or unnormalised influences would pull the vertex towards
        // the world origin.
        if (total <= 0.0f)
            m = self;
        else if (std::abs(total - 1.0f) > 1e-4f)
            m = m * (1.0f / total);
        positions[v] = MultiplyPoint(m, positions[v]);
        if (hasNormals)
            normals[v] = Normalize(MultiplyVector(m, normals[v]));
        if (hasDirections)
        {
            Vector4& d = (*directions)[v];
            // Only xyz turns with the bones; w passes through unchanged.
            d = Vector4(Normalize(MultiplyVector(m, Vector3(d))), d.w);
        }
    }
    toWorld = true;
}

bool SkinnedMeshRenderer::PrepareDraw(const Camera&, RendererDrawData& out)
{
    std::shared_ptr<Mesh> mesh = SharedMesh();
    if (!mesh || !mesh->IsReadable())
        return false;
    // The same condition by which Deform decides whether to skin, so the direct path below is
    // taken only when deforming would change nothing.
    bool hasBones = mesh->GetBoneWeights().size() == static_cast<size_t>(mesh->VertexCount()) && !_bones.empty();
    bool hasShapes = false;
    for (float w : _weights)
        hasShapes = hasShapes || w != 0.0f;
    if (!hasBones && !hasShapes)
    {
        out.DrawMesh = mesh.get();
        out.LocalToWorld = GetTransform().LocalToWorldMatrix();
        return true;
    }
    bool toWorld = false;
    Deform(_positions, _normals, toWorld, _skin, &_directions);
    if (_deformed->VertexCount() != mesh->VertexCount() || _deformed->SubMeshCount() != mesh->SubMeshCount())
        _deformed->CopyFrom(*mesh);
    _deformed->SetVertices(std::span<const Vector3>(_positions));
    if (!_normals.empty())
        _deformed->SetNormals(std::span<const Vector3>(_normals));
    if (_directions.size() == static_cast<size_t>(mesh->VertexCount()))
        _deformed->SetUVs(4, std::span<const Vector4>(_directions), mesh->UVDimension(4));
    _deformed->RecalculateBounds();
    out.DrawMesh = _deformed.get();
    // Skinned vertices are already in world space, and applying the object's matrix again would
    // move them twice. Vertices changed by blend shapes alone still need it.
    out.LocalToWorld = toWorld ? Matrix4x4(1.0f) : GetTransform().LocalToWorldMatrix();
    return true;
}

Bounds SkinnedMeshRenderer::GetLocalBounds() const
{
    if (_localBounds.extents != Vector3(0.0f))
        return _localBounds;
    std::shared_ptr<Mesh> mesh = SharedMesh();
    return mesh ? mesh->GetBounds() : Bounds{};
}

Bounds SkinnedMeshRenderer::GetBounds() const
{
    const Transform* root = _rootBone.Get();
    // The root bone's matrix carries the box when there is one, so culling follows the animated
    // body even if this object stays put.
    return WorldBounds(GetLocalBounds(), root != nullptr ? *root : GetTransform());
}

void SkinnedMeshRenderer::GetWorldVertices(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const
{
    positions.clear();
    normals.clear();
    std::shared_ptr<Mesh> mesh = SharedMesh();
    if (!mesh || !mesh->IsReadable())
        return;
    std::vector<Matrix4x4> skin;
    bool toWorld = false;
    Deform(positions, normals, toWorld, skin);
    // Bones have already taken the vertices to world space; only the unskinned result needs the
    // object's matrix below.
    if (toWorld)
        return;
    const Matrix4x4& self = GetTransform().LocalToWorldMatrix();
    for (Vector3& p : positions)
        p = MultiplyPoint(self, p);
    for (Vector3& n : normals)
        n = Normalize(MultiplyVector(self, n));
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target, bool useScale) const
{
    std::shared_ptr<Mesh> mesh = SharedMesh();
    if (!mesh)
        return;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Matrix4x4> skin;
    bool toWorld = false;
    Deform(positions, normals, toWorld, skin);
    // Baked meshes are relative to this transform, without its scale unless asked.
    const Transform& t = GetTransform();
    Matrix4x4 frame = useScale ? t.LocalToWorldMatrix() : TRS(t.GetPosition(), t.GetRotation(), Vectors::One);
    Matrix4x4 toLocal = InverseMatrix(frame);
    // Skinned vertices come back from world space through the inverse frame. Unskinned ones are
    // already local, so with useScale they stay as they are; without it the object's scale is
    // baked into them: for an unparented object of scale 2, a vertex at (1, 0, 0) becomes (2, 0,
    // 0).
    Matrix4x4 fromMesh = toWorld ? toLocal : (useScale ? Matrix4x4(1.0f) : toLocal * t.LocalToWorldMatrix());
    for (Vector3& p : positions)
        p = MultiplyPoint(fromMesh, p);
    for (Vector3& n : normals)
        n = Normalize(MultiplyVector(fromMesh, n));
    // Brings over the source mesh's other data first; the deformed positions and normals must then
    // overwrite the copied ones, and the bounds must come last to fit them.
    target.CopyFrom(*mesh);
    target.SetVertices(std::move(positions));
    if (!normals.empty())
        target.SetNormals(std::move(normals));
    target.RecalculateBounds();
}

} // namespace Engine
