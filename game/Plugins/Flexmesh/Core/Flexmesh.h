#pragma once
// The GPU skinning system of a runtime: the renderers registered with it, the change queue that adds and
// removes them once per frame, the bone store, the shared vertex store with its batched draw, the cache of
// blend-shape buffers and the draw materials. Its frame routine runs on the render system's begin-frame
// hook: it applies the queued changes (rebuilding the stores only then), uploads the bones the matrix
// jobs computed, dispatches the morphs whose weights changed and the skinning of every renderer into its
// range of the store, and schedules the matrix jobs for the next frame, which read the bones' world
// matrices while the game runs on. The GPU thus draws the bones one frame behind. One per runtime, made
// on first use; main thread only.

#include "GeneralTools/StaticList/StaticList.h"
#include "Plugins/Flexmesh/Core/ElementChange.h"
#include "Plugins/Flexmesh/Core/FlexmeshMemoryBlock.h"
#include "Plugins/Flexmesh/Core/FlexmeshRendering.h"
#include "engine/core/Event.h"
#include "engine/jobs/JobHandle.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class CommandBuffer;
class ComputeShader;
class GraphicsBuffer;
class Material;
class Mesh;
class RenderContext;
class RenderSystem;
} // namespace Engine

namespace VLM::Flexmesh
{

class FlexmeshRenderer;

// One blend-shape data buffer per source mesh, shared by every renderer of that mesh (see
// FlexmeshMorpher for its layout). Entries of meshes that are gone are dropped on the next look-up.
class BlendShapesBuffersStorage
{
public:
    std::shared_ptr<Engine::GraphicsBuffer> GetBuffer(const std::shared_ptr<Engine::Mesh>& mesh);
    void Clear();

private:
    struct Entry
    {
        std::weak_ptr<Engine::Mesh> Mesh;
        const Engine::Mesh* Key = nullptr;
        std::shared_ptr<Engine::GraphicsBuffer> Buffer;
    };
    std::vector<Entry> _entries;
};

class Flexmesh : public Engine::IRuntimeSubsystem
{
public:
    // What one draw batch provides for.
    static constexpr int MaxInstances = 256;

    // The runtime's one system, made (and hooked to its render system, when there is one) on first use.
    static Flexmesh& Instance(Engine::Runtime& runtime);
    // Null when the runtime has none yet.
    static Flexmesh* Find(const Engine::Runtime& runtime);

    explicit Flexmesh(Engine::Runtime& runtime);
    ~Flexmesh() override;
    Flexmesh(const Flexmesh&) = delete;
    Flexmesh& operator=(const Flexmesh&) = delete;

    // Idempotent within a frame: at most one change per renderer waits; a removal cancels the renderer's
    // queued addition and an addition its queued removal.
    void RegisterRenderer(FlexmeshRenderer& renderer);
    void RemoveRenderer(FlexmeshRenderer& renderer);
    // A renderer being destroyed leaves at once (its queued change too), so nothing keeps its address.
    void ForgetRenderer(FlexmeshRenderer& renderer);

    // The frame routine (the begin-frame hook calls it); without a context it does the CPU side only.
    void RunFrame(Engine::RenderContext* context, const std::vector<Engine::Camera*>& cameras);
    // Applies the queued changes and schedules the matrix jobs, without GPU work.
    void UpdateInternals();
    // Waits for the matrix jobs in flight.
    void CompleteJobs();

    // The material the store draws a source material with: an instance of it with "DRAWN_BY_FLEXMESH"
    // on, one per source material, so the source's other users never see the keyword.
    std::shared_ptr<Engine::Material> DrawMaterialFor(const std::shared_ptr<Engine::Material>& source);
    // The programs "Skinning" and "BlendShape" (null without a render system).
    const std::shared_ptr<Engine::ComputeShader>& SkinningProgram();
    const std::shared_ptr<Engine::ComputeShader>& BlendShapeProgram();

    const StaticList<FlexmeshRenderer>& Renderers() const { return _renderers; }
    const std::vector<ElementChange>& QueuedChanges() const { return _elementChanges; }
    FlexmeshMemoryBlock& MemoryBlock() { return _memoryBlock; }
    FlexmeshRendering& Rendering() { return _rendering; }
    BlendShapesBuffersStorage& BlendShapesBuffers() { return _blendShapesBuffersStorage; }
    const Engine::JobHandle& InternalHandle() const { return _globalJobHandle; }
    const Engine::Vector3& CameraPosition() const { return _lastValidCameraPosition; }
    Engine::Runtime& GetRuntime() const { return _runtime; }
    // The stores are laid out for the listed renderers (false between a destroyed renderer and the
    // next frame routine).
    bool LayoutIsCurrent() const { return !_setChanged; }

private:
    void InsertChange(const ElementChange& change);
    int FindQueued(const FlexmeshRenderer& renderer) const;
    // True when the renderer set changed.
    bool ProcessElementChanges();
    void ProcessRendererAdd(ElementChange& change);
    void ProcessRendererRemove(const ElementChange& change);
    void ApplySetChange();
    void ScheduleBlendShapes(Engine::RenderContext& context);
    void ScheduleSkinning(Engine::RenderContext& context);

    Engine::Runtime& _runtime;
    Engine::RenderSystem* _renderSystem = nullptr;
    Engine::EventConnection _beginFrame;
    StaticList<FlexmeshRenderer> _renderers;
    std::vector<ElementChange> _elementChanges;
    ElementChangeComparer _elementChangeComparer;
    FlexmeshMemoryBlock _memoryBlock;
    FlexmeshRendering _rendering;
    BlendShapesBuffersStorage _blendShapesBuffersStorage;
    Engine::JobHandle _globalJobHandle;
    std::unique_ptr<Engine::CommandBuffer> _blendShapesCommandBuffer;
    std::unique_ptr<Engine::CommandBuffer> _skinningCommandBuffer;
    std::shared_ptr<Engine::ComputeShader> _skinningProgram;
    std::shared_ptr<Engine::ComputeShader> _blendShapeProgram;
    struct DrawMaterial
    {
        std::weak_ptr<Engine::Material> Source;
        const Engine::Material* Key = nullptr;
        std::shared_ptr<Engine::Material> Instance;
    };
    std::vector<DrawMaterial> _drawMaterials;
    Engine::Vector3 _lastValidCameraPosition{0.0f};
    // Bones of the listed renderers while changes are applied (the store is laid out after).
    int _listedBones = 0;
    bool _skinningChanged = false;
    // A renderer left outside the queue (destroyed): the stores must be laid out again.
    bool _setChanged = false;
};

} // namespace VLM::Flexmesh
