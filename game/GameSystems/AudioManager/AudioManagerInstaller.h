#pragma once
// Binds the AudioManager held in scene data and the SoundCollection asset as the single
// instances of their context (the game-wide one). Main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/SoundCollection.h"

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Velmora::Audio
{

class AudioManagerInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<AudioManager> _audioManager;
    SoundCollectionPtr _soundCollection;
};

} // namespace Velmora::Audio
