#pragma once
// The engine's before-render callback: raised once per frame just before the cameras render (also
// when there is no graphics context, so CPU work such as mesh merging runs in headless runs the same
// way). Attached to the runtime on first use (BeforeRenderHook::Of); raises Destroying when the runtime
// lets it go, so process-wide listeners can drop it. Main thread only.

#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"

namespace Engine
{

class BeforeRenderHook : public IRuntimeSubsystem
{
public:
    explicit BeforeRenderHook(Runtime& runtime);
    ~BeforeRenderHook() override;
    BeforeRenderHook(const BeforeRenderHook&) = delete;
    BeforeRenderHook& operator=(const BeforeRenderHook&) = delete;

    static BeforeRenderHook& Of(Runtime& runtime);
    Runtime& GetRuntime() const { return _runtime; }

    Event<> BeforeRender;
    Event<> Destroying;

private:
    Runtime& _runtime;
    FrameStepHandle _step;
};

} // namespace Engine
