/*
 * Binds the culling system from a serialized template path while its context installs, and can put
 * the system's surface on a renderer for inspection. The two halves meet only through the static
 * ColorCullingSystem::Instance, which the debug routine reads after its delay instead of resolving
 * the system from the container.
 */
#include "Plugins/ColorCulling/ColorCullingSystemInstaller.h"

#include "Plugins/ColorCulling/ColorCullingSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/di/DiContainer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/MeshRenderer.h"

BIRDTOWN_REGISTER_COMPONENT(ColorCullingSystemInstaller)

void ColorCullingSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Without a path nothing is bound here, and installation of the context goes on after the
    // error.
    if (colorCullingSystem.Path.empty())
    {
        Engine::Log::Error("[ColorCullingSystemInstaller] '{}' has no colour culling system template set",
                           GetGameObject().GetName());
        return;
    }
    container.BindInterfacesAndSelfTo<ColorCullingSystem>()
        .FromComponentInNewTemplate(colorCullingSystem.Path)
        .UnderTransform(&GetTransform())
        .AsSingle()
        .NonLazy();
}

void ColorCullingSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("colorCullingSystem", colorCullingSystem);
    archive.Field("_debugRenderer", _debugRenderer);
    archive.Field("enableDebugSurface", enableDebugSurface);
}

void ColorCullingSystemInstaller::Start()
{
    if (enableDebugSurface)
        StartRoutine(ShowDebugSurface());
}

Engine::Routine ColorCullingSystemInstaller::ShowDebugSurface()
{
    co_await Engine::WaitForSeconds{DebugSurfaceDelay};
    // Both are looked up after the wait, not before it, since either may come into being or be
    // destroyed meanwhile.
    Engine::MeshRenderer* renderer = _debugRenderer.Get();
    ColorCullingSystem* system = ColorCullingSystem::Instance;
    if (renderer == nullptr || system == nullptr)
    {
        Engine::Log::Warning("[ColorCullingSystemInstaller] No debug renderer or culling system to show the surface");
        co_return;
    }
    renderer->GetMaterial()->SetTexture("_BaseMap", system->CullingSurface());
}
