/*
 * Keeps a render pass and its target texture matched to the marker in the loaded scenes. Create
 * subscribes to scene loads, each load initialises again unless the current marker is alive, and
 * OnInitialize gathers the parts the pass needs. While a pass exists it is queued through
 * OnAddRenderPasses.
 */
#include "Interactables/Polaroid/SideCamera/SideCameraRenderFeature.h"

#include "Interactables/Polaroid/SideCamera/SideCameraPoint.h"
#include "Interactables/Polaroid/SideCamera/SideCameraRenderPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

SideCameraRenderFeature::SideCameraRenderFeature(Engine::Runtime& runtime, Engine::RenderSystem& renderer,
                                                 SideCameraSettings sideSettings)
    : Engine::ConfigurableRendererFeature("SideCameraRenderFeature"), settings(std::move(sideSettings)),
      _runtime(runtime), _renderer(renderer)
{
}

// Defined here because the header only forward-declares SideCameraRenderPass, and unique_ptr needs
// the full type to delete it.
SideCameraRenderFeature::~SideCameraRenderFeature() = default;

void SideCameraRenderFeature::Create()
{
    _sceneLoaded = _runtime.Scenes().SceneLoaded.Subscribe([this](Engine::Scene& scene) { OnSceneLoaded(scene); });
}

void SideCameraRenderFeature::OnSceneLoaded(Engine::Scene& /*scene*/)
{
    // A scene loaded beside the one with the marker changes nothing; the pass is rebuilt only once
    // its marker has gone.
    if (Initialized && _sideCameraRenderPass && _sideCameraRenderPass->HasMarker())
        return;
    if (Initialized)
        Deinitialize();
    // True only during this call; Fail reads it to choose a warning over an error.
    _initialisingOnLoad = true;
    Initialize();
    _initialisingOnLoad = false;
}

// Returns false so that OnInitialize can return its result directly. One flag covers all the
// messages: after a missing marker was logged, a missing main camera later stays silent.
bool SideCameraRenderFeature::Fail(const char* message)
{
    // Every scene load retries; the reason is told once. Most scenes have no side view, so a load only warns.
    if (!_failureLogged)
    {
        if (_initialisingOnLoad)
            Engine::Log::Warning("{}", message);
        else
            Engine::Log::Error("{}", message);
    }
    _failureLogged = true;
    return false;
}

bool SideCameraRenderFeature::OnInitialize()
{
    SideCameraPoint* point = nullptr;
    // The first marker found in the order of the loaded scenes wins; further ones are ignored.
    for (Engine::Scene* scene : _runtime.Scenes().LoadedScenes())
        if (point == nullptr)
            point = scene->FindObjectOfType<SideCameraPoint>();
    if (point == nullptr)
        return Fail("[SideCameraRenderFeature] No SideCameraPoint found in the scene");
    Engine::Camera* main = Engine::Camera::Main(_runtime);
    if (main == nullptr)
        return Fail("[SideCameraRenderFeature] No MainCamera found in the scene");
    Engine::Camera* culling = point->GetGameObject().GetComponentInChildren<Engine::Camera>(true);
    if (culling == nullptr)
        return Fail("[SideCameraRenderFeature] No camera for culling found in child of SideCameraPoint");

    // Reached only when all three parts were found, so a failed attempt allocates no texture.
    Engine::RenderTextureDescriptor descriptor;
    descriptor.Width = settings.textureResolution;
    descriptor.Height = settings.textureResolution;
    descriptor.ColorFormat = Engine::TextureFormat::RGBA32;
    descriptor.DepthBits = 16;
    _targetTexture = std::make_shared<Engine::RenderTexture>(descriptor, "SideCamera");
    _sideCameraRenderPass =
        std::make_unique<SideCameraRenderPass>(_renderer, settings.cameraName, settings.fov, settings.layerMask,
                                               _targetTexture, point->GetTransform(), *culling, *main);
    return true;
}

void SideCameraRenderFeature::OnDeinitailize()
{
    // The pass goes first, as it draws into this texture. The pointer stays set, so
    // RenderTexture() returns the released texture until the next successful initialisation
    // replaces it.
    _sideCameraRenderPass.reset();
    if (_targetTexture)
        _targetTexture->Release();
}

void SideCameraRenderFeature::OnAddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData& /*data*/)
{
    if (_sideCameraRenderPass)
        queue.EnqueuePass(*_sideCameraRenderPass);
}
