#pragma once
// Renders game cameras with a fixed vertical field of view while the pipeline's switch that keeps passes'
// own matrices is on (the sniper scope turns it on): before the opaque draws it sets the camera's view with
// its projection changed to that field of view, keeping the aspect ratio. Owned by CustomFovFeature; main
// thread only.

#include "engine/math/Matrix.h"
#include "engine/render/pipeline/RenderPass.h"

namespace Engine
{

class Camera;
class RenderPipeline;

class FovPass final : public RenderPass
{
public:
    FovPass(const RenderPipeline& pipeline, float fovDegrees);

    void Execute(RenderContext& context, RenderingData& data) override;

    // The projection with its vertical field of view set to newFovYDeg (degrees), its aspect ratio kept.
    static Matrix4x4 ModifyExistingMatrixFOV(const Matrix4x4& originalMatrix, float newFovYDeg);

    // Degrees.
    float fov;
    // The camera the pass last worked for.
    Camera* camera = nullptr;

private:
    const RenderPipeline& _pipeline;
};

} // namespace Engine
