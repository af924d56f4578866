#pragma once
// Draws the side camera's view into its texture during the main camera's frame, right after the shadow maps: a
// square perspective view from the marker, culled by the marker's culling camera, of the renderers on the layer
// mask, cleared to transparent black first. Other cameras of the frame draw nothing. Owned by
// SideCameraRenderFeature; main thread only.

#include "engine/core/Ref.h"
#include "engine/render/pipeline/CullingResults.h"
#include "engine/render/pipeline/RenderPass.h"

#include <memory>
#include <string>

namespace Engine
{
class Camera;
class RenderSystem;
class RenderTexture;
class Transform;
} // namespace Engine

class SideCameraRenderPass final : public Engine::RenderPass
{
public:
    // `fov` in degrees (vertical); `layerMask` the layers drawn.
    SideCameraRenderPass(Engine::RenderSystem& renderer, const std::string& name, float fov, uint32_t layerMask,
                         std::shared_ptr<Engine::RenderTexture> target, Engine::Transform& cameraTransform,
                         Engine::Camera& cullingCamera, Engine::Camera& mainCamera);

    void Execute(Engine::RenderContext& context, Engine::RenderingData& renderingData) override;

    bool HasMarker() const { return _cameraTransform.Get() != nullptr; }
    const std::string& Tag() const { return _tag; }

private:
    Engine::RenderSystem& _renderer;
    std::string _tag;
    uint32_t _layerMask;
    std::shared_ptr<Engine::RenderTexture> _target;
    Engine::Ref<Engine::Transform> _cameraTransform;
    Engine::Ref<Engine::Camera> _cullingCamera;
    Engine::Ref<Engine::Camera> _mainCamera;
    float _fov;
    // Kept between frames for their storage.
    Engine::CullingResults _culling;
    Engine::DrawingSettings _drawing;
};
