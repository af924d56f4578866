/*
 * Turns all propellers from one endless tween and starts the rotor sound through a second, delayed
 * one. InitializeModule builds the turning tween, enabling and disabling both go through Toggle,
 * and OnDestroy kills the two tweens.
 */
#include "Police/Drones/DronePropellers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(DronePropellers)

void DronePropellers::Serialize(Engine::Archive& archive)
{
    archive.Field("_propellerAnimationDuration", _propellerAnimationDuration);
    archive.Field("_propellers", _propellers);
    archive.Field("_audioSource", _audioSource);
    archive.Field("_minMaxPitch", _minMaxPitch);
    archive.Field("_minMaxSoundOffset", _minMaxSoundOffset);
}

void DronePropellers::InitializeModule()
{
    _restRotations.clear();
    // A missing propeller still gets an entry, because Spin pairs the two lists by index.
    for (const Engine::Ref<Engine::Transform>& propeller : _propellers)
        _restRotations.push_back(propeller ? propeller->GetLocalRotation() : Engine::Quaternions::Identity);
    // One turn, looped without end; every propeller takes the same angle, so they turn together.
    _propellerAnim =
        GetRuntime()
            .Tweens()
            .Value(0.0f, 360.0f, std::max(0.01f, _propellerAnimationDuration), [this](float degrees) { Spin(degrees); })
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetAutoKill(false);
    // The new tween counts as running already, so a module that starts switched off has to pause
    // it here.
    if (!IsEnabled() || !GetGameObject().ActiveInHierarchy())
        _propellerAnim.Pause();
    else
        _isSpinning = true;
    RandomizeAudioSource();
}

void DronePropellers::Spin(float degrees)
{
    // The turn is multiplied onto the stored rest rotation, not the current one, so no error
    // builds up and a tilted propeller keeps its tilt.
    const Engine::Quaternion turn = Engine::AngleAxis(degrees, Engine::Vectors::Up);
    for (size_t i = 0; i < _propellers.size() && i < _restRotations.size(); ++i)
        if (Engine::Transform* propeller = _propellers[i].Get())
            propeller->SetLocalRotation(_restRotations[i] * turn);
}

void DronePropellers::RandomizeAudioSource()
{
    if (Engine::AudioSource* source = _audioSource.Get())
        source->SetPitch(Engine::Random::Range(_minMaxPitch.x, _minMaxPitch.y));
}

void DronePropellers::OnEnable()
{
    Toggle(true);
}

void DronePropellers::OnDisable()
{
    Toggle(false);
}

void DronePropellers::OnDestroy()
{
    // The tween never ends by itself and its callback uses this module, so it must not outlive it.
    _propellerAnim.Kill();
    _soundDelay.Kill();
}

void DronePropellers::Toggle(bool play)
{
    // Enabled before InitializeModule has made the tween, this stays false; InitializeModule then
    // sets it.
    _isSpinning = play && _propellerAnim.IsActive();
    // Drops a start still waiting, so a quick switch off cannot be followed by the rotor sounding,
    // nor a quick on, off, on by two starts.
    _soundDelay.Kill();
    if (!play)
    {
        _propellerAnim.Pause();
        if (Engine::AudioSource* source = _audioSource.Get())
            source->Pause();
        return;
    }
    _propellerAnim.Play();
    // The callback holds its own reference to the source and checks it when the delay is over, as
    // the source may be gone by then.
    Engine::Ref<Engine::AudioSource> source = _audioSource;
    _soundDelay = GetRuntime().Tweens().DelayedCall(Engine::Random::Range(_minMaxSoundOffset.x, _minMaxSoundOffset.y),
                                                    [source]
                                                    {
                                                        if (Engine::AudioSource* rotor = source.Get())
                                                            rotor->Play();
                                                    });
}
