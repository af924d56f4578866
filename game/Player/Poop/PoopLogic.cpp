/*
 * Carries one dropping from launch to impact, on top of ProjectileRaycast. SetForce activates the
 * flight, and HandleHit turns a raycast hit into its effects: splash particles, sound, a decal on
 * surfaces outside the character layers, a hit on a receiver and a spatial event. The receiver is
 * looked for on the struck body first, and around the point only if that fails. Init must run
 * before a hit, as it looks up the layer that chooses the decal.
 */
#include "Player/Poop/PoopLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/Poop/PoopObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(PoopLogic)

void PoopLogic::Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                          PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory,
                          Velmora::QES::QueriedEventSystem* queriedEventSystem)
{
    ProjectileRaycast::Construct(audioManager, playerHealth, persistentUpdate, raycastFactory);
    _queriedEventSystem = queriedEventSystem;
}

void PoopLogic::Serialize(Engine::Archive& archive)
{
    ProjectileRaycast::Serialize(archive);
    archive.Field("_objectPool", _objectPool);
    archive.Field("_hitSound", _hitSound);
    archive.Field("_characterLayerMask", _characterLayerMask);
}

void PoopLogic::Init()
{
    ProjectileRaycast::Init();
    _groundLayer = Engine::LayerMask::NameToLayer(*this, "Ground");
}

void PoopLogic::SetForce(const Engine::Vector3& force)
{
    Activate(force);
    // A zero force has no direction to look along, so the visual then keeps its rotation.
    if (Engine::Transform* visual = _visual.Get())
        if (Engine::SqrMagnitude(force) > 0.0f)
            visual->SetRotation(Engine::LookRotation(force));
}

HitRecieverBase* PoopLogic::SplashedReceiver(const Engine::Vector3& point, Engine::Vector3& struckAt) const
{
    Engine::QueryFilter filter;
    // The search sees character layers only, triggers included, so the surface that was hit is not
    // a candidate unless it is on one of those layers.
    filter.layerMask = _characterLayerMask;
    filter.triggers = Engine::QueryTriggerInteraction::Collide;
    HitRecieverBase* nearest = nullptr;
    // Starting at the radius makes it the upper limit for the first candidate. Within it,
    // receivers at 0.2, 0.1 and 0.3 leave the one at 0.1, and struckAt is its closest point.
    float nearestDistance = SplashRadius;
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(*this, point, SplashRadius, filter))
    {
        Engine::Rigidbody* body = collider->GetAttachedRigidbody();
        // Colliders without a body are skipped, and the receiver may sit on the body's object or
        // above it.
        auto* receiver = body != nullptr ? body->GetGameObject().GetComponentInParent<HitRecieverBase>() : nullptr;
        if (receiver == nullptr)
            continue;
        const Engine::Vector3 closest = collider->ClosestPoint(point);
        const float distance = Engine::Distance(closest, point);
        if (distance <= nearestDistance)
        {
            nearest = receiver;
            nearestDistance = distance;
            struckAt = closest;
        }
    }
    // When nothing is found the result is null and struckAt keeps the caller's value.
    return nearest;
}

void PoopLogic::HandleHit(const Engine::RaycastHit& hit)
{
    GetGameObject().SetActive(false);
    const Engine::Quaternion alongNormal = Engine::LookRotation(hit.normal);
    PoopObjectPool* pool = _objectPool.Get();
    if (pool != nullptr)
        if (Engine::ParticleSystem* splash = pool->GetSplashFX())
        {
            // Placed before it is activated, so the effect does not show at its former position.
            splash->GetTransform().SetPositionAndRotation(hit.point, alongNormal);
            splash->GetGameObject().SetActive(true);
            splash->Play(true);
        }
    if (_audioManager != nullptr && _hitSound)
        _audioManager->PlaySound(_hitSound, hit.point);

    Engine::Collider* collider = hit.collider.Get();
    const int layer = collider != nullptr ? collider->GetGameObject().GetLayer() : 0;
    // Layer 0 is also the value for a missing collider, so the collider is tested on its own. The
    // mask test shifts a bit to the layer's place: layer 8 gives 256, and if that bit is set in
    // the mask no decal is made.
    if (pool != nullptr && collider != nullptr && (_characterLayerMask & (1 << layer)) == 0)
        if (Engine::Transform* decal = layer == _groundLayer ? pool->GetSplash() : pool->GetBlob())
        {
            decal->SetPositionAndRotation(hit.point, alongNormal);
            if (decal->ChildCount() > 0)
            {
                // Only the child is spun, so the decal itself stays aligned with the surface. The
                // spin is multiplied from the left because Up is a world axis.
                Engine::Transform* child = decal->GetChild(0);
                child->SetRotation(Engine::AngleAxis(Engine::Random::Range(0.0f, 360.0f), child->Up()) *
                                   child->GetRotation());
            }
            pool->Stick(*decal, &collider->GetTransform());
            decal->GetGameObject().SetActive(true);
            // A decal that has been used before ends at scale 1, so it is set back to zero for the
            // tween to grow it again over 0.2 seconds.
            decal->SetLocalScale(Engine::Vector3(0.0f));
            // The tween outlives this call, so its functions check a reference to the decal. If
            // the decal is gone they report the end scale and write nothing.
            Engine::Ref<Engine::Transform> decalRef = decal;
            GetRuntime().Tweens().To([decalRef]
                                     { return decalRef ? decalRef->GetLocalScale() : Engine::Vector3(1.0f); },
                                     [decalRef](Engine::Vector3 scale)
                                     {
                                         if (decalRef)
                                             decalRef->SetLocalScale(scale);
                                     },
                                     Engine::Vector3(1.0f), 0.2f);
        }

    // The body is the collider's own, so rays read a step late still find the receiver. A limb without a
    // receiver of its own is struck through the body part or the actor it hangs from.
    HitRecieverBase* receiver = nullptr;
    Engine::Vector3 struckAt = hit.point;
    if (collider != nullptr)
        if (Engine::Rigidbody* body = collider->GetAttachedRigidbody())
            receiver = body->GetGameObject().GetComponentInParent<HitRecieverBase>();
    // A character hit without a receiver gets no splash search; that is for hits on other
    // surfaces, where the dropping lands beside someone. struckAt then moves from the hit point to
    // the receiver's nearest collider point.
    if (receiver == nullptr && (collider == nullptr || (_characterLayerMask & (1 << layer)) == 0))
        receiver = SplashedReceiver(hit.point, struckAt);
    if (receiver != nullptr)
        receiver->Hit(
            HitParams(&GetGameObject(), ImpactType::Poop, receiver, struckAt, Engine::Vector3(0.0f), -1.0f, 1));

    // Sent for hits without a receiver too, and with the original hit point, not struckAt. The
    // message is moved, so it must not be used after the call.
    if (_queriedEventSystem != nullptr)
    {
        auto message = std::make_unique<Velmora::QES::PoopedEventMessage>();
        message->poopedPosition = hit.point;
        _queriedEventSystem->SendSpatialEvent(hit.point, EventRadius, std::move(message));
    }
}
