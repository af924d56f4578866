#include "engine/render/pipeline/FovPass.h"

#include "engine/render/components/Camera.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/render/pipeline/RenderingData.h"

#include <cmath>

namespace Engine
{

FovPass::FovPass(const RenderPipeline& pipeline, float fovDegrees)
    : RenderPass(RenderPassEvent::BeforeRenderingOpaques, "FovPass"), fov(fovDegrees), _pipeline(pipeline)
{
}

Matrix4x4 FovPass::ModifyExistingMatrixFOV(const Matrix4x4& originalMatrix, float newFovYDeg)
{
    const float t = std::tan(newFovYDeg * 0.017453292f * 0.5f);
    const float aspect = originalMatrix[1][1] / originalMatrix[0][0];
    Matrix4x4 changed = originalMatrix;
    changed[0][0] = 1.0f / (aspect * t);
    changed[1][1] = 1.0f / t;
    // No y flip here: the render context turns engine projections into GL clip space itself.
    return changed;
}

void FovPass::Execute(RenderContext& context, RenderingData& data)
{
    Camera* target = data.TargetCamera;
    if (target == nullptr || target->GetCameraType() != CameraType::Game || !_pipeline.DontUpdatePerViewMatrices)
        return;
    camera = target;
    std::shared_ptr<CommandBuffer> commands = CommandBufferPool::Get("CustomFovPass");
    const Matrix4x4 view = target->WorldToCameraMatrix();
    const Matrix4x4 projection = ModifyExistingMatrixFOV(target->ProjectionMatrix(), fov);
    commands->SetViewProjectionMatrices(view, projection);
    // This renderer draws one view; stereo views would each get the same change here.
    context.ExecuteCommandBuffer(*commands);
    CommandBufferPool::Release(commands);
}

} // namespace Engine
