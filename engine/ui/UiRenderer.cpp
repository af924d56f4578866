/*
 * Draws the canvases' lists onto the screen image in two steps per frame. At the culling stage
 * SyncScreen hands the UiSystem its screen size and gives world-space canvases a camera, before
 * layout uses them. When the renderer signals the end of the frame, Draw joins the geometry of all
 * lists into one vertex and one index buffer, then issues a call per visible batch. Gpu holds the
 * graphics objects, which belong to one context and are rebuilt when the current context changes.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Camera.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCameraBridge.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Engine
{

namespace
{
// Maps pixels to clip space with the origin at the bottom left: on a screen 1920 wide, x = 0
// becomes -1, 960 becomes 0 and 1920 becomes 1. The attribute locations must match the vertex
// streams set in Ensure.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The result is the vertex colour times the texel, so a white texel leaves the vertex colour as it
// is.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_alphaOnly;
out vec4 o_color;
void main()
{
    vec4 t = texture(u_texture, v_uv);
    // Glyph atlases carry coverage only: the vertex colour gives the rest.
    if (u_alphaOnly == 1)
        t = vec4(1.0, 1.0, 1.0, t.a);
    o_color = v_color * t;
}
)";
// Alpha blended over the scene, no depth, no culling, all colours written.
ResolvedRenderState UiState()
{
    ResolvedRenderState state;
    state.Cull = CullMode::Off;
    state.ZWrite = false;
    state.ZTest = CompareFunction::Always;
    state.Blend = true;
    state.SrcBlend = BlendMode::SrcAlpha;
    state.DstBlend = BlendMode::OneMinusSrcAlpha;
    // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where SrcAlpha would give 0.5.
    state.SrcBlendAlpha = BlendMode::One;
    state.DstBlendAlpha = BlendMode::OneMinusSrcAlpha;
    return state;
}
} // namespace

// Everything tied to the graphics context. Ensure has to succeed before Upload or TextureFor is
// used, as it creates the buffers and the white texture.
struct UiRenderer::Gpu
{
    struct CachedTexture
    {
        // Weak, so the cache does not keep a UI texture alive; Prune drops the entry once the
        // source is gone.
        std::weak_ptr<const UiTexture> Source;
        std::shared_ptr<Texture2D> Texture;
        // The source's version whose pixels were last uploaded.
        uint64_t Version = 0;
    };

    // The context the objects below were made in, as given by GraphicsDevice::Current.
    uint64_t Generation = 0;
    std::unique_ptr<ShaderProgram> Program;
    int ScreenLocation = -1;
    int TextureLocation = -1;
    int AlphaOnlyLocation = -1;
    uint32_t Vao = 0;
    uint32_t Vbo = 0;
    uint32_t Ibo = 0;
    std::shared_ptr<Texture2D> White;
    std::unordered_map<uint64_t, CachedTexture> Textures;
    // Set when the shader failed in this generation, so that the build and its log line are not
    // repeated every frame.
    bool Failed = false;
    // Every list's geometry goes up together, and only when it differs from what the buffers hold: an
    // upload waits for the driver's thread, and most of the HUD is the same from frame to frame.
    std::vector<UiVertex> Vertices;
    // Indices and Vertices are this frame's geometry, refilled by Draw; the Uploaded pair is the
    // copy of what the buffers hold.
    std::vector<uint32_t> Indices;
    std::vector<UiVertex> UploadedVertices;
    std::vector<uint32_t> UploadedIndices;
    bool Uploaded = false;

    void Upload()
    {
        // Compares raw bytes, after the sizes, so any difference in the stored bits counts as a
        // change.
        auto same = [](const auto& a, const auto& b)
        { return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0; };
        if (Uploaded && same(Vertices, UploadedVertices) && same(Indices, UploadedIndices))
            return;
        RenderBackend::AllocateBuffer(Vbo, Vertices.size() * sizeof(UiVertex), Vertices.data(), BufferUsage::Stream);
        RenderBackend::AllocateBuffer(Ibo, Indices.size() * sizeof(uint32_t), Indices.data(), BufferUsage::Stream);
        // Swapping keeps the new data as the reference copy without copying it, and hands the old
        // storage back for the next frame. Vertices and Indices hold stale data afterwards, so
        // Draw clears them before filling.
        UploadedVertices.swap(Vertices);
        UploadedIndices.swap(Indices);
        Uploaded = true;
    }

    ~Gpu() { Release(); }

    void Release()
    {
        // Objects of a context that is gone went with it.
        if (GraphicsDevice::IsAlive(Generation))
        {
            RenderBackend::DestroyVertexArray(Vao);
            RenderBackend::DestroyBuffer(Vbo);
            RenderBackend::DestroyBuffer(Ibo);
        }
        // Zeroed handles and reset pointers make a second call harmless to this state, as when the
        // destructor follows a release.
        Vao = Vbo = Ibo = 0;
        // The reference copies survive, but new buffers will be empty, so the next Upload must not
        // be skipped on a match.
        Uploaded = false;
        Program.reset();
        Textures.clear();
        White.reset();
    }

    // Makes the objects for the current context if they are not there yet. Returns false without a
    // context or when the shader does not build, and the caller then draws nothing.
    bool Ensure()
    {
        uint64_t current = GraphicsDevice::Current();
        if (current == 0)
            return false;
        if (current == Generation && Program)
            return true;
        if (current == Generation && Failed)
            return false;
        // Reached on first use or after a change of context. It must run while Generation still
        // names the old context, because Release asks whether that one is alive before destroying
        // its buffers.
        Release();
        Generation = current;
        Failed = false;
        std::string error;
        Program = ShaderProgram::Build(kVertexShader, kFragmentShader, error);
        if (!Program)
        {
            Log::Error("[UiRenderer] The UI shader did not build: {}", error);
            Failed = true;
            return false;
        }
        ScreenLocation = RenderBackend::UniformLocation(Program->Handle(), "u_screen");
        TextureLocation = RenderBackend::UniformLocation(Program->Handle(), "u_texture");
        AlphaOnlyLocation = RenderBackend::UniformLocation(Program->Handle(), "u_alphaOnly");
        Vao = RenderBackend::CreateVertexArray();
        Vbo = RenderBackend::CreateBuffer();
        Ibo = RenderBackend::CreateBuffer();
        // The index buffer binding and the vertex streams are stored in the bound vertex array, so
        // Draw only has to bind Vao. Upload later refills the same buffers and these settings stay
        // valid.
        RenderBackend::BindVertexArray(Vao);
        RenderBackend::SetIndexBuffer(Ibo);
        using Component = VertexStreamLayout::Component;
        const int stride = sizeof(UiVertex);
        RenderBackend::SetVertexStream(0, Vbo, {2, Component::Float, stride, offsetof(UiVertex, Position), 0});
        // Stride and offsets come from UiVertex itself, so moving its members is followed here,
        // but changing their types is not.
        RenderBackend::SetVertexStream(1, Vbo, {2, Component::Float, stride, offsetof(UiVertex, Uv), 0});
        RenderBackend::SetVertexStream(2, Vbo,
                                       {4, Component::UnsignedByteNormalized, stride, offsetof(UiVertex, Tint), 0});
        RenderBackend::BindVertexArray(0);
        // Stands in for a null texture, so untextured batches go through the same shader.
        White = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false, "UiWhite");
        White->SetPixel(0, 0, Color::White());
        White->Apply(false);
        return true;
    }

    // The GL texture for a UI texture, uploaded again when its pixels changed.
    Texture2D& TextureFor(const std::shared_ptr<const UiTexture>& source)
    {
        if (!source)
            return *White;
        // Creates an empty entry on first sight of the id; the empty Texture then leads into the
        // branch below.
        CachedTexture& entry = Textures[source->Id()];
        bool alpha = source->Format() == UiTextureFormat::Alpha8;
        // A change of size needs a new texture, while a change of pixels alone reuses the one
        // there is.
        if (!entry.Texture || entry.Texture->Width() != source->Width() || entry.Texture->Height() != source->Height())
        {
            entry.Texture =
                std::make_shared<Texture2D>(source->Width(), source->Height(),
                                            alpha ? TextureFormat::Alpha8 : TextureFormat::RGBA32, false, "UiTexture");
            entry.Texture->SetWrapMode(TextureWrapMode::Clamp);
            entry.Texture->SetFilterMode(FilterMode::Bilinear);
            // The new texture holds none of the source's pixels, so the version that was uploaded
            // to the old one no longer counts.
            entry.Version = 0;
        }
        entry.Source = source;
        if (entry.Version != source->Version())
        {
            entry.Texture->LoadRawTextureData(source->Pixels());
            entry.Texture->Apply(false);
            entry.Version = source->Version();
        }
        return *entry.Texture;
    }

    void Prune()
    {
        std::erase_if(Textures, [](const auto& item) { return item.second.Source.expired(); });
    }
};

UiRenderer::UiRenderer(Runtime& runtime, RenderSystem& renderer, UiSystem& ui)
    : _runtime(runtime), _renderer(renderer), _ui(ui), _gpu(std::make_unique<Gpu>())
{
    // Before the UI lays itself out at the culling stage (order 100).
    _syncStep = runtime.Loop().AddStep(
        FrameStage::Culling, 50, [this] { SyncScreen(); }, "Ui.SyncScreen");
    // Both callbacks capture this, so they must be removed before the object goes away; the
    // destructor does that.
    _drawConnection = renderer.EndFrameRendering.Subscribe([this](RenderContext& context, const std::vector<Camera*>&)
                                                           { Draw(context); });
}

UiRenderer::~UiRenderer()
{
    _runtime.Loop().RemoveStep(_syncStep);
    _drawConnection.Reset();
}

// Returns the existing renderer when there is one, so calling it again adds no second set of
// callbacks.
UiRenderer* UiRenderer::Attach(Runtime& runtime)
{
    if (auto* existing = runtime.GetSubsystem<UiRenderer>())
        return existing;
    auto* renderer = runtime.GetSubsystem<RenderSystem>();
    if (renderer == nullptr)
    {
        Log::Warning("[UiRenderer] No renderer: the UI is laid out but not drawn");
        return nullptr;
    }
    return &runtime.AddSubsystem(std::make_unique<UiRenderer>(runtime, *renderer, UiSystem::Ensure(runtime)));
}

void UiRenderer::SyncScreen()
{
    RenderWorld& world = _renderer.World();
    // Width and height fall back to the options separately, each while the world has no positive
    // value for it.
    int w = world.ScreenWidth() > 0 ? world.ScreenWidth() : _renderer.Options().Width;
    int h = world.ScreenHeight() > 0 ? world.ScreenHeight() : _renderer.Options().Height;
    _ui.SetScreenSize(Vector2(static_cast<float>(w), static_cast<float>(h)));

    // World-space canvases see through the main camera unless told otherwise.
    Camera* main = Camera::Main(_runtime);
    _ui.RootCanvases(_roots);
    for (Canvas* canvas : _roots)
    {
        if (canvas->GetRenderMode() != CanvasRenderMode::WorldSpace || main == nullptr)
            continue;
        auto* bridge = dynamic_cast<const UiCameraBridge*>(canvas->GetWorldCamera());
        // Replaces a missing camera, or a bridge whose camera was destroyed. A bridge to a live
        // camera, or another kind of event camera, was chosen by someone else or set earlier and
        // is kept.
        if (canvas->GetWorldCamera() == nullptr || (bridge != nullptr && bridge->GetCamera() == nullptr))
            canvas->SetWorldCamera(std::make_shared<UiCameraBridge>(*main));
    }
}

void UiRenderer::Draw(RenderContext& context)
{
    // Reset before the early return, so a frame that draws nothing reports zero.
    _lastDrawCalls = 0;
    std::vector<const UiDrawList*>& lists = _lists;
    _ui.DrawLists(lists);
    std::erase_if(lists, [](const UiDrawList* list) { return list->Empty(); });
    // Ensure comes last, so graphics objects are not built until there is something to draw and
    // somewhere to draw it.
    if (lists.empty() || !context.ScreenTarget() || !_gpu->Ensure())
        return;

    // The size is read after the target is set. Viewport and u_screen use the same numbers, which
    // keeps one UI unit equal to one pixel of the target.
    context.SetRenderTarget(RenderTargetIdentifier(context.ScreenTarget()));
    const int width = context.TargetWidth();
    const int height = context.TargetHeight();
    RenderBackend::SetViewport(0, 0, width, height);
    RenderBackend::ApplyRenderState(UiState(), false);
    RenderBackend::UseProgram(_gpu->Program->Handle());
    RenderBackend::SetUniform(_gpu->ScreenLocation, Vector2(static_cast<float>(width), static_cast<float>(height)));
    RenderBackend::SetUniform(_gpu->TextureLocation, 0);
    RenderBackend::BindVertexArray(_gpu->Vao);
    _gpu->Vertices.clear();
    _gpu->Indices.clear();
    for (const UiDrawList* list : lists)
    {
        _gpu->Vertices.insert(_gpu->Vertices.end(), list->Vertices().begin(), list->Vertices().end());
        _gpu->Indices.insert(_gpu->Indices.end(), list->Indices().begin(), list->Indices().end());
    }
    // All geometry goes up before the first draw, since the calls below take ranges of the joined
    // buffers.
    _gpu->Upload();
    size_t firstVertex = 0;
    size_t firstIndex = 0;
    for (const UiDrawList* list : lists)
    {
        // Each list numbers its vertices and indices from zero, so its place in the joined buffers
        // is added at the draw. If the first list has 40 vertices and 60 indices, a batch of the
        // second with FirstIndex 6 starts at index 66 with base vertex 40.
        const size_t listVertex = firstVertex;
        const size_t listIndex = firstIndex;
        firstVertex += list->Vertices().size();
        firstIndex += list->Indices().size();
        for (const UiDrawBatch& batch : list->Batches())
        {
            if (batch.Clipped)
            {
                // Rounds outwards so that partly covered pixels stay visible: a clip from 10.4 to
                // 20.2 becomes 10 to 21, 11 pixels wide.
                int x = static_cast<int>(std::floor(batch.ClipRect.XMin()));
                int y = static_cast<int>(std::floor(batch.ClipRect.YMin()));
                int x2 = static_cast<int>(std::ceil(batch.ClipRect.XMax()));
                int y2 = static_cast<int>(std::ceil(batch.ClipRect.YMax()));
                // An empty clip shows nothing, so the batch is skipped before it costs a texture
                // upload or a draw call. The scissor left from the batch before does no harm, as
                // each drawn batch sets its own.
                if (x2 <= x || y2 <= y)
                    continue;
                RenderBackend::SetScissor(true, x, y, x2 - x, y2 - y);
            }
            else
                RenderBackend::SetScissor(false);
            Texture2D& texture = _gpu->TextureFor(batch.Texture);
            RenderBackend::BindTexture(0, texture.NativeHandle(), TextureDimension::Tex2D);
            RenderBackend::SetUniform(_gpu->AlphaOnlyLocation,
                                      batch.Texture && batch.Texture->Format() == UiTextureFormat::Alpha8 ? 1 : 0);
            RenderBackend::DrawIndexed(MeshTopology::Triangles, static_cast<int>(batch.IndexCount), true,
                                       listIndex + static_cast<size_t>(batch.FirstIndex), static_cast<int>(listVertex),
                                       1);
            ++_lastDrawCalls;
            context.Stats().DrawCalls++;
            context.Stats().Triangles += static_cast<int>(batch.IndexCount / 3);
        }
    }
    // Scissor and vertex array are put back so that a later draw is not clipped by the last batch
    // and later buffer bindings do not alter Vao.
    RenderBackend::SetScissor(false);
    RenderBackend::BindVertexArray(0);
    _gpu->Prune();
}

} // namespace Engine
