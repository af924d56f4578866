#pragma once
// The renderer as a runtime facility: at FrameStage::Render it completes read-backs from earlier
// frames, then renders every enabled camera (lowest depth first) through the pipeline: camera
// set-up, the main light's shadow map (between the BeforeRenderingShadows and
// AfterRenderingShadows events, before the clear), feature passes at their events, opaque
// renderers front to back, transparent ones back to front; then shows the frame on its surface (the
// window, if there is one). Renderers set to cast shadows only are drawn into shadow maps alone.
// Instanced draw groups are culled in each camera's pass and the shadow map's (their callbacks'
// jobs completed there) and drawn after the opaque renderers and before the transparent ones.
// Cameras without a target texture draw into the screen image, which screenshots read. With no
// GL context it draws nothing and says so once. Made by the app (or a test) after the context;
// owned by the Runtime; main thread only.

#include "engine/core/Event.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/IRenderSurface.h"
#include "engine/render/MainLightShadows.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Camera;
class InstancedDrawGroup;
class RenderWorld;
struct GpuFence;
class RenderTexture;

struct RenderSystemOptions
{
    // Screen size without a surface; with one, its drawable size wins.
    int Width = 1280;
    int Height = 720;
    // Frustum culling; off draws every renderer (benchmarks compare).
    bool FrustumCulling = true;
};

class RenderSystem : public IRuntimeSubsystem
{
public:
    // `surface` may be null (headless): frames then stay in the screen image.
    RenderSystem(Runtime& runtime, IRenderSurface* surface, RenderSystemOptions options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // A GL context is current and usable.
    bool HasDevice() const;
    RenderWorld& World() { return _world; }
    RenderPipeline& Pipeline() { return _pipeline; }
    MainLightShadows& Shadows() { return _shadows; }
    RenderContext& Context() { return _context; }
    AsyncGPUReadback& Readback() { return _readback; }
    RenderSystemOptions& Options() { return _options; }

    // One frame (the FrameStage::Render step).
    void RenderFrame();
    // Renders one camera now, into its target (cameras rendered on demand, reflections).
    void RenderSingleCamera(Camera& camera);
    // Runs a command buffer now, outside any camera (compute work, uploads, read-backs).
    void ExecuteCommandBuffer(const CommandBuffer& commands);

    // What `camera` sees now (layer mask, enabled and forced-off flags, frustum); passes use it
    // for cameras that do not render themselves (side views, culling helpers).
    void Cull(Camera& camera, CullingResults& results);

    const FrameStats& LastFrameStats() const { return _lastStats; }
    // Frames rendered so far.
    uint64_t FrameCount() const { return _frame; }
    // What the last frame put on screen (null before the first frame or without a device).
    const std::shared_ptr<RenderTexture>& ScreenImage() const { return _screen; }
    // The screen image as RGBA bytes, bottom row first; empty without one.
    std::vector<uint8_t> ReadScreenPixels(int& width, int& height);
    // Writes the last frame as a PNG file (atomically); false with `error` set.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

    // Hooks, in frame order.
    Event<> BeforeRender;
    Event<RenderContext&, const std::vector<Camera*>&> BeginFrameRendering;
    Event<RenderContext&, Camera&> BeginCameraRendering;
    Event<RenderContext&, Camera&> EndCameraRendering;
    Event<RenderContext&, const std::vector<Camera*>&> EndFrameRendering;

private:
    void EnsureScreen();
    void RenderCamera(Camera& camera);
    // The camera's culling pass of the instanced draw groups whose bounds it sees.
    void CullDrawGroups(Camera& camera, DrawGroupPass& pass);
    void Present();
    // Without a surface no swap holds the frames back: waits until frame N-2 is done before frame N starts.
    void WaitForFrameInFlight();
    void FenceLastFrame();
    void ReleaseFrameFences();

    Runtime& _runtime;
    IRenderSurface* _surface;
    RenderSystemOptions _options;
    RenderWorld& _world;
    RenderContext _context;
    AsyncGPUReadback _readback;
    RenderPipeline _pipeline;
    MainLightShadows _shadows;
    std::shared_ptr<RenderTexture> _screen;
    FrameStepHandle _step;
    FrameStats _lastStats;
    uint64_t _frame = 0;
    bool _warnedNoDevice = false;
    // Fences behind the last headless frames, by frame number modulo the count, and the context they belong to.
    static constexpr int FramesInFlight = 2;
    GpuFence* _frameFences[FramesInFlight] = {};
    bool _fencePending = false; // a headless frame was sent off and waits for its fence
    uint64_t _fenceGeneration = 0;
    RenderPassQueue _queue;
    // A camera's culling results and steps, kept so frames reuse their storage; one per camera
    // being rendered at once (a pass may render another camera inside one).
    struct CameraStep
    {
        int Event;
        RenderPass* Pass; // null: a built-in draw
        int BuiltIn;
    };
    struct CameraScratch
    {
        CullingResults Culling;
        std::vector<CameraStep> Steps;
        std::vector<CameraStep> StepSortScratch;
        DrawGroupPass Groups;
    };
    std::vector<std::unique_ptr<CameraScratch>> _cameraScratch;
    size_t _cameraDepth = 0;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _cameraSortScratch;
    std::vector<InstancedDrawGroup*> _drawGroupScratch;
};

} // namespace Engine
