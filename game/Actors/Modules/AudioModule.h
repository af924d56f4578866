#pragma once
// Gives the actor's states the game's audio manager to play their sounds through. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

namespace Velmora::Audio
{
class AudioManager;
}

class AudioModule final : public Velmora::Actors::ActorModuleOf<AudioModule>
{
public:
    // Optional so that actors also live in scenes without sound.
    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }
    void InitializeModule() override {}
    Velmora::Audio::AudioManager* AudioManager() const { return _audioManager; }

private:
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
