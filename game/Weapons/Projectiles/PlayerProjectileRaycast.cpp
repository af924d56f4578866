/*
 * Reports a bullet's strike to whatever it hit and plays the bullet's own effect and sound there.
 * Flight and ray checks come from the base class, and HandleHit supplies the response. Receiver,
 * effect and sound are handled independently, so a surface that takes no damage still shows and
 * sounds the hit.
 */
#include "Weapons/Projectiles/PlayerProjectileRaycast.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Weapons/IShotPaintable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerProjectileRaycast)

void PlayerProjectileRaycast::Serialize(Engine::Archive& archive)
{
    ProjectileRaycast::Serialize(archive);
    archive.Field("_impactType", _impactType);
    archive.Field("_impulseMultiplier", _impulseMultiplier);
    archive.Field("_damage", _damage);
    archive.Field("_playHitVFX", _playHitVFX);
    archive.Field("_hitVFX", _hitVFX);
    archive.Field("_playHitSound", _playHitSound);
    archive.Field("_hitSound", _hitSound);
    archive.Field("_drawSize", _drawSize);
}

void PlayerProjectileRaycast::HandleHit(const Engine::RaycastHit& hit)
{
    // The receiver is looked for up the hierarchy too, so a collider on a limb can report to a
    // receiver on the body's root.
    if (Engine::Collider* collider = hit.collider.Get())
        if (auto* receiver = collider->GetGameObject().GetComponentInParent<HitRecieverBase>())
        {
            // The push follows the way the visual faces, or the bullet itself when it has no
            // visual, and not the surface normal. Facing (0,0,1) with a multiplier of 5 gives an
            // impulse of (0,0,5).
            const Engine::Transform* visual = _visual.Get();
            const Engine::Vector3 forward = visual != nullptr ? visual->Forward() : GetTransform().Forward();
            receiver->Hit(HitParams(&GetGameObject(), _impactType, receiver, hit.point, forward * _impulseMultiplier,
                                    -1.0f, _damage));
        }
    // Each bullet refers to a single effect, so another hit moves that effect from the earlier
    // spot to the new one.
    if (_playHitVFX)
        if (Engine::ParticleSystem* effect = _hitVFX.Get())
        {
            // The effect stays where it struck while the bullet flies on or goes back to its pool.
            effect->GetTransform().SetParent(nullptr, true);
            effect->GetTransform().SetPosition(hit.point);
            effect->GetGameObject().SetActive(true);
            effect->Play(true);
        }
    // The flag, the audio manager and the sound must all be present; otherwise the hit is silent.
    if (_playHitSound && _audioManager != nullptr && _hitSound)
        _audioManager->PlaySound(_hitSound, hit.point);
    // A banner on the struck collider's own object takes a splat; graffiti walls are left alone.
    if (auto* paintable = hit.collider.Get()->GetGameObject().GetComponent<IShotPaintable>())
        paintable->PaintShot(hit.point, _drawSize, 0.05f);
}
