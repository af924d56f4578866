/*
 * Filters collisions by strength and rate, tells listeners of those that pass, then pushes a held
 * body back. The time stamp and the event come before the check of the paws, so an object nobody
 * holds still raises Hit but gets no push.
 */
#include "GrabSystem/CollisionFeedback/HitImpactBase.h"

#include "engine/core/Time.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

void HitImpactBase::DoHit(const Engine::Collision& collision, bool feedbackLeft, bool feedbackRight)
{
    const Engine::Vector3 impulse = collision.impulse;
    // Strictly above the threshold: at the default 1 an impulse of length 1 is dropped.
    if (!(Engine::SqrMagnitude(impulse) > _hitImpulseThreshold * _hitImpulseThreshold))
        return;
    const float now = GetRuntime().GetTime().GameTime();
    if (!(now > _lastHitTime + 0.2f))
        return;
    _lastHitTime = now;
    Hit.Invoke(collision);
    if (!feedbackLeft && !feedbackRight)
        return;
    const Engine::Vector3 point = collision.ContactCount() > 0 ? collision.GetContact(0).point : Engine::Vector3(0.0f);
    // The rigid body wins if both are set. For an articulation, an impulse of 2 at a step of 0.02
    // s becomes a force of 100.
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->AddForceAtPosition(impulse * _hitFeedbackFactor, point, Engine::ForceMode::Impulse);
    else if (Engine::ArticulationBody* articulation = _articulationBody.Get())
        // Articulation links take forces only: the impulse spread over one step.
        articulation->AddForceAtPosition(impulse * _hitFeedbackFactor / GetRuntime().GetTime().FixedDeltaTime(), point);
}

void HitImpactBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_articulationBody", _articulationBody);
    archive.Field("_hitImpulseThreshold", _hitImpulseThreshold);
    archive.Field("_hitFeedbackFactor", _hitFeedbackFactor);
}
