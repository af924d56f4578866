#pragma once
// Binds the scene's voice-line manager: a new instance of the `_actorVoicelineManager` template under this
// installer's object, made when the container starts so every mouth and state is injected with it.
// Main thread only.

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class VoicelineInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::AssetPath _actorVoicelineManager{"templates/ActorVoicelineManager"};
};
