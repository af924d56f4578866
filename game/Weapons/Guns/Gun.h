#pragma once
// The hand-held raycast gun and the base of every gun variant. While a paw holds it, it ticks every frame;
// the attack service fires it once per press through Use, or switches its automatic fire on and off. A shot
// spends one round, plays its sound, muzzle effect and tracer, casts one ray from the camera and applies the
// hit (receiver, push, decal or hit effect, a spatial shot event), kicks the gun back and raises the player-shot
// event. Needs the effects pool in the pool registry. Main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Weapons/IUsableItem.h"
#include "Weapons/Weapon.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <vector>

namespace Engine
{
class Camera;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace Engine
class GripBase;
class VFXObjectPool;

class Gun : public Weapon, public IUsableItem
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PersistentUpdateService* persistentUpdateService,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem, GameplayEventSystem* gameplayEventSystem,
                   ObjectPoolMaster* objectPoolMaster);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fires when the right paw holds the main grip and the cooldown has passed.
    void Use() final;
    bool ShotOnCooldown() const;
    bool Automatic() const { return _automatic; }
    void StartAutoShoot() { _autoShoot = true; }
    void StopAutoShoot() { _autoShoot = false; }
    bool AutoShoot() const { return _autoShoot; }
    // Game seconds of the earliest next shot.
    float NextShotTime() const { return _timer; }
    Engine::Transform* ShotOrigin() const { return _shotOrigin.Get(); }

    Engine::Event<> OnShoot;

    bool playShotEffect = true;
    bool playProjectileFX = true;
    bool useRecoilOnShot = true;
    // Seconds the tracer flies.
    float projectileFXDuration = 0.1f;

protected:
    void InvokeOnShoot() { OnShoot.Invoke(); }
    virtual void Register();
    virtual void Unregister();
    virtual void Init() {}
    virtual void Tick(float delta);
    virtual void Shoot();
    virtual void HandleHitting(const Engine::Vector3& shootVector);
    // The rays of one shot along the camera's forward: one base hit; a shotgun sends its spread.
    virtual void FireRays(const Engine::Vector3& forward);
    // A shot that lands on a breakable (or a part of one) that may break now breaks it. True when the object or a
    // parent carries a live breakable, broken or not: such a hit shows the hit effect and leaves no decal.
    static bool BreakHit(Engine::GameObject& hitObject);
    virtual void PlayProjectileFX(const Engine::Vector3& targetPos);

    bool IsHeld() const;
    // The main camera: origin and direction of the shot ray.
    Engine::Camera* ShotCamera();
    float GameTime() const;

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _shotOrigin;
    float _recoilImpulse = 1.0f;
    float _hitImpulse = 1.0f;
    Velmora::Audio::SoundPtr _shotSound;
    Velmora::Audio::SoundPtr _hitWoodSound;
    Velmora::Audio::SoundPtr _hitMetalSound;
    Velmora::Audio::SoundPtr _emptyShotSound;
    Engine::Ref<Engine::ParticleSystem> _shotEffect;
    Engine::Ref<Engine::ParticleSystem> _projectileFX;
    int _hitLayerMask = -1;
    bool _automatic = false;
    int _characterLayerMask = 0;
    int _vehicleLayerMask = 0;
    float _shotCooldown = 0.25f;
    // Brush size of the paint a hit leaves on a banner.
    float _drawSize = 0.1f;

    float _timer = 0.0f;
    bool _autoShoot = false;
    bool _isUpdateRegistered = false;
    Engine::Ref<Engine::Camera> _camera;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    Velmora::QES::QueriedEventSystem* _queriedEventSystem = nullptr;
    GameplayEventSystem* _gameplayEvents = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    UpdateHandle _updateHandle{this};
    VFXObjectPool* _vfxObjectPool = nullptr;

private:
    void OnGrabbed(GripBase* grip, bool left);
    void OnUngrabbed(GripBase* grip, bool left);
    VFXObjectPool* Effects();

    std::vector<Engine::ScopedConnection> _gripConnections;
    // The shot ray's hits, nearest first; allocated once with the gun.
    std::array<Engine::RaycastHit, 8> _hits{};
};
