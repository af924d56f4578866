#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::Batcher
{

BIRDTOWN_REGISTER_COMPONENT(SkinsBatcher)

void SkinsBatcher::Level::Serialize(Engine::Archive& archive)
{
    archive.Field("renderers", renderers);
}

void SkinsBatcher::Serialize(Engine::Archive& archive)
{
    archive.Field("levels", levels);
    archive.Field("rootBone", rootBone);
    archive.Field("batchedSkinnedMeshes", batchedSkinnedMeshes);
    archive.Field("delay", delay);
    archive.Field("delayBetweenBatching", delayBetweenBatching);
}

void SkinsBatcher::Start()
{
    StartRoutine(Run());
}

Engine::Routine SkinsBatcher::Run()
{
    Engine::WaitForSeconds first{delay};
    co_await first;
    if (levels.size() != batchedSkinnedMeshes.size())
    {
        Engine::Log::Error("[SkinsBatcher] '{}': {} levels but {} merged renderers; the parts stay",
                           GetGameObject().GetName(), levels.size(), batchedSkinnedMeshes.size());
        co_return;
    }
    for (size_t i = 0; i < levels.size(); ++i)
    {
        Engine::SkinnedMeshRenderer* result = batchedSkinnedMeshes[i].Get();
        if (result == nullptr || !CombineSkin(*result, levels[i].renderers))
        {
            Engine::Log::Error("[SkinsBatcher] '{}': level {} could not be merged; the parts stay",
                               GetGameObject().GetName(), i);
            co_return;
        }
        Engine::WaitForSeconds between{delayBetweenBatching};
        co_await between;
    }
    // The swap, in one frame: each merged renderer shows as its level did.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        bool shown = false;
        for (const Engine::Ref<Engine::Renderer>& part : levels[i].renderers)
            shown |= part.Get() != nullptr && part->IsActiveAndEnabled();
        if (Engine::SkinnedMeshRenderer* result = batchedSkinnedMeshes[i].Get())
            result->SetEnabled(shown && result->SharedMesh() != nullptr);
    }
    DisableRenderers();
    _done = true;
}

bool SkinsBatcher::CombineSkin(Engine::SkinnedMeshRenderer& result,
                               std::span<const Engine::Ref<Engine::Renderer>> renderers)
{
    result.SetEnabled(false);
    std::vector<Engine::SkinnedMeshRenderer*> skinned;
    std::vector<Engine::MeshRenderer*> plain;
    for (const Engine::Ref<Engine::Renderer>& ref : renderers)
    {
        Engine::Renderer* r = ref.Get();
        if (r == nullptr || !r->GetGameObject().ActiveInHierarchy())
            continue;
        if (auto* s = dynamic_cast<Engine::SkinnedMeshRenderer*>(r); s != nullptr && s->SharedMesh() != nullptr)
            skinned.push_back(s);
        else if (auto* m = dynamic_cast<Engine::MeshRenderer*>(r))
            plain.push_back(m);
    }
    if (skinned.empty())
    {
        Engine::Log::Warning("No skinned meshes to combine");
        return true;
    }
    // The body leads, wherever it was listed; a level without one merges its parts as they come.
    const auto body =
        std::find_if(skinned.begin(), skinned.end(),
                     [](const Engine::SkinnedMeshRenderer* s) { return s->GetGameObject().GetName() == "SkinMesh"; });
    if (body != skinned.end())
        std::rotate(skinned.begin(), body, body + 1);
    const Engine::Transform* root = rootBone.Get() != nullptr ? rootBone.Get() : skinned.front()->RootBone();
    if (root == nullptr)
    {
        Engine::Log::Error("[SkinsBatcher] '{}' has no root bone", GetGameObject().GetName());
        return false;
    }

    std::vector<std::shared_ptr<Engine::Mesh>> meshes;
    std::vector<Engine::Matrix4x4> matrices;
    std::vector<Engine::Ref<Engine::Transform>> bones;
    std::vector<int> offsets;
    std::vector<Engine::Matrix4x4> bindPoses;
    std::vector<int> vertexStarts;
    int vertices = 0;
    for (Engine::SkinnedMeshRenderer* s : skinned)
    {
        std::shared_ptr<Engine::Mesh> mesh = s->SharedMesh();
        offsets.push_back(static_cast<int>(bones.size()));
        matrices.push_back(s->GetTransform().LocalToWorldMatrix());
        bones.insert(bones.end(), s->Bones().begin(), s->Bones().end());
        std::vector<Engine::Matrix4x4> own = mesh->GetBindPoses();
        own.resize(s->Bones().size(), Engine::Matrix4x4(1.0f));
        bindPoses.insert(bindPoses.end(), own.begin(), own.end());
        vertexStarts.push_back(vertices);
        vertices += mesh->VertexCount();
        meshes.push_back(std::move(mesh));
    }
    // Rigid parts become skinned copies bound to the nearest bone of the level's skeleton.
    const std::vector<Engine::Ref<Engine::Transform>> skeleton = bones;
    for (Engine::MeshRenderer* p : plain)
    {
        const auto* filter = p->GetGameObject().GetComponent<Engine::MeshFilter>();
        if (filter == nullptr || filter->SharedMesh() == nullptr || filter->SharedMesh()->VertexCount() < 1)
            continue;
        const Engine::Transform* chosen = nullptr;
        std::shared_ptr<Engine::Mesh> copy =
            VMBatcher::ConvertToSkinnedMeshSlow(*filter->SharedMesh(), skeleton, p->GetTransform(), chosen);
        offsets.push_back(static_cast<int>(bones.size()));
        matrices.push_back(p->GetTransform().LocalToWorldMatrix());
        bones.emplace_back(const_cast<Engine::Transform*>(chosen));
        bindPoses.push_back(copy->GetBindPoses()[0]);
        meshes.push_back(std::move(copy));
    }

    std::vector<Engine::Ref<Engine::Transform>> kept;
    std::shared_ptr<Engine::Mesh> merged = VMBatcher::CreateSingleSkinnedBatch(
        meshes, matrices, bones, offsets, bindPoses, *root, kept, SkinnedBatchSortingMode::BindPose);
    if (merged == nullptr)
        return false;
    merged->SetName(GetGameObject().GetName() + " merged");
    // Every skinned part's shapes, first frame, at its own vertices: the body's and the face's alike.
    for (size_t i = 0; i < skinned.size(); ++i)
    {
        const Engine::Mesh& part = *meshes[i];
        for (int shape = 0; shape < part.BlendShapeCount(); ++shape)
        {
            const Engine::BlendShape& source = part.GetBlendShape(shape);
            if (source.Frames.empty() ||
                source.Frames[0].DeltaVertices.size() != static_cast<size_t>(part.VertexCount()))
                continue;
            std::vector<Engine::Vector3> deltas(static_cast<size_t>(merged->VertexCount()), Engine::Vector3(0.0f));
            std::copy(source.Frames[0].DeltaVertices.begin(), source.Frames[0].DeltaVertices.end(),
                      deltas.begin() + vertexStarts[i]);
            const int existing = merged->GetBlendShapeIndex(source.Name);
            if (existing >= 0)
            {
                // Two parts with a shape of one name move together, as one weight drives both.
                const std::vector<Engine::Vector3>& before = merged->GetBlendShape(existing).Frames[0].DeltaVertices;
                for (size_t v = 0; v < deltas.size(); ++v)
                    deltas[v] += before[v];
                std::vector<Engine::BlendShape> keep;
                for (int k = 0; k < merged->BlendShapeCount(); ++k)
                    keep.push_back(merged->GetBlendShape(k));
                keep[static_cast<size_t>(existing)].Frames[0].DeltaVertices = std::move(deltas);
                merged->ClearBlendShapes();
                for (const Engine::BlendShape& k : keep)
                    merged->AddBlendShapeFrame(k.Name, 100.0f, k.Frames[0].DeltaVertices);
            }
            else
                merged->AddBlendShapeFrame(source.Name, 100.0f, std::move(deltas));
        }
    }
    result.SetSharedMesh(std::move(merged));
    result.SetRootBone(const_cast<Engine::Transform*>(root));
    result.SetBones(std::move(kept));
    return true;
}

void SkinsBatcher::DisableRenderers()
{
    for (const Level& level : levels)
        for (const Engine::Ref<Engine::Renderer>& part : level.renderers)
            if (Engine::Renderer* r = part.Get())
                r->SetEnabled(false);
}

} // namespace Velmora::Batcher
