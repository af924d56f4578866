/*
 * Runs a beam as a timed state rather than as single shots. Shoot lights it, applies one hit
 * through HandleHitting and refills _laserTimer; Tick runs that timer down, charges ammunition for
 * the time the beam burned and shoots again while fire is held. StopShooting is the one way out,
 * reached from the timer, the last round or the delayed check after the gun is let go. _isShooting
 * ties these together: it gates the draining, the kick and the drop check.
 */
#include "Weapons/Guns/RayGun.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GrabSystem/Pickup.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Weapons/IShotPaintable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <array>

BIRDTOWN_REGISTER_COMPONENT(RayGun)

void RayGun::Serialize(Engine::Archive& archive)
{
    Gun::Serialize(archive);
    archive.Field("_rayLine", _rayLine);
    archive.Field("_raySource", _raySource);
    archive.Field("_hitVFX", _hitVFX);
    archive.Field("duration", duration);
    archive.Field("ammoLoose", ammoLoose);
}

void RayGun::Awake()
{
    // Looked up once here because Tick writes this property on each call.
    _tileHash = Engine::Shader::PropertyToID("_MainTex_ST");
}

Engine::Vector3 RayGun::Muzzle() const
{
    const Engine::Transform* origin = _shotOrigin.Get();
    return origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition();
}

void RayGun::Shoot()
{
    if (!IsHeld())
        return;
    if (_currentAmmoCount < 1 && !InfiniteAmmo)
    {
        // Held automatic fire would click every frame: the empty sound plays once per press.
        if (_automatic && _autoShoot)
            _autoShoot = false;
        if (_audioManager != nullptr && _emptyShotSound)
            _audioManager->PlaySound(_emptyShotSound, Muzzle());
        return;
    }
    // A held beam comes through here again and again, so the sound is started only when the source
    // is silent.
    if (Engine::AudioSource* source = _raySource.Get(); source != nullptr && !source->IsPlaying())
    {
        if (_audioTween.IsActive() && _audioTween.IsPlaying())
            _audioTween.Kill();
        // The tween's callbacks hold a Ref, not the raw pointer: if the source goes away during
        // the fade, they read 0 and write nothing.
        Engine::Ref<Engine::AudioSource> ref(source);
        _audioTween = GetRuntime().Tweens().To([ref] { return ref ? ref->GetVolume() : 0.0f; },
                                               [ref](float v)
                                               {
                                                   if (ref)
                                                       ref->SetVolume(v);
                                               },
                                               1.0f, 0.2f);
        source->Play();
    }
    InvokeOnShoot();
    if (Engine::ParticleSystem* effect = _shotEffect.Get(); effect != nullptr && !effect->IsPlaying())
    {
        effect->GetGameObject().SetActive(true);
        effect->Play(true);
    }
    Engine::Camera* camera = ShotCamera();
    const Engine::Vector3 forward = camera != nullptr ? camera->GetTransform().Forward() : GetTransform().Forward();
    HandleHitting(forward);
    // Only switching the beam on kicks the gun; a continuing beam does not.
    if (!_isShooting && useRecoilOnShot)
        if (Engine::Rigidbody* body = _rigidbody.Get())
        {
            const Engine::Transform* origin = _shotOrigin.Get();
            const Engine::Vector3 back = origin != nullptr ? -origin->Forward() : -GetTransform().Forward();
            body->AddForceAtPosition(back * _recoilImpulse, Muzzle(), Engine::ForceMode::Impulse);
        }
    // Set after the kick, whose test needs the old value to tell a fresh beam from a continuing
    // one.
    _isShooting = true;
    // The time is refilled, not added up: with the default duration of 1, shots at 0 and 0.4
    // seconds put the beam out at about 1.4 seconds.
    _laserTimer = duration;
}

void RayGun::HandleHitting(const Engine::Vector3& shootVector)
{
    Engine::LineRenderer* line = _rayLine.Get();
    const Engine::Vector3 muzzle = Muzzle();
    if (line != nullptr)
    {
        line->SetEnabled(true);
        line->SetPositionCount(2);
        line->SetPosition(0, muzzle);
    }
    const Engine::QueryFilter filter{_hitLayerMask, Engine::QueryTriggerInteraction::Collide,
                                     Engine::QueryBackfaceInteraction::Hit};
    // Several hits are asked for, not one, so that the gun's own colliders can be passed over; the
    // loop below keeps the first entry that does not sit under this gun's pickup. Without a
    // pickup, any collider will do.
    std::array<Engine::RaycastHit, 8> hits{};
    const int count = Engine::Physics::RaycastNonAlloc(*this, muzzle, shootVector, hits, 100.0f, filter);
    // The beam starts inside the gun's own collider; that is never what it hits.
    const ::Pickup* own = Pickup();
    const Engine::RaycastHit* found = nullptr;
    for (int i = 0; i < count && found == nullptr; ++i)
    {
        const Engine::Collider* c = hits[static_cast<size_t>(i)].collider.Get();
        if (c != nullptr && (own == nullptr || c->GetGameObject().GetComponentInParent<::Pickup>() != own))
            found = &hits[static_cast<size_t>(i)];
    }
    if (found == nullptr)
    {
        // On a miss the end point is measured from the camera, not the muzzle, so the drawn beam
        // runs towards the middle of the view, 50 units out.
        Engine::Camera* camera = ShotCamera();
        const Engine::Vector3 from = camera != nullptr ? camera->GetTransform().GetPosition() : muzzle;
        if (line != nullptr)
            line->SetPosition(1, from + shootVector * 50.0f);
        return;
    }
    const Engine::RaycastHit hit = *found;
    Engine::Collider& collider = *hit.collider.Get();
    if (auto* paintable = collider.GetGameObject().GetComponent<IShotPaintable>())
        paintable->PaintShot(hit.point, _drawSize, 0.05f);
    // The receiver is looked for on the attached body's object, so a hit on a child collider still
    // reaches the receiver of the whole body. A collider without a body stands for itself.
    Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    Engine::GameObject& bodyObject = body != nullptr ? body->GetGameObject() : collider.GetGameObject();
    // Either the receiver gets the hit, impulse included, or the bare body gets the push, not
    // both. VelocityChange makes that push independent of the body's mass.
    if (auto* receiver = bodyObject.GetComponent<HitRecieverBase>())
        receiver->Hit(
            HitParams(&GetGameObject(), _impactType, receiver, hit.point, shootVector * _hitImpulse, -1.0f, _damage));
    else if (body != nullptr)
        body->AddForceAtPosition(shootVector * _hitImpulse, hit.point, Engine::ForceMode::VelocityChange);
    BreakHit(bodyObject);
    if (Engine::ParticleSystem* effect = _hitVFX.Get())
    {
        const Engine::Transform* origin = _shotOrigin.Get();
        const Engine::Vector3 back = origin != nullptr ? -origin->Forward() : -GetTransform().Forward();
        effect->GetTransform().SetPositionAndRotation(hit.point, Engine::LookRotation(back));
        if (!effect->IsPlaying())
        {
            effect->GetGameObject().SetActive(true);
            effect->Play(true);
        }
    }
    if (line != nullptr)
        line->SetPosition(1, hit.point);
}

void RayGun::Tick(float delta)
{
    if (_isShooting)
    {
        _laserTimer -= delta;
        // The ammunition time is kept when the beam goes out: with the defaults, three separate
        // one-second beams add up to about 3 seconds and cost one round.
        if (!InfiniteAmmo)
            _ammoTimer += delta;
        if (_laserTimer <= 0.0f)
            StopShooting();
        if (_ammoTimer >= ammoLoose && !InfiniteAmmo)
        {
            _ammoTimer = 0.0f;
            // The last round spent puts the beam out: the count never goes below zero.
            if (_currentAmmoCount > 0)
                --_currentAmmoCount;
            // The timer above may have put the beam out in this same tick; the flag keeps
            // StopShooting from running twice.
            if (_currentAmmoCount == 0 && _isShooting)
                StopShooting();
            // Raised when a round is spent, not when Shoot is called, so one long beam raises it
            // once per ammoLoose seconds.
            if (_gameplayEvents != nullptr)
                _gameplayEvents->PlayerShot(this);
        }
    }
    // Scrolls the beam's texture by 4 units a second, lit or not. The vector holds the scale in x
    // and y and the offset in z and w. It is written to the shared material, so whatever else uses
    // that material scrolls too.
    _xOffset -= GetWorld().GetTime().DeltaTime() * 4.0f;
    if (Engine::LineRenderer* line = _rayLine.Get())
        if (std::shared_ptr<Engine::Material> material = line->SharedMaterial())
            material->SetVector(_tileHash, Engine::Vector4(1.0f, 1.0f, _xOffset, 0.0f));
    // Comes after the countdown: held fire refills _laserTimer here whenever the cooldown allows.
    if (_autoShoot && !ShotOnCooldown())
        Shoot();
}

// Clears the flag first, then fades the sound out over 0.2 seconds. A fade still running is killed
// so that two tweens do not drive one volume, and the source is stopped only when the new fade
// completes, which avoids a hard cut.
void RayGun::StopShooting()
{
    _isShooting = false;
    if (_audioTween.IsActive() && _audioTween.IsPlaying())
        _audioTween.Kill();
    if (Engine::AudioSource* source = _raySource.Get())
    {
        Engine::Ref<Engine::AudioSource> ref(source);
        _audioTween = GetRuntime()
                          .Tweens()
                          .To([ref] { return ref ? ref->GetVolume() : 0.0f; },
                              [ref](float v)
                              {
                                  if (ref)
                                      ref->SetVolume(v);
                              },
                              0.0f, 0.2f)
                          .OnComplete(
                              [ref]
                              {
                                  if (ref)
                                      ref->Stop();
                              });
    }
    for (Engine::ParticleSystem* effect : {_shotEffect.Get(), _hitVFX.Get()})
        if (effect != nullptr)
            effect->Stop(true);
    if (Engine::LineRenderer* line = _rayLine.Get())
        line->SetEnabled(false);
}

// Letting go does not cut the beam at once; the decision is left to the routine.
void RayGun::Unregister()
{
    Gun::Unregister();
    if (_isShooting)
        StartRoutine(StopWhenDropped());
}

Engine::Routine RayGun::StopWhenDropped()
{
    Engine::WaitForSecondsRealtime wait{0.5f};
    co_await wait;
    // Both conditions are tested again after the wait, since in that half second the gun may have
    // been grabbed again, which keeps the beam, or the beam may have gone out by itself.
    if (!IsHeld() && _isShooting)
        StopShooting();
}
