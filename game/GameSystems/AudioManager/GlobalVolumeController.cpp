/*
 * Controls the audio system's listener volume through one tween held in _fade. Death, revival and
 * Initialize go through FadeTo, while a scene load sets the volume directly. Construct must come
 * before Initialize, because FadeTo does nothing while _runtime is null.
 */
#include "GameSystems/AudioManager/GlobalVolumeController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Runtime.h"

namespace Velmora::Audio
{

void GlobalVolumeController::Construct(Engine::Runtime& runtime, ISceneLoadStartSource& sceneLoading,
                                       IPlayerDeathSource* playerHealth)
{
    _runtime = &runtime;
    _sceneLoading = &sceneLoading;
    _playerHealth = playerHealth;
    if (_playerHealth)
    {
        _died = _playerHealth->PlayerDied().Subscribe([this] { DisableAudioSmooth(); });
        // A revived bird plays on: the sound its death faded out comes back at once.
        _revived = _playerHealth->PlayerRevived().Subscribe([this] { FadeTo(1.0f, 0.0f); });
    }
    _loadStarted = _sceneLoading->SceneLoadingStarted().Subscribe([this] { DisableAudio(); });
}

GlobalVolumeController::~GlobalVolumeController()
{
    // The tween's callbacks hold the audio system, not this object, so without the kill a running
    // fade could go on changing the volume after the controller is gone.
    _fade.Kill();
}

void GlobalVolumeController::Initialize()
{
    EnableAudioSmooth();
}

void GlobalVolumeController::Dispose()
{
    _died.Reset();
    _revived.Reset();
    _loadStarted.Reset();
    _playerHealth.Reset();
    _sceneLoading = nullptr;
    // The next scene's controller owns the volume from here; a fade of ours must not fight it.
    _fade.Kill();
}

void GlobalVolumeController::EnableAudioSmooth()
{
    // From silence, the volume holds for 3 s, is at half after 4.5 s and full after 6 s.
    FadeTo(1.0f, FadeInDelaySeconds);
}

void GlobalVolumeController::DisableAudioSmooth()
{
    FadeTo(0.0f, 0.0f);
}

void GlobalVolumeController::DisableAudio()
{
    if (_runtime == nullptr)
        return;
    // Killed before the cut, or the fade's next step would overwrite the 0.
    _fade.Kill();
    Engine::AudioSystem::Of(*_runtime).SetListenerVolume(0.0f);
}

void GlobalVolumeController::FadeTo(float volume, float delay)
{
    if (_runtime == nullptr)
        return;
    _fade.Kill();
    Engine::AudioSystem& audio = Engine::AudioSystem::Of(*_runtime);
    // The fade starts from the volume the listener has, so a revive halfway through a death fade
    // from 1 climbs back from about 0.5.
    _fade = _runtime->Tweens()
                .To([&audio] { return audio.ListenerVolume(); }, [&audio](float v) { audio.SetListenerVolume(v); },
                    volume, FadeSeconds)
                .SetEase(Engine::Ease::Linear)
                .SetDelay(delay)
                .SetUpdate(Engine::TweenUpdateType::Normal, true);
}

} // namespace Velmora::Audio
