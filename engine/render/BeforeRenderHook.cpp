/*
 * Ties an event to a render-stage step of the frame loop and keeps one hook per runtime, created
 * when first asked for.
 */
#include "engine/render/BeforeRenderHook.h"

#include "engine/core/MainThread.h"

namespace Engine
{

BeforeRenderHook::BeforeRenderHook(Runtime& runtime) : _runtime(runtime)
{
    // Ahead of the renderer's own step (order 0) in the same stage.
    _step = runtime.Loop().AddStep(
        FrameStage::Render, -100, [this] { BeforeRender.Invoke(); }, "BeforeRender");
}

BeforeRenderHook::~BeforeRenderHook()
{
    // The step captures `this`, so it is removed before listeners hear of the destruction.
    _runtime.Loop().RemoveStep(_step);
    Destroying.Invoke();
}

BeforeRenderHook& BeforeRenderHook::Of(Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* hook = runtime.GetSubsystem<BeforeRenderHook>())
        return *hook;
    return runtime.AddSubsystem(std::make_unique<BeforeRenderHook>(runtime));
}

} // namespace Engine
