/*
 * Fades a megaphone's sound to a volume that depends on the wanted level. OnEnable subscribes to
 * level changes, OnWantedLevelChanged picks a volume and a duration, and ChangeVolume starts the
 * tween that switches source and waves on or off around the fade. Construct has to run before
 * OnEnable, or nothing is subscribed. One tween handle is shared by all fades, so a new one can
 * replace the old.
 */
#include "Police/Atmosphere/MegaphoneLogic.h"

#include "Police/Wanted/WantedSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(MegaphoneLogic)

void MegaphoneLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_audioSource", _audioSource);
    archive.Field("_particleSystem", _particleSystem);
}

void MegaphoneLogic::Start()
{
    if (Engine::AudioSource* source = _audioSource.Get())
    {
        // Silent and switched off until the first fade that leads to a volume above zero.
        source->SetVolume(0.0f);
        source->SetEnabled(false);
    }
}

void MegaphoneLogic::OnEnable()
{
    if (_wantedSystem != nullptr)
        _wantedSubscription = _wantedSystem->OnWantedLevelChanged.Subscribe(
            [this](int previous, int current) { OnWantedLevelChanged(previous, current); });
}

void MegaphoneLogic::OnDisable()
{
    _wantedSubscription.Reset();
}

void MegaphoneLogic::OnDestroy()
{
    // Its callbacks hold references of their own, but the tween has no purpose once the component
    // is gone.
    _volumeChangeTween.Kill();
}

void MegaphoneLogic::OnWantedLevelChanged(int, int newLevel)
{
    // Only the new level counts, so a drop from five to four stars lowers the sound from 0.3 to
    // 0.15 instead of ending it.
    if (newLevel <= 3)
        ChangeVolume(0.0f, 1.0f);
    else if (newLevel == 4)
        ChangeVolume(0.15f, 0.25f);
    else
        ChangeVolume(0.3f, 0.25f);
}

void MegaphoneLogic::ChangeVolume(float volume, float duration)
{
    Engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr)
        return;
    // Two running fades would both write the volume in the same frame.
    if (_volumeChangeTween.IsActive() && _volumeChangeTween.IsPlaying())
        _volumeChangeTween.Kill();
    // The callbacks run later, when the source may be gone, so they capture references they can
    // test instead of the raw pointer.
    Engine::Ref<Engine::AudioSource> sourceRef(source);
    Engine::Ref<Engine::ParticleSystem> waves = _particleSystem;
    _volumeChangeTween = GetRuntime()
                             .Tweens()
                             .To([sourceRef] { return sourceRef ? sourceRef->GetVolume() : 0.0f; },
                                 [sourceRef](float value)
                                 {
                                     if (sourceRef)
                                         sourceRef->SetVolume(value);
                                 },
                                 volume, duration)
                             .SetDelay(Engine::Random::Range(0.0f, 0.5f))
                             .SetTarget(this)
                             .OnStart(
                                 [sourceRef, waves, volume]
                                 {
                                     if (!sourceRef)
                                         return;
                                     // From silence to 0.15 the volume is below 0.1, so sound and
                                     // waves start. From 0.15 to 0.3 it is not, so the loop plays
                                     // on without starting over, and as the target is above zero
                                     // the other branch is passed over too.
                                     if (volume > 0.0f && sourceRef->GetVolume() < 0.1f)
                                     {
                                         sourceRef->SetEnabled(true);
                                         sourceRef->Play();
                                         if (waves)
                                             waves->Play(true);
                                     }
                                     // Louder while already heard (four to five stars) the waves go on; they stop only
                                     // as the sound fades out.
                                     else if (volume <= 0.0f && waves)
                                         waves->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
                                 })
                             .OnComplete(
                                 [sourceRef, volume]
                                 {
                                     // Switching off waits for the end of the fade, or the sound
                                     // would be cut short. The exact comparison works because
                                     // `volume` is the target as passed in, a literal zero from
                                     // OnWantedLevelChanged, and not a value computed by the
                                     // tween.
                                     if (sourceRef && volume == 0.0f)
                                     {
                                         sourceRef->Stop();
                                         sourceRef->SetEnabled(false);
                                     }
                                 });
}
