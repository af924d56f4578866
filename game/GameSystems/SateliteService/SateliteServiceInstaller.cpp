/*
 * Publishes the scene's SateliteService through the container, which makes it available for
 * injection.
 */
#include "GameSystems/SateliteService/SateliteServiceInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SateliteServiceInstaller)

void SateliteServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    // An unset reference is logged and nothing is bound, but the rest of the install carries on.
    if (SateliteService* service = _sateliteService.Get())
        container.Bind<SateliteService>().FromInstance(*service).NonLazy();
    else
        Engine::Log::Error("[SateliteServiceInstaller] '{}' has no connectivity service set",
                           GetGameObject().GetName());
}

void SateliteServiceInstaller::Serialize(Engine::Archive& archive)
{
    // The key keeps its leading underscore, and scene data must spell it the same way for the
    // reference to be found.
    archive.Field("_sateliteService", _sateliteService);
}
