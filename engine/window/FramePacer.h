#pragma once
// The application's display pacing: vertical sync (display refreshes per presented frame) and, with vertical
// sync off, the frame rate held by waiting out each frame's remainder (Time::TargetFrameRate). The app attaches
// one and applies it to its window each frame; game code sets it through the runtime. Main thread.

#include "engine/runtime/Runtime.h"

#include <chrono>

namespace Engine
{

class FramePacer final : public IRuntimeSubsystem
{
public:
    explicit FramePacer(Runtime& runtime) : _runtime(runtime) {}

    // The runtime's pacer, attached on first use.
    static FramePacer& Ensure(Runtime& runtime);

    int VSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }
    // Seconds a frame should last, or 0 when vertical sync paces the frames or no frame rate is asked for.
    float TargetFrameSeconds() const;
    // The moment the frame begun at `frameStart` should end.
    std::chrono::steady_clock::time_point FrameEnd(std::chrono::steady_clock::time_point frameStart) const;

private:
    Runtime& _runtime;
    int _vSyncCount = 1;
};

} // namespace Engine
