/*
 * Turns the modifier reference from scene data into a container binding to that same instance.
 */
#include "Actors/Pathfinding/PathfindingFunnelModifierInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PathfindingFunnelModifierInstaller)

void PathfindingFunnelModifierInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_funnelModifier", _funnelModifier);
}

void PathfindingFunnelModifierInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!_funnelModifier)
    {
        Engine::Log::Error("[PathfindingFunnelModifierInstaller] No funnel modifier is set on '{}'",
                           GetGameObject().GetName());
        // Nothing is bound in this case; a PathCalculator without an injected modifier searches
        // the scene for one.
        return;
    }
    container.Bind<Platform::FunnelModifier>().FromInstance(*_funnelModifier).NonLazy();
}
