/*
 * Turns blend-shape weights into fixed vertex data. The member method gathers the weights from the
 * renderer; the static one needs only a mesh and a weight list. It works in two stages: a clone
 * takes the displaced positions, normals and tangents, then a new mesh is filled from that clone,
 * channel by channel. The source mesh is only read.
 */
#include "GeneralTools/DevTools/BlendshapeBaker.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BlendshapeBaker)

void BlendshapeBaker::Serialize(Engine::Archive& archive)
{
    archive.Field("skinnedMeshRenderer", skinnedMeshRenderer);
}

std::shared_ptr<Engine::Mesh> BlendshapeBaker::BakeBlendshapes() const
{
    const Engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get();
    std::shared_ptr<Engine::Mesh> mesh = renderer != nullptr ? renderer->SharedMesh() : nullptr;
    // Passed on as null so that a missing renderer and a missing mesh share the one error message
    // in Bake.
    if (mesh == nullptr)
        return Bake(nullptr, {});
    std::vector<float> weights(static_cast<size_t>(mesh->BlendShapeCount()));
    for (size_t shape = 0; shape < weights.size(); ++shape)
        weights[shape] = renderer->GetBlendShapeWeight(static_cast<int>(shape));
    return Bake(mesh.get(), weights);
}

std::shared_ptr<Engine::Mesh> BlendshapeBaker::Bake(const Engine::Mesh* mesh, std::span<const float> weights)
{
    if (mesh == nullptr)
    {
        Engine::Log::Error("[BlendshapeBaker] SkinnedMeshRenderer or mesh is missing.");
        return nullptr;
    }
    std::shared_ptr<Engine::Mesh> baked = mesh->Clone();
    baked->SetName(mesh->GetName() + "_Baked");
    std::vector<Engine::Vector3> positions = baked->GetVertices();
    std::vector<Engine::Vector3> normals = baked->GetNormals();
    std::vector<Engine::Vector4> tangents = baked->GetTangents();

    for (int shape = 0; shape < mesh->BlendShapeCount(); ++shape)
    {
        float weight = static_cast<size_t>(shape) < weights.size() ? weights[static_cast<size_t>(shape)] : 0.0f;
        const Engine::BlendShape& blendShape = mesh->GetBlendShape(shape);
        // The empty test also guards the back() below, which needs at least one frame.
        if (Engine::Mathf::Approximately(weight, 0.0f) || blendShape.Frames.empty())
            continue;
        // The last frame is taken as the shape at weight 100. A delta of (0, 0.2, 0) at weight 50
        // has factor 0.5 and moves its vertex up by 0.1; the offsets of several shapes add up in
        // the same arrays.
        const Engine::BlendShapeFrame& frame = blendShape.Frames.back();
        float factor = weight / 100.0f;
        // Each of the three loops stops at the shorter array, so a channel that the mesh or the
        // frame lacks is left as it was.
        for (size_t i = 0; i < positions.size() && i < frame.DeltaVertices.size(); ++i)
            positions[i] += frame.DeltaVertices[i] * factor;
        for (size_t i = 0; i < normals.size() && i < frame.DeltaNormals.size(); ++i)
            normals[i] += frame.DeltaNormals[i] * factor;
        // The w of a tangent is the sign that gives the bitangent its direction, not a length, so
        // its delta is 0.
        for (size_t i = 0; i < tangents.size() && i < frame.DeltaTangents.size(); ++i)
            tangents[i] += Engine::Vector4(frame.DeltaTangents[i] * factor, 0.0f);
    }
    baked->SetVertices(positions);
    if (!normals.empty())
        baked->SetNormals(normals);
    if (!tangents.empty())
        baked->SetTangents(tangents);
    baked->RecalculateBounds();

    // A fresh mesh carries every channel over except the blend shapes.
    auto result = std::make_shared<Engine::Mesh>(baked->GetName());
    // The arrays can be moved out only here, because the clone was filled from them above. Each
    // emptiness test comes before the move of its own array.
    result->SetVertices(std::move(positions));
    if (!normals.empty())
        result->SetNormals(std::move(normals));
    if (!tangents.empty())
        result->SetTangents(std::move(tangents));
    if (std::vector<Engine::Vector2> uvs = baked->GetUVs(0); !uvs.empty())
        result->SetUVs(0, uvs);
    if (!baked->GetColors().empty())
        result->SetColors(baked->GetColors());
    // Bone weights and bind poses come along, so the result keeps its skinning data.
    if (!baked->GetBoneWeights().empty())
        result->SetBoneWeights(baked->GetBoneWeights());
    result->SetBindPoses(baked->GetBindPoses());
    result->SetSubMeshCount(baked->SubMeshCount());
    for (int subMesh = 0; subMesh < baked->SubMeshCount(); ++subMesh)
    {
        // Read with base vertices applied, so the new sub-meshes need none.
        std::vector<int> triangles = baked->GetTriangles(subMesh);
        result->SetTriangles(triangles, subMesh);
    }
    return result;
}
