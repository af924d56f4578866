/*
 * Hands the PauseLogic referenced in scene data to the container, so Serialize must have filled
 * the reference before InstallBindings runs. With none set, it logs the object's name and binds
 * nothing.
 */
#include "GameSystems/PauseMenu/PauseLogicInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PauseLogicInstaller)

void PauseLogicInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("pauseLogic", pauseLogic);
}

void PauseLogicInstaller::InstallBindings(Engine::DiContainer& container)
{
    if (!pauseLogic)
    {
        Engine::Log::Error("[PauseLogicInstaller] No PauseLogic is set on '{}'", GetGameObject().GetName());
        return;
    }
    container.Bind<PauseLogic>().FromInstance(*pauseLogic).NonLazy();
}
