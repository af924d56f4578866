#pragma once
// Plays a hit sound where the actor's head or body was struck, louder for harder hits: silent at the
// receiver's own trigger, full at the maximum impulse. Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Velmora::Actors
{
class BodyReferencesModule;
}
namespace Velmora::Audio
{
class AudioManager;
}

class RagdollPunchSound final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, Velmora::Actors::BodyReferencesModule& bodyReferences);
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // 0 to 1 for an impulse of that length past `impulseTrigger`.
    static float Volume(float impulse, float impulseTrigger, float maxImpulse);
    void OnHit(const HitParams& hit);

private:
    Velmora::Audio::SoundPtr _sound;
    float _maxImpulse = 10.0f;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    Engine::ScopedConnection _bodyConnection;
    Engine::ScopedConnection _headConnection;
};
