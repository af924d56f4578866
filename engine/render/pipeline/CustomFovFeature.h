#pragma once
// The render feature of the fixed field of view: makes its one FovPass when added and queues it for every
// camera; the pass acts only while the pipeline's DontUpdatePerViewMatrices switch is on. Owned by the
// RenderPipeline; main thread only.

#include "engine/render/pipeline/FovPass.h"
#include "engine/render/pipeline/RenderFeature.h"

#include <memory>

namespace Engine
{

struct FovSettings
{
    // Vertical field of view in degrees, 1 to 179.
    float overrideFov = 90.0f;
};

class CustomFovFeature final : public RenderFeature
{
public:
    CustomFovFeature(const RenderPipeline& pipeline, FovSettings settings = {});

    void Create() override;
    void AddRenderPasses(RenderPassQueue& queue, const RenderingData& data) override;

    FovSettings settings;
    std::unique_ptr<FovPass> pass;

private:
    const RenderPipeline& _pipeline;
};

} // namespace Engine
