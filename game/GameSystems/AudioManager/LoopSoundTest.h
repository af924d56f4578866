#pragma once
// A developers' test fixture for looped sounds on an object: it can start and stop a loop of its
// sound at its own transform, though nothing in the game calls either. Main thread only.

#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/core/Behaviour.h"

class LoopSoundTest final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager& audioManager) { _audioManager = &audioManager; }
    void Serialize(Engine::Archive& archive) override;

private:
    void StartLoop();
    void StopLoop();

    Velmora::Audio::SoundPtr _loopSound;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
