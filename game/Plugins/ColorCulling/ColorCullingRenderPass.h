#pragma once
// One colour-ID culling run per frame at most, before a game camera draws: when the culling system is
// ready, draws the occluders and the occludees in their slot colours into the system's 256 x 256 surface
// as the camera sees them (those wholly outside that view would leave no pixel and are left out), zeroes
// the visibility marks (one per slot) and fills them with the compute shader, and asks the system to read them back.
// Counting before the camera's draws matters where a dispatch first finishes all rendering queued before
// it (llvmpipe): there it waits for the small surface, not the camera's frame. It never touches the
// camera's target, so the camera clears that after it. The only place a culling run starts. Owned by
// ColorCullingRenderFeature; main thread, inside the renderer's frame.

#include "Plugins/ColorCulling/ColorCullingSettings.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderPass.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{
class Transform;
} // namespace Engine

class ColorCullingRenderPass final : public Engine::RenderPass
{
public:
    static constexpr int InitialArraySize = 128;
    // The surface is searched in a checkerboard of every other pixel, shifted between runs.
    static constexpr float SearchScale = 0.125f * 0.5f;

    explicit ColorCullingRenderPass(const ColorCullingSettings& colorCullingSettings);

    void Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData) override;

    // Grows the managed array to the native length when shorter, then copies every native element to its
    // start (later entries keep their old values).
    static void ConvertMatrixArray(std::vector<Engine::Matrix4x4>& managedArray,
                                   std::span<const Engine::Matrix4x4> nativeArray);
    static void ConvertColorArray(std::vector<Engine::Vector4>& managedArray,
                                  std::span<const Engine::Vector4> nativeArray);
    // World-to-view matrix of a camera at the transform (engine convention, +Z forward), ignoring scale.
    static Engine::Matrix4x4 ComputeViewMatrixFromTransform(const Engine::Transform& transform);

    size_t ManagedMatrixCount() const { return _managedMatrices.size(); }
    size_t ManagedColorCount() const { return _managedColors.size(); }
    // The `_Offset` the next run uses.
    int NextOffset() const { return _flipOrder ? 0 : 1; }

private:
    ColorCullingSettings _colorCullingSettings;
    std::shared_ptr<Engine::Material> _cullingMaterial;
    std::vector<Engine::Matrix4x4> _managedMatrices;
    std::vector<Engine::Vector4> _managedColors;
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    Engine::CommandBuffer _commands{"ColorCullingPass"};
    int _countColorsKernel = -1;
    // Uploaded over the visibility marks before each count.
    std::vector<int> _zeroMarks;
    bool _flipOrder = false;
    // The frame whose flag this pass last cleared: only the first camera of a frame clears it.
    uint64_t _clearedFrame = UINT64_MAX;
    bool _warnedIncomplete = false;
};
