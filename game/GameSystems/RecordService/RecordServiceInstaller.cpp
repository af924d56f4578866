/*
 * Hands the RecordService referenced in scene data to the container, so that other services can
 * have it injected.
 */
#include "GameSystems/RecordService/RecordServiceInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(RecordServiceInstaller)

void RecordServiceInstaller::InstallBindings(Engine::DiContainer& container)
{
    RecordService* service = recordService.Get();
    if (service == nullptr)
    {
        Engine::Log::Error("[RecordServiceInstaller] '{}' has no record service set; records cannot be looked up",
                           GetGameObject().GetName());
        // Installing goes on without the binding; the log above names the object whose reference
        // needs setting.
        return;
    }
    container.Bind<RecordService>().FromInstance(*service).NonLazy();
}

void RecordServiceInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("recordService", recordService);
}
