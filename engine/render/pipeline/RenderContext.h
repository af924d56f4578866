#pragma once
// Runs rendering work on the GL context: the current target and viewport, the current view and
// projection, per-object and per-camera shader values, render-state changes, mesh and renderer
// draws (plain and instanced), renderer lists filtered by queue and layer and sorted, blits and
// copies, and command buffers in recorded order. Draws in a row that share a program and material
// values send only their per-object matrices. Passes receive it in Execute; one per
// RenderSystem. Main thread with the context current. Implemented on GL in render/gl/:
// RenderContext.cpp (frame start), RenderContextTargets.cpp (targets, camera values, blits),
// RenderContextDraws.cpp (state and draws), RenderContextCommands.cpp (command buffers).

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/render/assets/PropertySheet.h"
#include "engine/render/assets/RenderState.h"
#include "engine/render/pipeline/CullingResults.h"
#include "engine/render/pipeline/DrawGroupPass.h"
#include "engine/render/pipeline/RenderTargetIdentifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class RenderWorld;
class Camera;
class Mesh;
class Material;
struct MaterialPassBake;
class MaterialPropertyBlock;
class Renderer;
class Texture;
class RenderTexture;
class CommandBuffer;
class AsyncGPUReadback;
class Shader;
class ShaderProgram;
struct ShaderPass;
struct DrawGroupPass;
struct Plane;

struct FrameStats
{
    // GL draw calls (instanced draws count once) but for those into shadow maps, counted apart;
    // triangles and instances count both.
    int DrawCalls = 0;
    int ShadowDrawCalls = 0;
    int Triangles = 0;
    int InstancedDraws = 0;
    int InstancesDrawn = 0;
    int VisibleRenderers = 0; // renderers that passed culling, summed over cameras
    int Cameras = 0;
    int ComputeDispatches = 0;
    int Blits = 0;
    int ShadowCasters = 0; // renderers in the shadow maps (drawn now or kept), summed over cameras
    // Indirect draws of instanced draw groups' commands (also counted in DrawCalls or ShadowDrawCalls,
    // InstancedDraws and InstancesDrawn), and the culling callbacks that filled them.
    int DrawGroupCommands = 0;
    int DrawGroupCullings = 0;
};

// The main light's shadow maps as the lit shaders read them: one of the casters that moved since
// the last frame and one of those that did not. Each has a depth map, the matrix from world space
// to its texture coordinates (xy) and depth (z), and parameters (x: 1 on, 0 off; y: one texel in
// texture units; z: the receiver's offset along its normal in metres; w: comparison taps, 1 or 4).
struct MainLightShadowMaps
{
    std::shared_ptr<Texture> Moving;
    Matrix4x4 WorldToMoving{1.0f};
    Vector4 MovingParams{0.0f};
    std::shared_ptr<Texture> Still;
    Matrix4x4 WorldToStill{1.0f};
    Vector4 StillParams{0.0f};
};

class RenderContext
{
public:
    explicit RenderContext(RenderWorld& world);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    RenderWorld& World() { return _world; }
    FrameStats& Stats() { return _stats; }
    void SetReadback(AsyncGPUReadback* readback) { _readback = readback; }

    // The image cameras without a target texture draw into.
    void SetScreenTarget(std::shared_ptr<RenderTexture> target) { _screenTarget = std::move(target); }
    const std::shared_ptr<RenderTexture>& ScreenTarget() const { return _screenTarget; }

    // Camera set-up: its target, viewport, matrices and per-camera values. The renderer calls it
    // when a camera starts and after each pass; passes call it to return to the camera.
    // keepViewProjection leaves the view and projection last set (by a pass that sets its own).
    void SetupCameraProperties(Camera& camera, bool keepViewProjection = false);
    Camera* CurrentCamera() const { return _camera; }

    void SetRenderTarget(const RenderTargetIdentifier& target);
    int TargetWidth() const { return _targetWidth; }
    int TargetHeight() const { return _targetHeight; }
    void SetViewport(const Rect& pixelRect);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f, int stencil = 0);
    // View in the engine convention, projection with clip depth 0..1 (converted for GL here).
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    // What the draws that follow are seen through (the camera's, or a pass's own), in that convention.
    const Matrix4x4& View() const { return _view; }
    const Matrix4x4& Projection() const { return _projection; }
    // What the lit shaders read of the main light's shadows for the draws that follow.
    void SetMainLightShadows(const MainLightShadowMaps& maps);

    // `pass` -1 draws all passes of the material's shader.
    void DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int subMesh = 0, int pass = -1,
                  const MaterialPropertyBlock* properties = nullptr);
    void DrawMeshInstanced(Mesh& mesh, int subMesh, Material& material, int pass, std::span<const Matrix4x4> matrices,
                           const MaterialPropertyBlock* properties = nullptr);
    void DrawRenderer(Renderer& renderer, Material& material, int subMesh = 0, int pass = -1);
    // Draws the visible renderers that pass `filtering` with the passes `drawing` names.
    void DrawRenderers(const CullingResults& culling, const DrawingSettings& drawing,
                       const FilteringSettings& filtering);

    // Runs the culling callback of each of `groups` for the pass, completes their jobs and uploads the
    // commands into the pass's buffers. A callback that throws draws nothing for the pass.
    void CullDrawGroups(DrawGroupPass& pass, const DrawGroupCullingContext& context,
                        std::span<InstancedDrawGroup* const> groups);
    // Draws the pass's commands of ranges that `filtering` and the pass's context let through, with the
    // material passes `drawing` names (or its override material's pass where the material has none),
    // each command one indirect draw.
    void DrawDrawGroups(DrawGroupPass& pass, const DrawingSettings& drawing, const FilteringSettings& filtering);

    void Blit(Texture& source, const RenderTargetIdentifier& destination, Material* material = nullptr, int pass = 0);
    void CopyTexture(Texture& source, Texture& destination);

    void ExecuteCommandBuffer(const CommandBuffer& commands);
    // Hands the work recorded so far to the GPU without waiting for it, so it runs while the CPU
    // records more (a software rasterizer starts on a target's draws only then).
    void Flush();
    // GL has one queue: runs in submission order.
    void ExecuteCommandBufferAsync(const CommandBuffer& commands) { ExecuteCommandBuffer(commands); }

    // A framebuffer reading from (or drawing into) a texture's mip and slice; 0 when impossible.
    uint32_t FramebufferFor(Texture& texture, int mipLevel = 0, int slice = 0);
    // Frame start: state reset and per-frame values (time, light, fog).
    void BeginFrame(float timeSeconds);

private:
    // One renderer's material slot in a renderer list, with what its sorting and batching read.
    struct DrawItem
    {
        const VisibleRenderer* Visible;
        Material* DrawMaterial;
        const MaterialPropertyBlock* Block; // the renderer's block for this slot, or null
        int SubMesh;
        int MaterialIndex;
        int Queue;
        int SortingOrder;
        // Instance ids, not addresses: the same scene draws in the same order in every run.
        int ShaderId;
        int MaterialId;
        Mesh* DrawMesh; // the renderer's mesh or its level for the renderer's size on screen
        bool ReceiveShadows;
        bool Instanceable; // its material instances and it has no property block
    };
    // What the last full material bind sent: a draw with the same program and the same values
    // (by stamp) sends its per-object matrices only.
    struct BoundMaterial
    {
        const ShaderProgram* Program = nullptr;
        const Material* DrawMaterial = nullptr;
        uint64_t MaterialStamp = 0;
        const PropertySheet* Block = nullptr;
        uint64_t BlockStamp = 0;
        uint64_t CameraStamp = 0;
        uint64_t GlobalStamp = 0;
        bool operator==(const BoundMaterial&) const = default;
    };

    // The draw entry points without forgetting bindings first: for runs of draws with no outside
    // code between them (a renderer list, consecutive draw commands).
    void DrawMeshNow(Mesh& mesh, const Matrix4x4& matrix, Material& material, int subMesh, int pass,
                     const MaterialPropertyBlock* properties, bool receiveShadows = true);
    void DrawMeshInstancedNow(Mesh& mesh, int subMesh, Material& material, int pass,
                              std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties);
    void DrawRendererNow(Renderer& renderer, Material& material, int subMesh, int pass);
    // A renderer list's items drawn with the override material, one instanced draw per mesh.
    void DrawInstancedOverride(std::vector<DrawItem>& items, const DrawingSettings& drawing);
    // The batch slice's value for `id`, made empty for the batch when it is not in use yet.
    PropertyValue& SliceValue(int id);
    const PropertyValue* FindSlice(int id) const;
    void DrawPass(Mesh& mesh, int subMesh, Material& material, int pass, const Matrix4x4* matrix,
                  std::span<const Matrix4x4> instances, const PropertySheet* block, bool receiveShadows = true);
    void UploadDrawGroups(DrawGroupPass& pass);
    void DrawGroupCommandNow(DrawGroupPass& pass, const DrawGroupPass::Entry& entry, const DrawGroupCommand& command,
                             const DrawGroupFilter& filter, const DrawingSettings& drawing,
                             const FilteringSettings& filtering);
    // Puts the program in use, applies `state` and sends the material's values and textures unless
    // the last bind sent the same; false when a storage block it reads has no buffer.
    bool BindMaterial(const ShaderProgram& program, const ResolvedRenderState& state, Material& material,
                      const PropertySheet* block);
    // The material pass's bake, made again when its key changed.
    MaterialPassBake& Bake(Material& material, int pass, const ShaderPass& shaderPass);
    // The render state a draw with `block` uses: the bake's unless the block sets one of its values.
    const ResolvedRenderState& StateFor(const MaterialPassBake& bake, const ShaderPass& shaderPass,
                                        const Material& material, const PropertySheet* block);
    void UseProgram(const ShaderProgram& program);
    // Textures, vertex arrays or values may have changed since the last bind (the backend keeps the
    // program and render state itself).
    void ForgetBindings();
    ResolvedRenderState Resolve(const RenderState& state, const Material& material, const PropertySheet* block) const;
    const PropertyValue* Lookup(int id, const Material& material, const PropertySheet* block) const;
    Texture* DefaultTexture(const Shader& shader, int id);
    std::shared_ptr<Mesh> FullscreenTriangle();
    std::shared_ptr<Material> BlitMaterial();

    RenderWorld& _world;
    AsyncGPUReadback* _readback = nullptr;
    std::shared_ptr<RenderTexture> _screenTarget;
    Camera* _camera = nullptr;
    // The view and projection (engine convention) last set, for set-ups that keep them.
    Matrix4x4 _view{1.0f};
    Matrix4x4 _projection{1.0f};
    uint32_t _framebuffer = 0;
    int _targetWidth = 1;
    int _targetHeight = 1;
    PropertySheet _cameraValues;
    std::optional<BoundMaterial> _bound;
    ResolvedRenderState _blockState;  // StateFor's result when a block overrides the bake
    const Mesh* _boundMesh = nullptr; // whose vertex array (without instance streams) is bound
    bool _invertCulling = false;
    FrameStats _stats;
    uint32_t _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    uint32_t _scratchFramebuffer = 0;
    uint64_t _generation = 0;
    std::shared_ptr<Mesh> _fullscreen;
    std::shared_ptr<Material> _blitMaterial;
    // Kept between renderer lists and instanced draws so a frame reuses their storage.
    std::vector<DrawItem> _items;
    std::vector<DrawItem> _sortScratch;
    std::vector<Matrix4x4> _matrices;
    // One instanced batch's slices of the per-instance arrays: the first _sliceCount are in use.
    std::vector<std::pair<int, PropertyValue>> _slice;
    size_t _sliceCount = 0;
};

} // namespace Engine
