#pragma once
// Common base of the thrown explosives (grenade, dynamite, land mine) that the bird holds in its right paw: a use
// arms the held one, throws it and puts a fresh copy of the kind from the weapon pool into the paw with one round
// less, and each kind decides when an armed one goes off. Going off sends an explosion message to everything
// within the radius, plays the explosion sound and effect and disarms and hides the explosive. Sits beside the
// explosive's Pickup; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "Weapons/IUsableItem.h"
#include "Weapons/Weapon.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Engine
{
class GameObject;
}
namespace Velmora::QES
{
class QueriedEventSystem;
}
namespace Velmora::VR::Locomotion
{
class PlayerAnimator;
}
class GameplayEventSystem;
class HandsGrabber;
class ObjectPoolMaster;
class Pickup;
class WeaponObjectPool;

class Explosive : public Weapon, public IUsableItem
{
public:
    void Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                   Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem,
                   ObjectPoolMaster* objectPoolMaster);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void Start() override;

    // The attack input's use of the held explosive: throws it armed when the use checks pass; anything else is
    // ignored. A throw of the paw that holds it arms it the same way.
    void Use() override;
    // Arms it where it is (scene bindings; the throw arms through Use).
    void ActivateExplosive();
    virtual void Activate();
    virtual void Deactivate();
    // Goes off centred on `center`; the zero vector stands for the explosive's own position.
    virtual void Explode(Engine::Vector3 center);

    bool IsActivated() const { return _isActivated; }
    // An armed explosive lying in the world belongs to its throw: the pool must not hand it out again.
    bool IsInUse() const override { return _isActivated; }
    float ExplosionRadius() const { return _explosionRadius; }
    ::Pickup* GetPickup() const { return _pickup.Get(); }

protected:
    virtual void Initialize();
    // Whether a paw holds the explosive.
    bool IsHeld() const;
    // The use checks: the right paw holds it, it is not armed, its cooldown is over and ammunition is left.
    bool CanUse() const;
    // Arms the explosive as it leaves the paw.
    void ArmForThrow();
    // Throws this armed explosive and, while rounds are left, puts a fresh copy of the kind into the right paw.
    // Runs on the hands grabber, so it ends even when this explosive goes off and hides meanwhile.
    Engine::Routine ExplosiveSwap();

    explicit Explosive(::WeaponType weaponType);
    float regrabDelay = 0.3f; // seconds
    bool _isActivated = false;
    float cooldown = 0.25f; // seconds
    float _hapticForce = 0.5f;
    float _explosionRadius = 5.0f; // metres
    float _explosionForce = 5.0f;
    Engine::Ref<Engine::GameObject> _explosionFx;
    Velmora::Audio::SoundPtr _explosionSound;
    Velmora::Audio::SoundPtr _activationSound;
    // Game time before which Use is refused.
    float _timer = 0.0f;
    bool _initialized = false;

    Velmora::VR::Locomotion::PlayerAnimator* _playerAnimator = nullptr;
    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;
    HandsGrabber* _handsGrabber = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    GameplayEventSystem* _gamePlayEventSystem = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    WeaponObjectPool* _weaponObjectPool = nullptr;
    // The paw's own throw (the hit button) arms a held explosive too.
    Engine::ScopedConnection _throwConnection;
};
