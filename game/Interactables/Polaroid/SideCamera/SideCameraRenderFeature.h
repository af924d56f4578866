#pragma once
// The side camera: a second, small view of the scene drawn into a square texture while the main camera renders
// its frame, from the scene's SideCameraPoint. It initialises itself when a scene has loaded and it has no live
// marker (the town loaded anew brings a new one); when no marker, main camera or culling camera is there it logs
// why, once, and draws nothing: as an error when Initialize was asked for, as a warning when a scene without a
// side view (the splash screen) loaded. Nothing in the game reads the texture back. Owned by the RenderPipeline;
// main thread only.

#include "engine/core/Event.h"
#include "engine/render/pipeline/ConfigurableRendererFeature.h"

#include <memory>
#include <string>

namespace Engine
{
class RenderSystem;
class RenderTexture;
class Runtime;
class Scene;
} // namespace Engine
class SideCameraRenderPass;

struct SideCameraSettings
{
    std::string cameraName = "Side";
    // Pixels a side.
    int textureResolution = 256;
    uint32_t layerMask = 0;
    // Vertical field of view, degrees.
    float fov = 60.0f;
};

class SideCameraRenderFeature final : public Engine::ConfigurableRendererFeature
{
public:
    SideCameraRenderFeature(Engine::Runtime& runtime, Engine::RenderSystem& renderer, SideCameraSettings settings = {});
    ~SideCameraRenderFeature() override;

    void Create() override;
    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return _targetTexture; }
    SideCameraRenderPass* Pass() const { return _sideCameraRenderPass.get(); }

    SideCameraSettings settings;

protected:
    bool OnInitialize() override;
    void OnDeinitailize() override;
    void OnAddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData& data) override;

private:
    void OnSceneLoaded(Engine::Scene& scene);
    bool Fail(const char* message);

    Engine::Runtime& _runtime;
    Engine::RenderSystem& _renderer;
    std::shared_ptr<Engine::RenderTexture> _targetTexture;
    std::unique_ptr<SideCameraRenderPass> _sideCameraRenderPass;
    Engine::ScopedConnection _sceneLoaded;
    bool _failureLogged = false;
    bool _initialisingOnLoad = false;
};
