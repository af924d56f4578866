#pragma once
// A group of draws that game code builds itself instead of one renderer per object: it registers meshes
// and materials, adds batches over a per-instance data buffer, and for every culling pass (each camera,
// each shadow map) its culling callback fills draw commands, usually in a job. The render system calls
// the callback right after it culls a camera's renderers, completes the returned handle before it draws,
// and draws the commands with the camera's opaque and transparent renderers (by the material's queue)
// and into shadow maps where the range's filter casts shadows. Each command is one indirect draw of one
// sub-mesh with `VisibleCount` instances; the vertex shader finds instance i's data through the batch's
// metadata (include/DrawGroup.glsl). Groups register with the RenderWorld while they live. Main thread
// only, except that the callback's job writes the output it was given.
//
// Shaders: the draws use each pass's DRAW_GROUP_ON variant, in which Common.glsl's object matrices are
// the instance's "_ObjectToWorld" and "_WorldToObject" metadata properties (DrawGroupShaderIds), so
// every shader built on Common.glsl draws in a group as it is; a shader reads a property "_Foo" of its
// own through `uniform uint _Foo_Address;` and DrawGroupLoad*(_Foo_Address). Where a material has no pass
// for a draw's light mode, the draw's override material stands in (the plain shadow caster in shadow
// maps). A range's ReceiveShadows sets the lit shaders' "_ReceiveShadows".

#include "engine/jobs/JobHandle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{

class Camera;
class GraphicsBuffer;
class Material;
class Mesh;
class RenderWorld;

// Handles the group hands out; 0 is never a valid handle.
using DrawGroupMeshId = uint32_t;
using DrawGroupMaterialId = uint32_t;
using DrawGroupBatchId = uint32_t;

// One property of a batch's metadata: the shader property (Shader::PropertyToID) and where its value lies
// in the batch's buffer, in bytes. With DrawGroupPerInstance set, instance i's value lies a whole
// PackedMatrix size (48 bytes) times i further; without it every instance reads the one value.
inline constexpr uint32_t DrawGroupPerInstance = 0x80000000u;
struct DrawGroupProperty
{
    int NameId = 0;
    uint32_t Value = 0;
};

// Shader property ids a draw group's draws use: the metadata properties of the per-instance
// matrices (object to world and world to object, 3 x 4 packed), and the storage blocks and uniform
// the renderer binds (include/DrawGroup.glsl).
struct DrawGroupShaderIds
{
    int ObjectToWorld;    // "_ObjectToWorld"
    int WorldToObject;    // "_WorldToObject"
    int InstanceData;     // "_DrawGroupInstanceData": the batch's buffer
    int VisibleInstances; // "_DrawGroupVisibleInstances": the pass's visible instance indices
    int VisibleOffset;    // "_DrawGroupVisibleOffset": where the draw's instances start in them

    static const DrawGroupShaderIds& Get();
};

enum class DrawGroupCommandFlags : uint8_t
{
    None = 0,
    // Draws of one range are ordered by SortingPosition (ascending) before they are issued.
    HasSortingPosition = 1u << 0,
};

struct DrawGroupCommand
{
    // The command's instances are VisibleInstances[VisibleOffset .. VisibleOffset + VisibleCount).
    uint32_t VisibleOffset = 0;
    uint32_t VisibleCount = 0;
    DrawGroupBatchId Batch = 0;
    DrawGroupMaterialId Material = 0;
    DrawGroupMeshId Mesh = 0;
    uint16_t SubMesh = 0;
    uint8_t SplitVisibilityMask = 0xff;
    DrawGroupCommandFlags Flags = DrawGroupCommandFlags::None;
    int SortingPosition = 0;
};

struct DrawGroupFilter
{
    uint32_t RenderingLayerMask = 0xffffffffu;
    // Drawn by cameras whose culling mask has this layer.
    int Layer = 0;
    bool CastShadows = false;
    bool ReceiveShadows = true;
    bool StaticShadowCaster = false;
    bool AllDepthSorted = false;
};

struct DrawGroupRange
{
    uint32_t CommandsBegin = 0;
    uint32_t CommandsCount = 0;
    DrawGroupFilter Filter;
};

// What one culling pass is for. Valid during the callback only.
struct DrawGroupCullingContext
{
    const Camera* ViewCamera = nullptr;
    Matrix4x4 ViewProjection{1.0f};
    Vector3 ViewPosition{0.0f};
    // A shadow map's pass: only ranges that cast shadows are drawn.
    bool ShadowPass = false;
    // The layers the pass draws.
    uint32_t CullingMask = 0xffffffffu;
};

// What the callback (or its job) fills. The storage belongs to the render system and lives until the
// pass's draws are issued; lengths start at zero for every pass, capacities are kept between frames.
struct DrawGroupCullingOutput
{
    std::vector<DrawGroupCommand> Commands;
    std::vector<uint32_t> VisibleInstances;
    std::vector<DrawGroupRange> Ranges;
};

class InstancedDrawGroup
{
public:
    // Returns the handle of the work that fills `output` (empty when it was filled at once).
    using CullingCallback =
        std::function<JobHandle(InstancedDrawGroup&, const DrawGroupCullingContext&, DrawGroupCullingOutput&)>;

    InstancedDrawGroup(RenderWorld& world, CullingCallback onPerformCulling);
    ~InstancedDrawGroup();
    InstancedDrawGroup(const InstancedDrawGroup&) = delete;
    InstancedDrawGroup& operator=(const InstancedDrawGroup&) = delete;

    // Registering what is already registered returns its handle again (and counts once).
    DrawGroupMeshId RegisterMesh(std::shared_ptr<Mesh> mesh);
    void UnregisterMesh(DrawGroupMeshId id);
    DrawGroupMaterialId RegisterMaterial(std::shared_ptr<Material> material);
    void UnregisterMaterial(DrawGroupMaterialId id);
    // The buffer is bound as a read-only storage buffer while the batch's commands draw; `offset` bytes
    // into it is address 0 of the metadata.
    DrawGroupBatchId AddBatch(std::span<const DrawGroupProperty> metadata, std::shared_ptr<GraphicsBuffer> buffer,
                              uint32_t offset = 0);
    void RemoveBatch(DrawGroupBatchId id);

    // Null for a handle that is not (or no longer) registered.
    Mesh* GetRegisteredMesh(DrawGroupMeshId id) const;
    Material* GetRegisteredMaterial(DrawGroupMaterialId id) const;

    // What the group may draw at most, in world space; passes whose view misses it skip the callback.
    // Unset (zero extents): always called.
    void SetGlobalBounds(const Bounds& bounds) { _globalBounds = bounds; }
    const Bounds& GlobalBounds() const { return _globalBounds; }

    // The render system's side.
    JobHandle PerformCulling(const DrawGroupCullingContext& context, DrawGroupCullingOutput& output);

    struct Impl;
    Impl& Internals() { return *_impl; }

private:
    RenderWorld& _world;
    CullingCallback _onPerformCulling;
    Bounds _globalBounds;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
