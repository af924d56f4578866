/*
 * Turns a physics contact into a push, a sound and an effect. DoFeedback takes a hit through three
 * gates in turn, layer, impulse and time, and a hit stopped at one of them does not count towards
 * the rate limit. A hit that passes stamps the time, raises the event and then runs the outputs,
 * each behind its own switch and skipped when its target is missing. Derived classes call it from
 * their collision callbacks and say which paw holds the body.
 */
#include "GrabSystem/CollisionFeedback/CollisionFeedbackBase.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Player/Input/IPlayerInputFacade.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::VR
{

void CollisionFeedbackBase::Construct(Velmora::Audio::AudioManager* audioManager, IPlayerInputFacade* /*inputFacade*/)
{
    _audioManager = audioManager;
}

void CollisionFeedbackBase::Awake()
{
    _rigidbody = GetComponent<Engine::Rigidbody>();
}

void CollisionFeedbackBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_layerMask", _layerMask);
    archive.Field("_forceFeedback", _forceFeedback);
    archive.Field("_hapticFeedback", _hapticFeedback);
    archive.Field("_soundFeedback", _soundFeedback);
    archive.Field("_hitVFXFeedback", _hitVFXFeedback);
    archive.Field("_hitVFX", _hitVFX);
    archive.Field("_impulseDetectionMin", _impulseDetectionMin);
    archive.Field("_impulseDetectionMax", _impulseDetectionMax);
    archive.Field("_feedbackForcePower", _feedbackForcePower);
    archive.Field("_hapticsDuration", _hapticsDuration);
    archive.Field("_feedbackMaxFrequency", _feedbackMaxFrequency);
    archive.Field("_hitSound", _hitSound);
    archive.Field("_soundPower", _soundPower);
}

void CollisionFeedbackBase::DoFeedback(const Engine::Collision& collision, bool feedbackLeft, bool feedbackRight)
{
    const Engine::Collider* other = collision.collider;
    // Bit n of the mask stands for layer n: a mask of 8 lets only layer 3 through, and the default
    // 0 lets nothing through.
    if (other == nullptr || (_layerMask & (1 << other->GetGameObject().GetLayer())) == 0)
        return;
    const Engine::Vector3 impulse = collision.impulse;
    // Squared lengths are compared to spare a root, and the negated test also drops a NaN impulse.
    if (!(Engine::SqrMagnitude(impulse) > _impulseDetectionMin * _impulseDetectionMin))
        return;
    const float now = GetRuntime().GetTime().GameTime();
    // At the default 5 per second the gap is 0.2 s: after a hit at 10.0 s, one at 10.1 s is
    // dropped and one at 10.3 s passes.
    if (!(now > _lastHitTime + 1.0f / _feedbackMaxFrequency))
        return;
    _lastHitTime = now;
    Feedback.Invoke(collision);

    const Engine::Vector3 point =
        collision.ContactCount() > 0 ? collision.GetContact(0).point : GetTransform().GetPosition();
    if ((feedbackLeft || feedbackRight) && _forceFeedback)
        if (Engine::Rigidbody* body = _rigidbody.Get())
            body->AddForceAtPosition(impulse * _feedbackForcePower, point, Engine::ForceMode::Impulse);
    // The source's own volume is scaled, not replaced: at the default power an impulse of 2 gives
    // a factor of 0.6.
    if (_soundFeedback && _hitSound && _audioManager != nullptr)
        if (Engine::AudioSource* source = _audioManager->PlaySound(_hitSound, point))
            source->SetVolume(source->GetVolume() * std::clamp(Engine::Magnitude(impulse) * _soundPower, 0.0f, 1.0f));
    if (_hitVFXFeedback)
        if (Engine::ParticleSystem* vfx = _hitVFX.Get())
        {
            // Unparented first, so the effect stays where the hit was while the body moves on.
            vfx->GetTransform().SetParent(nullptr, true);
            vfx->GetTransform().SetPosition(point);
            vfx->Play(true);
        }
}

} // namespace Velmora::VR
