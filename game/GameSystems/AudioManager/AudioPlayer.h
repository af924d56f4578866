#pragma once
// A playlist on its own audio source: from a random clip it plays the clips in order, wrapping
// round, until stopped. On radios and street musicians; main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

class AudioPlayer final : public Engine::Behaviour
{
public:
    void Play();
    void Stop();

    int32_t CurrentClip() const { return _clipID; }
    bool IsPlaying() const { return _isPlaying; }

    void Awake() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void PlayCurrent();

    Engine::Ref<Engine::AudioSource> Source;
    std::vector<Engine::AudioClipPtr> Clips;
    bool PlayOnAwake = true;
    int32_t _clipID = 0;
    bool _isPlaying = false;
};
