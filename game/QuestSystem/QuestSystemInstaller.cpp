/*
 * Binds the scene's NewQuestSystem, taken from a serialised reference, so that everything
 * resolving that type gets this one instance.
 */
#include "QuestSystem/QuestSystemInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(QuestSystemInstaller)

void QuestSystemInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_newQuestSystem", _newQuestSystem);
}

void QuestSystemInstaller::InstallBindings(Engine::DiContainer& container)
{
    // Without a reference nothing is bound, and the error names the installer's object.
    if (NewQuestSystem* system = _newQuestSystem.Get())
        container.Bind<NewQuestSystem>().FromInstance(*system).NonLazy();
    else
        Engine::Log::Error("[QuestSystemInstaller] No quest system is set on the installer '{}'",
                           GetGameObject().GetName());
}
