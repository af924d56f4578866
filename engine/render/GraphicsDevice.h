#pragma once
// Which OpenGL ES context is current, as far as the engine's GPU resources care. Whoever makes a
// context (the window, the headless EGL context) reports it here; resources remember the
// generation they were made in and free their GL objects only while that context still lives,
// so a mesh or texture outliving its context is dropped quietly. Main thread only.

#include "engine/render/assets/Texture.h"

#include <cstdint>
#include <string>

namespace Engine
{

struct GraphicsCapabilities
{
    std::string Version;
    std::string Renderer;
    bool Compute = false;
    int MaxTextureSize = 0;
    int MaxComputeWorkGroupInvocations = 0;
};

class GraphicsDevice
{
public:
    GraphicsDevice() = delete;

    // Asks the GL driver to run its own work on a thread of its own, so that the main thread only
    // queues calls: on Mesa that takes most of the driver's validation and draw setup off the main
    // thread. Must run before the process's first display or window is opened; it is read once per
    // process. An explicit `mesa_glthread` in the environment wins, so `mesa_glthread=false` turns it off.
    static void RequestThreadedDriver();

    // A context was made current; returns its generation (never 0).
    static uint64_t ContextCreated();
    // The context of that generation is gone; its resources must not be touched any more.
    static void ContextDestroyed(uint64_t generation);
    // Generation of the live context, 0 when there is none.
    static uint64_t Current();
    static bool HasContext() { return Current() != 0; }
    // True when `generation` is the live context's (resources made then may be freed).
    static bool IsAlive(uint64_t generation) { return generation != 0 && generation == Current(); }

    // Read from the live context (empty when there is none).
    static const GraphicsCapabilities& Capabilities();
    // Whether render textures of that colour format can be drawn into on this device.
    static bool SupportsRenderTextureFormat(TextureFormat format);
    // Waits until the GPU finished all submitted work (benchmarks, captures).
    static void Finish();
    // Logs and clears pending GL errors; returns false when there were any. `where` names the caller.
    static bool CheckErrors(const char* where);
};

} // namespace Engine
