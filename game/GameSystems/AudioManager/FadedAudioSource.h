#pragma once
// A looping sound that fades in while IsPlaying is set and out when it is cleared, on a source
// borrowed from the audio manager's pool (released when faded out, borrowed again when needed).
// Volume and pitch glide to the values asked for. On engines, sirens and other steady sounds;
// updated every frame; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class FadedAudioSource final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager& audioManager) { _audioManager = &audioManager; }

    // Ignored while no source is in use.
    void SetVolume(float volume);
    void SetPitch(float pitch);

    Velmora::Audio::SoundPtr Sound;
    float FadeTime = 0.25f; // seconds from silence to full
    // Set to fade in, clear to fade out.
    bool IsPlaying = true;

    bool HasSource() const { return _isAudiosourceExists; }
    Engine::AudioSource* CurrentSource() const { return _source.Get(); }
    float Progress() const { return _progress; }

    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    bool _isAudiosourceExists = false;
    float _progress = 0.0f; // 0..1
    Engine::Ref<Engine::AudioSource> _source;
    float _volumeDesired = 1.0f;
    float _pitchDesired = 1.0f;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
