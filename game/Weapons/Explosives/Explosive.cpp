#include "Weapons/Explosives/Explosive.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

void Explosive::Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                          Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                          Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem)
{
    _playerAnimator = playerAnimator;
    _queriedEventSystem = queriedEventSystem;
    _handsGrabber = handsGrabber;
    _audioManager = audioManager;
    _gamePlayEventSystem = gamePlayEventSystem;
    _throwConnection = {};
    if (_handsGrabber != nullptr)
        _throwConnection = _handsGrabber->OnThrow.Subscribe(
            [this]
            {
                if (CanUse())
                    ArmForThrow();
            });
}

void Explosive::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("regrabDelay", regrabDelay);
    archive.Field("cooldown", cooldown);
    archive.Field("_hapticForce", _hapticForce);
    archive.Field("_explosionRadius", _explosionRadius);
    archive.Field("_explosionForce", _explosionForce);
    archive.Field("_explosionFx", _explosionFx);
    archive.Field("_explosionSound", _explosionSound);
    archive.Field("_activationSound", _activationSound);
    archive.Field("_currentAmmoCount", _currentAmmoCount);
    archive.Field("InfiniteAmmo", InfiniteAmmo);
}

void Explosive::OnEnable()
{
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
        _pickup = GetComponent<Pickup>();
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
    if (_isActivated || _timer > GetWorld().GetTime().GameTime())
        return false;
    return _currentAmmoCount > 0 || InfiniteAmmo;
}

void Explosive::ArmForThrow()
{
    Activate();
    _pickup->SetIsGrabbable(false);
    if (!InfiniteAmmo)
        --_currentAmmoCount;
    if (_gamePlayEventSystem != nullptr)
        _gamePlayEventSystem->PlayerShot(nullptr);
}

void Explosive::Use()
{
    if (!CanUse())
        return;
    ArmForThrow();
    // The paw stays empty after the throw, so the player's drop event is raised.
    _handsGrabber->Throw(true, false);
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
    if (Engine::SqrMagnitude(center) < 1e-10f)
        center = own;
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
        message->Position = own;
        message->Force = _explosionForce;
        message->PlayerDamage = -1.0f;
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
        if (fx.IsChildOf(GetTransform()))
            fx.SetParent(nullptr, true);
        fx.SetPositionAndRotation(center, Engine::Quaternions::Identity);
        _explosionFx->SetActive(true);
    }
    Deactivate();
}
