#include "Interactables/Polaroid/SideCamera/SideCameraRenderPass.h"

#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/pipeline/RenderContext.h"
#include "engine/render/pipeline/RenderingData.h"

SideCameraRenderPass::SideCameraRenderPass(Engine::RenderSystem& renderer, const std::string& name, float fov,
                                           uint32_t layerMask, std::shared_ptr<Engine::RenderTexture> target,
                                           Engine::Transform& cameraTransform, Engine::Camera& cullingCamera,
                                           Engine::Camera& mainCamera)
    : Engine::RenderPass(Engine::RenderPassEvent::AfterRenderingShadows, "Side Camera - " + name), _renderer(renderer),
      _tag("Side Camera - " + name), _layerMask(layerMask), _target(std::move(target)),
      _cameraTransform(&cameraTransform), _cullingCamera(&cullingCamera), _mainCamera(&mainCamera), _fov(fov)
{
    // It draws into its own texture only, so the camera's clear need not wait for it.
    UsesCameraTarget = false;
    _drawing.LightModes = {"Forward"};
    _drawing.Sorting = Engine::SortingCriteria::CommonOpaque;
}

void SideCameraRenderPass::Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData)
{
    const Engine::Transform* marker = _cameraTransform.Get();
    Engine::Camera* main = _mainCamera.Get();
    Engine::Camera* culling = _cullingCamera.Get();
    if (marker == nullptr || main == nullptr || culling == nullptr || renderingData.TargetCamera != main)
        return;

    // Square whatever the screen's shape; the near plane a little beyond the main camera's.
    const Engine::Matrix4x4 projection =
        Engine::Perspective(_fov, 1.0f, main->NearClipPlane() + 0.015f, main->FarClipPlane());
    const Engine::Matrix4x4 view =
        Engine::InverseMatrix(Engine::TRS(marker->GetPosition(), marker->GetRotation(), Engine::Vector3(1.0f)));

    context.SetRenderTarget(Engine::RenderTargetIdentifier(_target));
    context.SetViewport(
        Engine::Rect{0.0f, 0.0f, static_cast<float>(_target->Width()), static_cast<float>(_target->Height())});
    context.ClearRenderTarget(true, true, Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    context.SetViewProjectionMatrices(view, projection);

    // The culling camera never renders; what it would see is what is drawn.
    _renderer.Cull(*culling, _culling);
    Engine::FilteringSettings filtering;
    filtering.Queues = Engine::RenderQueueRange::All();
    filtering.LayerMask = _layerMask;
    context.DrawRenderers(_culling, _drawing, filtering);
    // The renderer sets the main camera's target, viewport and matrices again after the pass.
}
