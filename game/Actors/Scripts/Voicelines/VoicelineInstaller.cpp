/*
 * Puts one shared voice-line manager into the container, built from a template path that can be
 * set in serialized data.
 */
#include "Actors/Scripts/Voicelines/VoicelineInstaller.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"

#include "engine/di/DiContainer.h"

BIRDTOWN_REGISTER_COMPONENT(VoicelineInstaller)

void VoicelineInstaller::Serialize(Engine::Archive& archive)
{
    archive.Field("_actorVoicelineManager", _actorVoicelineManager);
}

void VoicelineInstaller::InstallBindings(Engine::DiContainer& container)
{
    // AsSingle gives every injection the same instance; NonLazy builds it even if nothing asks for
    // it.
    container.Bind<ActorVoicelineManager>()
        .FromComponentInNewTemplate(_actorVoicelineManager.Path)
        .UnderTransform(&GetTransform())
        .AsSingle()
        .NonLazy();
}
