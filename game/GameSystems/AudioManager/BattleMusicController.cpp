/*
 * Turns wanted-level changes and button presses into a queue of fades between two looping sources.
 * Each queued action starts one fade routine and stores its handle in _crossfadeCoroutine;
 * QueueRoutine goes on only when that handle is empty, so every exit of a fade routine has to
 * clear it. The active and inactive references trade places at the end of a crossfade, which
 * leaves the silent source free for the next track. Construct has to run before the first
 * OnEnable, since the event subscriptions are made there, once.
 */
#include "GameSystems/AudioManager/BattleMusicController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(BattleMusicController)

using Engine::AudioSource;

void BattleMusicController::Serialize(Engine::Archive& archive)
{
    archive.Field("source1", source1);
    archive.Field("source2", source2);
    archive.Field("battleMusicClips", battleMusicClips);
    archive.Field("crossfadeDuration", crossfadeDuration);
    archive.Field("fadeOutDuration", fadeOutDuration);
    archive.Field("oneStarClip", oneStarClip);
    archive.Field("twoStarClip", twoStarClip);
    archive.Field("threeStarClip", threeStarClip);
    archive.Field("fourStarClip", fourStarClip);
    archive.Field("fiveStarClip", fiveStarClip);
}

void BattleMusicController::Construct(IWantedLevelSource* wantedSystem, IPlayerDeathSource* playerHealth,
                                      Velmora::Audio::AudioManager& audioManager)
{
    _wantedSystem = wantedSystem;
    _playerHealth = playerHealth;
    _audioManager = &audioManager;
}

void BattleMusicController::OnEnable()
{
    // Subscribed once for the controller's life: enabling again must not double every change.
    if (!_subscribed)
    {
        _subscribed = true;
        if (_wantedSystem)
            _wantedConnection = _wantedSystem->WantedLevelChanged().Subscribe(
                [this](int prevStar, int newStar) { OnWantedLevelChanged(prevStar, newStar); });
        else
            Engine::Log::Warning("[BattleMusicController] No wanted level to follow; the battle music stays silent");
        if (_playerHealth)
            _deathConnection = _playerHealth->PlayerDied().Subscribe([this] { FadeOutToSilence(); });
    }
    // Both sources start at volume 0, and only a crossfade raises them.
    for (AudioSource* source : {source1.Get(), source2.Get()})
        if (source != nullptr)
        {
            source->SetLoop(true);
            source->SetVolume(0.0f);
        }
    _activeSource = source1;
    _inactiveSource = source2;
}

void BattleMusicController::OnDestroy()
{
    _wantedConnection.Reset();
    _deathConnection.Reset();
    _wantedSystem.Reset();
    _playerHealth.Reset();
}

const Velmora::Audio::SoundPtr* BattleMusicController::StarSound(int stars) const
{
    switch (stars)
    {
    case 1:
        return &oneStarClip;
    case 2:
        return &twoStarClip;
    case 3:
        return &threeStarClip;
    case 4:
        return &fourStarClip;
    case 5:
        return &fiveStarClip;
    default:
        return nullptr;
    }
}

void BattleMusicController::OnWantedLevelChanged(int prevStar, int newStar)
{
    // The wanted level announces every set, also of the same count: the track and sound stay.
    if (prevStar == newStar)
        return;
    // The star sound comes before the music switch is tested, so it is asked for with the music
    // off too. A drop from 3 to 2 stars asks for none but still changes the track.
    if (newStar > prevStar && _audioManager != nullptr)
    {
        const Velmora::Audio::SoundPtr* sound = StarSound(newStar);
        _audioManager->PlaySound(sound != nullptr ? *sound : nullptr, GetTransform().GetPosition(), &GetTransform());
    }
    if (!_isMusicOn)
        return;
    if (newStar == 0)
        _crossfadeQueue.push_back([this] { StartFadeOut(); });
    else if (newStar > 0 && newStar <= static_cast<int>(battleMusicClips.size()))
    {
        // Star counts start at 1, so 3 stars take battleMusicClips[2]. A count beyond the list
        // queues nothing, and the track that is playing goes on.
        Engine::AudioClipPtr clip = battleMusicClips[static_cast<size_t>(newStar - 1)];
        _crossfadeQueue.push_back([this, clip] { CrossfadeToClip(clip); });
    }
    StartQueue();
}

void BattleMusicController::TurnOnMusic()
{
    // Passing 0 as the previous count makes the current one look like a rise: 2 stars ask for the
    // second star sound and queue battleMusicClips[1], while 0 stars return early as no change.
    // _isMusicOn must already be set, or no track is queued.
    OnWantedLevelChanged(0, _wantedSystem ? _wantedSystem->CurrentStars() : 0);
}

void BattleMusicController::TurnOffMusic()
{
    // Pending track changes are dropped so that none starts after the fade-out; a fade the queue
    // is already running ends first.
    _crossfadeQueue.clear();
    _crossfadeQueue.push_back([this] { StartFadeOut(); });
    StartQueue();
}

void BattleMusicController::OnPrimaryButtonsChanged(bool leftPressed, bool rightPressed)
{
    // Only the step from not both to both counts, so holding the buttons does not flip again until
    // one has been released.
    bool bothNow = leftPressed && rightPressed;
    bool bothBefore = _isLeftPressed && _isRightPressed;
    _isLeftPressed = leftPressed;
    _isRightPressed = rightPressed;
    if (!bothNow || bothBefore)
        return;
    _isMusicOn = !_isMusicOn;
    if (_isMusicOn)
        TurnOnMusic();
    else
        TurnOffMusic();
}

void BattleMusicController::StartQueue()
{
    // A queue routine stopped with its object (deactivation) no longer processes anything.
    if (_isProcessingQueue && GetRuntime().Routines().IsRunning(_queueRoutine))
        return;
    // The flag may still be true from a routine that was stopped midway. On an inactive object the
    // entries stay queued until a later call finds it active.
    _isProcessingQueue = false;
    if (!GetGameObject().ActiveInHierarchy())
        return;
    _queueRoutine = StartRoutine(QueueRoutine());
}

Engine::Routine BattleMusicController::QueueRoutine()
{
    _isProcessingQueue = true;
    while (!_crossfadeQueue.empty())
    {
        // Taken out of the queue before it runs, so TurnOffMusic can clear the queue while this
        // action's fade is still going.
        std::function<void()> action = std::move(_crossfadeQueue.front());
        _crossfadeQueue.pop_front();
        action();
        while (_crossfadeCoroutine)
            co_await Engine::WaitForNextFrame{};
    }
    _isProcessingQueue = false;
}

void BattleMusicController::CrossfadeToClip(Engine::AudioClipPtr newClip)
{
    Engine::RoutineHandle handle = StartRoutine(CrossfadeRoutine(std::move(newClip)));
    // A fade that finished inside its first step has already cleared the handle.
    _crossfadeCoroutine = GetRuntime().Routines().IsRunning(handle) ? handle : Engine::RoutineHandle{};
}

void BattleMusicController::StartFadeOut()
{
    Engine::RoutineHandle handle = StartRoutine(FadeOutRoutine());
    // Storing the handle of a finished routine would keep IsFading true and the queue waiting, as
    // that routine can no longer clear it.
    _crossfadeCoroutine = GetRuntime().Routines().IsRunning(handle) ? handle : Engine::RoutineHandle{};
}

void BattleMusicController::FadeOutToSilence()
{
    // Two fades on the same sources would fight; the death fade takes over.
    if (_crossfadeCoroutine)
        StopRoutine(_crossfadeCoroutine);
    _crossfadeCoroutine = {};
    StartFadeOut();
}

Engine::Routine BattleMusicController::CrossfadeRoutine(Engine::AudioClipPtr newClip)
{
    AudioSource* active = _activeSource.Get();
    AudioSource* inactive = _inactiveSource.Get();
    if (active == nullptr || inactive == nullptr)
    {
        Engine::Log::Error("[BattleMusicController] Both music sources must be set on '{}'", GetGameObject().GetName());
        _crossfadeCoroutine = {};
        co_return;
    }
    float t = active->IsPlaying() ? active->GetTime() : 0.0f;
    inactive->SetClip(newClip);
    inactive->SetTime(t);
    inactive->Play();
    float startVolume = active->GetVolume();
    float elapsed = 0.0f;
    while (elapsed < crossfadeDuration)
    {
        elapsed += GetRuntime().GetTime().DeltaTime();
        // With a duration of 1 s and the active source starting at 1, half a second in gives k =
        // 0.5 and volumes of 0.5 and 0.425. A duration of 0 skips the loop, so nothing is divided
        // by it.
        float k = std::clamp(elapsed / crossfadeDuration, 0.0f, 1.0f);
        active->SetVolume(startVolume * (1.0f - k));
        inactive->SetVolume(CrossfadePeakVolume * k);
        co_await Engine::WaitForNextFrame{};
        // The sources can vanish during the wait, and active and inactive are raw pointers, so the
        // references are tested before those are used again.
        if (!_activeSource || !_inactiveSource)
        {
            _crossfadeCoroutine = {};
            co_return;
        }
    }
    active->SetVolume(0.0f);
    inactive->SetVolume(1.0f);
    active->Stop();
    std::swap(_activeSource, _inactiveSource);
    _crossfadeCoroutine = {};
}

Engine::Routine BattleMusicController::FadeOutRoutine()
{
    AudioSource* active = _activeSource.Get();
    if (active == nullptr)
    {
        _crossfadeCoroutine = {};
        co_return;
    }
    // Normally only the active source sounds; after an interrupted crossfade both do.
    AudioSource* rising = _inactiveSource.Get();
    if (rising != nullptr && !rising->IsPlaying())
        rising = nullptr;
    float startVolume = active->GetVolume();
    float risingStart = rising != nullptr ? rising->GetVolume() : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < fadeOutDuration)
    {
        elapsed += GetRuntime().GetTime().DeltaTime();
        // With a duration of 2 s, half a second in gives keep = 0.75: a source that began at 1 is
        // at 0.75, one caught rising at 0.4 is at 0.3.
        float keep = 1.0f - std::clamp(elapsed / fadeOutDuration, 0.0f, 1.0f);
        active->SetVolume(startVolume * keep);
        if (rising != nullptr)
            rising->SetVolume(risingStart * keep);
        co_await Engine::WaitForNextFrame{};
        if (!_activeSource || (rising != nullptr && !_inactiveSource))
        {
            _crossfadeCoroutine = {};
            co_return;
        }
    }
    active->SetVolume(0.0f);
    active->Stop();
    if (rising != nullptr)
    {
        rising->SetVolume(0.0f);
        rising->Stop();
    }
    _crossfadeCoroutine = {};
}
