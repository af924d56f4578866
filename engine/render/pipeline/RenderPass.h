#pragma once
// One step a render feature adds to a camera's frame, run at its event: the named points of the
// frame where passes go. Equal events run in the order they were queued; the built-in opaque and
// transparent draws sit between BeforeRenderingOpaques and AfterRenderingOpaques, and between
// BeforeRenderingTransparents and AfterRenderingTransparents. After each pass the camera's
// target, viewport and matrices are set again. The camera's target is cleared before the first
// step that may touch it: passes that declare they never do (UsesCameraTarget false) may run
// before the clear. Owned by its feature; main thread only.

#include <string>

namespace Engine
{

class RenderContext;
struct RenderingData;

enum class RenderPassEvent
{
    BeforeRendering = 0,
    BeforeRenderingShadows = 50,
    AfterRenderingShadows = 100,
    BeforeRenderingPrePasses = 150,
    AfterRenderingPrePasses = 200,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};

class RenderPass
{
public:
    explicit RenderPass(RenderPassEvent event = RenderPassEvent::AfterRenderingOpaques, std::string name = "RenderPass")
        : Event(event), Name(std::move(name))
    {
    }
    virtual ~RenderPass() = default;

    virtual void Execute(RenderContext& context, RenderingData& data) = 0;

    RenderPassEvent Event;
    std::string Name;
    // False for a pass that neither draws into nor reads the camera's target (it works on targets
    // of its own). The camera's clear then waits until after it, so a software rasterizer is not
    // handed the cleared camera target as a batch of its own when the pass switches targets.
    bool UsesCameraTarget = true;
};

} // namespace Engine
