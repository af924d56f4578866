#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Batcher
{

BIRDTOWN_REGISTER_COMPONENT(SkinsBatcher)

namespace
{
bool SkinsScaled(const Engine::Vector3& scale)
{
    return std::abs(scale.x - 1.0f) > 1e-4f || std::abs(scale.y - 1.0f) > 1e-4f || std::abs(scale.z - 1.0f) > 1e-4f;
}

const int kSkinsBaseColor = Engine::Shader::PropertyToID("_BaseColor");
const int kSkinsBaseMap = Engine::Shader::PropertyToID("_BaseMap");

// A copy of `mesh` whose vertex colours carry each sub-mesh's material colour (times any colour the
// vertices had); null when one of the materials cannot be carried by a colour.
std::shared_ptr<Engine::Mesh> SkinsBake(const Engine::Mesh& mesh, std::shared_ptr<Engine::Mesh> copy,
                                        const std::vector<std::shared_ptr<Engine::Material>>& materials)
{
    if (materials.empty())
        return nullptr;
    const size_t n = static_cast<size_t>(mesh.VertexCount());
    std::vector<Engine::Color> own = mesh.GetColors();
    own.resize(n, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    std::vector<Engine::Color> baked = own;
    for (int sub = 0; sub < std::max(1, mesh.SubMeshCount()); ++sub)
    {
        // Sub-meshes past the last material draw with it, as the renderer draws them.
        const Engine::Material* material = materials[std::min(static_cast<size_t>(sub), materials.size() - 1)].get();
        if (!SkinsBatcher::CarriedByColour(material))
            return nullptr;
        const Engine::Color tint =
            material->HasProperty(kSkinsBaseColor) ? material->GetColor(kSkinsBaseColor) : Engine::Color(1, 1, 1, 1);
        if (sub >= mesh.SubMeshCount())
            break;
        for (int i : mesh.GetIndices(sub))
            if (i >= 0 && static_cast<size_t>(i) < n)
                baked[static_cast<size_t>(i)] = own[static_cast<size_t>(i)] * tint;
    }
    copy->SetColors(std::move(baked));
    return copy;
}

} // namespace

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

bool SkinsBatcher::CarriedByColour(const Engine::Material* material)
{
    if (material == nullptr || material->GetShader() == nullptr)
        return false;
    const std::string& shader = material->GetShader()->GetName();
    if (shader != "Lit" && shader != "Ultimate Celshadra/Toon")
        return false;
    return !material->HasProperty(kSkinsBaseMap) || material->GetTexture(kSkinsBaseMap) == nullptr;
}

void SkinsBatcher::Start()
{
    _started = true;
    Begin(delay);
}

void SkinsBatcher::OnEnable()
{
    // Deactivation stops a merge under way; the parts were still shown, so merging starts over.
    if (_started && !_merged && _holds == 0)
        Begin(delayBetweenBatching);
}

void SkinsBatcher::Begin(float wait)
{
    StopMerging();
    if (!GetGameObject().ActiveInHierarchy() || !IsEnabled())
        return;
    _merging = true;
    _routine = StartRoutine(Run(wait));
}

void SkinsBatcher::StopMerging()
{
    if (_merging && _routine)
        StopRoutine(_routine);
    _routine = {};
    _merging = false;
    _joined.clear();
}

Engine::Routine SkinsBatcher::Run(float wait)
{
    Engine::WaitForSeconds first{wait};
    co_await first;
    if (levels.size() != batchedSkinnedMeshes.size())
    {
        Engine::Log::Error("[SkinsBatcher] '{}': {} levels but {} merged renderers; the parts stay",
                           GetGameObject().GetName(), levels.size(), batchedSkinnedMeshes.size());
        _merging = false;
        co_return;
    }
    _joined.clear();
    for (size_t i = 0; i < levels.size(); ++i)
    {
        Engine::SkinnedMeshRenderer* result = batchedSkinnedMeshes[i].Get();
        // A person hidden whole (culled far away) has every part inactive, which is not a part dropped:
        // its levels are merged while it is shown.
        while (result != nullptr && !result->GetGameObject().ActiveInHierarchy())
        {
            Engine::WaitForNextFrame next;
            co_await next;
            result = batchedSkinnedMeshes[i].Get();
        }
        if (result == nullptr || !CombineSkin(*result, levels[i].renderers))
        {
            Engine::Log::Error("[SkinsBatcher] '{}': level {} could not be merged; the parts stay",
                               GetGameObject().GetName(), i);
            _merging = false;
            _joined.clear();
            co_return;
        }
        Engine::WaitForSeconds between{delayBetweenBatching};
        co_await between;
    }
    // The swap, in one frame: each merged renderer shows as its level's skinned parts did (rigid parts
    // show at every band, the band's body only at its own); the owner of the bands may correct it when
    // told of the swap.
    std::vector<bool> shown(levels.size(), false);
    for (size_t i = 0; i < levels.size(); ++i)
        for (const Engine::Ref<Engine::Renderer>& part : levels[i].renderers)
            shown[i] = shown[i] ||
                       (dynamic_cast<Engine::SkinnedMeshRenderer*>(part.Get()) != nullptr &&
                        part->IsActiveAndEnabled() && std::find(_joined.begin(), _joined.end(), part) != _joined.end());
    _merged = true;
    for (size_t i = 0; i < levels.size(); ++i)
        SetShown(i, shown[i]);
    DisableRenderers();
    _merging = false;
    _routine = {};
    OnMergeChanged.Invoke();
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
    // The body leads, wherever it was listed; a level without one merges its parts as they come.
    const auto body =
        std::find_if(skinned.begin(), skinned.end(),
                     [](const Engine::SkinnedMeshRenderer* s) { return s->GetGameObject().GetName() == "SkinMesh"; });
    if (body != skinned.end())
        std::rotate(skinned.begin(), body, body + 1);

    std::vector<std::shared_ptr<Engine::Mesh>> meshes;
    std::vector<Engine::Matrix4x4> matrices;
    std::vector<Engine::Ref<Engine::Transform>> bones;
    std::vector<int> offsets;
    std::vector<Engine::Matrix4x4> bindPoses;
    std::vector<int> vertexStarts;
    // Per merged part: the renderer whose shape weights it carries on (skinned parts only).
    std::vector<Engine::SkinnedMeshRenderer*> shapeSources;
    std::vector<Engine::Renderer*> joined;
    int vertices = 0;
    auto add = [&](std::shared_ptr<Engine::Mesh> mesh, const Engine::Renderer& part,
                   std::span<const Engine::Ref<Engine::Transform>> partBones, Engine::SkinnedMeshRenderer* shapes)
    {
        offsets.push_back(static_cast<int>(bones.size()));
        matrices.push_back(part.GetTransform().LocalToWorldMatrix());
        bones.insert(bones.end(), partBones.begin(), partBones.end());
        std::vector<Engine::Matrix4x4> poses = mesh->GetBindPoses();
        poses.resize(partBones.size(), Engine::Matrix4x4(1.0f));
        bindPoses.insert(bindPoses.end(), poses.begin(), poses.end());
        vertexStarts.push_back(vertices);
        vertices += mesh->VertexCount();
        meshes.push_back(std::move(mesh));
        shapeSources.push_back(shapes);
        joined.push_back(const_cast<Engine::Renderer*>(&part));
    };
    // A part drawn rigidly (a plain mesh, or a skinned one without bones, as the faces and the generated
    // skins are) rides its own transform: it then follows whatever moves it, however the rig is built.
    // It rides the nearest of its own transform and its ancestors that is not scaled itself: a part's box is
    // sized by its object's scale, while the bone it hangs from is not, and GPU skinning leaves bone scale
    // out (the baked copy keeps the part's size).
    auto addRigid = [&](const Engine::Mesh& mesh, const Engine::Renderer& part, Engine::SkinnedMeshRenderer* shapes)
    {
        const Engine::Transform* carrier = &part.GetTransform();
        while (carrier->GetParent() != nullptr && SkinsScaled(carrier->GetLocalScale()))
            carrier = carrier->GetParent();
        std::shared_ptr<Engine::Mesh> copy = SkinsBake(
            mesh, VMBatcher::ConvertToSkinnedMeshSlow(mesh, part.GetTransform(), *carrier), part.SharedMaterials());
        if (copy == nullptr)
            return; // keeps its own renderer
        const Engine::Ref<Engine::Transform> own[] = {const_cast<Engine::Transform*>(carrier)};
        add(std::move(copy), part, own, shapes);
    };
    for (Engine::SkinnedMeshRenderer* s : skinned)
    {
        const std::shared_ptr<Engine::Mesh> own = s->SharedMesh();
        if (s->Bones().empty())
        {
            addRigid(*own, *s, s);
            continue;
        }
        std::shared_ptr<Engine::Mesh> mesh = SkinsBake(*own, own->Clone(), s->SharedMaterials());
        if (mesh != nullptr)
            add(std::move(mesh), *s, s->Bones(), s);
    }
    // Rigid parts need no skeleton of the level's: a level of them alone (a person whose band has no
    // skinned body) merges too, or the band would show nothing once the parts are off.
    for (Engine::MeshRenderer* p : plain)
    {
        const auto* filter = p->GetGameObject().GetComponent<Engine::MeshFilter>();
        if (filter != nullptr && filter->SharedMesh() != nullptr && filter->SharedMesh()->VertexCount() > 0)
            addRigid(*filter->SharedMesh(), *p, nullptr);
    }
    if (meshes.empty())
    {
        Engine::Log::Warning("No skinned meshes to combine");
        return true;
    }
    const Engine::Transform* root = rootBone.Get();
    if (root == nullptr && !skinned.empty())
        root = skinned.front()->RootBone();
    if (root == nullptr)
    {
        Engine::Log::Error("[SkinsBatcher] '{}' has no root bone", GetGameObject().GetName());
        return false;
    }

    std::vector<Engine::Ref<Engine::Transform>> kept;
    std::shared_ptr<Engine::Mesh> merged = VMBatcher::CreateSingleSkinnedBatch(
        meshes, matrices, bones, offsets, bindPoses, *root, kept, SkinnedBatchSortingMode::BindPose);
    if (merged == nullptr)
        return false;
    merged->SetName(GetGameObject().GetName() + " merged");
    // Every skinned part's shapes, first frame, at its own vertices: the body's and the face's alike.
    std::vector<std::pair<std::string, float>> weights;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        if (shapeSources[i] == nullptr)
            continue;
        const Engine::Mesh& part = *meshes[i];
        for (int shape = 0; shape < part.BlendShapeCount(); ++shape)
        {
            const Engine::BlendShape& source = part.GetBlendShape(shape);
            if (source.Frames.empty() ||
                source.Frames[0].DeltaVertices.size() != static_cast<size_t>(part.VertexCount()))
                continue;
            weights.emplace_back(source.Name, shapeSources[i]->GetBlendShapeWeight(shape));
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
    // The face goes on as it stood: a closed eye stays closed across the swap.
    for (const auto& [name, weight] : weights)
        if (const int index = result.SharedMesh()->GetBlendShapeIndex(name); index >= 0)
            result.SetBlendShapeWeight(index, weight);
    for (Engine::Renderer* r : joined)
        if (std::find(_joined.begin(), _joined.end(), Engine::Ref<Engine::Renderer>(r)) == _joined.end())
            _joined.emplace_back(r);

    // GPU skinning takes the mesh it finds when initialised: a re-merge gives the object a fresh one.
    const size_t level =
        static_cast<size_t>(std::find(batchedSkinnedMeshes.begin(), batchedSkinnedMeshes.end(), Engine::Ref(&result)) -
                            batchedSkinnedMeshes.begin());
    if (level < batchedSkinnedMeshes.size())
    {
        _flex.resize(batchedSkinnedMeshes.size());
        VLM::Flexmesh::FlexmeshRenderer* flex = FlexOf(level);
        if (flex != nullptr && flex->IsInitialized())
        {
            flex->SetEnabled(false);
            Engine::Object::Destroy(flex);
            flex = result.GetGameObject().AddComponent<VLM::Flexmesh::FlexmeshRenderer>();
            _flex[level] = flex;
        }
        if (flex != nullptr)
        {
            _flex[level] = flex;
            flex->SetEnabled(false);
            flex->Initialize();
            flex->SetEnabled(false);
        }
    }
    return true;
}

VLM::Flexmesh::FlexmeshRenderer* SkinsBatcher::FlexOf(size_t level) const
{
    if (level < _flex.size() && _flex[level])
        return _flex[level].Get();
    if (level >= batchedSkinnedMeshes.size() || !batchedSkinnedMeshes[level])
        return nullptr;
    return batchedSkinnedMeshes[level]->GetGameObject().GetComponent<VLM::Flexmesh::FlexmeshRenderer>();
}

void SkinsBatcher::SetShown(size_t level, bool on)
{
    Engine::SkinnedMeshRenderer* smr =
        level < batchedSkinnedMeshes.size() ? batchedSkinnedMeshes[level].Get() : nullptr;
    if (smr == nullptr)
        return;
    on = on && smr->SharedMesh() != nullptr;
    VLM::Flexmesh::FlexmeshRenderer* flex = FlexOf(level);
    if (flex != nullptr && flex->IsInitialized())
    {
        // The skinned renderer stays off for good once its mesh is skinned on the GPU.
        flex->SetEnabled(on);
        smr->SetEnabled(false);
    }
    else
    {
        if (flex != nullptr)
            flex->SetEnabled(false);
        smr->SetEnabled(on);
    }
}

void SkinsBatcher::ShowBand(int band)
{
    if (!_merged)
        return;
    for (size_t i = 0; i < batchedSkinnedMeshes.size(); ++i)
        SetShown(i, band >= 0 && static_cast<size_t>(band) == i);
}

void SkinsBatcher::DisableRenderers()
{
    _switchedOff.clear();
    for (const Engine::Ref<Engine::Renderer>& part : _joined)
        if (Engine::Renderer* r = part.Get())
        {
            if (r->IsEnabled())
                _switchedOff.push_back(part);
            r->SetEnabled(false);
        }
    _joined.clear();
}

void SkinsBatcher::Unmerge()
{
    StopMerging();
    if (!_merged)
        return;
    _merged = false;
    for (size_t i = 0; i < batchedSkinnedMeshes.size(); ++i)
    {
        if (VLM::Flexmesh::FlexmeshRenderer* flex = FlexOf(i))
            flex->SetEnabled(false);
        if (Engine::SkinnedMeshRenderer* smr = batchedSkinnedMeshes[i].Get())
            smr->SetEnabled(false);
    }
    for (const Engine::Ref<Engine::Renderer>& part : _switchedOff)
        if (Engine::Renderer* r = part.Get())
            r->SetEnabled(true);
    _switchedOff.clear();
    OnMergeChanged.Invoke();
}

void SkinsBatcher::Remerge()
{
    Unmerge();
    // Before the start the first merge is still to come, after its usual delay.
    if (_holds == 0 && _started)
        Begin(delayBetweenBatching);
}

void SkinsBatcher::Hold()
{
    ++_holds;
    Unmerge();
}

void SkinsBatcher::Release()
{
    if (_holds == 0)
        return;
    if (--_holds == 0)
        Remerge();
}

void SkinsBatcher::SetMergedBlendShapeWeight(std::string_view shape, float weight)
{
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& ref : batchedSkinnedMeshes)
        if (Engine::SkinnedMeshRenderer* smr = ref.Get())
            if (const std::shared_ptr<Engine::Mesh>& mesh = smr->SharedMesh())
                if (const int index = mesh->GetBlendShapeIndex(shape); index >= 0)
                    smr->SetBlendShapeWeight(index, weight);
}

} // namespace Velmora::Batcher
