#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/math/GeometryUtility.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/internal/StableSort.h"
#include "engine/render/pipeline/RenderingData.h"
#include "engine/storage/AtomicFile.h"

#include <stb_image_write.h>

#include <algorithm>

namespace Engine
{

namespace
{
// Built-in steps of a camera's frame, placed between the pass events they separate.
constexpr int kRenderShadows = 75;
constexpr int kDrawOpaques = 275;
constexpr int kDrawTransparents = 475;

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

RenderSystem::RenderSystem(Runtime& runtime, IRenderSurface* surface, RenderSystemOptions options)
    : _runtime(runtime), _surface(surface), _options(options), _world(RenderWorld::Of(runtime)), _context(_world),
      _readback(_context, [&runtime] { return runtime.GetTime().FrameCount(); }), _shadows(_world)
{
    _context.SetReadback(&_readback);
    _world.SetScreenSize(_options.Width, _options.Height);
    if (_surface != nullptr && _surface->IsOpen())
        _world.SetScreenSize(_surface->Width(), _surface->Height());
    _step = runtime.Loop().AddStep(
        FrameStage::Render, 0, [this] { RenderFrame(); }, "Render");
    if (HasDevice())
        Log::Info("[RenderSystem] {} on {}", GraphicsDevice::Capabilities().Version,
                  GraphicsDevice::Capabilities().Renderer);
}

RenderSystem::~RenderSystem()
{
    ReleaseFrameFences();
    _runtime.Loop().RemoveStep(_step);
    _context.SetReadback(nullptr);
}

bool RenderSystem::HasDevice() const
{
    return GraphicsDevice::HasContext();
}

void RenderSystem::EnsureScreen()
{
    int w = _options.Width;
    int h = _options.Height;
    if (_surface != nullptr && _surface->IsOpen())
    {
        w = std::max(1, _surface->Width());
        h = std::max(1, _surface->Height());
    }
    w = std::max(1, static_cast<int>(static_cast<float>(w) * std::clamp(_pipeline.RenderScale, 0.1f, 2.0f)));
    h = std::max(1, static_cast<int>(static_cast<float>(h) * std::clamp(_pipeline.RenderScale, 0.1f, 2.0f)));
    _world.SetScreenSize(w, h);
    if (!_screen)
    {
        RenderTextureDescriptor d;
        d.Width = w;
        d.Height = h;
        d.DepthBits = 24;
        d.Stencil = true;
        _screen = std::make_shared<RenderTexture>(d, "Screen");
    }
    else
        _screen->Resize(w, h);
    _context.SetScreenTarget(_screen);
}

void RenderSystem::RenderFrame()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!HasDevice())
    {
        if (!_warnedNoDevice)
            Log::Warning("[RenderSystem] no graphics context: frames are not drawn");
        _warnedNoDevice = true;
        ++_frame;
        return;
    }
    WaitForFrameInFlight();
    // Anything that reads back from the driver waits for its thread to catch up, so this frame's
    // waits sit here together, at the frame's start, where the last frame is mostly done already; the
    // end of a frame hands its commands over and goes on without waiting for them.
    FenceLastFrame();
    GraphicsDevice::CheckErrors("RenderSystem::RenderFrame");
    EnsureScreen();
    _readback.Update();
    RenderTexture::TickTemporaryPool();
    _context.BeginFrame(_runtime.GetTime().GameTime());
    BeforeRender.Invoke();

    std::vector<Camera*>& cameras = _cameras;
    cameras.clear();
    for (Camera* camera : _world.Cameras())
        if (camera->IsActiveAndEnabled())
            cameras.push_back(camera);
    StableSort(cameras.data(), cameras.size(), _cameraSortScratch,
               [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    for (Renderer* r : _world.Renderers())
        r->_isVisible = false;

    BeginFrameRendering.Invoke(_context, cameras);
    if (cameras.empty())
    {
        // Nothing looks at the world: show black rather than last frame's image.
        _context.SetRenderTarget(RenderTargetIdentifier(_screen));
        _context.ClearRenderTarget(true, true, Color::Black());
    }
    for (Camera* camera : cameras)
        RenderCamera(*camera);
    EndFrameRendering.Invoke(_context, cameras);
    Present();
    _lastStats = _context.Stats();
    ++_frame;
}

void RenderSystem::RenderSingleCamera(Camera& camera)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!HasDevice())
        return;
    EnsureScreen();
    RenderCamera(camera);
    RenderBackend::BindFramebuffer(0);
}

void RenderSystem::ExecuteCommandBuffer(const CommandBuffer& commands)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!HasDevice())
    {
        Log::Warning("[RenderSystem] command buffer '{}' dropped: no graphics context", commands.Name());
        return;
    }
    EnsureScreen();
    _context.ExecuteCommandBuffer(commands);
}

void RenderSystem::Cull(Camera& camera, CullingResults& results)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    results.Visible.clear();
    auto planes = camera.CalculateFrustumPlanes();
    Vector3 eye = camera.GetTransform().GetPosition();
    uint32_t mask = camera.CullingMask();
    // The walk waits on memory more than it computes: each renderer, its game object and the object's
    // transform are asked for together some steps before their turn (their addresses are listed apart,
    // so none of them waits for another to come first), and what the renderer names (a mesh renderer's
    // filter) half as many steps before, once the renderer has come.
    const std::vector<Renderer*>& renderers = _world.Renderers();
    const std::vector<RendererPlace>& places = _world.RendererPlaces();
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        _world.PrefetchRenderer(i + ahead);
        _world.PrefetchRendererLinks(i + ahead / 2);
        Renderer* r = renderers[i];
        if (!r->IsRenderable() || r->GetShadowCastingMode() == ShadowCastingMode::ShadowsOnly)
            continue;
        int layer = places[i].Object->GetLayer();
        if ((mask & (1u << layer)) == 0)
            continue;
        Bounds bounds = r->GetBounds();
        if (_options.FrustumCulling && !GeometryUtility::TestPlanesAABB(planes, bounds))
            continue;
        VisibleRenderer v;
        v.Target = r;
        v.Layer = layer;
        if (!r->PrepareDraw(camera, v.Draw) || v.Draw.DrawMesh == nullptr)
            continue;
        v.Distance = Distance(bounds.center, eye);
        r->_isVisible = true;
        results.Visible.push_back(v);
    }
}

void RenderSystem::RenderCamera(Camera& camera)
{
    BeginCameraRendering.Invoke(_context, camera);
    if (_cameraDepth == _cameraScratch.size())
        _cameraScratch.push_back(std::make_unique<CameraScratch>());
    CameraScratch& scratch = *_cameraScratch[_cameraDepth];
    ++_cameraDepth;
    struct Leave
    {
        size_t& Depth;
        ~Leave() { --Depth; }
    } leave{_cameraDepth};
    CullingResults& culling = scratch.Culling;
    Cull(camera, culling);
    CullDrawGroups(camera, scratch.Groups);
    RenderingData data;
    data.TargetCamera = &camera;
    data.View = camera.WorldToCameraMatrix();
    data.Projection = camera.ProjectionMatrix();
    data.PixelRect = camera.PixelRect();
    data.Culling = &culling;
    data.DrawGroups = &scratch.Groups;
    data.Frame = _frame;
    ++_context.Stats().Cameras;
    _context.Stats().VisibleRenderers += static_cast<int>(culling.Visible.size());

    _queue.Clear();
    _pipeline.CollectPasses(_queue, data);
    using Step = CameraStep;
    std::vector<Step>& steps = scratch.Steps;
    steps.clear();
    for (RenderPass* pass : _queue.Passes())
        steps.push_back({static_cast<int>(pass->Event), pass, 0});
    steps.push_back({kRenderShadows, nullptr, kRenderShadows});
    steps.push_back({kDrawOpaques, nullptr, kDrawOpaques});
    steps.push_back({kDrawTransparents, nullptr, kDrawTransparents});
    StableSort(steps.data(), steps.size(), scratch.StepSortScratch,
               [](const Step& a, const Step& b) { return a.Event < b.Event; });

    _context.SetupCameraProperties(camera);
    // Issued with the camera's target bound, before the first step that may touch it.
    CameraClearFlags flags = camera.ClearFlags();
    bool clearPending = flags != CameraClearFlags::Nothing;
    auto clear = [&]
    {
        if (!clearPending)
            return;
        clearPending = false;
        _context.ClearRenderTarget(true, flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor,
                                   camera.BackgroundColor());
    };

    for (const Step& step : steps)
    {
        // The shadow map is a target of its own: the camera's clear waits until after it.
        if (step.BuiltIn == kRenderShadows)
        {
            if (_shadows.Render(_context, camera, culling, _pipeline.Shadows))
                _context.SetupCameraProperties(camera);
            continue;
        }
        if (step.Pass == nullptr || step.Pass->UsesCameraTarget)
            clear();
        if (step.Pass != nullptr)
        {
            step.Pass->Execute(_context, data);
            // With the switch on, a pass's own view and projection hold for the rest of the camera.
            _context.SetupCameraProperties(camera, _pipeline.DontUpdatePerViewMatrices);
            continue;
        }
        // Made once: a drawing settings' pass list is a vector of strings.
        static const DrawingSettings opaque = []
        {
            DrawingSettings d;
            d.Sorting = SortingCriteria::CommonOpaque;
            return d;
        }();
        static const DrawingSettings transparent = []
        {
            DrawingSettings d;
            d.Sorting = SortingCriteria::CommonTransparent;
            return d;
        }();
        FilteringSettings filtering;
        filtering.Queues = step.BuiltIn == kDrawOpaques ? RenderQueueRange::Opaque() : RenderQueueRange::Transparent();
        // The groups' transparent draws go before the renderers' (which blend over them), their opaque
        // ones after the renderers' (which fill the depth buffer first).
        if (step.BuiltIn == kDrawOpaques)
        {
            _context.DrawRenderers(culling, opaque, filtering);
            _context.DrawDrawGroups(scratch.Groups, opaque, filtering);
        }
        else
        {
            _context.DrawDrawGroups(scratch.Groups, transparent, filtering);
            _context.DrawRenderers(culling, transparent, filtering);
        }
    }
    EndCameraRendering.Invoke(_context, camera);
}

void RenderSystem::CullDrawGroups(Camera& camera, DrawGroupPass& pass)
{
    pass.Count = 0;
    const std::vector<InstancedDrawGroup*>& groups = _world.DrawGroups();
    if (groups.empty())
        return;
    auto planes = camera.CalculateFrustumPlanes();
    std::vector<InstancedDrawGroup*>& seen = _drawGroupScratch;
    seen.clear();
    for (InstancedDrawGroup* group : groups)
    {
        const Bounds& bounds = group->GlobalBounds();
        bool unset = bounds.extents == Vector3(0.0f);
        if (unset || !_options.FrustumCulling || GeometryUtility::TestPlanesAABB(planes, bounds))
            seen.push_back(group);
    }
    if (seen.empty())
        return;
    DrawGroupCullingContext context;
    context.ViewCamera = &camera;
    context.ViewProjection = camera.ViewProjectionMatrix();
    context.ViewPosition = camera.GetTransform().GetPosition();
    context.ShadowPass = false;
    context.CullingMask = camera.CullingMask();
    _context.CullDrawGroups(pass, context, seen);
}

void RenderSystem::WaitForFrameInFlight()
{
    if (!GraphicsDevice::IsAlive(_fenceGeneration))
    {
        // Fences of a context that is gone are gone with it.
        for (GpuFence*& fence : _frameFences)
            fence = nullptr;
        _fenceGeneration = GraphicsDevice::Current();
    }
    GpuFence*& fence = _frameFences[_frame % FramesInFlight];
    if (fence == nullptr)
        return;
    if (RenderBackend::WaitFence(fence, 10'000'000'000ull) != FenceStatus::Signalled)
        Log::Warning("[RenderSystem] frame {} was not done after 10 s; the next frame starts anyway", _frame - 2);
    RenderBackend::DeleteFence(fence);
    fence = nullptr;
}

void RenderSystem::FenceLastFrame()
{
    if (!_fencePending)
        return;
    _fencePending = false;
    // `_frame` already counts the frame being fenced.
    GpuFence*& fence = _frameFences[(_frame + FramesInFlight - 1) % FramesInFlight];
    if (fence != nullptr && GraphicsDevice::IsAlive(_fenceGeneration))
        RenderBackend::DeleteFence(fence);
    fence = RenderBackend::InsertFence();
}

void RenderSystem::ReleaseFrameFences()
{
    for (GpuFence*& fence : _frameFences)
    {
        if (GraphicsDevice::IsAlive(_fenceGeneration))
            RenderBackend::DeleteFence(fence);
        fence = nullptr;
    }
}

void RenderSystem::Present()
{
    if (_surface == nullptr || !_surface->IsOpen())
    {
        // Headless: nothing swaps, so the frame is sent off here and fenced at the next frame's start (no
        // command comes between), and a software rasteriser does not queue frame upon frame
        // (WaitForFrameInFlight holds the next frames back).
        RenderBackend::Flush();
        _fencePending = true;
        return;
    }
    if (!_screen)
        return;
    uint32_t source = _screen->Framebuffer();
    if (source == 0)
        return;
    RenderBackend::BlitToWindow(source, _screen->Width(), _screen->Height(), _surface->Width(), _surface->Height());
    _surface->SwapBuffers();
}

std::vector<uint8_t> RenderSystem::ReadScreenPixels(int& width, int& height)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    width = 0;
    height = 0;
    if (!HasDevice() || !_screen || !_screen->IsCreated())
        return {};
    width = _screen->Width();
    height = _screen->Height();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    RenderBackend::ReadPixels(_screen->Framebuffer(), 0, 0, width, height, false, pixels.data());
    return pixels;
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path, std::string& error)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels = ReadScreenPixels(w, h);
    if (pixels.empty())
    {
        error = "no frame has been rendered";
        return false;
    }
    // Opaque screenshots: the screen image's alpha is whatever the shaders wrote.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    std::vector<uint8_t> png;
    int stride = w * 4;
    stbi_write_png_to_func(&AppendBytes, &png, w, h, 4, pixels.data() + static_cast<size_t>(h - 1) * stride, -stride);
    if (png.empty())
    {
        error = "PNG encoding failed";
        return false;
    }
    if (!AtomicFile::Write(path, std::span<const uint8_t>(png)))
    {
        error = "cannot write '" + path.string() + "'";
        return false;
    }
    return true;
}

} // namespace Engine
