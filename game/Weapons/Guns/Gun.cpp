/*
 * Turns grip events and trigger input into shots. Grabbing the main grip registers a per-frame
 * Tick, and both Tick (automatic fire) and Use (single press) end in Shoot, which does the
 * once-per-shot work: ammo, cooldown, sound, recoil and events. Shoot hands the aim to FireRays,
 * which calls HandleHitting for each ray, and that resolves one hit. Variants override those two
 * steps and keep the rest. _timer is shared by both firing paths, so neither can beat the
 * cooldown. Calls on injected services are null-checked, so a gun lacking one skips that part.
 */
#include "Weapons/Guns/Gun.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/MetalBulletMarker.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/QueriedEventSystem/ShootEventMessage.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Weapons/Guns/IShotBreakable.h"
#include "Weapons/IShotPaintable.h"
#include "Weapons/Pools/VFXObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(Gun)

void Gun::Construct(Velmora::Audio::AudioManager* audioManager, PersistentUpdateService* persistentUpdateService,
                    Velmora::QES::QueriedEventSystem* queriedEventSystem, GameplayEventSystem* gameplayEventSystem,
                    ObjectPoolMaster* objectPoolMaster)
{
    // The pointers are borrowed, not owned. They have to be set before the first grab, because
    // Register does nothing without the update service and is not retried until the next grab.
    _audioManager = audioManager;
    _persistentUpdateService = persistentUpdateService;
    _queriedEventSystem = queriedEventSystem;
    _gameplayEvents = gameplayEventSystem;
    _objectPoolMaster = objectPoolMaster;
}

// Returns null while the world has no main camera and looks again on the next call, so callers
// need their own fallback to the muzzle.
Engine::Camera* Gun::ShotCamera()
{
    // Taken on first use: weapons are injected before the scene's camera has registered as the main one.
    if (_camera.Get() == nullptr)
        _camera = Engine::Camera::Main(GetRuntime());
    return _camera.Get();
}

void Gun::Serialize(Engine::Archive& archive)
{
    // Base fields go first, then the gun's settings and references. Run-time state such as _timer,
    // _autoShoot and the registration flag is kept out of the archive.
    Weapon::Serialize(archive);
    archive.Field("playShotEffect", playShotEffect);
    archive.Field("playProjectileFX", playProjectileFX);
    archive.Field("useRecoilOnShot", useRecoilOnShot);
    archive.Field("projectileFXDuration", projectileFXDuration);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_shotOrigin", _shotOrigin);
    archive.Field("_recoilImpulse", _recoilImpulse);
    archive.Field("_hitImpulse", _hitImpulse);
    archive.Field("_shotSound", _shotSound);
    archive.Field("_hitWoodSound", _hitWoodSound);
    archive.Field("_hitMetalSound", _hitMetalSound);
    archive.Field("_emptyShotSound", _emptyShotSound);
    archive.Field("_shotEffect", _shotEffect);
    archive.Field("_projectileFX", _projectileFX);
    archive.Field("_hitLayerMask", _hitLayerMask);
    archive.Field("_automatic", _automatic);
    archive.Field("_characterLayerMask", _characterLayerMask);
    archive.Field("_vehicleLayerMask", _vehicleLayerMask);
    archive.Field("_shotCooldown", _shotCooldown);
    archive.Field("_drawSize", _drawSize);
}

void Gun::Start()
{
    Init();
}

void Gun::OnEnable()
{
    // Old connections go first, so enabling twice cannot leave two handlers on one grip.
    _gripConnections.clear();
    ::Pickup* pickup = Pickup();
    GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    if (grip == nullptr)
        return;
    _gripConnections.emplace_back(grip->OnGrab.Subscribe([this](GripBase* g, bool left) { OnGrabbed(g, left); }));
    _gripConnections.emplace_back(grip->OnUngrab.Subscribe([this](GripBase* g, bool left) { OnUngrabbed(g, left); }));
}

void Gun::OnDisable()
{
    // Dropping the scoped connections ends the subscriptions, whose lambdas capture this.
    _gripConnections.clear();
}

void Gun::OnGrabbed(GripBase* /*grip*/, bool /*left*/)
{
    Register();
}

void Gun::OnUngrabbed(GripBase* /*grip*/, bool /*left*/)
{
    // With two paws on the grip, letting go with one leaves it grabbed, so the updates must go on
    // until the last one is off.
    if (!IsHeld())
        Unregister();
}

void Gun::Register()
{
    // A second paw raises OnGrab again. The flag keeps that from registering a second Tick, which
    // would run the automatic fire twice a frame.
    if (_isUpdateRegistered || _persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, true);
    _isUpdateRegistered = true;
}

void Gun::Unregister()
{
    if (!_isUpdateRegistered || _persistentUpdateService == nullptr)
        return;
    // Must name the same update type and handle that Register used, as the two together identify
    // the entry to remove.
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    _isUpdateRegistered = false;
}

float Gun::GameTime() const
{
    return GetWorld().GetTime().GameTime();
}

bool Gun::ShotOnCooldown() const
{
    // The comparison is strict: after a shot at 12.0 s with a 0.25 s cooldown _timer is 12.25, so
    // 12.24 is still blocked and 12.25 fires.
    return GameTime() < _timer;
}

bool Gun::IsHeld() const
{
    const ::Pickup* pickup = Pickup();
    const GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    return grip != nullptr && grip->IsGrabbed();
}

void Gun::Use()
{
    const ::Pickup* pickup = Pickup();
    const GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    // Only this single-press path insists on the right paw. Automatic fire goes through Tick and
    // needs no more than a held grip.
    if (grip == nullptr || !grip->IsGrabbedRight() || ShotOnCooldown())
        return;
    Shoot();
}

void Gun::Tick(float /*delta*/)
{
    if (_autoShoot && !ShotOnCooldown())
        Shoot();
}

void Gun::Shoot()
{
    // Covers the automatic path, where _autoShoot can still be set after the gun has left the paw.
    if (!IsHeld())
        return;
    Engine::Transform* origin = _shotOrigin.Get();
    const Engine::Vector3 muzzle = origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition();
    if (_currentAmmoCount < 1 && !InfiniteAmmo)
    {
        // An automatic gun held down would click every frame: its empty sound plays once per press.
        if (_automatic && _autoShoot)
            _autoShoot = false;
        if (_audioManager != nullptr && _emptyShotSound)
            _audioManager->PlaySound(_emptyShotSound, muzzle);
        // Leaving here starts no cooldown and raises neither OnShoot nor the player-shot event, so
        // listeners hear of real shots only.
        return;
    }
    // The round is spent and the cooldown set before OnShoot is raised, so its listeners already
    // see the new count and next shot time.
    --_currentAmmoCount;
    _timer = GameTime() + _shotCooldown;
    if (_audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, muzzle);
    InvokeOnShoot();
    if (playShotEffect)
        if (Engine::ParticleSystem* effect = _shotEffect.Get())
        {
            effect->GetGameObject().SetActive(true);
            effect->Play(true);
        }
    Engine::Camera* camera = ShotCamera();
    // Aim follows the camera rather than the barrel. Without a camera it falls back to the
    // muzzle's forward, then to the gun's own.
    const Engine::Vector3 forward = camera != nullptr
                                        ? camera->GetTransform().Forward()
                                        : (origin != nullptr ? origin->Forward() : GetTransform().Forward());
    FireRays(forward);
    if (useRecoilOnShot)
        if (Engine::Rigidbody* body = _rigidbody.Get())
        {
            // The kick follows the barrel, not the camera's aim. Applied at the muzzle instead of
            // the centre of mass, it can also tilt the gun.
            const Engine::Vector3 back = origin != nullptr ? -origin->Forward() : -GetTransform().Forward();
            body->AddForceAtPosition(back * _recoilImpulse, muzzle, Engine::ForceMode::Impulse);
        }
    if (_gameplayEvents != nullptr)
        _gameplayEvents->PlayerShot(this);
}

VFXObjectPool* Gun::Effects()
{
    // Looked up on first need and again on later calls while the pool is still not found; once
    // found, the pointer is kept.
    if (_vfxObjectPool == nullptr && _objectPoolMaster != nullptr)
        _vfxObjectPool = _objectPoolMaster->TryGetPool<VFXObjectPool>();
    return _vfxObjectPool;
}

// Resolves one ray from hit search to effects. shootVector should have length one, since the
// tracer's reach, the push and the effect offset all scale with it.
void Gun::HandleHitting(const Engine::Vector3& shootVector)
{
    Engine::Camera* camera = ShotCamera();
    Engine::Transform* origin = _shotOrigin.Get();
    const Engine::Vector3 muzzle = origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition();
    const Engine::Vector3 from = camera != nullptr ? camera->GetTransform().GetPosition() : muzzle;
    // Back faces for this query only, so nothing else sees the setting change. Trigger volumes (respawn and
    // presence areas, the people's sensing capsules) would swallow every shot, so the ray passes through them.
    const Engine::QueryFilter filter{_hitLayerMask, Engine::QueryTriggerInteraction::Ignore,
                                     Engine::QueryBackfaceInteraction::Hit};
    // Fills the shared _hits buffer, so at most eight hits within 100 metres are considered, and
    // the next ray overwrites them.
    const int count = Engine::Physics::RaycastNonAlloc(*this, from, shootVector, _hits, 100.0f, filter);
    // The ray starts at the camera behind the paw: the gun's own body is never what it hits.
    const ::Pickup* own = Pickup();
    const Engine::RaycastHit* found = nullptr;
    // Takes the nearest hit that does not belong to this gun's Pickup. With hits of own barrel,
    // crate, wall, index 0 is skipped and the crate at index 1 is taken.
    for (int i = 0; i < count && found == nullptr; ++i)
    {
        const Engine::Collider* c = _hits[static_cast<size_t>(i)].collider.Get();
        if (c != nullptr && (own == nullptr || c->GetGameObject().GetComponentInParent<::Pickup>() != own))
            found = &_hits[static_cast<size_t>(i)];
    }
    if (found == nullptr)
    {
        // On a miss the tracer still flies, to a point 50 metres from the muzzle. No sound, decal
        // or spatial event follows.
        if (playProjectileFX)
            PlayProjectileFX(muzzle + shootVector * 50.0f);
        return;
    }
    // Copied out of _hits, so the values below do not depend on the shared buffer staying
    // unchanged.
    const Engine::RaycastHit hit = *found;
    Engine::Collider& collider = *hit.collider.Get();
    Engine::GameObject& colliderObject = collider.GetGameObject();
    if (playProjectileFX)
        PlayProjectileFX(hit.point);
    if (_audioManager != nullptr)
    {
        // The marker may sit on the object or a parent; anything without one sounds like wood.
        const bool metal = colliderObject.GetComponentInParent<MetalBulletMarker>() != nullptr;
        const Velmora::Audio::SoundPtr& sound = metal ? _hitMetalSound : _hitWoodSound;
        if (sound)
            _audioManager->PlaySound(sound, hit.point, 0.1f);
    }
    // A banner takes a splat instead of a decal.
    bool allowDecal = true;
    if (auto* paintable = colliderObject.GetComponent<IShotPaintable>())
        if (paintable->PaintShot(hit.point, _drawSize, 0.05f))
            allowDecal = false;
    // Decal and hit effect are chosen by what was struck. A plain wall gets the decal only, a
    // loose body or breakable the effect only, a character the effect only, and a painted banner
    // with no body neither.
    bool showHitEffect = false;
    Engine::Rigidbody* body = collider.GetAttachedRigidbody();
    // A compound object has its receiver beside the rigidbody, not on each collider, so the lookup
    // moves to the body's object when there is one.
    Engine::GameObject& bodyObject = body != nullptr ? body->GetGameObject() : colliderObject;
    if (auto* receiver = bodyObject.GetComponent<HitRecieverBase>())
        receiver->Hit(
            HitParams(&GetGameObject(), _impactType, receiver, hit.point, shootVector * _hitImpulse, -1.0f, _damage));
    else if (body != nullptr)
    {
        // Reached only without a receiver, which gets the same push through HitParams instead.
        // VelocityChange makes the push independent of the body's mass.
        body->AddForceAtPosition(shootVector * _hitImpulse, hit.point, Engine::ForceMode::VelocityChange);
        showHitEffect = true;
        allowDecal = false;
    }
    if (BreakHit(bodyObject))
    {
        showHitEffect = true;
        allowDecal = false;
    }
    // Tests the layer's bit in the mask: layer 9 gives 1 << 9 = 512, so a mask of 512 matches it
    // and a mask of 256 does not.
    const bool onCharacter = (_characterLayerMask & (1 << colliderObject.GetLayer())) != 0;
    VFXObjectPool* effects = Effects();
    if (effects != nullptr && allowDecal && !onCharacter)
        if (Engine::ParticleSystem* decal = effects->GetHitDecal(_weaponType))
        {
            Engine::Transform& t = decal->GetTransform();
            // Lifted a millimetre along the normal so the decal does not flicker against the
            // surface it lies on.
            t.SetPositionAndRotation(hit.point + hit.normal * 0.001f, Engine::LookRotation(hit.normal));
            // It follows what it hit without being parented to it, so it never takes that object's scale.
            effects->Stick(t, &collider.GetTransform());
            decal->GetGameObject().SetActive(true);
            decal->Play(true);
        }
    if (effects != nullptr && (showHitEffect || onCharacter))
        if (Engine::ParticleSystem* effect = effects->GetHitEffect())
        {
            // Pulled two centimetres back towards the shooter so the effect does not start inside
            // the surface.
            effect->GetTransform().SetPosition(hit.point - shootVector * 0.02f);
            effect->GetGameObject().SetActive(true);
            effect->Play(true);
        }
    // Sent once per ray that hits, so a gun firing several rays can send several for one shot.
    if (_queriedEventSystem != nullptr)
        _queriedEventSystem->SendSpatialEvent(
            hit.point, _queriedEventSystem->DefaultSpatialEventRadius(),
            std::make_unique<Velmora::QES::ShootEventMessage>(hit.point, GetWorld().GetTime().TimeSinceLevelLoad()));
}

void Gun::FireRays(const Engine::Vector3& forward)
{
    HandleHitting(forward);
}

bool Gun::BreakHit(Engine::GameObject& hitObject)
{
    IShotBreakable* breakable = hitObject.GetComponentInParent<IShotBreakable>();
    if (breakable == nullptr)
        return false;
    // Asked anew on every hit: when two rays of one shot strike the same prop, the first breaks it
    // and the second finds it no longer whole.
    if (breakable->CanBreakFromShot())
        breakable->Break(Engine::Vector3(0.0f));
    return true;
}

void Gun::PlayProjectileFX(const Engine::Vector3& targetPos)
{
    Engine::ParticleSystem* tracer = _projectileFX.Get();
    if (tracer == nullptr)
        return;
    Engine::Transform& t = tracer->GetTransform();
    // A tracer parented to the gun would be dragged along by the paw while it flies, so it is
    // detached on first use.
    if (t.GetParent() == &GetTransform())
        t.SetParent(nullptr, true);
    Engine::Transform* origin = _shotOrigin.Get();
    // Switched off during the jump back to the muzzle, so the move from the last target is not
    // shown as flight.
    tracer->GetGameObject().SetActive(false);
    t.SetPosition(origin != nullptr ? origin->GetPosition() : GetTransform().GetPosition());
    tracer->GetGameObject().SetActive(true);
    // The tween may outlive the tracer. Through the Ref, both lambdas notice a destroyed transform
    // instead of using a dangling pointer.
    Engine::Ref<Engine::Transform> target(&t);
    GetRuntime()
        .Tweens()
        .To([target] { return target ? target->GetPosition() : Engine::Vector3(0.0f); },
            [target](Engine::Vector3 p)
            {
                if (target)
                    target->SetPosition(p);
            },
            targetPos, projectileFXDuration)
        .SetTarget(&t);
    tracer->Play(true);
}
