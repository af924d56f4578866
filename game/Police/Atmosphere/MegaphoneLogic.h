#pragma once
// A police megaphone: its looping sound fades in at four stars, louder at five, and out below four, with a
// sound-wave effect while it is heard. Listens to the wanted level while enabled. A scene component; main
// thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class AudioSource;
class ParticleSystem;
} // namespace Engine
class WantedSystem;

class MegaphoneLogic final : public Engine::Behaviour
{
public:
    void Construct(WantedSystem& wantedSystem) { _wantedSystem = &wantedSystem; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnWantedLevelChanged(int prevLevel, int newLevel);
    // Fades the sound to `volume` over `duration` seconds after a random start delay below half a second,
    // from the volume reached so far.
    void ChangeVolume(float volume, float duration);

    Engine::AudioSource* Source() const { return _audioSource.Get(); }
    Engine::ParticleSystem* Waves() const { return _particleSystem.Get(); }

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Tween _volumeChangeTween;
    WantedSystem* _wantedSystem = nullptr;
    Engine::ScopedConnection _wantedSubscription;
};
