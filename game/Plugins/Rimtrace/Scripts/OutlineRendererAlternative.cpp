/*
 * Outlines an object by drawing its own renderers instead of one merged mesh. Start gives each
 * listed renderer a private mesh copy with smooth normals in UV channel 4, then prepares the
 * materials and sets the outline one to use that channel. Draw later walks the same list for each
 * stage and records one draw per renderer in view. The list has to be filled before Start, because
 * a renderer added afterwards would be drawn without those normals.
 */
#include "Plugins/Rimtrace/Scripts/OutlineRendererAlternative.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/CommandBuffer.h"

namespace Velmora::Rimtrace
{

BIRDTOWN_REGISTER_COMPONENT(OutlineRendererAlternative)

namespace
{
const int UseUV4Id = Engine::Shader::PropertyToID("_UseUV4");
const int ActivateTimeId = Engine::Shader::PropertyToID("_ActivateTime");
const int ActivateStateId = Engine::Shader::PropertyToID("_ActivateState");
} // namespace

void OutlineRendererAlternative::Start()
{
    // Runs whatever useOutline and useTint say, so the renderers get their own mesh copies even
    // with both off.
    PrepareRenderers();
    if (useOutline)
        PrepareForOutline();
    if (useTint)
        PrepareForTint();
    if (autoActivateOnStart)
        StartRoutine(DelayedActivate());
    ShowIfSavedActive();
}

void OutlineRendererAlternative::RefreshRenderers()
{
    // Only the list is rebuilt here; a newly found renderer gets its mesh copy from
    // PrepareRenderers.
    renderersToOutline.clear();
    for (Engine::Renderer* r : GetComponentsInChildren<Engine::Renderer>(false))
        if (r->Kind() == Engine::RendererKind::Mesh || r->Kind() == Engine::RendererKind::SkinnedMesh)
            renderersToOutline.emplace_back(r);
}

void OutlineRendererAlternative::PrepareForOutline()
{
    // The base call comes first because _outlineMaterial is tested and changed right after it;
    // while that is null, the channel 4 switch is skipped.
    OutlineRenderer::PrepareForOutline();
    if (_outlineMaterial)
    {
        _outlineMaterial->SetFloat(UseUV4Id, 1.0f);
        _outlineMaterial->EnableKeyword("USE_UV4");
    }
}

void OutlineRendererAlternative::PrepareRenderers()
{
    for (const Engine::Ref<Engine::Renderer>& ref : renderersToOutline)
    {
        Engine::Renderer* renderer = ref.Get();
        if (renderer == nullptr)
            continue;
        // Filled only for a skinned mesh. For a plain one it stays empty, and the choice of
        // normals below relies on that.
        auto posed = std::make_shared<Engine::Mesh>("Posed");
        std::shared_ptr<Engine::Mesh> source;
        std::shared_ptr<Engine::Mesh> copy;
        auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(renderer);
        if (skinned != nullptr)
        {
            if (!skinned->SharedMesh())
                continue;
            source = skinned->SharedMesh();
            copy = source->Clone();
            // The copy is assigned before baking, so the posed vertices come from it and line up
            // with its vertex order.
            skinned->SetSharedMesh(copy);
            skinned->BakeMesh(*posed, false);
        }
        else if (auto* filter = renderer->GetComponent<Engine::MeshFilter>(); filter != nullptr && filter->SharedMesh())
        {
            source = filter->SharedMesh();
            copy = source->Clone();
            filter->SetSharedMesh(copy);
        }
        if (!copy)
            continue;
        // The copy starts without the source's screen-size levels; they come along with smooth normals of
        // their own, so an outlined body part draws (and is outlined) as coarse as any other. A skinned
        // renderer draws its deformed mesh, never a level.
        std::vector<Engine::Mesh::ScreenSizeLevel> levels;
        if (skinned == nullptr)
            levels.assign(source->ScreenSizeLevels().begin(), source->ScreenSizeLevels().end());
        for (Engine::Mesh::ScreenSizeLevel& level : levels)
        {
            // The form is cloned before it is written to, since the source mesh still points at
            // the original. Its normals are computed before the upload, which can drop the CPU
            // data they are read from.
            level.Form = level.Form->Clone();
            level.Form->SetUVs(4, CreateOutlineNormals(*level.Form));
            level.Form->UploadMeshData(markMeshNonReadableAfterProcessing);
        }
        // A skinned mesh takes its smooth normals from the baked pose; with zero posed vertices
        // the copy's own geometry is used.
        std::vector<Engine::Vector3> normals = CreateOutlineNormals(posed->VertexCount() > 0 ? *posed : *copy);
        copy->SetUVs(4, normals);
        copy->SetScreenSizeLevels(std::move(levels));
        // A skinned mesh is deformed on the CPU every frame, so it keeps its data whatever the setting.
        copy->UploadMeshData(markMeshNonReadableAfterProcessing && skinned == nullptr);
    }
}

void OutlineRendererAlternative::Draw(const OutlineView& view, Engine::CommandBuffer& commandBuffer,
                                      const std::shared_ptr<Engine::Material>& material,
                                      const InternalDrawParams& drawParams)
{
    if (!material)
        return;
    for (const Engine::Ref<Engine::Renderer>& ref : renderersToOutline)
    {
        Engine::Renderer* renderer = ref.Get();
        if (renderer == nullptr)
            continue;
        // A GPU-skinned person's skinned renderer is off: its outline traces the world-space GPU copy.
        std::shared_ptr<Engine::Mesh> gpuCopy;
        int gpuSubMesh = -1;
        if (renderer->Kind() == Engine::RendererKind::SkinnedMesh)
            if (auto* flex = renderer->GetComponent<VLM::Flexmesh::FlexmeshRenderer>();
                flex != nullptr && flex->IsActiveAndEnabled())
                flex->GetGpuCopy(gpuCopy, gpuSubMesh);
        // The outline traces what is drawn: a part switched off (a far form hides some) has none.
        if ((!gpuCopy && !renderer->IsRenderable()) || !view.Sees(renderer->GetBounds(), outlineWidth))
            continue;
        // The values are recorded as globals just ahead of the draw, so each renderer's draw sees
        // the times of its own component. A stage other than outline or tint leaves them as they
        // were.
        if (drawParams.drawMode == CurrentDrawMode::Outline)
        {
            commandBuffer.SetGlobalFloat(ActivateTimeId, drawParams.outlineActivationTime);
            commandBuffer.SetGlobalFloat(ActivateStateId, drawParams.outlineActivationState);
        }
        else if (drawParams.drawMode == CurrentDrawMode::Tint)
        {
            commandBuffer.SetGlobalFloat(ActivateTimeId, drawParams.tintActivationTime);
            commandBuffer.SetGlobalFloat(ActivateStateId, drawParams.tintActivationState);
        }
        // The GPU copy's vertices are already in world space, so it is drawn with the identity
        // matrix; the object's transform would move it a second time.
        if (gpuCopy)
            commandBuffer.DrawMesh(gpuCopy, Engine::Matrix4x4(1.0f), material, gpuSubMesh, -1);
        else
            commandBuffer.DrawRenderer(*renderer, material, 0, -1);
    }
}

} // namespace Velmora::Rimtrace
