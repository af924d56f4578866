/*
 * Connects the body and head receivers to one handler, which plays the sound at the hit point and
 * then scales its volume. Construct must run before Start, or nothing is connected.
 */
#include "Actors/Modules/Ragdoll/RagdollPunchSound.h"

#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RagdollPunchSound)

void RagdollPunchSound::Construct(Velmora::Audio::AudioManager* audioManager,
                                  Velmora::Actors::BodyReferencesModule& bodyReferences)
{
    _audioManager = audioManager;
    _bodyReferences = &bodyReferences;
}

void RagdollPunchSound::Serialize(Engine::Archive& archive)
{
    archive.Field("_sound", _sound);
    archive.Field("_maxImpulse", _maxImpulse);
}

void RagdollPunchSound::Start()
{
    if (_bodyReferences == nullptr)
        return;
    // Each receiver is optional; a missing one leaves the other working.
    if (RagdollHitReciever* body = _bodyReferences->BodyHitReciever())
        _bodyConnection = body->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    if (RagdollHitReciever* head = _bodyReferences->HeadHitReciever())
        _headConnection = head->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
}

void RagdollPunchSound::OnDestroy()
{
    _bodyConnection.Reset();
    _headConnection.Reset();
}

// Fades linearly from the trigger to the maximum. With a trigger of 2 and a maximum of 10, an
// impulse of 6 gives (6 - 2) / (10 - 2) = 0.5.
float RagdollPunchSound::Volume(float impulse, float impulseTrigger, float maxImpulse)
{
    // A trigger at or above the maximum leaves no range to fade over: every hit past it is full.
    if (maxImpulse <= impulseTrigger)
        return impulse >= impulseTrigger ? 1.0f : 0.0f;
    // The clamp holds hits outside the range: an impulse of 12 would give 1.25 and becomes 1.
    return Engine::Mathf::Clamp01((impulse - impulseTrigger) / (maxImpulse - impulseTrigger));
}

void RagdollPunchSound::OnHit(const HitParams& hit)
{
    if (_audioManager == nullptr || !_sound)
        return;
    // The volume belongs to the source this call returns, so it can only be set after playback is
    // requested; a null source is skipped.
    if (Engine::AudioSource* source = _audioManager->PlaySound(_sound, hit.Point))
        source->SetVolume(Volume(Engine::Magnitude(hit.Impulse), hit.ImpulseTrigger, _maxImpulse));
}
