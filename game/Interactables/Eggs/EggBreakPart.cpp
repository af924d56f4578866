/*
 * Filters collisions by layer and strength, then frees the piece and announces it through OnBreak.
 * Only collisions pass through TakesHit; a direct call to Break skips CanBreak and the limits.
 */
#include "Interactables/Eggs/EggBreakPart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(EggBreakPart)

void EggBreakPart::Serialize(Engine::Archive& archive)
{
    archive.Field("_isBroken", _isBroken);
    archive.Field("CanBreak", CanBreak);
    archive.Field("_rb", _rb);
    archive.Field("_impulseMultiplier", _impulseMultiplier);
    archive.Field("_minImpulse", _minImpulse);
    archive.Field("_maxImpulse", _maxImpulse);
    archive.Field("_handLayerMask", _handLayerMask);
}

void EggBreakPart::Awake()
{
    if (!_rb)
        _rb = GetGameObject().GetComponent<Engine::Rigidbody>();
}

bool EggBreakPart::TakesHit(float impulseLength, int layer) const
{
    // The layer bounds keep the shift within the mask's 32 bits. A mask of 0 refuses every layer.
    if (!CanBreak || _isBroken || layer < 0 || layer > 31 || (_handLayerMask & (1 << layer)) == 0)
        return false;
    // With limits 0.25 and 0.5, a hit of 0.3 gives 0.09, between 0.0625 and 0.25, and counts; 0.6
    // gives 0.36 and is too hard.
    const float squared = impulseLength * impulseLength;
    return squared >= _minImpulse * _minImpulse && squared <= _maxImpulse * _maxImpulse;
}

void EggBreakPart::OnCollisionEnter(const Engine::Collision& collision)
{
    Engine::GameObject* other = collision.collider != nullptr ? &collision.collider->GetGameObject() : nullptr;
    if (other == nullptr || !TakesHit(Engine::Magnitude(collision.impulse), other->GetLayer()))
        return;
    const Engine::Vector3 point =
        collision.ContactCount() > 0 ? collision.GetContact(0).point : GetTransform().GetPosition();
    Break(point, collision.impulse);
}

void EggBreakPart::Break(const Engine::Vector3& pos, const Engine::Vector3& impulse)
{
    if (_isBroken)
        return;
    // Set before OnBreak is raised, so a handler that calls Break again changes nothing.
    _isBroken = true;
    if (Engine::Rigidbody* body = _rb.Get())
    {
        // A kinematic body ignores forces, so this has to come before the push.
        body->SetIsKinematic(false);
        body->AddForce(impulse * _impulseMultiplier, Engine::ForceMode::VelocityChange);
    }
    OnBreak.Invoke(pos);
}
