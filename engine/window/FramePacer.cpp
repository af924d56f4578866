/*
 * Turns the runtime's target frame rate and the vertical sync count into a frame's length and end
 * time.
 */
#include "engine/window/FramePacer.h"

#include "engine/core/Time.h"

namespace Engine
{

FramePacer& FramePacer::Ensure(Runtime& runtime)
{
    if (auto* pacer = runtime.GetSubsystem<FramePacer>())
        return *pacer;
    return runtime.AddSubsystem(std::make_unique<FramePacer>(runtime));
}

float FramePacer::TargetFrameSeconds() const
{
    const int fps = _runtime.GetTime().TargetFrameRate();
    // 60 frames a second give about 0.0167; a 0 makes FrameEnd return frameStart itself, leaving
    // nothing to wait for.
    return _vSyncCount == 0 && fps > 0 ? 1.0f / static_cast<float>(fps) : 0.0f;
}

std::chrono::steady_clock::time_point FramePacer::FrameEnd(std::chrono::steady_clock::time_point frameStart) const
{
    return frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<float>(TargetFrameSeconds()));
}

} // namespace Engine
