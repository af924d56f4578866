/*
 * Skins the registered renderers on the GPU as one batch. Registrations and removals wait in a
 * sorted queue until UpdateInternals or RunFrame applies them together and lays out the bone
 * memory and the vertex store again. RunFrame, called when frame rendering begins, uploads the
 * finished bone matrices, submits morphing before skinning, and then schedules the matrix jobs
 * again. Those jobs read what a new layout changes, so CompleteJobs has to come before any change
 * to the renderer list.
 */
#include "Plugins/Flexmesh/Core/Flexmesh.h"

#include "Plugins/Flexmesh/Core/FlexmeshMorpher.h"
#include "Plugins/Flexmesh/FlexmeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderContext.h"

#include <algorithm>
#include <cstring>

namespace VLM::Flexmesh
{

namespace
{

// Divides the vertices into dispatch groups, so it must equal the group size declared by the
// skinning kernel: with a smaller one there, the last vertices would go unskinned.
constexpr int kFlexmeshGroupSize = 128;

struct FlexmeshSkinningIds
{
    int VertexCount = Engine::Shader::PropertyToID("_VertexCount");
    int BonesCount = Engine::Shader::PropertyToID("_BonesCount");
    int Bones = Engine::Shader::PropertyToID("_FlexmeshBonesDQBuffer");
    int Skin = Engine::Shader::PropertyToID("_OriginalSkinningBuffer");
    int SourcePositions = Engine::Shader::PropertyToID("_OriginalPositions");
    int SourceNormals = Engine::Shader::PropertyToID("_OriginalNormals");
    int Positions = Engine::Shader::PropertyToID("_VertexBuffer");
    int Normals = Engine::Shader::PropertyToID("_NormalBuffer");
    int SourceDirections = Engine::Shader::PropertyToID("_OriginalDirections");
    int Directions = Engine::Shader::PropertyToID("_DirectionBuffer");
};

const FlexmeshSkinningIds& SkinningIds()
{
    // A local static is initialised on the first call, so no property id is asked for during
    // static initialisation.
    static const FlexmeshSkinningIds ids;
    return ids;
}

} // namespace

std::shared_ptr<Engine::GraphicsBuffer> BlendShapesBuffersStorage::GetBuffer(const std::shared_ptr<Engine::Mesh>& mesh)
{
    // Entries hold their mesh weakly and are found by its address. Expired ones go before the
    // search, because a new mesh may be allocated at a dead one's address and would then be given
    // the wrong buffer.
    std::erase_if(_entries, [](const Entry& e) { return e.Mesh.expired(); });
    for (const Entry& e : _entries)
        if (e.Key == mesh.get())
            return e.Buffer;
    auto buffer = FlexmeshMorpher::BuildBlendShapesBuffer(*mesh);
    _entries.push_back({mesh, mesh.get(), buffer});
    return buffer;
}

void BlendShapesBuffersStorage::Clear()
{
    _entries.clear();
}

Flexmesh& Flexmesh::Instance(Engine::Runtime& runtime)
{
    if (Flexmesh* existing = runtime.GetSubsystem<Flexmesh>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<Flexmesh>(runtime));
}

// Never creates the subsystem, unlike Instance, so the result may be null.
Flexmesh* Flexmesh::Find(const Engine::Runtime& runtime)
{
    return runtime.GetSubsystem<Flexmesh>();
}

// Without a render system the object is still built, but it gets no frame callback and its compute
// programs stay null.
Flexmesh::Flexmesh(Engine::Runtime& runtime)
    : _runtime(runtime), _renderSystem(runtime.GetSubsystem<Engine::RenderSystem>()), _renderers(32),
      _memoryBlock(1024), _rendering(_renderSystem != nullptr ? &_renderSystem->World() : nullptr),
      _blendShapesCommandBuffer(std::make_unique<Engine::CommandBuffer>("Flexmesh BlendShapes")),
      _skinningCommandBuffer(std::make_unique<Engine::CommandBuffer>("Flexmesh Skinning"))
{
    _elementChanges.reserve(32);
    if (_renderSystem != nullptr)
        _beginFrame = _renderSystem->BeginFrameRendering.Subscribe(
            [this](Engine::RenderContext& context, const std::vector<Engine::Camera*>& cameras)
            { RunFrame(&context, cameras); });
}

Flexmesh::~Flexmesh()
{
    // The callback goes first so that no new frame schedules work; the jobs must then finish
    // before the members they use are destroyed.
    _beginFrame = {};
    CompleteJobs();
}

const std::shared_ptr<Engine::ComputeShader>& Flexmesh::SkinningProgram()
{
    // A failed load leaves the pointer empty, so the next call tries again.
    if (!_skinningProgram && _renderSystem != nullptr)
        _skinningProgram = _renderSystem->World().Assets().LoadComputeShader("Skinning");
    return _skinningProgram;
}

const std::shared_ptr<Engine::ComputeShader>& Flexmesh::BlendShapeProgram()
{
    if (!_blendShapeProgram && _renderSystem != nullptr)
        _blendShapeProgram = _renderSystem->World().Assets().LoadComputeShader("BlendShape");
    return _blendShapeProgram;
}

// Renderers that share a source material share one copy, and the keyword is enabled on that copy,
// not on the source. The copy is taken once; nothing here carries later changes of the source into
// it.
std::shared_ptr<Engine::Material> Flexmesh::DrawMaterialFor(const std::shared_ptr<Engine::Material>& source)
{
    if (!source)
        return nullptr;
    // Dropped before the search because addresses can be reused, as in
    // BlendShapesBuffersStorage::GetBuffer.
    std::erase_if(_drawMaterials, [](const DrawMaterial& m) { return m.Source.expired(); });
    for (const DrawMaterial& m : _drawMaterials)
        if (m.Key == source.get())
            return m.Instance;
    auto instance = std::make_shared<Engine::Material>(*source);
    instance->SetName(source->GetName() + " (Flexmesh)");
    instance->EnableKeyword("DRAWN_BY_FLEXMESH");
    _drawMaterials.push_back({source, source.get(), instance});
    return instance;
}

// A renderer has at most one queued change, since RegisterRenderer and RemoveRenderer both look
// here before they insert.
int Flexmesh::FindQueued(const FlexmeshRenderer& renderer) const
{
    for (size_t i = 0; i < _elementChanges.size(); ++i)
        if (_elementChanges[i].Element == &renderer)
            return static_cast<int>(i);
    return -1;
}

void Flexmesh::InsertChange(const ElementChange& change)
{
    // lower_bound places a change before its equals, and the queue is consumed from the end, so
    // additions queued at the same count come out in order of arrival: A, B, C are stored as C, B,
    // A and A is popped first.
    auto at = std::lower_bound(_elementChanges.begin(), _elementChanges.end(), change,
                               [this](const ElementChange& a, const ElementChange& b)
                               { return _elementChangeComparer.Compare(a, b) < 0; });
    _elementChanges.insert(at, change);
}

void Flexmesh::RegisterRenderer(FlexmeshRenderer& renderer)
{
    int queued = FindQueued(renderer);
    if (queued >= 0)
    {
        // A removal waiting for this renderer is undone; an addition waiting already does the job.
        if (_elementChanges[static_cast<size_t>(queued)].OperationType == ElementOperationType::Remove)
            _elementChanges.erase(_elementChanges.begin() + queued);
        return;
    }
    if (renderer.AddedToList())
        return;
    InsertChange({ElementOperationType::Add, _renderers.Length(), &renderer});
}

void Flexmesh::RemoveRenderer(FlexmeshRenderer& renderer)
{
    int queued = FindQueued(renderer);
    if (queued >= 0)
    {
        // An addition still waiting is cancelled, so the renderer never enters the list; a removal
        // already waiting is left as it is.
        if (_elementChanges[static_cast<size_t>(queued)].OperationType == ElementOperationType::Add)
            _elementChanges.erase(_elementChanges.begin() + queued);
        return;
    }
    if (!renderer.AddedToList())
        return;
    InsertChange({ElementOperationType::Remove, renderer.ElementIndex(), &renderer});
}

// Takes the renderer out at once instead of queueing a removal. The queue and the list hold raw
// pointers, so this has to happen before a renderer is destroyed.
void Flexmesh::ForgetRenderer(FlexmeshRenderer& renderer)
{
    int queued = FindQueued(renderer);
    if (queued >= 0)
        _elementChanges.erase(_elementChanges.begin() + queued);
    if (!renderer.AddedToList())
        return;
    // The matrix jobs read the bone lists this removal is about to lay out again.
    CompleteJobs();
    // The last renderer takes the freed slot: with five renderers, forgetting slot 1 moves the one
    // in slot 4 there, so its queued removal must change from 4 to 1.
    _renderers.RemoveSwapBack(&renderer);
    // Removals still queued name slots; the renderer moved into this one keeps its queued change valid.
    for (ElementChange& change : _elementChanges)
        if (change.OperationType == ElementOperationType::Remove && change.Element != nullptr &&
            change.Element->AddedToList())
            change.Index = change.Element->ElementIndex();
    // New slot numbers can break the order that the binary search in InsertChange and the
    // highest-slot-first removals depend on.
    std::sort(_elementChanges.begin(), _elementChanges.end(),
              [this](const ElementChange& a, const ElementChange& b)
              { return _elementChangeComparer.Compare(a, b) < 0; });
    // The bone store forgets the renderer's bone pairs without touching them when it is laid out again.
    _setChanged = true;
}

void Flexmesh::CompleteJobs()
{
    _globalJobHandle.Complete();
    _globalJobHandle = {};
    _memoryBlock.GlobalBonesArray().Complete();
}

void Flexmesh::ProcessRendererAdd(ElementChange& change)
{
    FlexmeshRenderer& renderer = *change.Element;
    const int bones = static_cast<int>(renderer.Bones().size());
    // The change has already left the queue, so a refused renderer is not tried again until it is
    // registered anew.
    if (_renderers.Length() >= MaxInstances)
    {
        Engine::Log::Error("[Flexmesh] '{}' is not GPU skinned: {} renderers are the most one batch draws",
                           renderer.GetGameObject().GetName(), MaxInstances);
        renderer.OnRegistrationRefused();
        return;
    }
    // A total of exactly MaxBones is still accepted.
    if (_listedBones + bones > FlexmeshMemoryBlock::MaxBones)
    {
        Engine::Log::Error("[Flexmesh] '{}' is not GPU skinned: its {} bones would pass the {} the bones buffer holds",
                           renderer.GetGameObject().GetName(), bones, FlexmeshMemoryBlock::MaxBones);
        renderer.OnRegistrationRefused();
        return;
    }
    change.Index = _renderers.Length();
    _renderers.Add(&renderer);
    _listedBones += bones;
}

void Flexmesh::ProcessRendererRemove(const ElementChange& change)
{
    // The bones are subtracted before the swap-back, because afterwards the slot holds another
    // renderer.
    if (FlexmeshRenderer* leaving = _renderers[change.Index]; leaving != nullptr && change.Index < _renderers.Length())
        _listedBones -= static_cast<int>(leaving->Bones().size());
    _renderers.RemoveSwapBack(change.Index);
}

// Returns true whenever the queue held something, even if every addition in it was refused.
bool Flexmesh::ProcessElementChanges()
{
    if (_elementChanges.empty())
        return false;
    // Counted afresh because ForgetRenderer takes renderers out without adjusting the total.
    _listedBones = 0;
    for (FlexmeshRenderer* r : _renderers)
        _listedBones += static_cast<int>(r->Bones().size());
    // Removals come off the end first, so the places and bones they free already count when the
    // additions are checked against the limits.
    while (!_elementChanges.empty())
    {
        ElementChange change = _elementChanges.back();
        _elementChanges.pop_back();
        if (change.OperationType == ElementOperationType::Remove)
            ProcessRendererRemove(change);
        else
            ProcessRendererAdd(change);
    }
    return true;
}

// Both stores are rebuilt from the same list, which keeps their ranges in the same slot order. The
// matrix jobs must be complete before this runs.
void Flexmesh::ApplySetChange()
{
    _memoryBlock.Rebuild(_renderers);
    _rendering.Rebuild(_renderers);
    // The rest store was laid out unmorphed: shapes in use are morphed into it again.
    for (FlexmeshRenderer* renderer : _renderers)
        if (FlexmeshMorpher* morpher = renderer->Morpher())
            morpher->Invalidate();
    // The recorded skinning commands still name the old counts and buffers, so they have to be
    // recorded again.
    _skinningChanged = true;
    _setChanged = false;
}

void Flexmesh::UpdateInternals()
{
    CompleteJobs();
    // ProcessElementChanges stands first because || stops at the first true operand; the other way
    // round, a set _setChanged would leave the queue unapplied.
    if (ProcessElementChanges() || _setChanged)
        ApplySetChange();
    _globalJobHandle = _memoryBlock.ScheduleMatrices(_runtime.Jobs());
}

void Flexmesh::RunFrame(Engine::RenderContext* context, const std::vector<Engine::Camera*>& cameras)
{
    CompleteJobs();
    // No early exit: each renderer has to refresh its mesh, even after one has already reported a
    // change.
    for (FlexmeshRenderer* renderer : _renderers)
        if (renderer->RefreshSourceMesh())
            _setChanged = true;
    if (ProcessElementChanges() || _setChanged)
    {
        ApplySetChange();
        // The new layout's bones now, so this frame skins every range with the bones it was laid out for.
        _memoryBlock.ScheduleMatrices(_runtime.Jobs()).Complete();
    }
    _rendering.UpdateBounds(_renderers);
    // Without a context or a GPU only the uploads and dispatches are skipped; list changes, bounds
    // and matrix jobs go on.
    const bool gpu = context != nullptr && Engine::GraphicsDevice::HasContext();
    if (gpu)
    {
        _memoryBlock.FlushBonesToGPU();
        ScheduleBlendShapes(*context);
        ScheduleSkinning(*context);
    }
    // Scheduled after the upload, so the jobs do not write bones while they are being flushed. The
    // next frame uses these matrices unless UpdateInternals or a new layout schedules them again.
    _globalJobHandle = _memoryBlock.ScheduleMatrices(_runtime.Jobs());
    // With no cameras, or a null first one, the previous position is kept.
    if (!cameras.empty() && cameras.front() != nullptr)
        _lastValidCameraPosition = cameras.front()->GetTransform().GetPosition();
}

// Morphing writes the rest positions and normals that skinning reads, so RunFrame submits it
// first.
void Flexmesh::ScheduleBlendShapes(Engine::RenderContext& context)
{
    const auto& program = BlendShapeProgram();
    if (!program)
        return;
    _blendShapesCommandBuffer->Clear();
    _blendShapesCommandBuffer->AsyncCompute = true;
    int recorded = 0;
    for (FlexmeshRenderer* renderer : _renderers)
    {
        FlexmeshMorpher* morpher = renderer->Morpher();
        if (morpher == nullptr)
            continue;
        renderer->SyncBlendShapeWeights();
        // Ranges are indexed by slot, which holds only once the store has been rebuilt for the
        // current list.
        const auto& range = _rendering.Ranges()[static_cast<size_t>(renderer->ElementIndex())];
        if (morpher->ScheduleMorphing(*_blendShapesCommandBuffer, program, _rendering.RestPositions(),
                                      _rendering.RestNormals(), range.VertexStart))
            ++recorded;
    }
    if (recorded > 0)
        context.ExecuteCommandBufferAsync(*_blendShapesCommandBuffer);
}

void Flexmesh::ScheduleSkinning(Engine::RenderContext& context)
{
    const auto& program = SkinningProgram();
    // Leaving here keeps _skinningChanged set, so the commands are recorded once the program is
    // available.
    if (!program)
        return;
    if (_skinningChanged)
    {
        // One dispatch over the whole store: every renderer's range in one go.
        const FlexmeshSkinningIds& ids = SkinningIds();
        Engine::CommandBuffer& buffer = *_skinningCommandBuffer;
        buffer.Clear();
        buffer.AsyncCompute = true;
        const auto& store = _rendering.Store();
        auto positions = store->GetVertexBuffer(Engine::VertexAttribute::Position);
        auto normals = store->GetVertexBuffer(Engine::VertexAttribute::Normal);
        auto directions = store->GetVertexBuffer(Engine::VertexAttribute::TexCoord4);
        const int vertices = _rendering.VertexCount();
        // If a buffer is missing or the store is empty, the command buffer stays cleared, so the
        // old set's dispatch is not replayed.
        if (positions && normals && _rendering.RestPositions() && vertices > 0)
        {
            buffer.SetComputeIntParam(program, ids.VertexCount, vertices);
            buffer.SetComputeIntParam(program, ids.BonesCount, _memoryBlock.Length());
            buffer.SetComputeBufferParam(program, 0, ids.Bones, _memoryBlock.BonesBuffer());
            buffer.SetComputeBufferParam(program, 0, ids.Skin, _rendering.SkinWeights());
            buffer.SetComputeBufferParam(program, 0, ids.SourcePositions, _rendering.RestPositions());
            buffer.SetComputeBufferParam(program, 0, ids.Positions, positions);
            buffer.SetComputeBufferParam(program, 0, ids.SourceNormals, _rendering.RestNormals());
            buffer.SetComputeBufferParam(program, 0, ids.Normals, normals);
            // Outline directions (texture channel 4) turn with the bones, as the CPU skinning turns them.
            if (directions && _rendering.RestDirections())
            {
                // The keyword is set explicitly in both branches, so the choice does not depend on
                // what an earlier recording left enabled.
                buffer.SetComputeBufferParam(program, 0, ids.SourceDirections, _rendering.RestDirections());
                buffer.SetComputeBufferParam(program, 0, ids.Directions, directions);
                buffer.EnableComputeKeyword(program, "SKIN_DIRECTIONS");
            }
            else
                buffer.DisableComputeKeyword(program, "SKIN_DIRECTIONS");
            // Rounded up so that a partly filled last group still runs: 300 vertices give (300 +
            // 127) / 128 = 3 groups, where plain division would give 2.
            buffer.DispatchCompute(program, 0, (vertices + kFlexmeshGroupSize - 1) / kFlexmeshGroupSize, 1, 1);
        }
        _skinningChanged = false;
    }
    // Recorded when the set changes, replayed every frame.
    context.ExecuteCommandBufferAsync(*_skinningCommandBuffer);
}

} // namespace VLM::Flexmesh
