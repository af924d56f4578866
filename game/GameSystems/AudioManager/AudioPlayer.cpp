/*
 * Walks through a clip list on one audio source by polling: Update notices that the source has
 * stopped and moves on to the next clip. _isPlaying holds the wish to play, not the state of the
 * source, so it stays set in the gap between two clips.
 */
#include "GameSystems/AudioManager/AudioPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AudioPlayer)

void AudioPlayer::Serialize(Engine::Archive& archive)
{
    archive.Field("Source", Source);
    archive.Field("Clips", Clips);
    archive.Field("PlayOnAwake", PlayOnAwake);
}

void AudioPlayer::Awake()
{
    if (!Source)
    {
        Engine::Log::Error("[AudioPlayer] '{}' has no audio source", GetGameObject().GetName());
        return;
    }
    Source->SetLoop(false);
    if (!Clips.empty() && PlayOnAwake)
    {
        _clipID = Engine::Random::Range(0, static_cast<int>(Clips.size()));
        _isPlaying = true;
        PlayCurrent();
    }
    else
        _isPlaying = false;
}

void AudioPlayer::Update()
{
    if (!_isPlaying || Clips.empty() || !Source)
        return;
    if (!Source->IsPlaying())
    {
        // With three clips, index 2 is followed by (2 + 1) % 3 = 0.
        _clipID = (_clipID + 1) % static_cast<int32_t>(Clips.size());
        PlayCurrent();
    }
}

void AudioPlayer::Play()
{
    // Without clips there is nothing to play (and no clip to index).
    if (_isPlaying || Clips.empty() || !Source)
        return;
    // Stop leaves _clipID alone, so playing again takes up the clip that was stopped, not the next
    // one.
    PlayCurrent();
    _isPlaying = true;
}

void AudioPlayer::Stop()
{
    if (!_isPlaying)
        return;
    if (Source)
        Source->Stop();
    _isPlaying = false;
}

void AudioPlayer::PlayCurrent()
{
    Source->SetClip(Clips[static_cast<size_t>(_clipID) % Clips.size()]);
    Source->Play();
}
