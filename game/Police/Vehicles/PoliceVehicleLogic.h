#pragma once
// The armed side of a police car, beside its VehicleLogic: from one star the flashers and siren run and a
// turret pops up that sweeps idly, or turns toward the bird inside its detection area and fires pool bullets
// at a fixed interval. No stars switch it all off. Parts of the car (the light bar, the turret mount) follow
// the car's damage looks to their place in each. On the police car's root object; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine
{
class AudioSource;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace Velmora::VR::Locomotion
{
class Locomotion;
}

namespace Velmora::Audio
{
class AudioManager;
}

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class ObjectPoolMaster;
class PersistentUpdateService;
class ScopeFlareController;
class UpdateHandle;
class VehicleLogic;
class WantedSystem;
struct WantedBalanceValueFloat;

class PoliceVehicleLogic final : public Engine::Behaviour
{
public:
    // A part moved with the car's damage looks: to the world position of its target for the look shown.
    struct PoliceDamageStateElement
    {
        Engine::Ref<Engine::Transform> Element;
        // One per damage look of the car, by the look's index.
        std::vector<Engine::Ref<Engine::Transform>> DamageStateTransforms;

        void Serialize(Engine::Archive& archive)
        {
            archive.Field("Element", Element);
            archive.Field("DamageStateTransforms", DamageStateTransforms);
        }
    };

    PoliceVehicleLogic();
    ~PoliceVehicleLogic() override;

    void Construct(WantedSystem* wantedSystem, DistanceCheckSystem* distanceCheckSystem,
                   PersistentUpdateService* persistentUpdateService, Velmora::VR::Locomotion::Locomotion* locomotion,
                   ObjectPoolMaster* pools, Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnWantedLevelChange(int previousLevel, int newLevel);
    void ActivateWarnedState();
    void DeactivateWarnedState();
    void ProcessShootingLogic(float deltaTime);

    bool IsWarned() const { return _isWarned; }
    bool PlayerDetected() const { return _playerDetected; }
    int ShotsFired() const { return _shotsFired; }
    float InaccuracyMult() const { return _inaccuracyMult; }
    // The accuracy balance sets the turret's aiming error.
    void OverrideAccuracy(const WantedBalanceValueFloat& row);
    void OnDamageStateChange(int state);
    Engine::Transform* Turret() const { return _turret.Get(); }
    Engine::Transform* ShootingPoint() const { return _shootingPoint.Get(); }

private:
    void ShowTurret();
    void HideTurret();
    void RotateIdle(float deltaTime);
    void RotateTowardsPlayer(const Engine::Vector3& lookDirection, float deltaTime);
    void Shoot();
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

    bool _isWarned = false;
    bool _playerDetected = false;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _flashers;
    Engine::Ref<VehicleLogic> _vehicleLogic;
    std::vector<PoliceDamageStateElement> _policeDamageStateElements;
    Engine::Ref<DistanceCheckArea> _turretDetectionArea;
    CheckAgentType _playerAgentType;
    Engine::Ref<Engine::Transform> _turret;
    Engine::Ref<Engine::Transform> _turretXAxis;
    Engine::Ref<Engine::Transform> _shootingPoint;
    Engine::Ref<Engine::Transform> _turretBarrel;
    float _rotationSpeed = 100.0f;
    float _maxYAxisRotation = 90.0f;
    float _idleRotSpeedYAxis = 10.0f;
    float _idleRotSpeedXAxis = 1.0f;
    float _playerDamage = 25.0f;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _inaccuracyMult = 1.0f;
    float _shotForce = 100.0f;
    // Seconds between shots.
    float _shootRange = 1.0f;
    Velmora::Audio::SoundPtr _shotSFX;
    Engine::Ref<ScopeFlareController> _scopeFlareController;
    Engine::Ref<Engine::AudioSource> _audioSource;

    Engine::Tween _turretScaleTween;
    Engine::Tween _turretBarrelTween;
    float _shootTimer = 0.0f;
    int _shotsFired = 0;
    bool _shootingRegistered = false;

    WantedSystem* _wantedSystem = nullptr;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    ObjectPoolMaster* _pools = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Engine::EventConnection _wantedConnection;
    Engine::ScopedConnection _damageStateConnection;
    AreaEventCallback _onIn;
    AreaEventCallback _onLeave;
    int _areaInstanceId = 0;
    bool _areaEventsRegistered = false;
};
