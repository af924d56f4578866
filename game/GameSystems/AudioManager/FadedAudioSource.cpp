/*
 * Borrows a source in Update while IsPlaying is set, moves _progress between 0 and 1, and lets the
 * source go once it is back at 0. The output volume is _volume * _progress, so a fade and a change
 * asked for through SetVolume do not disturb each other. _isAudiosourceExists is kept apart from
 * _source so that a source which vanished can be told from one never borrowed.
 */
#include "GameSystems/AudioManager/FadedAudioSource.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(FadedAudioSource)

namespace
{
float MoveTowards(float current, float target, float maxDelta)
{
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
} // namespace

void FadedAudioSource::Serialize(Engine::Archive& archive)
{
    archive.Field("Sound", Sound);
    archive.Field("FadeTime", FadeTime);
    archive.Field("IsPlaying", IsPlaying);
}

void FadedAudioSource::SetVolume(float volume)
{
    if (_isAudiosourceExists)
        _volumeDesired = volume;
}

void FadedAudioSource::SetPitch(float pitch)
{
    if (_isAudiosourceExists)
        _pitchDesired = pitch;
}

void FadedAudioSource::Update()
{
    // The pooled source was taken back (its sound ended or the pool went away): borrow anew.
    if (_isAudiosourceExists && !_source)
        _isAudiosourceExists = false;

    // With FadeTime 0.25 and a frame of 0.05 s, d is 0.2 and a full fade takes five frames;
    // FadeTime 0 gives 1 and finishes in one.
    float d = FadeTime > 0.0f ? GetWorld().GetTime().DeltaTime() / FadeTime : 1.0f;
    if (IsPlaying && !_isAudiosourceExists && Sound != nullptr && _audioManager != nullptr)
    {
        Engine::AudioSource* source = _audioManager->PlaySound(Sound, GetTransform().GetPosition(), &GetTransform());
        if (source != nullptr)
        {
            source->SetLoop(true);
            _source = source;
            _isAudiosourceExists = true;
            // The new source's own values become both current and desired, so volume and pitch
            // requests made for an earlier source do not carry over.
            _volumeDesired = _volume = source->GetVolume();
            _pitchDesired = _pitch = source->GetPitch();
        }
    }

    if (IsPlaying)
    {
        if (_progress < 1.0f)
            _progress = std::min(_progress + d, 1.0f);
    }
    else
    {
        if (_progress > 0.0f)
            _progress = std::max(_progress - d, 0.0f);
        // The clamp above ends at exactly 0, so comparing with == is reliable here.
        if (_progress == 0.0f && _isAudiosourceExists)
        {
            if (Engine::AudioSource* source = _source.Get())
            {
                source->SetLoop(false);
                source->Stop();
                source->SetVolume(0.0f);
            }
            _source = nullptr;
            _isAudiosourceExists = false;
            return;
        }
    }

    _pitch = MoveTowards(_pitch, _pitchDesired, d);
    _volume = MoveTowards(_volume, _volumeDesired, d);

    if (Engine::AudioSource* source = _isAudiosourceExists ? _source.Get() : nullptr)
    {
        source->SetVolume(_volume * _progress);
        source->SetPitch(_pitch);
    }
}
