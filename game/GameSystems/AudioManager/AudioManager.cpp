/*
 * Lends pooled audio sources to sounds and takes them back. Each play passes through TakeSource,
 * gets a number from BeginPlay and is then run by a routine that starts the source, waits for its
 * end and calls Release. A loop can be stopped and its source lent out again while its routine is
 * suspended, so routines compare their number with _currentPlay after waiting and leave the source
 * alone if it no longer matches.
 */
#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::Audio
{

BIRDTOWN_REGISTER_COMPONENT(AudioManager)

using Engine::AudioSource;
using Engine::Transform;
using Engine::Vector3;

void AudioManager::Serialize(Engine::Archive& archive)
{
    archive.Field("AudioMixerGroup", _audioMixerGroupReference);
    archive.Field("AudioSourcesBufferCount", _audioSourcesBufferCount);
}

void AudioManager::Awake()
{
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(GetRuntime());
    if (!_audioMixerGroupReference.Empty())
        _audioMixerGroup = audio.ResolveGroup(_audioMixerGroupReference);
    // A negative count is treated as 0, which leaves an empty pool and makes every play request
    // return without a sound.
    int count = std::max(0, _audioSourcesBufferCount);
    _allSources.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        Engine::GameObject& child = GetScene().CreateGameObject("Sound Source " + std::to_string(i), &GetTransform());
        auto* source = child.AddComponent<AudioSource>();
        source->SetSpatialize(true);
        source->SetPlayOnAwake(false);
        source->SetLoop(false);
        source->SetSpatialBlend(1.0f);
        source->SetVolume(0.0f);
        // Idle sources stay disabled; the play routines enable them just before Play and Release
        // disables them again.
        source->SetEnabled(false);
        _allSources.push_back(source);
        _freeAudioSources.push_back(source);
    }
}

void AudioManager::OnDestroy()
{
    for (AudioSource* source : _allSources)
    {
        source->Stop();
        Engine::Object::Destroy(&source->GetGameObject());
    }
    _allSources.clear();
    _freeAudioSources.clear();
    _busyAudioSources.clear();
    _busyLoopAudioSources.clear();
    // With no numbers left, StillPlaying is false for every play, so a routine that resumed would
    // stop at its next check.
    _currentPlay.clear();
}

// An empty pool drops the sound silently, while a null sound or one without clips is logged. The
// source leaves the queue only after all the checks, so a refused request never costs the pool a
// source.
AudioSource* AudioManager::TakeSource(const SoundPtr& sound)
{
    if (_freeAudioSources.empty())
        return nullptr;
    if (sound == nullptr)
    {
        Engine::Log::Error("[AudioManager] Tried to play a null sound.");
        return nullptr;
    }
    if (sound->Clips().empty())
    {
        // Playing anyway would repeat whatever the pooled source played last.
        Engine::Log::Error("[AudioManager] Sound '{}' has no clips.", sound->AssetPath());
        return nullptr;
    }
    AudioSource* source = _freeAudioSources.front();
    _freeAudioSources.pop_front();
    sound->SetupAudioSource(*source);
    return source;
}

// Numbers start at 1 and are not reused. If play 7 is stopped and play 8 takes the same source,
// the routine of play 7 finds 8 in the map and backs off.
uint64_t AudioManager::BeginPlay(AudioSource& source)
{
    uint64_t play = ++_nextPlay;
    _currentPlay[&source] = play;
    return play;
}

bool AudioManager::StillPlaying(const AudioSource& source, uint64_t play) const
{
    auto it = _currentPlay.find(&source);
    return it != _currentPlay.end() && it->second == play;
}

// The caller must first remove the source from its busy collection, as this handles only the
// number and the free queue. Joining at the back while TakeSource takes from the front is what
// hands out the longest-idle source first.
void AudioManager::Release(AudioSource& source)
{
    source.Stop();
    source.SetEnabled(false);
    _currentPlay.erase(&source);
    _freeAudioSources.push_back(&source);
}

AudioSource* AudioManager::PlaySound(const SoundPtr& sound, const Vector3& position, Transform* parent)
{
    if (parent == nullptr)
        return PlaySound(sound, position);
    AudioSource* source = TakeSource(sound);
    if (source == nullptr)
        return nullptr;
    uint64_t play = BeginPlay(*source);
    StartRoutine(PlayAudioSourceParent(source, position, parent, false, play));
    return source;
}

AudioSource* AudioManager::PlaySound(const SoundPtr& sound, Transform& parent)
{
    return PlaySound(sound, parent.GetPosition(), &parent);
}

void AudioManager::PlaySound(const SoundPtr& sound, Transform& parent, float delay)
{
    // A Ref instead of a plain reference, because the object may be destroyed during the delay.
    Engine::Ref<Transform> target(parent);
    GetRuntime()
        .Tweens()
        .DelayedCall(
            delay,
            [this, sound, target]
            {
                // The object that was to make the sound is gone: nothing to follow, nothing to play.
                if (Transform* t = target.Get())
                    PlaySound(sound, t->GetPosition(), t);
            },
            true)
        .SetLink(LifeToken());
}

AudioSource* AudioManager::PlaySound(const SoundPtr& sound, const Vector3& position)
{
    AudioSource* source = TakeSource(sound);
    if (source == nullptr)
        return nullptr;
    uint64_t play = BeginPlay(*source);
    StartRoutine(PlayAudioSourceWorld(source, position, play));
    return source;
}

void AudioManager::PlaySound(const SoundPtr& sound, const Vector3& position, float delay)
{
    // The sound and position are captured by copy, since the caller's arguments may be gone when
    // the call runs. The pool is checked at that moment, not now, so a source free today may be
    // taken by then. The link ties the pending call to this manager's life.
    GetRuntime()
        .Tweens()
        .DelayedCall(
            delay, [this, sound, position] { PlaySound(sound, position); }, true)
        .SetLink(LifeToken());
}

AudioSource* AudioManager::PlayLoopingSound(const SoundPtr& sound, Transform& audioTransform)
{
    if (_freeAudioSources.empty())
        return nullptr;
    // A null sound skips this test so that TakeSource can report it, even when the object already
    // has a loop.
    if (sound != nullptr && _busyLoopAudioSources.contains(audioTransform.GetGameObject().GetInstanceID()))
        return nullptr; // one loop per object; the first keeps playing
    AudioSource* source = TakeSource(sound);
    if (source == nullptr)
        return nullptr;
    // Set after TakeSource has applied the sound's own settings, so that this choice has the last
    // word.
    source->SetLoop(true);
    uint64_t play = BeginPlay(*source);
    StartRoutine(PlayAudioSourceParent(source, audioTransform.GetPosition(), &audioTransform, true, play));
    return source;
}

void AudioManager::StopLoopingSound(Transform& audioTransform)
{
    auto it = _busyLoopAudioSources.find(audioTransform.GetGameObject().GetInstanceID());
    if (it == _busyLoopAudioSources.end())
        return;
    AudioSource* source = it->second;
    // Removed at once rather than by the routine, so a new loop can start on the same object
    // straight away. The old routine wakes later, finds its number gone and touches neither entry
    // nor source.
    _busyLoopAudioSources.erase(it);
    source->SetLoop(false);
    Release(*source);
}

void AudioManager::SetGlobalVolume(float volume)
{
    if (_audioMixerGroup == nullptr)
    {
        Engine::Log::Error("[AudioManager] No mixer group is set, so there is no master volume to change.");
        return;
    }
    // Maps volume to decibels in a straight line: 0.5 gives 0.5 * 80 - 80 = -40 dB, 1.5 is limited
    // to 1 and gives 0 dB, and anything negative gives -80 dB.
    float decibels = volume < 0.0f ? -80.0f : std::min(volume, 1.0f) * 80.0f - 80.0f;
    if (!_audioMixerGroup->Mixer().SetFloat("MasterVolume", decibels))
        Engine::Log::Error("[AudioManager] Mixer '{}' exposes no \"MasterVolume\".", _audioMixerGroup->Mixer().Name());
}

// Serves both loops and one-shots that follow an object; isLooping decides which busy collection
// holds the source and which is cleaned up at the end.
Engine::Routine AudioManager::PlayAudioSourceParent(AudioSource* source, Vector3 position,
                                                    Engine::Ref<Transform> parent, bool isLooping, uint64_t play)
{
    // The key is fixed now: the parent may be gone by the time the loop ends.
    int loopKey = parent ? parent->GetGameObject().GetInstanceID() : 0;
    if (isLooping)
        _busyLoopAudioSources[loopKey] = source;
    else
        _busyAudioSources.push_back(source);

    source->SetOutputAudioMixerGroup(_audioMixerGroup);
    source->GetTransform().SetPosition(position);
    // Keeps the offset in the parent's own frame. For an unrotated, unscaled parent at x = 10 and
    // a sound at x = 12 the offset is 2, so when the parent reaches x = 20 the sound is at 22.
    Vector3 localPosition = parent ? parent->InverseTransformPoint(position) : position;
    source->SetPlayOnAwake(true);
    co_await Engine::WaitForNextFrame{};
    // The sound starts a frame after the request, and a stop during that frame must win.
    // StopLoopingSound has then done the clean-up already.
    if (!StillPlaying(*source, play))
        co_return;

    source->SetEnabled(true);
    source->Play();
    co_await Engine::WaitForEndOfFrame{};

    // Ends when the play is over, the sound finishes or the parent is destroyed. The number is
    // tested first, so the state of a source now serving another play is not mistaken for this
    // one's.
    while (StillPlaying(*source, play) && source->IsPlaying() && parent)
    {
        source->GetTransform().SetPosition(parent->TransformPoint(localPosition));
        co_await Engine::WaitForNextFrame{};
    }
    if (!StillPlaying(*source, play))
        co_return; // released by StopLoopingSound

    if (isLooping)
    {
        auto it = _busyLoopAudioSources.find(loopKey);
        // The entry is erased only if it still names this source, so another source registered
        // under the same object is left in place.
        if (it != _busyLoopAudioSources.end() && it->second == source)
            _busyLoopAudioSources.erase(it);
    }
    else
        std::erase(_busyAudioSources, source);
    Release(*source);
}

// The same life cycle without a parent: the position is set once and not updated, and the source
// always counts as a one-shot.
Engine::Routine AudioManager::PlayAudioSourceWorld(AudioSource* source, Vector3 position, uint64_t play)
{
    _busyAudioSources.push_back(source);
    source->SetOutputAudioMixerGroup(_audioMixerGroup);
    source->GetTransform().SetPosition(position);
    source->SetPlayOnAwake(true);
    co_await Engine::WaitForNextFrame{};
    // StopLoopingSound does not reach one-shots, so the number can be missing here only because
    // OnDestroy cleared the map.
    if (!StillPlaying(*source, play))
        co_return;

    source->SetEnabled(true);
    source->Play();
    co_await Engine::WaitForEndOfFrame{};

    while (StillPlaying(*source, play) && source->IsPlaying())
        co_await Engine::WaitForNextFrame{};
    if (!StillPlaying(*source, play))
        co_return;
    // Taken off the busy list before Release, so the source is not listed as busy and free at
    // once.
    std::erase(_busyAudioSources, source);
    Release(*source);
}

} // namespace Velmora::Audio
