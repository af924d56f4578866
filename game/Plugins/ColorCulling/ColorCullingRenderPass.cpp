#include "Plugins/ColorCulling/ColorCullingRenderPass.h"

#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/ColorCulling/ColorCullingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/GeometryUtility.h"
#include "engine/math/Matrix.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderingData.h"

#include <array>
#include <cmath>

namespace
{
constexpr float kFieldOfViewScale = 1.1f;
constexpr int kOccluderPass = 0;
constexpr int kOccludeePass = 1;
// The pass binds kernel parameters by this fixed index.
constexpr int kCountColorsIndex = 0;
} // namespace

ColorCullingRenderPass::ColorCullingRenderPass(const ColorCullingSettings& colorCullingSettings)
    : Engine::RenderPass(Engine::RenderPassEvent::BeforeRendering, "ColorCullingPass"),
      _colorCullingSettings(colorCullingSettings), _cullingMaterial(colorCullingSettings.colorCullingMaterial),
      _managedMatrices(InitialArraySize, Engine::Matrix4x4(1.0f)),
      _managedColors(InitialArraySize, Engine::Vector4(0.0f))
{
    // Draws into and counts the system's own surface only.
    UsesCameraTarget = false;
    if (const auto& shader = _colorCullingSettings.colorSearchComputeShader)
    {
        _countColorsKernel = shader->FindKernel("CountColors");
    }
}

void ColorCullingRenderPass::ConvertMatrixArray(std::vector<Engine::Matrix4x4>& managedArray,
                                                std::span<const Engine::Matrix4x4> nativeArray)
{
    if (managedArray.size() < nativeArray.size())
        managedArray.resize(nativeArray.size());
    std::copy(nativeArray.begin(), nativeArray.end(), managedArray.begin());
}

void ColorCullingRenderPass::ConvertColorArray(std::vector<Engine::Vector4>& managedArray,
                                               std::span<const Engine::Vector4> nativeArray)
{
    if (managedArray.size() < nativeArray.size())
        managedArray.resize(nativeArray.size());
    std::copy(nativeArray.begin(), nativeArray.end(), managedArray.begin());
}

Engine::Matrix4x4 ColorCullingRenderPass::ComputeViewMatrixFromTransform(const Engine::Transform& transform)
{
    const Engine::Vector3 position = transform.GetPosition();
    return Engine::LookAt(position, position + transform.Forward(), transform.Up());
}

void ColorCullingRenderPass::Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData)
{
    // Cleared by the first camera of a frame only, so a later camera does not hide the run an earlier one queued.
    if (renderingData.Frame != _clearedFrame)
    {
        ColorCullingSystem::WillBeExecutedThisFrame = false;
        _clearedFrame = renderingData.Frame;
    }
    ColorCullingSystem* system = ColorCullingSystem::Instance;
    Engine::Camera* camera = renderingData.TargetCamera;
    if (!ColorCullingSystem::IsAvailable || system == nullptr || !system->IsReadyForNextSync() || camera == nullptr ||
        camera->GetCameraType() != Engine::CameraType::Game || &camera->GetRuntime() != &system->GetRuntime())
        return;
    const auto& surface = system->CullingSurface();
    if (!_colorCullingSettings.IsComplete() || _countColorsKernel < 0 || !surface)
    {
        if (!_warnedIncomplete)
            Engine::Log::Error("[ColorCullingRenderPass] The culling mesh, material or compute shader is missing; "
                               "no culling runs");
        _warnedIncomplete = true;
        return;
    }

    ColorCullingSystem::WillBeExecutedThisFrame = true;
    system->UpdateOccludee();
    ConvertColorArray(_managedColors, system->OccludeColors());
    ConvertMatrixArray(_managedMatrices, system->OccludeMatrices());

    // Recorded into the pass's own list every run, which keeps its storage from the last one.
    _commands.Clear();
    _commands.AsyncCompute = false;
    const Engine::Matrix4x4 projection = Engine::Perspective(
        camera->FieldOfView() * kFieldOfViewScale, camera->Aspect(), camera->NearClipPlane(), camera->FarClipPlane());
    const Engine::Matrix4x4 view = ComputeViewMatrixFromTransform(camera->GetTransform());
    _commands.SetViewProjectionMatrices(view, projection);
    // What lies wholly outside the surface's view leaves no pixel on it: it is not drawn.
    const std::array<Engine::Plane, 6> planes = Engine::GeometryUtility::CalculateFrustumPlanes(projection * view);
    auto inView = [&planes](const Engine::Bounds& local, const Engine::Matrix4x4& matrix)
    {
        Engine::Bounds world = Engine::TransformBounds(local, matrix);
        // Grown a little, so that rounding never drops a box that touches the view's edge.
        world.extents += Engine::Vector3(1e-3f) * (1.0f + Engine::Magnitude(world.extents));
        return Engine::GeometryUtility::TestPlanesAABB(planes, world);
    };

    _commands.SetRenderTarget(Engine::RenderTargetIdentifier(surface));
    _commands.ClearRenderTarget(true, true, Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    const auto& meshes = system->OccluderMeshes();
    const auto& occluderMatrices = system->OccluderMatrices();
    for (size_t j = 0; j < meshes.size(); ++j)
        if (meshes[j] && inView(meshes[j]->GetBounds(), occluderMatrices[j]))
            _commands.DrawMesh(meshes[j], occluderMatrices[j], _cullingMaterial, 0, kOccluderPass, nullptr);

    // The occludees in view keep their order and their slot colours, moved to the front.
    const Engine::Bounds& occludeBounds = _colorCullingSettings.occludeMesh->GetBounds();
    const int count = system->OccludeCount();
    int drawn = 0;
    for (int i = 0; i < count; ++i)
        if (inView(occludeBounds, _managedMatrices[static_cast<size_t>(i)]))
        {
            _managedMatrices[static_cast<size_t>(drawn)] = _managedMatrices[static_cast<size_t>(i)];
            _managedColors[static_cast<size_t>(drawn)] = _managedColors[static_cast<size_t>(i)];
            ++drawn;
        }
    _materialPropertyBlock.CopyVectorArray(ColorCullingRenderFeature::InstanceColorHash, _managedColors);
    if (drawn > 0)
        _commands.DrawMeshInstanced(
            _colorCullingSettings.occludeMesh, 0, _cullingMaterial, kOccludeePass,
            std::span<const Engine::Matrix4x4>(_managedMatrices.data(), static_cast<size_t>(drawn)),
            &_materialPropertyBlock);

    // Counted here, before the camera's draws: where a dispatch first finishes the rendering queued
    // before it (llvmpipe), it then waits for this small surface only, not for the camera's frame.
    // The marks are zeroed by an upload rather than a kernel of their own: on a software rasteriser
    // each dispatch and its barrier wakes the driver's threads and waits for them.
    const auto& compute = _colorCullingSettings.colorSearchComputeShader;
    const std::shared_ptr<Engine::GraphicsBuffer>& visibility = system->VisibilityBuffer();
    _zeroMarks.resize(static_cast<size_t>(visibility->Count()));
    visibility->SetData(_zeroMarks);
    _commands.SetComputeTextureParam(compute, kCountColorsIndex, ColorCullingRenderFeature::ColorTextureHash, surface);
    _commands.SetComputeBufferParam(compute, kCountColorsIndex, ColorCullingRenderFeature::VisibilityBufferHash,
                                    visibility);
    _commands.SetComputeIntParam(compute, ColorCullingRenderFeature::OffsetHash, NextOffset());
    _commands.SetComputeFloatParam(compute, ColorCullingRenderFeature::TextureSizeHash,
                                   static_cast<float>(ColorCullingSystem::SurfaceSize));
    _flipOrder = !_flipOrder;

    context.ExecuteCommandBuffer(_commands);
    _commands.Clear();
    _commands.AsyncCompute = true;
    const int groups = static_cast<int>(std::ceil(static_cast<float>(surface->Width()) * SearchScale));
    _commands.DispatchCompute(compute, _countColorsKernel, groups, groups, 1);
    context.ExecuteCommandBufferAsync(_commands);
    // Nothing recorded stays referenced between runs.
    _commands.Clear();
    system->AllowDataReadback();
}
