#pragma once
// Decides on the GPU which registered occludees the camera can see, and in which distance band each lies.
// Every occludee is drawn in a colour that encodes its slot, behind the static occluders, into a small
// off-screen surface; a compute pass marks the slot colours left on it; the marks are read back without
// waiting and turned here into per-occludee state changes. ColorCullingRenderPass drives a run
// (UpdateOccludee ... AllowDataReadback, before a camera's draws); at most one run is in flight.
// One per scene context, made by ColorCullingSystemInstaller and disposed with the context. Main thread only.

#include "GeneralTools/StaticList/StaticList.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingOccluder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{
class AsyncGPUReadbackRequest;
class GraphicsBuffer;
class Mesh;
class RenderTexture;
class Transform;
} // namespace Engine

class ColorCullingSystem final : public Engine::Behaviour, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IDisposable>;

    static constexpr int SurfaceSize = 256;
    // One visibility mark per slot: occludees past this many are refused. Slot colours carry 16 bits
    // (red and green), so the town's whole crowd fits with room to spare.
    static constexpr int MaxOccludees = 1024;

    // The live system of the running scene, for the render pass (which the container does not reach).
    inline static ColorCullingSystem* Instance = nullptr;
    inline static bool IsAvailable = false;
    // Set by the render pass in frames in which a culling run was queued on the GPU.
    inline static bool WillBeExecutedThisFrame = false;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void RegisterOcclude(ColorCullingOcclude& occlude);
    void RemoveOcclude(ColorCullingOcclude& occlude);
    void RegisterOccluder(ColorCullingOccluder& occluder);
    void RemoveOccluder(ColorCullingOccluder& occluder);

    // Slot i is drawn in red (i AND 255) / 255 and green (i >> 8) / 255, with alpha 1 / 255.
    static Engine::Color GenerateColor(int i);
    bool IsReadyForNextSync() const { return _readyForNextSync; }

    // Start of a run: refreshes the occludee matrices and sorts the draw lists nearest first.
    void UpdateOccludee();
    // End of a run: asks for the read-back of the visibility marks; not ready again until it arrives.
    void AllowDataReadback();
    // Completion of the read-back (main thread, a later frame).
    void OnReadbackReady(Engine::AsyncGPUReadbackRequest& request);
    // Applies read-back marks (one int per slot, exactly 1 = seen) as OnReadbackReady does.
    void ApplyVisibilityMarks(std::span<const int> marks);
    void Dispose() override;

    const std::shared_ptr<Engine::RenderTexture>& CullingSurface() const { return cullingSurface; }
    const std::vector<std::shared_ptr<Engine::Mesh>>& OccluderMeshes() const { return _occluderMeshes; }
    const std::vector<Engine::Matrix4x4>& OccluderMatrices() const { return _occluderMatrices; }
    // The occludees' matrices and colours in draw order (nearest first).
    const std::vector<Engine::Matrix4x4>& OccludeMatrices() const { return _sortedOccludeMatrices; }
    const std::vector<Engine::Vector4>& OccludeColors() const { return _sortedOccludeColors; }
    const std::shared_ptr<Engine::GraphicsBuffer>& VisibilityBuffer() const { return _visibilityBuffer; }
    int OccludeCount() const { return _occludes.Length(); }
    int OccluderCount() const { return _occluders.Length(); }
    bool IsDisposed() const { return _isDisposed; }

    // Slot-ordered views, for tests and tools.
    const StaticList<ColorCullingOcclude>& Occludes() const { return _occludes; }
    const std::vector<ColorCullingEvent>& StoredStates() const { return _previousCullingEvents; }
    const std::vector<Engine::Vector4>& SlotColors() const { return _occludeColors; }
    float DelayToBecomeInvisible() const { return delayToBecomeInvisible; }
    void SetDelayToBecomeInvisible(float seconds) { delayToBecomeInvisible = seconds; }
    void SetDistanceBounds(std::vector<float> bounds);

private:
    Engine::Vector3 CameraPosition();

    std::shared_ptr<Engine::RenderTexture> cullingSurface;
    std::vector<float> distanceBounds;   // metres, ascending upper limits of the bands
    float delayToBecomeInvisible = 0.5f; // seconds
    StaticList<ColorCullingOccluder> _occluders{10};
    StaticList<ColorCullingOcclude> _occludes{10};
    std::vector<Engine::Transform*> _occludeTransforms;
    std::vector<Engine::Matrix4x4> _occluderMatrices;
    std::vector<Engine::Matrix4x4> _occludeMatrices;
    std::vector<Engine::Vector4> _occludeColors;
    std::shared_ptr<Engine::GraphicsBuffer> _visibilityBuffer;
    std::vector<int> _visibilityData;
    std::vector<std::shared_ptr<Engine::Mesh>> _occluderMeshes;
    bool _readyForNextSync = true;
    int _readElementsCount = 0;
    std::vector<Engine::Matrix4x4> _sortedOccludeMatrices;
    std::vector<Engine::Vector4> _sortedOccludeColors;
    Engine::Ref<Engine::Transform> _mainCameraTransform;
    std::vector<float> _distanceBoundsArray;
    std::vector<ColorCullingEvent> _previousCullingEvents;
    std::vector<ColorCullingEvent> _currentCullingEvents;
    Engine::Vector3 _lastCameraPosition{0.0f};
    bool _isDisposed = false;
    // Instance id of the occludee drawn in each slot by the run in flight: a mark only counts for the
    // occludee it was drawn for, not for one moved into the slot since.
    std::vector<int> _drawnOccupants;
    // Scratch of the read-back's completion, kept for the next one.
    std::vector<int> _readMarks;
    std::vector<std::pair<Engine::Ref<ColorCullingOcclude>, ColorCullingEvent>> _deliveries;
};
