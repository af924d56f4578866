// Skinned merges of VMBatcher: a person's skinned parts joined on one skeleton, and rigid parts bound to
// the bone nearest them, so that one skinned renderer draws what many renderers drew.

#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "Plugins/VelmoraBatcher/BatcherUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Velmora::Batcher
{

namespace
{

// One part of a skinned merge. A rigid part's vertices go through `vertexMatrix` and all follow
// `rigidBone`; a skinned part keeps its vertices and has its influences renamed through `boneMap`.
struct SkinnedMergeSource
{
    // Borrowed, not owned: the callers keep the shared pointers alive until SkinnedMergeBuild
    // returns.
    const Engine::Mesh* mesh = nullptr;
    // Takes the mesh's bounds to world space. It serves the merged bounds only and never touches a
    // vertex.
    Engine::Matrix4x4 boundsMatrix{1.0f};
    bool rigid = false;
    // Read only when `rigid` is set; a skinned part leaves it at identity.
    Engine::Matrix4x4 vertexMatrix{1.0f};
    int rigidBone = 0;
    // Indexed by the part's own bone number and holding the number in the merged bone list, or -1
    // where the part's bone is missing.
    std::vector<int> boneMap;
};

// Widens the box `lo`..`hi` by `box` after `toRoot`. For a cube of extents 1 turned 45 degrees
// about z, the corners (-1,-1,-1) and (1,1,1) both land at x = 0, while all eight give x from
// -1.41 to 1.41.
void SkinnedMergeGrow(Engine::Vector3& lo, Engine::Vector3& hi, const Engine::Matrix4x4& toRoot,
                      const Engine::Bounds& box)
{
    // Every corner: a turned part is not covered by two of them.
    const Engine::Vector3 mn = box.center - box.extents;
    const Engine::Vector3 mx = box.center + box.extents;
    // Each bit of `c` picks the far or near side on one axis: c = 5 (binary 101) is max x, min y,
    // max z.
    for (int c = 0; c < 8; ++c)
    {
        const Engine::Vector3 corner((c & 1) != 0 ? mx.x : mn.x, (c & 2) != 0 ? mx.y : mn.y,
                                     (c & 4) != 0 ? mx.z : mn.z);
        const Engine::Vector3 p(toRoot * Engine::Vector4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// Builds the merged mesh, or null with `error` set; sources were checked for meshes by the caller.
std::shared_ptr<Engine::Mesh> SkinnedMergeBuild(std::span<const SkinnedMergeSource> sources,
                                                const Engine::Matrix4x4& worldToRoot, int keptBones, std::string& error)
{
    // A first pass decides which streams the merged mesh carries. One part with colours is enough
    // for all to get them, and the second pass fills in for parts that have none.
    size_t vertices = 0;
    bool colors = false;
    bool normals = false;
    bool tangents = false;
    // The widest component count among the parts for each texture channel; 0 means no part uses
    // the channel, so it is left out.
    std::array<int, 8> uvDimension{};
    for (const SkinnedMergeSource& s : sources)
    {
        const Engine::Mesh& m = *s.mesh;
        vertices += static_cast<size_t>(m.VertexCount());
        colors |= !m.GetColors().empty();
        normals |= !m.GetNormals().empty();
        tangents |= !m.GetTangents().empty();
        for (int c = 0; c < 8; ++c)
            if (!m.GetUVs4(c).empty())
                uvDimension[static_cast<size_t>(c)] = std::max(uvDimension[static_cast<size_t>(c)], m.UVDimension(c));
    }
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normalStream;
    std::vector<Engine::Vector4> tangentStream;
    std::vector<Engine::Color> colorStream;
    std::array<std::vector<Engine::Vector4>, 8> uvs;
    std::vector<Engine::BoneWeight> weights;
    std::vector<uint32_t> indices;
    positions.reserve(vertices);
    weights.reserve(vertices);
    // Starting from a tiny box around the root's origin keeps the merged bounds from being empty,
    // and means they always contain that origin.
    Engine::Vector3 lo(-0.005f);
    Engine::Vector3 hi(0.005f);

    for (const SkinnedMergeSource& s : sources)
    {
        const Engine::Mesh& m = *s.mesh;
        const size_t first = positions.size();
        const size_t n = static_cast<size_t>(m.VertexCount());
        // The upper 3x3 of the matrix, without its translation, because directions must not be
        // moved.
        const Engine::Matrix3x3 turn(s.vertexMatrix);
        for (size_t k = 0; k < n; ++k)
        {
            const Engine::Vector3& p = m.GetVertices()[k];
            // Skinned vertices stay in their own mesh's space, since their bind poses expect them
            // there; only rigid ones are moved into the space their bone's bind pose starts from.
            positions.push_back(s.rigid ? Engine::Vector3(s.vertexMatrix * Engine::Vector4(p, 1.0f)) : p);
        }
        if (normals)
            for (size_t k = 0; k < n; ++k)
            {
                // A filler normal keeps this stream as long as the positions, so entry k of every
                // stream speaks of the same vertex. The filler is not turned.
                Engine::Vector3 v = k < m.GetNormals().size() ? m.GetNormals()[k] : Engine::Vector3(0.0f, 1.0f, 0.0f);
                if (s.rigid && k < m.GetNormals().size())
                {
                    v = turn * v;
                    // Scale in the matrix changes the length, so it is brought back to 1; a zero
                    // vector is left alone rather than divided by zero.
                    const float len = glm::length(v);
                    v = len > 0.0f ? v / len : v;
                }
                normalStream.push_back(v);
            }
        if (tangents)
            for (size_t k = 0; k < n; ++k)
            {
                Engine::Vector4 t = k < m.GetTangents().size() ? m.GetTangents()[k] : Engine::Vector4(1, 0, 0, 1);
                if (s.rigid && k < m.GetTangents().size())
                {
                    Engine::Vector3 xyz = turn * Engine::Vector3(t);
                    const float len = glm::length(xyz);
                    xyz = len > 0.0f ? xyz / len : xyz;
                    // Only the direction turns. The sign in w, which tells the side of the
                    // bitangent, is carried over.
                    t = Engine::Vector4(xyz, t.w);
                }
                tangentStream.push_back(t);
            }
        if (colors)
            for (size_t k = 0; k < n; ++k)
                colorStream.push_back(k < m.GetColors().size() ? m.GetColors()[k] : Engine::Color(0, 0, 0, 0));
        for (int c = 0; c < 8; ++c)
            if (uvDimension[static_cast<size_t>(c)] > 0)
            {
                // Values are gathered with four components whatever the channel's width;
                // `uvDimension` tells SetUVs at the end how many of them count.
                const std::vector<Engine::Vector4>& src = m.GetUVs4(c);
                for (size_t k = 0; k < n; ++k)
                    uvs[static_cast<size_t>(c)].push_back(k < src.size() ? src[k] : Engine::Vector4(0.0f));
            }

        const std::vector<Engine::BoneWeight>& own = m.GetBoneWeights();
        for (size_t k = 0; k < n; ++k)
        {
            Engine::BoneWeight w;
            if (s.rigid || own.size() != n)
            {
                // No influences of its own: the part follows one bone wholly.
                const int b = s.rigid ? s.rigidBone : (s.boneMap.empty() ? 0 : s.boneMap[0]);
                w.BoneIndex = {b, b, b, b};
                w.Weight = {1.0f, 0.0f, 0.0f, 0.0f};
            }
            else
                for (size_t i = 0; i < 4; ++i)
                {
                    // The index is checked before it is used on `boneMap`, because the part's own
                    // data may name more bones than its renderer lists.
                    const int b = own[k].BoneIndex[i];
                    const float weight = own[k].Weight[i];
                    if (weight == 0.0f)
                        continue; // an unused slot names bone 0 with no weight
                    if (b < 0 || static_cast<size_t>(b) >= s.boneMap.size())
                    {
                        error = "mesh '" + m.GetName() + "' names bone " + std::to_string(b) + " of " +
                                std::to_string(s.boneMap.size());
                        return nullptr;
                    }
                    w.BoneIndex[i] = s.boneMap[static_cast<size_t>(b)];
                    w.Weight[i] = weight;
                }
            // All four slots are checked, weighted or not. A -1 from `boneMap`, meaning a missing
            // bone that a vertex does lean on, is also caught here.
            for (int b : w.BoneIndex)
                if (b < 0 || b >= keptBones)
                {
                    error = "mesh '" + m.GetName() + "' maps to a bone outside the merged skeleton";
                    return nullptr;
                }
            weights.push_back(w);
        }
        // Indices are shifted by the vertices already merged: after a first part of 100 vertices,
        // index 3 of the second becomes 103. The triangles of all submeshes of a part are taken
        // together.
        for (int i : m.GetAllTriangles())
            indices.push_back(static_cast<uint32_t>(i) + static_cast<uint32_t>(first));
        // From mesh space to world, then into the root bone's space, where the merged bounds live.
        SkinnedMergeGrow(lo, hi, worldToRoot * s.boundsMatrix, m.GetBounds());
    }

    // The index format is set before the index data is handed over. With 65534 vertices the
    // highest index is 65533 and 16 bits are kept; 65535 vertices switch to 32 bits.
    auto result = std::make_shared<Engine::Mesh>("");
    // Indices name vertices, so the vertex count decides their width.
    result->SetIndexFormat(vertices > 65534 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16);
    result->SetVertices(std::move(positions));
    if (normals)
        result->SetNormals(std::move(normalStream));
    if (tangents)
        result->SetTangents(std::move(tangentStream));
    if (colors)
        result->SetColors(std::move(colorStream));
    for (int c = 0; c < 8; ++c)
        if (uvDimension[static_cast<size_t>(c)] > 0)
            result->SetUVs(c, std::move(uvs[static_cast<size_t>(c)]), uvDimension[static_cast<size_t>(c)]);
    result->SetBoneWeights(std::move(weights));
    // One submesh spans every part, so the result is drawn with one material, and the parts' own
    // submesh split is gone.
    Engine::SubMeshDescriptor sub;
    sub.IndexCount = static_cast<int>(indices.size());
    sub.VertexCount = static_cast<int>(vertices);
    if (!result->SetIndexData(std::move(indices), {sub}))
    {
        error = "the merged indices were refused";
        return nullptr;
    }
    // Set by hand from the root-space box. The skinned parts' vertices may each be in a different
    // mesh space, so a box taken from the raw positions would not describe where the mesh is
    // drawn.
    result->SetBounds(Engine::Bounds::FromMinMax(lo, hi));
    return result;
}

// `r` must lie in 1..31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value. The callers pass constants inside that range.
uint32_t SkinnedMergeRotl(uint32_t x, int r)
{
    return (x << r) | (x >> (32 - r));
}

// The raw bits of the matrix, for use as a map key. Integers order strictly even where a float is
// NaN, which a map needs; the price is that 0.0 and -0.0 count as different poses.
std::array<uint32_t, 16> SkinnedMergeBits(const Engine::Matrix4x4& m)
{
    std::array<uint32_t, 16> bits{};
    std::memcpy(bits.data(), &m[0][0], sizeof(bits));
    return bits;
}

} // namespace

// Computes the 32-bit xxHash, with seed 0, of the name as two bytes per character. Changing any
// constant or rotation changes every hash, so values compared against it would stop matching.
uint32_t VMBatcher::HashManaged(std::string_view name)
{
    // UTF-16 code units of the name; names are ASCII in practice, other bytes become one unit each.
    std::vector<uint8_t> bytes;
    bytes.reserve(name.size() * 2);
    for (char ch : name)
    {
        bytes.push_back(static_cast<uint8_t>(ch));
        bytes.push_back(0);
    }
    constexpr uint32_t p1 = 2654435761u, p2 = 2246822519u, p3 = 3266489917u, p4 = 668265263u, p5 = 374761393u;
    const size_t len = bytes.size();
    // An empty name has no buffer to walk; the loops below compare positions inside one.
    static constexpr uint8_t none[1] = {0};
    const uint8_t* p = len > 0 ? bytes.data() : none;
    const uint8_t* end = p + len;
    auto read = [](const uint8_t* q)
    {
        // memcpy reads four bytes at any alignment. The bytes are taken in the machine's own
        // order, so the result assumes a little-endian platform.
        uint32_t v;
        std::memcpy(&v, q, 4);
        return v;
    };
    uint32_t h;
    // Eight characters make 16 bytes and take the four-lane path once; seven make 14 bytes, so
    // they start from p5 and go through three 4-byte words and two single bytes.
    if (len >= 16)
    {
        uint32_t v1 = p1 + p2, v2 = p2, v3 = 0, v4 = 0u - p1;
        while (p + 16 <= end)
        {
            v1 = SkinnedMergeRotl(v1 + read(p) * p2, 13) * p1;
            v2 = SkinnedMergeRotl(v2 + read(p + 4) * p2, 13) * p1;
            v3 = SkinnedMergeRotl(v3 + read(p + 8) * p2, 13) * p1;
            v4 = SkinnedMergeRotl(v4 + read(p + 12) * p2, 13) * p1;
            p += 16;
        }
        h = SkinnedMergeRotl(v1, 1) + SkinnedMergeRotl(v2, 7) + SkinnedMergeRotl(v3, 12) + SkinnedMergeRotl(v4, 18);
    }
    else
        h = p5;
    // The length is mixed in as bytes, not characters, so a name of five characters adds 10.
    h += static_cast<uint32_t>(len);
    while (p + 4 <= end)
    {
        h = SkinnedMergeRotl(h + read(p) * p3, 17) * p4;
        p += 4;
    }
    // The byte count is even, so either nothing or exactly two bytes, the last character, remain
    // here.
    while (p < end)
    {
        h = SkinnedMergeRotl(h + *p * p5, 11) * p1;
        ++p;
    }
    // The last shifts and multiplications spread each input bit over the whole word, so that
    // similar names end far apart.
    h ^= h >> 15;
    h *= p2;
    h ^= h >> 13;
    h *= p3;
    h ^= h >> 16;
    return h;
}

// Returns the index of the live bone whose world position is nearest `point`, or -1 when the list
// is empty or holds no live bone. Callers must handle -1 before indexing.
int VMBatcher::FindClosestBone(std::span<const Engine::Ref<Engine::Transform>> bones, const Engine::Vector3& point)
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < bones.size(); ++i)
    {
        const Engine::Transform* bone = bones[i].Get();
        if (bone == nullptr)
            continue;
        const float d = glm::length(bone->GetPosition() - point);
        // Strictly less, so of two bones at the same distance the earlier in the list wins.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Flattens the renderers into the parallel lists of the overload below and lets it do the merge. A
// null renderer is skipped, but one without a mesh still gets its entry, and the overload then
// refuses the whole batch.
std::shared_ptr<Engine::Mesh>
VMBatcher::CreateSingleSkinnedBatch(std::span<Engine::SkinnedMeshRenderer* const> skinnedRenderers,
                                    const Engine::Transform& rootBone,
                                    std::vector<Engine::Ref<Engine::Transform>>& batchedBones)
{
    std::vector<std::shared_ptr<Engine::Mesh>> meshes;
    std::vector<Engine::Matrix4x4> matrices;
    std::vector<Engine::Ref<Engine::Transform>> bones;
    std::vector<int> offsets;
    std::vector<Engine::Matrix4x4> bindPoses;
    for (Engine::SkinnedMeshRenderer* renderer : skinnedRenderers)
    {
        if (renderer == nullptr)
            continue;
        std::shared_ptr<Engine::Mesh> mesh = renderer->SharedMesh();
        // Where this part's bones begin in the joined list. Parts with 20 and 5 bones get offsets
        // 0 and 20, and the last part runs to the end of the list, 25.
        offsets.push_back(static_cast<int>(bones.size()));
        matrices.push_back(renderer->GetTransform().LocalToWorldMatrix());
        bones.insert(bones.end(), renderer->Bones().begin(), renderer->Bones().end());
        if (mesh != nullptr)
        {
            // One bind pose per bone of the part, so the next part's bones start where its own do.
            std::vector<Engine::Matrix4x4> own = mesh->GetBindPoses();
            own.resize(renderer->Bones().size(), Engine::Matrix4x4(1.0f));
            bindPoses.insert(bindPoses.end(), own.begin(), own.end());
        }
        else
            bindPoses.resize(bones.size(), Engine::Matrix4x4(1.0f));
        meshes.push_back(std::move(mesh));
    }
    return CreateSingleSkinnedBatch(meshes, matrices, bones, offsets, bindPoses, rootBone, batchedBones,
                                    SkinnedBatchSortingMode::BindPose);
}

// Merges the parts into one mesh whose bone numbers are positions in `batchedBones`; the two must
// be used together. Null is returned and logged on refusal, with `batchedBones` left as it was,
// while an unknown sorting mode throws. `rootBone` only decides the space of the bounds.
std::shared_ptr<Engine::Mesh> VMBatcher::CreateSingleSkinnedBatch(
    std::span<const std::shared_ptr<Engine::Mesh>> meshes, std::span<const Engine::Matrix4x4> matrices,
    std::span<const Engine::Ref<Engine::Transform>> allBones, std::span<const int> allBoneOffsets,
    std::span<const Engine::Matrix4x4> allBindPoses, const Engine::Transform& rootBone,
    std::vector<Engine::Ref<Engine::Transform>>& batchedBones, SkinnedBatchSortingMode sortingMode)
{
    if (sortingMode != SkinnedBatchSortingMode::BindPose && sortingMode != SkinnedBatchSortingMode::Name)
        throw std::out_of_range("sortingMode");
    auto fail = [](const std::string& why) -> std::shared_ptr<Engine::Mesh>
    {
        Engine::Log::Error("[VelmoraBatcher] skinned merge refused: {}", why);
        return nullptr;
    };
    if (!BatcherUtils::IsMainThread())
        return fail("called off the main thread");
    // Longer lists are accepted, shorter ones are not, because the loops below index them by mesh
    // and by bone without further checks.
    if (meshes.empty() || matrices.size() < meshes.size() || allBoneOffsets.size() < meshes.size() ||
        allBindPoses.size() < allBones.size())
        return fail("the lists do not match the meshes");

    // Bones the parts share are kept once; identity is the whole bind pose of the same bone or the whole
    // name, never a hash of it. Two bones with equal poses stay apart: a rigid part sitting on its bone as
    // another sits on its own has the same pose, and must not follow the other's bone.
    std::map<std::pair<const Engine::Transform*, std::array<uint32_t, 16>>, int> byPose;
    std::map<std::string, int> byName;
    // For each entry of `allBones`, its number in the merged list; -1 stays for a missing bone.
    std::vector<int> remapped(allBones.size(), -1);
    // Positions in `allBones` of the bones that are kept, in order of first appearance.
    std::vector<int> unique;
    for (size_t j = 0; j < allBones.size(); ++j)
    {
        const Engine::Transform* bone = allBones[j].Get();
        if (bone == nullptr)
            continue; // an error only if a vertex leans on it (checked below)
        // try_emplace stores `next` only for a new key and otherwise gives back the earlier
        // number. Bones A, B, A with equal poses for A get 0, 1, 0, and `unique` holds 0 and 1. In
        // Name mode the first bone of a name supplies both transform and bind pose for all its
        // namesakes.
        const int next = static_cast<int>(unique.size());
        const int kept =
            sortingMode == SkinnedBatchSortingMode::Name
                ? byName.try_emplace(bone->GetGameObject().GetName(), next).first->second
                : byPose.try_emplace(std::make_pair(bone, SkinnedMergeBits(allBindPoses[j])), next).first->second;
        // Earlier numbers are all below `next`, so equality means the key was just added.
        if (kept == next)
            unique.push_back(static_cast<int>(j));
        remapped[j] = kept;
    }

    std::vector<SkinnedMergeSource> sources(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        if (meshes[i] == nullptr || meshes[i]->VertexCount() < 1)
            return fail("part " + std::to_string(i) + " has no mesh");
        const int begin = allBoneOffsets[i];
        // A part's bones end where the next part's begin, so the offsets must not decrease; equal
        // offsets mean a part with no bones, which is refused further down.
        const int end = i + 1 < meshes.size() ? allBoneOffsets[i + 1] : static_cast<int>(allBones.size());
        if (begin < 0 || end < begin || end > static_cast<int>(allBones.size()))
            return fail("the bone offsets of part " + std::to_string(i) + " are out of order");
        SkinnedMergeSource& s = sources[i];
        s.mesh = meshes[i].get();
        s.boundsMatrix = matrices[i];
        s.boneMap.assign(remapped.begin() + begin, remapped.begin() + end);
        // A part leaning on a missing bone would be drawn at another bone; refuse instead.
        std::vector<bool> used(s.boneMap.size(), false);
        const std::vector<Engine::BoneWeight>& own = s.mesh->GetBoneWeights();
        // The same test as in SkinnedMergeBuild, so both agree on when a part follows its first
        // bone. Keep them in step.
        if (own.size() != static_cast<size_t>(s.mesh->VertexCount()))
        {
            if (!used.empty())
                used[0] = true; // no influences of its own: it follows its first bone
        }
        else
            for (const Engine::BoneWeight& w : own)
                for (size_t k = 0; k < 4; ++k)
                    if (w.Weight[k] != 0.0f && w.BoneIndex[k] >= 0 && static_cast<size_t>(w.BoneIndex[k]) < used.size())
                        used[static_cast<size_t>(w.BoneIndex[k])] = true;
        if (s.boneMap.empty())
            return fail("mesh '" + s.mesh->GetName() + "' has no bones");
        // A missing bone that no vertex uses is let through; its -1 stays in `boneMap` and is
        // never read with a weight.
        for (size_t b = 0; b < s.boneMap.size(); ++b)
            if (s.boneMap[b] < 0 && used[b])
                return fail("mesh '" + s.mesh->GetName() + "' leans on missing bone " + std::to_string(b));
    }

    std::string error;
    std::shared_ptr<Engine::Mesh> result =
        SkinnedMergeBuild(sources, rootBone.WorldToLocalMatrix(), static_cast<int>(unique.size()), error);
    if (result == nullptr)
        return fail(error);
    // Poses and bones are gathered in the order of `unique`, which is the numbering the vertices
    // already use. Any other order would tie vertices to the wrong bones.
    std::vector<Engine::Matrix4x4> keptPoses;
    std::vector<Engine::Ref<Engine::Transform>> kept;
    for (int u : unique)
    {
        kept.push_back(allBones[static_cast<size_t>(u)]);
        keptPoses.push_back(allBindPoses[static_cast<size_t>(u)]);
    }
    result->SetBindPoses(std::move(keptPoses));
    batchedBones = std::move(kept);
    return result;
}

// Adds plain meshes to a skinned one, each bound wholly to its nearest bone. The skinned mesh's
// bone list is kept complete and in order, so `batchedBones` is a copy of it. One missing renderer
// or mesh refuses the whole merge, and `batchedBones` is then unchanged.
std::shared_ptr<Engine::Mesh>
VMBatcher::AttachRegularMeshesToSkinned(const Engine::SkinnedMeshRenderer& skinnedMeshRenderer,
                                        std::span<Engine::MeshRenderer* const> meshRenderersToAttach,
                                        const Engine::Transform& rootBone,
                                        std::vector<Engine::Ref<Engine::Transform>>& batchedBones)
{
    auto fail = [](const std::string& why) -> std::shared_ptr<Engine::Mesh>
    {
        Engine::Log::Error("[VelmoraBatcher] attaching plain meshes refused: {}", why);
        return nullptr;
    };
    if (!BatcherUtils::IsMainThread())
        return fail("called off the main thread");
    const std::shared_ptr<Engine::Mesh> body = skinnedMeshRenderer.SharedMesh();
    const Engine::Transform* ownRoot = skinnedMeshRenderer.RootBone();
    if (body == nullptr || body->VertexCount() < 1)
        return fail("the skinned renderer has no mesh");
    if (ownRoot == nullptr)
        return fail("the skinned renderer has no root bone");
    const std::vector<Engine::Ref<Engine::Transform>>& bones = skinnedMeshRenderer.Bones();
    if (bones.empty())
        return fail("the skinned renderer has no bones");
    std::vector<Engine::Matrix4x4> bindPoses = body->GetBindPoses();
    // One pose per bone, since the poses are indexed by bone number below; missing ones become
    // identity and surplus ones are cut.
    bindPoses.resize(bones.size(), Engine::Matrix4x4(1.0f));

    std::vector<SkinnedMergeSource> sources;
    std::vector<std::shared_ptr<Engine::Mesh>> keep; // holds the plain meshes for the merge
    SkinnedMergeSource skinned;
    skinned.mesh = body.get();
    // The body's bounds are read as lying in its root bone's space, so that bone's matrix takes
    // them to world.
    skinned.boundsMatrix = ownRoot->LocalToWorldMatrix();
    // Each bone maps to itself, because no bones are joined or dropped here.
    skinned.boneMap.resize(bones.size());
    for (size_t b = 0; b < bones.size(); ++b)
        skinned.boneMap[b] = static_cast<int>(b);
    sources.push_back(std::move(skinned));
    for (Engine::MeshRenderer* renderer : meshRenderersToAttach)
    {
        if (renderer == nullptr)
            return fail("a plain renderer is missing");
        const auto* filter = renderer->GetGameObject().GetComponent<Engine::MeshFilter>();
        if (filter == nullptr || filter->SharedMesh() == nullptr || filter->SharedMesh()->VertexCount() < 1)
            return fail("'" + renderer->GetGameObject().GetName() + "' has no mesh");
        keep.push_back(filter->SharedMesh());
        const Engine::Matrix4x4& placed = renderer->GetTransform().LocalToWorldMatrix();
        // The fourth column of the matrix is the part's world position, so its pivot, not its
        // shape, decides which bone it follows.
        const int nearest = FindClosestBone(bones, Engine::Vector3(placed[3]));
        SkinnedMergeSource s;
        s.mesh = keep.back().get();
        s.boundsMatrix = placed;
        s.rigid = true;
        s.rigidBone = nearest < 0 ? 0 : nearest;
        // Skinning applies the bind pose and then the bone's matrix, which cancels the two
        // inverses below and leaves `placed`. Along one axis: bone at 2, bind pose -1, part at 5
        // gives a vertex offset of 1 - 2 + 5 = 4, and skinning yields 4 - 1 + 2 = 5.
        const Engine::Transform* bone = nearest < 0 ? ownRoot : bones[static_cast<size_t>(nearest)].Get();
        // Into the chosen bone's space as it stands now, then back through its bind pose: skinning
        // then puts the part exactly where its renderer has it, whichever bone it rides on.
        s.vertexMatrix =
            Engine::InverseMatrix(bindPoses[static_cast<size_t>(s.rigidBone)]) * bone->WorldToLocalMatrix() * placed;
        sources.push_back(std::move(s));
    }
    std::string error;
    std::shared_ptr<Engine::Mesh> result =
        SkinnedMergeBuild(sources, rootBone.WorldToLocalMatrix(), std::max(1, static_cast<int>(bones.size())), error);
    if (result == nullptr)
        return fail(error);
    // `bindPoses` is moved only now, since the loop above still needed it for each rigid part.
    result->SetBindPoses(std::move(bindPoses));
    batchedBones = bones;
    return result;
}

// Picks the nearest bone and reports it through `closestBone`. With no live bone the mesh's own
// transform takes that role, and its place on itself is then the identity, up to rounding.
std::shared_ptr<Engine::Mesh> VMBatcher::ConvertToSkinnedMeshSlow(const Engine::Mesh& originalMesh,
                                                                  std::span<const Engine::Ref<Engine::Transform>> bones,
                                                                  const Engine::Transform& meshTransform,
                                                                  const Engine::Transform*& closestBone)
{
    const int nearest = FindClosestBone(bones, meshTransform.GetPosition());
    closestBone = nearest < 0 ? &meshTransform : bones[static_cast<size_t>(nearest)].Get();
    return ConvertToSkinnedMeshSlow(originalMesh, meshTransform, *closestBone);
}

// Makes a copy of the mesh that follows `bone` alone and appears where `meshTransform` has it at
// the time of the call. The original is not changed.
std::shared_ptr<Engine::Mesh> VMBatcher::ConvertToSkinnedMeshSlow(const Engine::Mesh& originalMesh,
                                                                  const Engine::Transform& meshTransform,
                                                                  const Engine::Transform& bone)
{
    std::shared_ptr<Engine::Mesh> copy = originalMesh.Clone();
    copy->SetName(originalMesh.GetName() + "_Skinned");
    Engine::BoneWeight whole;
    whole.Weight = {1.0f, 0.0f, 0.0f, 0.0f};
    copy->SetBoneWeights(std::vector<Engine::BoneWeight>(static_cast<size_t>(copy->VertexCount()), whole));
    // The mesh's place on the bone, split into a rigid bind pose and the rest (the part's own scale or
    // shear), which goes into the vertices: skinning that blends rotations (on the GPU) drops any scale a
    // bind pose carries, so a scaled part would be drawn at its mesh's unit size.
    const Engine::Matrix4x4 place = bone.WorldToLocalMatrix() * meshTransform.LocalToWorldMatrix();
    // The columns are where the mesh's x, y and z axes land in the bone's space, with scale and
    // shear still in them.
    Engine::Vector3 c0(place[0]);
    Engine::Vector3 c1(place[1]);
    Engine::Vector3 c2(place[2]);
    // A zero x axis, or x and y axes that are parallel, cannot be normalized into a frame. Then
    // the rigid part keeps only the translation and everything else goes into the vertices.
    if (glm::length(c0) > 1e-8f && glm::length(glm::cross(c0, c1)) > 1e-8f)
    {
        // Makes the axes perpendicular and of length 1, with a mirror kept in the third. For scale
        // (1,1,-2) the cross product is (0,0,1), its dot with c2 is -2, so c2 becomes (0,0,-1) and
        // `rest` scales z by +2. The vertices are thus not mirrored, and the triangle winding can
        // stay.
        c0 = glm::normalize(c0);
        c1 = glm::normalize(c1 - glm::dot(c1, c0) * c0);
        c2 = glm::dot(glm::cross(c0, c1), c2) < 0.0f ? -glm::cross(c0, c1) : glm::cross(c0, c1);
    }
    else
    {
        c0 = {1, 0, 0};
        c1 = {0, 1, 0};
        c2 = {0, 0, 1};
    }
    const Engine::Matrix4x4 rigid(Engine::Vector4(c0, 0), Engine::Vector4(c1, 0), Engine::Vector4(c2, 0), place[3]);
    // What the rigid pose leaves over, so that rigid * rest gives `place` again. For a part turned
    // and scaled by 2, `rigid` is the turn and `rest` doubles the vertices: (1,0,0) becomes
    // (2,0,0).
    const Engine::Matrix4x4 rest = glm::inverse(rigid) * place;
    const Engine::Matrix3x3 linear(rest);
    // When `rest` is the identity within rounding, the copied vertices and bounds already fit, and
    // the whole rewrite is skipped.
    if (glm::length(Engine::Vector3(rest[3])) > 1e-6f || glm::length(linear[0] - Engine::Vector3(1, 0, 0)) > 1e-6f ||
        glm::length(linear[1] - Engine::Vector3(0, 1, 0)) > 1e-6f ||
        glm::length(linear[2] - Engine::Vector3(0, 0, 1)) > 1e-6f)
    {
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        // With scale (2,1,1), surface direction (1,-1,0) becomes (2,-1,0) and normal (1,1,0)
        // becomes (0.5,1,0), whose dot product is still 0.
        const Engine::Matrix3x3 normalMatrix = glm::transpose(glm::inverse(linear));
        std::vector<Engine::Vector3> positions = copy->GetVertices();
        for (Engine::Vector3& p : positions)
            p = Engine::Vector3(rest * Engine::Vector4(p, 1.0f));
        copy->SetVertices(std::move(positions));
        if (!copy->GetNormals().empty())
        {
            std::vector<Engine::Vector3> normals = copy->GetNormals();
            for (Engine::Vector3& n : normals)
                n = glm::length(n) > 0.0f ? glm::normalize(normalMatrix * n) : n;
            copy->SetNormals(std::move(normals));
        }
        if (!copy->GetTangents().empty())
        {
            std::vector<Engine::Vector4> tangents = copy->GetTangents();
            for (Engine::Vector4& t : tangents)
            {
                // Tangents lie along the surface, so they go through the same matrix as the
                // positions, not the normals' one.
                const Engine::Vector3 turned = linear * Engine::Vector3(t);
                t = Engine::Vector4(glm::length(turned) > 0.0f ? glm::normalize(turned) : turned, t.w);
            }
            copy->SetTangents(std::move(tangents));
        }
        // Outline directions in texture channel 4 turn like the normals.
        if (copy->UVDimension(4) >= 3 && !copy->GetUVs4(4).empty())
        {
            // The w component is kept, and the channel is written back at the width it had.
            std::vector<Engine::Vector4> directions = copy->GetUVs4(4);
            for (Engine::Vector4& d : directions)
            {
                const Engine::Vector3 turned = normalMatrix * Engine::Vector3(d);
                d = Engine::Vector4(glm::length(turned) > 0.0f ? glm::normalize(turned) : turned, d.w);
            }
            copy->SetUVs(4, std::move(directions), copy->UVDimension(4));
        }
        // The shapes are copied out before the mesh's own are cleared, then added again in the
        // same order with changed deltas.
        std::vector<Engine::BlendShape> shapes;
        for (int i = 0; i < copy->BlendShapeCount(); ++i)
            shapes.push_back(copy->GetBlendShape(i));
        if (!shapes.empty())
        {
            copy->ClearBlendShapes();
            for (Engine::BlendShape& shape : shapes)
                for (Engine::BlendShapeFrame& frame : shape.Frames)
                {
                    // Deltas are offsets, so they take the linear part without translation and are
                    // not normalized: their length is how far the shape moves.
                    for (Engine::Vector3& d : frame.DeltaVertices)
                        d = linear * d;
                    for (Engine::Vector3& d : frame.DeltaNormals)
                        d = normalMatrix * d;
                    for (Engine::Vector3& d : frame.DeltaTangents)
                        d = linear * d;
                    copy->AddBlendShapeFrame(shape.Name, frame.Weight, std::move(frame.DeltaVertices),
                                             std::move(frame.DeltaNormals), std::move(frame.DeltaTangents));
                }
        }
        // Needed because the vertices were rescaled; the copied bounds still describe the original
        // size.
        copy->RecalculateBounds();
    }
    // The only bind pose, so the renderer drawing this mesh needs `bone` as its one bone. It is
    // free of scale, which now lives in the vertices.
    copy->SetBindPoses({rigid});
    return copy;
}

} // namespace Velmora::Batcher
