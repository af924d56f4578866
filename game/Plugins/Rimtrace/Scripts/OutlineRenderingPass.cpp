/*
 * Records the outline draws for one camera and submits them to the render context in one go.
 * Execute first turns away cameras it should not serve, then builds the view used for culling and
 * walks the manager's sorted list twice. The first walk writes masks, the second fills and tints.
 * Both go through one local helper that pairs a renderer with a material and the parameters for
 * its draw mode.
 */
#include "Plugins/Rimtrace/Scripts/OutlineRenderingPass.h"

#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderingManager.h"
#include "Plugins/Rimtrace/Scripts/OutlineView.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/Camera.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderingData.h"

namespace Velmora::Rimtrace
{

OutlineRenderingPass::OutlineRenderingPass()
    : Engine::RenderPass(Engine::RenderPassEvent::AfterRenderingTransparents, "OutlineRenderingPass"),
      _commands("OutlineRenderingPass")
{
}

void OutlineRenderingPass::Execute(Engine::RenderContext& context, Engine::RenderingData& data)
{
    // Reset ahead of the early returns, so a skipped camera reports 0 and not the count of the
    // camera before it.
    LastDrawCount = 0;
    Engine::Camera* camera = data.TargetCamera;
    if (camera == nullptr || camera->GetCameraType() == Engine::CameraType::Preview)
        return;
    if (camera->GetCameraType() == Engine::CameraType::Game && !RenderOnAllCameras &&
        !camera->GetGameObject().CompareTag(_tag))
        return;
    StaticList<OutlineRenderer>& list = OutlineRenderingManager::Instance().ActiveElements();
    if (list.Length() == 0)
        return;
    // Seen through the view the context draws with, which a pass before may have set for itself.
    OutlineView view;
    view.Planes = Engine::GeometryUtility::CalculateFrustumPlanes(context.Projection() * context.View());
    // The inverse of the view matrix maps view space to world space, so its last column is the
    // eye's world position.
    view.Eye = Engine::Vector3(Engine::InverseMatrix(context.View())[3]);
    Engine::CommandBuffer& commands = _commands;
    commands.Clear();
    // Components activated before they were prepared have nothing to draw yet.
    auto drawable = [](OutlineRenderer* r) { return r->GetGameObject().ActiveInHierarchy(); };
    auto draw = [&](OutlineRenderer& r, const std::shared_ptr<Engine::Material>& material, CurrentDrawMode mode)
    {
        // A missing material skips the draw and leaves the count unchanged.
        if (!material)
            return;
        r.Draw(view, commands, material, r.GetInternalDrawParams(mode));
        ++LastDrawCount;
    };
    // Masks need a loop of their own: in a shared loop, a component's fill would be recorded
    // before the masks of those listed after it.
    for (OutlineRenderer* r : list)
        if (drawable(r) && r->IsOutlineUsed())
            draw(*r, r->OutlineMaskMaterial(), CurrentDrawMode::OutlineMask);
    for (OutlineRenderer* r : list)
    {
        if (!drawable(r))
            continue;
        if (r->IsOutlineUsed())
            draw(*r, r->OutlineMaterial(), CurrentDrawMode::Outline);
        if (r->IsTintUsed())
        {
            // The tint mask must precede its tint. A component with an outline and a BehindObjects
            // tint thus makes up to four draws: outline mask, outline, tint mask, tint.
            if (r->TintVisibilityMode() == VisibilityMode::BehindObjects)
                draw(*r, r->TintMaskMaterial(), CurrentDrawMode::Tint);
            draw(*r, r->TintMaterial(), CurrentDrawMode::Tint);
        }
    }
    context.ExecuteCommandBuffer(commands);
    // Let go of the recorded meshes and materials until the next camera.
    commands.Clear();
}

} // namespace Velmora::Rimtrace
