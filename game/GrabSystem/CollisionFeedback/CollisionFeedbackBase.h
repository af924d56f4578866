#pragma once
// Feedback on a hard collision of a paw or a pickup: at most a few times a second it raises Feedback, pushes
// the own body back while a paw holds it, plays a hit sound as loud as the hit and a hit effect. The base of
// the paw's and the pickup's feedback; on the object with the body; main thread, after the physics step.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Collision;
class ParticleSystem;
class Rigidbody;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class IPlayerInputFacade;

namespace Velmora::VR
{

class CollisionFeedbackBase : public Engine::Behaviour
{
public:
    Engine::Event<const Engine::Collision&> Feedback;

    void Construct(Velmora::Audio::AudioManager* audioManager, IPlayerInputFacade* inputFacade);
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

protected:
    // The flags say whether the left and the right paw hold the body; only then is it pushed back.
    void DoFeedback(const Engine::Collision& collision, bool feedbackLeft, bool feedbackRight);

private:
    int _layerMask = 0;
    bool _forceFeedback = true;
    bool _hapticFeedback = true;
    bool _soundFeedback = true;
    bool _hitVFXFeedback = false;
    Engine::Ref<Engine::ParticleSystem> _hitVFX;
    float _impulseDetectionMin = 1.0f;
    float _impulseDetectionMax = 5.0f;
    float _feedbackForcePower = 1.0f;
    float _hapticsDuration = 0.2f;
    // Most feedbacks per second.
    float _feedbackMaxFrequency = 5.0f;
    Velmora::Audio::SoundPtr _hitSound;
    // Volume factor per newton second of impulse, clamped to 1.
    float _soundPower = 0.3f;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float _lastHitTime = 0.0f;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};

} // namespace Velmora::VR
