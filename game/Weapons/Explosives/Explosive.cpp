/*
 * Carries an explosive from the paw to the blast and back to its resting state. Use starts
 * ExplosiveSwap, which arms this one through the virtual Activate, throws it and equips a pooled
 * copy. The kinds call Explode when their own trigger fires, and Explode ends in the virtual
 * Deactivate, which lets each kind undo its arming. _isActivated ties these steps together: it
 * refuses a second use and marks the explosive as busy for the pool. Construct has to come first,
 * since CanUse refuses everything without a hands grabber.
 */
#include "Weapons/Explosives/Explosive.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "Weapons/Pools/WeaponObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

Explosive::Explosive(::WeaponType weaponType)
{
    _weaponType = weaponType;
    _impactType = ::ImpactType::Gun;
    // With a single round the first use is also the last, so ExplosiveSwap fetches no copy unless
    // the count is raised or InfiniteAmmo is set.
    _ammoCount = _currentAmmoCount = 1;
}

void Explosive::Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                          Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                          Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem,
                          ObjectPoolMaster* objectPoolMaster)
{
    _objectPoolMaster = objectPoolMaster;
    _playerAnimator = playerAnimator;
    _queriedEventSystem = queriedEventSystem;
    _handsGrabber = handsGrabber;
    _audioManager = audioManager;
    _gamePlayEventSystem = gamePlayEventSystem;
    // The earlier subscription is dropped before a new one is made, so a repeated Construct does
    // not leave this explosive listening to a former grabber.
    _throwConnection = {};
    if (_handsGrabber != nullptr)
        _throwConnection = _handsGrabber->OnThrow.Subscribe(
            [this]
            {
                // The event says only that something was thrown; CanUse narrows it to this
                // explosive. In a throw begun by ExplosiveSwap, _isActivated is already set, so it
                // is not armed a second time here.
                if (CanUse())
                    ArmForThrow();
            });
}

void Explosive::Serialize(Engine::Archive& archive)
{
    Weapon::Serialize(archive);
    archive.Field("regrabDelay", regrabDelay);
    archive.Field("cooldown", cooldown);
    archive.Field("_hapticForce", _hapticForce);
    archive.Field("_explosionRadius", _explosionRadius);
    archive.Field("_explosionForce", _explosionForce);
    archive.Field("_explosionFx", _explosionFx);
    archive.Field("_explosionSound", _explosionSound);
    archive.Field("_activationSound", _activationSound);
}

void Explosive::OnEnable()
{
    // Enabling can happen many times as the object is hidden and shown. The flag keeps Initialize
    // to one run, so the kinds do not record an already altered material or position as their
    // default.
    if (!_initialized)
        Initialize();
}

void Explosive::Start()
{
    if (!_initialized)
        Initialize();
}

void Explosive::Initialize()
{
    if (!_pickup)
        _pickup = GetComponent<::Pickup>();
    if (_weaponObjectPool == nullptr && _objectPoolMaster != nullptr)
        _weaponObjectPool = _objectPoolMaster->TryGetPool<WeaponObjectPool>();
    _initialized = true;
}

bool Explosive::IsHeld() const
{
    return _pickup && _pickup->CheckIsGrabbed();
}

bool Explosive::CanUse() const
{
    if (_handsGrabber == nullptr || !_pickup)
        return false;
    GripBase* held = _handsGrabber->GrabbedGripRight();
    if (held == nullptr || held->GetPickup() != _pickup.Get())
        return false;
    // _timer holds the first permitted moment: with 10.25 stored, a use at 10.2 is refused and one
    // at 10.25 passes.
    if (_isActivated || _timer > GetWorld().GetTime().GameTime())
        return false;
    return _currentAmmoCount > 0 || InfiniteAmmo;
}

void Explosive::ArmForThrow()
{
    // _pickup is used unchecked below because the throw subscription calls this only after CanUse
    // has found it set.
    Activate();
    _pickup->SetIsGrabbable(false);
    if (_gamePlayEventSystem != nullptr)
        _gamePlayEventSystem->PlayerShot(this);
}

void Explosive::Use()
{
    if (!CanUse())
        return;
    _handsGrabber->StartRoutine(ExplosiveSwap());
}

Engine::Routine Explosive::ExplosiveSwap()
{
    // The hands grabber hosts this routine and outlives the explosives, whose objects hide when they go off.
    HandsGrabber* grabber = _handsGrabber;
    // Armed before the throw, so that the throw subscription finds CanUse false.
    Activate();
    // Decided from the count before this throw: with 3 rounds the swap goes on and the copy gets
    // 2, with 1 it ends after the throw.
    const bool last = _currentAmmoCount <= 1 && !InfiniteAmmo;
    // The player's drop event is raised only when the paw stays empty.
    grabber->Throw(last, false);
    if (_playerAnimator != nullptr)
        _playerAnimator->DenyHitAnimation(this);
    _pickup->SetIsGrabbable(false);
    // Lifts the denial on each way out of the routine, whether an early co_return, the normal end
    // or its destruction during the wait. The explosive's address serves only as the key that
    // pairs the two calls.
    struct HitAnimationBlock
    {
        Velmora::VR::Locomotion::PlayerAnimator* Animator;
        const void* Requestor;
        ~HitAnimationBlock()
        {
            if (Animator != nullptr)
                Animator->AllowHitAnimation(Requestor);
        }
    } block{_playerAnimator, this};
    if (last)
        co_return;
    if (_weaponObjectPool == nullptr && _objectPoolMaster != nullptr)
        _weaponObjectPool = _objectPoolMaster->TryGetPool<WeaponObjectPool>();
    Weapon* handedOut = _weaponObjectPool != nullptr ? _weaponObjectPool->GetWeapon(_weaponType) : nullptr;
    auto* fresh = dynamic_cast<Explosive*>(handedOut);
    // The pool may have nothing to give, or return another type or this very explosive; the paw
    // then stays empty.
    if (fresh == nullptr || fresh == this)
        co_return;
    Engine::Ref<Explosive> freshRef = fresh;
    fresh->Deactivate();
    // Deactivate stops only the loop of an armed copy; whatever still hisses at the copy ends with its reset.
    if (fresh->_audioManager != nullptr)
        fresh->_audioManager->StopLoopingSound(fresh->GetTransform());
    if (fresh->_pickup)
        fresh->_pickup->SetIsGrabbable(true);
    fresh->GetGameObject().SetActive(false);
    // With the default cooldown, a copy fetched at game time 10 refuses use until 10.25.
    fresh->_timer = GetWorld().GetTime().GameTime() + cooldown;
    // Copied before the wait because this explosive may go off or be destroyed during it; nothing
    // after co_await reads its members.
    const int32_t ammoCount = _ammoCount;
    const int32_t currentAmmoCount = _currentAmmoCount;
    const bool infiniteAmmo = InfiniteAmmo;

    // The regrab has to come after the grabber's own throw delay: a delay of 0.4 gives a wait of
    // 0.41 seconds, while one of 0.1 leaves the default 0.3.
    Engine::WaitForSeconds wait{std::max(regrabDelay, grabber->ThrowDelay() + 0.01f)};
    co_await wait;
    fresh = freshRef.Get();
    if (fresh == nullptr)
        co_return;
    fresh->GetGameObject().SetActive(true);
    if (auto* renderer = fresh->GetGameObject().GetComponentInChildren<Engine::MeshRenderer>(true))
        renderer->SetEnabled(true);
    fresh->_ammoCount = ammoCount;
    // With InfiniteAmmo the count may drop to zero and below, which CanUse accepts as long as the
    // flag is set.
    fresh->_currentAmmoCount = currentAmmoCount - 1;
    fresh->InfiniteAmmo = infiniteAmmo;
    ::Pickup* pickup = fresh->_pickup.Get();
    // The first listed grip is preferred and the main grip is the fallback. With neither, the copy
    // is shown but not put into the paw.
    GripBase* grip = nullptr;
    if (pickup != nullptr)
        grip = !pickup->Grips().empty() ? pickup->Grips().front().Get() : pickup->MainGrip();
    if (grip != nullptr)
    {
        grabber->SetInitialHandGrab(HandType::Right);
        grabber->Grab(*grip, HandType::Right, true);
    }
    if (fresh->_gamePlayEventSystem != nullptr)
        fresh->_gamePlayEventSystem->PlayerShot(fresh);
}

void Explosive::ActivateExplosive()
{
    Activate();
}

void Explosive::Activate()
{
    if (_activationSound && _audioManager != nullptr)
        _audioManager->PlayLoopingSound(_activationSound, GetTransform());
    _isActivated = true;
}

void Explosive::Deactivate()
{
    // Remembered before the flag is cleared, since it decides below whether a loop has to be
    // stopped.
    bool wasArmed = _isActivated;
    _isActivated = false;
    if (_pickup)
        _pickup->SetIsGrabbable(true);
    // An explosive disarmed without going off must not leave its fuse hissing.
    if (wasArmed && _activationSound && _audioManager != nullptr)
        _audioManager->StopLoopingSound(GetTransform());
    GetGameObject().SetActive(false);
}

void Explosive::Explode(Engine::Vector3 center)
{
    Engine::Vector3 own = GetTransform().GetPosition();
    // The squared length is compared, so a centre less than 0.00001 from the world origin counts
    // as the zero vector and is replaced.
    if (Engine::SqrMagnitude(center) < 1e-10f)
        center = own;
    // Released before Deactivate hides the object, so the right paw does not go on holding a
    // hidden explosive.
    if (_pickup && _handsGrabber != nullptr)
    {
        bool left = false, right = false;
        _pickup->CheckIsGrabbed(left, right);
        if (right)
            _handsGrabber->Drop(true, true);
    }
    if (_queriedEventSystem != nullptr)
    {
        auto message = std::make_unique<Velmora::QES::ExplosionEventMessage>();
        // The message carries the explosive's own position, while the event is spread around
        // `center`; the two differ when a caller passes another point, as the laser mine does with
        // its hit point.
        message->Position = own;
        message->Force = _explosionForce;
        message->PlayerDamage = -1.0f;
        // Only the bird arms explosives, so whoever steps on a mine, it goes off on the bird's account.
        message->Invoker = &GetGameObject();
        _queriedEventSystem->SendSpatialEvent(center, _explosionRadius, std::move(message));
    }
    if (_audioManager != nullptr)
    {
        if (_explosionSound)
            _audioManager->PlaySound(_explosionSound, own);
        _audioManager->StopLoopingSound(GetTransform());
    }
    if (_explosionFx)
    {
        Engine::Transform& fx = _explosionFx->GetTransform();
        // An effect left under the explosive would be hidden with it by Deactivate below. Once
        // detached it stays so, and later explosions only move it.
        if (fx.IsChildOf(GetTransform()))
            fx.SetParent(nullptr, true);
        fx.SetPositionAndRotation(center, Engine::Quaternions::Identity);
        // A pooled explosive goes off again with its effect still switched on from the last time: switching it
        // off first plays the burst anew.
        _explosionFx->SetActive(false);
        _explosionFx->SetActive(true);
    }
    Deactivate();
}
