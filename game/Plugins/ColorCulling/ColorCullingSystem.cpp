/*
 * Keeps the slot arrays of the colour culling and carries a run from drawing to state changes.
 * UpdateOccludee prepares the draw data, AllowDataReadback clears _readyForNextSync and requests
 * the marks, and ApplyVisibilityMarks turns them into events and sets the flag again. Slot i means
 * the same occludee in _occludes, _occludeTransforms, _occludeColors, _occludeMatrices and
 * _previousCullingEvents, so these must change together. Occludees may come and go while a request
 * is under way, which is why _drawnOccupants remembers who was drawn in each slot.
 */
#include "Plugins/ColorCulling/ColorCullingSystem.h"

#include "Plugins/ColorCulling/GenerateCullingMessagesJob.h"
#include "Plugins/ColorCulling/OccludeSortJob.h"
#include "Plugins/ColorCulling/UpdateMatricesJob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <type_traits>

BIRDTOWN_REGISTER_COMPONENT(ColorCullingSystem)

namespace
{
constexpr size_t kInitialListCapacity = 128;

// Fills the slot with the last element, then drops the last. The list must not be empty and the
// slot must lie inside it. From A, B, C, D, removing slot 1 leaves A, D, C; removing slot 3 copies
// D onto itself and drops it.
template <typename T> void RemoveAtSwapBack(std::vector<T>& list, int slot)
{
    list[static_cast<size_t>(slot)] = list.back();
    list.pop_back();
}
} // namespace

void ColorCullingSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("distanceBounds", distanceBounds);
    archive.Field("delayToBecomeInvisible", delayToBecomeInvisible);
}

void ColorCullingSystem::Awake()
{
    // One int per possible slot, sized for the maximum at once, so registering never has to grow
    // it.
    _visibilityBuffer = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured, MaxOccludees,
                                                                 static_cast<int>(sizeof(int)), "_VisibilityBuffer");
    for (auto* list : {&_occluderMatrices, &_occludeMatrices, &_sortedOccludeMatrices})
        list->reserve(kInitialListCapacity);
    _occludeColors.reserve(kInitialListCapacity);
    _sortedOccludeColors.reserve(kInitialListCapacity);
    _occludeTransforms.reserve(kInitialListCapacity);
    _visibilityData.reserve(MaxOccludees);
    _previousCullingEvents.reserve(kInitialListCapacity);
    _currentCullingEvents.reserve(kInitialListCapacity);
    _drawnOccupants.reserve(kInitialListCapacity);
    _distanceBoundsArray = distanceBounds;
    if (Engine::Camera* main = Engine::Camera::Main(GetRuntime()))
        _mainCameraTransform = &main->GetTransform();

    Engine::RenderTextureDescriptor surface;
    surface.Width = SurfaceSize;
    surface.Height = SurfaceSize;
    // Red and green hold a slot's low and high byte.
    surface.ColorFormat = Engine::TextureFormat::RGBA32;
    surface.DepthBits = 32;
    surface.Stencil = false;
    surface.UseMipMap = false;
    // Resolving several samples would average colours at edges: slots 2 and 4 could blend into 3,
    // a slot that was not drawn there.
    surface.MsaaSamples = 1;
    cullingSurface = std::make_shared<Engine::RenderTexture>(surface, "ColorCullingSurface");

    if (Instance != nullptr && Instance != this)
        Engine::Log::Warning("[ColorCullingSystem] A second system replaces the one in '{}'",
                             Instance->GetGameObject().GetName());
    // Set only after the buffer and surface exist, because the render pass reaches the system
    // through these statics.
    Instance = this;
    IsAvailable = true;
    _readyForNextSync = true;
    _isDisposed = false;
}

void ColorCullingSystem::OnDestroy()
{
    // A system that has been replaced must leave its successor's statics alone.
    if (Instance == this)
    {
        Instance = nullptr;
        IsAvailable = false;
        WillBeExecutedThisFrame = false;
    }
}

void ColorCullingSystem::SetDistanceBounds(std::vector<float> bounds)
{
    distanceBounds = std::move(bounds);
    // The culling job reads this copy, not the serialized field, so both have to change together.
    _distanceBoundsArray = distanceBounds;
}

Engine::Color ColorCullingSystem::GenerateColor(int i)
{
    // Writes the slot number as two bytes, which an 8-bit channel holds exactly. Slot 300 is 1 *
    // 256 + 44, so red is 44/255 and green is 1/255.
    return Engine::Color(static_cast<float>(i & 255) / 255.0f, static_cast<float>((i >> 8) & 255) / 255.0f, 0.0f,
                         1.0f / 255.0f);
}

void ColorCullingSystem::RegisterOcclude(ColorCullingOcclude& occlude)
{
    if (_isDisposed)
        return;
    if (occlude.AddedToList())
    {
        Engine::Log::Warning("[ColorCullingSystem] '{}' is registered already", occlude.GetGameObject().GetName());
        return;
    }
    // A slot past the limit would have no entry in the visibility buffer.
    if (_occludes.Length() >= MaxOccludees)
    {
        Engine::Log::Error("[ColorCullingSystem] All {} occludee slots are taken; '{}' is not culled", MaxOccludees,
                           occlude.GetGameObject().GetName());
        return;
    }
    _occludes.Add(&occlude);
    // Valid only after Add. The push_backs below rely on the new slot being the last one.
    const int slot = occlude.ElementIndex();
    _occludeTransforms.push_back(&occlude.GetTransform());
    const Engine::Color color = GenerateColor(slot);
    occlude.SetColor(color);
    _occludeColors.emplace_back(color.r, color.g, color.b, color.a);
    // A placeholder; UpdateOccludee runs the matrix job over each slot before a run draws.
    _occludeMatrices.emplace_back(0.0f);
    // Serves as the previous state until the first event for this slot replaces it.
    ColorCullingEvent state;
    state.index = slot;
    state.isFirstUpdate = true;
    _previousCullingEvents.push_back(state);
}

void ColorCullingSystem::RemoveOcclude(ColorCullingOcclude& occlude)
{
    if (_isDisposed)
        return;
    const int slot = _occludes.RemoveSwapBack(&occlude);
    // Nothing was removed, so the parallel arrays must stay untouched.
    if (slot < 0)
        return;
    RemoveAtSwapBack(_occludeTransforms, slot);
    RemoveAtSwapBack(_occludeColors, slot);
    RemoveAtSwapBack(_occludeMatrices, slot);
    RemoveAtSwapBack(_previousCullingEvents, slot);
    // The former last occludee now sits in the freed slot, and its index and colour depend on the
    // slot number. With five occludees, removing slot 1 moves the one from slot 4 there; removing
    // slot 4 leaves length 4 and moves nobody. _drawnOccupants is not adjusted, so marks still on
    // their way are not credited to the moved occludee.
    if (slot < _occludes.Length())
    {
        ColorCullingOcclude* moved = _occludes[slot];
        _previousCullingEvents[static_cast<size_t>(slot)].index = slot;
        const Engine::Color color = GenerateColor(slot);
        moved->SetColor(color);
        _occludeColors[static_cast<size_t>(slot)] = Engine::Vector4(color.r, color.g, color.b, color.a);
    }
}

void ColorCullingSystem::RegisterOccluder(ColorCullingOccluder& occluder)
{
    if (_isDisposed)
        return;
    if (occluder.AddedToList())
    {
        Engine::Log::Warning("[ColorCullingSystem] Occluder '{}' is registered already",
                             occluder.GetGameObject().GetName());
        return;
    }
    std::shared_ptr<Engine::Mesh> mesh = occluder.Mesh();
    if (!mesh)
        Engine::Log::Warning("[ColorCullingSystem] Occluder '{}' has no mesh; it hides nothing",
                             occluder.GetGameObject().GetName());
    // Added even with a null mesh, which keeps the three occluder lists in step; the pass skips
    // null meshes when drawing.
    _occluders.Add(&occluder);
    _occluderMatrices.push_back(occluder.GetTransform().LocalToWorldMatrix());
    _occluderMeshes.push_back(std::move(mesh));
}

void ColorCullingSystem::RemoveOccluder(ColorCullingOccluder& occluder)
{
    if (_isDisposed)
        return;
    const int slot = _occluders.RemoveSwapBack(&occluder);
    if (slot < 0)
        return;
    RemoveAtSwapBack(_occluderMatrices, slot);
    RemoveAtSwapBack(_occluderMeshes, slot);
}

Engine::Vector3 ColorCullingSystem::CameraPosition()
{
    if (!_mainCameraTransform)
    {
        // Taken at creation when there is a main camera then; found later otherwise, or after it was replaced.
        if (Engine::Camera* main = Engine::Camera::Main(GetRuntime()))
            _mainCameraTransform = &main->GetTransform();
    }
    if (const Engine::Transform* t = _mainCameraTransform.Get())
        return t->GetPosition();
    // With no main camera, distances are taken from the world origin.
    return Engine::Vector3(0.0f);
}

void ColorCullingSystem::UpdateOccludee()
{
    if (_isDisposed)
        return;
    const int count = _occludes.Length();
    UpdateMatricesJob update{_occludeMatrices};
    for (int i = 0; i < count; ++i)
        update.Execute(i, *_occludeTransforms[static_cast<size_t>(i)]);

    // The arrays need one entry per occludee before the job receives them. Slot order in the
    // source arrays must survive, so the sorted result goes into arrays of its own.
    _sortedOccludeMatrices.resize(static_cast<size_t>(count));
    _sortedOccludeColors.resize(static_cast<size_t>(count));
    OccludeSortJob sort{_occludeMatrices, _occludeColors, _sortedOccludeMatrices, _sortedOccludeColors,
                        CameraPosition()};
    sort.Execute();

    // Indexed by slot, not by sorted order, because the marks come back per slot. The ids are only
    // compared, so an occludee that has gone is never reached through them.
    _drawnOccupants.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        _drawnOccupants[static_cast<size_t>(i)] = _occludes[i]->GetInstanceID();
}

void ColorCullingSystem::AllowDataReadback()
{
    if (_isDisposed)
        return;
    // Kept for the answer, which comes later: the job gets the camera position from the run, but
    // the occludees' transforms as they are when the marks arrive.
    _lastCameraPosition = CameraPosition();
    auto* renderer = GetRuntime().GetSubsystem<Engine::RenderSystem>();
    if (renderer == nullptr)
    {
        Engine::Log::Error("[ColorCullingSystem] No renderer to read the visibility marks back from");
        return;
    }
    // Cleared only once a renderer is found, since without a request no callback would set it
    // again. It must come before the request, whose callback sets it.
    _readyForNextSync = false;
    // Only a checked reference is captured: small and plain, so the callback is stored without an allocation.
    auto onReady = [system = Engine::Ref<ColorCullingSystem>(this)](Engine::AsyncGPUReadbackRequest& request)
    {
        // The system may be destroyed before the answer arrives; the marks are then dropped.
        if (ColorCullingSystem* alive = system.Get())
            alive->OnReadbackReady(request);
    };
    static_assert(std::is_trivially_copyable_v<decltype(onReady)> && sizeof(onReady) <= 2 * sizeof(void*));
    renderer->Readback().Request(_visibilityBuffer, onReady);
}

void ColorCullingSystem::OnReadbackReady(Engine::AsyncGPUReadbackRequest& request)
{
    if (!IsAvailable || _isDisposed)
        return;
    if (request.HasError())
    {
        // Nothing is known about this run: states stay as they are and the next run tries again.
        Engine::Log::Warning("[ColorCullingSystem] The visibility read-back failed; the next run tries again");
        _readyForNextSync = true;
        return;
    }
    request.GetData(_readMarks);
    ApplyVisibilityMarks(_readMarks);
}

void ColorCullingSystem::ApplyVisibilityMarks(std::span<const int> marks)
{
    if (_isDisposed)
        return;
    // Copied because marks of changed slots are zeroed below, while the caller's span is
    // read-only.
    _visibilityData.assign(marks.begin(), marks.end());
    _readElementsCount = static_cast<int>(_visibilityData.size());
    _currentCullingEvents.clear();
    const int count = _occludes.Length();
    // A slot's mark belongs to whoever was drawn there: an occludee moved or added into the slot since the
    // run started counts as not seen until a run draws it.
    for (int i = 0; i < std::min(count, _readElementsCount); ++i)
        if (static_cast<size_t>(i) >= _drawnOccupants.size() ||
            _drawnOccupants[static_cast<size_t>(i)] != _occludes[i]->GetInstanceID())
            _visibilityData[static_cast<size_t>(i)] = 0;

    GenerateCullingMessagesJob job;
    job.previousVisibilityData = _previousCullingEvents;
    job.visibilityData = _visibilityData;
    job.distancesBounds = _distanceBoundsArray;
    job.cullingMessages = &_currentCullingEvents;
    job.cameraPosition = _lastCameraPosition;
    job.currentTime = GetRuntime().GetTime().GameTime();
    job.delayToBecomeInvisible = delayToBecomeInvisible;
    for (int i = 0; i < count; ++i)
        job.Execute(i, *_occludeTransforms[static_cast<size_t>(i)]);

    // States are stored before any listener runs, so an occludee that a listener disables (a swap-back)
    // carries its new state with it; each event then goes to the occludee it was made for, at its slot now.
    // Taken from the member for the walk and given back after it, so a listener that applies marks again
    // gets a list of its own.
    std::vector<std::pair<Engine::Ref<ColorCullingOcclude>, ColorCullingEvent>> deliveries = std::move(_deliveries);
    deliveries.clear();
    deliveries.reserve(_currentCullingEvents.size());
    for (const ColorCullingEvent& event : _currentCullingEvents)
    {
        _previousCullingEvents[static_cast<size_t>(event.index)] = event;
        // A checked reference, since one listener may destroy an occludee whose event is still
        // waiting.
        deliveries.emplace_back(_occludes[event.index], event);
    }
    _readyForNextSync = true;
    for (auto& [target, event] : deliveries)
    {
        ColorCullingOcclude* occlude = target.Get();
        // Skips occludees that an earlier listener destroyed or disabled, and all the rest once a
        // listener disposes of the system.
        if (occlude == nullptr || !occlude->AddedToList() || _isDisposed)
            continue;
        // Looked up afresh, since listeners can shift slots. If five occludees are registered and
        // the one in slot 0 disables itself in its listener, the one from slot 4 moves to slot 0
        // and receives its own event with index 0.
        const int slot = occlude->ElementIndex();
        if (slot >= _occludes.Length() || _occludes[slot] != occlude)
            continue;
        event.index = slot;
        occlude->OnStateChange(event);
    }
    // Drops the references but keeps the storage for the next run.
    deliveries.clear();
    _deliveries = std::move(deliveries);
}

void ColorCullingSystem::Dispose()
{
    if (_isDisposed)
        return;
    if (Instance == this)
    {
        Instance = nullptr;
        IsAvailable = false;
        WillBeExecutedThisFrame = false;
    }
    _occludeTransforms = {};
    _occluderMatrices = {};
    _occludeMatrices = {};
    _occludeColors = {};
    _visibilityData = {};
    _sortedOccludeMatrices = {};
    _sortedOccludeColors = {};
    _distanceBoundsArray = {};
    _previousCullingEvents = {};
    _currentCullingEvents = {};
    _occluderMeshes = {};
    _drawnOccupants = {};
    _readMarks = {};
    _deliveries = {};
    if (_visibilityBuffer)
        _visibilityBuffer->Release();
    // _occludes and _occluders are not emptied above, so objects disabled later still call the
    // remove methods. This flag makes those return before RemoveAtSwapBack would touch an empty
    // array.
    _isDisposed = true;
}
