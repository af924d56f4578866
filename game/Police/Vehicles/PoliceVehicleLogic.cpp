/*
 * Runs the roof turret and alarm effects of a police car. A wanted level of 1 or more puts the car
 * in a warned state, which starts the flashers and audio, scales the turret up and registers a
 * per-frame shooting update; a level below 1 undoes all of that. The update sweeps the turret idly
 * until the detection area reports the player, then tracks the player and fires pooled bullets
 * once the aim is close and the shot timer is full. Area events only set a flag that the update
 * reads. Damage state changes from the car are handled separately and move the mounted parts to
 * the places authored for each look.
 */
#include "Police/Vehicles/PoliceVehicleLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "GeneralTools/Utilities/UtilitiesTweens.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/Atmosphere/ScopeFlareController.h"
#include "Police/Balance/WantedBalanceValueFloat.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(PoliceVehicleLogic)

namespace
{
// Rises from 0 to length and falls back to 0 as x runs through each interval of 2 * length.
float Triangle(float x, float length)
{
    // fmod needs a length above zero. With length 2, x = 3 lies in the falling half and gives 4 -
    // 3 = 1, while x = 5 wraps to 1 and gives 1.
    const float phase = std::fmod(std::fabs(x), 2.0f * length);
    return phase <= length ? phase : 2.0f * length - phase;
}
} // namespace

PoliceVehicleLogic::PoliceVehicleLogic() = default;
// Defined here, where UpdateHandle.h is included, because destroying a unique_ptr needs the
// complete type.
PoliceVehicleLogic::~PoliceVehicleLogic() = default;

void PoliceVehicleLogic::Construct(WantedSystem* wantedSystem, DistanceCheckSystem* distanceCheckSystem,
                                   PersistentUpdateService* persistentUpdateService,
                                   Velmora::VR::Locomotion::Locomotion* locomotion, ObjectPoolMaster* pools,
                                   Velmora::Audio::AudioManager* audioManager)
{
    _wantedSystem = wantedSystem;
    _distanceCheckSystem = distanceCheckSystem;
    _persistentUpdateService = persistentUpdateService;
    _locomotion = locomotion;
    _pools = pools;
    _audioManager = audioManager;
    // The handle is the key under which the shooting update is registered and removed, so a
    // repeated Construct keeps the existing one.
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

void PoliceVehicleLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_flashers", _flashers);
    archive.Field("_vehicleLogic", _vehicleLogic);
    archive.Field("_policeDamageStateElements", _policeDamageStateElements);
    archive.Field("_turretDetectionArea", _turretDetectionArea);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_turret", _turret);
    archive.Field("_turretXAxis", _turretXAxis);
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_turretBarrel", _turretBarrel);
    archive.Field("_rotationSpeed", _rotationSpeed);
    archive.Field("_maxYAxisRotation", _maxYAxisRotation);
    archive.Field("_idleRotSpeedYAxis", _idleRotSpeedYAxis);
    archive.Field("_idleRotSpeedXAxis", _idleRotSpeedXAxis);
    archive.Field("_playerDamage", _playerDamage);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_inaccuracyMult", _inaccuracyMult);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_shootRange", _shootRange);
    archive.Field("_shotSFX", _shotSFX);
    archive.Field("_scopeFlareController", _scopeFlareController);
    archive.Field("_audioSource", _audioSource);
}

void PoliceVehicleLogic::OnEnable()
{
    if (_wantedSystem != nullptr)
        _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe([this](int previous, int current)
                                                                          { OnWantedLevelChange(previous, current); });
    // The car reports a state index, which OnDamageStateChange uses to pick a place for each part.
    if (VehicleLogic* car = _vehicleLogic.Get())
        _damageStateConnection = car->OnDamageStateChange.Subscribe([this](int state) { OnDamageStateChange(state); });
    if (_distanceCheckSystem != nullptr && _turretDetectionArea)
    {
        // The area id and both callbacks are kept in members because OnDisable has to pass the
        // same values to take the registrations back.
        _areaInstanceId = _turretDetectionArea->InstanceID();
        _onIn = AreaEventCallback::Bind<&PoliceVehicleLogic::OnAgentInArea>(*this);
        _onLeave = AreaEventCallback::Bind<&PoliceVehicleLogic::OnAgentLeaveArea>(*this);
        _distanceCheckSystem->RegisterEventOnInAreaId(_playerAgentType.Value, _areaInstanceId, _onIn);
        _distanceCheckSystem->RegisterEventOnLeaveAreaId(_playerAgentType.Value, _areaInstanceId, _onLeave);
        _areaEventsRegistered = true;
    }
}

void PoliceVehicleLogic::OnDisable()
{
    // The warned state stays as it is; only the subscriptions go.
    _wantedConnection = {};
    _damageStateConnection.Reset();
    // The flag limits removal to what OnEnable really registered, as it skips the area events when
    // the system or the area is missing.
    if (_areaEventsRegistered && _distanceCheckSystem != nullptr)
    {
        _distanceCheckSystem->RemoveEventOnInAreaId(_playerAgentType.Value, _areaInstanceId, _onIn);
        _distanceCheckSystem->RemoveEventOnLeaveAreaId(_playerAgentType.Value, _areaInstanceId, _onLeave);
    }
    _areaEventsRegistered = false;
}

// Leaving the warned state comes first: it removes the shooting update, whose lambda holds this
// object, but it also starts a new hide tween. The kills after it stop that tween along with any
// barrel spin.
void PoliceVehicleLogic::OnDestroy()
{
    if (_isWarned)
        DeactivateWarnedState();
    _turretScaleTween.Kill();
    _turretBarrelTween.Kill();
}

// Only crossing level 1 matters: going from 1 to 3 changes nothing because the car is already
// warned. A level below 1 runs the shutdown even when the car was not warned, so its steps have to
// tolerate being repeated.
void PoliceVehicleLogic::OnWantedLevelChange(int, int newLevel)
{
    if (newLevel < 1)
        DeactivateWarnedState();
    else if (!_isWarned)
        ActivateWarnedState();
}

void PoliceVehicleLogic::ActivateWarnedState()
{
    _isWarned = true;
    for (const auto& flasher : _flashers)
        if (Engine::ParticleSystem* particles = flasher.Get())
            particles->Play(true);
    ShowTurret();
    if (Engine::AudioSource* source = _audioSource.Get())
        source->Play();
    // The shooting update is tracked by its own flag rather than by _isWarned, so it is registered
    // at most once and removed only if it was registered.
    if (_persistentUpdateService != nullptr && _updateHandle && !_shootingRegistered)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { ProcessShootingLogic(delta); }, *_updateHandle, false);
        _shootingRegistered = true;
    }
    if (ScopeFlareController* flare = _scopeFlareController.Get())
        flare->GetGameObject().SetActive(true);
}

void PoliceVehicleLogic::DeactivateWarnedState()
{
    _isWarned = false;
    for (const auto& flasher : _flashers)
        if (Engine::ParticleSystem* particles = flasher.Get())
            particles->Stop(true);
    HideTurret();
    if (Engine::AudioSource* source = _audioSource.Get())
        source->Stop();
    if (_shootingRegistered && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _shootingRegistered = false;
    if (ScopeFlareController* flare = _scopeFlareController.Get())
        flare->GetGameObject().SetActive(false);
}

void PoliceVehicleLogic::ShowTurret()
{
    Engine::Transform* turret = _turret.Get();
    if (turret == nullptr)
        return;
    // The object is switched on before the scale grows, so the growth can be seen. Killing the
    // running tween matters when a hide is still under way: the two would fight over the scale,
    // and the hide's completion would switch the turret off again.
    turret->GetGameObject().SetActive(true);
    _turretScaleTween.Kill();
    // The tween callbacks hold a Ref and test it on each use, since the turret may be destroyed
    // while the tween runs.
    Engine::Ref<Engine::Transform> ref(turret);
    _turretScaleTween = GetRuntime()
                            .Tweens()
                            .To([ref] { return ref ? ref->GetLocalScale() : Engine::Vector3(0.0f); },
                                [ref](Engine::Vector3 scale)
                                {
                                    if (ref)
                                        ref->SetLocalScale(scale);
                                },
                                Engine::Vector3(2.0f), 0.1f)
                            .SetEase(Engine::Ease::OutBounce)
                            .SetTarget(this);
}

void PoliceVehicleLogic::HideTurret()
{
    Engine::Transform* turret = _turret.Get();
    if (turret == nullptr)
        return;
    _turretScaleTween.Kill();
    Engine::Ref<Engine::Transform> ref(turret);
    // Shrinks from whatever scale the turret has now, so a half-finished show reverses without a
    // jump. The object is switched off only on completion; doing it at once would hide the
    // shrinking.
    _turretScaleTween = GetRuntime()
                            .Tweens()
                            .To([ref] { return ref ? ref->GetLocalScale() : Engine::Vector3(0.0f); },
                                [ref](Engine::Vector3 scale)
                                {
                                    if (ref)
                                        ref->SetLocalScale(scale);
                                },
                                Engine::Vector3(0.0f), 0.1f)
                            .SetEase(Engine::Ease::OutBounce)
                            .SetTarget(this)
                            .OnComplete(
                                [ref]
                                {
                                    if (ref)
                                        ref->GetGameObject().SetActive(false);
                                });
}

void PoliceVehicleLogic::ProcessShootingLogic(float deltaTime)
{
    // A starting or wrecked car neither turns its turret nor counts toward the next shot.
    const VehicleLogic* car = _vehicleLogic.Get();
    if (car == nullptr || !car->IsActive)
        return;
    // Time counts while idling too, so a player who enters the area after a long wait can be shot
    // at as soon as the turret is on target.
    _shootTimer += deltaTime;
    if (!_playerDetected)
    {
        RotateIdle(deltaTime);
        return;
    }
    Engine::Transform* pivot = _turretXAxis.Get();
    Engine::Transform* muzzle = _shootingPoint.Get();
    Engine::Transform* rig = _locomotion != nullptr ? _locomotion->LocomotionRigTransform() : nullptr;
    if (pivot == nullptr || muzzle == nullptr || rig == nullptr)
        return;
    // The aim point lies one unit ahead of the rig's position, along the way the rig faces.
    const Engine::Vector3 aim = rig->GetPosition() + rig->Forward();
    Engine::Vector3 direction = aim - pivot->GetPosition();
    const float length = Engine::Magnitude(direction);
    // A pivot practically on the aim point has no usable direction. The zero vector avoids a
    // division by almost nothing, and the angle below then counts as 0, meaning on target.
    direction = length > 0.00001f ? direction / length : Engine::Vector3(0.0f);
    RotateTowardsPlayer(direction, deltaTime);
    // Measured after this frame's turn, so a turn that brings the muzzle within 5 degrees can fire
    // in the same frame.
    const float angle = length > 0.00001f ? Engine::Angle(direction, muzzle->Forward()) : 0.0f;
    if (angle >= 5.0f)
        return;
    // Despite its name, _shootRange is compared with elapsed time and acts as the pause between
    // shots. The timer restarts from zero, dropping any excess: with a pause of 0.5 and a timer at
    // 0.52, the extra 0.02 is lost. One call fires at most one shot.
    if (_shootTimer >= _shootRange)
    {
        _shootTimer = 0.0f;
        Shoot();
    }
}

void PoliceVehicleLogic::RotateIdle(float deltaTime)
{
    // The goals come from game time instead of stored sweep progress, so idling needs no reset
    // after tracking; the step limit makes the turret ease back into the sweep instead of snapping
    // to it.
    const float t = GetRuntime().GetTime().GameTime();
    const float step = _rotationSpeed * deltaTime;
    if (Engine::Transform* turret = _turret.Get())
    {
        // Triangle gives 0 to 2, and subtracting 1 centres the sweep on straight ahead. With a
        // maximum of 60 and a scaled time of 0.5, the yaw goal is 60 * (0.5 - 1) = -30 degrees.
        const Engine::Quaternion goal =
            Engine::AngleAxis(_maxYAxisRotation * (Triangle(t * _idleRotSpeedYAxis, 2.0f) - 1.0f), Engine::Vectors::Up);
        turret->SetLocalRotation(Engine::RotateTowards(turret->GetLocalRotation(), goal, step));
    }
    if (Engine::Transform* pivot = _turretXAxis.Get())
    {
        // The pitch swings to one side only, between 0 and -50 degrees: a scaled time of 0.25
        // gives -12.5, and so does 1.75.
        const Engine::Quaternion goal =
            Engine::AngleAxis(Triangle(t * _idleRotSpeedXAxis, 1.0f) * -50.0f, Engine::Vectors::Right);
        pivot->SetLocalRotation(Engine::RotateTowards(pivot->GetLocalRotation(), goal, step));
    }
}

void PoliceVehicleLogic::RotateTowardsPlayer(const Engine::Vector3& lookDirection, float deltaTime)
{
    const float step = _rotationSpeed * deltaTime;
    const Engine::Vector3 carForward = GetTransform().Forward();
    // The look direction is held to a range around the car's forward before it is used, so the
    // limit turns with the car.
    Engine::Vector3 clamped =
        VLM::Utilities::ClampDirection(lookDirection, carForward, Engine::Vector2(0.0f, _maxYAxisRotation));
    // A zero vector can be neither normalised nor made into a look rotation, so both parts keep
    // their pose for this frame.
    if (Engine::Magnitude(clamped) <= 0.00001f)
        return;
    const Engine::Quaternion look = Engine::LookRotation(Engine::Normalize(clamped));
    // The turret is turned through its world rotation and the pivot through its local one, each
    // with a different axis mask on the same look. Both have the full step to themselves, so
    // neither slows the other.
    if (Engine::Transform* turret = _turret.Get())
        turret->SetRotation(Engine::RotateTowards(turret->GetRotation(),
                                                  VLM::Utilities::WithZeroAxis(look, Engine::Vector3(0, 1, 1)), step));
    if (Engine::Transform* pivot = _turretXAxis.Get())
        pivot->SetLocalRotation(Engine::RotateTowards(
            pivot->GetLocalRotation(), VLM::Utilities::WithZeroAxis(look, Engine::Vector3(1, 0, 1)), step));
}

// Flare, flash, sound and barrel spin do not depend on a bullet: they still play when there is no
// pool or it hands out nothing. Only a launched bullet raises _shotsFired.
void PoliceVehicleLogic::Shoot()
{
    Engine::Transform* muzzle = _shootingPoint.Get();
    if (muzzle == nullptr)
        return;
    if (ScopeFlareController* flare = _scopeFlareController.Get())
        StartRoutine(flare->PunchScale());
    if (Engine::ParticleSystem* particles = _particleSystem.Get())
        particles->Play(true);
    if (_audioManager != nullptr && _shotSFX)
        _audioManager->PlaySound(_shotSFX, muzzle->GetPosition(), nullptr);
    ProjectileObjectPool* pool = _pools != nullptr ? _pools->TryGetPool<ProjectileObjectPool>() : nullptr;
    if (Projectile* bullet = pool != nullptr ? pool->GetBullet() : nullptr)
    {
        bullet->Setup(*muzzle, true);
        bullet->SetPlayerDamage(_playerDamage);
        // The random offset is added to a forward vector of length 1 before scaling, so it changes
        // speed as well as direction. With a multiplier of 0.1, the shot strays by up to about 5.7
        // degrees and its launch vector is 0.9 to 1.1 times _shotForce long.
        bullet->Activate((muzzle->Forward() + Engine::Random::InsideUnitSphere() * _inaccuracyMult) * _shotForce);
        ++_shotsFired;
    }
    if (Engine::Transform* barrel = _turretBarrel.Get())
    {
        // A shot during the previous one-second spin replaces it, so two tweens never turn the
        // barrel at once.
        _turretBarrelTween.Kill();
        _turretBarrelTween = VLM::Utilities::DOLocalRotateBy(*barrel, Engine::Vector3(0.0f, 0.0f, 360.0f), 1.0f)
                                 .SetEase(Engine::Ease::OutQuad);
    }
}

void PoliceVehicleLogic::OnAgentInArea(DistanceCheckAgent&, DistanceCheckArea&)
{
    // The agent needs no check here because the callback was registered for the player's agent
    // type and this one area.
    _playerDetected = true;
}

void PoliceVehicleLogic::OnAgentLeaveArea(DistanceCheckAgent&, DistanceCheckArea&)
{
    _playerDetected = false;
}

void PoliceVehicleLogic::OnDamageStateChange(int state)
{
    for (const PoliceDamageStateElement& element : _policeDamageStateElements)
    {
        Engine::Transform* part = element.Element.Get();
        // An index outside the element's list is treated like an empty slot. With three places
        // authored, states 0 to 2 can move the part and state 3 is logged. Elements are handled
        // one by one, so a gap in one does not hold back the rest.
        const Engine::Transform* target = state >= 0 && state < static_cast<int>(element.DamageStateTransforms.size())
                                              ? element.DamageStateTransforms[static_cast<size_t>(state)].Get()
                                              : nullptr;
        if (part == nullptr || target == nullptr)
        {
            // Authored short of a look: the part stays where it is rather than jumping to the origin.
            Engine::Log::Error("[PoliceVehicleLogic] '{}' has no place for damage look {}", GetGameObject().GetName(),
                               state);
            continue;
        }
        // Only the world position is copied; the part keeps its rotation, scale and parent.
        part->SetPosition(target->GetPosition());
    }
}

void PoliceVehicleLogic::OverrideAccuracy(const WantedBalanceValueFloat& row)
{
    // The value is a spread, so a larger number makes the shots less accurate. It replaces the
    // serialized setting and applies from the next shot.
    _inaccuracyMult = row.Value;
}
