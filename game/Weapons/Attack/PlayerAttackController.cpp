/*
 * Turns one melee swing into hits. DoHit gathers the colliders in a sphere around the hit origin,
 * drops those without a hit receiver or outside the forward cone, and calls Hit on the remaining
 * receivers within the same call. The result buffer is a member that each swing reuses, so DoHit
 * must not be entered again from a receiver's Hit.
 */
#include "Weapons/Attack/PlayerAttackController.h"

#include "GrabSystem/Pickup.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <cmath>
#include <numbers>

BIRDTOWN_REGISTER_COMPONENT(PlayerAttackController)

void PlayerAttackController::Serialize(Engine::Archive& archive)
{
    archive.Field("hitOrigin", hitOrigin);
    archive.Field("radius", radius);
    archive.Field("angle", angle);
    archive.Field("hitForce", hitForce);
    archive.Field("damage", damage);
    archive.Field("hitMask", hitMask);
}

void PlayerAttackController::DoHit(Pickup* pickup)
{
    const Engine::Transform& origin = hitOrigin.Get() != nullptr ? *hitOrigin.Get() : GetTransform();
    const Engine::Vector3 center = origin.GetPosition();
    const Engine::Vector3 forward = origin.Forward();
    // Clears the last swing's pointers, which may name colliders destroyed since. The array has 30
    // places, which caps how many colliders one swing can consider.
    _results.fill(nullptr);
    const int count = Engine::Physics::OverlapSphereNonAlloc(*this, center, radius, _results, {hitMask});
    // Comparing cosines avoids an acos per collider. With angle 60 the limit is 0.5: a collider 45
    // degrees off forward gives about 0.71 and is hit, one 75 degrees off gives about 0.26 and is
    // skipped.
    const float minDot = std::cos(angle * std::numbers::pi_v<float> / 180.0f);
    Engine::GameObject& invoker = pickup != nullptr ? pickup->GetGameObject() : GetGameObject();
    for (int i = 0; i < count; ++i)
    {
        Engine::Collider* collider = _results[static_cast<size_t>(i)];
        if (collider == nullptr)
            continue;
        // A body part whose body carries no receiver is not hit through its collider either.
        if (Engine::Rigidbody* body = collider->GetAttachedRigidbody();
            body != nullptr && body->GetGameObject().GetComponent<HitRecieverBase>() == nullptr)
            continue;
        auto* receiver = collider->GetGameObject().GetComponent<HitRecieverBase>();
        if (receiver == nullptr)
            continue;
        // The cone test uses the position of the collider's transform, not its nearest surface
        // point.
        const Engine::Vector3 offset = collider->GetTransform().GetPosition() - center;
        const float distance = Engine::Magnitude(offset);
        const Engine::Vector3 direction = distance > 1e-5f ? offset / distance : Engine::Vector3(0.0f);
        if (Engine::Dot(forward, direction) < minDot)
            continue;
        receiver->Hit(
            HitParams(&invoker, ImpactType::None, receiver, center + direction, direction * hitForce, 0.0f, damage));
    }
}
