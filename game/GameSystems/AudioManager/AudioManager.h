#pragma once
// Plays the game's short sounds on a fixed pool of audio sources (children of the manager's
// object, made once when the manager is created and never more): one-shots at a place or
// following an object, delayed one-shots and loops tied to an object. A source goes back to the
// pool when its sound ends, its object disappears or its loop is stopped; the pool hands out the
// source idle longest. A caller may adjust a returned source while its sound plays, and must not
// keep it afterwards. One per game-wide context; main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

namespace Velmora::Audio
{

class AudioManager final : public Engine::Behaviour
{
public:
    // A one-shot at `position`, then following `parent` (kept at the same place in its frame).
    // Without a parent it stays where it started.
    Engine::AudioSource* PlaySound(const SoundPtr& sound, const Engine::Vector3& position, Engine::Transform* parent);
    // The same, starting at the parent's current position.
    Engine::AudioSource* PlaySound(const SoundPtr& sound, Engine::Transform& parent);
    // After `delay` seconds of real time, the same from the parent's position at that moment; nothing
    // plays when the parent is gone by then.
    void PlaySound(const SoundPtr& sound, Engine::Transform& parent, float delay);
    // A one-shot fixed at a world position.
    Engine::AudioSource* PlaySound(const SoundPtr& sound, const Engine::Vector3& position);
    // After `delay` seconds of real time, the fixed one-shot at `position`.
    void PlaySound(const SoundPtr& sound, const Engine::Vector3& position, float delay);
    // A loop following `audioTransform`, at most one per game object: a second request for the same
    // object plays nothing and returns nullptr, and the first loop keeps playing.
    Engine::AudioSource* PlayLoopingSound(const SoundPtr& sound, Engine::Transform& audioTransform);
    // Stops the loop of that transform's game object, if it has one.
    void StopLoopingSound(Engine::Transform& audioTransform);
    // 0..1 onto the mixer's "MasterVolume": 1 is 0 dB, 0 (or less) is -80 dB.
    void SetGlobalVolume(float volume);

    const std::vector<Engine::AudioSource*>& AllSources() const { return _allSources; }
    const std::deque<Engine::AudioSource*>& FreeAudioSources() const { return _freeAudioSources; }
    const std::vector<Engine::AudioSource*>& BusyAudioSources() const { return _busyAudioSources; }
    // Keyed by the instance id of the game object the loop belongs to.
    const std::unordered_map<int, Engine::AudioSource*>& BusyLoopAudioSources() const { return _busyLoopAudioSources; }
    Engine::AudioMixerGroup* GetAudioMixerGroup() const { return _audioMixerGroup; }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    // The checks every play makes, in order; the head of the free queue when it may go ahead.
    Engine::AudioSource* TakeSource(const SoundPtr& sound);
    void Release(Engine::AudioSource& source);
    Engine::Routine PlayAudioSourceParent(Engine::AudioSource* source, Engine::Vector3 position,
                                          Engine::Ref<Engine::Transform> parent, bool isLooping, uint64_t play);
    Engine::Routine PlayAudioSourceWorld(Engine::AudioSource* source, Engine::Vector3 position, uint64_t play);
    uint64_t BeginPlay(Engine::AudioSource& source);
    bool StillPlaying(const Engine::AudioSource& source, uint64_t play) const;

    Engine::AudioMixerGroupReference _audioMixerGroupReference;
    Engine::AudioMixerGroup* _audioMixerGroup = nullptr;
    int32_t _audioSourcesBufferCount = 30;
    std::vector<Engine::AudioSource*> _allSources;
    std::deque<Engine::AudioSource*> _freeAudioSources;
    std::vector<Engine::AudioSource*> _busyAudioSources;
    std::unordered_map<int, Engine::AudioSource*> _busyLoopAudioSources;
    // The play each source is serving; a routine whose play is over leaves the source alone.
    std::unordered_map<const Engine::AudioSource*, uint64_t> _currentPlay;
    uint64_t _nextPlay = 0;
};

} // namespace Velmora::Audio
