#pragma once
// Keeps a looping ambient sound on its object from its first frame until the object goes (or
// StopAmbientSound). On scene objects that hum, rustle or splash; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/core/Behaviour.h"

class AmbientAudioPlayer final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager& audioManager) { _audioManager = &audioManager; }

    void PlayAmbientSound();
    void StopAmbientSound();

    void Start() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Velmora::Audio::SoundPtr _ambientSound;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
