#pragma once
// Scores the police chase: a star sound each time the wanted stars go up, and battle tracks (one
// per star count) crossfaded on two looping sources of its own, each new track starting where the
// one it replaces had got to. Track changes queue and play one after another; a drop to no stars
// or turning the music off fades to silence; the player's death fades out at once. Fades run in
// game time as routines of this component. Sits on the town's music object; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IPlayerDeathSource.h"
#include "GameSystems/AudioManager/IWantedLevelSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <deque>
#include <functional>
#include <vector>

class BattleMusicController final : public Engine::Behaviour
{
public:
    // The wanted level and the player's health may be absent (a scene without them stays silent).
    void Construct(IWantedLevelSource* wantedSystem, IPlayerDeathSource* playerHealth,
                   Velmora::Audio::AudioManager& audioManager);

    void OnWantedLevelChanged(int prevStar, int newStar);
    void TurnOnMusic();
    void TurnOffMusic();
    // Both primary buttons going down together flips the music on or off.
    void OnPrimaryButtonsChanged(bool leftPressed, bool rightPressed);
    // Fades out at once, outside the queue; the fade it interrupts, if any, stops.
    void FadeOutToSilence();
    void CrossfadeToClip(Engine::AudioClipPtr newClip);

    bool IsMusicOn() const { return _isMusicOn; }
    bool IsProcessingQueue() const { return _isProcessingQueue; }
    bool IsFading() const { return static_cast<bool>(_crossfadeCoroutine); }
    Engine::AudioSource* ActiveSource() const { return _activeSource.Get(); }
    Engine::AudioSource* InactiveSource() const { return _inactiveSource.Get(); }

    void OnEnable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    static constexpr float CrossfadePeakVolume = 0.85f;

private:
    void StartFadeOut();
    void StartQueue();
    const Velmora::Audio::SoundPtr* StarSound(int stars) const;
    Engine::Routine QueueRoutine();
    Engine::Routine CrossfadeRoutine(Engine::AudioClipPtr newClip);
    Engine::Routine FadeOutRoutine();

    Engine::Ref<Engine::AudioSource> source1;
    Engine::Ref<Engine::AudioSource> source2;
    std::vector<Engine::AudioClipPtr> battleMusicClips; // entry i is the track for i + 1 stars
    float crossfadeDuration = 1.0f;                     // seconds
    float fadeOutDuration = 2.0f;                       // seconds
    Engine::Ref<Engine::AudioSource> _activeSource;
    Engine::Ref<Engine::AudioSource> _inactiveSource;
    Engine::RoutineHandle _crossfadeCoroutine;
    std::deque<std::function<void()>> _crossfadeQueue;
    bool _isProcessingQueue = false;
    Engine::RoutineHandle _queueRoutine;
    Velmora::Audio::SoundPtr oneStarClip;
    Velmora::Audio::SoundPtr twoStarClip;
    Velmora::Audio::SoundPtr threeStarClip;
    Velmora::Audio::SoundPtr fourStarClip;
    Velmora::Audio::SoundPtr fiveStarClip;
    bool _isLeftPressed = false;
    bool _isRightPressed = false;
    bool _isMusicOn = true;

    // The wanted system and the player's health are scene objects that may be torn down first.
    Engine::InterfaceRef<IWantedLevelSource> _wantedSystem;
    Engine::InterfaceRef<IPlayerDeathSource> _playerHealth;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::ScopedConnection _wantedConnection;
    Engine::ScopedConnection _deathConnection;
    bool _subscribed = false;
};
